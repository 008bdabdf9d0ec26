#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "data/match_enums.h"
#include "engine/game_object.h"
#include "match/challenge.h"

namespace ui {
class Grid;
class Sprite;
}  // namespace ui

// One seat's row of the Sawa reveal.
struct SawaHandData {
  std::vector<engine::Ref<ui::Sprite>> CardsSprites;
  std::vector<engine::Ref<engine::GameObject>> Highlights;
  engine::Ref<ui::Grid> g_cards;
  ::PlayerPos PlayerPos = ::PlayerPos::SOUTH;
};

// After an accepted Sawa claim, every seat's remaining cards are shown for a moment, the
// claimer's highlighted; the popup closes itself 6 seconds after it opened.
class SawaPopup : public engine::Component {
 public:
  static constexpr float kOpenFor = 6.0f;
  static constexpr float kRelayDelay = 0.2f;

  engine::Ref<engine::GameObject> goPanel;
  std::vector<SawaHandData> SawaHandDataPlayers;

  void Awake() override;
  // `playersHands` by table index; each row is the seat the current challenge draws that
  // player at (`playersMap`, the challenge's own when empty).
  void Open(const PlayersHandsArray& playersHands, PlayerPos sawaTakerPos, int32_t sawaTakerIndex,
            const PlayersPosMap& playersMap = {});
  void Close();
  bool IsOpen() const;

 private:
  SawaHandData* RowOf(PlayerPos pos);
};
