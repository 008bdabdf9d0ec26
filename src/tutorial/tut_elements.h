#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/game_object.h"
#include "engine/routine.h"

namespace ui {
class Button;
class Label;
class Tweener;
class Widget;
}  // namespace ui

// The overlay elements a lesson lays over the tutorial table: dialogue boxes, the dimming
// background, highlighted seats, pointers at bidding buttons, card-order charts, choices,
// the animated score and the next buttons. Each hides itself when it wakes and is shown and
// hidden through its widget's transparency (or by activating its object).
class TutElement : public engine::Component {
 public:
  // The widget whose transparency shows and hides the element; none: activation decides.
  engine::Ref<ui::Widget> _elementWidget;
  bool hideByDeavctivating = true;

  void Awake() override;
  virtual void Show();
  virtual void Hide();
  virtual void AnimateShow();
  virtual void AnimateHide();
  // Shown now (for the screen reader of the lesson driver and the tests).
  bool IsShown() const;

 private:
  bool _shown = false;
};

// A dialogue box: the localised text of a key and the box's own next arrow.
class TutDialogue : public TutElement {
 public:
  static constexpr int32_t MAX_CRC_PER_LINE = 42;
  engine::Ref<ui::Label> l_dialogueContent;
  engine::Ref<engine::GameObject> goNext;

  void InitContent(const std::string& content, bool enableNext);
  void EnableNext();
  // The key last put in the box.
  const std::string& Content() const { return _content; }

 private:
  std::string _content;
};

class TutTransBg : public TutElement {};

// A seat display's avatar, lifted above the dimming background while highlighted.
class TutAvatar : public TutElement {
 public:
  engine::Ref<engine::Transform> tHighlightParent;
  engine::Ref<engine::Transform> _originalParent;
  void Start() override;
  void Highlight();
  void Unhighlight();
  bool IsHighlighted() const { return _highlighted; }

 private:
  bool _highlighted = false;
};

// A button that advances the lesson: its click raises the processor's next-ready event.
class UI_TutNextButton : public engine::Component {
 public:
  engine::Ref<ui::Button> b_nextButton;
  void Start() override;
  void OnClickNext();
  void EnableButton(bool enable, const std::string& enabledSpriteName);
};

// A pointer at a bidding button; its target button is the control the user taps.
class TutBiddingPopup : public TutElement {
 public:
  engine::Ref<UI_TutNextButton> targetBtn;
  void Show() override;
};

// A card-order chart whose cards pop in one after the other.
class TutCardsOrder : public TutElement {
 public:
  engine::Ref<ui::Button> b_close;
  engine::Ref<engine::Transform> tCardsGrid;
  void Start() override;
  void Show() override;
  void DisableClose();

 private:
  engine::Routine AnimateCards();
};

// The Hokum card-order chart; its animation loops while it is shown.
class TutCardsHukkumOrder : public TutElement {
 public:
  engine::Ref<ui::Button> b_close;
  engine::Ref<engine::Transform> tHukkumCardsGrid;
  engine::Ref<ui::Label> l_spadeJ, l_spade9;
  float animatingRate = 1;
  float animLoopEvery = 5;
  void Start() override;
  void Show() override;
  void Hide() override;
  void AnimateCardChanges();
  void DisableClose();

 private:
  engine::Routine AnimateCards();
};

// A pointer at the table's card-order button.
class TutCardsOrderBtn : public TutElement {
 public:
  engine::Ref<engine::GameObject> goHand;
  void DisableHandPointer();
};

// An element whose buttons are the choices of a step: each button belongs to a branch
// ("right", "wrong", "pass", "double", "tap", "drag"). A new InitContent replaces the
// actions of the one before, so a click reports once.
class TutChoice : public TutElement {
 public:
  using Chosen = std::function<void(const std::string& branch)>;
  std::vector<std::pair<std::string, engine::Ref<ui::Button>>> choices;
  // Disable every choice after the first "right" one (projects selection).
  bool disableAfterRight = false;

  void InitContent(Chosen chosen, bool enable = true);
  void EnableChoices(bool enable);

 private:
  Chosen _chosen;
  bool _wired = false;
};

class TutColorChoice : public TutChoice {};
class TutDoubleChoice : public TutChoice {};
class TutProjectsSelection : public TutChoice {};

// The projects explanation in two phases.
class TutProjectsExplain : public TutElement {
 public:
  engine::Ref<engine::GameObject> goPhase2;
  void ShowPhase2();
};

// The score that grows and flies to the mini score board.
class TutScoreBoard : public TutElement {};

// The element kind a lesson's element list names ("element", "pointer", "colorChoice", ...).
enum class TutElementKind {
  Element,
  Pointer,
  CardsOrder,
  HukumOrder,
  OrderBtn,
  ColorChoice,
  DoubleChoice,
  ProjectsExplain,
  ProjectsSelection,
  ScoreBoard,
  CardPlayOptions,
  Dialogue,
};
