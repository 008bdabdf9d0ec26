// The leagues in the whole program against the local server: the leagues screen opened from
// the home screen, a league match played on the program's table by the table player with
// computer players, the way back to the leagues screen with the rank points and energy the
// server recorded, a recharge at its doubling price, and the leaderboards with their podium,
// the user's own row, the refetch of a stale board and a failed load shown with a retry, and
// the home screen's top three with the leader's picture downloaded from the server.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "account/bc_config.h"
#include "account/equips.h"
#include "account/local_user_loader.h"
#include "account/statistics.h"
#include "account/user.h"
#include "account/wallet.h"
#include "app/autoplay/screen.h"
#include "app/autoplay/table_autoplayer.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "foundation/error_popup.h"
#include "foundation/home_menu.h"
#include "foundation/popups_manager.h"
#include "foundation/ui_popup.h"
#include "integration/program_run_fixture.h"
#include "integration/second_user.h"
#include "match/lobby_logic.h"
#include "progression/claim_effects/claim_effect_player.h"
#include "progression/leaderboards/leaderboards_manager.h"
#include "progression/leaderboards/leaderboards_menu.h"
#include "progression/leagues/league_promotion_popup.h"
#include "progression/leagues/leagues_manager.h"
#include "progression/leagues/leagues_menu.h"
#include "progression/leagues/rank_rewards_menu.h"
#include "progression/rewards_anim_menu.h"
#include "progression/vip/vip_perks.h"
#include "services/braincloud/client.h"
#include "services/device/rewarded_ads.h"
#include "services/locator.h"
#include "social/photos/photos_cache.h"
#include "social/profile/profile_manager.h"
#include "social/profile/ui_avatar_and_picture_with_frame.h"
#include "social/profile/ui_profile_holder.h"
#include "social/profile/ui_texture_display_resizer.h"
#include "table/ui_game_play_manager.h"
#include "table/win_lose_menu.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/widget.h"

namespace integration {
namespace {

double MatchLimitSeconds() {
  const char* scale = std::getenv("BALOOT_TEST_TIME_SCALE");
  const double factor = scale ? std::atof(scale) : 1.0;
  return 240 * (factor >= 1 ? factor : 1.0);
}

using Leaderboards::UI::LeaderboardsMainMenu;
using Leagues::UI::LeaguesMenu;

class LeaguesRunTest : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    if (IsSkipped()) return;
    StartServer({"--testing", "--fill-seconds", "1", "--room-time-scale", "0.05"});
  }

  static std::string Text(const engine::Ref<ui::Label>& label) { return label ? label->text : "?"; }
  static LeaguesMenu* Leagues() { return engine::FindObjectOfType<LeaguesMenu>(); }
  static LeaderboardsMainMenu* Boards() { return engine::FindObjectOfType<LeaderboardsMainMenu>(); }
  static int32_t RankPoints() { return LocalUserLoader::User->Stats->RankPoints; }

  // Runs a testing script of the server as the signed-in user.
  void Testing(const std::string& script, const Json& args) {
    bool done = false;
    BrainCloud::BCConfig::AppClient()->scripts().Run(
        script, args, [&](const std::string&) { done = true; },
        [&](int, int, const std::string&) { done = true; });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
  }

  // The energy balance the server holds for the signed-in user; -1 when it cannot be read.
  int64_t ServerEnergy() {
    int64_t energy = -1;
    bool done = false;
    BrainCloud::BCConfig::AppClient()->scripts().Run(
        "root/events/leagues/leagues_loadEnergy", Json::object(),
        [&](const std::string& answer) {
          const Json parsed = Json::parse(answer, nullptr, false);
          const Json::json_pointer at("/data/response/energy/currentEnergy");
          if (parsed.contains(at) && parsed[at].is_number_integer())
            energy = parsed[at].get<int64_t>();
          done = true;
        },
        [&](int, int, const std::string&) { done = true; });
    EXPECT_TRUE(PumpUntil([&] { return done; }));
    return energy;
  }

  void OpenLeaguesFromHome() {
    auto* home = engine::FindObjectOfType<HomeMenu>();
    ASSERT_TRUE(home && home->b_leagues);
    TapOn(home->b_leagues.get());
    ASSERT_TRUE(PumpUntil([] { return Leagues() && Leagues()->IsOpen; }, 30));
  }

  // Plays the league match the leagues screen asked for, to the way out of its end screen.
  void PlayTheMatch() {
    app::autoplay::TableAutoPlayer::Plan plan;
    plan.claimSawa = false;
    plan.callCheat = false;
    app::autoplay::TableAutoPlayer driver(plan);
    double lastTap = -10;
    bool onTable = false;
    const bool back = PumpUntil(
        [&] {
          const std::string scene = ActiveScene();
          if (scene == "LeaguesGameScene") onTable = true;
          if (onTable && scene == "MenuScene") return true;
          if (scene != "LeaguesGameScene") return false;
          const double now = engine::Time::time();
          if (RewardsAnimMenu* rewards = app::autoplay::TableAutoPlayer::RewardsShown()) {
            if (rewards->b_continue && now - lastTap > 2 &&
                app::autoplay::screen::Reachable(&rewards->b_continue->gameObject())) {
              ui::Tap(&rewards->b_continue->gameObject());
              lastTap = now;
            }
            return false;
          }
          if (app::autoplay::TableAutoPlayer::AtEndScreen()) {
            auto* manager = UIGamePlayManager::Instance();
            auto* end = manager ? manager->winLoseScreen.get() : nullptr;
            if (end && end->b_exit && now - lastTap > 2 &&
                app::autoplay::screen::Reachable(&end->b_exit->gameObject())) {
              ui::Tap(&end->b_exit->gameObject());
              lastTap = now;
            }
            return false;
          }
          driver.Step();
          return false;
        },
        MatchLimitSeconds());
    ASSERT_TRUE(onTable) << "no league table; stuck in " << ActiveScene();
    ASSERT_TRUE(back) << "the league match did not end in time; " << driver.cardsPlayed
                      << " cards played";
  }
};

TEST_F(LeaguesRunTest, ALeagueMatchFromTheLeaguesScreenRaisesTheServersRankPointsAndSpendsEnergy) {
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene"));
  ASSERT_NO_FATAL_FAILURE(OpenLeaguesFromHome());
  LeaguesMenu* menu = Leagues();
  // The counter counts up to the balance.
  EXPECT_TRUE(PumpUntil([&] { return Text(menu->enegry->l_currentEnergy) == "5"; }, 30))
      << Text(menu->enegry->l_currentEnergy);
  EXPECT_EQ(Text(menu->enegry->l_maxEnergy), "/5");
  EXPECT_EQ(Text(menu->l_currentRankPoints), "0");
  EXPECT_EQ(Text(menu->l_nextRankPoints), "/1000");
  EXPECT_EQ(menu->l_playerRank->term, "MM_RANK_BRONZE");
  ASSERT_EQ(RankPoints(), 0);

  TapOn(menu->b_startGame.get());
  ASSERT_NO_FATAL_FAILURE(PlayTheMatch());

  // Back in the menu scene the leagues screen opens again with the user data reloaded.
  ASSERT_TRUE(PumpUntil([] { return Leagues() && Leagues()->IsOpen; }, 30));
  menu = Leagues();
  const int32_t points = RankPoints();
  EXPECT_TRUE(points == 40 || points == 10) << points;  // a win's or a loss's
  EXPECT_EQ(Text(menu->l_currentRankPoints), std::to_string(points));
  EXPECT_EQ(Text(menu->l_numberOfGames), "1");
  // The counter counts up to the balance.
  EXPECT_TRUE(PumpUntil([&] { return Text(menu->enegry->l_currentEnergy) == "4"; }, 30))
      << Text(menu->enegry->l_currentEnergy);
  // After the first league match a bronze player is offered the onboarding gift. Its coins
  // fly to the top layer's counter, which counts up to the new balance as they land.
  ASSERT_TRUE(menu->goClaimGift->activeSelf());
  auto* layer = StaticLayerMenu::Current();
  ASSERT_TRUE(layer);
  auto coinsShown = [&] {
    auto* label = layer->b_coins->GetComponentInChildren<ui::Label>(true);
    return label ? label->text : std::string("?");
  };
  const int64_t coins =
      int64_t(LocalUserLoader::User->Wallet->GetOwnedMoneyOfCurrency(Currency::coins));
  ASSERT_TRUE(PumpUntil([&] { return coinsShown() == std::to_string(coins); }, 30));
  TapOn(menu->b_claimGift.get());
  UIPopup* congrats = nullptr;
  ASSERT_TRUE(PumpUntil(
      [&] {
        auto* data = PopupsManager::Instance()->DataOf(PopupType::SmallCongrats);
        congrats = data ? data->_popup.get() : nullptr;
        return congrats && congrats->IsOpen;
      },
      30));
  TapOn(congrats->b_confirm.get());
  ASSERT_TRUE(PumpUntil([&] { return menu->giftClaimEffectPlayer->effectsStarted == 1; }, 30));
  EXPECT_TRUE(layer->coinsJar->IsOpen());
  EXPECT_EQ(coinsShown(), std::to_string(coins)) << "held while the icons fly";
  EXPECT_TRUE(PumpUntil([&] { return coinsShown() == std::to_string(coins + 300); }, 30))
      << coinsShown();
  EXPECT_FALSE(menu->goClaimGift->activeSelf());

  // The rank rewards: a row per rank with its points range, centred on the user's rank.
  TapOn(menu->b_rankRewards.get());
  auto* ranks = engine::FindObjectOfType<Leagues::UI::RankRewardsMenu>();
  ASSERT_TRUE(ranks);
  ASSERT_TRUE(PumpUntil([&] { return ranks->IsOpen && ranks->Centered(); }, 30));
  EXPECT_EQ(ranks->Centered()->GetRank().RankType, Leagues::LeagueRankType::bronze);
  EXPECT_EQ(ranks->selectedRankReward->Shown(), 0);
  auto row = [&](int i) {
    return ranks->g_ranks->GetChild(i)->gameObject().GetComponent<Leagues::UI::UI_LeagueRank>();
  };
  EXPECT_EQ(row(0)->l_fromToRank->text, "0-1000");
  EXPECT_EQ(row(1)->l_fromToRank->text, "1000-2500");
  EXPECT_EQ(row(1)->g_rewards->childCount(), 1);  // silver's period reward
  EXPECT_EQ(row(0)->g_rewards->childCount(), 0);
  ranks->Close();
  ASSERT_TRUE(PumpUntil([&] { return !ranks->IsOpen; }, 30));

  // A recharge costs the starting price; the popup shows the next, doubled one before it.
  const double gems = LocalUserLoader::User->Wallet->GetOwnedMoneyOfCurrency(Currency::gems);
  TapOn(menu->b_recharge.get());
  auto* popup = menu->energyRechargePopup.get();
  ASSERT_TRUE(PumpUntil([&] { return popup->IsOpen; }, 30));
  EXPECT_EQ(Text(popup->l_price), "10 gems");
  TapOn(popup->rechargeButton.get());
  ASSERT_TRUE(PumpUntil([&] { return !popup->IsRecharging() && !popup->IsOpen; }, 30));
  // The counter counts up to the balance.
  EXPECT_TRUE(PumpUntil([&] { return Text(menu->enegry->l_currentEnergy) == "9"; }, 30))
      << Text(menu->enegry->l_currentEnergy);
  EXPECT_DOUBLE_EQ(LocalUserLoader::User->Wallet->GetOwnedMoneyOfCurrency(Currency::gems),
                   gems - 10);
  EXPECT_EQ(Leagues::LeaguesManager::Instance()->EnergyData->RechargeCursor, 1);
  // The recharged points flew to the energy counter.
  EXPECT_EQ(popup->energyClaimEffectPlayer->effectsStarted, 1);
  EXPECT_EQ(Leagues::LeaguesManager::Instance()->EnergyData->CalcRechargeCost().Money.Amount, 20);
}

TEST_F(LeaguesRunTest, TheLeaderboardsShowThePodiumAndOwnRowRefetchWhenStaleAndRetryAFailure) {
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene"));
  // Rank points as a league match pays them (the ad doubling claim is one of the server's
  // ways of paying them).
  bool paid = false;
  BrainCloud::BCConfig::AppClient()->scripts().Run(
      "root/events/ads/ads_claimAdReward", Json{{"adId", "doubleRankPoints"}, {"amount", 40}},
      [&](const std::string&) { paid = true; }, [&](int, int, const std::string&) { paid = true; });
  ASSERT_TRUE(PumpUntil([&] { return paid; }));

  ASSERT_NO_FATAL_FAILURE(OpenLeaguesFromHome());
  TapOn(Leagues()->b_leaderboards.get());
  LeaderboardsMainMenu* boards = Boards();
  ASSERT_TRUE(PumpUntil(
      [&] { return boards->IsOpen && boards->page->Board() && !boards->page->IsLoading(); }, 30));
  auto board = boards->page->Board();
  EXPECT_EQ(board->LeaderboardID, "lb_highestRankPoints_bronze");
  ASSERT_EQ(board->UserEntites.size(), 1u);
  EXPECT_EQ(board->UserEntites[0]->ScorePoints, 40);
  EXPECT_TRUE(board->UserEntites[0]->IsLocalPlayer());
  // The podium's first place and the user's own row show the user.
  auto* first = boards->page->_topUsersUIEntities[0].get();
  EXPECT_EQ(Text(first->l_rank), "1");
  EXPECT_EQ(Text(first->l_points), "40");
  EXPECT_EQ(Text(first->_profile->l_playerName), LocalUserLoader::User->Name);
  EXPECT_TRUE(boards->page->_myEntity->gameObject().activeSelf());
  EXPECT_FALSE(boards->page->_emptyLB->activeSelf());
  // A row's profile holder opens the user's profile as the server has it.
  first->_profile->OpenProfile();
  ASSERT_TRUE(PumpUntil(
      [] {
        auto* profiles = Social::ProfileManager::Instance();
        return profiles && profiles->LastProfileOpenedUser;
      },
      30));
  EXPECT_EQ(Social::ProfileManager::Instance()->LastProfileOpenedUser->ID,
            LocalUserLoader::User->ID);
  EXPECT_TRUE(first->_profile->isMine);
  // With the user among the first three the list starts at the top, the user's row there.
  ASSERT_EQ(boards->page->Rows().size(), 1u);
  EXPECT_EQ(boards->page->Rows()[0]->Entity(), board->UserEntites[0]);

  // Another league page: silver has nobody yet.
  TapOn(boards->pageButtons[1].second.get());
  ASSERT_TRUE(PumpUntil(
      [&] {
        auto shown = boards->page->Board();
        return shown && shown->LeagueRankType == Leagues::LeagueRankType::silver &&
               !boards->page->IsLoading();
      },
      30));
  EXPECT_TRUE(boards->page->_emptyLB->activeSelf());
  EXPECT_FALSE(boards->page->_topPlayers->activeSelf());

  // More points meanwhile: switching back shows the cached bronze board, not fetched again.
  paid = false;
  BrainCloud::BCConfig::AppClient()->scripts().Run(
      "root/events/ads/ads_claimAdReward", Json{{"adId", "doubleRankPoints"}, {"amount", 40}},
      [&](const std::string&) { paid = true; }, [&](int, int, const std::string&) { paid = true; });
  ASSERT_TRUE(PumpUntil([&] { return paid; }));
  TapOn(boards->pageButtons[0].second.get());
  ASSERT_TRUE(PumpUntil([&] { return boards->page->Board() == board; }, 30));
  EXPECT_EQ(Text(first->l_points), "40");

  // Closing marks every board stale: the next showing fetches it.
  auto* layer = StaticLayerMenu::Current();
  ASSERT_TRUE(layer);
  boards->Close();
  EXPECT_TRUE(board->NeedsRefreshing);
  ASSERT_TRUE(PumpUntil([&] { return !boards->IsOpen; }, 30));
  TapOn(layer->b_leaderboards.get());
  ASSERT_TRUE(PumpUntil([&] { return boards->IsOpen && !board->NeedsRefreshing; }, 30));
  EXPECT_EQ(Text(first->l_points), "80");

  // A failed load is an error with a retry, never an empty board.
  Testing("root/testing/leagues_failBoards", Json{{"fail", true}});
  boards->Close();
  ASSERT_TRUE(PumpUntil([&] { return !boards->IsOpen; }, 30));
  TapOn(layer->b_leaderboards.get());
  ASSERT_TRUE(PumpUntil([&] { return boards->page->_failed->activeSelf(); }, 30));
  EXPECT_FALSE(boards->page->_emptyLB->activeSelf());
  EXPECT_TRUE(board->NeedsRefreshing);
  // The error popup says why; once it is dismissed, the retry asks again.
  ErrorPopup* error = nullptr;
  ASSERT_TRUE(PumpUntil(
      [&] {
        error = engine::FindObjectOfType<ErrorPopup>();
        return error && error->IsOpen;
      },
      30));
  TapOn(error->b_confirm.get());
  ASSERT_TRUE(PumpUntil([&] { return !error->IsOpen; }, 30));
  Testing("root/testing/leagues_failBoards", Json{{"fail", false}});
  TapOn(boards->page->b_retry.get());
  ASSERT_TRUE(PumpUntil([&] { return !board->NeedsRefreshing && !boards->page->IsLoading(); }, 30));
  EXPECT_FALSE(boards->page->_failed->activeSelf());
  EXPECT_EQ(Text(first->l_points), "80");
}

TEST_F(LeaguesRunTest, APromotionShowsItsPopupAndSwapsTheLeagueFrame) {
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene"));
  ASSERT_EQ(LocalUserLoader::User->Stats->CurrentLeagueIndex, 1);
  // Enough rank points for silver, as league matches pay them: the server promotes and
  // tells the phone.
  Testing("root/testing/leagues_addRankPoints", Json{{"points", 1000}});
  Leagues::UI::LeaguePromotionPopup* popup = nullptr;
  ASSERT_TRUE(PumpUntil(
      [&] {
        popup = engine::FindObjectOfType<Leagues::UI::LeaguePromotionPopup>();
        return popup && popup->IsOpen;
      },
      30));
  EXPECT_EQ(popup->gameObject().name(), "LeaguePromotionPopup_silver");
  ASSERT_TRUE(popup->transform().parent());
  EXPECT_TRUE(popup->transform().parent()->gameObject().CompareTag("tag_MainUIRoot"));
  EXPECT_EQ(popup->ShownFrame(), 2);  // the promotion came with the silver frame
  auto* manager = Leagues::LeaguesManager::Instance();
  EXPECT_EQ(manager->LastLeaguePromotion().OldLeague, Leagues::LeagueRankType::bronze);
  EXPECT_EQ(manager->LastLeaguePromotion().NewLeague, Leagues::LeagueRankType::silver);
  // The new frame is worn, on the server too.
  ASSERT_TRUE(PumpUntil([] { return LocalUserLoader::User->Equips->FrameIndex == 2; }, 30));
  bool reloaded = false;
  LocalUserLoader::Instance()->ReloadUserData(
      [&] { reloaded = true; }, false,
      [&](const CustomDelegates::ErrorResult&) { reloaded = true; });
  ASSERT_TRUE(PumpUntil([&] { return reloaded; }));
  EXPECT_EQ(LocalUserLoader::User->Equips->FrameIndex, 2);
  EXPECT_EQ(LocalUserLoader::User->Stats->CurrentLeagueIndex, 2);

  // The continue button comes after the animation and closes the popup for good.
  EXPECT_FALSE(popup->b_nextButton->gameObject().activeSelf());
  engine::Ref<Leagues::UI::LeaguePromotionPopup> shown(popup);
  ASSERT_TRUE(PumpUntil([&] { return popup->b_nextButton->gameObject().activeSelf(); }, 30));
  TapOn(popup->b_nextButton.get());
  ASSERT_TRUE(PumpUntil([&] { return !shown; }, 30));
}

TEST_F(LeaguesRunTest, APlayRefusedByTheServerStartsNoMatch) {
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene"));
  ASSERT_NO_FATAL_FAILURE(OpenLeaguesFromHome());
  LeaguesMenu* menu = Leagues();
  auto shown = [](const std::string& term) {
    for (auto* popup : engine::FindObjectsOfType<UIPopup>())
      if (popup->IsOpen && popup->l_content && popup->l_content->term == term) return popup;
    return static_cast<UIPopup*>(nullptr);
  };

  // Leagues closed: the can-play check says so and nothing is searched for.
  Testing("root/testing/leagues_setOpen", Json{{"open", false}});
  TapOn(menu->b_startGame.get());
  UIPopup* closed = nullptr;
  ASSERT_TRUE(
      PumpUntil([&] { return (closed = shown("MSG_LEAGUES_MAINTENANCE")) != nullptr; }, 30));
  EXPECT_FALSE(Gameplay::LobbyLogic::Instance()->LobbyInstance);
  TapOn(closed->b_confirm ? closed->b_confirm.get() : closed->b_cancel.get());
  ASSERT_TRUE(PumpUntil([&] { return !closed->IsOpen; }, 30));

  // Closed just after the phone's check said open: the server refuses the league search
  // itself, takes no energy and no match starts.
  Testing("root/testing/leagues_setOpen", Json{{"open", false}, {"checksStillOpen", 1}});
  TapOn(menu->b_startGame.get());
  UIPopup* refused = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (refused = shown("ERR_40486")) != nullptr; }, 30));
  EXPECT_FALSE(Gameplay::LobbyLogic::Instance()->LobbyInstance);
  EXPECT_EQ(ServerEnergy(), 5);
  TapOn(refused->b_confirm ? refused->b_confirm.get() : refused->b_cancel.get());
  ASSERT_TRUE(PumpUntil([&] { return !refused->IsOpen; }, 30));
  Frames(30);
  EXPECT_EQ(ActiveScene(), "MenuScene");

  // Open again but without energy: the server refuses the league search, whatever the
  // phone shows.
  Testing("root/testing/leagues_setOpen", Json{{"open", true}});
  Testing("root/testing/leagues_setEnergy", Json{{"energy", 0}});
  TapOn(menu->b_startGame.get());
  ASSERT_TRUE(PumpUntil([&] { return shown("ERR_40485") != nullptr; }, 30));
  Frames(30);
  EXPECT_EQ(ActiveScene(), "MenuScene");
}

TEST_F(LeaguesRunTest, TheHomeScreensTopThreeShowsTheLeaderWithTheServersPictureAndRetries) {
  StartApp();
  // Pictures are kept in the data folder of this test, as the program keeps them in its own.
  engine::Application::SetPersistentDataPath(_dataDir + "/client");
  ASSERT_TRUE(ReachesScene("MenuScene"));
  // The user shows the picture the server holds for it.
  const std::string url = _server->url() + "/photos/" + LocalUserLoader::User->ID + ".webp";
  bool set = false;
  BrainCloud::BCConfig::AppClient()->playerState().UpdatePictureUrl(
      url, [&](const std::string&) { set = true; }, [&](int, int, const std::string&) {});
  ASSERT_TRUE(PumpUntil([&] { return set; }));
  Testing("root/testing/leagues_failBoards", Json{{"fail", true}});
  bool paid = false;
  BrainCloud::BCConfig::AppClient()->scripts().Run(
      "root/events/ads/ads_claimAdReward", Json{{"adId", "doubleRankPoints"}, {"amount", 40}},
      [&](const std::string&) { paid = true; }, [&](int, int, const std::string&) { paid = true; });
  ASSERT_TRUE(PumpUntil([&] { return paid; }));

  // Back on the home screen the panel loads a moment later; the failure offers a retry.
  auto* home = engine::FindObjectOfType<HomeMenu>();
  ASSERT_TRUE(home);
  auto* top3 =
      dynamic_cast<Leaderboards::UI::LeaderboardLeaguesTop3Menu*>(home->leaguesTop3Menu.get());
  ASSERT_TRUE(top3);
  ASSERT_NO_FATAL_FAILURE(OpenLeaguesFromHome());
  auto* layer = StaticLayerMenu::Current();
  ASSERT_TRUE(layer);
  TapOn(layer->b_home.get());
  ASSERT_TRUE(PumpUntil([&] { return home->IsOpen && top3->IsOpen; }, 30));
  ASSERT_TRUE(PumpUntil([&] { return top3->failed->activeSelf(); }, 30));
  EXPECT_FALSE(top3->loading->activeSelf());
  Testing("root/testing/leagues_failBoards", Json{{"fail", false}});
  TapOn(top3->b_retry.get());
  auto* first = top3->top3UserEntities[0].get();
  ASSERT_TRUE(PumpUntil([&] { return !top3->loading->activeSelf(); }, 30));
  EXPECT_FALSE(top3->failed->activeSelf());
  EXPECT_TRUE(first->gameObject().activeSelf());
  EXPECT_EQ(Text(first->l_rank), "1");
  EXPECT_EQ(Text(first->l_points), "40");
  EXPECT_EQ(Text(first->_profile->l_playerName), LocalUserLoader::User->Name);
  EXPECT_FALSE(top3->top3UserEntities[1]->gameObject().activeSelf());
  EXPECT_FALSE(top3->top3UserEntities[2]->gameObject().activeSelf());

  // The leader's picture comes from the server, through the photo cache and the disk.
  auto* picture = first->_profile->uiAvatarAndPictureWithFrame.get();
  ASSERT_TRUE(picture);
  ASSERT_TRUE(
      PumpUntil([&] { return picture->profilePicResizer->t_photo->mainTexture != nullptr; }, 30));
  EXPECT_EQ(picture->profilePicResizer->t_photo->mainTexture->width, 4);
  EXPECT_TRUE(picture->ProfilePic->activeSelf());
  ASSERT_TRUE(Social::Photos::PhotosCache::Instance());
  EXPECT_TRUE(Social::Photos::PhotosCache::Instance()->Contains(url));
  const std::string file = Social::Photos::PhotoFiles::PathFor(url);
  EXPECT_EQ(file.rfind(_dataDir + "/client/photos/", 0), 0u) << file;
  EXPECT_TRUE(std::filesystem::exists(file));
}

// Another user's picture in the home screen's top three is locked for a user who is not VIP:
// the lock offers the day's one-time unlock by advertisement, which takes the lock away,
// and once that is used up it leads to the VIP information.
TEST_F(LeaguesRunTest, AnotherUsersPictureIsLockedUntilTheUnlockAdvertisementOrVip) {
  StartApp();
  engine::Application::SetPersistentDataPath(_dataDir + "/client");
  ASSERT_TRUE(ReachesScene("MenuScene"));
  SecondUser leader(
      NewClient(), [this](const RequestCall& c) { return Run(c); },
      [this](const std::function<bool()>& done, double s) { return PumpUntil(done, s); });
  ASSERT_TRUE(leader.SignIn("vip-lock-leader@example.test", "Leader"));
  const std::string url = _server->url() + "/photos/" + leader.profileId() + ".webp";
  bool set = false, paid = false;
  leader.client().playerState().UpdatePictureUrl(
      url, [&](const std::string&) { set = true; }, [&](int, int, const std::string&) {});
  ASSERT_TRUE(PumpUntil([&] { return set; }));
  leader.client().scripts().Run(
      "root/events/ads/ads_claimAdReward", Json{{"adId", "doubleRankPoints"}, {"amount", 40}},
      [&](const std::string&) { paid = true; }, [&](int, int, const std::string&) { paid = true; });
  ASSERT_TRUE(PumpUntil([&] { return paid; }));

  auto* home = engine::FindObjectOfType<HomeMenu>();
  ASSERT_TRUE(home);
  auto* top3 =
      dynamic_cast<Leaderboards::UI::LeaderboardLeaguesTop3Menu*>(home->leaguesTop3Menu.get());
  ASSERT_TRUE(top3);
  // The panel loads again each time the home screen comes back.
  auto showLeader = [&]() -> UI_AvatarAndPictureWithFrame* {
    OpenLeaguesFromHome();
    TapOn(StaticLayerMenu::Current()->b_home.get());
    EXPECT_TRUE(PumpUntil([&] { return home->IsOpen && top3->IsOpen; }, 30));
    auto* first = top3->top3UserEntities[0].get();
    EXPECT_TRUE(PumpUntil(
        [&] {
          return first->gameObject().activeSelf() &&
                 Text(first->_profile->l_playerName) == "Leader";
        },
        30));
    auto* picture = first->_profile->uiAvatarAndPictureWithFrame.get();
    EXPECT_TRUE(PumpUntil([&] { return picture->vipLock && picture->vipLock->activeSelf(); }, 30));
    return picture;
  };
  UI_AvatarAndPictureWithFrame* picture = showLeader();
  ASSERT_TRUE(picture && picture->vipLock);
  auto* lock = picture->vipLock->GetComponent<VIP::UI_VipLock>();
  ASSERT_TRUE(lock);
  EXPECT_TRUE(lock->b_openWatchAdMenu->transform().parent()->gameObject().activeSelf());
  EXPECT_FALSE(lock->b_openVipMenu->transform().parent()->gameObject().activeSelf());
  TapOn(lock->b_openWatchAdMenu.get());
  auto* unlock = engine::FindObjectOfType<VIP::VipAdUnlockMenu>(true);
  ASSERT_TRUE(unlock);
  ASSERT_TRUE(PumpUntil([&] { return unlock->IsOpen; }, 30));
  auto ads = std::dynamic_pointer_cast<services::RecordingRewardedAds>(
      services::Locator::Find<services::RewardedAds>());
  ASSERT_TRUE(ads);
  ads->completion = services::AdCompletionState::Completed;
  TapOn(unlock->b_watchAd.get());
  ASSERT_TRUE(PumpUntil([&] { return !unlock->IsWatching() && !unlock->IsOpen; }, 30));
  EXPECT_FALSE(picture->vipLock->activeSelf());
  EXPECT_TRUE(picture->ProfilePic->activeSelf());

  // The day's unlock is used: the next showing leads to the VIP information.
  picture = showLeader();
  ASSERT_TRUE(picture && picture->vipLock);
  lock = picture->vipLock->GetComponent<VIP::UI_VipLock>();
  ASSERT_TRUE(PumpUntil(
      [&] { return lock->b_openVipMenu->transform().parent()->gameObject().activeSelf(); }, 30));
  EXPECT_FALSE(lock->b_openWatchAdMenu->transform().parent()->gameObject().activeSelf());
  TapOn(lock->b_openVipMenu.get());
  auto* info = engine::FindObjectOfType<VIP::VipInfoMenu>(true);
  ASSERT_TRUE(info);
  EXPECT_TRUE(PumpUntil([&] { return info->IsOpen; }, 30));
}

}  // namespace
}  // namespace integration
