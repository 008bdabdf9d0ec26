#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "foundation/singleton.h"

class UI_BasePlayer;

// Shows the expressions the room sends back (face emojis and quick-chat phrases) on the
// sender's seat, and sends the local player's. One per scene that shows expressions.
class ExpressionsManager : public SceneSingleton<ExpressionsManager> {
 public:
  // The seats expressions are shown on (the table's, or the end screen's player rows).
  std::vector<engine::Ref<UI_BasePlayer>> CurrentTargetPlayersRef;

  void Start() override;
  void OnDestroy() override;

  void SetCurrentTargetPlayers(std::vector<engine::Ref<UI_BasePlayer>> players) {
    CurrentTargetPlayersRef = std::move(players);
  }
  // Sends the expression to the room; the seat shows it when the room sends it back. A
  // failed send shows the error popup.
  void ShareFaceEmojie(const std::string& faceEmojieID);
  // A received expression. An id that is not one of the known expressions and a sender
  // outside the table are logged and dropped; muted interactions hide the others' ones.
  void DisplayExpression(const std::string& expressionID, int32_t playerIndex);
  // The second segment contains the letter "s".
  static bool IsSpecialFChat(const std::string& expressionID);
};
