/*
 * Plays a store that sells from `products`. Buy settles the outcome at once, as an error or a
 * transaction with a receipt, and hands a copy to `answers`, so later changes to the products,
 * errors or key do not alter it. `purchases` grows when a product is asked for, `completed` only
 * when a successful answer is delivered. LoadReceiptKey returns a key without storing it;
 * `receiptKey` must be set before Buy for the receipt to be signed.
 */
#include "services/device/in_app_purchases.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "services/braincloud/request_signing.h"
#include "services/braincloud/settings_files.h"

namespace services {

std::string IapErrorKindName(IapErrorKind kind) {
  switch (kind) {
    case IapErrorKind::Cancelled:
      return "Cancelled";
    case IapErrorKind::ProductUnavailable:
      return "ProductUnavailable";
    case IapErrorKind::PaymentDeclined:
      return "PaymentDeclined";
    case IapErrorKind::NotInitialized:
      return "NotInitialized";
    case IapErrorKind::PurchasePending:
      return "PurchasePending";
    case IapErrorKind::Unknown:
      return "Unknown";
  }
  return "Unknown";
}

std::string RecordingInAppPurchases::LoadReceiptKey(std::string_view sourceDir) {
  if (auto v = EnvironmentValue("BALOOT_IAP_RECEIPT_KEY"); !v.empty()) return v;
  auto path = FindSettingsFile("purchases.json", sourceDir);
  if (!path) return {};
  auto text = ReadTextFile(*path);
  if (!text) return {};
  // The last argument turns exceptions off: malformed JSON gives a discarded value, which fails
  // the is_object check below.
  auto doc = nlohmann::json::parse(*text, nullptr, false);
  if (!doc.is_object() || !doc.contains("receiptKey") || !doc["receiptKey"].is_string()) return {};
  return doc["receiptKey"].get<std::string>();
}

void RecordingInAppPurchases::Buy(const std::string& productId,
                                  std::function<void(const IapResult&)> done) {
  purchases.push_back(productId);
  IapResult result;
  const IapProduct* product = nullptr;
  // The loop does not stop at a match, so among duplicate ids the last product wins.
  for (const auto& p : products)
    if (p.id == productId) product = &p;
  // The one-off error comes before the standing `error` and is used up here, even if the product
  // is not in the list.
  if (auto it = _nextErrors.find(productId); it != _nextErrors.end()) {
    result.error = it->second;
    _nextErrors.erase(it);
  } else if (error) {
    result.error = error;
  } else if (!product) {
    result.error = IapError{IapErrorKind::ProductUnavailable, "unknown product " + productId};
  } else {
    // Order ids are unique across runs too, as a store's are.
    const std::string orderId = "GPA." + MakeSecureUuid();
    nlohmann::ordered_json payload = {
        {"orderId", orderId},
        {"productId", product->id},
        {"purchaseTime", std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count()}};
    // The signature covers exactly this text. The receipt carries it as a string, not a nested
    // object, so a checker can sign what it received without serialising it again.
    const std::string payloadText = payload.dump();
    const nlohmann::ordered_json receipt = {
        {"payload", payloadText},
        {"signature",
         receiptKey.empty() ? std::string() : SignRequestBody(receiptKey, payloadText)}};
    // Only successful purchases advance the number: "txn-1", then "txn-2".
    result.transaction = IapTransaction{"txn-" + std::to_string(_nextTransaction++),
                                        product->id,
                                        product->title,
                                        product->price,
                                        product->currencyCode,
                                        receipt.dump()};
  }
  // The transaction is recorded before `done` runs, so the callback already finds it in
  // `completed`.
  answers.Run([this, result, done = std::move(done)] {
    if (result.transaction) completed.push_back(*result.transaction);
    if (done) done(result);
  });
}

}  // namespace services
