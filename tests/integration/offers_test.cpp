#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/time.h"
#include "integration/client_fixture.h"
#include "services/gs/client.h"
#include "services/gs/client_settings.h"
#include "services/gs/http_transport.h"
#include "store/offers/shop_manager.h"

namespace integration {
namespace {

using Json = nlohmann::ordered_json;

Json Parse(const std::string& text) {
  return Json::parse(text, nullptr, false);
}

// The older back end's offer shop, through the client's ShopManager. A new user has 2000
// coins and 20 gems; the seed's current offer sells desert cards (800 coins, 500 with its
// discount; at most one) and tomatoes (50 coins, 40 at the segment price).
class OfferShopTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    // The phone's clock is the server's (the offer's window is read on both).
    engine::Clock::SetUtcNowMs(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count());
    GS::ClientSettings settings = GS::ClientSettings::Load(BALOOT_TEST_SOURCE_DIR);
    gs = std::make_shared<GS::Client>(
        engine(), std::make_shared<GS::HttpTransport>(_http, _sockets), settings);
    gs->Initialize(_server->url(), settings.secretKey);
    bool signedIn = false;
    gs->DeviceAuthenticate("device-shop-1", "ANDROID",
                           [&](const GS::Response& r) { signedIn = !r.HasErrors(); });
    ASSERT_TRUE(PumpUntil([&] { return signedIn && gs->MessagesConnected(); }));
    shop = std::make_unique<ShopManager>(gs);
  }
  void TearDown() override {
    shop.reset();
    gs.reset();
    ClientTest::TearDown();
  }
  FetchOfferResponse Fetch(bool force) {
    std::optional<FetchOfferResponse> got;
    shop->FetchOffer([&](const FetchOfferResponse& r) { got = r; }, force);
    EXPECT_TRUE(PumpUntil([&] { return got.has_value(); }));
    return got.value_or(FetchOfferResponse(GS::Response()));
  }
  BuyResponse Buy(const ProductDTO& product, int32_t amount, const CostDTO& cost) {
    std::optional<BuyResponse> got;
    shop->Buy(product, amount, cost, [&](const BuyResponse& r) { got = r; });
    EXPECT_TRUE(PumpUntil([&] { return got.has_value(); }));
    return got.value_or(BuyResponse(GS::Response()));
  }
  std::shared_ptr<ProductDTO> Product(const OfferDTO& offer, const std::string& good) {
    for (const auto& p : offer.Products)
      if (p->VirtualGood == good) return p;
    return nullptr;
  }

  std::shared_ptr<GS::Client> gs;
  std::unique_ptr<ShopManager> shop;
};

TEST_F(OfferShopTest, AnOfferIsBoughtInsideItsWindowAndRefusedOutsideIt) {
  const FetchOfferResponse fetched = Fetch(false);
  ASSERT_EQ(fetched.Code, FetchOfferResponse::ErrorCode::NoError) << fetched.ErrorMessage;
  ASSERT_TRUE(fetched.Offer);
  const OfferDTO& offer = *fetched.Offer;
  EXPECT_EQ(offer.Id, "shopOffer_season");
  EXPECT_FALSE(offer.IsOutdated());
  EXPECT_TRUE(shop->ContainsValidCachedOffer());
  ASSERT_EQ(offer.Categories.size(), 2u);
  EXPECT_EQ(offer.Categories[1]->Products.size(), 1u);

  auto cards = Product(offer, "cardBg_01");
  ASSERT_TRUE(cards);
  ASSERT_EQ(cards->FinalCosts().size(), 2u);
  const CostDTO coins = cards->FinalCosts()[0];
  EXPECT_EQ(coins.FinalAmount(), 500);

  // The undiscounted amount is not the price shown: refused.
  const BuyResponse mismatch = Buy(*cards, 1, CostDTO("coins", 800));
  EXPECT_EQ(mismatch.Code, BuyResponse::ErrorCode::PriceMismatch) << mismatch.ErrorMessage;
  // More than the product's limit.
  EXPECT_EQ(Buy(*cards, 2, coins).Code, BuyResponse::ErrorCode::ExceedingItemsLimit);
  const BuyResponse bought = Buy(*cards, 1, coins);
  ASSERT_EQ(bought.Code, BuyResponse::ErrorCode::NoError) << bought.ErrorMessage;
  ASSERT_TRUE(bought.Cost);
  EXPECT_EQ(bought.Cost->FinalAmount(), 500);
  ASSERT_EQ(bought.Items.size(), 1u);
  EXPECT_EQ(bought.Items[0].VirtualGood, "cardBg_01");
  EXPECT_EQ(bought.Items[0].Quantity, 1);

  // The segment price replaces the base price.
  auto tomatoes = Product(offer, "tEmojie_01");
  ASSERT_TRUE(tomatoes);
  const BuyResponse three = Buy(*tomatoes, 3, tomatoes->FinalCosts()[0]);
  ASSERT_EQ(three.Code, BuyResponse::ErrorCode::NoError) << three.ErrorMessage;
  EXPECT_EQ(three.Cost->FinalAmount(), 40);
  // 2000 - 500 - 120 = 1380 coins left: 20 tomatoes at 40 (800) leave 580, too few for 20
  // more.
  EXPECT_EQ(Buy(*tomatoes, 20, tomatoes->FinalCosts()[0]).Code, BuyResponse::ErrorCode::NoError);
  EXPECT_EQ(Buy(*tomatoes, 20, tomatoes->FinalCosts()[0]).Code,
            BuyResponse::ErrorCode::InsufficientFunds);

  // The ended offer of the seed: its product cannot be bought any more.
  ProductDTO ended = *cards;
  ended.OfferId = "shopOffer_newYear";
  ended.VirtualGood = "roomBg_01";
  EXPECT_EQ(Buy(ended, 1, CostDTO("coins", 900, 600)).Code, BuyResponse::ErrorCode::OutdatedOffer);
  ended.OfferId = "shopOffer_none";
  EXPECT_EQ(Buy(ended, 1, CostDTO("coins", 900, 600)).Code, BuyResponse::ErrorCode::MissingOffer);

  // The back end changes its offers: the cache goes with its message, and a window that has
  // passed is no offer any more, also for a product fetched while it was on sale.
  int updates = 0;
  shop->AddOfferUpdatedListener([&] { ++updates; });
  Json offers = Json::array(
      {{{"id", "shopOffer_season"},
        {"availableFromUtc", "2026-01-01T00:00:00.000Z"},
        {"availableToUtc", "2026-01-02T00:00:00.000Z"},
        {"products",
         Json::array({{{"virtualGood", "cardBg_01"},
                       {"basePrice",
                        {{"costs", Json::array({{{"currency", "coins"}, {"amount", 10}}})}}}}})}}});
  std::optional<GS::Response> set;
  GS::EventRequest replace("testing_SetShopOffers");
  replace.SetJson("offers", offers.dump());
  gs->Send(replace, [&](const GS::Response& r) { set = r; });
  ASSERT_TRUE(PumpUntil([&] { return set.has_value() && updates > 0; }));
  EXPECT_FALSE(set->HasErrors()) << set->JSON();
  EXPECT_FALSE(shop->ContainsValidCachedOffer());
  EXPECT_EQ(Buy(*cards, 1, CostDTO("coins", 10)).Code, BuyResponse::ErrorCode::OutdatedOffer);
  const FetchOfferResponse none = Fetch(false);
  EXPECT_EQ(none.Code, FetchOfferResponse::ErrorCode::NoActiveOffer);
  EXPECT_FALSE(none.ErrorMessage.empty());
  EXPECT_FALSE(shop->ContainsValidCachedOffer());
}

// Gifts between two users of the newer back end: the receiver's inventory gets the sender's
// bought item and its real-time channel the notice; a receiver without an account is
// refused and the sender keeps the item and the money.
class GiftTest : public ClientTest {
 protected:
  Outcome SignIn(BrainCloud::Client& c, const std::string& email) {
    return Run(
        [&](auto ok, auto fail) { c.auth().AuthenticateEmail(email, "pw", true, ok, fail); });
  }
  Outcome Script(BrainCloud::Client& c, const std::string& path,
                 const Json& args = Json::object()) {
    return Run([&](auto ok, auto fail) { c.scripts().Run(path, args, ok, fail); });
  }
  Json UserData(BrainCloud::Client& c) {
    const Outcome load = Script(c, "root/events/user/user_load");
    EXPECT_TRUE(load.success) << load.response;
    const Json answer = Parse(load.response);
    if (!load.success || !answer.is_object()) return Json::object();
    return answer["data"]["response"]["userData"];
  }
  // The owned item of the good in a user's data, or null.
  static Json ItemOf(const Json& userData, const std::string& defId) {
    for (const Json& item : userData["inventory"]["items"])
      if (item["defId"] == defId) return item;
    return nullptr;
  }
  // Buys one of the good and answers its user item id.
  std::string BuyOne(BrainCloud::Client& c, const std::string& defId) {
    const Outcome bought = Run([&](auto ok, auto fail) {
      c.userItems().PurchaseUserItem(defId, 1, std::nullopt, false, ok, fail);
    });
    EXPECT_TRUE(bought.success) << bought.response;
    const Json items = Parse(bought.response)["data"]["items"];
    return items.empty() ? std::string() : items.begin().key();
  }
};

TEST_F(GiftTest, AGiftReachesTheOtherUserAndAnUnknownOrDeletedReceiverIsRefused) {
  auto alice = NewClient();
  auto bob = NewClient();
  auto carol = NewClient();
  ASSERT_TRUE(SignIn(*alice, "alice-gift@example.com").success);
  ASSERT_TRUE(SignIn(*bob, "bob-gift@example.com").success);
  ASSERT_TRUE(SignIn(*carol, "carol-gift@example.com").success);
  const std::string aliceId = UserData(*alice)["main"]["id"];
  const std::string bobId = UserData(*bob)["main"]["id"];
  const std::string carolId = UserData(*carol)["main"]["id"];
  ASSERT_TRUE(
      Run([&](auto ok, auto fail) { carol->playerState().DeletePlayer(ok, fail); }).success);

  std::vector<std::string> pushed;
  bob->realTime().SetCallback(BrainCloud::RealTime::kEvent,
                              [&](const std::string& m) { pushed.push_back(m); });
  ASSERT_TRUE(Run([&](auto ok, auto fail) { bob->realTime().Enable(ok, fail); }).success);

  const std::string itemId = BuyOne(*alice, "avatar_01");
  ASSERT_FALSE(itemId.empty());
  const Json paid = UserData(*alice);
  const int64_t coins = paid["wallet"]["coins"]["balance"];

  // Refused: an unknown receiver, a deleted one, an item of another good.
  for (const std::string& receiver : {std::string("no-such-profile"), carolId}) {
    const Outcome refused =
        Script(*alice, "root/events/profile/profile_sendGift",
               {{"receiverId", receiver}, {"giftedItemId", "avatar_01"}, {"itemUserId", itemId}});
    EXPECT_FALSE(refused.success) << receiver;
    EXPECT_EQ(refused.reason, 40404) << receiver;
  }
  const Outcome wrongGood =
      Script(*alice, "root/events/profile/profile_sendGift",
             {{"receiverId", bobId}, {"giftedItemId", "avatar_02"}, {"itemUserId", itemId}});
  EXPECT_EQ(wrongGood.reason, 40451);
  const Json kept = UserData(*alice);
  EXPECT_EQ(kept["wallet"]["coins"]["balance"], coins);
  EXPECT_FALSE(ItemOf(kept, "avatar_01").is_null());
  EXPECT_TRUE(ItemOf(UserData(*bob), "avatar_01").is_null());

  const Outcome sent =
      Script(*alice, "root/events/profile/profile_sendGift",
             {{"receiverId", bobId}, {"giftedItemId", "avatar_01"}, {"itemUserId", itemId}});
  ASSERT_TRUE(sent.success) << sent.response;
  ASSERT_TRUE(PumpUntil([&] { return !pushed.empty(); })) << "no gift notice";
  const Json notice = Parse(pushed[0])["data"];
  EXPECT_EQ(notice["eventType"], "giftReceieved");
  EXPECT_EQ(notice["fromPlayerId"], aliceId);
  EXPECT_EQ(notice["eventData"]["giftedItemId"], "avatar_01");
  EXPECT_EQ(notice["eventData"]["summaryFriendData"]["playerId"], aliceId);
  const Json received = ItemOf(UserData(*bob), "avatar_01");
  ASSERT_FALSE(received.is_null());
  EXPECT_EQ(received.value("giftedFrom", ""), aliceId);
  EXPECT_TRUE(ItemOf(UserData(*alice), "avatar_01").is_null());
  EXPECT_EQ(UserData(*alice)["wallet"]["coins"]["balance"], coins);
  // The item went: it cannot be given twice.
  EXPECT_EQ(Script(*alice, "root/events/profile/profile_sendGift",
                   {{"receiverId", bobId}, {"giftedItemId", "avatar_01"}, {"itemUserId", itemId}})
                .reason,
            40451);

  // A sticker: the notice names both users.
  const Json tomatoes = ItemOf(UserData(*alice), "tEmojie_01");
  ASSERT_FALSE(tomatoes.is_null());
  const std::string tomato = tomatoes["itemId"];
  ASSERT_FALSE(tomato.empty());
  const Outcome sticker =
      Script(*alice, "root/events/profile/profile_sendSticker",
             {{"receiverId", bobId}, {"stickerId", "tEmojie_01"}, {"itemUserId", tomato}});
  ASSERT_TRUE(sticker.success) << sticker.response;
  ASSERT_TRUE(PumpUntil([&] { return pushed.size() >= 2; }));
  const Json stickerNotice = Parse(pushed[1])["data"];
  EXPECT_EQ(stickerNotice["eventType"], "stickerReceived");
  EXPECT_EQ(stickerNotice["eventData"]["stickerId"], "tEmojie_01");
  EXPECT_EQ(stickerNotice["eventData"]["receiverData"]["summaryFriendData"]["playerId"], bobId);
  bob->realTime().Disable();
}

}  // namespace
}  // namespace integration
