#include "services/device/in_app_purchases.h"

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

void RecordingInAppPurchases::Buy(const std::string& productId,
                                  std::function<void(const IapResult&)> done) {
  purchases.push_back(productId);
  IapResult result;
  const IapProduct* product = nullptr;
  for (const auto& p : products)
    if (p.id == productId) product = &p;
  if (auto it = _nextErrors.find(productId); it != _nextErrors.end()) {
    result.error = it->second;
    _nextErrors.erase(it);
  } else if (error) {
    result.error = error;
  } else if (!product) {
    result.error = IapError{IapErrorKind::ProductUnavailable, "unknown product " + productId};
  } else {
    result.transaction = IapTransaction{"txn-" + std::to_string(_nextTransaction++), product->id,
                                        product->title, product->price, product->currencyCode};
  }
  answers.Run([this, result, done = std::move(done)] {
    if (result.transaction) completed.push_back(*result.transaction);
    if (done) done(result);
  });
}

}  // namespace services
