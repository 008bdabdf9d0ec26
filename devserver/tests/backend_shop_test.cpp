/*
 * Sends signed requests to /gs/request over HTTP to check when an offer is sold and at which
 * price, and separately tests the UTC date reader. SignIn yields the session token that the later
 * calls must carry; Event wraps an event key and its attributes, hands them to Gs for signing and
 * posting, and unwraps scriptData from the answer. Advance moves the server's clock, which decides
 * the offer that is current.
 */
#include "backend_fixture.h"
#include "cloud/crypto.h"
#include "scripts/shop_scripts.h"

namespace devtest {
namespace {

// One day in milliseconds, the unit Advance takes: 86,400,000.
constexpr int64_t kDay = 24 * 3600 * 1000LL;

// The offer shop and the offers of the older back end on the server's own clock (2026-01-01
// at the start): the seed's new-year offer is on sale until 2026-01-05, the season's from
// 2026-01-01 on.
class ShopTest : public ServerTest {
 protected:
  Json Gs(const Json& body, const std::string& session = {}) {
    // Dumped once, because the signature has to cover exactly the bytes that are posted.
    const std::string text = body.dump();
    Headers headers = {{"X-Signature", devserver::cloud::HmacSha256Hex(GsSecret(), text)}};
    if (!session.empty()) headers.emplace_back("X-Session", session);
    const HttpResult r = HttpCall(port(), "POST", "/gs/request", text, headers);
    EXPECT_EQ(r.status, 200) << r.error;
    // With exceptions off, a body that is not JSON becomes a discarded value instead of throwing
    // here.
    return Json::parse(r.body, nullptr, false);
  }
  std::string SignIn(const std::string& device) {
    const Json auth =
        Gs({{"type", "deviceAuthentication"}, {"deviceId", device}, {"deviceOS", "ANDROID"}});
    return auth.value("authToken", "");
  }
  Json Event(const std::string& key, const Json& attributes, const std::string& session) {
    return Gs({{"type", "event"}, {"eventKey", key}, {"attributes", attributes}},
              session)["scriptData"];
  }
  Json BuyNewYear(const std::string& session, int amount = 600) {
    return Event("shop_Buy",
                 {{"offerId", "shopOffer_newYear"},
                  {"quantity", 1},
                  {"virtualGood", "roomBg_01"},
                  {"expectedPrice", {{"currency", "coins"}, {"amount", amount}}}},
                 session);
  }
};

TEST_F(ShopTest, AnOfferIsSoldInsideItsWindowOnly) {
  const std::string session = SignIn("shop-device-1");
  ASSERT_FALSE(session.empty());
  EXPECT_EQ(Event("shop_GetOffer", Json::object(), session)["shopOffer"]["id"],
            "shopOffer_newYear");
  // A wrong expected price is refused with code 2, and the refusal does not spoil the correct
  // purchase that follows.
  EXPECT_EQ(BuyNewYear(session, 900)["Code"], 2);  // not the discounted price
  const Json bought = BuyNewYear(session);
  ASSERT_EQ(bought["Code"], 0) << bought.dump();
  EXPECT_EQ(bought["Cost"]["discountAmount"], 600);
  EXPECT_EQ(bought["Items"][0]["shortCode"], "roomBg_01");

  // The clock now stands at 2026-01-06, past the end on 2026-01-05, so the call that was just
  // answered with 0 gets 4.
  Advance(5 * kDay);
  const Json late = BuyNewYear(session);
  EXPECT_EQ(late["Code"], 4);
  EXPECT_TRUE(late.contains("Message"));
  EXPECT_EQ(Event("shop_GetOffer", Json::object(), session)["shopOffer"]["id"], "shopOffer_season");

  // The user's offers with posters: the new-year one has ended by now.
  const Json offers = Event("action_GetOffers", Json::object(), session)["offers"];
  ASSERT_EQ(offers.size(), 2u);
  EXPECT_EQ(offers[0]["offerTicketId"], "offer_starter");
  EXPECT_EQ(offers[1]["offerTicketId"], "offer_weekend");
}

TEST(ShopDatesTest, UtcDatesAreReadStrictly) {
  using devserver::scripts::ParseUtcDate;
  EXPECT_EQ(ParseUtcDate("2026-01-01T00:00:00.000Z"), std::optional<int64_t>(1767225600000));
  // The digits after the dot are a decimal fraction of a second: .5 adds 500 ms, not 5.
  EXPECT_EQ(ParseUtcDate("2026-01-01T00:00:01.5Z"), std::optional<int64_t>(1767225601500));
  EXPECT_EQ(ParseUtcDate("2026-01-01T00:00:00"), std::optional<int64_t>(1767225600000));
  // In order: empty text, month 13, a date without a time, a trailing character, a dot without
  // digits and a time before 1970.
  for (const char* bad : {"", "2026-13-01T00:00:00Z", "2026-01-01", "2026-01-01T00:00:00Zx",
                          "2026-01-01T00:00:00.Z", "1969-12-31T23:59:59Z"})
    EXPECT_FALSE(ParseUtcDate(bad).has_value()) << bad;
}

}  // namespace
}  // namespace devtest
