#pragma once

#include <cstdint>
#include <vector>

#include "engine/event.h"
#include "engine/game_object.h"
#include "foundation/menu.h"

class UI_BasePlayer;
class UI_GridMoveByButtons;
namespace ui {
class Button;
class Grid;
class Sprite;
}  // namespace ui

// The local player's expressions: face emojis, quick-chat phrases in the wording of the
// player's avatar, and the special phrase packs the player has unlocked. Pressing one sends
// it and closes the menu.
class ExpressionsMenu : public Menu {
 public:
  engine::Ref<ui::Button> b_exitButton;
  engine::Ref<ui::Grid> g_fEmojieButtonS;
  engine::Ref<ui::Grid> g_fChatButtons;
  engine::Ref<ui::Grid> g_fChatSpecialButtons;
  engine::Ref<ui::Grid> g_fChatRamadanButtons;
  engine::Ref<ui::Grid> g_fChatEidAladhaButtons;
  std::vector<engine::Ref<UI_BasePlayer>> _targetPlayersObjects;
  engine::Ref<ui::Sprite> s_specialChatStar;
  engine::Ref<UI_GridMoveByButtons> gridMoveByButtons;

  void Awake() override;

  void OnClickFEmojie(engine::GameObject& button);
  void OnClickFChat(engine::GameObject& button);
  void ToggleOpenMenu();
  void SetCurrentTargetPlayers();

  static bool UserHasOnboardingSpecialFChat();
  static bool UserHasRamadanSpecialFChat();
  static bool UserHasEidAladhaSpecialFChat();

 private:
  void Share(engine::GameObject& button);
  void SetUpPhraseGrid(ui::Grid* grid, const std::string& labelPrefix);
};
