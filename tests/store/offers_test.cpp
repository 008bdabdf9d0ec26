/*
 * Exercises the shop's offers, legacy store views, response records and gift senders against a
 * controlled engine and a fake back end. Offer posters are scene objects tagged with a ticket, and
 * the popup manager opens them in turn as offers are shown and posters closed. The legacy product
 * tests build small scenes by hand, and the record tests parse answers written out as JSON. The
 * gift tests follow a purchase through script calls to the events raised afterwards, which are
 * static and therefore have to be cleared after each test.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "account/local_user_loader.h"
#include "account/user.h"
#include "data/gs_data.h"
#include "engine/time.h"
#include "foundation/one_time_popups.h"
#include "progression/info/info_popup.h"
#include "services/gs/response.h"
#include "social/profile/profile_manager.h"
#include "store/gift_senders.h"
#include "store/offers/offer.h"
#include "store/offers/offers_popups_manager.h"
#include "store/offers/shop_dtos.h"
#include "store/ui_store_product_legacy.h"
#include "store/vgood.h"
#include "store/vgood_item_legacy.h"
#include "store/virtual_entity.h"
#include "support/engine_fixture.h"
#include "support/fake_braincloud.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace {

using testing_support::BrainCloudAnswer;
using testing_support::FakeBrainCloud;

// One hour in milliseconds, the unit of an offer's start time. An offer's length is given in hours
// instead.
constexpr int64_t kHour = 3600000;

class OffersTest : public testing_support::EngineTest {
 protected:
  int64_t Now() const { return engine::Clock::UtcNowMs(); }
  // A poster for the ticket: an OfferPopup on an object tagged with it.
  OfferPopup* AddPoster(const std::string& ticket) {
    OfferPopup* poster = nullptr;
    Build([&] {
      engine::GameObject* g = engine::GameObject::Create("Poster_" + ticket);
      // The tag is the link between an offer and its poster: it has to equal the offer's ticket.
      g->SetTag(ticket);
      g->AddComponent<ui::Panel>()->alpha = 0;
      poster = g->AddComponent<OfferPopup>();
    });
    return poster;
  }
  // The extra frame lets the manager finish starting before a test calls it.
  OffersPopupsManager* AddManager() {
    OffersPopupsManager* manager = nullptr;
    Build([&] {
      manager = engine::GameObject::Create("Offers")->AddComponent<OffersPopupsManager>();
    });
    Frames(1);
    return manager;
  }
  // A length of 0 hours means the offer has no end.
  std::shared_ptr<Offer> MakeOffer(const std::string& ticket, bool global, double hours,
                                   int64_t start) {
    return std::make_shared<Offer>(ticket, global, std::vector<std::string>{}, start, hours, true);
  }
};

TEST_F(OffersTest, AnOffersTimeLeftComesFromItsUtcWindow) {
  const int64_t now = Now();
  // Started 4 hours ago with a length of 10, so 6 hours or 21600 seconds remain. The tolerance of
  // one second absorbs time passing between the two clock readings.
  auto running = MakeOffer("a", true, 10, now - 4 * kHour);
  EXPECT_NEAR(running->GetTimeLeft().TotalSeconds(), 6 * 3600.0, 1);
  EXPECT_FALSE(running->IsExpired());
  auto ended = MakeOffer("b", true, 1, now - 2 * kHour);
  // Time left is not clamped at zero: one hour of length begun two hours ago gives minus one hour.
  EXPECT_LT(ended->GetTimeLeft().TotalSeconds(), 0);
  EXPECT_TRUE(ended->IsExpired());
  // No end: never expired, however long ago it started.
  EXPECT_FALSE(MakeOffer("c", true, 0, now - 1000 * kHour)->IsExpired());
  // A global offer reports -1 purchases left, while a personal one starts with a single purchase.
  EXPECT_EQ(running->BuyLimitLeft, -1);
  EXPECT_EQ(MakeOffer("d", false, 1, now)->BuyLimitLeft, 1);
}

TEST_F(OffersTest, PostersShowOneAfterAnotherOncePerLoginAndWaitForTheWalkthrough) {
  // The posters are created before the manager, so they are already in the scene when it starts.
  std::vector<OfferPopup*> posters = {AddPoster("t1"), AddPoster("t2"), AddPoster("t3")};
  OffersPopupsManager* manager = AddManager();
  const std::vector<std::shared_ptr<Offer>> offers = {MakeOffer("t1", true, 0, Now()),
                                                      MakeOffer("t2", true, 0, Now()),
                                                      MakeOffer("t3", true, 0, Now())};

  manager->ShowOffers(offers, 0, true);
  Frames(2);
  EXPECT_TRUE(posters[0]->IsOpen);
  EXPECT_FALSE(posters[1]->IsOpen);
  // Closing a poster is what makes the manager open the next one; the frames give it time to do
  // so.
  posters[0]->Close();
  Frames(5);
  EXPECT_TRUE(posters[1]->IsOpen);
  // The flag stays false while posters remain in the queue and turns true once the last one has
  // opened, before that one is closed.
  EXPECT_FALSE(manager->OffersDisplayed);
  posters[1]->Close();
  Frames(5);
  EXPECT_TRUE(posters[2]->IsOpen);
  EXPECT_TRUE(manager->OffersDisplayed);
  posters[2]->Close();
  Frames(5);
  // A second automatic showing before the next login opens nothing.
  manager->ShowOffers(offers, 0, true);
  Frames(2);
  for (OfferPopup* p : posters) EXPECT_FALSE(p->IsOpen);

  // A login allows it again; while the walkthrough runs it waits, then starts at the first.
  LocalUserLoader::LEGACY_UserLoggedIn.Invoke();
  // Logging in clears the flag that blocked the second automatic showing.
  EXPECT_FALSE(manager->OffersDisplayed);
  manager->holdDisplayForTut = true;
  // Asks to start at index 1 while the hold is set. The poster that opens after the walkthrough is
  // nevertheless the first, so the requested index does not survive the wait.
  manager->ShowOffers(offers, 1, true);
  Frames(2);
  for (OfferPopup* p : posters) EXPECT_FALSE(p->IsOpen);
  // Completing the walkthrough releases the hold and starts the showing by itself; no second
  // ShowOffers call is needed.
  manager->WalkthroughCompleted();
  Frames(2);
  EXPECT_FALSE(manager->holdDisplayForTut);
  EXPECT_TRUE(posters[0]->IsOpen);

  // The chain goes on from there; an offer without a poster opens nothing.
  posters[0]->Close();
  Frames(5);
  EXPECT_TRUE(posters[1]->IsOpen);
  // No object carries the tag "none". The third poster staying closed shows that the failed lookup
  // does not push the chain forward either.
  manager->OpenOfferPopup(MakeOffer("none", true, 0, Now()));
  Frames(2);
  EXPECT_FALSE(posters[2]->IsOpen);
}

TEST_F(OffersTest, TheServersLowMoneyMessageRaisesItsGiftOnlyWithReadableRewards) {
  OffersPopupsManager* manager = AddManager();
  std::vector<size_t> raised;
  manager->OnFirstLowMoneyThresholdReached.AddListener(
      manager, [&](const RewardsList& rewards) { raised.push_back(rewards.size()); }, "Test");
  struct Case {
    const char* data;
    bool raises;
  };
  // The gift is raised for a non-empty rewards array. An empty array, a value of another type, a
  // missing key and text that is not JSON all end quietly, without an exception reaching the
  // caller.
  for (const Case& k : {
           Case{R"({"rewards": [{"type": "money", "currency": "coins", "amount": 1000}]})", true},
           Case{R"({"rewards": []})", false},
           Case{R"({"rewards": "many"})", false},
           Case{R"({})", false},
           Case{"not json", false},
       }) {
    SCOPED_TRACE(k.data);
    raised.clear();
    GS::Message message;
    message.type = "scriptMessage";
    message.extCode = "FirstLowMoneyThresholdReach";
    message.dataJson = k.data;
    manager->OnLowMoneyMessage(message);
    EXPECT_EQ(raised.size(), k.raises ? 1u : 0u);
  }
  // The one reward from the first case is still held after four messages without usable rewards,
  // so such messages do not clear what was read earlier.
  ASSERT_EQ(manager->lowMoneyOfferRewards.size(), 1u);
}

TEST(LegacyItemsTest, IndexesCategoriesAndKinds) {
  struct Case {
    const char* id;
    int32_t index;
  };
  // An index needs digits after the underscore: "roomBg_07" gives 7, while "roomBg_" with nothing
  // behind it gives -1 just like "roomBg".
  for (const Case& c : {Case{"roomBg_07", 7}, Case{"roomBg", -1}, Case{"roomBg_x", -1},
                        Case{"avatar_12", 12}, Case{"roomBg_", -1}})
    EXPECT_EQ(VGoodItem_LEGACY(c.id).GetVgoodIndex(), c.index) << c.id;
  BundleItem_LEGACY bundle("avatar_03", 2);
  // The category comes from the part of the id before the underscore; a name that matches no
  // category gives none, as "nothing_03" shows.
  EXPECT_EQ(bundle.Category, VGoodCategory::avatar);
  EXPECT_EQ(bundle.Quantity, 2);
  EXPECT_EQ(bundle.Tier, Rarity::none);
  EXPECT_EQ(BundleItem_LEGACY("nothing_03", 1).Category, VGoodCategory::none);
  EXPECT_TRUE(VGoodItem_LEGACY("cardBg_02").IsCardBg());
  EXPECT_TRUE(VGoodItem_LEGACY("avatarPack_2").IsAvatarPack());
  EXPECT_TRUE(VGoodItem_LEGACY("chatBubbleBg_1").IsChatBubbleBg());
  // The whole prefix has to match, so "roomBgs" does not count as "roomBg".
  EXPECT_FALSE(VGoodItem_LEGACY("roomBgs_1").IsRoomBg());
}

class LegacyProductTest : public testing_support::EngineTest {};

TEST_F(LegacyProductTest, AnAvatarPackMovesItsSpriteToItsOffsetOnly) {
  UI_StoreProduct_AvatarPack* view = nullptr;
  ui::Sprite* sprite = nullptr;
  Build([&] {
    auto* g = engine::GameObject::Create("Pack");
    view = g->AddComponent<UI_StoreProduct_AvatarPack>();
    sprite = engine::GameObject::Create("Sprite", &g->transform())->AddComponent<ui::Sprite>();
    view->s_displaySprite = sprite;
  });
  // Three different values, so an unwanted change to y or z, or a swap of axes, would be noticed.
  sprite->transform().SetLocalPosition({5, 7, 9});
  auto good = std::make_shared<VGood>();
  good->ID = "avatarPack_3";
  view->UpdateProductData(good);
  // The x position is replaced by the offset for pack 3, not added to the old 5, which would have
  // given -17.2.
  EXPECT_FLOAT_EQ(sprite->transform().localPosition().x, -22.2f);
  EXPECT_FLOAT_EQ(sprite->transform().localPosition().y, 7);
  EXPECT_FLOAT_EQ(sprite->transform().localPosition().z, 9);
  EXPECT_EQ(view->GetStoreItemID(), "avatarPack_3");
  good->ID = "avatarPack_9";
  // The position is set again because the first update moved the sprite. Pack 9 has no offset of
  // its own, so x must stay at 5.
  sprite->transform().SetLocalPosition({5, 7, 9});
  view->UpdateProductData(good);
  EXPECT_FLOAT_EQ(sprite->transform().localPosition().x, 5);
}

TEST_F(LegacyProductTest, ALootBoxsInfoButtonOpensTheScenesLootBoxPopupForItsGood) {
  UI_StoreProduct_LootBox* view = nullptr;
  InfoPopup_LootBox* popup = nullptr;
  ui::Button* info = nullptr;
  Build([&] {
    // The view is never handed this popup; it has to find it in the scene when the button is
    // pressed.
    auto* p = engine::GameObject::Create("InfoPopup_LootBox");
    p->AddComponent<ui::Panel>();
    popup = p->AddComponent<InfoPopup_LootBox>();
    popup->s_lootBox =
        engine::GameObject::Create("Box", &p->transform())->AddComponent<ui::Sprite>();
    auto* g = engine::GameObject::Create("LootBox");
    view = g->AddComponent<UI_StoreProduct_LootBox>();
    auto* b = engine::GameObject::Create("Info", &g->transform());
    b->AddComponent<ui::Sprite>();
    b->AddComponent<ui::BoxCollider>();
    info = b->AddComponent<ui::Button>();
    view->b_openInfoButton = info;
  });
  popup->gameObject().SetActive(false);  // a closed popup is found too
  Frames(1);
  // Without a good the button does nothing.
  info->onClick->Execute();
  Frames(2);
  EXPECT_FALSE(popup->IsOpen);
  auto good = std::make_shared<VGood>();
  good->ID = "lootBox_02";
  view->UpdateProductData(good);
  info->onClick->Execute();
  Frames(2);
  EXPECT_TRUE(popup->IsOpen);
  // The popup picks its picture by the good's id, so the sprite name must equal "lootBox_02".
  EXPECT_EQ(popup->s_lootBox->spriteName, "lootBox_02");
}

class ShopRecordsTest : public testing_support::EngineTest {
 protected:
  // Places the script data both inside the full response text and on its own, and leaves the error
  // argument between them empty.
  static GS::Response Answer(const std::string& scriptData) {
    return GS::Response("{\"scriptData\":" + scriptData + "}", "", scriptData);
  }
};

TEST_F(ShopRecordsTest, CostsOffersAndResponsesAreReadAsTheShopSendsThem) {
  // Whether the discount key is present decides, not its value: 80 replaces 100, a missing
  // discount leaves 100, and a discount amount of 0 makes the item free.
  EXPECT_EQ(CostDTO(GSData(std::string(R"({"currency":"coins","amount":100,"discountAmount":80})")))
                .FinalAmount(),
            80);
  EXPECT_EQ(CostDTO(GSData(std::string(R"({"currency":"coins","amount":100})"))).FinalAmount(),
            100);
  EXPECT_EQ(CostDTO(GSData(std::string(R"({"currency":"coins","amount":100,"discountAmount":0})")))
                .FinalAmount(),
            0);
  // A missing amount and one as large as 1e12 both throw, so no cost is built from a guessed or
  // truncated number.
  EXPECT_THROW(CostDTO(GSData(std::string(R"({"currency":"coins"})"))), ShopReadError);
  EXPECT_THROW(CostDTO(GSData(std::string(R"({"currency":"coins","amount":1e12})"))),
               ShopReadError);

  const OfferDTO offer(
      GSData(std::string(R"({"id":"o1","availableFromUtc":"2020-01-01T00:00:00.000Z",
      "categories":[{"id":"a"},{"id":"b"},{"id":"c"}],
      "products":[{"virtualGood":"g1","categoryIds":["a","c"],
                   "basePrice":{"costs":[{"currency":"coins","amount":5}]},
                   "segmentPrices":[{"costs":[{"currency":"gems","amount":1}]}]}]})")));
  // Without an end date the offer is outdated at once.
  EXPECT_TRUE(offer.IsOutdated());
  ASSERT_EQ(offer.Products.size(), 1u);
  const auto& product = *offer.Products[0];
  EXPECT_EQ(product.OfferId, "o1");
  // The product's category ids are matched against the offer's own categories, giving "a" and "c".
  // The links are weak, so they must be locked before use and do not keep a category alive.
  ASSERT_EQ(product.Categories.size(), 2u);
  EXPECT_EQ(product.Categories[0].lock()->Id, "a");
  EXPECT_EQ(product.Categories[1].lock()->Id, "c");
  // The link works in both directions: category "b", which the product does not name, has an empty
  // product list.
  EXPECT_TRUE(offer.Categories[1]->Products.empty());
  // A segment price takes precedence over the base price, so 1 gem is charged and the 5 coins are
  // not.
  ASSERT_EQ(product.FinalCosts().size(), 1u);
  EXPECT_EQ(product.FinalCosts()[0].Currency, "gems");

  const FetchOfferResponse none(Answer(R"({"Code":2,"Message":"no offer"})"));
  EXPECT_EQ(none.Code, FetchOfferResponse::ErrorCode::NoActiveOffer);
  EXPECT_EQ(none.ErrorMessage, "no offer");
  EXPECT_TRUE(none.HasErrors());
  // When the request itself fails there is no script data to read. The code then marks a service
  // error, and the raw error text becomes the message.
  const FetchOfferResponse failed(
      GS::Response(R"({"error":{"error":"timeout"}})", R"({"error":"timeout"})", ""));
  EXPECT_EQ(failed.Code, FetchOfferResponse::ErrorCode::GameSparksError);
  EXPECT_EQ(failed.ErrorMessage, R"({"error":"timeout"})");
  // Code 0 means success, and the cost and the items are then filled in from the same answer.
  const BuyResponse bought(Answer(
      R"({"Code":0,"Cost":{"currency":"coins","amount":5},"Items":[{"quantity":2,"shortCode":"g1"}]})"));
  ASSERT_FALSE(bought.HasErrors());
  EXPECT_EQ(bought.Cost->FinalAmount(), 5);
  ASSERT_EQ(bought.Items.size(), 1u);
  EXPECT_EQ(bought.Items[0].Quantity, 2);
  EXPECT_EQ(BuyResponse(Answer(R"({"Code":4,"Message":"late"})")).Code,
            BuyResponse::ErrorCode::OutdatedOffer);
  // An answer without its code is no answer of the shop.
  EXPECT_EQ(BuyResponse(Answer("{}")).Code, BuyResponse::ErrorCode::GameSparksError);
}

class GiftSenderTest : public testing_support::EngineTest {
 protected:
  GiftSenderTest() : fake(FakeBrainCloud::Create(engine())), bc(fake->Install(engine())) {
    LocalUserLoader::User = std::make_shared<User>("me");
    Build([&] {
      auto* g = engine::GameObject::Create("Gift");
      profiles = g->AddComponent<Social::ProfileManager>();
      sender = g->AddComponent<GiftSender>();
      stickers = g->AddComponent<StickerSender>();
    });
    Frames(1);
    // The senders take the receiver from the profile opened last, so this has to be set before a
    // send or a check.
    profiles->LastProfileOpenedUser = std::make_shared<User>("friend");
    // The listener captures this fixture but sits on a static event. The destructor must remove
    // it, or a later gift would call into a destroyed object.
    GiftSender::OnGiftSent.AddListener(
        [this](const FromUserToUserData& d, bool vip) {
          gifts.push_back({d.ID, vip});
        },
        "test");
  }
  ~GiftSenderTest() override {
    GiftSender::OnGiftSent.RemoveAllListeners();
    StickerSender::OnStickerSent.RemoveAllListeners();
    LocalUserLoader::User.reset();
  }
  std::shared_ptr<VirtualEntity> Item(const std::string& id) {
    auto item = std::make_shared<VirtualEntity>();
    item->ID = id;
    return item;
  }

  std::shared_ptr<FakeBrainCloud> fake;
  std::shared_ptr<BrainCloud::Client> bc;
  Social::ProfileManager* profiles = nullptr;
  GiftSender* sender = nullptr;
  StickerSender* stickers = nullptr;
  std::vector<std::pair<std::string, bool>> gifts;
};

TEST_F(GiftSenderTest, AGiftGoesToTheOpenProfilesOwnerWithTheBoughtItem) {
  fake->RespondScript(GiftSender::kSendGiftScript, R"({"receiverId":"friend"})");
  sender->isVipGift = true;
  sender->OnBuyVirtualItem(Item("avatar_02"), "item-77");
  Frames(3);
  const auto calls = fake->ScriptCalls(GiftSender::kSendGiftScript);
  ASSERT_EQ(calls.size(), 1u);
  // The exact text is compared, so both the names and the order of the keys are fixed. The VIP
  // flag is not among them; it reaches the listener through the event alone.
  EXPECT_EQ(calls[0].ScriptData().dump(),
            R"({"receiverId":"friend","giftedItemId":"avatar_02","itemUserId":"item-77"})");
  ASSERT_EQ(gifts.size(), 1u);
  EXPECT_EQ(gifts[0], (std::pair<std::string, bool>{"avatar_02", true}));

  // A refused send shows nothing.
  fake->RespondScript(GiftSender::kSendGiftScript, BrainCloudAnswer::Fail(404, 40404, "no"));
  sender->OnBuyVirtualItem(Item("avatar_02"), "item-78");
  Frames(3);
  // The count stays at one because the event is raised after an accepted answer, not when the
  // request is sent.
  EXPECT_EQ(gifts.size(), 1u);

  // Before the purchase: the receiver is checked, and a refusal stops the purchase.
  std::vector<bool> answers;
  fake->RespondScript(GiftSender::kCheckReceiverScript, BrainCloudAnswer::Fail(404, 40404, "no"));
  // A refused check still calls back, with false, so the purchase flow waiting for an answer is
  // not left hanging.
  sender->BeforeBuyVirtualItem(Item("avatar_02"), [&](bool go) { answers.push_back(go); });
  Frames(3);
  fake->RespondScript(GiftSender::kCheckReceiverScript, R"({"receiverId":"friend"})");
  // Stickers ask the same receiver-check script as gifts, so the answer set through GiftSender
  // applies here too.
  stickers->BeforeBuyVirtualItem(Item("tEmojie_01"), [&](bool go) { answers.push_back(go); });
  Frames(3);
  // Each check answered exactly once: the refused gift first, then the accepted sticker.
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  EXPECT_EQ(fake->ScriptCalls(GiftSender::kCheckReceiverScript)[0].ScriptData().dump(),
            R"({"receiverId":"friend"})");

  std::vector<FromUserToUserData> shown;
  StickerSender::OnStickerSent.AddListener([&](const FromUserToUserData& d) { shown.push_back(d); },
                                           "test");
  fake->RespondScript(StickerSender::kSendStickerScript, "{}");
  stickers->OnBuyVirtualItem(Item("tEmojie_01"), "item-9");
  Frames(3);
  ASSERT_EQ(fake->ScriptCalls(StickerSender::kSendStickerScript).size(), 1u);
  // A sticker goes out through its own script, and the item's id is sent under "stickerId".
  EXPECT_EQ(fake->ScriptCalls(StickerSender::kSendStickerScript)[0].ScriptData()["stickerId"],
            "tEmojie_01");
  ASSERT_EQ(shown.size(), 1u);
  // The event carries whole users for both ends, the opened profile's owner as receiver and the
  // local user as sender.
  EXPECT_EQ(shown[0].ToUser->ID, "friend");
  EXPECT_EQ(shown[0].FromUser->ID, "me");
}

}  // namespace
