#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/device/deferred.h"

namespace services {

// A product of the app store, priced in real money.
struct IapProduct {
  std::string id;
  std::string title;
  double price = 0;
  std::string currencyCode = "USD";
};

struct IapTransaction {
  std::string transactionId;
  std::string productId;
  std::string productTitle;
  double price = 0;
  std::string currencyCode;
  // What the app store signed for the purchase; the back end checks it before it grants.
  std::string receipt;
};

enum class IapErrorKind {
  Cancelled,
  ProductUnavailable,
  PaymentDeclined,
  NotInitialized,
  PurchasePending,
  Unknown
};
std::string IapErrorKindName(IapErrorKind kind);

struct IapError {
  IapErrorKind kind = IapErrorKind::Unknown;
  std::string message;
};

// Exactly one of the two is set.
struct IapResult {
  std::optional<IapTransaction> transaction;
  std::optional<IapError> error;
  bool ok() const { return transaction.has_value(); }
};

// The app store's purchase service: told the products the catalogue sells for real
// money, it buys one by id and answers once with the transaction or an error.
class InAppPurchases {
 public:
  virtual ~InAppPurchases() = default;
  virtual void SetProducts(std::vector<IapProduct> products) = 0;
  virtual void Buy(const std::string& productId, std::function<void(const IapResult&)> done) = 0;
};

// Buys successfully unless the test scripts an error (for every purchase, or for the
// next purchase of one product); an id outside the product list is unavailable. Each
// transaction carries a receipt as a store issues one: the text {"payload", "signature"},
// the payload being the text of {"orderId", "productId", "purchaseTime"} and the signature
// its HMAC-SHA256 under `receiptKey` (the key the local server checks receipts with; with
// no key the signature is empty and no back end accepts the receipt).
class RecordingInAppPurchases final : public InAppPurchases {
 public:
  // Reads "receiptKey" of the settings file purchases.json (BALOOT_IAP_RECEIPT_KEY
  // overrides it); empty when there is none.
  static std::string LoadReceiptKey(std::string_view sourceDir = {});

  void SetProducts(std::vector<IapProduct> list) override { products = std::move(list); }
  void Buy(const std::string& productId, std::function<void(const IapResult&)> done) override;

  // The next purchase of `productId` fails with `error`.
  void FailNext(const std::string& productId, IapError error) { _nextErrors[productId] = error; }

  std::vector<IapProduct> products;
  std::optional<IapError> error;       // every purchase fails with it
  std::vector<std::string> purchases;  // product ids asked for, in order
  std::vector<IapTransaction> completed;
  Deferred answers;
  std::string receiptKey;

 private:
  std::map<std::string, IapError> _nextErrors;
  int _nextTransaction = 1;
};

}  // namespace services
