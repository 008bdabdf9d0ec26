#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "account/equips.h"
#include "account/inventory.h"
#include "account/local_user_loader.h"
#include "account/misc_data.h"
#include "account/statistics.h"
#include "account/user.h"
#include "account/wallet.h"
#include "app/scenes/scenes.h"
#include "engine/scene_manager.h"
#include "foundation/error_popup.h"
#include "foundation/menus_ref_cache.h"
#include "foundation/rewards_popup.h"
#include "foundation/settings_popups.h"
#include "foundation/ui_popup.h"
#include "integration/program_run_fixture.h"
#include "progression/promo_code_popup.h"
#include "progression/reward.h"
#include "progression/rewards_anim_menu.h"
#include "progression/stats_entity.h"
#include "services/device/rewarded_ads.h"
#include "services/locator.h"
#include "store/ads/ads_data_set.h"
#include "store/ads/ads_rewarder.h"
#include "store/money_entity.h"
#include "store/ui_virtual_entity.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/layout.h"
#include "ui/widget.h"

namespace integration {
namespace {

// Rewards of the whole program against the local server: the rank-points doubling by a
// rewarded advertisement (the device's recording advertising client plays the ad) and the
// promo codes.
class RewardsRunTest : public ProgramRunTest {
 protected:
  void ReloadUser() {
    bool done = false;
    LocalUserLoader::Instance()->ReloadUserData(
        [&] { done = true; }, false, [&](const CustomDelegates::ErrorResult&) { done = true; });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
  }
  static int32_t RankPoints() { return LocalUserLoader::User->Stats->RankPoints; }
  static Ads::AdsDataSet& Ads() { return *LocalUserLoader::User->MiscData->AdsDataSet; }
  static double Coins() {
    return LocalUserLoader::User->Wallet->GetOwnedMoneyOfCurrency(Currency::coins);
  }
  PromoCodePopup* OpenPromoCodePopup();
  RewardsPopup* Claim(PromoCodePopup& popup, const std::string& code);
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
  // The program's rewards menu of a league win showing 40 rank points and 100 coins.
  RewardsAnimMenu* ShowWin() {
    RewardsAnimMenu* menu = app::scenes::AddRewardsAnimMenu(
        engine::GameObject::Create("Table")->transform(), "WinAnimMenu", true);
    Frames(1);
    menu->InitPopupData(
        {std::make_shared<Reward>(std::make_shared<StatsEntity>(StatsCategory::rankPoints, 40, 0)),
         std::make_shared<Reward>(std::make_shared<MoneyEntity>(Currency::coins, 100))},
        nullptr, Ads().CanUseAd(RewardsAnimMenu::kDoubleRankPointsAd));
    menu->Open();
    EXPECT_TRUE(PumpUntil([&] { return static_cast<bool>(menu->uiRankPointsReward); }, 30));
    return menu;
  }
  static std::string RankCard(RewardsAnimMenu* menu) {
    return menu->uiRankPointsReward ? menu->uiRankPointsReward->l_amount->text : "";
  }
};

TEST_F(RewardsRunTest, RankPointsDoubleOnlyAfterACompleteAdAndNotPastTheDaysLimit) {
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene"));
  auto ads = std::dynamic_pointer_cast<services::RecordingRewardedAds>(
      services::Locator::Find<services::RewardedAds>());
  ASSERT_TRUE(ads);
  ASSERT_TRUE(PumpUntil([&] { return ads->isInitialized(); }, 30));
  ASSERT_TRUE(Ads().CanUseAd(RewardsAnimMenu::kDoubleRankPointsAd));
  const int32_t rank = RankPoints();
  const double coins = Coins();

  RewardsAnimMenu* menu = ShowWin();
  ASSERT_TRUE(menu->b_doubleRewardByAds->gameObject().activeSelf());
  EXPECT_EQ(RankCard(menu), "x40");

  // Closed before its end: nothing claimed, nothing granted, the offer stays.
  ads->completion = services::AdCompletionState::Skipped;
  TapOn(menu->b_doubleRewardByAds.get());
  ASSERT_TRUE(PumpUntil([&] { return !menu->IsDoubling(); }, 30));
  EXPECT_EQ(ads->calls.back(), "Show Rewarded_Android");
  EXPECT_EQ(RankPoints(), rank);
  EXPECT_EQ(RankCard(menu), "x40");
  EXPECT_TRUE(menu->b_doubleRewardByAds->gameObject().activeSelf());
  EXPECT_TRUE(menu->b_doubleRewardByAds->isEnabled());
  ReloadUser();
  EXPECT_EQ(RankPoints(), rank);
  EXPECT_EQ(Ads().AdsByID.at(RewardsAnimMenu::kDoubleRankPointsAd).Uses, 0);

  // Watched to the end: the server pays the rank points once; the card shows them doubled.
  ads->completion = services::AdCompletionState::Completed;
  TapOn(menu->b_doubleRewardByAds.get());
  ASSERT_TRUE(PumpUntil([&] { return !menu->b_doubleRewardByAds->gameObject().activeSelf(); }, 30));
  EXPECT_EQ(RankCard(menu), "x80");
  EXPECT_EQ(RankPoints(), rank + 40);
  EXPECT_EQ(Ads().AdsByID.at(RewardsAnimMenu::kDoubleRankPointsAd).Uses, 1);
  ReloadUser();
  EXPECT_EQ(RankPoints(), rank + 40);
  // Only what the server paid: the coins of the match are not granted again.
  EXPECT_DOUBLE_EQ(Coins(), coins);

  // The second use of the day is the last one; then no more offer, and a claim anyway is
  // refused by the server.
  RewardsAnimMenu* second = ShowWin();
  TapOn(second->b_doubleRewardByAds.get());
  ASSERT_TRUE(
      PumpUntil([&] { return !second->b_doubleRewardByAds->gameObject().activeSelf(); }, 30));
  EXPECT_FALSE(Ads().CanUseAd(RewardsAnimMenu::kDoubleRankPointsAd));
  RewardsAnimMenu* third = ShowWin();
  EXPECT_FALSE(third->b_doubleRewardByAds->gameObject().activeSelf());
  std::optional<Error> refused;
  bool answered = false;
  Ads::AdsRequests::BCReq_ClaimAdReward(RewardsAnimMenu::kDoubleRankPointsAd, 40,
                                        [&](const CustomDelegates::ErrorResult& e) {
                                          refused = e;
                                          answered = true;
                                        });
  ASSERT_TRUE(PumpUntil([&] { return answered; }));
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->Content, "ERR_40461");
  ReloadUser();
  EXPECT_EQ(RankPoints(), rank + 80);
}

// The settings' promo code row opens the promo code popup.
PromoCodePopup* RewardsRunTest::OpenPromoCodePopup() {
  auto* settings = engine::FindObjectOfType<SettingsPopup>();
  if (!settings) return nullptr;
  settings->Open();
  Frames(3);
  engine::Transform* row = settings->g_settingsBtns->transform().Find("PromoCodeRow/PromoCode");
  if (!row) return nullptr;
  TapOn(row->gameObject().GetComponent<ui::Button>());
  auto* popup = MenusRefCache::GetMenu<PromoCodePopup>();
  return popup && PumpUntil([&] { return popup->IsOpen; }, 30) ? popup : nullptr;
}

// Claims the code in the open popup; the congratulation that shows what it paid.
RewardsPopup* RewardsRunTest::Claim(PromoCodePopup& popup, const std::string& code) {
  popup.tf_promoCode->SetValue(code);
  TapOn(popup.b_claim.get());
  RewardsPopup* congrats = nullptr;
  PumpUntil(
      [&] {
        for (auto* p : engine::FindObjectsOfType<RewardsPopup>())
          if (p->IsOpen) congrats = p;
        return congrats != nullptr;
      },
      30);
  return congrats;
}

TEST_F(RewardsRunTest, APromoCodePaysOnceAndIsRefusedTheSecondTime) {
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene"));
  const double coins = Coins();
  PromoCodePopup* popup = OpenPromoCodePopup();
  ASSERT_TRUE(popup);

  RewardsPopup* congrats = Claim(*popup, "WELCOME");
  ASSERT_TRUE(congrats);
  EXPECT_FALSE(popup->IsOpen);
  ASSERT_EQ(congrats->_rewards.size(), 1u);
  // The reward's own card, drawn by the store's item view.
  ASSERT_TRUE(PumpUntil([&] { return congrats->g_rewards->transform().childCount() == 1; }, 30));
  auto* card =
      congrats->g_rewards->transform().GetChild(0)->gameObject().GetComponent<UI_VirtualEntity>();
  ASSERT_TRUE(card);
  EXPECT_EQ(card->l_amount->text, "x500");
  TapOn(congrats->b_confirm.get());
  EXPECT_DOUBLE_EQ(Coins(), coins + 500);
  ReloadUser();
  EXPECT_DOUBLE_EQ(Coins(), coins + 500);

  // The same code again: refused, shown, and the popup stays open.
  popup->Open();
  ASSERT_TRUE(PumpUntil([&] { return popup->IsOpen; }, 30));
  popup->tf_promoCode->SetValue("WELCOME");
  TapOn(popup->b_claim.get());
  ASSERT_TRUE(ErrorShowing("ERR_171"));
  EXPECT_TRUE(popup->IsOpen);
  ReloadUser();
  EXPECT_DOUBLE_EQ(Coins(), coins + 500);
}

// A code that pays the VIP ticket: once the congratulation is confirmed the ticket is the
// phone's, the VIP look (name effect 1, badge 3, frame 6) is put on and the VIP promotion
// shows how long VIP lasts; before the confirmation neither the look nor the promotion.
TEST_F(RewardsRunTest, APromoCodePayingVipPutsOnTheVipLookAndShowsThePromotion) {
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene"));
  const auto& user = LocalUserLoader::User;
  ASSERT_TRUE(user && user->Equips && user->Inventory);
  ASSERT_FALSE(user->Inventory->OwnsAny(Inventory::kVipTicketId));
  const int32_t frame = user->Equips->FrameIndex;
  ASSERT_NE(frame, 6);
  auto promotion = [] {
    for (auto* p : engine::FindObjectsOfType<UIPopup>())
      if (p->IsOpen && p->gameObject().name() == "VipPromotionPopup") return p;
    return static_cast<UIPopup*>(nullptr);
  };
  PromoCodePopup* popup = OpenPromoCodePopup();
  ASSERT_TRUE(popup);
  RewardsPopup* congrats = Claim(*popup, "VIPDAY");
  ASSERT_TRUE(congrats);
  ASSERT_EQ(congrats->_rewards.size(), 1u);
  EXPECT_FALSE(PumpUntil([&] { return promotion() != nullptr; }, 2));
  EXPECT_EQ(user->Equips->FrameIndex, frame);

  TapOn(congrats->b_confirm.get());
  EXPECT_TRUE(user->Inventory->OwnsAny(Inventory::kVipTicketId));
  EXPECT_EQ(user->Equips->NameEffectIndex, 1);
  EXPECT_EQ(user->Equips->BadgeIndex, Equips::kVipBadge);
  EXPECT_EQ(user->Equips->FrameIndex, 6);
  ASSERT_TRUE(PumpUntil([&] { return promotion() != nullptr; }, 30))
      << "no VIP promotion after a promo code paid VIP";
  // A day of VIP, as the code pays it.
  const TimeSpan left = user->Inventory->GetTimeLeftTilVIP();
  EXPECT_GT(left.TotalHours(), 23);
  EXPECT_LE(left.TotalHours(), 24);
}

}  // namespace
}  // namespace integration
