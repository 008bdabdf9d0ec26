#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "account/inventory.h"
#include "account/local_user_loader.h"
#include "account/misc_data.h"
#include "account/statistics.h"
#include "account/user.h"
#include "account/wallet.h"
#include "engine/engine.h"
#include "foundation/error_popup.h"
#include "foundation/home_menu.h"
#include "foundation/rewards_popup.h"
#include "foundation/timer.h"
#include "integration/program_run_fixture.h"
#include "progression/double_reward_ad_menu.h"
#include "progression/live_events/wheel_menu.h"
#include "progression/loot_boxes/loot_boxes_menu.h"
#include "progression/loot_boxes/ui_opened_loot_box.h"
#include "progression/reward.h"
#include "progression/wheels/custom_spin_wheel_manager.h"
#include "progression/wheels/wheels_requests.h"
#include "progression/wheels/wheels_set.h"
#include "services/device/rewarded_ads.h"
#include "services/locator.h"
#include "store/ads/ads_data_set.h"
#include "store/cost.h"
#include "store/vgood.h"
#include "store/vgoods_manager.h"
#include "store/vgoods_set.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/widget.h"

namespace integration {
namespace {

// Loot boxes and the spin wheel of the whole program against the local server, which draws
// what a box holds and where the wheel stops, and pays it.
class LootWheelRunTest : public ProgramRunTest {
 protected:
  void ReloadUser() {
    bool done = false;
    LocalUserLoader::Instance()->ReloadUserData(
        [&] { done = true; }, true, [&](const CustomDelegates::ErrorResult&) { done = true; });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
  }
  static double Money(Currency currency) {
    return LocalUserLoader::User->Wallet->GetOwnedMoneyOfCurrency(currency);
  }
  static double Exp() { return LocalUserLoader::User->Stats->ExpPoints; }
  static int32_t Owned(const std::string& id) {
    return LocalUserLoader::User->Inventory->GetOwnedQuantity(id);
  }
  bool ErrorShowing(const std::string& term) {
    return PumpUntil(
        [&] {
          for (auto* popup : engine::FindObjectsOfType<ErrorPopup>())
            if (popup->IsOpen && popup->l_content && popup->l_content->term == term) return true;
          return false;
        },
        30);
  }
  void CloseErrors() {
    for (auto* popup : engine::FindObjectsOfType<ErrorPopup>())
      if (popup->IsOpen) popup->Close();
    Frames(30);
  }
  // Waits for the congratulation popup (its template loads first) and confirms it.
  void CloseCongrats() {
    RewardsPopup* shown = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&] {
          for (auto* popup : engine::FindObjectsOfType<RewardsPopup>())
            if (popup->IsOpen && popup->b_confirm) shown = popup;
          return shown != nullptr;
        },
        30));
    Frames(30);
    TapOn(shown->b_confirm.get());
    Frames(60);
  }
  // Declines the offer to double the slice's reward, when the wheel made one.
  void DeclineDoubling(LiveEvents::UI::WheelMenu* menu) {
    Frames(10);
    if (menu->doubleRewardAdMenu && menu->doubleRewardAdMenu->IsOpen)
      menu->doubleRewardAdMenu->Close();
    Frames(10);
  }
  void Buy(const std::string& id) {
    auto def = VGoodsManager::VGoodsDefs->Find(id);
    ASSERT_TRUE(def);
    bool done = false;
    std::optional<Error> failure;
    VGoodsManager::Instance()->Buy(def, CostType::original, 1,
                                   [&](const CustomDelegates::ErrorResult& e, const std::string&) {
                                     failure = e;
                                     done = true;
                                   });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    ASSERT_FALSE(failure) << failure->Content;
  }
  static engine::Component* HomeButton(const std::string& name) {
    auto* home = engine::FindObjectOfType<HomeMenu>();
    if (!home) return nullptr;
    engine::Transform* found = home->transform().Find(name);
    return found ? found->gameObject().GetComponent<ui::Button>() : nullptr;
  }
};

TEST_F(LootWheelRunTest, ABoxIsOpenedOnTheServerRevealedCardByCardAndNotOpenedTwice) {
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene"));
  Buy("lootBox_01");
  ASSERT_EQ(Owned("lootBox_01"), 1);
  ReloadUser();
  const double coins = Money(Currency::coins), gems = Money(Currency::gems);
  const double exp = Exp();

  // The home screen's boxes button opens the menu, which shows the box.
  TapOn(HomeButton("Packs"));
  auto* menu = engine::FindObjectOfType<LootBoxesMenu>();
  ASSERT_TRUE(menu);
  ASSERT_TRUE(PumpUntil([&] { return menu->IsOpen; }, 30));
  UI_LootBox* widget = menu->uiLootBox.at(1).get();
  ASSERT_TRUE(widget->goOwned->activeSelf());
  EXPECT_EQ(widget->l_numOwned->text, "1");

  TapOn(widget->b_open.get());
  ASSERT_TRUE(PumpUntil([&] { return menu->CurrentReveal() != nullptr; }, 30));
  UI_OpenedLootBox* reveal = menu->CurrentReveal();
  // The last box of its kind: no open-next, no exit; the next button closes.
  EXPECT_EQ(reveal->remainingLootboxes, 0);
  EXPECT_FALSE(reveal->b_openNext->gameObject().activeSelf());
  EXPECT_FALSE(reveal->b_exit->gameObject().activeSelf());
  EXPECT_TRUE(reveal->b_next->gameObject().activeSelf());
  EXPECT_TRUE(reveal->l_clickToContinue->gameObject().activeSelf());
  // One card per reward the server drew, each with its text block.
  std::vector<UI_LootBoxReward*> cards;
  for (int n = 1; n <= 3; ++n) {
    engine::Transform* card = reveal->cardsParent->Find("FullCard" + std::to_string(n));
    ASSERT_TRUE(card) << n;
    ASSERT_TRUE(reveal->cardsParent->Find("UnderTextC" + std::to_string(n))) << n;
    cards.push_back(card->gameObject().GetComponentInChildren<UI_LootBoxReward>());
    ASSERT_TRUE(cards.back());
    EXPECT_EQ(cards.back()->l_numEarned->text.substr(0, 1), "+");
  }
  EXPECT_FALSE(reveal->cardsParent->Find("FullCard4"));
  EXPECT_EQ(Owned("lootBox_01"), 0);
  EXPECT_FALSE(widget->goOwned->activeSelf());

  // What the phone shows and granted is what the server paid. Experience may raise the
  // level, which pays money of its own (on the server at once, on the phone when the home
  // screen next opens): then the experience is compared instead of the money.
  double shownCoins = 0, shownGems = 0, shownExp = 0;
  for (auto* card : cards) {
    const auto& r = *card->reward;
    if (r.Type == RewardType::money && r.CategoryID() == "coins") shownCoins += r.Entity->Amount;
    if (r.Type == RewardType::money && r.CategoryID() == "gems") shownGems += r.Entity->Amount;
    if (r.Type == RewardType::stats) shownExp += r.Entity->Amount;
  }
  EXPECT_DOUBLE_EQ(Money(Currency::coins), coins + shownCoins);
  EXPECT_DOUBLE_EQ(Money(Currency::gems), gems + shownGems);
  EXPECT_EQ(Exp(), exp + shownExp);
  TapOn(reveal->b_next.get());
  EXPECT_TRUE(reveal->IsClosing());
  Frames(90);
  EXPECT_EQ(menu->CurrentReveal(), nullptr);
  ReloadUser();
  EXPECT_EQ(Exp(), exp + shownExp);
  if (shownExp == 0) {
    EXPECT_DOUBLE_EQ(Money(Currency::coins), coins + shownCoins);
    EXPECT_DOUBLE_EQ(Money(Currency::gems), gems + shownGems);
  }
  EXPECT_EQ(Owned("lootBox_01"), 0);
  const double paid = Money(Currency::coins);

  // The same box again (a phone that still shows it): refused by the server and shown;
  // nothing is granted or revealed.
  menu->OpenPackFromLootBoxesMenu("lootBox_01", {});
  ASSERT_TRUE(ErrorShowing("ERR_40451"));
  EXPECT_EQ(menu->CurrentReveal(), nullptr);
  EXPECT_DOUBLE_EQ(Money(Currency::coins), paid);
  ReloadUser();
  EXPECT_DOUBLE_EQ(Money(Currency::coins), paid);
}

TEST_F(LootWheelRunTest, OpenNextOpensTheNextBoxOfTheKindFromTheReveal) {
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene"));
  ReloadUser();
  // Enough coins for two boxes: two promo codes (one pays levels of experience).
  for (const char* code : {"WELCOME", "XP60"}) {
    bool done = false;
    LocalUserLoader::Instance()->Req_ClaimPromoCode(
        code, [&](const CustomDelegates::ErrorResult& e, const RewardsList&) {
          EXPECT_FALSE(e) << code;
          done = true;
        });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
  }
  ReloadUser();
  Buy("lootBox_01");
  Buy("lootBox_01");
  ASSERT_EQ(Owned("lootBox_01"), 2);

  TapOn(HomeButton("Packs"));
  auto* menu = engine::FindObjectOfType<LootBoxesMenu>();
  ASSERT_TRUE(PumpUntil([&] { return menu->IsOpen; }, 30));
  EXPECT_EQ(menu->uiLootBox.at(1)->l_numOwned->text, "2");
  TapOn(menu->uiLootBox.at(1)->b_open.get());
  ASSERT_TRUE(PumpUntil([&] { return menu->CurrentReveal() != nullptr; }, 30));
  UI_OpenedLootBox* first = menu->CurrentReveal();
  // One of two opened: one remains, offered by open-next; the menu shows it.
  EXPECT_EQ(first->remainingLootboxes, 1);
  EXPECT_EQ(first->l_remainingNum->text, "1");
  EXPECT_TRUE(first->b_openNext->gameObject().activeSelf());
  EXPECT_TRUE(first->b_exit->gameObject().activeSelf());
  EXPECT_FALSE(first->b_next->gameObject().activeSelf());
  EXPECT_EQ(menu->uiLootBox.at(1)->l_numOwned->text, "1");

  TapOn(first->b_openNext.get());
  ASSERT_TRUE(
      PumpUntil([&] { return menu->CurrentReveal() && menu->CurrentReveal() != first; }, 30));
  UI_OpenedLootBox* second = menu->CurrentReveal();
  EXPECT_TRUE(first->IsClosing());
  EXPECT_EQ(second->remainingLootboxes, 0);
  EXPECT_FALSE(second->b_openNext->gameObject().activeSelf());
  EXPECT_TRUE(second->b_next->gameObject().activeSelf());
  EXPECT_EQ(Owned("lootBox_01"), 0);
  TapOn(second->b_next.get());
  Frames(90);
  EXPECT_EQ(menu->CurrentReveal(), nullptr);
  ReloadUser();
  EXPECT_EQ(Owned("lootBox_01"), 0);
}

TEST_F(LootWheelRunTest, TheWheelStopsOnTheServersSliceAndASpinWithoutFreeSpinOrTicketIsRefused) {
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene"));
  // The sign-in's own reload of the user data is answered first.
  ReloadUser();
  const double coins = Money(Currency::coins), gems = Money(Currency::gems);

  TapOn(HomeButton("Wheel"));
  auto* wheelMenu = engine::FindObjectOfType<LiveEvents::UI::WheelMenu>();
  ASSERT_TRUE(wheelMenu);
  ASSERT_TRUE(PumpUntil([&] { return wheelMenu->IsOpen; }, 30));
  ASSERT_TRUE(wheelMenu->_wheelRef);
  EXPECT_FALSE(wheelMenu->_wheelRef->ConsumedDailySpin);
  EXPECT_TRUE(wheelMenu->goFreeSpin->activeSelf());
  EXPECT_FALSE(wheelMenu->nextFreeSpinTimer->gameObject().activeSelf());

  // The free spin: the server picks the slice; the wheel stops on it and the slice pays.
  TapOn(wheelMenu->b_spinWheel.get());
  ASSERT_TRUE(PumpUntil([&] { return wheelMenu->LastSpinIndex() >= 0; }, 30));
  const int32_t slice = wheelMenu->LastSpinIndex();
  CustomSpinWheelManager* wheel = wheelMenu->wheelManager.get();
  EXPECT_TRUE(wheel->IsSpinning);
  ASSERT_TRUE(PumpUntil([&] { return !wheelMenu->IsSpinInProgress(); }, 30));
  EXPECT_EQ(wheel->SelectedItem, slice);
  EXPECT_NEAR(wheel->WheelAngle(), -(slice + 0.5f) * 45.0f, 0.01f);
  EXPECT_TRUE(wheelMenu->_wheelRef->ConsumedDailySpin);
  EXPECT_TRUE(wheelMenu->nextFreeSpinTimer->gameObject().activeSelf());
  EXPECT_FALSE(wheelMenu->goFreeSpin->activeSelf());
  const double phoneCoins = Money(Currency::coins), phoneGems = Money(Currency::gems);
  CloseCongrats();
  DeclineDoubling(wheelMenu);
  ReloadUser();
  // Slice 4 pays experience, whose levels pay money of their own (on the server at once, on
  // the phone when the home screen next opens); every other slice pays only itself.
  constexpr int kExpSlice = 4;
  if (slice != kExpSlice) {
    EXPECT_DOUBLE_EQ(Money(Currency::coins), phoneCoins);
    EXPECT_DOUBLE_EQ(Money(Currency::gems), phoneGems);
  }
  // The slices as the local server's table pays them (coins, gems).
  const double kCoins[] = {100, 250, 0, 500, 0, 1000, 0, 0};
  const double kGems[] = {0, 0, 2, 0, 0, 0, 0, 10};
  if (slice != kExpSlice) {
    EXPECT_DOUBLE_EQ(Money(Currency::coins), coins + kCoins[slice]);
    EXPECT_DOUBLE_EQ(Money(Currency::gems), gems + kGems[slice]);
  }
  const double afterFirst = Money(Currency::coins);
  EXPECT_TRUE(
      LocalUserLoader::User->MiscData->WheelsSet->GetWheelRef("ticket_01")->ConsumedDailySpin);

  // A second spin without a ticket, and a spin for another player: refused.
  for (const std::string& player : {LocalUserLoader::User->ID, std::string("someone-else")}) {
    bool answered = false;
    std::optional<Error> refused;
    Wheels::BrainCloud::WheelsRequests::BCReq_WheelSpin(
        player, "ticket_01",
        [&](const CustomDelegates::ErrorResult& e, const std::shared_ptr<Wheels::SpinResult>& r) {
          refused = e;
          answered = true;
          EXPECT_FALSE(r);
        });
    ASSERT_TRUE(PumpUntil([&] { return answered; }));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->Content, player == "someone-else" ? "ERR_40340" : "ERR_40480");
  }
  // A phone that still thinks its free spin is there: the server's refusal is shown and the
  // button works again.
  wheelMenu = engine::FindObjectOfType<LiveEvents::UI::WheelMenu>();
  wheelMenu->Open();
  Frames(10);
  wheelMenu->_wheelRef->ConsumedDailySpin = false;
  TapOn(wheelMenu->b_spinWheel.get());
  ASSERT_TRUE(ErrorShowing("ERR_40480"));
  EXPECT_FALSE(wheelMenu->IsSpinInProgress());
  EXPECT_TRUE(wheelMenu->b_spinWheel->isEnabled());
  CloseErrors();
  ReloadUser();
  EXPECT_DOUBLE_EQ(Money(Currency::coins), afterFirst);

  // With the free spin used and gems enough, the spin buys a ticket and spends it.
  wheelMenu->Open();
  Frames(10);
  ASSERT_TRUE(wheelMenu->_wheelRef->ConsumedDailySpin);
  EXPECT_TRUE(wheelMenu->goCurrencySpin->activeSelf());
  const double gemsBefore = Money(Currency::gems);
  TapOn(wheelMenu->b_spinWheel.get());
  ASSERT_TRUE(PumpUntil(
      [&] { return wheelMenu->LastSpinIndex() >= 0 && !wheelMenu->IsSpinInProgress(); }, 30));
  const int32_t second = wheelMenu->LastSpinIndex();
  EXPECT_NEAR(wheelMenu->wheelManager->WheelAngle(), -(second + 0.5f) * 45.0f, 0.01f);
  EXPECT_EQ(Owned("ticket_01"), 0);
  ReloadUser();
  EXPECT_EQ(Owned("ticket_01"), 0);
  if (second != kExpSlice && slice != kExpSlice) {
    EXPECT_DOUBLE_EQ(Money(Currency::gems), gemsBefore - 5 + kGems[second]);
  }
}

TEST_F(LootWheelRunTest, ACoinsSliceIsDoubledByAWatchedAdvertisementOnceTheServerPaysIt) {
  // Seed 11: the first spin stops on slice 0, 100 coins.
  StartServer({"--testing", "--seed", "11"});
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene"));
  ReloadUser();
  auto ads = std::dynamic_pointer_cast<services::RecordingRewardedAds>(
      services::Locator::Find<services::RewardedAds>());
  ASSERT_TRUE(ads);
  ASSERT_TRUE(PumpUntil([&] { return ads->isInitialized(); }, 30));
  const double coins = Money(Currency::coins);

  TapOn(HomeButton("Wheel"));
  auto* wheelMenu = engine::FindObjectOfType<LiveEvents::UI::WheelMenu>();
  ASSERT_TRUE(PumpUntil([&] { return wheelMenu->IsOpen; }, 30));
  TapOn(wheelMenu->b_spinWheel.get());
  ASSERT_TRUE(PumpUntil(
      [&] { return wheelMenu->LastSpinIndex() >= 0 && !wheelMenu->IsSpinInProgress(); }, 30));
  ASSERT_EQ(wheelMenu->LastSpinIndex(), 0);
  DoubleRewardAdMenu* doubling = wheelMenu->doubleRewardAdMenu.get();
  ASSERT_TRUE(PumpUntil([&] { return doubling->IsOpen; }, 30));
  EXPECT_EQ(doubling->l_oldAmount->text, "100");
  EXPECT_EQ(doubling->l_newAmount->text, "200");
  CloseCongrats();

  // Closed before its end: nothing claimed or paid.
  ads->completion = services::AdCompletionState::Skipped;
  TapOn(doubling->b_watchAd.get());
  ASSERT_TRUE(PumpUntil([&] { return !doubling->IsWatching(); }, 30));
  Frames(5);
  EXPECT_FALSE(doubling->IsOpen);
  EXPECT_DOUBLE_EQ(Money(Currency::coins), coins + 100);

  // Watched to the end: the server pays 100 more once, and the congratulation shows 200.
  doubling->Open();
  Frames(10);
  ads->completion = services::AdCompletionState::Completed;
  TapOn(doubling->b_watchAd.get());
  ASSERT_TRUE(PumpUntil([&] { return !doubling->IsWatching(); }, 30));
  EXPECT_DOUBLE_EQ(Money(Currency::coins), coins + 200);
  CloseCongrats();
  ReloadUser();
  EXPECT_DOUBLE_EQ(Money(Currency::coins), coins + 200);
  EXPECT_EQ(LocalUserLoader::User->MiscData->AdsDataSet->AdsByID.at("doubleCoinsWheel").Uses, 1);

  // The free spin is used: an advertisement watched to the end earns a ticket from the
  // server, which the spin then takes.
  wheelMenu->Open();
  Frames(10);
  ASSERT_TRUE(wheelMenu->b_getTicketFromAds->gameObject().activeSelf());
  ASSERT_TRUE(wheelMenu->_wheelRef->ConsumedDailySpin);
  TapOn(wheelMenu->b_getTicketFromAds.get());
  ASSERT_TRUE(PumpUntil([&] { return wheelMenu->IsSpinInProgress(); }, 30));
  ASSERT_TRUE(PumpUntil([&] { return !wheelMenu->IsSpinInProgress(); }, 30));
  const int32_t ticketSlice = wheelMenu->LastSpinIndex();
  EXPECT_NEAR(wheelMenu->wheelManager->WheelAngle(), -(ticketSlice + 0.5f) * 45.0f, 0.01f);
  EXPECT_EQ(Owned("ticket_01"), 0);
  ReloadUser();
  EXPECT_EQ(Owned("ticket_01"), 0);
  EXPECT_EQ(LocalUserLoader::User->MiscData->AdsDataSet->AdsByID.at("wheelTicket").Uses, 1);
}

}  // namespace
}  // namespace integration
