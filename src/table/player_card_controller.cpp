/*
 * Turns pointer input into raising, dragging and playing one card. Update looks for a press or
 * release and then moves a dragged card; collider notifications enter through OnPress and end in
 * the same two reactions, so both routes share the state flags and the release lock. In drag mode
 * a press stores the start pose and a release flies the card back to it; in tap mode only releases
 * count, and tabsCount tells which step comes next. Both modes end in AttempPlayCard, which
 * disables the whole local hand before the play is announced. Raised and marked cards are found
 * through their object tags, not through a list.
 */
#include "table/player_card_controller.h"

#include <limits>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"
#include "table/card.h"
#include "table/card_play_controller.h"
#include "table/card_stock.h"
#include "table/cards_helper.h"
#include "table/hand.h"
#include "table/scene_general_manager.h"
#include "ui/input.h"
#include "ui/mesh.h"
#include "ui/widget.h"

namespace {
constexpr engine::Color kDimmed{0.5f, 0.5f, 0.5f, 1};

// Read afresh on each call, so a changed setting takes effect at the next press or release.
bool TapMode() {
  return CardPlaySetting::Get() == CardPlayController::Tabbing;
}

// Null for a null object as well as for one without this input, so callers can pass tag search
// results or hand entries unchecked and skip the nulls.
PlayerCardController* InputOf(engine::GameObject* object) {
  return object ? object->GetComponent<PlayerCardController>() : nullptr;
}
}  // namespace

void PlayerCardController::Awake() {
  // Zero stands for "not computed yet". The limit is static, so once one card has set it, later
  // cards skip the camera lookup.
  if (cardViewLimit == 0)
    if (ui::Camera* camera = ui::Camera::main())
      cardViewLimit = camera->ViewportToWorldPoint({0, 0.1f, 0}).y - 0.35f;
  if (auto* manager = SceneGeneralManager::Instance())
    if (CardStock* stock = manager->Stock.get()) doubleHighlight = stock->DoubleHighlightColor;
}

Card* PlayerCardController::GetCard() {
  if (!card) card = GetComponent<Card>();
  return card.get();
}

// Any touch takes precedence over the mouse. Without a main camera the raw screen coordinates come
// back instead of world ones; z is 0 in both cases.
engine::Vector3 PlayerCardController::WorldInputPosition() const {
  const engine::Vector3 screen = ui::Input::touchCount() > 0
                                     ? engine::Vector3(ui::Input::GetTouch(0).position)
                                     : ui::Input::mousePosition();
  ui::Camera* camera = ui::Camera::main();
  if (!camera) return {screen.x, screen.y, 0};
  const engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  return {world.x, world.y, 0};
}

bool PlayerCardController::RayHitsThisCard(engine::Vector3 screen, bool& hitAnything) const {
  // Every card of every hand asks about the same touch in the same frame: the ray is cast
  // once per frame and point (a cast searches the whole scene for colliders), and the
  // cards share its answer.
  struct SharedCast {
    const engine::Engine* engine = nullptr;
    int64_t frame = -1;
    double time = -1;
    float x = 0, y = 0;
    bool hitAnything = false;
    engine::Ref<engine::GameObject> hit;
  };
  static SharedCast last;
  const engine::Engine* running = &engine::Engine::Current();
  const int64_t frame = engine::Time::frameCount();
  const double time = running->timeState().unscaledTime;
  // The engine and its unscaled time are compared besides the frame number, so an answer from
  // another engine run with the same frame count is not reused.
  if (last.engine != running || last.frame != frame || last.time != time || last.x != screen.x ||
      last.y != screen.y) {
    last = {running, frame, time, screen.x, screen.y, false, nullptr};
    if (ui::Camera* camera = ui::Camera::main()) {
      ui::RaycastHit hit;
      if (ui::Physics::Raycast(camera->ScreenPointToRay({screen.x, screen.y, 0}), hit,
                               std::numeric_limits<float>::infinity(), kCardLayerMask)) {
        last.hitAnything = true;
        if (hit.collider) last.hit = &hit.collider->gameObject();
      }
    }
  }
  hitAnything = last.hitAnything;
  // A cast that met nothing leaves the hit null, which can never equal this object, so a miss
  // needs no separate test.
  return last.hit.get() == &gameObject();
}

void PlayerCardController::Update() {
  UpdateInput();
  MoveDragged();
}

// Each card runs this for the same pointer event, and the ray test decides which one reacts. With
// two or more touches the touch branches are ignored and only the mouse button calls count.
void PlayerCardController::UpdateInput() {
  const bool oneTouch = ui::Input::touchCount() == 1;
  const ui::Touch touch = ui::Input::GetTouch(0);
  const engine::Vector3 screen =
      oneTouch ? engine::Vector3(touch.position) : ui::Input::mousePosition();
  if ((oneTouch && touch.phase == ui::TouchPhase::Began) || ui::Input::GetMouseButtonDown(0)) {
    bool hitAnything = false;
    // Only a press that meets no collider at all lowers the raised cards. When the press hits
    // another object, this card does nothing and leaves the reaction to that object.
    if (RayHitsThisCard(screen, hitAnything))
      OnPressReaction();
    else if (!hitAnything)
      ClearAllHighlightedCards();
  }
  if ((oneTouch && touch.phase == ui::TouchPhase::Ended) || ui::Input::GetMouseButtonUp(0)) {
    if (TapMode()) {
      bool hitAnything = false;
      if (RayHitsThisCard(screen, hitAnything)) OnReleaseReaction();
    } else {
      // A drag may end with the pointer off the card, so no ray is cast: each card gets the
      // release, and those not being dragged drop out at the higlighted test.
      OnReleaseReaction();
    }
  }
}

void PlayerCardController::MoveDragged() {
  if (!higlighted) return;
  // A card disabled in mid-drag is let go here. As canSelectCard is already false, the release
  // only flies it back and cannot play it. If the release lock is still on, higlighted stays set
  // and the next frame tries again.
  if (!canSelectCard) {
    OnReleaseReaction();
    return;
  }
  auto& tr = transform();
  const engine::Vector3 input = WorldInputPosition();
  // The offset taken at the press keeps the grabbed point under the pointer, so the card's centre
  // does not jump to it. The z value stays as it was.
  targetPosition = {input.x + positionOffset.x, input.y + positionOffset.y, tr.position().z};
  targetRotation = engine::Quaternion{};
  // Shrinking above cardViewLimit shows that a release here would play the card. With a starting
  // scale of 2 the target is 1.6 above the line and 2.6 below it.
  targetScale = startingScale * (tr.position().y > cardViewLimit ? 0.8f : 1.3f);
  const float smooth = engine::Time::smoothDeltaTime();
  // The card covers a share of the remaining way each frame: at 0.02 s that is 0.4, and from 0.05
  // s on the clamp makes it arrive in one step.
  tr.SetPosition(
      engine::Vector3::Lerp(tr.position(), targetPosition, engine::Mathf::Clamp01(smooth * 20)));
  tr.SetRotation(engine::Quaternion::Slerp(tr.rotation(), targetRotation, smooth * 10));
  const float s =
      engine::Mathf::Lerp(tr.localScale().x, targetScale, engine::Mathf::Clamp01(smooth * 10));
  tr.SetLocalScale({s, s, s});
}

void PlayerCardController::OnPress(bool pressed, const ui::PointerEvent&) {
  if (pressed)
    OnPressReaction();
  else
    OnReleaseReaction();
}

// The pose saved here is where the release sends the card back to. Hence the higlighted and
// goingBack tests: a second notification or a press during the return flight would otherwise store
// a pose in mid-air as the card's place.
void PlayerCardController::OnPressReaction() {
  if (TapMode() || !canSelectCard || higlighted || goingBack) return;
  auto& tr = transform();
  higlighted = true;
  startingScale = tr.localScale().x;
  startPosition = tr.position();
  startRotation = tr.rotation();
  const engine::Vector3 input = WorldInputPosition();
  positionOffset = {startPosition.x - input.x, startPosition.y - input.y, 0};
}

void PlayerCardController::OnReleaseReaction() {
  // Update and OnPress can both report one release. Without the lock a single tap could count
  // twice and go straight from raising to playing or marking. The lock is taken before any other
  // test, so a release that does nothing sets it too.
  if (mouseUpLocked) return;
  mouseUpLocked = true;
  Invoke("UnlockOnMouseUp", kReleaseLock, [this] { UnlockOnMouseUp(); });
  if (TapMode()) {
    if (!canSelectCard) return;
    // On the player's turn the first tap raises the card to -1.15 and the second plays it. Before
    // the turn the first raises it to -1.2, the second marks it, and further taps do nothing until
    // canPlayCard is set.
    switch (tabsCount) {
      case 0:
        tabsCount = 1;
        HighlightTabbedCard(true);
        break;
      case 1:
        if (canPlayCard) {
          tabsCount = 0;
          AttempPlayCard(false);
        } else {
          tabsCount = 2;
          DoubleHighlightTabbedCard(true);
        }
        break;
      default:
        if (canPlayCard) AttempPlayCard(false);
        break;
    }
    return;
  }
  if (!higlighted) return;
  higlighted = false;
  goingBack = true;
  if (Card* c = GetCard()) {
    // The flight may outlast the card, so the callback checks a reference instead of using a bare
    // this pointer.
    engine::Ref<PlayerCardController> self(this);
    c->SetFlyTarget(transform().position(), startPosition, CardsHelper::FLY_TIME, startRotation,
                    startingScale, [self] {
                      if (auto* input = self.get()) input->goingBack = false;
                    });
  } else {
    goingBack = false;
  }
  if (canSelectCard && transform().position().y > cardViewLimit) AttempPlayCard(false);
}

// Only y changes; x, z, rotation and scale are taken from the transform at the moment of the call.
void PlayerCardController::FlyToHeight(float y) {
  Card* c = GetCard();
  if (!c) return;
  auto& tr = transform();
  const engine::Vector3 from = tr.position();
  c->SetFlyTarget(from, {from.x, y, from.z}, CardsHelper::FLY_TIME, tr.rotation(),
                  tr.localScale().x, nullptr);
}

void PlayerCardController::HighlightTabbedCard(bool enable) {
  if (enable) {
    // The others are lowered before this card gets the tag. Tagged first, it would be found by the
    // search itself, and its tap count would fall back to 0.
    GetAndDisableOtherHighlighted();
    GetAndDisableOtherDoubleHilighted();
    FlyToHeight(_isPlayerTurn ? kRaisedPlayableY : kRaisedY);
    gameObject().SetTag(std::string(kHighlightedTag));
    return;
  }
  // Also used to undo a double highlight, so it resets height, colour, tag and tap count together.
  FlyToHeight(_isPlayerTurn ? kPlayableY : kRestingY);
  SetYellow(false);
  gameObject().SetTag(std::string(Hand::kUntagged));
  tabsCount = 0;
}

void PlayerCardController::DoubleHighlightTabbedCard(bool enable) {
  SetYellow(enable);
  gameObject().SetTag(std::string(enable ? TAG_DOUBLE_HIGHLIGHTED : Hand::kUntagged));
  if (!enable) tabsCount = 0;
}

void PlayerCardController::GetAndDisableOtherHighlighted() {
  for (auto* object : engine::GameObject::FindGameObjectsWithTag(kHighlightedTag))
    if (auto* input = InputOf(object)) input->HighlightTabbedCard(false);
}

void PlayerCardController::GetAndDisableOtherDoubleHilighted() {
  for (auto* object : engine::GameObject::FindGameObjectsWithTag(TAG_DOUBLE_HIGHLIGHTED))
    if (auto* input = InputOf(object)) input->HighlightTabbedCard(false);
}

void PlayerCardController::ClearAllHighlightedCards() {
  GetAndDisableOtherHighlighted();
  GetAndDisableOtherDoubleHilighted();
}

// With canPlay false the card can be raised and marked but not played. Tag and tap count are left
// alone, unlike in DisableCard.
void PlayerCardController::EnableCard(bool canPlay) {
  canPlayCard = canPlay;
  canSelectCard = true;
  _isPlayerTurn = canPlay;
  FlyToHeight(canPlay ? kPlayableY : kRestingY);
  SetDimmed(false);
}

void PlayerCardController::DisableCard() {
  FlyToHeight(kRestingY);
  // canPlayCard keeps its last value; clearing canSelectCard is enough, because both reactions
  // test it before anything can be played.
  canSelectCard = false;
  SetDimmed(true);
  gameObject().SetTag(std::string(Hand::kUntagged));
  tabsCount = 0;
}

void PlayerCardController::SetColour(engine::Color colour) {
  auto* renderer = GetComponent<ui::MeshRenderer>();
  if (!renderer) return;
  if (auto material = renderer->material()) material->color = colour;
}

void PlayerCardController::SetDimmed(bool dimmed) {
  SetColour(dimmed ? kDimmed : engine::Color::white());
}

void PlayerCardController::SetYellow(bool yellow) {
  // Taking the mark away restores the colour that fits the current state, so canSelectCard must be
  // up to date before this is called.
  SetColour(yellow ? doubleHighlight : canSelectCard ? engine::Color::white() : kDimmed);
}

void PlayerCardController::AttempPlayCard(bool AiPlay) {
  engine::GameObject* southObject = engine::GameObject::FindWithTag(Hand::kSouthHandTag);
  Hand* hand = southObject ? southObject->GetComponent<Hand>() : nullptr;
  if (!hand) {
    engine::Debug::LogWarning("A card was played with no local hand on the table");
    return;
  }
  // Collected as references because listeners of the play event may change the hand or destroy
  // cards before the last loop runs.
  std::vector<engine::Ref<PlayerCardController>> inputs;
  int32_t position = -1;
  for (size_t i = 0; i < hand->goCardS.size(); ++i) {
    auto* input = InputOf(hand->goCardS[i].get());
    if (!input) continue;
    // The index counts entries without an input too, so it matches the card's place in goCardS:
    // the third entry gives 2 even if the first has no input.
    if (input == this) position = static_cast<int32_t>(i);
    input->DisableCard();
    inputs.emplace_back(input);
  }
  if (!AiPlay) {
    if (position >= 0)
      OnCardSelectedForPlay.Invoke(position);
    else
      engine::Debug::LogWarning("The played card is not in the local hand");
  }
  // Only the dimming is lifted. The cards still cannot be selected unless something has enabled
  // them again.
  for (const auto& input : inputs)
    if (input) input->SetDimmed(false);
}
