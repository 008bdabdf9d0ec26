#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <string>
#include <vector>

#include "account/bc_config.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "account/wallet.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "foundation/home_menu.h"
#include "foundation/message_popup.h"
#include "foundation/one_time_popups.h"
#include "foundation/rewards_popup.h"
#include "foundation/timer.h"
#include "integration/program_run_fixture.h"
#include "progression/info/info_popup.h"
#include "services/braincloud/client.h"
#include "services/braincloud/operations.h"
#include "store/offers/low_money_onboarding_menu.h"
#include "store/offers/offer.h"
#include "store/offers/offers_menu.h"
#include "store/offers/offers_popups_manager.h"
#include "store/store_menu.h"
#include "store/ui_buy_button_legacy.h"
#include "store/ui_store_product_legacy.h"
#include "store/ui_virtual_entity.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/layout.h"
#include "ui/widget.h"

namespace integration {
namespace {

// The offers of the whole program against the local server, through taps: the home
// screen's offers button lists the offers the server serves for now (the seed's ended one
// left out), each with the countdown of its server window, and their posters open one
// after another, once per login.
class OffersRunTest : public ProgramRunTest {
 protected:
  static std::vector<UI_OfferIconItem*> Icons(OffersMenu* menu) {
    std::vector<UI_OfferIconItem*> icons;
    for (engine::Transform* child : menu->g_offers->transform().children())
      if (auto* icon = child->gameObject().GetComponent<UI_OfferIconItem>()) icons.push_back(icon);
    return icons;
  }
  static OfferPopup* Poster(const std::string& ticket) { return FindOfferPoster(ticket); }
  static UI_StoreProduct_LootBox* LootBoxOf(OfferPopup* poster) {
    engine::Transform* box = poster ? poster->transform().Find("LootBox") : nullptr;
    return box ? box->gameObject().GetComponent<UI_StoreProduct_LootBox>() : nullptr;
  }
  void ReloadUser() {
    bool done = false;
    LocalUserLoader::Instance()->ReloadUserData(
        [&] { done = true; }, false, [&](const CustomDelegates::ErrorResult&) { done = true; });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
  }
  static double Coins() {
    return LocalUserLoader::User->Wallet->GetOwnedMoneyOfCurrency(Currency::coins);
  }
  // The shown store view of a good, or null.
  static UI_VirtualEntity* StoreItem(const std::string& id) {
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
  static ui::Button* CloseOf(OfferPopup* poster) {
    return poster && !poster->b_closeBtns.empty() ? poster->b_closeBtns[0].get() : nullptr;
  }
};

TEST_F(OffersRunTest, TheOffersButtonListsTheServersOffersWithTheirTimersAndPosters) {
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene"));
  // The phone's clock is the server's.
  engine::Clock::SetUtcNowMs(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count());
  HomeMenu* home = engine::FindObjectOfType<HomeMenu>();
  ASSERT_TRUE(home);
  engine::Transform* button = home->transform().Find("Offers");
  ASSERT_TRUE(button);
  auto* menu = engine::FindObjectOfType<OffersMenu>();
  ASSERT_TRUE(menu);
  TapOn(button->gameObject().GetComponent<ui::Button>());
  EXPECT_TRUE(menu->IsOpen);
  ASSERT_TRUE(PumpUntil([&] { return Icons(menu).size() == 2; }, 30));

  std::vector<std::string> tickets;
  for (UI_OfferIconItem* icon : Icons(menu)) tickets.push_back(icon->GetOfferTicketID());
  EXPECT_EQ(tickets, (std::vector<std::string>{"offer_starter", "offer_weekend"}));
  UI_OfferIconItem* starter = Icons(menu)[0];
  EXPECT_EQ(starter->l_offerName->term, "MM_OFFER_ICON_NAME_offer_starter");
  // The countdown runs to the end of the server's window: its start plus 876000 hours.
  ASSERT_TRUE(starter->cmp_timer->IsCountingDown());
  const double expected =
      (1767225600000.0 + 876000.0 * 3600000.0 - double(engine::Clock::UtcNowMs())) / 1000.0;
  EXPECT_NEAR(starter->cmp_timer->CurrentSpanValue().TotalSeconds(), expected, 60);
  EXPECT_FALSE(starter->offer->IsExpired());
  EXPECT_FALSE(Icons(menu)[1]->offer->IsExpired());  // no end

  // The posters, one after another.
  ASSERT_TRUE(PumpUntil([&] { return Poster("offer_starter")->IsOpen; }, 30));
  EXPECT_FALSE(Poster("offer_weekend")->IsOpen);
  TapOn(CloseOf(Poster("offer_starter")));
  ASSERT_TRUE(PumpUntil([&] { return Poster("offer_weekend")->IsOpen; }, 30));
  EXPECT_TRUE(OffersPopupsManager::Instance()->OffersDisplayed);
  TapOn(CloseOf(Poster("offer_weekend")));
  ASSERT_TRUE(PumpUntil([&] { return !Poster("offer_weekend")->IsOpen; }, 30));

  // Once per login: the list again, no poster. The info button still opens one.
  menu->Close();
  Frames(5);
  // The menu shows the icons of the last list until the server's answer replaces them: a
  // tap on an icon replaced between its press and its release is no click.
  engine::Ref<UI_OfferIconItem> shown(Icons(menu)[0]);
  TapOn(button->gameObject().GetComponent<ui::Button>());
  ASSERT_TRUE(PumpUntil([&] { return !shown && Icons(menu).size() == 2; }, 30));
  Frames(30);
  EXPECT_FALSE(Poster("offer_starter")->IsOpen);
  TapOn(Icons(menu)[1]->b_info.get());
  EXPECT_TRUE(PumpUntil([&] { return Poster("offer_weekend")->IsOpen; }, 30));
}

// A loot box among an offer's goods shows in its poster; its info button opens the box's
// info popup above the poster.
TEST_F(OffersRunTest, ThePostersLootBoxOpensItsInfoPopup) {
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene"));
  engine::Clock::SetUtcNowMs(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count());
  HomeMenu* home = engine::FindObjectOfType<HomeMenu>();
  ASSERT_TRUE(home);
  engine::Transform* button = home->transform().Find("Offers");
  ASSERT_TRUE(button);
  TapOn(button->gameObject().GetComponent<ui::Button>());
  // The starter offer has no loot box; the weekend one has "lootBox_01".
  ASSERT_TRUE(PumpUntil([&] { return Poster("offer_starter")->IsOpen; }, 30));
  ASSERT_TRUE(LootBoxOf(Poster("offer_starter")));
  Frames(30);
  EXPECT_FALSE(LootBoxOf(Poster("offer_starter"))->gameObject().activeSelf());
  TapOn(CloseOf(Poster("offer_starter")));
  ASSERT_TRUE(PumpUntil([&] { return Poster("offer_weekend")->IsOpen; }, 30));
  UI_StoreProduct_LootBox* box = LootBoxOf(Poster("offer_weekend"));
  ASSERT_TRUE(box);
  ASSERT_TRUE(PumpUntil([&] { return box->gameObject().activeSelf(); }, 30));
  EXPECT_EQ(box->GetStoreItemID(), "lootBox_01");
  TapOn(box->b_openInfoButton.get());
  auto* info = engine::FindObjectOfType<InfoPopup_LootBox>(true);
  ASSERT_TRUE(info);
  ASSERT_TRUE(PumpUntil([&] { return info->IsOpen; }, 30));
  EXPECT_EQ(info->s_lootBox->spriteName, "lootBox_01");
  EXPECT_EQ(info->l_guaranteedDesc->term, "STR_DESC_GURANTEED_lootBox_01");
  EXPECT_EQ(info->l_lootBoxName->term, "STR_NAME_lootBox_01");
}

// The purchase that takes the user's coins below the server's low-money threshold (100 in
// the seed) brings the server's gift (1000 coins): its popup opens, its congratulation adds
// the gift to the phone's wallet, and the server holds the same.
TEST_F(OffersRunTest, TheSpendBelowTheLowMoneyThresholdBringsTheServersGift) {
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene"));
  RunScript("root/testing/setBalance", {{"currency", "coins"}, {"balance", 350}});
  ReloadUser();
  ASSERT_DOUBLE_EQ(Coins(), 350);
  auto* lowMoney = engine::FindObjectOfType<Store::Offers::LowMoneyOnboardingMenu>(true);
  ASSERT_TRUE(lowMoney);
  EXPECT_FALSE(lowMoney->IsOpen);

  // The chat bubble (300 coins) from the store.
  StaticLayerMenu* layer = StaticLayerMenu::Current();
  ASSERT_TRUE(layer);
  engine::Transform* bar = layer->transform().Find("BottomBar");
  ASSERT_TRUE(bar && bar->Find("Store"));
  TapOn(bar->Find("Store")->gameObject().GetComponent<ui::Button>());
  ASSERT_TRUE(PumpUntil([&] { return StoreItem("chatBubbleBg_01") != nullptr; }, 30));
  UI_VirtualEntity* bubble = StoreItem("chatBubbleBg_01");
  ASSERT_TRUE(bubble->cmp_buyButton);
  TapOn(bubble->cmp_buyButton->button.get());
  ASSERT_TRUE(PumpUntil([&] { return !bubble->IsBuying(); }, 30));
  // The purchase's answer shows the spend alone.
  EXPECT_DOUBLE_EQ(Coins(), 50);
  MessagePopup* bought = nullptr;
  ASSERT_TRUE(PumpUntil(
      [&] {
        for (auto* popup : engine::FindObjectsOfType<MessagePopup>())
          if (popup->IsOpen && popup->l_content &&
              popup->l_content->term == "MSG_BUYING_ITEM_SUCCESS")
            bought = popup;
        return bought != nullptr;
      },
      30));
  TapOn(bought->b_confirm.get());

  // The server's message opens the gift with its dialogue.
  ASSERT_TRUE(PumpUntil([&] { return lowMoney->IsOpen; }, 30));
  EXPECT_TRUE(lowMoney->dialogueMenu->IsOpen);
  EXPECT_TRUE(OffersPopupsManager::Instance()->PendingLowMoneyOfferPopup());
  ASSERT_EQ(lowMoney->rewards.size(), 1u);
  TapOn(lowMoney->b_closeFromAnyWhere.get());
  EXPECT_FALSE(OffersPopupsManager::Instance()->PendingLowMoneyOfferPopup());
  RewardsPopup* congrats = nullptr;
  ASSERT_TRUE(PumpUntil(
      [&] {
        congrats = engine::FindObjectOfType<RewardsPopup>();
        return congrats && congrats->IsOpen;
      },
      30));
  TapOn(congrats->b_confirm.get());
  ASSERT_TRUE(PumpUntil([&] { return Coins() == 1050; }, 30));
  ReloadUser();
  EXPECT_DOUBLE_EQ(Coins(), 1050);
}

}  // namespace
}  // namespace integration
