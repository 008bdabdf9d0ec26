#pragma once

#include <cstdint>
#include <string_view>

#include "engine/game_object.h"
#include "engine/math.h"
#include "foundation/typed_events.h"
#include "ui/pointer.h"

class Card;
class Hand;

// The local player's input on one card object, in the style of the card-play setting:
// dragging (pick the card up and drop it above a line near the bottom of the screen) or
// tapping (tap to raise, tap again to play; before one's turn a second tap marks the card
// to be played as soon as the turn comes). It also shows whether the card can be played.
// Each card reads the pointer itself every frame; the pointer notifications on its
// collider reach the same reactions, and a release is handled once within 0.03 s.
class PlayerCardController : public engine::Component, public ui::PointerHandler {
 public:
  static constexpr std::string_view TAG_DOUBLE_HIGHLIGHTED = "tag_doubleHighlighted";
  static constexpr std::string_view kHighlightedTag = "tag_highlighted";
  static constexpr int kCardLayerMask = 1;
  static constexpr float kPlayableY = -1.3f;
  static constexpr float kRestingY = -1.334368f;
  static constexpr float kRaisedPlayableY = -1.15f;
  static constexpr float kRaisedY = -1.2f;
  static constexpr float kReleaseLock = 0.03f;

  bool canSelectCard = false;
  bool canPlayCard = false;
  // Drag mode: the card is being dragged.
  bool higlighted = false;
  engine::Quaternion startRotation{};
  engine::Vector3 startPosition{};
  float startingScale = 1;
  engine::Quaternion targetRotation{};
  engine::Vector3 targetPosition{};
  float targetScale = 1;
  engine::Vector3 positionOffset{};
  engine::Ref<Card> card;
  // Drag mode: the card flies back to its place; no new drag starts meanwhile.
  bool goingBack = false;
  // World y above which a released card is played: 10% above the bottom of the screen,
  // lowered by 0.35. Computed once, by the first card that wakes with a main camera.
  static inline float cardViewLimit = 0;
  // Raised with the card's position in the local hand when the player plays it.
  CardPlayed OnCardSelectedForPlay;
  engine::Color doubleHighlight{1, 0.92f, 0.016f, 1};
  // The card is shown at its playable height.
  bool _isPlayerTurn = false;
  // Tap mode: taps on this card so far (0, 1 or 2).
  int32_t tabsCount = 0;
  bool mouseUpLocked = false;

  void Awake() override;
  void Update() override;

  void EnableCard(bool canPlay);
  void DisableCard();
  void SetDimmed(bool dimmed);
  void SetYellow(bool yellow);
  void HighlightTabbedCard(bool enable);
  void DoubleHighlightTabbedCard(bool enable);
  void ClearAllHighlightedCards();
  static void GetAndDisableOtherHighlighted();
  static void GetAndDisableOtherDoubleHilighted();
  // Plays this card: every card of the local hand is disabled and, unless the play was
  // not chosen here (AiPlay), OnCardSelectedForPlay is raised with the card's position.
  void AttempPlayCard(bool AiPlay);

  void OnPressReaction();
  void OnReleaseReaction();
  void UnlockOnMouseUp() { mouseUpLocked = false; }
  // The pointer in world x and y.
  engine::Vector3 WorldInputPosition() const;

  void OnPress(bool pressed, const ui::PointerEvent& e) override;

 private:
  Card* GetCard();
  void UpdateInput();
  void MoveDragged();
  bool RayHitsThisCard(engine::Vector3 screen, bool& hitAnything) const;
  void FlyToHeight(float y);
  void SetColour(engine::Color colour);
};
