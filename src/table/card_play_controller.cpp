/*
 * Keeps the way cards are played in the player preferences; a missing value, or one other than
 * Dragging, reads as Tabbing.
 */
#include "table/card_play_controller.h"

#include "engine/prefs.h"

namespace CardPlaySetting {

CardPlayController Get() {
  const int stored = engine::PlayerPrefs::GetInt(kPrefKey, int(CardPlayController::Tabbing));
  return stored == int(CardPlayController::Dragging) ? CardPlayController::Dragging
                                                     : CardPlayController::Tabbing;
}

void UpdateCardPlaySetting(CardPlayController controller) {
  engine::PlayerPrefs::SetInt(kPrefKey, int(controller));
}

}  // namespace CardPlaySetting
