#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/match_enums.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "ui/messages.h"

namespace ui {
class Animator;
class TweenPosition;
}  // namespace ui

// The thrown-emoji effects. Every kind is the same component (TEmoji_Base) driven by its
// row of kTEmojiEffects: where its parts are placed, how they are mirrored and aimed, what
// flies and which animator triggers fire. The rows are in emoji-index order.
enum class TEmojiKind : uint8_t {
  Alarm,
  Arrows,
  BowAndArrows,
  Catapult,
  Chicken,
  ClownHorn,
  Coffee,
  Confetti,
  CyborgFly,
  Dynmite,
  Egg,
  Electrify,
  FalconPaper,
  FalconTear,
  FireLamp,
  Flower,
  Gun,
  Kiss,
  Kunai,
  LaserGun,
  Letter,
  NukeGate,
  Pie,
  PoisonBottle,
  Prank,
  Shoe,
  Shuriken,
  SmokeBomb,
  Snake,
  Sword,
  Tomato,
  Warhorn,
  WaterDragon,
};

namespace TEmojiEffects {

// The points of one throw (S0 the sender's anchor, T0 the target's, so/do the source and
// destination offsets, rs/rd the jitter, d the sign of the throw's direction, d2 the same
// but also -1 from SOUTH to WEST, e = -d):
enum class Pt : uint8_t {
  P,           // S0 + so + rs
  Pm,          // S0 + d(so + rs)
  Q,           // T0 + d(do + rd)
  Pm2,         // S0 + d2(so + rs)
  Q2,          // T0 + d2(do + rd)
  T0,          // the target's anchor
  BaseEnd,     // T0 + do + rd
  FalconFrom,  // (S0.x + rs.x - so.x, S0.y + rs.y + so.y)
  FalconTo,    // (T0.x + rd.x + e do.x, T0.y + rd.y + do.y)
  FireEnd,     // Q + d(do + rd)
};
enum class Sg : uint8_t { d, d2, e };

enum class Op : uint8_t {
  Place,       // the part's world position := point a
  Mirror,      // scale := (s, 1, 1)
  KeepSize,    // x scale := s |x|
  Flip,        // y scale := s |y|
  ScaleY,      // scale := (1, s, 1)
  MulX,        // x scale := s x
  ZAbs,        // z rotation := s |z|
  Aim,         // z rotation := (180 - angle(a - b, x axis)) sigma d + the start rotation
  TakeScaleX,  // scale := the scale of `arg`, x := s |x|
  TakeScaleY,  // scale := the scale of `arg`, y := s |y|
  Trigger,     // the part's animator (the main one for an empty part) fires `arg`
  Particles,   // the part plays (it is shown again from its start)
};

struct Step {
  Op op;
  std::string_view part = {};
  Pt a = Pt::P;
  Pt b = Pt::Q;
  Sg sign = Sg::d;
  std::string_view arg = {};
};

// What a throw puts back first.
enum class Reset : uint8_t {
  None,
  Base,      // the flight back to its start
  CopyYToX,  // base, then the two reset parts' x scale := their y scale
  Kunai,     // base, then the chain shows
  Snake,     // base, then the poison plays and the lid returns to its first pose
};

// What one kind does besides its steps.
enum class Extra : uint8_t {
  None,
  Electrify,   // keeps the target's table index for the seat's electrify effect
  FalconTear,  // the sender's seat shows its falconless sprite right after the reset
  Flower,      // so.x := d2 |so.x| before the points (kept for later throws)
  Snake,       // the lid's collider offset is lidOffset from SOUTH to WEST, else zero
  Kunai,       // a chain of links joins the kunai to its paper
};

struct Flight {
  bool on = false;
  Pt from = Pt::P;
  Pt to = Pt::Q;
};

struct EffectRow {
  std::string_view name;
  Reset reset;
  std::array<std::string_view, 2> resetParts;
  Flight flight;
  // The part whose x and y rotation every aimed part keeps; empty: each keeps its own.
  std::string_view aimBasis;
  float startRotation;
  Extra extra;
  std::span<const Step> steps;
  // Parts the steps do not name (the template makes them too).
  std::array<std::string_view, 3> otherParts;
};

extern const std::array<EffectRow, 33> kTEmojiEffects;

const EffectRow& RowOf(TEmojiKind kind);
// The unsigned angle in degrees between v (x and y) and the x axis; 0 for a vector shorter
// than about 3e-8.
float AngleToXAxis(engine::Vector3 v);

}  // namespace TEmojiEffects

// The effect's animation hook: plays the effect's sound and tells the thrown-emoji manager
// when the effect has ended. Its animations call "PlaySfx" and "AnimationFinished".
class TEmojieAnimEvents : public engine::Component, public ui::MessageReceiver {
 public:
  std::string tEmojie_code;
  engine::Event<> ueAnimFinished;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void AnimationFinished();
  void PlaySfx();
};

// One thrown-emoji effect, played from the sender's anchor to the target's.
class TEmoji_Base : public engine::Component, public ui::MessageReceiver {
 public:
  TEmojiKind kind = TEmojiKind::Tomato;
  engine::Ref<ui::TweenPosition> PositionTweener;
  engine::Ref<ui::Animator> MainAnimator;
  engine::Ref<TEmojieAnimEvents> animEvents;
  std::string tEmojie_code;
  engine::Vector2 sourceOffset, distinationOffset, srcRandomOffset, distRandomOffset;
  // Added to every aimed rotation (the arrows' and the kunai's starting rotation).
  float startRotation = 0;
  // Snake: the lid's collider offset from SOUTH to WEST, and the offset it has now.
  engine::Vector2 lidOffset, lidColiderOffset;
  // Electrify: the table index of the seat to electrify.
  int32_t _electrifiedPlayerIndex = -1;
  // The sender's table index of the last throw.
  int32_t _senderPlayerIndex = -1;
  // Kunai's chain.
  int32_t chainLinksNumber = 4;
  float chainLength = 0.1f;
  float anchorOffset = 1.0f;
  std::vector<engine::Ref<engine::GameObject>> chainLinks;

  // Takes the row's starting rotation, copies the sound name to the hook and, for the
  // kunai, builds its chain.
  void Awake() override;
  virtual void ThrowEmoji(engine::Vector3 from, engine::Vector3 to, PlayerPos fromPos,
                          PlayerPos toPos);
  virtual void ResetEmoji();

  void PlayAvatarElectrifyEffect();
  // The seat of the player at the table index (below 0: the last sender) shows the
  // avatar sprite "special_3" for 3.2 s.
  void DisplayFalconlessSprite(int32_t index);
  void ShowChainLinks();
  void HideChainLinks();
  // A named part of the effect (searched under the effect object), or null.
  engine::GameObject* Part(std::string_view name) const;

 private:
  void RunSteps(const TEmojiEffects::EffectRow& row, engine::Vector3 from, engine::Vector3 to,
                PlayerPos fromPos, PlayerPos toPos);
  engine::Vector3 _lidStartPosition;
  engine::Quaternion _lidStartRotation{};
  bool _lidPoseKept = false;
};
