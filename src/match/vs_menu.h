#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "data/enum_names.h"
#include "engine/game_object.h"
#include "foundation/singleton.h"
#include "match/vs_transitions.h"

class RoomInfo;
class Timer;
class UI_ProfileHolder;
class VsMenu;
namespace ui {
class Animator;
class Button;
class Label;
class Panel;
class Texture;
class Tweener;
}  // namespace ui

// The states of the versus screen.
enum class VsStateId : int32_t {
  Resetting,
  DisplayingDummy,
  LoadingGame,
  PlayNowWaitingWithTimer,
  LeaguesWaitingWithTimer,
  PlayAgainPrePlayNow,
  LockingOnMatch,
  PreparingGameStart,
  PreparingJoinMidGame,
  Closing,
};
inline constexpr EnumEntry<VsStateId> kVsStateIdNames[] = {
    ENUM_ENTRY(VsStateId, Resetting),
    ENUM_ENTRY(VsStateId, DisplayingDummy),
    ENUM_ENTRY(VsStateId, LoadingGame),
    ENUM_ENTRY(VsStateId, PlayNowWaitingWithTimer),
    ENUM_ENTRY(VsStateId, LeaguesWaitingWithTimer),
    ENUM_ENTRY(VsStateId, PlayAgainPrePlayNow),
    ENUM_ENTRY(VsStateId, LockingOnMatch),
    ENUM_ENTRY(VsStateId, PreparingGameStart),
    ENUM_ENTRY(VsStateId, PreparingJoinMidGame),
    ENUM_ENTRY(VsStateId, Closing),
};
constexpr std::span<const EnumEntry<VsStateId>> EnumEntries(VsStateId) {
  return kVsStateIdNames;
}

// One state of the versus screen: what it shows when entered, and the state an input leads
// to (none: the state stays).
class VsState {
 public:
  virtual ~VsState() = default;
  virtual VsStateId Id() const = 0;
  virtual void Enter(VsMenu& vsLoading) = 0;
  virtual std::unique_ptr<VsState> ProcessTransitions(VsTransitions transition) = 0;
};

// The four profiles of the versus screen, index = seat.
class VsPlayers : public engine::Component {
 public:
  std::array<engine::Ref<UI_ProfileHolder>, 4> profiles;

  // The room's players on their seats; an empty seat shows "...". With the reserved seat,
  // the player on the room's reserved seat shows the signed-in user.
  void DrawPlayers(const RoomInfo& room, bool withReservedSeat);
  void DrawPlaceholders();
  void ClearProfiles();
};

// The fly-in: the four players one after another with the "VS" word in between, each
// shaking the camera when it lands.
class VsMidObjects : public engine::Component {
 public:
  engine::Ref<ui::Animator> cameraAnimator;
  engine::Ref<ui::Tweener> vsTween;
  std::array<engine::Ref<ui::Tweener>, 4> playerTweens;
  std::array<float, 4> betweenObjsTweensDelays{0.5f, 0.3f, 0.8f, 0.5f};
  std::array<int32_t, 4> OrderedPlayerIndexesToAnimate{0, 2, 1, 3};

  // The start seat, its teammate, then the other team's two seats in increasing order.
  static std::array<int32_t, 4> AnimationOrder(int32_t startSeat);
  void StartAnimation(int32_t startSeat);
  bool IsAnimating() const;
  // The tweens back at their start.
  void ResetTweens();
  void Awake() override;

 private:
  engine::Routine FlyIn();
  void Shake();
  bool _isRunning = false;
};

// The overlay shown over the table background while a match joined mid-game waits for
// its trick to end.
class WaitingForTrickEndMenu : public engine::Component {
 public:
  engine::Ref<ui::Texture> backgroundTexture;
  bool IsOpen = false;
  int32_t backgroundIndex = -1;

  void Open(int32_t roomBgIndex);
  void Close();
  // For an index other than -1 the content asset "roomBg_NN" becomes the background.
  void UpdateBackground(int32_t index);
};

// The versus screen: from "play" to the first view of the table. It shows the search (the
// user's small avatar, the estimated wait and a running clock, a cancel button), then the
// players flying in, tips, and for a match joined mid-game a waiting overlay. Other parts
// of the match flow drive it with UpdateState. One for the whole app.
class VsMenu : public Singleton<VsMenu> {
 public:
  // ---- timings (scene settings)
  float MIN_SECS_TO_CLOSE_AFTER = 3;
  // -1: never closes by itself.
  int32_t MAX_SECS_TO_CLOSE = 60;
  float displayTipsEvery = 4;
  int32_t tipsNum = 4;
  int32_t estimatedMatchWaiting = 30;

  // ---- scene objects
  engine::Ref<ui::Panel> panel;
  engine::Ref<ui::Button> b_cancel;
  engine::Ref<ui::Label> l_title;
  engine::Ref<ui::Label> l_gameStarting;
  engine::Ref<ui::Label> l_tips;
  engine::Ref<engine::GameObject> goMatchmaking;
  engine::Ref<UI_ProfileHolder> smallAvatar;
  engine::Ref<ui::Label> l_estimatedTime;
  engine::Ref<Timer> elapsedTimer;
  engine::Ref<engine::GameObject> goLoadingCamera;
  engine::Ref<engine::GameObject> goMidObjects;
  engine::Ref<VsMidObjects> midObjects;
  engine::Ref<VsPlayers> players;
  engine::Ref<WaitingForTrickEndMenu> waitingForTrickEnd;

  // ---- state
  bool IsOpened = false;
  int32_t OpenedForSeconds() const { return _openedForSeconds; }
  VsStateId CurrentState() const;
  const std::shared_ptr<RoomInfo>& Room() const { return _room; }
  const std::string& Title() const { return _title; }
  // Set by the waiting states: leave the search, then close.
  std::function<void()> OnClickCancelAction;
  bool IsClosePending() const;
  // Whether the screen stands for a search that the user can still give up.
  bool IsSearchRunning() const;

  void Awake() override;
  void OnDestroy() override;

  void UpdateState(VsTransitions transition, std::shared_ptr<RoomInfo> roomInfo = nullptr,
                   const std::string& title = {});
  void Open();
  void Close();
  void OnClickCancel();
  void PostVsMenuCancel();
  void SetCameraActive(bool active);
  void StartPlayersAnimation(int32_t forceStartFromIndex);
  void ScheduleVisibOfWaitingForTrickEnd();

  // ---- what the states show
  void ResetToDefaultUI();
  void ShowMatchmaking(bool withClock, bool cancelButton);
  void HideMatchmaking();
  void ShowGameStarting();
  void DrawRoomPlayers(bool withReservedSeat);
  void DrawPlaceholders();
  void StartTips();
  void SetCancelAction();
  void SetCancelVisible(bool visible);
  void HideCancel() { SetCancelVisible(false); }

  static std::string EstimatedTimeText(int32_t seconds);

 private:
  void CountSecond();
  void DelayedClose();
  void ShowTip();
  void LeaveSearch();
  void ShowWaitingOverlay(bool show);
  void SetAlpha(float alpha);

  std::shared_ptr<VsState> _state;
  std::shared_ptr<RoomInfo> _room;
  std::string _title;
  int32_t _openedForSeconds = 0;
  double _openedAt = 0;
};
