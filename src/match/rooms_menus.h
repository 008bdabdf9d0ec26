#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/match_enums.h"
#include "engine/event.h"
#include "foundation/custom_delegates.h"
#include "foundation/menu.h"
#include "foundation/singleton.h"

class Inventory;
class Player;
class RoomInfo;
class UI_ProfileHolder;
namespace ui {
class Button;
class InputField;
class Label;
class Sprite;
class Toggle;
}  // namespace ui

using RoomsDelegate = std::function<void(const std::vector<std::shared_ptr<RoomInfo>>* rooms)>;

// The menu scene's service for private rooms: lists the rooms others have open, starts a
// new room and joins a listed room on a seat.
class RoomsManager : public SceneSingleton<RoomsManager> {
 public:
  static constexpr int32_t ROOMS_REFRESH_RATE = 7;
  std::vector<std::shared_ptr<RoomInfo>> RoomsCache;

  // The listing answer as rooms: the user's own room and older rooms of the same owner
  // are left out.
  static std::vector<std::shared_ptr<RoomInfo>> ReadListing(const std::string& answer,
                                                            const std::string& localUserId);
  void Req_LoadLobbies(RoomsDelegate del);
  void RequestCreateNewRoom();
  void Req_JoinRoom(const RoomInfo& roomInfo, int32_t seatIndex, const std::string& password);
};

// ---- room widgets

// A seat of a listed room: the player on it, or a join button.
class UI_RoomListPlayerItem : public engine::Component {
 public:
  int32_t seatIndex = 0;
  engine::Ref<engine::GameObject> goPlayer;
  engine::Ref<UI_ProfileHolder> profileHolder;
  engine::Ref<engine::GameObject> goEmpty;
  engine::Ref<ui::Button> b_join;

  void Start() override;
  void UpdateUI(std::shared_ptr<RoomInfo> room, std::shared_ptr<Player> player);
  void OnClickJoin();

 private:
  std::shared_ptr<RoomInfo> _room;
  std::string _shownUserId;
};

// One listed room.
class UI_RoomItem : public engine::Component {
 public:
  engine::Ref<ui::Label> l_name;
  engine::Ref<engine::GameObject> goHasPassword;
  engine::Ref<engine::GameObject> goNoPassword;
  engine::Ref<engine::GameObject> goFreePlay;
  engine::Ref<engine::GameObject> goRestrictedPlay;
  // 5, 10 and 15 seconds.
  std::array<engine::Ref<engine::GameObject>, 3> speedIcons;
  std::array<engine::Ref<UI_RoomListPlayerItem>, 4> seats;
  struct RoomStatusUI {
    ChallengeStatus status = ChallengeStatus::Pending;
    engine::Ref<engine::GameObject> display;
  };
  std::vector<RoomStatusUI> statuses;
  std::array<engine::Ref<ui::Label>, 2> l_scores;

  void UpdateUI(std::shared_ptr<RoomInfo> info);
  const std::shared_ptr<RoomInfo>& Room() const { return _room; }

 private:
  std::shared_ptr<RoomInfo> _room;
};

// A seat inside the room: the player (with the owner's mark and a kick button), an invited
// player not yet in, or an empty seat with an invite button.
class UI_InRoomPlayerIem : public engine::Component {
 public:
  int32_t seatIndex = 0;
  engine::Ref<engine::GameObject> goPlayer;
  engine::Ref<UI_ProfileHolder> profileHolder;
  engine::Ref<engine::GameObject> goOwnerIcon;
  engine::Ref<engine::GameObject> goEmpty;
  engine::Ref<ui::Button> b_invite;
  engine::Ref<engine::GameObject> goInvitePending;
  engine::Ref<engine::GameObject> goDummy;
  engine::Ref<UI_ProfileHolder> dummyProfileHolder;
  engine::Ref<ui::Button> b_kick;
  engine::Ref<ui::Button> b_cancelInvite;

  void Awake() override;
  void UpdatePlayerData(std::shared_ptr<Player> player, bool kickable, bool isMaster);
  void UpdateEmptyData(bool isMaster);
  void OnClickInvite();
  void OnClickCancelInvite();
  void OnClickKickPlayer();
};

// The turn time: 5, 10 or 15 seconds.
class UI_PlaySpeedControl : public engine::Component {
 public:
  engine::Ref<ui::Label> l_seconds;
  std::array<engine::Ref<ui::Toggle>, 3> speedToggles;
  int32_t playSpeed = 10;
  engine::Event<> OnValueChanged;

  void Awake() override;
  void OnSpeedToggleChange();
  void UpdateUIWithSpeed(bool forceToggles);
  void SetSpeed(int32_t speed);

 private:
  bool _forcing = false;
};

// Free play (1) or restricted play (0).
class UI_PlayStyleControl : public engine::Component {
 public:
  engine::Ref<ui::Toggle> tog_freePlay;
  engine::Ref<ui::Toggle> tog_restrictedPlay;
  int32_t isFreePlay = 1;
  engine::Event<> OnValueChanged;

  void OnEnable() override;
  void OnToggleChange();
  void SetFreePlayValue(bool enabled);
  int32_t IsFreePlay() const { return isFreePlay; }
};

// The table backgrounds the user owns, one of which the room uses.
class UI_RoomBgsOptions : public engine::Component {
 public:
  engine::Event<int32_t> OnBackgroundChanged;
  std::vector<int32_t> ownedIndexes;
  int32_t lastSelected = 0;

  void UpdateUI(const Inventory* inventory, int32_t lastSelectedIndex);
  int32_t SelectedRoomBgIndex() const;
  void SetSelectedRoomBgIndex(int32_t index);
  // The carousel centred a background.
  void Centre(int32_t index);

 private:
  int32_t _selected = 0;
};

// ---- menus

class RoomsListMenu;
class InsideRoomMenu;

// The private-rooms screen: the rooms list or the inside of one room.
class RoomsMenu : public Menu {
 public:
  engine::Ref<InsideRoomMenu> insideRoomMenu;
  engine::Ref<RoomsListMenu> roomsListMenu;
  engine::Ref<ui::Button> b_createNewRoom;
  engine::Ref<ui::Button> b_back;

  void Start() override;
  void OpenRoomsList();
  void OpenNewRoom(std::shared_ptr<RoomInfo> roomInfo);
  void OnClickCreateNewRoom();
  void Close() override;
};

// The rooms others have open, refreshed every few seconds.
class RoomsListMenu : public Menu {
 public:
  engine::Ref<engine::GameObject> grid;
  // Makes one room item under the grid (the item template).
  std::function<UI_RoomItem*(engine::Transform& grid)> itemTemplate;
  engine::Ref<engine::GameObject> loadingIndicator;
  engine::Ref<ui::Button> b_refresh;
  std::vector<engine::Ref<UI_RoomItem>> pool;

  void Start() override;
  void Open() override;
  void Close() override;
  void UpdateRoomsContent();
  void OnClickRefresh();
  void DisableLoading();
  void ResetUI() {}
  void Fill(const std::vector<std::shared_ptr<RoomInfo>>& rooms);
  size_t ShownRooms() const;
};

// The inside of a room: four seats and the settings, which only the owner edits; the owner
// starts the game and every member can leave.
class InsideRoomMenu : public Menu {
 public:
  std::array<engine::Ref<UI_InRoomPlayerIem>, 4> seats;
  engine::Ref<ui::Button> b_start;
  engine::Ref<ui::Button> b_leave;
  engine::Ref<ui::Button> b_leaveGoHome;
  engine::Ref<ui::InputField> in_roomName;
  engine::Ref<ui::InputField> in_password;
  engine::Ref<UI_PlaySpeedControl> playSpeed;
  engine::Ref<UI_PlayStyleControl> playStyle;
  engine::Ref<UI_RoomBgsOptions> backgrounds;
  std::vector<engine::Ref<engine::GameObject>> editBlockers;
  std::vector<engine::Ref<engine::GameObject>> ownerOnly;
  engine::Ref<ui::Label> l_createNewRoomHint;
  engine::Ref<ui::Label> l_gameStarts;
  engine::Ref<ui::Label> l_counter;
  engine::Color editableNameColor = engine::Color::white();
  engine::Color disabledNameColor{0.6f, 0.6f, 0.6f, 1};
  engine::Event<> CancelLeavePopup;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Open(std::shared_ptr<RoomInfo> roomInfo);
  void ResetUI();
  void UpdateRoomData(std::shared_ptr<RoomInfo> room, bool gameStarting);
  // Shows a room without the checks of UpdateRoomData (the blank room after leaving).
  void ShowRoom(std::shared_ptr<RoomInfo> room);
  void OnClickStartGame();
  void OnClickLeaveRoom();
  void OnClickLeaveRoomGoHome();
  void HandleSubmitRoomName();
  void HandleSubmitRoomPassword();
  void HandlePlaySpeedChanged();
  void HandlePlayStyleChanged();
  void HandleBgChanged(int32_t bgIndex);
  void OnMasterHitStart(std::shared_ptr<RoomInfo> roomInfo);
  void EnableEditRoomProperties(bool enable);
  // Empty when the name passes; else the error to show.
  static CustomDelegates::ErrorResult ValidateRoomName(const std::string& name);

  const std::shared_ptr<RoomInfo>& ShownRoom() const { return _room; }
  bool GameStarting() const { return _gameStarting; }
  bool EditingEnabled() const { return _editing; }

 private:
  void Leave(bool goHome);
  std::shared_ptr<RoomInfo> _room;
  bool _gameStarting = false;
  bool _editing = false;
};
