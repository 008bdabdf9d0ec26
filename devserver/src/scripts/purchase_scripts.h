#pragma once

namespace devserver::cloud {
class Backend;
}

namespace devserver::scripts {

// Real-money purchases, granted only for a receipt the server has checked:
//   "root/events/store/store_verifyPurchase" {"productId", "receipt"} where the receipt is
//       the device purchase service's text {"payload", "signature"}: the payload (the text of
//       {"orderId", "productId", "purchaseTime"}) signed with HMAC-SHA256 under the
//       "receiptKey" the server shares with that service. A receipt whose signature does not
//       match, whose product is not the one named or not sold for real money, or whose
//       order was granted before is refused with kInvalidReceipt and grants nothing. A good
//       receipt grants the product's currencies and items once and answers {"orderId",
//       "productId", "balances": {currency: balance}, "items": [{"defId", "quantity"}]}.
inline constexpr int kInvalidReceipt = 40482;
void RegisterPurchaseScripts(cloud::Backend& backend);

}  // namespace devserver::scripts
