#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace devserver::cloud {
class Backend;
}

namespace devserver::scripts {

// The older back end's offer shop (shop_offers.json of the seed: a list of offers, each
// {"id", "name", "description", "availableFromUtc", "availableToUtc" (texts
// "yyyy-MM-ddTHH:mm:ss.fffZ"), "categories": [{"id", "name", "description"}], "products":
// [{"name", "description", "virtualGood", "categoryIds", "limit", "basePrice": {"costs":
// [{"currency", "amount", "discountAmount"}]}, "segmentPrices": [...]}]}):
//   "shop_GetOffer" → {"Code": 0, "shopOffer": {...}}: the first offer whose window holds the
//       server's time, else {"Code": 2, "Message"}.
//   "shop_Buy" {"offerId", "quantity", "virtualGood", "expectedPrice": {"currency", "amount"}}
//       → {"Code": 0, "Cost": {...}, "Items": [{"quantity", "shortCode"}]}; the wallet pays
//       the final amount times the quantity and the good is added. Refusals answer their
//       code and a "Message": 1 no such offer, 2 the expected price is not the product's
//       final price in that currency, 3 a quantity outside 1..limit (10 by default), 4 the
//       offer's window does not hold the server's time, 5 no such product, 6 not enough
//       money, 7 a good the catalogue does not know.
// "action_GetOffers" → {"offers": [...]}: the entries of offers.json of the seed
// ({"offerTicketId", "isUserBased", "vGoodsIds", "startDateTicks", "expiryInHours",
// "displayPosterFlag"}) that have started and, with an expiry, not yet ended.
// The low-money gift (low_money.json of the seed: {"threshold", "rewards"}): the first spend
// of coins that takes a user from at least the threshold to below it pays the rewards, once
// per account, and sends the user the script message "FirstLowMoneyThresholdReach"
// {"rewards"}.
// With testing: "testing_SetShopOffers" {"offers": [...]} replaces the offers and sends the
// caller the script message "shop_OfferChanged".
void RegisterShopScripts(cloud::Backend& backend);

// Milliseconds since 1970 UTC of a text "yyyy-MM-ddTHH:mm:ss.fffZ" (the fraction and the
// "Z" optional); nothing when it is not such a date.
std::optional<int64_t> ParseUtcDate(const std::string& text);

}  // namespace devserver::scripts
