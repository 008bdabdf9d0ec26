/*
 * Registration loads the seed's offers and sets up the event handlers and the low-money gift. The
 * shop handlers share one offer list through a shared_ptr, so a list replaced in testing is seen
 * at once by later offers and purchases. CheckOffers must pass a list before it becomes the shared
 * one, because Buy indexes ids, goods and currencies without checking them. Buy answers business
 * refusals as a code and message, while malformed requests throw.
 */
#include "scripts/shop_scripts.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "cloud/backend.h"
#include "cloud/failure.h"

namespace devserver::scripts {

using cloud::CallContext;
using cloud::Json;

namespace {

// These numbers go out as "Code" in the answer to shop_Buy, where 0 means success, so they must
// stay as they are.
enum BuyCode : int {
  kMissingOffer = 1,
  kPriceMismatch = 2,
  kExceedingItemsLimit = 3,
  kOutdatedOffer = 4,
  kMissingProductInOffer = 5,
  kInsufficientFunds = 6,
  kInternalPurchaseError = 7,
};
// Belongs to shop_GetOffer; it shares its number with kPriceMismatch, which only shop_Buy answers.
constexpr int kNoActiveOffer = 2;
constexpr int64_t kDefaultLimit = 10;

Json Refusal(int code, const std::string& message) {
  return Json{{"Code", code}, {"Message", message}};
}

// Both ends are included, and a date that does not parse counts as missing.
bool InWindow(const Json& offer, int64_t now) {
  const auto from = ParseUtcDate(offer.value("availableFromUtc", std::string()));
  const auto to = ParseUtcDate(offer.value("availableToUtc", std::string()));
  // An offer without both ends is not on sale.
  return from && to && now >= *from && now <= *to;
}

// The costs a product is sold at: its first segment price, else its base price.
Json FinalCosts(const Json& product) {
  // Only the first segment counts. If it has no "costs" the result is empty rather than the base
  // price, and Buy then answers kPriceMismatch.
  const Json segments = product.value("segmentPrices", Json::array());
  if (segments.is_array() && !segments.empty() && segments[0].is_object())
    return segments[0].value("costs", Json::array());
  const Json base = product.value("basePrice", Json::object());
  return base.is_object() ? base.value("costs", Json::array()) : Json::array();
}

// A negative or missing discount means none, while 0 is a real price: an amount of 500 costs 500
// with -1, 350 with 350 and nothing with 0.
int64_t FinalAmount(const Json& cost) {
  const int64_t discount = cost.value("discountAmount", int64_t{-1});
  return discount < 0 ? cost.value("amount", int64_t{0}) : discount;
}

// Checks only the costs FinalCosts would choose, so a base price hidden behind a segment price is
// not looked at. Dates are not checked either; an unreadable one merely keeps the offer off sale.
void CheckOffers(const Json& offers) {
  if (!offers.is_array()) throw cloud::Malformed("the shop's offers must be a list");
  for (const Json& offer : offers) {
    if (!offer.is_object() || !offer.value("id", Json()).is_string())
      throw cloud::Malformed("every offer needs an \"id\"");
    const Json products = offer.value("products", Json::array());
    if (!products.is_array()) throw cloud::Malformed("an offer's products must be a list");
    for (const Json& p : products) {
      if (!p.is_object() || !p.value("virtualGood", Json()).is_string())
        throw cloud::Malformed("every product needs a \"virtualGood\"");
      const Json costs = FinalCosts(p);
      if (!costs.is_array()) throw cloud::Malformed("a price's costs must be a list");
      for (const Json& c : costs) {
        if (!c.is_object() || !c.value("currency", Json()).is_string() ||
            !c.value("amount", Json()).is_number_integer() || c["amount"].get<int64_t>() < 0 ||
            c["amount"].get<int64_t>() > 1'000'000'000)
          throw cloud::Malformed("every cost needs a \"currency\" and an \"amount\" in range");
        // No lower bound here, since FinalAmount reads a negative value as no discount.
        if (c.contains("discountAmount") && (!c["discountAmount"].is_number_integer() ||
                                             c["discountAmount"].get<int64_t>() > 1'000'000'000))
          throw cloud::Malformed("a \"discountAmount\" must be a number in range");
      }
    }
  }
}

Json Buy(CallContext& ctx, const Json& offers, const Json& attributes) {
  cloud::Backend& be = ctx.backend;
  const std::string offerId = cloud::RequireString(attributes, "offerId");
  const std::string good = cloud::RequireString(attributes, "virtualGood");
  if (!attributes.contains("quantity") || !attributes["quantity"].is_number_integer())
    throw cloud::Malformed("\"quantity\" must be a number");
  const int64_t quantity = attributes["quantity"].get<int64_t>();
  const Json expected = attributes.value("expectedPrice", Json());
  if (!expected.is_object()) throw cloud::Malformed("\"expectedPrice\" must be an object");
  const std::string currency = cloud::RequireString(expected, "currency");
  const int64_t amount = cloud::RequireIntIn(expected, "amount", 0, 1'000'000'000);

  // There is no break, so the last offer wins if two share an id; goods and currencies below are
  // matched the same way.
  const Json* offer = nullptr;
  for (const Json& o : offers)
    if (o["id"] == offerId) offer = &o;
  if (!offer) return Refusal(kMissingOffer, "no such offer");
  if (!InWindow(*offer, be.Now())) return Refusal(kOutdatedOffer, "the offer is not on sale now");
  // A local copy that product points into, so it has to live until the end of the purchase; costs
  // and cost below are tied in the same way.
  const Json products = offer->value("products", Json::array());
  const Json* product = nullptr;
  for (const Json& p : products)
    if (p["virtualGood"] == good) product = &p;
  if (!product) return Refusal(kMissingProductInOffer, "the offer does not sell that good");
  const int64_t limit = product->value("limit", kDefaultLimit);
  if (quantity < 1 || quantity > limit)
    return Refusal(kExceedingItemsLimit, "the quantity is outside what may be bought");
  const Json costs = FinalCosts(*product);
  const Json* cost = nullptr;
  for (const Json& c : costs)
    if (c["currency"] == currency) cost = &c;
  // The phone must have been shown the price it pays.
  if (!cost || FinalAmount(*cost) != amount)
    return Refusal(kPriceMismatch, "the price is not the offer's price");
  // Checked before money moves, so a good the catalogue lacks is never charged for.
  if (!be.catalog().FindItem(good)) return Refusal(kInternalPurchaseError, "unknown good");
  const int64_t total = amount * quantity;
  if (be.users().Balance(ctx.profile_id, currency) < total)
    return Refusal(kInsufficientFunds, "not enough money");
  // Every refusal stands above this line, so a refused purchase changes neither wallet nor items.
  be.users().Debit(ctx.profile_id, currency, total);
  be.users().AddItem(ctx.profile_id, good, quantity);
  // The price entry for one piece, not the total: three at 350 take 1050 from the wallet, yet
  // "Cost" still shows the single price.
  Json charged = *cost;
  return Json{{"Code", 0},
              {"Cost", charged},
              {"Items", Json::array({Json{{"quantity", quantity}, {"shortCode", good}}})}};
}

}  // namespace

std::optional<int64_t> ParseUtcDate(const std::string& text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, consumed = 0;
  // %n stores how many characters were read and does not count as a conversion, hence 6 and not 7.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &consumed) !=
      6)
    return std::nullopt;
  // Second 60 is let through for leap seconds; timegm carries it into the next minute.
  if (y < 1970 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60 ||
      h < 0 || mi < 0 || s < 0)
    return std::nullopt;
  // The fraction is brought to three digits: ".5" becomes 500, ".07" becomes 70, and digits after
  // the third are read but dropped.
  int64_t millis = 0;
  size_t at = size_t(consumed);
  if (at < text.size() && text[at] == '.') {
    ++at;
    int digits = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      if (digits < 3) millis = millis * 10 + (text[at] - '0');
      ++digits;
      ++at;
    }
    if (digits == 0) return std::nullopt;
    for (int i = digits; i < 3; ++i) millis *= 10;
  }
  if (at < text.size() && text[at] == 'Z') ++at;
  // Anything left after the optional "Z", such as an offset like "+02:00", makes the text invalid.
  if (at != text.size()) return std::nullopt;
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  // timegm reads the fields as UTC, where mktime would apply the machine's time zone.
  // "1970-01-02T00:00:01.5Z" gives 86401500.
  return int64_t(timegm(&tm)) * 1000 + millis;
}

void RegisterShopScripts(cloud::Backend& b) {
  // The low-money gift: paid by the spend that crosses the threshold, then told to the user
  // by the older back end's script message.
  const std::string lowMoneyPath = b.seedDir() + "/low_money.json";
  Json lowMoney = !b.seedDir().empty() && std::filesystem::exists(lowMoneyPath)
                      ? cloud::ReadJsonFile(lowMoneyPath)
                      : Json::object();
  if (!lowMoney.is_object()) throw std::runtime_error("low_money.json must be an object");
  // The posted task runs after this callback has returned, so it takes its own copies of the
  // profile id and rewards. The backend is held by reference and must outlive both.
  b.users().SetLowMoneyGift(
      std::move(lowMoney), [&b](const std::string& profileId, const Json& rewards) {
        // Paid once the spend has answered: the phone adds the gift when its user takes it.
        b.loop().Post([&b, profileId, rewards] {
          // The task runs outside any request, so a failure is logged here, and the user is not
          // told of a gift that was not paid.
          try {
            b.users().GrantRewards(profileId, rewards);
          } catch (const std::exception& e) {
            b.Log(std::string("low-money gift not paid: ") + e.what());
            return;
          }
          b.SendScriptMessage(profileId, "FirstLowMoneyThresholdReach", Json{{"rewards", rewards}});
        });
      });
  const std::string path = b.seedDir() + "/shop_offers.json";
  auto offers = std::make_shared<Json>(std::filesystem::exists(path) ? cloud::ReadJsonFile(path)
                                                                     : Json::array());
  CheckOffers(*offers);
  b.RegisterGsEvent("shop_GetOffer", [offers](CallContext& ctx, const Json&) {
    // The order of the list decides when several windows overlap.
    for (const Json& offer : *offers)
      if (InWindow(offer, ctx.backend.Now())) return Json{{"Code", 0}, {"shopOffer", offer}};
    return Refusal(kNoActiveOffer, "no offer is on sale now");
  });
  b.RegisterGsEvent("shop_Buy", [offers](CallContext& ctx, const Json& attributes) {
    return Buy(ctx, *offers, attributes);
  });
  // The user's offers with posters (offers.json of the seed): those that have started and
  // not yet ended.
  const std::string offersPath = b.seedDir() + "/offers.json";
  // Read once and copied into the handler; testing_SetShopOffers does not change it.
  const Json posters =
      std::filesystem::exists(offersPath) ? cloud::ReadJsonFile(offersPath) : Json::array();
  if (!posters.is_array()) throw std::runtime_error(offersPath + " must be a list");
  b.RegisterGsEvent("action_GetOffers", [posters](CallContext& ctx, const Json&) {
    const int64_t now = ctx.backend.Now();
    Json live = Json::array();
    for (const Json& offer : posters) {
      if (!offer.is_object()) continue;
      const int64_t start = offer.value("startDateTicks", int64_t{0});
      const double hours = offer.value("expiryInHours", 0.0);
      if (start > now) continue;
      // Hours may be fractional, so the sum is done in doubles: 0.5 is 1800000 ms. An expiry of 0
      // or less, or none, means the offer does not end.
      if (hours > 0 && double(start) + hours * 3600000.0 < double(now)) continue;
      live.push_back(offer);
    }
    return Json{{"offers", std::move(live)}};
  });
  if (!b.testing()) return;
  b.RegisterGsEvent("testing_SetShopOffers", [offers](CallContext& ctx, const Json& attributes) {
    // A missing list becomes null, which CheckOffers refuses; the old offers stay in place unless
    // the new list passes. An empty list is accepted and leaves nothing on sale.
    Json next = attributes.value("offers", Json());
    CheckOffers(next);
    *offers = std::move(next);
    ctx.backend.SendScriptMessage(ctx.profile_id, "shop_OfferChanged", Json::object());
    return Json::object();
  });
}

}  // namespace devserver::scripts
