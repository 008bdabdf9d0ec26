#pragma once

#include <cstdint>
#include <functional>

#include "engine/event.h"
#include "foundation/menu.h"

namespace ui {
class Button;
class Panel;
}  // namespace ui

// The menu of the priority-menu queue that invites a brand-new user into the welcome game.
class VizudoWelcomeMenu : public Menu {
 public:
  engine::Ref<ui::Button> b_startWelcomeGame;
  bool insideMenuScene = false;

  void Start() override;
  // Without a signed-in user, or while the account has played no welcome game.
  bool IsEligableToOpen() override;
  void OnClickStartWelcomeGame();
  // The user put the welcome game off (the menu's later button): the welcome game waits for
  // the challenge manager once the user's data is reloaded (PrepareMainMenuTutorial), and
  // the main-menu walkthrough shows the home screen instead.
  void OnClickLater();
  // Asks the tutorial manager to create the welcome game.
  void CallCreateVizudoGame();
};

// The choice between tapping and dragging cards, offered on the user's first turn of the
// first welcome game. The choice is the settings' card-play preference.
class CardPlayOptionsMenu : public Menu {
 public:
  engine::Ref<ui::Button> b_cardTapOption;
  engine::Ref<ui::Button> b_cardDragOption;
  std::function<void()> choiceMadeDel;

  void Start() override;
  // Opens the menu; `callback` is called once, when the user has chosen.
  void Display(std::function<void()> callback);
  void OnClickTap();
  void OnClickDrag();

 private:
  void Choose(int32_t controller);
};

// The host's speech bubble over the table: it fades in, stays for some seconds and fades
// out. The steps are timed calls named "Display" and "Close".
class UI_DisplayVizudoDialogue : public engine::Component {
 public:
  static constexpr const char* OPEN_ANIMATION = "Open";
  static constexpr const char* CLOSE_ANIMATION = "Close";
  static constexpr float kFade = 0.2f;

  // What fades; the component's own panel when not set.
  engine::Ref<ui::Panel> panel;

  void Awake() override;
  // Shown after `afterDelay` seconds, for `seconds` seconds.
  void Display(int32_t seconds, float afterDelay);
  void Close();
  bool Shown() const { return _shown; }

 private:
  void SetShown(bool shown);
  bool _shown = false;
};
