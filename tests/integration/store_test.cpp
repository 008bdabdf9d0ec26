#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "account/inventory.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "account/wallet.h"
#include "engine/scene_manager.h"
#include "foundation/error_popup.h"
#include "foundation/home_menu.h"
#include "foundation/message_popup.h"
#include "integration/program_run_fixture.h"
#include "integration/second_user.h"
#include "services/device/in_app_purchases.h"
#include "services/locator.h"
#include "social/profile/profile_manager.h"
#include "store/gift_senders.h"
#include "store/item_buy_count_popup.h"
#include "store/store_menu.h"
#include "store/ui_buy_button_legacy.h"
#include "store/ui_virtual_entity.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/layout.h"
#include "ui/widget.h"

namespace integration {
namespace {

// The store of the whole program against the local server, through taps. A new user has
// 2000 coins and 20 gems and owns three tomatoes (new_user.json of the seed).
class StoreRunTest : public ProgramRunTest {
 protected:
  StoreMenu* OpenStore() {
    StaticLayerMenu* layer = StaticLayerMenu::Current();
    EXPECT_TRUE(layer);
    if (!layer) return nullptr;
    engine::GameObject* bar = layer->transform().Find("BottomBar")
                                  ? &layer->transform().Find("BottomBar")->gameObject()
                                  : nullptr;
    EXPECT_TRUE(bar);
    if (!bar) return nullptr;
    TapOn(bar->transform().Find("Store")->gameObject().GetComponent<ui::Button>());
    StoreMenu* store = StoreMenu::Current();
    EXPECT_TRUE(PumpUntil([&] { return store && store->IsOpen && Item("avatar_01"); }, 30));
    return store;
  }
  // The shown item view of a good in the open tab, or null.
  static UI_VirtualEntity* Item(const std::string& id) {
    StoreMenu* store = StoreMenu::Current();
    if (!store) return nullptr;
    for (const auto& [index, tab] : store->dict_StoreTabUIDataItems) {
      if (!tab.Tab || !tab.Tab->IsOpen || !tab.g_Tab) continue;
      for (engine::Transform* child : tab.g_Tab->transform().children()) {
        auto* view = child->gameObject().GetComponent<UI_VirtualEntity>();
        if (view && child->gameObject().activeSelf() && view->EntityID() == id) return view;
      }
    }
    return nullptr;
  }
  static ui::Button* BuyButtonOf(UI_VirtualEntity* view) {
    return view && view->cmp_buyButton ? view->cmp_buyButton->button.get() : nullptr;
  }
  static double Balance(Currency c) {
    return LocalUserLoader::User->Wallet->GetOwnedMoneyOfCurrency(c);
  }
  static int32_t Owned(const std::string& id) {
    return LocalUserLoader::User->Inventory->GetOwnedQuantity(id);
  }
  std::string CoinsShown() {
    auto* coins = StaticLayerMenu::Current()->b_coins.get();
    for (engine::Transform* child : coins->transform().children())
      if (auto* label = child->gameObject().GetComponent<ui::Label>()) return label->text;
    return {};
  }
  ErrorPopup* ErrorShowing(const std::string& term) {
    ErrorPopup* found = nullptr;
    PumpUntil(
        [&] {
          auto* popup = engine::FindObjectOfType<ErrorPopup>();
          if (popup && popup->IsOpen && popup->l_content && popup->l_content->term == term)
            found = popup;
          return found != nullptr;
        },
        10);
    return found;
  }
  void DismissBoughtMessage() {
    MessagePopup* shown = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&] {
          for (auto* popup : engine::FindObjectsOfType<MessagePopup>())
            if (popup->IsOpen && popup->l_content &&
                popup->l_content->term == "MSG_BUYING_ITEM_SUCCESS")
              shown = popup;
          return shown != nullptr;
        },
        30));
    TapOn(shown->b_confirm.get());
    ASSERT_TRUE(PumpUntil([&] { return !shown->IsOpen; }, 30));
  }
  void ReloadUser() {
    bool done = false;
    LocalUserLoader::Instance()->ReloadUserData(
        [&] { done = true; }, false, [&](const CustomDelegates::ErrorResult&) { done = true; });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
  }
  void OpenTab(StoreMenu* store, int tab) {
    TapOn(store->dict_StoreTabUIDataItems[tab].tog_Tab.get());
    ASSERT_TRUE(PumpUntil([&] { return store->dict_StoreTabUIDataItems[tab].Tab->IsOpen; }, 30));
  }
};

TEST_F(StoreRunTest, TheBuyFlowPaysOnceShowsTheServersWalletAndLeadsToTheCurrencies) {
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene"));
  StoreMenu* store = OpenStore();
  ASSERT_TRUE(store);

  // Affordable, tapped twice while the first purchase is in flight: one purchase, the
  // button locked until the server answered.
  UI_VirtualEntity* avatar = Item("avatar_01");
  ASSERT_TRUE(BuyButtonOf(avatar));
  ui::Tap(BuyButtonOf(avatar));
  Frames(2);
  EXPECT_TRUE(avatar->IsBuying());
  EXPECT_FALSE(BuyButtonOf(avatar)->isEnabled());
  ui::Tap(BuyButtonOf(avatar));
  Frames(2);
  ASSERT_TRUE(PumpUntil([&] { return !avatar->IsBuying(); }));
  DismissBoughtMessage();
  EXPECT_EQ(Owned("avatar_01"), 1);
  EXPECT_DOUBLE_EQ(Balance(Currency::coins), 1500);
  // Owned now and not consumable: no buy button any more.
  EXPECT_FALSE(avatar->cmp_buyButton->gameObject().activeSelf());
  ReloadUser();
  EXPECT_DOUBLE_EQ(Balance(Currency::coins), 1500);

  // A consumable asks for a count: three tomatoes at 50 are one purchase of 150.
  OpenTab(store, 2);
  UI_VirtualEntity* tomato = Item("tEmojie_01");
  ASSERT_TRUE(BuyButtonOf(tomato));
  const int32_t tomatoes = Owned("tEmojie_01");
  TapOn(BuyButtonOf(tomato));
  ItemBuyCountPopup* count = store->countPopup.get();
  ASSERT_TRUE(PumpUntil([&] { return count->IsOpen; }, 30));
  TapOn(count->b_decrement.get());
  EXPECT_EQ(count->currentCount, 1);
  TapOn(count->b_increment.get());
  TapOn(count->b_increment.get());
  EXPECT_EQ(count->b_buy->priceLabel->text, "150");
  TapOn(count->b_buy->button.get());
  ASSERT_TRUE(
      PumpUntil([&] { return !tomato->IsBuying() && Owned("tEmojie_01") == tomatoes + 3; }));
  DismissBoughtMessage();
  EXPECT_FALSE(count->IsOpen);
  EXPECT_DOUBLE_EQ(Balance(Currency::coins), 1350);

  // Cannot afford the loot box (1500): no request, the error leads to the currencies.
  UI_VirtualEntity* box = Item("lootBox_01");
  ASSERT_TRUE(BuyButtonOf(box));
  TapOn(BuyButtonOf(box));
  ErrorPopup* error = ErrorShowing("ERR_111");
  ASSERT_TRUE(error);
  EXPECT_FALSE(box->IsBuying());
  EXPECT_EQ(error->l_confirmText->term, "MM_CURRENCIES_STORE");
  TapOn(error->b_confirm.get());
  ASSERT_TRUE(PumpUntil(
      [&] {
        return store->IsOpen && store->dict_StoreTabUIDataItems[3].Tab->IsOpen && Item("pack_01");
      },
      30));
  EXPECT_FALSE(store->dict_StoreTabUIDataItems[2].Tab->IsOpen);

  // A pack of coins bought with gems: the wallet shown is what the server answered (the
  // pack's coins paid in with the purchase), not the phone's subtraction of the price.
  TapOn(BuyButtonOf(Item("pack_01")));
  ASSERT_TRUE(PumpUntil([&] { return Balance(Currency::gems) == 5; }));
  DismissBoughtMessage();
  EXPECT_DOUBLE_EQ(Balance(Currency::coins), 1350 + 5000);
  // The counter counts up to the balance.
  EXPECT_TRUE(PumpUntil([&] { return CoinsShown() == "6350"; }, 30)) << CoinsShown();
  ReloadUser();
  EXPECT_DOUBLE_EQ(Balance(Currency::coins), 6350);
  EXPECT_DOUBLE_EQ(Balance(Currency::gems), 5);
}

// A pack sold for real money: the device's purchase service sells it and its receipt goes
// to the server, which grants the pack once it has checked the receipt; a receipt it cannot
// check grants nothing, whatever the phone says.
TEST_F(StoreRunTest, ARealMoneyPackIsGrantedOnlyForAReceiptTheServerChecked) {
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene"));
  StoreMenu* store = OpenStore();
  ASSERT_TRUE(store);
  OpenTab(store, 3);
  ASSERT_TRUE(PumpUntil([&] { return Item("coins_pack_01") != nullptr; }, 30));
  auto purchases = std::dynamic_pointer_cast<services::RecordingInAppPurchases>(
      services::Locator::Find<services::InAppPurchases>());
  ASSERT_TRUE(purchases);
  ASSERT_FALSE(purchases->receiptKey.empty());

  // A pack is one purchase: the count popup, when it opens, buys one.
  auto buyOnePack = [&](UI_VirtualEntity* pack) {
    TapOn(BuyButtonOf(pack));
    ItemBuyCountPopup* count = store->countPopup.get();
    if (count && count->IsOpen) {
      EXPECT_EQ(count->currentCount, 1);
      TapOn(count->b_buy->button.get());
    }
  };
  buyOnePack(Item("coins_pack_01"));
  ASSERT_TRUE(PumpUntil([&] { return Balance(Currency::coins) == 2000 + 10000; }));
  DismissBoughtMessage();
  ASSERT_EQ(purchases->completed.size(), 1u);
  ReloadUser();
  EXPECT_DOUBLE_EQ(Balance(Currency::coins), 12000);

  // The same store with a key the server does not know: the store takes the money, the
  // server refuses the receipt and the phone shows no coins for it.
  purchases->receiptKey = "not-the-servers-key";
  UI_VirtualEntity* pack = Item("coins_pack_01");
  buyOnePack(pack);
  ASSERT_TRUE(PumpUntil([&] { return purchases->completed.size() == 2 && !pack->IsBuying(); }));
  // The refusal is shown, not a purchase.
  EXPECT_TRUE(ErrorShowing("ERR_40482"));
  EXPECT_DOUBLE_EQ(Balance(Currency::coins), 12000);
  ReloadUser();
  EXPECT_DOUBLE_EQ(Balance(Currency::coins), 12000);
}

// A gift bought on another user's profile: the store's view of the good with the gift sender
// in its hooks, as the profile's gift list holds it. The second user's client hears of the
// gift and owns the good; a receiver the server does not know is refused before anything
// is bought, so the sender pays nothing.
TEST_F(StoreRunTest, AGiftReachesASecondClientAndAnUnknownReceiverCostsNothing) {
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene"));
  SecondUser friendUser(
      NewClient(), [this](const RequestCall& c) { return Run(c); },
      [this](const std::function<bool()>& done, double s) { return PumpUntil(done, s); });
  std::vector<std::string> notices;
  friendUser.client().realTime().SetCallback(BrainCloud::RealTime::kEvent,
                                             [&](const std::string& m) { notices.push_back(m); });
  ASSERT_TRUE(friendUser.SignIn("gift-friend@example.test", "Friend"));

  StoreMenu* store = OpenStore();
  ASSERT_TRUE(store);
  UI_VirtualEntity* avatar = Item("avatar_02");
  ASSERT_TRUE(avatar);
  auto* sender = avatar->gameObject().AddComponent<GiftSender>();
  Frames(2);
  avatar->preBuyDelegators.push_back(sender);
  avatar->postBuyDelegators.push_back(sender);
  auto* profiles = Social::ProfileManager::Instance();
  ASSERT_TRUE(profiles);

  // Unknown: refused before the purchase.
  profiles->LastProfileOpenedUser = std::make_shared<User>("no-such-profile");
  TapOn(BuyButtonOf(avatar));
  ASSERT_TRUE(PumpUntil([&] { return !avatar->IsBuying(); }));
  Frames(10);
  EXPECT_DOUBLE_EQ(Balance(Currency::gems), 20);
  EXPECT_EQ(Owned("avatar_02"), 0);
  ReloadUser();
  EXPECT_DOUBLE_EQ(Balance(Currency::gems), 20);

  // The friend: bought, then delivered.
  int sent = 0;
  GiftSender::OnGiftSent.AddListener([&](const FromUserToUserData&, bool) { ++sent; }, "test");
  profiles->LastProfileOpenedUser = std::make_shared<User>(friendUser.profileId());
  avatar = Item("avatar_02");
  ASSERT_TRUE(avatar);
  TapOn(BuyButtonOf(avatar));
  ASSERT_TRUE(PumpUntil([&] { return sent == 1 && !notices.empty(); }));
  GiftSender::OnGiftSent.RemoveAllListeners();
  const auto notice = nlohmann::json::parse(notices[0])["data"];
  EXPECT_EQ(notice["eventType"], "giftReceieved");
  EXPECT_EQ(notice["eventData"]["giftedItemId"], "avatar_02");
  EXPECT_EQ(notice["fromPlayerId"], LocalUserLoader::User->ID);
  ReloadUser();
  EXPECT_DOUBLE_EQ(Balance(Currency::gems), 10);  // the camel costs 10 gems
  EXPECT_EQ(Owned("avatar_02"), 0);               // it went to the friend
  const Outcome load = friendUser.Run([&](auto ok, auto fail) {
    friendUser.client().scripts().Run("root/events/user/user_load", "{}", ok, fail);
  });
  ASSERT_TRUE(load.success) << load.response;
  const auto friendData = nlohmann::json::parse(load.response)["data"]["response"]["userData"];
  bool owned = false;
  for (const auto& item : friendData["inventory"]["items"])
    owned = owned || (item["defId"] == "avatar_02" &&
                      item.value("giftedFrom", "") == LocalUserLoader::User->ID);
  EXPECT_TRUE(owned);
  profiles->LastProfileOpenedUser.reset();
}

}  // namespace
}  // namespace integration
