/*
 * Plays the collections screen, the room background preview and the VIP jar in the whole program
 * by tapping its own widgets, against the local server. Each test starts the app and waits for the
 * menu scene; where it needs a certain state, it sets that on the server with a testing script and
 * has the program load its data again. Results are checked first in the user held in memory and
 * then, after ReloadUser, against what the server kept. The scene, music and popups change over
 * several frames, so the tests pump until a condition holds before they go on.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <string>

#include "account/bc_config.h"
#include "account/equips.h"
#include "account/inventory.h"
#include "account/local_user_loader.h"
#include "account/misc_data.h"
#include "account/user.h"
#include "account/wallet.h"
#include "data/date_time.h"
#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "foundation/audio_sound_manager.h"
#include "foundation/home_menu.h"
#include "foundation/question_popup.h"
#include "foundation/timer.h"
#include "integration/program_run_fixture.h"
#include "progression/collections/collection_item.h"
#include "progression/collections/collections_menu.h"
#include "progression/info/info_popup.h"
#include "progression/vip/vip_data_set.h"
#include "progression/vip/vip_jar_menu.h"
#include "progression/vip/vip_perks.h"
#include "progression/vip/vip_promotion_popup.h"
#include "services/audio/audio_clip.h"
#include "services/audio/audio_system.h"
#include "services/braincloud/client.h"
#include "services/braincloud/operations.h"
#include "services/device/rewarded_ads.h"
#include "services/locator.h"
#include "social/profile/ui_profile_holder.h"
#include "store/store_menu.h"
#include "store/vgood.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/widget.h"

namespace integration {
namespace {

// The collections, equips and the VIP jar of the whole program against the local server.
class CollectionsRunTest : public ProgramRunTest {
 protected:
  // Both callbacks set done, so a failed load ends the wait as well: returning means the load is
  // over, not that it worked, and it is for the checks that follow to tell.
  void ReloadUser() {
    bool done = false;
    LocalUserLoader::Instance()->ReloadUserData(
        [&] { done = true; }, false, [&](const CustomDelegates::ErrorResult&) { done = true; });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
  }
  // Opens the collections from the bottom bar on the tab of the category.
  CollectionsMenu* OpenCollections(VGoodCategory tab) {
    StaticLayerMenu::Current()->OnClickMenuToggle("Collections");
    Frames(3);
    auto* menu = engine::FindObjectOfType<CollectionsMenu>();
    EXPECT_TRUE(menu && menu->IsOpen);
    if (!menu) return nullptr;
    // The menu opens on the avatar tab whatever was asked for, which is why the wanted tab is
    // tapped afterwards.
    EXPECT_EQ(menu->currentOpenCategory, VGoodCategory::avatar);
    for (auto& data : menu->CategoryUIDataItems)
      if (data.category == tab) ui::Tap(data.tog_CategoryTab.get());
    Frames(30);
    return menu;
  }
  // Passes over empty slots and cards without an item, and returns null when no card has the id.
  // The menu owns the card, so the pointer is good only as long as the menu keeps it.
  static UI_CollectionItem* CardOf(CollectionsMenu* menu, VGoodCategory tab,
                                   const std::string& id) {
    for (const auto& card : menu->CardsOf(tab))
      if (card && card->collectionItem && card->collectionItem->VGoodRef->ID == id)
        return card.get();
    return nullptr;
  }
  // Taps the card's equip button and answers yes.
  void Equip(UI_CollectionItem* card) {
    // A null card stops here, so callers may pass the result of CardOf straight in. ASSERT ends
    // only this function, which is why the calls are wrapped in ASSERT_NO_FATAL_FAILURE to end the
    // test too.
    ASSERT_TRUE(card && card->uiEquipItem);
    ASSERT_TRUE(card->uiEquipItem->gameObject().activeInHierarchy());
    TapOn(card->uiEquipItem->b_Equip.get());
    QuestionPopup* question = nullptr;
    // The popup is searched for on every turn, since it may not exist or be open right after the
    // tap.
    ASSERT_TRUE(PumpUntil(
        [&] {
          question = engine::FindObjectOfType<QuestionPopup>();
          return question && question->IsOpen;
        },
        30));
    TapOn(question->b_confirm.get());
    // Waits for the end of the request, not for its success: a refused item gets through here too,
    // and the caller checks the index.
    ASSERT_TRUE(PumpUntil([&] { return !card->uiEquipItem->IsEquipping(); }, 30));
  }
  // Gives an empty name when there is no audio system or no clip, so a wait for a certain track
  // just goes on instead of reading through null.
  static std::string MusicName() {
    auto audio = services::Locator::Find<services::AudioSystem>();
    auto clip = audio ? audio->musicClip() : nullptr;
    return clip ? clip->name() : "";
  }
  // Goes through LocalUserLoader::User on each call, so after a reload it reads the current user
  // and not an earlier one.
  static int32_t CardBgIndex() { return LocalUserLoader::User->Equips->CardBgIndex; }
};

TEST_F(CollectionsRunTest, AnOwnedGoodIsEquippedAndAnExpiredOneComesOffAtItsExpiry) {
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene"));
  // Two card backs for a time: one for the next minutes, one whose time is over.
  // The server's clock is the wall clock; the phone's is set to it.
  const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  engine::Clock::SetUtcNowMs(now);
  // Expiry dates are in milliseconds: 10 * 60000 puts this one ten minutes ahead, long enough for
  // the steps that need the card back to be running. The grant happens on the server alone, so the
  // reload must come before the menu is opened.
  RunScript("root/testing/grantItem",
            {{"defId", "cardBg_01"}, {"quantity", 1}, {"expiryDate", now + 10 * 60000}});
  ReloadUser();
  CollectionsMenu* menu = OpenCollections(VGoodCategory::cardBg);
  ASSERT_TRUE(menu);
  UI_CollectionItem* card = CardOf(menu, VGoodCategory::cardBg, "cardBg_01");
  ASSERT_TRUE(card);
  // Owned goods first, and the running good shows its time left.
  EXPECT_TRUE(card->limitedTime->transform().parent()->gameObject().activeSelf());
  EXPECT_FALSE(card->collectionItem->IsEquipped());

  ASSERT_NO_FATAL_FAILURE(Equip(card));
  // The index follows the id's number: cardBg_01 gives 1, and the classic cardBg_00 gives 0.
  EXPECT_EQ(CardBgIndex(), 1);
  // The open tab follows the change.
  card = CardOf(menu, VGoodCategory::cardBg, "cardBg_01");
  ASSERT_TRUE(card);
  EXPECT_TRUE(card->uiEquipItem->goEquipped->activeSelf());
  ReloadUser();
  // The same value after a reload shows that the server stored the change, and not just the
  // program's copy of the user.
  EXPECT_EQ(CardBgIndex(), 1);

  // Back to the classic card back.
  ASSERT_NO_FATAL_FAILURE(Equip(CardOf(menu, VGoodCategory::cardBg, "cardBg_00")));
  EXPECT_EQ(CardBgIndex(), 0);
  ReloadUser();
  EXPECT_EQ(CardBgIndex(), 0);

  // Worn again, then its time runs out: the server takes it off from its expiry on, and
  // refuses to wear it again.
  ASSERT_NO_FATAL_FAILURE(Equip(CardOf(menu, VGoodCategory::cardBg, "cardBg_01")));
  // ASSERT, because the 0 expected after the expiry would prove nothing if the card back had never
  // been put on.
  ASSERT_EQ(CardBgIndex(), 1);
  RunScript("root/testing/grantItem",
            {{"defId", "roomBg_01"}, {"quantity", 1}, {"expiryDate", now - 60000}});
  // Granting the same good again with an expiry one millisecond before now ends its time at once,
  // so the test need not wait out the ten minutes.
  const nlohmann::json items = RunScript(
      "root/testing/grantItem", {{"defId", "cardBg_01"}, {"quantity", 1}, {"expiryDate", now - 1}});
  ASSERT_TRUE(items.contains("item"));
  ReloadUser();
  EXPECT_EQ(CardBgIndex(), 0);
  menu->OpenCategory(VGoodCategory::roomBg);
  Frames(30);
  UI_CollectionItem* expired = CardOf(menu, VGoodCategory::roomBg, "roomBg_01");
  ASSERT_TRUE(expired);
  EXPECT_FALSE(expired->limitedTime->transform().parent()->gameObject().activeSelf());
  // The expired good can still be tapped and confirmed, so Equip itself passes; the refusal shows
  // in the room index staying at 0, here and after the reload.
  ASSERT_NO_FATAL_FAILURE(Equip(expired));
  EXPECT_EQ(LocalUserLoader::User->Equips->RoomBgIndex, 0);
  ReloadUser();
  EXPECT_EQ(LocalUserLoader::User->Equips->RoomBgIndex, 0);
}

TEST_F(CollectionsRunTest, TheRoomBackgroundPreviewStopsWhenItsPopupClosesOrTheSceneChanges) {
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene"));
  CollectionsMenu* menu = OpenCollections(VGoodCategory::roomBg);
  ASSERT_TRUE(menu);
  UI_CollectionItem* card = CardOf(menu, VGoodCategory::roomBg, "roomBg_00");
  ASSERT_TRUE(card);
  TapOn(card->b_openInfoButton.get());
  auto* popup = engine::FindObjectOfType<InfoPopup_RoomBg>();
  ASSERT_TRUE(popup && popup->IsOpen);
  EXPECT_TRUE(popup->common.goOwned->activeSelf());
  EXPECT_EQ(popup->common.l_name->term, "STR_NAME_roomBg_00");
  // The indicator goes through -1 with no preview, 1 while the track plays and 0 when it is
  // paused: the first tap takes it from -1 to 1, the second to 0, and closing the popup back to
  // -1.
  EXPECT_EQ(popup->trackPlayingIndicator, -1);
  TapOn(popup->b_playSoundTrack.get());
  EXPECT_EQ(popup->trackPlayingIndicator, 1);
  // The indicator changes with the tap itself, but the clip may follow some frames later, so the
  // music is waited for.
  ASSERT_TRUE(PumpUntil([&] { return MusicName() == "roomBg_00"; }, 30));
  EXPECT_FLOAT_EQ(popup->s_pauseIcon->alpha(), 1);
  TapOn(popup->b_playSoundTrack.get());
  EXPECT_EQ(popup->trackPlayingIndicator, 0);
  EXPECT_FLOAT_EQ(popup->s_playIcon->alpha(), 1);
  popup->Close();
  EXPECT_EQ(popup->trackPlayingIndicator, -1);
  // Checked without pumping: closing has to bring the menu's music back at once, even from a
  // paused preview.
  EXPECT_EQ(MusicName(), "menu_theme");

  // Playing when the scene changes: the next scene has its own music.
  popup->Open("roomBg_01");
  TapOn(popup->b_playSoundTrack.get());
  ASSERT_TRUE(PumpUntil([&] { return MusicName() == "roomBg_01"; }, 30));
  // Loading the scene that is already open counts as a change too, and the popup is left open and
  // playing on purpose. Its pointer is not used from here on.
  engine::SceneManager::LoadScene("MenuScene");
  ASSERT_TRUE(PumpUntil([&] { return MusicName() == "menu_theme"; }, 30));
  // Further frames after the menu theme is back, to catch a preview that would start its track
  // again late.
  Frames(10);
  EXPECT_EQ(MusicName(), "menu_theme");
}

TEST_F(CollectionsRunTest, TheVipJarFillsAndIsClaimedFromTheHomeScreen) {
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene"));
  // The server's times are on the wall clock, so the phone's is matched to it before any time left
  // is compared.
  engine::Clock::SetUtcNowMs(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count());
  auto* jar = engine::FindObjectOfType<VIP::VIPJarMenu>();
  ASSERT_TRUE(jar && jar->b_openMenu);
  // The jar's data comes with a request of its own and may not be there yet when the scene is.
  ASSERT_TRUE(PumpUntil([&] { return LocalUserLoader::User->MiscData->VipDataSet != nullptr; }));
  auto set = LocalUserLoader::User->MiscData->VipDataSet;
  EXPECT_EQ(set->VipJar.JarLimit, 5);
  EXPECT_EQ(set->VipJar.CollectedJarPoints, 0);
  EXPECT_FALSE(jar->menuNotifMark->activeSelf());

  // Matches fill the jar (four here, as the server's own match end would) ...
  RunScript("root/testing/addVipJarPoints", {{"points", 4}});
  // Cleared first, so that the wait below can end only with the new answer; with the old data in
  // place it would end at once and the jar would still read 0.
  LocalUserLoader::User->MiscData->VipDataSet = nullptr;
  jar->LoadData();
  ASSERT_TRUE(PumpUntil([&] { return LocalUserLoader::User->MiscData->VipDataSet != nullptr; }));
  EXPECT_EQ(LocalUserLoader::User->MiscData->VipDataSet->VipJar.CollectedJarPoints, 4);
  TapOn(jar->b_openMenu.get());
  ASSERT_TRUE(jar->IsOpen);
  // At 4 of 5 points the jar is not full: the timer runs, the claim is disabled and the
  // advertisement is on offer.
  EXPECT_TRUE(jar->nextDayTimer->gameObject().activeSelf());
  EXPECT_FALSE(jar->b_claimBonus->isEnabled());
  // ... and a watched advertisement adds the last point.
  ASSERT_TRUE(jar->b_watchExtraPointAd->gameObject().activeSelf());
  // The cast reaches the recording version of the advertisements, where the test can choose how
  // the next one ends. That has to be chosen before the tap that shows it.
  auto ads = std::dynamic_pointer_cast<services::RecordingRewardedAds>(
      services::Locator::Find<services::RewardedAds>());
  ASSERT_TRUE(ads);
  ads->completion = services::AdCompletionState::Completed;
  TapOn(jar->b_watchExtraPointAd.get());
  ASSERT_TRUE(PumpUntil([&] { return !jar->IsBusy(); }, 30));
  // 4 points and the advertisement's 1 reach the limit of 5, which turns everything around: the
  // advertisement and the timer go, and the mark and the claim appear.
  EXPECT_EQ(jar->l_jarPoints->text, "5 / 5");
  EXPECT_FALSE(jar->b_watchExtraPointAd->gameObject().activeSelf());
  EXPECT_FALSE(jar->nextDayTimer->gameObject().activeSelf());
  EXPECT_TRUE(jar->menuNotifMark->activeSelf());
  ASSERT_TRUE(jar->b_claimBonus->isEnabled());

  // Read just before the claim, so that the reward of 500 is measured against it and no starting
  // balance has to be assumed.
  const double coins = LocalUserLoader::User->Wallet->GetOwnedMoneyOfCurrency(Currency::coins);
  // The loading popup of the advertisement goes first.
  ASSERT_TRUE(PumpUntil(
      [&] {
        // An enabled button can still lie under another popup. This asks which object a touch
        // there would really reach and waits until it is the button itself.
        return ui::ResolveTouch(&jar->b_claimBonus->gameObject()) ==
               &jar->b_claimBonus->gameObject();
      },
      30));
  TapOn(jar->b_claimBonus.get());
  ASSERT_TRUE(PumpUntil([&] { return !jar->IsBusy(); }, 30));
  // The VIP promotion: the user in the VIP frame and the day of VIP the claim paid; its
  // continue button comes after the animation and closes it for good.
  VIP::VipPromotionPopup* promotion = nullptr;
  ASSERT_TRUE(PumpUntil(
      [&] {
        promotion = engine::FindObjectOfType<VIP::VipPromotionPopup>();
        // Waits for the profile's user as well as for the open popup, since the checks below read
        // through that pointer.
        return promotion && promotion->IsOpen && promotion->profile->profileUser;
      },
      30));
  EXPECT_EQ(promotion->profile->profileUser->Equips->FrameIndex,
            VIP::VipPromotionPopup::kVipFrameIndex);
  EXPECT_EQ(promotion->profile->l_playerName->text, LocalUserLoader::User->Name);
  EXPECT_TRUE(promotion->l_expiresIn->gameObject().activeSelf());
  // Only the beginning of the term is compared, so the check does not depend on which of the
  // expiry texts was picked.
  EXPECT_EQ(promotion->l_expiresIn->term.rfind("MM_EXPIRES_IN_", 0), 0u)
      << promotion->l_expiresIn->term;
  EXPECT_FALSE(promotion->b_nextButton->gameObject().activeSelf());
  // The reference turns false once the popup is destroyed, which the raw pointer could not tell;
  // promotion must not be used after that.
  engine::Ref<VIP::VipPromotionPopup> shownPromotion(promotion);
  TapOn(promotion->b_nextButton.get());
  ASSERT_TRUE(PumpUntil([&] { return !shownPromotion; }, 30));
  EXPECT_EQ(jar->l_jarPoints->text, "0 / 5");
  EXPECT_EQ(LocalUserLoader::User->Equips->BadgeIndex, Equips::kVipBadge);
  EXPECT_DOUBLE_EQ(LocalUserLoader::User->Wallet->GetOwnedMoneyOfCurrency(Currency::coins),
                   coins + 500);
  EXPECT_TRUE(LocalUserLoader::User->Inventory->OwnsAny(Inventory::kVipTicketId));
  // What the server keeps: the jar empty, the rewards paid once.
  ReloadUser();
  // Again coins + 500 and not + 1000: the reload brings the server's balance, so the reward was
  // counted once on both sides.
  EXPECT_DOUBLE_EQ(LocalUserLoader::User->Wallet->GetOwnedMoneyOfCurrency(Currency::coins),
                   coins + 500);
  EXPECT_TRUE(LocalUserLoader::User->Inventory->OwnsAny(Inventory::kVipTicketId));
  // A day has 1440 minutes; asking for more than 1430 leaves ten for the time the test itself
  // takes.
  EXPECT_GT(LocalUserLoader::User->Inventory->GetTimeLeftTilVIP().TotalMinutes(), 1430);
  // Asks the server directly, so the empty jar is not just what the program shows.
  EXPECT_EQ(RunScript("root/events/vip/vip_loadUserData",
                      nlohmann::json::object())["vipJarData"]["collectedPoints"],
            0);

  // What VIP gives, from the jar, and from there the store.
  engine::Transform* info = jar->transform().Find("VipInfo");
  ASSERT_TRUE(info);
  TapOn(info->gameObject().GetComponent<ui::Button>());
  // Finding the object does not mean that it is shown, so its IsOpen is waited for separately
  // before its button is used.
  auto* vipInfo = engine::FindObjectOfType<VIP::VipInfoMenu>(true);
  ASSERT_TRUE(vipInfo);
  ASSERT_TRUE(PumpUntil([&] { return vipInfo->IsOpen; }, 30));
  ASSERT_TRUE(vipInfo->b_goToStore->isEnabled());
  TapOn(vipInfo->b_goToStore.get());
  // There may be no current store menu until it opens, so the pointer is tested on every turn
  // before it is read.
  ASSERT_TRUE(PumpUntil([&] { return StoreMenu::Current() && StoreMenu::Current()->IsOpen; }, 30));
}

}  // namespace
}  // namespace integration
