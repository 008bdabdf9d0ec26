#pragma once

#include <string>

#include "engine/event.h"
#include "engine/game_object.h"
#include "foundation/openable.h"

namespace ui {
class Animator;
class Button;
class CanvasButton;
}  // namespace ui

namespace detail {

// The open/close protocol shared by the two menu bases. The visible change is made at
// once; the animation steps run as timed calls under their own names ("ResumeOpening",
// "AnimateOpening", "_AnimateClosing", "ResumeClosing", "DisableAnimObject"), so a
// pending step can be tested for and cancelled.
class MenuProtocol : public engine::Component, public IOpenable {
 public:
  // ---- scene settings
  bool _blockNGUIOnOpen = false;
  bool _enableInAwake = false;
  bool _dontDisableAnimObject = false;
  bool _dontHideOnClosing = false;
  engine::Ref<engine::GameObject> goAnimObject;
  engine::Ref<engine::GameObject> goBackground;
  float openDelay = 0;
  float closeDelay = 0;
  float closeAnimDelayOverrite = 0;
  float openAnimDelayOverrite = 0;
  bool enableAnimRebind = false;
  // Divides the length of the "Close" clip; 0 is treated as 1.
  int closeSpeedMultiplier = 1;
  engine::Ref<ui::CanvasButton> btn_closeFromAnyWhere;

  // ---- run-time state
  engine::Ref<ui::Animator> _anim;
  bool IsOpen = false;
  std::string MenuName;
  engine::Event<> OnOpeningComplete;
  engine::Event<> OnClosingComplete;

  // The creation step; overrides call it first.
  void Awake() override;
  void Open() override;
  void Close() override;

  void ResumeOpening();
  void ResumeClosing();
  void AnimateOpening();
  void _AnimateClosing();
  // Replays the opening of a menu that is already open.
  void DisplayOpenAnimation(float delay);
  void DisplayOpenAnimation();
  void DisplayCloseAnimation();
  void DisableAnimObject();
  void ResetAnimator();

 protected:
  // Whether this is the widget-toolkit base (which shows and hides its own object).
  virtual bool IsWidgetMenu() const = 0;
  virtual void BindCloseButtons();
  // The alpha of the menu's own drawing: panel and widget, or canvas group.
  void SetOwnAlpha(float alpha);
  void ShowOwnObject();
  void HideOwnObject();
  void ScheduleOpenStep();
};

}  // namespace detail

// A screen, panel or popup built with the widget toolkit.
class Menu : public detail::MenuProtocol {
 public:
  engine::Ref<ui::Button> b_closeFromAnyWhere;

  // Consulted only by the queue of home-screen menus.
  virtual bool IsEligableToOpen() { return true; }

 protected:
  bool IsWidgetMenu() const override { return true; }
  void BindCloseButtons() override;
};

// A screen built with the canvas toolkit; it fades through its canvas group.
class CanvasBase : public detail::MenuProtocol {
 protected:
  bool IsWidgetMenu() const override { return false; }
};
