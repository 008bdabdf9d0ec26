#pragma once

#include <cstdint>
#include <vector>

#include "data/match_enums.h"
#include "foundation/menu.h"
#include "match/room_ticket_dto.h"

namespace ui {
class Button;
class Label;
class Sprite;
}  // namespace ui

// One room-tier ticket: its entry cost, the level it unlocks at, and the play button that
// starts a match of its tier.
class UI_RoomTicket : public engine::Component {
 public:
  bool autoUpdate = false;
  ::GameType gameType = GameType::playNow;
  // 1 Beginner, 2 Amateur, 3 Pro.
  int32_t roomTicketIndex = 1;
  engine::Ref<ui::Label> l_cost;
  engine::Ref<ui::Label> l_reward;
  engine::Ref<ui::Label> l_requiredLevel;
  engine::Ref<ui::Button> b_play;
  engine::Ref<ui::Sprite> s_locked;

  ::GameType GameType() const { return gameType; }
  int32_t TicketIndex() const { return roomTicketIndex; }
  bool IsLocked() const { return isLocked; }
  bool HasTicket() const { return _roomTicket.has_value(); }

  void Start() override;
  void UpdateData(const RoomTicketDTO& roomTicket, int32_t playerLevel);
  void UpdateSelfData();
  void UpdateCostLabel();
  void UpdateRewardLabel() {}
  void OnClickPlay();

 private:
  std::optional<RoomTicketDTO> _roomTicket;
  bool isLocked = false;
};

// The stake choice of a quick match: one ticket per tier, and a league game.
class RoomTiersSelectionMenu : public Menu {
 public:
  std::vector<engine::Ref<UI_RoomTicket>> roomTicketTiers;
  engine::Ref<ui::Button> b_playLeaguesGame;
  engine::Ref<engine::GameObject> energy;

  void Start() override;
  void Update() override;
  void Open() override;
  void Close() override;
  void UpdateData();
  void OnClickPlayLeagueGame();

 private:
  // The tickets arrive after the menu opened: they are shown once they are there.
  bool _waitingForTickets = false;
};
