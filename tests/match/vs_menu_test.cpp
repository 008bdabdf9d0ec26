// The versus screen as the program builds it: its state machine, its timings on the
// engine's clock and the players' fly-in.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "account/local_user_loader.h"
#include "account/user.h"
#include "app/scenes/scenes.h"
#include "foundation/timer.h"
#include "match/match_shell.h"
#include "match/player.h"
#include "match/room_info.h"
#include "match/vs_menu.h"
#include "social/profile/ui_profile_holder.h"
#include "support/engine_fixture.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace {

using T = VsTransitions;
using S = VsStateId;

// Holds the screen that the program's own scene code builds, and the room handed over with each
// input. `room` stays null until a test sets it, so a test can drive the state machine without any
// players.
class VsMenuTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    MatchShell::Reset();
    Build([] { app::scenes::AddVsScreen(); });
    Frames(1);
    vs = VsMenu::Instance();
    // A fatal failure in SetUp keeps the test body from running, so no test ever uses a null `vs`.
    ASSERT_NE(vs, nullptr);
  }
  void TearDown() override { LocalUserLoader::User.reset(); }

  // Drives the screen into `state` through the inputs that lead there.
  void Reach(const std::vector<T>& inputs) {
    // Each input carries the current `room`. A test that wants another room, or none, for a single
    // step calls UpdateState itself.
    for (T t : inputs) vs->UpdateState(t, room);
  }

  // Half the alpha decides, so a screen that is still fading counts as shown until it drops to
  // 0.5.
  bool Shown() const { return vs->panel->alpha > 0.5f; }

  // Fills four seats, with even seats on team_1 and odd ones on team_2. Room("me", 3) gives the
  // ids p0, p1, p2 and me; the names follow the seat, so the local player is called name3 there.
  std::shared_ptr<RoomInfo> Room(const std::string& localId, int localSeat) {
    auto r = std::make_shared<RoomInfo>("lobby-1", GameType::playNow);
    for (int seat = 0; seat < 4; ++seat) {
      const std::string id = seat == localSeat ? localId : "p" + std::to_string(seat);
      auto user = std::make_shared<User>(id, "name" + std::to_string(seat), AITypes::none, 0);
      r->PlayersData.push_back(
          std::make_shared<Player>(user, seat, seat % 2 ? "team_2" : "team_1", false));
    }
    return r;
  }

  VsMenu* vs = nullptr;
  std::shared_ptr<RoomInfo> room;
};

TEST_F(VsMenuTest, InputsLeadFromStateToState) {
  struct Case {
    std::vector<T> path;
    S expected;
  };
  // The same input can lead to different states: GameLoaded gives LoadingGame straight after a
  // search, but PreparingGameStart once the match is locked. Other paths end with an input that
  // must change nothing, such as ReadyToClose while LockingOnMatch.
  const std::vector<Case> cases = {
      {{T::ReadyToClose}, S::Resetting},
      {{T::MatchSearchStarted}, S::PlayNowWaitingWithTimer},
      {{T::MatchSearchStarted, T::GameLoaded}, S::LoadingGame},
      {{T::MatchSearchStarted, T::MatchLocked}, S::LockingOnMatch},
      {{T::MatchSearchStarted, T::MatchLocked, T::ReadyToClose}, S::LockingOnMatch},
      {{T::MatchSearchStarted, T::MatchLocked, T::GameLoaded}, S::PreparingGameStart},
      {{T::MatchSearchStarted, T::MatchLocked, T::JoinedMidGame}, S::PreparingJoinMidGame},
      {{T::MatchSearchStarted, T::MatchLocked, T::GameLoaded, T::ReadyToClose}, S::Resetting},
      {{T::LeaguesMatchSearchStarted, T::MatchLocked}, S::LeaguesWaitingWithTimer},
      {{T::PlayAgainPressed, T::MatchSearchStarted}, S::PlayNowWaitingWithTimer},
      {{T::PlayAgainPressed, T::ReadyToClose}, S::PlayAgainPrePlayNow},
      {{T::DummyPlayersInited, T::GameLoaded, T::ReadyToClose}, S::Resetting},
      {{T::GameLoaded, T::MatchLocked}, S::LoadingGame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.path.size()) + " inputs, expecting " +
                 std::string(EnumToString(c.expected)));
    Reach(c.path);
    EXPECT_EQ(vs->CurrentState(), c.expected);
    // Back to the start for the next path.
    vs->PostVsMenuCancel();
    // A close can wait up to three seconds, so four let it finish; one still pending would reach
    // into the next path.
    Advance(4);
    // Fatal, because the later paths are only meaningful from Resetting.
    ASSERT_EQ(vs->CurrentState(), S::Resetting);
  }
}

TEST_F(VsMenuTest, TheSearchShowsItsClockAndCancelThenTheFoundPlayers) {
  LocalUserLoader::User = std::make_shared<User>("me", "Me", AITypes::none, 0);
  // No room exists during a search, so null is passed. The label is expected to show the title key
  // itself.
  vs->UpdateState(T::MatchSearchStarted, nullptr, "VS_TITLE_playNow");
  Advance(0.1);
  EXPECT_TRUE(vs->IsOpened);
  EXPECT_TRUE(Shown());
  EXPECT_TRUE(vs->goMatchmaking->activeSelf());
  EXPECT_TRUE(vs->b_cancel->gameObject().activeSelf());
  EXPECT_EQ(vs->l_title->text, "VS_TITLE_playNow");
  EXPECT_TRUE(vs->elapsedTimer->IsCountingUp());
  EXPECT_EQ(VsMenu::EstimatedTimeText(vs->estimatedMatchWaiting), "30");

  // The id has to match the signed-in user, since the fly-in looks up its starting seat by it.
  // Seat 3 then leads, followed by its teammate in seat 1.
  room = Room("me", 3);
  vs->UpdateState(T::MatchLocked, room);
  EXPECT_FALSE(vs->b_cancel->gameObject().activeSelf());
  vs->UpdateState(T::GameLoaded, room);
  EXPECT_EQ(vs->CurrentState(), S::PreparingGameStart);
  EXPECT_FALSE(vs->goMatchmaking->activeSelf());
  EXPECT_TRUE(vs->l_gameStarting->gameObject().activeSelf());
  // The fly-in starts from the local user's seat.
  EXPECT_EQ(vs->midObjects->OrderedPlayerIndexesToAnimate, (std::array<int32_t, 4>{3, 1, 0, 2}));
  EXPECT_TRUE(vs->midObjects->IsAnimating());
  // The steps add up to 2.7 s, by which time the whole fly-in must be over.
  Advance(0.1 + 0.5 + 0.3 + 0.8 + 0.5 + 0.5);
  EXPECT_FALSE(vs->midObjects->IsAnimating());
  EXPECT_EQ(vs->players->profiles[2]->l_playerName->text, "name2");
}

TEST_F(VsMenuTest, AClosingScreenStaysAtLeastThreeSecondsAndReopeningKeepsItsCount) {
  // A close 1 s after opening fades out 3 s later; a second close schedules nothing more.
  vs->UpdateState(T::MatchSearchStarted);
  Advance(1);
  vs->Close();
  EXPECT_TRUE(vs->IsClosePending());
  Advance(2);
  // This second close comes 2 s after the first. If it restarted the three-second wait, the screen
  // would still be open at the check 1.1 s later.
  vs->Close();
  EXPECT_TRUE(vs->IsOpened);
  Advance(1.1);
  EXPECT_FALSE(vs->IsOpened);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(vs->OpenedForSeconds(), 0);

  // A close after 5 s fades out at once.
  vs->PostVsMenuCancel();
  vs->UpdateState(T::MatchSearchStarted);
  Advance(5);
  vs->Close();
  // Read without moving the clock: after 5 s the three-second minimum is already met, so nothing
  // is left to wait for.
  EXPECT_FALSE(vs->IsOpened);

  // Opening while a close is pending cancels the close; the seconds go on counting.
  vs->PostVsMenuCancel();
  vs->UpdateState(T::MatchSearchStarted);
  Advance(1);
  vs->Close();
  // Taken from the screen rather than written as 1, so the test asks only that Open() keeps the
  // count, whatever it was.
  const int32_t counted = vs->OpenedForSeconds();
  vs->Open();
  EXPECT_FALSE(vs->IsClosePending());
  // Five seconds are well past the three-second wait, so a close that survived Open() would show
  // here.
  Advance(5);
  EXPECT_TRUE(vs->IsOpened);
  EXPECT_EQ(vs->OpenedForSeconds(), counted + 5);
}

TEST_F(VsMenuTest, SixtySecondsCloseTheScreenAndNeverLeaveASearchBehind) {
  // A search nobody answered: the screen closes and the search ends with it.
  vs->UpdateState(T::MatchSearchStarted);
  Advance(59.5);
  EXPECT_TRUE(vs->IsOpened);
  // 60.5 s in all, just past the limit. The state is checked now, the screen only after another
  // 3.1 s, since its close may be delayed.
  Advance(1);
  EXPECT_EQ(vs->CurrentState(), S::Resetting);
  EXPECT_TRUE(LogContains("no match found in time, the search ends"));
  Advance(3.1);
  EXPECT_FALSE(vs->IsOpened);

  // A match being loaded: the screen fades out but its state stays.
  ClearLog();
  vs->UpdateState(T::GameLoaded, Room("me", 0));
  Advance(61);
  EXPECT_FALSE(vs->IsOpened);
  EXPECT_EQ(vs->CurrentState(), S::LoadingGame);
  // Relies on the ClearLog() above: the first half of the test wrote this very message.
  EXPECT_FALSE(LogContains("the search ends"));
}

// The seat itself comes first, then its teammate two seats away, then the opponents in rising
// order: seat 3 gives 3, 1, 0, 2.
TEST_F(VsMenuTest, FlyInOrderStartsWithTheSeatAndItsTeammate) {
  const std::vector<std::pair<int, std::array<int32_t, 4>>> cases = {
      {0, {0, 2, 1, 3}}, {1, {1, 3, 0, 2}}, {2, {2, 0, 1, 3}}, {3, {3, 1, 0, 2}}};
  for (const auto& [seat, order] : cases) EXPECT_EQ(VsMidObjects::AnimationOrder(seat), order);

  // A user who is not in the room is animated as seat 0.
  LocalUserLoader::User = std::make_shared<User>("stranger", "S", AITypes::none, 0);
  room = Room("someone", 2);
  Reach({T::MatchSearchStarted, T::MatchLocked, T::GameLoaded});
  EXPECT_EQ(vs->midObjects->OrderedPlayerIndexesToAnimate, (std::array<int32_t, 4>{0, 2, 1, 3}));
}

TEST_F(VsMenuTest, TheWaitingOverlayNeedsAKeptRoom) {
  room = Room("me", 1);
  Reach({T::MatchSearchStarted, T::MatchLocked, T::JoinedMidGame});
  Advance(3.1);
  EXPECT_TRUE(vs->waitingForTrickEnd->IsOpen);
  EXPECT_FALSE(vs->goMidObjects->activeSelf());

  vs->PostVsMenuCancel();
  Advance(4);
  room = Room("me", 1);
  Reach({T::MatchSearchStarted, T::MatchLocked});
  // Only this last input comes without a room. The one given with MatchLocked is not enough to
  // open the overlay.
  vs->UpdateState(T::JoinedMidGame, nullptr);
  Advance(3.1);
  EXPECT_FALSE(vs->waitingForTrickEnd->IsOpen);
}

}  // namespace
