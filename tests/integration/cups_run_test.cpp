// The cups of the whole program against the local server: four entrants join a cup while
// its registration is open, the program's user plays a cup match through the room server
// with computer players, and once the play window is over the server names the winner and
// pays the winner's reward once. The cup table's leave question, and a leave that lands the
// user on the cup's details.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "account/local_user_loader.h"
#include "account/user.h"
#include "account/wallet.h"
#include "app/autoplay/screen.h"
#include "app/autoplay/table_autoplayer.h"
#include "engine/engine.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "foundation/home_menu.h"
#include "foundation/menus_ref_cache.h"
#include "foundation/message_popup.h"
#include "foundation/mini_info_popup.h"
#include "foundation/question_popup.h"
#include "integration/program_run_fixture.h"
#include "integration/second_user.h"
#include "match/challenge_manager.h"
#include "progression/cups/cups_menus.h"
#include "progression/cups/tournaments_manager.h"
#include "progression/leaderboards/leaderboards_menu.h"
#include "progression/rewards_anim_menu.h"
#include "services/braincloud/client.h"
#include "table/ui_game_play_manager.h"
#include "table/win_lose_menu.h"
#include "tutorial/onboarding_home_menu.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/widget.h"

namespace integration {
namespace {

using app::autoplay::TableAutoPlayer;
using Cups::CupTournamentType;
using Cups::TournamentDetailsMenu;
using Cups::TournamentsManager;
using Cups::TournamentsMenu;
using Cups::TournamentStatus;
using Json = nlohmann::ordered_json;

constexpr int64_t kMinuteMs = 60000;
constexpr int64_t kHourMs = 60 * kMinuteMs;

double MatchLimitSeconds() {
  const char* scale = std::getenv("BALOOT_TEST_TIME_SCALE");
  const double factor = scale ? std::atof(scale) : 1.0;
  return 180 * (factor >= 1 ? factor : 1.0);
}

int64_t WallClockMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

class CupsRunTest : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    if (IsSkipped()) return;
    StopServer();
    StartServer({"--testing", "--seed", "7", "--fill-seconds", "1", "--room-time-scale", "0.05"});
    StartApp();
    ASSERT_TRUE(ReachesScene("MenuScene"));
    SyncClock();
    // The other entrants, each on a device of its own.
    for (int i = 1; i <= 3; ++i) {
      auto peer = std::make_unique<SecondUser>(
          NewClient(), [this](const RequestCall& c) { return Run(c); },
          [this](const std::function<bool()>& done, double s) { return PumpUntil(done, s); });
      ASSERT_TRUE(peer->SignIn("entrant-" + std::to_string(i) + "@example.test",
                               "Entrant " + std::to_string(i)));
      _peers.push_back(std::move(peer));
    }
    ASSERT_TRUE(PumpUntil([] { return LocalUserLoader::User != nullptr; }));
  }
  void TearDown() override {
    if (HasFailure())
      for (const auto& entry : engine::Logger::Instance().Entries())
        std::cerr << "log: " << entry.message << "\n";
    _peers.clear();
    ProgramRunTest::TearDown();
  }

  // Steps the engine's frames at most four times as fast as the wall clock, the device's
  // clock kept on the wall clock (the server's), waiting on the sockets and transfers in
  // between, until done() or the wall-clock limit.
  bool Pump(const std::function<bool()>& done, double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto step = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(engine().fixedStep() / 4));
    const auto limit = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(seconds));
    auto next = Clock::now();
    while (Clock::now() < limit) {
      const auto now = Clock::now();
      if (now < next) {
        const int ms =
            int(std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count()) + 1;
        if (_http->ActiveCount() > 0)
          _http->WaitForActivity(ms);
        else
          _sockets->Wait(ms);
        continue;
      }
      next = std::max(next + step, now - step);
      SyncClock();
      Frames(1);
      if (done()) return true;
    }
    return done();
  }
  bool Reaches(const std::string& scene) {
    return Pump([&] { return ActiveScene() == scene; }, 60);
  }

  // The engine's clock keeps step with the server's (the wall clock): the program reads
  // the server's moments against it.
  void SyncClock() { engine::Clock::SetUtcNowMs(WallClockMs()); }

  // The weekly cup's moments, as minutes from now on the server.
  void SetWeeklyTimetable(int64_t joinStart, int64_t joinEnd, int64_t playStart, int64_t playEnd) {
    const int64_t now = WallClockMs();
    const Json args = {{"tournamentCode", "weeklyCup"},
                       {"tRegistrationStart", now + joinStart},
                       {"tRegistrationEnd", now + joinEnd},
                       {"tPlayStart", now + playStart},
                       {"tPlayEnd", now + playEnd}};
    const Outcome o = _peers[0]->Run([&](auto ok, auto fail) {
      _peers[0]->client().scripts().Run("root/testing/cups_setTimetable", args.dump(), ok, fail);
    });
    ASSERT_TRUE(o.success) << o.response;
    _joinStartMs = now + joinStart;
    SyncClock();
  }

  void PeerJoins(SecondUser& peer) {
    const Outcome o = peer.Run([&](auto ok, auto fail) {
      peer.client().tournaments().JoinTournament("lb_highestWeeklyCupPoints", "weeklyCup", 0, ok,
                                                 fail);
    });
    ASSERT_TRUE(o.success) << o.response;
  }

  // Taps the object once it can be touched; popups of the home screen that stand in the way
  // are sent off first.
  void TapWhenReachable(engine::GameObject* target) {
    ASSERT_TRUE(target);
    ASSERT_TRUE(Pump(
        [&] {
          if (app::autoplay::screen::Reachable(target)) return true;
          for (auto* popup : engine::FindObjectsOfType<MessagePopup>(false))
            if (popup->IsOpen && popup->b_confirm &&
                app::autoplay::screen::Reachable(&popup->b_confirm->gameObject()))
              ui::Tap(popup->b_confirm.get());
          for (const char* name : {"Later", "Close"}) {
            engine::GameObject* way = app::autoplay::screen::FindAnywhere(name);
            if (way && way != target && app::autoplay::screen::Reachable(way)) ui::Tap(way);
          }
          return false;
        },
        20))
        << target->name() << " never became reachable: shown "
        << app::autoplay::screen::Shown(target) << ", the touch lands on "
        << (ui::ResolveTouch(target) ? ui::ResolveTouch(target)->name() : std::string("nothing"))
        << (ui::ResolveTouch(target) && ui::ResolveTouch(target)->transform().parent()
                ? " under " + ui::ResolveTouch(target)->transform().parent()->gameObject().name()
                : std::string());
    ui::Tap(target);
    Frames(3);
  }
  void TapWhenReachable(engine::Component* target) {
    ASSERT_TRUE(target);
    TapWhenReachable(&target->gameObject());
  }

  static TournamentsMenu* CupsMenu() { return MenusRefCache::GetMenu<TournamentsMenu>(); }
  static TournamentDetailsMenu* Details() {
    TournamentsMenu* menu = CupsMenu();
    return menu ? menu->detailsMenu.get() : nullptr;
  }

  // From the home screen (which loads the cups again) to the weekly cup's details, with its
  // top of the leaderboard loaded.
  void OpenWeeklyDetails() {
    if (Details() && Details()->IsOpen) {
      engine::GameObject* back = app::autoplay::screen::FindShown(&Details()->gameObject(), "Back");
      ASSERT_NO_FATAL_FAILURE(TapWhenReachable(back));
    } else if (auto* layer = StaticLayerMenu::Current()) {
      layer->OnClickHome();
    }
    // The home screen loads the cups again; the list holds the timetable last set.
    ASSERT_TRUE(Pump(
        [&] {
          auto* manager = TournamentsManager::Instance();
          auto weekly =
              manager ? manager->GetTournamentDataByType(CupTournamentType::weeklyCup) : nullptr;
          return weekly &&
                 weekly->JoinStart.ToUniversalTime().MillisecondsSinceEpoch() == _joinStartMs;
        },
        10));
    engine::GameObject* cups = app::autoplay::screen::FindAnywhere("Cups");
    const bool firstOpening =
        engine::PlayerPrefs::GetInt(Onboarding::OnboardingTornaments::PPKEY_CUPS_MENU, 0) == 0;
    ASSERT_NO_FATAL_FAILURE(TapWhenReachable(cups));
    ASSERT_TRUE(Pump([] { return CupsMenu() && CupsMenu()->IsOpen; }, 10));
    ASSERT_NO_FATAL_FAILURE(PassCupsOnboarding(firstOpening));
    const auto& weekly = CupsMenu()->cupsUIData[0];
    ASSERT_TRUE(
        Pump([&] { return weekly.CupObject && weekly.CupObject->activeInHierarchy(); }, 10));
    ASSERT_NO_FATAL_FAILURE(TapWhenReachable(weekly.OpenTournamentButton.get()));
    ASSERT_TRUE(Pump([] { return Details()->IsOpen && !Details()->LoadingTop(); }, 10));
    Frames(10);
  }

  // The cups onboarding shows over the cups the first time they open, and never again: on
  // the first opening it is walked through (its next, then the leagues onboarding's start).
  void PassCupsOnboarding(bool firstOpening) {
    auto* cups = engine::FindObjectOfType<Onboarding::OnboardingTornaments>(true);
    ASSERT_TRUE(cups);
    if (!firstOpening) {
      Frames(30);
      EXPECT_FALSE(cups->IsOpen);
      return;
    }
    ++_cupsOnboardingsMet;
    ASSERT_TRUE(Pump([&] { return cups->IsOpen && cups->leaguesPart.Dialogue->IsOpen; }, 30));
    ASSERT_NO_FATAL_FAILURE(TapWhenReachable(cups->leaguesPart.NextButton.get()));
    Onboarding::OnboardingLeagues* leagues = cups->onboardingLeaguesMenu.get();
    ASSERT_TRUE(leagues);
    ASSERT_TRUE(
        Pump([&] { return leagues->IsOpen && leagues->leaguesGamePlay.Dialogue->IsOpen; }, 30));
    ASSERT_NO_FATAL_FAILURE(TapWhenReachable(leagues->b_StartLeaguesGame.get()));
    ASSERT_TRUE(Pump([&] { return !leagues->IsOpen && !cups->IsOpen; }, 30));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Onboarding::OnboardingHomeMenu::PPKEY_HOME_MENU, 0), 1);
  }

  static bool ShownButton(const engine::Ref<ui::Button>& b) {
    return b && b->gameObject().activeSelf();
  }

  // Answers the question popup showing that term.
  void Answer(const std::string& term, bool yes) {
    QuestionPopup* found = nullptr;
    ASSERT_TRUE(Pump(
        [&] {
          for (auto* popup : engine::FindObjectsOfType<QuestionPopup>(false))
            if (popup->IsOpen && popup->l_content && popup->l_content->term == term) found = popup;
          return found != nullptr;
        },
        10))
        << "no question " << term;
    Frames(30);
    ASSERT_NO_FATAL_FAILURE(TapWhenReachable(
        yes ? found->b_confirm.get()
            : (found->b_no && app::autoplay::screen::Shown(&found->b_no->gameObject())
                   ? found->b_no.get()
                   : found->b_cancel.get())));
  }

  bool OnCupTable() const { return ActiveScene() == "CupGameScene"; }

  std::vector<std::unique_ptr<SecondUser>> _peers;
  int64_t _joinStartMs = 0;
  int _cupsOnboardingsMet = 0;
};

TEST_F(CupsRunTest, ACupWithFourEntrantsGoesThroughItsPhasesToAWinner) {
  // Registration opens in an hour: announced, nothing to join yet.
  ASSERT_NO_FATAL_FAILURE(SetWeeklyTimetable(kHourMs, 2 * kHourMs, 3 * kHourMs, 4 * kHourMs));
  ASSERT_NO_FATAL_FAILURE(OpenWeeklyDetails());
  TournamentDetailsMenu* details = Details();
  auto cup = details->TournamentData_();
  ASSERT_TRUE(cup);
  EXPECT_EQ(cup->Status(), TournamentStatus::announced);
  EXPECT_FALSE(ShownButton(details->JoinCupsButtons[0]));
  EXPECT_FALSE(ShownButton(details->b_play));
  // Only the weekly cup's help; it explains the cup at the button.
  EXPECT_TRUE(ShownButton(details->HelpButtons[0]));
  EXPECT_FALSE(ShownButton(details->HelpButtons[1]));
  ASSERT_NO_FATAL_FAILURE(TapWhenReachable(details->HelpButtons[0].get()));
  MiniInfoPopup* info = nullptr;
  ASSERT_TRUE(Pump(
      [&] {
        for (auto* popup : engine::FindObjectsOfType<MiniInfoPopup>(false))
          if (popup->IsOpen && popup->l_content &&
              popup->l_content->term == "CMN_INFO_POPUP_weeklyCup")
            info = popup;
        return info != nullptr;
      },
      10));
  info->Close();
  Frames(30);
  // The dates are shown in the device's time: the registration opens an hour from now.
  EXPECT_NEAR((cup->JoinStart - DateTime::Now()).TotalSeconds(), 3600, 60);

  // Registration open: the program's user joins through the details, the three others
  // through their own devices.
  ASSERT_NO_FATAL_FAILURE(SetWeeklyTimetable(-kMinuteMs, kHourMs, 2 * kHourMs, 3 * kHourMs));
  ASSERT_NO_FATAL_FAILURE(OpenWeeklyDetails());
  cup = details->TournamentData_();
  EXPECT_EQ(cup->Status(), TournamentStatus::joinStarted);
  ASSERT_TRUE(ShownButton(details->JoinCupsButtons[0]));
  EXPECT_FALSE(ShownButton(details->JoinCupsButtons[1]));
  const double coins = LocalUserLoader::User->Wallet->GetOwnedMoneyOfCurrency(Currency::coins);
  ASSERT_NO_FATAL_FAILURE(TapWhenReachable(details->JoinCupsButtons[0].get()));
  ASSERT_NO_FATAL_FAILURE(Answer("MSG_SURE_TO_SUBSCRIBE_IN_TOURN", true));
  ASSERT_TRUE(Pump([&] { return details->TournamentData_()->Joined; }, 10));
  EXPECT_TRUE(Pump(
      [] {
        for (auto* popup : engine::FindObjectsOfType<MessagePopup>(false))
          if (popup->IsOpen && popup->l_content &&
              popup->l_content->term == "MSG_SUBSCRIPTION_SUCCESS")
            return true;
        return false;
      },
      10));
  EXPECT_DOUBLE_EQ(LocalUserLoader::User->Wallet->GetOwnedMoneyOfCurrency(Currency::coins),
                   coins - 100);
  Frames(5);
  EXPECT_FALSE(ShownButton(details->JoinCupsButtons[0]));
  EXPECT_TRUE(details->goPlayStartsAt->activeSelf());
  for (auto& peer : _peers) ASSERT_NO_FATAL_FAILURE(PeerJoins(*peer));
  // A second join is refused by the server.
  const Outcome again = _peers[0]->Run([&](auto ok, auto fail) {
    _peers[0]->client().tournaments().JoinTournament("lb_highestWeeklyCupPoints", "weeklyCup", 0,
                                                     ok, fail);
  });
  EXPECT_FALSE(again.success);
  EXPECT_EQ(again.reason, 40484);

  // Registration closed, play not started: no join, no play.
  ASSERT_NO_FATAL_FAILURE(SetWeeklyTimetable(-2 * kHourMs, -kMinuteMs, kHourMs, 2 * kHourMs));
  ASSERT_NO_FATAL_FAILURE(OpenWeeklyDetails());
  EXPECT_EQ(details->TournamentData_()->Status(), TournamentStatus::joinEnded);
  EXPECT_TRUE(details->goPlayStartsAt->activeSelf());
  EXPECT_FALSE(ShownButton(details->JoinCupsButtons[0]));
  EXPECT_FALSE(ShownButton(details->b_play));

  // The play window: the program's user plays a cup match to its end on the cup table.
  ASSERT_NO_FATAL_FAILURE(SetWeeklyTimetable(-3 * kHourMs, -2 * kHourMs, -kMinuteMs, 2 * kHourMs));
  ASSERT_NO_FATAL_FAILURE(OpenWeeklyDetails());
  EXPECT_EQ(details->TournamentData_()->Status(), TournamentStatus::playStarted);
  EXPECT_TRUE(details->live->activeSelf());
  ASSERT_NO_FATAL_FAILURE(TapWhenReachable(details->b_play.get()));
  ASSERT_TRUE(Pump([&] { return OnCupTable(); }, 60));
  EXPECT_EQ(ChallengeManager::Instance()->CurrentChallenge()->Type, GameType::cup);
  TableAutoPlayer player;
  bool leftTable = false;
  ASSERT_TRUE(Pump(
      [&] {
        if (!OnCupTable()) return leftTable = true;
        if (RewardsAnimMenu* rewards = TableAutoPlayer::RewardsShown()) {
          if (rewards->b_continue &&
              app::autoplay::screen::Reachable(&rewards->b_continue->gameObject()))
            ui::Tap(&rewards->b_continue->gameObject());
          return false;
        }
        if (TableAutoPlayer::AtEndScreen()) {
          auto* end = UIGamePlayManager::Instance()->winLoseScreen.get();
          if (end && end->b_exit && app::autoplay::screen::Reachable(&end->b_exit->gameObject()))
            ui::Tap(&end->b_exit->gameObject());
          return false;
        }
        player.Step();
        return false;
      },
      MatchLimitSeconds()));
  EXPECT_TRUE(leftTable);
  EXPECT_GT(player.cardsPlayed, 0);
  // Back on the menu scene, the cup's details open on their own with the match's points.
  ASSERT_TRUE(Reaches("MenuScene"));
  ASSERT_TRUE(Pump([&] { return Details() && Details()->IsOpen && !Details()->LoadingTop(); }, 30));
  details = Details();
  Frames(10);
  const int myPoints = std::atoi(details->l_leaderboardScore->text.c_str());
  EXPECT_GT(myPoints, 0);
  EXPECT_EQ(details->l_leaderboardRank->text, "1");

  // The play window is over: the server names the winner, who is paid once.
  SyncClock();
  ASSERT_NO_FATAL_FAILURE(SetWeeklyTimetable(-4 * kHourMs, -3 * kHourMs, -2 * kHourMs, -kMinuteMs));
  const double gems = LocalUserLoader::User->Wallet->GetOwnedMoneyOfCurrency(Currency::gems);
  ASSERT_NO_FATAL_FAILURE(OpenWeeklyDetails());
  cup = Details()->TournamentData_();
  EXPECT_EQ(cup->Status(), TournamentStatus::playEnded);
  EXPECT_FALSE(ShownButton(Details()->b_play));
  ASSERT_TRUE(cup->LatestCupWinner);
  EXPECT_EQ(cup->LatestCupWinner->ID, LocalUserLoader::User->ID);
  EXPECT_EQ(cup->LatestCupWinnerLBVersion, 1);
  auto* winnerMenu = engine::FindObjectOfType<Cups::CupWinnerMenu>();
  ASSERT_TRUE(winnerMenu);
  EXPECT_TRUE(winnerMenu->IsEligableToOpen());
  winnerMenu->Open();
  Frames(5);
  EXPECT_EQ(winnerMenu->WinnerTournament(), cup);
  winnerMenu->Close();
  Frames(5);
  EXPECT_FALSE(winnerMenu->IsEligableToOpen());
  // The reward: 20 gems, once, however often the cups are loaded again.
  for (int i = 0; i < 2; ++i) {
    bool reloaded = false;
    LocalUserLoader::Instance()->ReloadUserData([&] { reloaded = true; }, false,
                                                [&](const CustomDelegates::ErrorResult&) {});
    ASSERT_TRUE(Pump([&] { return reloaded; }, 30));
    EXPECT_DOUBLE_EQ(LocalUserLoader::User->Wallet->GetOwnedMoneyOfCurrency(Currency::gems),
                     gems + 20);
    ASSERT_NO_FATAL_FAILURE(OpenWeeklyDetails());
  }
  // The cups onboarding was met once, at the first opening of the cups.
  EXPECT_EQ(_cupsOnboardingsMet, 1);

  // The details' leaderboards: the cup's board of its last finished cycle, the program's
  // user first with the match's points; closing it comes back to the cup's details.
  ASSERT_TRUE(ShownButton(Details()->b_leaderboards));
  ASSERT_NO_FATAL_FAILURE(TapWhenReachable(Details()->b_leaderboards.get()));
  auto* board = dynamic_cast<Leaderboards::UI::LeaderboardsMainMenu*>(
      StaticLayerMenu::Current()->leaderboardsMainMenu.get());
  ASSERT_TRUE(board);
  ASSERT_TRUE(Pump(
      [&] {
        return board->IsOpen && board->page && board->page->IsOpen && !board->page->IsLoading() &&
               board->page->Board();
      },
      30));
  EXPECT_FALSE(CupsMenu()->IsOpen);
  EXPECT_EQ(board->page->category, Leaderboards::LeaderboardCategory::highestWeeklyCupPoints);
  EXPECT_EQ(board->page->TargetVersion, -2);
  const auto& rows = board->page->Board()->UserEntites;
  ASSERT_FALSE(rows.empty());
  EXPECT_TRUE(rows[0]->IsLocalPlayer());
  EXPECT_EQ(rows[0]->ScorePoints, myPoints);
  Frames(30);
  ASSERT_NO_FATAL_FAILURE(
      TapWhenReachable(app::autoplay::screen::FindShown(&board->gameObject(), "Close")));
  ASSERT_TRUE(Pump([&] { return Details()->IsOpen && !Details()->LoadingTop(); }, 30));
  EXPECT_FALSE(board->IsOpen);
  EXPECT_EQ(Details()->TournamentData_()->TournamentType, CupTournamentType::weeklyCup);
}

TEST_F(CupsRunTest, LeavingACupMatchThroughItsQuestionLandsOnTheCupsDetails) {
  ASSERT_NO_FATAL_FAILURE(SetWeeklyTimetable(-kMinuteMs, kHourMs, 2 * kHourMs, 3 * kHourMs));
  ASSERT_NO_FATAL_FAILURE(OpenWeeklyDetails());
  ASSERT_NO_FATAL_FAILURE(TapWhenReachable(Details()->JoinCupsButtons[0].get()));
  ASSERT_NO_FATAL_FAILURE(Answer("MSG_SURE_TO_SUBSCRIBE_IN_TOURN", true));
  ASSERT_TRUE(Pump([&] { return Details()->TournamentData_()->Joined; }, 10));
  ASSERT_NO_FATAL_FAILURE(SetWeeklyTimetable(-3 * kHourMs, -2 * kHourMs, -kMinuteMs, 2 * kHourMs));
  ASSERT_NO_FATAL_FAILURE(OpenWeeklyDetails());
  ASSERT_NO_FATAL_FAILURE(TapWhenReachable(Details()->b_play.get()));
  ASSERT_TRUE(Pump([&] { return OnCupTable(); }, 60));
  auto* hud = UIGamePlayManager::Instance();
  ASSERT_TRUE(hud);
  // The question is the cup's; declined, the user stays on the table.
  ASSERT_NO_FATAL_FAILURE(TapWhenReachable(hud->b_leave.get()));
  ASSERT_NO_FATAL_FAILURE(Answer("MSG_LEAVE_CUP_GAME_WARNING", false));
  Frames(30);
  EXPECT_TRUE(OnCupTable());
  // Confirmed: the user leaves, and the menu scene opens on the cup's details.
  ASSERT_NO_FATAL_FAILURE(TapWhenReachable(hud->b_leave.get()));
  ASSERT_NO_FATAL_FAILURE(Answer("MSG_LEAVE_CUP_GAME_WARNING", true));
  ASSERT_TRUE(Reaches("MenuScene"));
  ASSERT_TRUE(Pump([&] { return Details() && Details()->IsOpen; }, 30));
  EXPECT_EQ(Details()->TournamentData_()->TournamentType, CupTournamentType::weeklyCup);
  EXPECT_EQ(TournamentsManager::Instance()->SelectedGameTourn(), Details()->TournamentData_());
}

}  // namespace
}  // namespace integration
