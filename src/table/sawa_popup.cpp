/*
 * Fills one row of card sprites per seat, shows the panel and closes it by timer. Open translates
 * each table index to a seat through the map, finds that seat's row and sets its slots.
 */
#include "table/sawa_popup.h"

#include "match/card_ref.h"
#include "match/challenge_manager.h"
#include "table/cards_helper.h"
#include "ui/layout.h"
#include "ui/widget.h"

void SawaPopup::Awake() {
  Close();
}

// Returns the first row set up for the seat, or null, in which case Open skips that player.
SawaHandData* SawaPopup::RowOf(PlayerPos pos) {
  for (auto& row : SawaHandDataPlayers)
    if (row.PlayerPos == pos) return &row;
  return nullptr;
}

void SawaPopup::Open(const PlayersHandsArray& playersHands, PlayerPos sawaTakerPos, int32_t,
                     const PlayersPosMap& playersMap) {
  if (goPanel) goPanel->SetActive(true);
  PlayersPosMap map = playersMap;
  if (map.empty())
    if (auto* manager = ChallengeManager::Instance())
      if (auto challenge = manager->CurrentChallenge()) map = challenge->PlayersMap;
  for (int32_t i = 0; i < 4; ++i) {
    const auto seat = map.find(i);
    if (seat == map.end()) continue;
    SawaHandData* row = RowOf(seat->second);
    if (!row) continue;
    const auto& hand = playersHands[size_t(i)];
    const bool taker = seat->second == sawaTakerPos;
    // Runs over the slots, not the cards, so leftovers of an earlier reveal are hidden: with 3
    // valid cards and 8 slots, 0 to 2 show and 3 to 7 go dark.
    for (size_t j = 0; j < row->CardsSprites.size(); ++j) {
      ui::Sprite* slot = row->CardsSprites[j].get();
      engine::GameObject* highlight =
          j < row->Highlights.size() ? row->Highlights[j].get() : nullptr;
      const bool shown = j < hand.size() && CardsHelper::IsValidCardIndex(hand[j]);
      if (slot) {
        slot->gameObject().SetActive(shown);
        if (shown) slot->spriteName = CardsHelper::CARDS_BY_INDEX[size_t(hand[j])]->GetSpriteName();
      }
      if (highlight) highlight->SetActive(shown && taker);
    }
    if (row->g_cards) {
      engine::Ref<ui::Grid> grid = row->g_cards;
      // The row number in the name gives each row its own timer.
      Invoke("RelayRow" + std::to_string(i), kRelayDelay, [grid] {
        if (grid) grid->Reposition();
      });
    }
  }
  // Drops the timer of an earlier opening: opened at 0 s and again at 4 s, the popup closes at 10
  // s, not at 6 s.
  CancelInvoke("Close");
  Invoke("Close", kOpenFor, [this] { Close(); });
}

void SawaPopup::Close() {
  if (goPanel) goPanel->SetActive(false);
}

bool SawaPopup::IsOpen() const {
  return goPanel && goPanel->activeInHierarchy();
}
