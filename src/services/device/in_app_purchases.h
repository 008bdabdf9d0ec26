#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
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
// next purchase of one product); an id outside the product list is unavailable.
class RecordingInAppPurchases final : public InAppPurchases {
 public:
  void SetProducts(std::vector<IapProduct> list) override { products = std::move(list); }
  void Buy(const std::string& productId, std::function<void(const IapResult&)> done) override;

  // The next purchase of `productId` fails with `error`.
  void FailNext(const std::string& productId, IapError error) { _nextErrors[productId] = error; }

  std::vector<IapProduct> products;
  std::optional<IapError> error;       // every purchase fails with it
  std::vector<std::string> purchases;  // product ids asked for, in order
  std::vector<IapTransaction> completed;
  Deferred answers;

 private:
  std::map<std::string, IapError> _nextErrors;
  int _nextTransaction = 1;
};

}  // namespace services
