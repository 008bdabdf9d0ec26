/*
 * Turns a signed store receipt into currencies and items, once per order. Verify works in a fixed
 * order: it checks the signature, ties the receipt to the requested product, looks for an earlier
 * grant, records the order and only then pays out. Failed checks throw through Invalid, so the
 * client sees one error code with differing texts. The iap_receipts table, created at registration
 * before the script is added, is the memory that stops repeats.
 */
#include "scripts/purchase_scripts.h"

#include <nlohmann/json.hpp>

#include "cloud/backend.h"
#include "cloud/crypto.h"
#include "cloud/failure.h"
#include "store/database.h"

namespace devserver::scripts {

using cloud::CallContext;
using cloud::Json;

namespace {

cloud::Failure Invalid(const std::string& why) {
  return cloud::Failure(400, kInvalidReceipt, why);
}

// The real-money product whose store id ("priceData"."id") is `storeId`, or null.
const Json* ProductOf(const cloud::Backend& be, const std::string& storeId) {
  // Products without a price object are passed over, so goods not sold for real money cannot
  // match.
  for (const Json& p : be.catalog().products()) {
    const Json price = p.value("priceData", Json::object());
    if (price.is_object() && price.value("id", std::string()) == storeId) return &p;
  }
  return nullptr;
}

Json Verify(CallContext& ctx, const Json& args) {
  cloud::Backend& be = ctx.backend;
  const std::string productId = cloud::RequireString(args, "productId");
  const std::string receiptText = cloud::RequireString(args, "receipt");
  const std::string& key = be.config().iap_receipt_key;
  // Without a configured key no signature means anything, so receipts are refused outright.
  if (key.empty()) throw Invalid("receipts cannot be checked here");
  // The receipt is JSON carried as text, and its "payload" is JSON text again, so parsing happens
  // twice.
  const auto receipt = cloud::ParseJson(receiptText);
  if (!receipt || !receipt->is_object() || !receipt->value("payload", Json()).is_string() ||
      !receipt->value("signature", Json()).is_string())
    throw Invalid("not a receipt");
  const std::string payloadText = (*receipt)["payload"].get<std::string>();
  // The signature covers the payload's exact characters. It is therefore checked on the raw text
  // before parsing, since writing parsed JSON out again could change spacing or key order. The
  // constant-time comparison does not reveal how many leading characters matched.
  if (!cloud::ConstantTimeEquals(cloud::HmacSha256Hex(key, payloadText),
                                 (*receipt)["signature"].get<std::string>()))
    throw Invalid("the receipt's signature does not match");
  const auto payload = cloud::ParseJson(payloadText);
  if (!payload || !payload->is_object()) throw Invalid("the receipt's payload is not readable");
  const std::string orderId = cloud::OptString(*payload, "orderId");
  // The product id inside the signed payload must equal the requested one, so a receipt for a
  // cheap product cannot claim a dearer one.
  if (orderId.empty() || cloud::OptString(*payload, "productId") != productId)
    throw Invalid("the receipt is not for this product");
  const Json* product = ProductOf(be, productId);
  // Tested before the order is recorded, so a product missing from the catalog does not use up the
  // order.
  if (!product) throw Invalid("no such product");
  // One grant per order, whoever sends its receipt.
  if (be.database().QueryValue("SELECT 1 FROM iap_receipts WHERE order_id = ?", {orderId}))
    throw Invalid("the order was granted before");
  // Recorded before anything is granted. The primary key on order_id backs up the query above, as
  // a second row for the same order cannot be inserted.
  be.database().Run(
      "INSERT INTO iap_receipts (order_id, profile_id, product_id, granted_at) VALUES (?, ?, ?, ?)",
      {orderId, ctx.profile_id, productId, be.Now()});

  const Json currencies = product->value("currency", Json::object());
  if (currencies.is_object()) {
    for (auto it = currencies.begin(); it != currencies.end(); ++it)
      if (it.value().is_number_integer() && it.value().get<int64_t>() > 0)
        be.users().AddBalance(ctx.profile_id, it.key(), it.value().get<int64_t>());
  }
  Json items = Json::array();
  const Json contents = product->value("items", Json());
  if (contents.is_object()) {
    for (auto it = contents.begin(); it != contents.end(); ++it) {
      const Json& entry = it.value();
      if (!entry.is_object() || !entry.value("defId", Json()).is_string()) continue;
      // A missing quantity means 1. Entries outside 1 to 10000 are skipped, so 0 or 10001 is
      // neither granted nor listed in the answer.
      const int64_t quantity = entry.value("quantity", int64_t{1});
      if (quantity < 1 || quantity > 10000) continue;
      be.users().AddItem(ctx.profile_id, entry["defId"].get<std::string>(), quantity);
      items.push_back(Json{{"defId", entry["defId"]}, {"quantity", quantity}});
    }
  }
  // Read after the grants and covering the whole wallet, so the client gets new totals rather than
  // the amounts added.
  Json balances = Json::object();
  const Json wallet = be.users().Section(ctx.profile_id, "wallet");
  for (auto it = wallet.begin(); it != wallet.end(); ++it)
    if (it.value().is_object()) balances[it.key()] = it.value().value("balance", int64_t{0});
  be.Log("real-money purchase granted");
  return Json{{"orderId", orderId},
              {"productId", productId},
              {"balances", std::move(balances)},
              {"items", std::move(items)}};
}

}  // namespace

void RegisterPurchaseScripts(cloud::Backend& b) {
  // Does nothing when the table already exists, so orders recorded in an earlier run still count
  // as granted.
  b.database().Exec(
      "CREATE TABLE IF NOT EXISTS iap_receipts (order_id TEXT PRIMARY KEY, profile_id TEXT NOT "
      "NULL, product_id TEXT NOT NULL, granted_at INTEGER NOT NULL)");
  b.RegisterScript("root/events/store/store_verifyPurchase",
                   [](CallContext& ctx, const Json& args) { return Verify(ctx, args); });
}

}  // namespace devserver::scripts
