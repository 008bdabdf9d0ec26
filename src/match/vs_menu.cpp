/*
 * Drives the versus screen shown from the search for a match until the table is ready. UpdateState
 * feeds an input to the current state object, which returns the next state or null to stay;
 * entering a state then calls back into VsMenu to show or hide its parts. Closing goes through the
 * same machine, and DelayedClose finally hides the screen. VsPlayers fills in the four profiles,
 * and VsMidObjects runs their fly-in as a coroutine. Delayed and repeating work is kept under
 * named timers, which later steps cancel by name.
 */
#include "match/vs_menu.h"

#include <algorithm>
#include <cstdio>

#include "account/local_user_loader.h"
#include "account/user.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/time.h"
#include "foundation/arabic_helper.h"
#include "foundation/home_menu.h"
#include "foundation/timer.h"
#include "match/challenge_manager.h"
#include "match/match_shell.h"
#include "match/player.h"
#include "match/room_info.h"
#include "social/profile/ui_profile_holder.h"
#include "ui/animator.h"
#include "ui/controls.h"
#include "ui/tweener.h"
#include "ui/widget.h"

namespace {

// These names are the timers' identities: the same constant has to be used to start, query and
// cancel one.
constexpr const char* kCountSeconds = "CountSeconds";
constexpr const char* kDelayedClose = "DelayedClose";
constexpr const char* kTips = "ShowTip";
constexpr const char* kWaitingOverlay = "ShowWaitingOverlay";
constexpr const char* kCancelLeave = "CancelLeave";
constexpr const char* kCancelClose = "CancelClose";
constexpr const char* kPlaceholder = "...";

// Pads to two digits without cutting longer numbers: 5 gives "05" and 123 gives "123". The buffer
// holds the longest int32_t, 11 characters with its sign.
std::string TwoDigits(int32_t n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

// ---- the states

class Resetting;
class Closing;

// Shows placeholders until a loaded game arrives. The reset comes first, because it would hide the
// tips that StartTips shows.
class DisplayingDummy : public VsState {
 public:
  VsStateId Id() const override { return VsStateId::DisplayingDummy; }
  void Enter(VsMenu& vs) override {
    vs.ResetToDefaultUI();
    vs.Open();
    vs.DrawPlaceholders();
    vs.StartTips();
  }
  std::unique_ptr<VsState> ProcessTransitions(VsTransitions t) override;
};

// Asks for the fly-in to begin at seat 0, unlike the two preparing states, which begin at the
// local player's seat.
class LoadingGame : public VsState {
 public:
  VsStateId Id() const override { return VsStateId::LoadingGame; }
  void Enter(VsMenu& vs) override {
    vs.ResetToDefaultUI();
    vs.Open();
    vs.DrawRoomPlayers(false);
    vs.StartPlayersAnimation(0);
    vs.StartTips();
    vs.SetCancelAction();
  }
  std::unique_ptr<VsState> ProcessTransitions(VsTransitions t) override;
};

// The reset has to come before ShowMatchmaking: it stops the clock and hides the matchmaking panel
// and cancel button, which are then shown afresh.
class PlayNowWaitingWithTimer : public VsState {
 public:
  VsStateId Id() const override { return VsStateId::PlayNowWaitingWithTimer; }
  void Enter(VsMenu& vs) override {
    vs.Open();
    vs.ResetToDefaultUI();
    vs.ShowMatchmaking(true, true);
    vs.SetCancelAction();
  }
  std::unique_ptr<VsState> ProcessTransitions(VsTransitions t) override;
};

// Looks the same as the plain search, since Enter is inherited, but has its own transitions:
// MatchLocked is ignored here.
class LeaguesWaitingWithTimer : public PlayNowWaitingWithTimer {
 public:
  VsStateId Id() const override { return VsStateId::LeaguesWaitingWithTimer; }
  std::unique_ptr<VsState> ProcessTransitions(VsTransitions t) override;
};

// The gap between pressing play-again and the start of the search, so there is neither a running
// clock nor a cancel button.
class PlayAgainPrePlayNow : public VsState {
 public:
  VsStateId Id() const override { return VsStateId::PlayAgainPrePlayNow; }
  void Enter(VsMenu& vs) override {
    vs.Open();
    vs.ResetToDefaultUI();
    vs.ShowMatchmaking(false, false);
  }
  std::unique_ptr<VsState> ProcessTransitions(VsTransitions t) override;
};

// A match has been found. The search screen stays as it is, but the player can no longer cancel.
class LockingOnMatch : public VsState {
 public:
  VsStateId Id() const override { return VsStateId::LockingOnMatch; }
  void Enter(VsMenu& vs) override { vs.HideCancel(); }
  std::unique_ptr<VsState> ProcessTransitions(VsTransitions t) override;
};

// Follows LockingOnMatch on a screen that is already open, so it changes single parts instead of
// resetting everything.
class PreparingGameStart : public VsState {
 public:
  VsStateId Id() const override { return VsStateId::PreparingGameStart; }
  void Enter(VsMenu& vs) override {
    vs.HideMatchmaking();
    vs.ShowGameStarting();
    vs.DrawRoomPlayers(false);
    vs.StartPlayersAnimation(-1);
    vs.HideCancel();
  }
  std::unique_ptr<VsState> ProcessTransitions(VsTransitions t) override;
};

// Draws the local player in the reserved seat and schedules the waiting overlay, for a player who
// joins while a trick is still being played.
class PreparingJoinMidGame : public VsState {
 public:
  VsStateId Id() const override { return VsStateId::PreparingJoinMidGame; }
  void Enter(VsMenu& vs) override {
    vs.DrawRoomPlayers(true);
    vs.HideMatchmaking();
    vs.StartPlayersAnimation(-1);
    vs.HideCancel();
    vs.ShowGameStarting();
    vs.ScheduleVisibOfWaitingForTrickEnd();
  }
  std::unique_ptr<VsState> ProcessTransitions(VsTransitions t) override;
};

// Passes through at once: Enter calls Close, Close sends None, and None moves the machine on to
// Resetting before Enter returns.
class Closing : public VsState {
 public:
  VsStateId Id() const override { return VsStateId::Closing; }
  void Enter(VsMenu& vs) override { vs.Close(); }
  std::unique_ptr<VsState> ProcessTransitions(VsTransitions t) override;
};

// The resting state and the one the menu starts in. Five inputs begin a new showing; others, None
// among them, leave it unchanged.
class Resetting : public VsState {
 public:
  VsStateId Id() const override { return VsStateId::Resetting; }
  void Enter(VsMenu&) override {}
  std::unique_ptr<VsState> ProcessTransitions(VsTransitions t) override {
    switch (t) {
      case VsTransitions::GameLoaded:
        return std::make_unique<LoadingGame>();
      case VsTransitions::MatchSearchStarted:
        return std::make_unique<PlayNowWaitingWithTimer>();
      case VsTransitions::DummyPlayersInited:
        return std::make_unique<DisplayingDummy>();
      case VsTransitions::LeaguesMatchSearchStarted:
        return std::make_unique<LeaguesWaitingWithTimer>();
      case VsTransitions::PlayAgainPressed:
        return std::make_unique<PlayAgainPrePlayNow>();
      default:
        return nullptr;
    }
  }
};

// As in the other transition functions, null means that the input is ignored and the state stays.
std::unique_ptr<VsState> DisplayingDummy::ProcessTransitions(VsTransitions t) {
  if (t == VsTransitions::GameLoaded) return std::make_unique<LoadingGame>();
  return nullptr;
}
std::unique_ptr<VsState> LoadingGame::ProcessTransitions(VsTransitions t) {
  if (t == VsTransitions::ReadyToClose) return std::make_unique<Closing>();
  return nullptr;
}
std::unique_ptr<VsState> PlayNowWaitingWithTimer::ProcessTransitions(VsTransitions t) {
  if (t == VsTransitions::GameLoaded) return std::make_unique<LoadingGame>();
  if (t == VsTransitions::MatchLocked) return std::make_unique<LockingOnMatch>();
  if (t == VsTransitions::ReadyToClose) return std::make_unique<Closing>();
  return nullptr;
}
std::unique_ptr<VsState> LeaguesWaitingWithTimer::ProcessTransitions(VsTransitions t) {
  if (t == VsTransitions::ReadyToClose) return std::make_unique<Closing>();
  if (t == VsTransitions::GameLoaded) return std::make_unique<LoadingGame>();
  return nullptr;
}
std::unique_ptr<VsState> PlayAgainPrePlayNow::ProcessTransitions(VsTransitions t) {
  if (t == VsTransitions::MatchSearchStarted) return std::make_unique<PlayNowWaitingWithTimer>();
  return nullptr;
}
std::unique_ptr<VsState> LockingOnMatch::ProcessTransitions(VsTransitions t) {
  if (t == VsTransitions::JoinedMidGame) return std::make_unique<PreparingJoinMidGame>();
  if (t == VsTransitions::GameLoaded) return std::make_unique<PreparingGameStart>();
  return nullptr;
}
std::unique_ptr<VsState> PreparingGameStart::ProcessTransitions(VsTransitions t) {
  if (t == VsTransitions::ReadyToClose) return std::make_unique<Closing>();
  return nullptr;
}
std::unique_ptr<VsState> PreparingJoinMidGame::ProcessTransitions(VsTransitions t) {
  if (t == VsTransitions::ReadyToClose) return std::make_unique<Closing>();
  return nullptr;
}
// Accepts whatever input comes, which is how the None sent by Close ends this state.
std::unique_ptr<VsState> Closing::ProcessTransitions(VsTransitions) {
  return std::make_unique<Resetting>();
}

void SetShown(engine::GameObject* g, bool shown) {
  if (g) g->SetActive(shown);
}
template <class C>
void SetShown(const engine::Ref<C>& c, bool shown) {
  if (c) c->gameObject().SetActive(shown);
}

}  // namespace

// ---- VsPlayers

void VsPlayers::DrawPlayers(const RoomInfo& room, bool withReservedSeat) {
  // Players are sorted by seat first. Null entries and seats outside 0 to 3 are skipped, and if
  // two players claim a seat the first in the list keeps it.
  std::array<std::shared_ptr<Player>, 4> bySeat{};
  for (const auto& p : room.PlayersData)
    if (p && p->SeatIndex >= 0 && p->SeatIndex < 4 && !bySeat[p->SeatIndex])
      bySeat[p->SeatIndex] = p;
  for (int seat = 0; seat < 4; ++seat) {
    UI_ProfileHolder* holder = profiles[seat].get();
    if (!holder) continue;
    std::shared_ptr<User> user = bySeat[seat] ? bySeat[seat]->User : nullptr;
    // The local user takes the place of whoever sits in the reserved seat; if nobody is listed
    // there, the seat stays a placeholder.
    if (withReservedSeat && seat == room.ReservedSeatIndex && bySeat[seat])
      user = LocalUserLoader::User;
    if (user)
      holder->UpdateUser(user, true, seat / 2);
    else
      holder->ResetProfile(kPlaceholder);
  }
}

void VsPlayers::DrawPlaceholders() {
  for (auto& holder : profiles)
    if (holder) holder->ResetProfile(kPlaceholder);
}

void VsPlayers::ClearProfiles() {
  for (auto& holder : profiles)
    if (holder) holder->ResetProfile("");
}

// ---- VsMidObjects

std::array<int32_t, 4> VsMidObjects::AnimationOrder(int32_t s) {
  // Covers a negative result from a seat lookup as well, so the order can be used as array indexes
  // without further checks.
  if (s < 0 || s > 3) s = 0;
  const int32_t mate = (s + 2) % 4;
  const int32_t other = (s + 1) % 4;
  const int32_t otherMate = (other + 2) % 4;
  // The starting seat, its partner, then the other pair with the lower seat first. Seat 1 gives
  // {1, 3, 0, 2} and seat 3 gives {3, 1, 0, 2}.
  return {s, mate, std::min(other, otherMate), std::max(other, otherMate)};
}

// The camera shakes when the versus sign or a player's tween finishes, so it is the landing and
// not the start that triggers it.
void VsMidObjects::Awake() {
  auto shake = [this] { Shake(); };
  if (vsTween) vsTween->onFinished->Add(this, shake, "Shake");
  for (auto& t : playerTweens)
    if (t) t->onFinished->Add(this, shake, "Shake");
}

void VsMidObjects::Shake() {
  if (cameraAnimator) cameraAnimator->SetTrigger("shake");
}

bool VsMidObjects::IsAnimating() const {
  return _isRunning;
}

// Puts the tweens back at their start and disables them, so nothing moves until FlyIn plays them.
void VsMidObjects::ResetTweens() {
  if (vsTween) {
    vsTween->ResetToBeginning();
    vsTween->SetEnabled(false);
  }
  for (auto& t : playerTweens) {
    if (!t) continue;
    t->ResetToBeginning();
    t->SetEnabled(false);
  }
}

void VsMidObjects::StartAnimation(int32_t startSeat) {
  // A fly-in under way is left alone: changing the order now would mix two sequences, as the
  // coroutine reads it step by step.
  if (_isRunning) return;
  OrderedPlayerIndexesToAnimate = AnimationOrder(startSeat);
  _isRunning = true;
  StartCoroutine(FlyIn(), "FlyIn");
}

// One pair flies in, then the versus sign, then the other pair, with betweenObjsTweensDelays
// giving the four pauses between these five starts.
engine::Routine VsMidObjects::FlyIn() {
  auto fly = [this](int32_t seat) {
    if (auto& t = playerTweens[seat]) t->PlayForward();
  };
  co_await engine::WaitForSeconds(0.1);
  fly(OrderedPlayerIndexesToAnimate[0]);
  co_await engine::WaitForSeconds(betweenObjsTweensDelays[0]);
  fly(OrderedPlayerIndexesToAnimate[1]);
  co_await engine::WaitForSeconds(betweenObjsTweensDelays[1]);
  if (vsTween) vsTween->PlayForward();
  co_await engine::WaitForSeconds(betweenObjsTweensDelays[2]);
  fly(OrderedPlayerIndexesToAnimate[2]);
  co_await engine::WaitForSeconds(betweenObjsTweensDelays[3]);
  fly(OrderedPlayerIndexesToAnimate[3]);
  // Cleared once the last tween has been started, so IsAnimating can be false while that tween is
  // still moving.
  _isRunning = false;
}

// ---- WaitingForTrickEndMenu

void WaitingForTrickEndMenu::Open(int32_t roomBgIndex) {
  UpdateBackground(roomBgIndex);
  IsOpen = true;
  gameObject().SetActive(true);
}

void WaitingForTrickEndMenu::Close() {
  IsOpen = false;
  gameObject().SetActive(false);
}

void WaitingForTrickEndMenu::UpdateBackground(int32_t index) {
  // -1 means no background was given, and the one set before stays.
  if (index == -1) return;
  backgroundIndex = index;
  engine::Debug::Log("Waiting overlay background roomBg_" + TwoDigits(index));
}

// ---- VsMenu

void VsMenu::Awake() {
  Singleton<VsMenu>::Awake();
  // Just the instance that the singleton keeps sets itself up; a duplicate stops here without a
  // state or click handler.
  if (!IsInstance()) return;
  _state = std::make_shared<Resetting>();
  if (b_cancel)
    b_cancel->onClick->Add(
        this, [this] { OnClickCancel(); }, "OnClickCancel");
  SetAlpha(0);
}

// After this CurrentState reports Resetting, as it does whenever there is no state.
void VsMenu::OnDestroy() {
  _state.reset();
}

VsStateId VsMenu::CurrentState() const {
  return _state ? _state->Id() : VsStateId::Resetting;
}

bool VsMenu::IsClosePending() const {
  return IsInvoking(kDelayedClose);
}

// LockingOnMatch does not count, because by then a match has been found.
bool VsMenu::IsSearchRunning() const {
  switch (CurrentState()) {
    case VsStateId::PlayNowWaitingWithTimer:
    case VsStateId::LeaguesWaitingWithTimer:
    case VsStateId::PlayAgainPrePlayNow:
      return true;
    default:
      return false;
  }
}

void VsMenu::UpdateState(VsTransitions transition, std::shared_ptr<RoomInfo> roomInfo,
                         const std::string& title) {
  // Replaced on each call, with null too and even if the input is refused, and before Enter, since
  // the entered state draws from it. An empty title, by contrast, keeps the old one.
  _room = std::move(roomInfo);
  if (!title.empty()) {
    _title = title;
    if (l_title) ArabicHelper::AssignKeyToLabel(l_title.get(), _title);
  }
  // Lets inputs arrive when no state object exists, such as before Awake.
  if (!_state) _state = std::make_shared<Resetting>();
  if (auto next = _state->ProcessTransitions(transition)) {
    // Entering may send another input (Closing does): the entered state stays alive until
    // its entry is over.
    std::shared_ptr<VsState> entered(std::move(next));
    _state = entered;
    engine::Debug::Log("Versus screen: " + std::string(EnumToString(entered->Id())));
    entered->Enter(*this);
  }
}

void VsMenu::Open() {
  // A close that was put off must not hide a screen that is wanted again.
  CancelInvoke(kDelayedClose);
  if (IsOpened) {
    // Reopened after the time limit stopped the count: the count starts again.
    if (!IsInvoking(kCountSeconds)) {
      // Moves the reference time back so the count goes on where it stood: with 40 seconds counted
      // at time 500 it becomes 460, and the tick at 501 gives 41.
      _openedAt = engine::Time::timeAsDouble() - _openedForSeconds;
      InvokeRepeating(kCountSeconds, 1, 1, [this] { CountSecond(); });
    }
    return;
  }
  IsOpened = true;
  // The count is the whole seconds since the opening.
  InvokeRepeating(kCountSeconds, 1, 1, [this] { CountSecond(); });
  SetAlpha(1);
}

void VsMenu::CountSecond() {
  _openedForSeconds = std::max(_openedForSeconds + 1,
                               static_cast<int32_t>(engine::Time::timeAsDouble() - _openedAt));
  // A limit of -1 means the screen is not closed by time.
  if (MAX_SECS_TO_CLOSE == -1 || _openedForSeconds < MAX_SECS_TO_CLOSE) return;
  CancelInvoke(kCountSeconds);
  if (IsSearchRunning()) {
    // Closing the screen on a search would leave the search running with nothing on the
    // screen to give it up: the search ends with the screen.
    engine::Debug::LogWarning("Versus screen: no match found in time, the search ends");
    LeaveSearch();
    PostVsMenuCancel();
    return;
  }
  Close();
}

void VsMenu::Close() {
  // Completes a Closing state by moving it to Resetting. The other states ignore None, so calling
  // Close from them changes no state here.
  UpdateState(VsTransitions::None);
  if (!IsOpened) return;
  if (elapsedTimer) elapsedTimer->StopCounting();
  _title.clear();
  if (l_title) l_title->SetText("");
  // A close already scheduled keeps its time instead of being scheduled again.
  if (IsInvoking(kDelayedClose)) return;
  const float openedFor = static_cast<float>(_openedForSeconds);
  if (openedFor < MIN_SECS_TO_CLOSE_AFTER)
    Invoke(kDelayedClose, MIN_SECS_TO_CLOSE_AFTER, [this] { DelayedClose(); });
  else
    DelayedClose();
}

// The actual hiding. It also stops the count and the tips and sets the count back to zero, so that
// nothing is carried over to the next opening.
void VsMenu::DelayedClose() {
  CancelInvoke(kDelayedClose);
  IsOpened = false;
  SetAlpha(0);
  CancelInvoke(kCountSeconds);
  CancelInvoke(kTips);
  _openedForSeconds = 0;
  if (players) players->ClearProfiles();
  SetShown(l_tips, false);
  SetShown(goMatchmaking.get(), false);
  SetShown(b_cancel, false);
  SetShown(l_gameStarting, false);
}

void VsMenu::SetAlpha(float alpha) {
  if (panel) panel->alpha = alpha;
}

void VsMenu::LeaveSearch() {
  if (auto* manager = ChallengeManager::Instance()) manager->ForceLeaveFromVs();
}

void VsMenu::OnClickCancel() {
  // Disabled before anything else, so a second press cannot start another leave while this one is
  // running.
  if (b_cancel) b_cancel->SetIsEnabled(false);
  if (auto* layer = StaticLayerMenu::Current()) {
    // On the home menu the search is left and the screen closed within this click. Without it, the
    // leave comes after 0.5 seconds and the close 2 seconds later, 2.5 seconds after the press.
    LeaveSearch();
    layer->OnClickHome();
    PostVsMenuCancel();
    MatchShell::EndHomeOnboarding(true);
    return;
  }
  MatchShell::EndHomeOnboarding(false);
  Invoke(kCancelLeave, 0.5f, [this] {
    LeaveSearch();
    // Repeated because a ResetToDefaultUI during the half second would have enabled the button
    // again.
    if (b_cancel) b_cancel->SetIsEnabled(false);
    Invoke(kCancelClose, 2.0f, [this] { PostVsMenuCancel(); });
  });
}

// Ends the showing from whatever state it is in. The count is zeroed first, so the Close that
// follows sees an open time of 0.
void VsMenu::PostVsMenuCancel() {
  _openedForSeconds = 0;
  _openedAt = engine::Time::timeAsDouble();
  if (b_cancel) b_cancel->SetIsEnabled(false);
  // From a search this runs Closing, Close and Resetting in one go, so the check below finds
  // Resetting and does nothing more.
  UpdateState(VsTransitions::ReadyToClose);
  // A state that takes no ReadyToClose (a play-again before its search) still closes.
  if (IsOpened && CurrentState() != VsStateId::Resetting) {
    // Set before Close, which sends None, so the machine is already at rest and ready for a new
    // search.
    _state = std::make_shared<Resetting>();
    Close();
  }
}

void VsMenu::SetCameraActive(bool active) {
  SetShown(goLoadingCamera.get(), active);
}

void VsMenu::StartPlayersAnimation(int32_t forceStartFromIndex) {
  if (!midObjects) return;
  int32_t seat = forceStartFromIndex;
  // -1 asks for the local player's seat. With no room or no user yet, seat 0 is used.
  if (seat == -1) {
    seat = _room && LocalUserLoader::User ? _room->GetSeatIndexOfPlayerID(LocalUserLoader::User->ID)
                                          : 0;
  }
  midObjects->StartAnimation(seat);
}

void VsMenu::ScheduleVisibOfWaitingForTrickEnd() {
  // The next ResetToDefaultUI cancels this timer, so the overlay does not come up over a new
  // showing.
  Invoke(kWaitingOverlay, 3.0f, [this] { ShowWaitingOverlay(true); });
}

// The overlay and the middle objects take turns: showing one hides the other. Without a room there
// is no background index, so a request to show changes nothing.
void VsMenu::ShowWaitingOverlay(bool show) {
  if (!waitingForTrickEnd) return;
  if (show) {
    if (!_room) return;
    waitingForTrickEnd->Open(_room->BackgroundIndex);
    SetShown(goMidObjects.get(), false);
  } else {
    // The object's own active flag is tested too, since it can be active without Open having been
    // called.
    if (waitingForTrickEnd->IsOpen || waitingForTrickEnd->gameObject().activeSelf())
      waitingForTrickEnd->Close();
    SetShown(goMidObjects.get(), true);
  }
}

// Brings the parts to a known start, so a state calls it before showing its own; calling it
// afterwards would hide them again.
void VsMenu::ResetToDefaultUI() {
  if (b_cancel) b_cancel->SetIsEnabled(true);
  SetShown(goMidObjects.get(), true);
  if (midObjects) midObjects->ResetTweens();
  SetShown(l_tips, false);
  CancelInvoke(kTips);
  SetShown(l_gameStarting, false);
  SetShown(b_cancel, false);
  SetShown(goMatchmaking.get(), false);
  if (elapsedTimer) {
    elapsedTimer->StopCounting();
    elapsedTimer->ResetUI();
  }
  // Cancelled before the overlay is hidden, so a timer left from an earlier showing cannot bring
  // it back.
  CancelInvoke(kWaitingOverlay);
  ShowWaitingOverlay(false);
}

std::string VsMenu::EstimatedTimeText(int32_t seconds) {
  return TwoDigits(seconds);
}

// Relies on an earlier reset to have stopped the clock; without withClock it is left untouched. An
// estimate of 5 seconds is shown as "05".
void VsMenu::ShowMatchmaking(bool withClock, bool cancelButton) {
  SetShown(goMatchmaking.get(), true);
  if (smallAvatar && LocalUserLoader::User) smallAvatar->UpdateUser(LocalUserLoader::User, true, 0);
  SetCancelVisible(cancelButton);
  if (l_estimatedTime)
    ArabicHelper::AssignKeyToLabel(l_estimatedTime.get(), "CMN_X_SECONDS",
                                   {EstimatedTimeText(estimatedMatchWaiting)});
  if (withClock && elapsedTimer) elapsedTimer->StartCountingUp();
}

void VsMenu::HideMatchmaking() {
  SetShown(goMatchmaking.get(), false);
}

void VsMenu::ShowGameStarting() {
  SetShown(l_gameStarting, true);
}

void VsMenu::DrawRoomPlayers(bool withReservedSeat) {
  // Without a room the profiles drawn earlier stay as they are.
  if (players && _room) players->DrawPlayers(*_room, withReservedSeat);
}

void VsMenu::DrawPlaceholders() {
  if (players) players->DrawPlaceholders();
}

void VsMenu::StartTips() {
  SetShown(l_tips, true);
  // Running tips keep their rhythm. A fresh timer has no initial delay, so the first tip does not
  // wait for the interval.
  if (IsInvoking(kTips)) return;
  InvokeRepeating(kTips, 0, displayTipsEvery, [this] { ShowTip(); });
}

void VsMenu::ShowTip() {
  // The timer stops itself if it outlives the screen.
  if (!IsOpened) {
    CancelInvoke(kTips);
    return;
  }
  // Keeps the upper bound at 1 or more when tipsNum is 0 or 1.
  const int32_t bound = std::max(1, tipsNum - 1);
  const int32_t i = engine::Random::Range(0, bound);
  // Index 3 gives the key "CMN_TIP_03".
  if (l_tips) ArabicHelper::AssignKeyToLabel(l_tips.get(), "CMN_TIP_" + TwoDigits(i));
}

// Stores the action without running it. The search is left before the screen closes, in the same
// order as when the time limit ends it.
void VsMenu::SetCancelAction() {
  OnClickCancelAction = [this] {
    LeaveSearch();
    PostVsMenuCancel();
  };
}

// Changes visibility alone; whether the button reacts is set separately through SetIsEnabled.
void VsMenu::SetCancelVisible(bool visible) {
  SetShown(b_cancel, visible);
}
