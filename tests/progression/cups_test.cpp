/*
 * Checks cup tournaments from the server record up to the menus, against a scripted fake backend
 * and a clock set by hand. The tests share one fixture, which signs a user in and builds the
 * tournaments manager. JSON records from two helpers go either straight into TournamentData and
 * MergeConfigs, or into a queued script answer that the manager fetches. An answer has to be
 * queued before the request, or before the object that sends it is built, and frames then run
 * until the callback or the menus have settled. A cup's phase depends on the clock against its
 * timetable, so tests move the clock or place the timetable around the present moment.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "account/local_user_loader.h"
#include "account/user.h"
#include "account/user_model_test_support.h"
#include "account/wallet.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "foundation/general_events_holder.h"
#include "foundation/home_menu.h"
#include "foundation/timer.h"
#include "progression/cups/cups_menus.h"
#include "progression/cups/tournament_data.h"
#include "progression/cups/tournaments_manager.h"
#include "progression/leaderboards/leaderboards_menu.h"
#include "support/fake_braincloud.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/widget.h"

namespace {

using Cups::CupTournamentType;
using Cups::TournamentData;
using Cups::TournamentsList;
using Cups::TournamentsManager;
using Cups::TournamentsRequests;
using Cups::TournamentStatus;
using engine::GameObject;
using testing_support::BrainCloudAnswer;
using testing_support::FakeBrainCloud;

// 2026-03-02 in UTC milliseconds at the given hour and minute.
int64_t At(int hour, int minute = 0) {
  // The Utc kind keeps the result independent of the local offset the fixture sets. All moments
  // made here fall on one day, so they compare by hour and minute alone.
  return DateTime(2026, 3, 2, hour, minute, 0, 0, DateTimeKind::Utc).MillisecondsSinceEpoch();
}

// Takes UTC milliseconds in rising order; nothing here checks it. The gap between the second and
// third moments is the joinEnded phase: with 10:00, 12:00, 13:00 and 15:00, a clock at 12:30 falls
// in it.
Json Timetable(int64_t joinStart, int64_t joinEnd, int64_t playStart, int64_t playEnd) {
  return {{"tRegistrationStart", joinStart},
          {"tRegistrationEnd", joinEnd},
          {"tPlayStart", playStart},
          {"tPlayEnd", playEnd}};
}

// One cup as the server lists it. The tournamentCode is weeklyCup for whichever lbId is passed, so
// a monthly record differs from a weekly one in its leaderboardId and timetable only. The fee of
// 100 coins is the amount the join test expects to see debited.
Json Record(const std::string& lbId, const Json& timetable, bool enrolled = false) {
  Json r = {{"leaderboardId", lbId},
            {"isActive", 1},
            {"tournamentTimetable", timetable},
            {"enrolled", enrolled},
            {"tournamentConfigs", Json::array({{{"tournamentCode", "weeklyCup"},
                                                {"entryFee", {{"currency", {{"coins", 100}}}}}}})}};
  return r;
}

class CupsTest : public user_model_testing::UserModelTest {
 protected:
  // Order matters: the clock is set before anything can read it, and the fake backend is installed
  // before the sign-in, so the sign-in already runs against it.
  void SetUp() override {
    // Local time three hours ahead of UTC: dates read in local time, phases do not move.
    engine::Clock::SetLocalOffsetMinutes(180);
    // 09:00 UTC, which is 12:00 local time. Tests that read UtcNowMs build their timetables around
    // this moment.
    engine::Clock::SetUtcNowMs(At(9));
    fake = FakeBrainCloud::Create(engine());
    fake->Install(engine());
    user = SignInFixtureUser();
    // The events holder is created first, so it already exists when the manager is added. The
    // finished-game test reaches the manager through the holder's event.
    Build([&] {
      GameObject::Create("Events")->AddComponent<GeneralEventsHolder>();
      manager = GameObject::Create("TournamentsManager")->AddComponent<TournamentsManager>();
    });
    // Gives the new components a frame before the test body uses them.
    Frames(1);
  }
  // Has to run before the request it is meant for.
  void AnswerConfig(const Json& response) {
    fake->RespondScript(TournamentsRequests::kLoadConfigScript, response.dump());
  }
  // Returns the address of the list the callback received, so callers can compare identity as well
  // as content. Null means no callback came within 30 frames. The callback's error is not looked
  // at, so a non-null result shows that the request was answered, not that it succeeded.
  TournamentsList* LoadConfigs(bool force) {
    TournamentsList* got = nullptr;
    manager->Req_GetCupsConfigs(
        force, [&](const CustomDelegates::ErrorResult&, TournamentsList& list) { got = &list; });
    // The check comes before each frame, so a callback that fires inside the request costs no
    // frame at all.
    for (int i = 0; i < 30 && !got; ++i) Frames(1);
    return got;
  }

  std::shared_ptr<FakeBrainCloud> fake;
  std::shared_ptr<User> user;
  TournamentsManager* manager = nullptr;
};

TEST_F(CupsTest, ThePhaseFollowsTheTimetableAtEachBoundary) {
  // Type and category are known from the id alone, before any record is applied. The category is
  // the id without its lb_ prefix.
  TournamentData cup("lb_highestMonthlyCupPoints");
  EXPECT_EQ(cup.TournamentType, CupTournamentType::monthlyCup);
  EXPECT_EQ(cup.LeaderboardCategory(), "highestMonthlyCupPoints");
  const Json record =
      Record("lb_highestMonthlyCupPoints", Timetable(At(10), At(12), At(13), At(15)));
  // The opening moment belongs to its phase: 10:00 sharp is already joinStarted. The closing
  // moment of play belongs to neither side: 15:00 sharp gives none, and playEnded holds only after
  // it. A change from a strict to a non-strict comparison shows up in these two rows.
  const std::vector<std::pair<int64_t, TournamentStatus>> cases = {
      {At(9, 59), TournamentStatus::announced},  {At(10), TournamentStatus::joinStarted},
      {At(12, 30), TournamentStatus::joinEnded}, {At(14), TournamentStatus::playStarted},
      {At(15), TournamentStatus::none},          {At(15, 1), TournamentStatus::playEnded},
  };
  // The record stays the same throughout; only the clock moves between updates.
  for (const auto& [now, status] : cases) {
    engine::Clock::SetUtcNowMs(now);
    cup.Update(record);
    EXPECT_EQ(cup.Status(), status) << DateTime(now, DateTimeKind::Utc).ToIsoString();
  }
  // The dates are the device's local time.
  EXPECT_EQ(cup.JoinStart.Kind(), DateTimeKind::Local);
  // 10:00 UTC plus the 180-minute offset.
  EXPECT_EQ(cup.JoinStart.Hour(), 13);
  EXPECT_EQ(cup.EnrolCost.Money.Currency, Currency::coins);
  EXPECT_EQ(cup.EnrolCost.Money.Amount, 100);
  // No enrolment part: rank and score 0; with one, both read.
  EXPECT_EQ(cup.LeaderboardRank, 0);
  EXPECT_EQ(cup.LeaderboardScore, 0);
  // Works on a copy, so the original record stays without an enrolment part.
  Json enrolled = record;
  enrolled["leaderboardEnrollment"] = {{"score", 7}, {"tRank", 2}};
  cup.Update(enrolled);
  EXPECT_EQ(cup.LeaderboardScore, 7);
  EXPECT_EQ(cup.LeaderboardRank, 2);
  // Moments out of range or of the wrong kind keep the earlier dates.
  Json broken = record;
  // -5 is a number but out of range, "soon" is not a number, and the other two moments are absent
  // altogether.
  broken["tournamentTimetable"] = {{"tRegistrationStart", -5}, {"tPlayEnd", "soon"}};
  cup.Update(broken);
  // The stored dates are local, so they are turned back to UTC before comparing: 13:00 local is
  // 10:00 UTC again.
  EXPECT_EQ(cup.JoinStart.ToUniversalTime().MillisecondsSinceEpoch(), At(10));
  EXPECT_EQ(cup.PlayEnd.ToUniversalTime().MillisecondsSinceEpoch(), At(15));
}

// Merging updates the entries already in the list, matched by leaderboard id, so the indexes below
// stay weekly, monthly and Kelvor.
TEST_F(CupsTest, AConfigurationAnswerMergesActiveCupsAndWinners) {
  TournamentsList list;
  for (const char* id :
       {"lb_highestWeeklyCupPoints", "lb_highestMonthlyCupPoints", "lb_highestKelvorCupPoints"})
    list.push_back(std::make_shared<TournamentData>(id));
  // The first merge gives the monthly cup its dates; the second has to leave them alone. This
  // answer has no cupsWinners part, which is allowed.
  TournamentsRequests::MergeConfigs(
      list, {{"activeCupsData",
              Json::array(
                  {Record("lb_highestWeeklyCupPoints", Timetable(At(1), At(2), At(3), At(4))),
                   Record("lb_highestMonthlyCupPoints", Timetable(At(5), At(6), At(7), At(8)))})}});
  // Copied before the second merge, so the later comparison is with the earlier value and not with
  // the entry itself.
  const DateTime monthlyStart = list[1]->JoinStart;
  // Only the weekly cup listed: the other two are inactive with their earlier dates; a
  // winner of the monthly cup with version 7 sets only that.
  Json winner = {
      {"tCode", "monthlyCup"},
      {"version", 7},
      {"name", "Winner"},
      {"summaryFriendData", {{"playerId", "p-9"}, {"avatarIndex", 1}, {"frameIndex", 0}}}};
  // A winner is matched by cup type name, monthlyCup, not by leaderboard id. The lb_unknown cup
  // and the nope winner match no entry and are there to be passed over.
  TournamentsRequests::MergeConfigs(
      list,
      {{"activeCupsData",
        Json::array({Record("lb_highestWeeklyCupPoints", Timetable(At(1), At(2), At(3), At(4))),
                     {{"leaderboardId", "lb_unknown"}, {"isActive", 1}}})},
       {"cupsWinners", {{"players", Json::array({winner, {{"tCode", "nope"}, {"version", 1}}})}}}});
  EXPECT_TRUE(list[0]->IsActive);
  EXPECT_FALSE(list[1]->IsActive);
  // This cup was in neither answer.
  EXPECT_FALSE(list[2]->IsActive);
  EXPECT_EQ(list[1]->JoinStart, monthlyStart);
  ASSERT_TRUE(list[1]->LatestCupWinner);
  // The winner's ID comes from summaryFriendData.playerId.
  EXPECT_EQ(list[1]->LatestCupWinner->ID, "p-9");
  EXPECT_EQ(list[1]->LatestCupWinnerLBVersion, 7);
  EXPECT_FALSE(list[0]->LatestCupWinner);
  // -1 stands for no winner recorded, which keeps it apart from a real version such as 7.
  EXPECT_EQ(list[0]->LatestCupWinnerLBVersion, -1);
  EXPECT_FALSE(list[2]->LatestCupWinner);
}

TEST_F(CupsTest, TheListLoadsOnceUnlessForcedAndTheLeaderboardIsCachedPerCup) {
  AnswerConfig(
      {{"activeCupsData", Json::array({Record("lb_highestWeeklyCupPoints",
                                              Timetable(At(8), At(10), At(11), At(12)))})}});
  TournamentsList* first = LoadConfigs(false);
  ASSERT_TRUE(first);
  // The answer lists one cup yet the list holds three, so its length does not come from the
  // answer.
  ASSERT_EQ(first->size(), 3u);
  EXPECT_EQ(fake->ScriptCalls(TournamentsRequests::kLoadConfigScript).size(), 1u);
  // Not forced: the same list at once, no request.
  bool atOnce = false;
  // No frame runs between this call and the check, so the callback has to fire inside the call.
  // Comparing addresses shows that the manager hands out its own list rather than a copy.
  manager->Req_GetCupsConfigs(false, [&](const CustomDelegates::ErrorResult&,
                                         TournamentsList& list) { atOnce = &list == first; });
  EXPECT_TRUE(atOnce);
  EXPECT_EQ(fake->ScriptCalls(TournamentsRequests::kLoadConfigScript).size(), 1u);
  // Forcing sends a second request but still hands back the same list object, so a pointer kept
  // from the first load stays usable.
  EXPECT_EQ(LoadConfigs(true), first);
  EXPECT_EQ(fake->ScriptCalls(TournamentsRequests::kLoadConfigScript).size(), 2u);

  fake->RespondScript(
      TournamentsRequests::kTopScript,
      R"({"versionId":3,"leaderboard":[{"playerId":"a","name":"A","score":9,"rank":1},
                          {"playerId":"b","name":"B","score":0,"rank":2}],"me":{"score":4,"rank":5}})");
  std::vector<std::shared_ptr<Cups::Leaderboard>> boards;
  std::vector<std::shared_ptr<Cups::LeaderboardUserEntity>> mine;
  // Asks twice for the same cup, with frames in between, so that the second request finds the
  // first one's result in place.
  for (int i = 0; i < 2; ++i) {
    manager->Req_GetCupTop3AndMyRank(
        CupTournamentType::weeklyCup,
        [&](const CustomDelegates::ErrorResult& error, std::shared_ptr<Cups::Leaderboard> top,
            std::shared_ptr<Cups::LeaderboardUserEntity> me) {
          EXPECT_FALSE(error);
          boards.push_back(top);
          mine.push_back(me);
        });
    Frames(5);
  }
  ASSERT_EQ(boards.size(), 2u);
  // The same board object both times means the second came from the cache. The player's own entry
  // is a separate object on each request, though it still carries the score and rank from the
  // answer.
  EXPECT_EQ(boards[0], boards[1]);
  EXPECT_NE(mine[0], mine[1]);
  // The entry with score 0 is kept.
  EXPECT_EQ(boards[0]->Entries.size(), 2u);
  EXPECT_EQ(mine[1]->ScorePoints, 4);
  EXPECT_EQ(mine[1]->Rank, 5);
  // Outside its play window the cup's previous version is asked for.
  const auto calls = fake->ScriptCalls(TournamentsRequests::kTopScript);
  ASSERT_FALSE(calls.empty());
  // The clock is near 09:00 and play runs from 11:00 to 12:00, so no cycle is in play and -2 is
  // sent; during play it would be -1. The number of requests is left open, only the last one's
  // version is fixed.
  EXPECT_EQ(calls.back().ScriptData()["versionId"], -2) << calls.back().dataText;
}

TEST_F(CupsTest, AJoinDebitsTheFeeOnlyWhenTheServerAccepts) {
  AnswerConfig(
      {{"activeCupsData", Json::array({Record("lb_highestWeeklyCupPoints",
                                              Timetable(At(8), At(10), At(11), At(12)))})}});
  ASSERT_TRUE(LoadConfigs(false));
  auto cup = manager->GetTournamentDataByType(CupTournamentType::weeklyCup);
  ASSERT_TRUE(cup);
  EXPECT_EQ(cup->Status(), TournamentStatus::joinStarted);
  // Both checks below are relative to this balance, so the fixture user's starting amount does not
  // matter.
  const double coins = user->Wallet->GetOwnedMoneyOfCurrency(Currency::coins);
  fake->Respond("tournament", "JOIN_TOURNAMENT", BrainCloudAnswer::Fail(400, 40483, "closed"));
  // The optional tells "no callback yet" from "callback without an error".
  std::optional<CustomDelegates::ErrorResult> result;
  manager->Req_JoinTournament(cup, [&](const CustomDelegates::ErrorResult& e,
                                       std::shared_ptr<TournamentData>) { result = e; });
  Frames(5);
  // Requires both that the callback came and that it carries an error.
  ASSERT_TRUE(result && *result);
  EXPECT_FALSE(cup->Joined);
  EXPECT_DOUBLE_EQ(user->Wallet->GetOwnedMoneyOfCurrency(Currency::coins), coins);

  // An accepted join answers with the whole record, now enrolled, plus an enrolment part; the cup
  // is expected to read as joined from it.
  Json joined = Record("lb_highestWeeklyCupPoints", Timetable(At(8), At(10), At(11), At(12)), true);
  joined["leaderboardEnrollment"] = {{"score", 0}, {"tRank", 1}};
  fake->Respond("tournament", "JOIN_TOURNAMENT", BrainCloudAnswer::Ok(joined.dump()));
  // Cleared so that a set result below can only come from the second attempt, not from the
  // refusal.
  result.reset();
  manager->Req_JoinTournament(cup, [&](const CustomDelegates::ErrorResult& e,
                                       std::shared_ptr<TournamentData>) { result = e; });
  Frames(5);
  ASSERT_TRUE(result);
  EXPECT_FALSE(*result);
  EXPECT_TRUE(cup->Joined);
  // One fee of 100 for two attempts: the refused one cost nothing.
  EXPECT_DOUBLE_EQ(user->Wallet->GetOwnedMoneyOfCurrency(Currency::coins), coins - 100);
}

TEST_F(CupsTest, AFinishedCupGameIsRaisedOnceWhenTheMenuSceneStarts) {
  int raised = 0;
  manager->OnCupGameFinished.AddListener([&] { ++raised; });
  // Registering only leaves a finish pending. Two registrations before the menu scene starts count
  // as one, and nothing is raised yet.
  manager->RegisterGameFinish();
  manager->RegisterGameFinish();  // a leave and then a kick of the same match
  EXPECT_EQ(raised, 0);
  auto* events = GeneralEventsHolder::Instance();
  ASSERT_TRUE(events);
  // The listener runs inside Invoke, so no frame is needed before the check.
  events->OnMainMenuSceneStarted.Invoke();
  EXPECT_EQ(raised, 1);
  // The first start used up the pending finish, so a second start has nothing to raise.
  events->OnMainMenuSceneStarted.Invoke();
  EXPECT_EQ(raised, 1);
}

TEST_F(CupsTest, TheHomeCountdownReachesZeroAtTheServersPlayStart) {
  // No cup in play; the weekly cup's play starts 90 s from now, the monthly one's later.
  const int64_t now = engine::Clock::UtcNowMs();
  // Queued before the loader is built, as the loader asks for the configuration by itself. Two
  // different play starts, 90 s and 190 s away, make the test fail if the countdown picks the
  // later one.
  AnswerConfig(
      {{"activeCupsData",
        Json::array({Record("lb_highestWeeklyCupPoints",
                            Timetable(now - 60000, now + 30000, now + 90000, now + 900000)),
                     Record("lb_highestMonthlyCupPoints",
                            Timetable(now - 60000, now + 30000, now + 190000, now + 900000))})}});
  Cups::CupsConfigsLoader* loader = nullptr;
  Timer* timer = nullptr;
  Build([&] {
    GameObject* g = GameObject::Create("CupsSummary");
    loader = g->AddComponent<Cups::CupsConfigsLoader>();
    loader->live = GameObject::Create("Live", &g->transform());
    // The timer sits on its own child object, so it can be shown or hidden apart from the rest of
    // the summary.
    GameObject* clock = GameObject::Create("NextCupTimer", &g->transform());
    timer = clock->AddComponent<Timer>();
    timer->l_timer = clock->AddComponent<ui::Label>();
    loader->nextCupTimer = timer;
  });
  Frames(5);
  // With no cup in play the live mark is hidden and the countdown takes its place.
  EXPECT_FALSE(loader->live->activeSelf());
  EXPECT_TRUE(timer->gameObject().activeSelf());
  EXPECT_TRUE(timer->IsCountingDown());
  // The count shows whole seconds: it is at zero within the last second before the
  // server's moment, not before.
  Advance((now + 88500 - engine::Clock::UtcNowMs()) / 1000.0);
  EXPECT_TRUE(timer->IsCountingDown());
  EXPECT_GT(timer->CurrentSpanValue().TotalSeconds(), 0);
  // Lands on the play start itself. The span may be zero or slightly below, but less than one
  // second past it.
  Advance((now + 90000 - engine::Clock::UtcNowMs()) / 1000.0);
  EXPECT_FALSE(timer->IsCountingDown());
  EXPECT_LE(timer->CurrentSpanValue().TotalSeconds(), 0);
  EXPECT_GT(timer->CurrentSpanValue().TotalSeconds(), -1);
}

// What the details show, by phase and enrolment.
TEST_F(CupsTest, TheDetailsShowJoinPlayAndTheDatesByPhaseAndEnrolment) {
  Cups::TournamentDetailsMenu* details = nullptr;
  Build([&] {
    GameObject* g = GameObject::Create("TournamentDetailsMenu");
    g->AddComponent<ui::Panel>();
    details = g->AddComponent<Cups::TournamentDetailsMenu>();
    auto button = [&](const std::string& name) {
      return engine::Ref<ui::Button>(
          GameObject::Create(name, &g->transform())->AddComponent<ui::Button>());
    };
    // One join and one help button per cup type, in the order of the types; index 0 is the weekly
    // cup used below.
    for (int i = 0; i < 3; ++i) {
      details->JoinCupsButtons.push_back(button("Join" + std::to_string(i)));
      details->HelpButtons.push_back(button("Help" + std::to_string(i)));
    }
    details->b_play = button("Play");
    details->goPlayStartsAt = GameObject::Create("PlayStartsAt", &g->transform());
    details->goNextTournAt = GameObject::Create("NextTournAt", &g->transform());
    details->live = GameObject::Create("Live", &g->transform());
  });
  // The last four flags are the expected visibility of the join button, the play button, the play
  // start date and the next tournament date.
  struct Case {
    int64_t now;
    bool joined;
    TournamentStatus status;
    bool join, play, playStarts, next;
  };
  // At most one of the four is visible in a row. Joining swaps the join button for the play start
  // date, a player who has not joined sees the next date once joining is over, and a joined player
  // sees none of them after play has ended.
  const Case cases[] = {
      {At(9), false, TournamentStatus::announced, false, false, false, true},
      {At(9), true, TournamentStatus::announced, false, false, false, true},
      {At(11), false, TournamentStatus::joinStarted, true, false, false, false},
      {At(11), true, TournamentStatus::joinStarted, false, false, true, false},
      {At(12, 30), true, TournamentStatus::joinEnded, false, false, true, false},
      {At(12, 30), false, TournamentStatus::joinEnded, false, false, false, true},
      {At(14), true, TournamentStatus::playStarted, false, true, false, false},
      {At(14), false, TournamentStatus::playStarted, false, false, false, true},
      {At(16), true, TournamentStatus::playEnded, false, false, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(EnumToString(k.status)) + (k.joined ? " joined" : ""));
    engine::Clock::SetUtcNowMs(k.now);
    // The cup is new for each row so no dates or enrolment carry over, while the menu is reused,
    // so each row also checks that what the previous one showed is hidden again.
    auto cup = std::make_shared<TournamentData>("lb_highestWeeklyCupPoints");
    cup->Update(
        Record("lb_highestWeeklyCupPoints", Timetable(At(10), At(12), At(13), At(15)), k.joined));
    details->UpdateData(nullptr, cup);
    EXPECT_EQ(cup->Status(), k.status);
    EXPECT_EQ(details->JoinCupsButtons[0]->gameObject().activeSelf(), k.join);
    // The buttons of the other cup types stay hidden even when the weekly cup can be joined.
    EXPECT_FALSE(details->JoinCupsButtons[1]->gameObject().activeSelf());
    EXPECT_TRUE(details->HelpButtons[0]->gameObject().activeSelf());
    EXPECT_FALSE(details->HelpButtons[2]->gameObject().activeSelf());
    EXPECT_EQ(details->b_play->gameObject().activeSelf(), k.play);
    EXPECT_EQ(details->goPlayStartsAt->activeSelf(), k.playStarts);
    EXPECT_EQ(details->goNextTournAt->activeSelf(), k.next);
    EXPECT_EQ(details->live->activeSelf(), k.status == TournamentStatus::playStarted);
    // Its boards show the cycle being played, else the last finished one.
    EXPECT_EQ(cup->LeaderboardTargetVersion(), k.status == TournamentStatus::playStarted ? -1 : -2);
  }
}

// The home summary shows a cup's leaderboard tab while the cup runs and has its board
// asked in the version of its phase: the current one in play, else the last finished one.
TEST_F(CupsTest, TheHomeSummaryShowsTheRunningCupsTabsOnTheirPhasesVersions) {
  using Leaderboards::LeaderboardCategory;
  const int64_t now = engine::Clock::UtcNowMs();
  // The weekly cup has been in play for 2 s. The monthly one closed joining 3 s ago and starts
  // play in 2 s, so it is between the two phases. The third cup is not listed.
  AnswerConfig(
      {{"activeCupsData",
        Json::array({Record("lb_highestWeeklyCupPoints",
                            Timetable(now - 4000, now - 3000, now - 2000, now + 60000)),
                     Record("lb_highestMonthlyCupPoints",
                            Timetable(now - 4000, now - 3000, now + 2000, now + 60000))})}});
  Cups::CupsConfigsLoader* loader = nullptr;
  Leaderboards::UI::LeaderboardsMainMenu* board = nullptr;
  Build([&] {
    GameObject* lb = GameObject::Create("LeaderboardsMainMenu");
    lb->AddComponent<ui::Panel>();
    board = lb->AddComponent<Leaderboards::UI::LeaderboardsMainMenu>();
    GameObject* pageObject = GameObject::Create("Page", &lb->transform());
    pageObject->AddComponent<ui::Panel>();
    board->page = pageObject->AddComponent<Leaderboards::UI::LeaderboardResetTypeTab>();
    GameObject* g = GameObject::Create("CupsSummary");
    loader = g->AddComponent<Cups::CupsConfigsLoader>();
    loader->cupsLeaderboards = board;
    // The toggles are matched to the cups by index: weekly, monthly, then the third.
    for (int i = 0; i < 3; ++i)
      loader->cupsLeaderboardsToggles.emplace_back(
          GameObject::Create("Tab" + std::to_string(i), &lb->transform())
              ->AddComponent<ui::Button>());
  });
  Frames(5);
  ASSERT_TRUE(loader->TournamentsData());
  // A cup waiting for its play to start already has its tab; only the cup missing from the answer
  // has none.
  const bool shown[] = {true, true, false};
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(loader->cupsLeaderboardsToggles[i]->gameObject().activeSelf(), shown[i]) << i;
  // The hidden third tab still has an entry, so the versions stay aligned with the toggles.
  EXPECT_EQ(loader->tabTargetVersions, (std::vector<int32_t>{-1, -2, -2}));
  struct Case {
    LeaderboardCategory category;
    int32_t version;
  };
  // The experience board belongs to no cup and is opened right after the monthly one, so it also
  // shows that the -2 of a cup does not stick to the next board.
  for (const Case& c : {Case{LeaderboardCategory::highestWeeklyCupPoints, -1},
                        Case{LeaderboardCategory::highestMonthlyCupPoints, -2},
                        Case{LeaderboardCategory::highestExpPoints, -1}}) {
    board->Open(c.category);
    Frames(2);
    EXPECT_EQ(board->page->category, c.category);
    EXPECT_EQ(board->page->TargetVersion, c.version) << EnumToString(c.category);
    // Closing in between makes each Open start from a closed menu.
    board->Close();
    Frames(2);
  }
}

// The details' leaderboards button: the cups close, a moment later the leaderboards open on
// the cup's board in the version of its phase, and closing them brings the cups back.
TEST_F(CupsTest, TheDetailsLeaderboardsButtonOpensTheCupsBoardAndComesBackToTheCups) {
  using Leaderboards::LeaderboardCategory;
  const int64_t now = engine::Clock::UtcNowMs();
  // Play starts 3 s from now, and the two advances of 0.1 s below stay well before that.
  AnswerConfig(
      {{"activeCupsData",
        Json::array({Record("lb_highestWeeklyCupPoints",
                            Timetable(now + 1000, now + 2000, now + 3000, now + 4000))})}});
  // Loaded before the menus exist, so they find the cups ready when they open.
  ASSERT_TRUE(LoadConfigs(true));
  Cups::TournamentsMenu* cups = nullptr;
  Leaderboards::UI::LeaderboardsMainMenu* board = nullptr;
  Build([&] {
    GameObject* lb = GameObject::Create("LeaderboardsMainMenu");
    lb->AddComponent<ui::Panel>();
    board = lb->AddComponent<Leaderboards::UI::LeaderboardsMainMenu>();
    GameObject* pageObject = GameObject::Create("Page", &lb->transform());
    pageObject->AddComponent<ui::Panel>();
    board->page = pageObject->AddComponent<Leaderboards::UI::LeaderboardResetTypeTab>();
    GameObject* layerObject = GameObject::Create("StaticLayer");
    layerObject->AddComponent<ui::Panel>();
    // The board is handed to the static layer only; the cups menus get no direct reference to it
    // here.
    layerObject->AddComponent<StaticLayerMenu>()->leaderboardsMainMenu = engine::Ref<Menu>(board);
    GameObject* m = GameObject::Create("TournamentsMenu");
    m->AddComponent<ui::Panel>();
    cups = m->AddComponent<Cups::TournamentsMenu>();
    GameObject* d = GameObject::Create("TournamentDetailsMenu");
    d->AddComponent<ui::Panel>();
    cups->detailsMenu = d->AddComponent<Cups::TournamentDetailsMenu>();
    cups->detailsMenu->b_leaderboards =
        GameObject::Create("Leaderboards", &d->transform())->AddComponent<ui::Button>();
  });
  cups->Open();
  // Picking a cup opens its details while the cups menu itself is open, which is the state the
  // button starts from.
  cups->OnClickTourn(CupTournamentType::weeklyCup);
  Frames(3);
  ASSERT_TRUE(cups->detailsMenu->IsOpen);
  ui::Tap(cups->detailsMenu->b_leaderboards.get());
  // After 0.1 s the cups are closed and the board is not open yet; the next 0.1 s opens it. The
  // pause between the two therefore has to end between 0.1 and 0.2 s after the tap.
  Advance(0.1);
  EXPECT_FALSE(cups->IsOpen);
  EXPECT_FALSE(cups->detailsMenu->IsOpen);
  EXPECT_FALSE(board->IsOpen);
  Advance(0.1);
  ASSERT_TRUE(board->IsOpen);
  EXPECT_EQ(board->page->category, LeaderboardCategory::highestWeeklyCupPoints);
  // Announced, not played yet: the last finished cycle.
  EXPECT_EQ(board->page->TargetVersion, -2);
  // Closing the board is what brings the cups back; nothing else in the test reopens them.
  board->Close();
  Frames(3);
  EXPECT_TRUE(cups->IsOpen);
  // Once only: the next closing of the leaderboards leaves the cups alone.
  cups->Close();
  Frames(2);
  // Opened directly this time, not through the details button, so there is no return to the cups
  // to make.
  board->Open();
  Frames(2);
  board->Close();
  Frames(3);
  EXPECT_FALSE(cups->IsOpen);
}

}  // namespace
