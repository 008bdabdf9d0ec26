/*
 * Plays a thrown effect by interpreting table data. ThrowEmoji finds the kind's row, records the
 * sender, undoes what the previous throw left behind and passes on to RunSteps, which draws the
 * jitter, starts the flight tween and walks the row's steps in order, placing, scaling, aiming and
 * triggering named child parts. Awake must run before the first throw, since it stores the start
 * rotation and lid pose that throws rely on. The end comes by another path: an animation message
 * reaches TEmojieAnimEvents, whose event informs the emoji manager and, for the kunai, hides the
 * chain.
 */
#include "table/t_emoji_effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/log.h"
#include "engine/random.h"
#include "match/challenge.h"
#include "match/challenge_manager.h"
#include "match/player.h"
#include "table/t_emojies_manager.h"
#include "table/table_audio.h"
#include "table/ui_player.h"
#include "ui/animator.h"
#include "ui/tweener.h"
#include "ui/widget.h"

namespace TEmojiEffects {

namespace {

using enum Op;
using enum Pt;
using enum Sg;

// Stands for MainAnimator in a Trigger step. The other operations look their part up by name, so
// it has no use there.
constexpr std::string_view kMain = {};

// The simple throws: fly from P to the target, nothing else.
constexpr Step kPlain[] = {{Trigger, kMain, P, Q, d, "inAir"}};
constexpr Step kArrows[] = {
    {Aim, "goArrow", P, Q},
    {Trigger, kMain, P, Q, d, "inAir"},
};
// goArrow is also its own scale source: the first TakeScaleX only signs its x scale, and the
// second gives goBow the arrow's whole scale, y and z included.
constexpr Step kBowAndArrows[] = {
    {Place, "goBow", P},
    {Aim, "goArrow", P, Q},
    {Aim, "goBow", P, Q},
    {TakeScaleX, "goArrow", P, Q, d, "goArrow"},
    {TakeScaleX, "goBow", P, Q, d, "goArrow"},
    {Trigger, "arrowAnimator", P, Q, d, "play"},
    {Trigger, kMain, P, Q, d, "play"},
};
constexpr Step kCatapult[] = {
    {Place, "goCatapult", P},
    {Aim, "goCatapult", P, Q},
    {Aim, "goBall", P, Q},
    {Flip, "goCatapult"},
    {Flip, "goBall"},
    {Trigger, "ballAnimator", P, Q, d, "holeAppear"},
    {Trigger, kMain, P, Q, d, "firCatapult"},
};
// ChickenParent is put at Q, where this row's flight also ends, so the part waits at the landing
// point, jitter included.
constexpr Step kChicken[] = {
    {Place, "ChickenParent", Q},
    {Mirror, "ChickenParent"},
    {Trigger, kMain, P, Q, d, "inAir"},
};
// Shared by two rows. Placing and scaling use the d2 variants, as the rows' flights do, so they
// agree on the side when SOUTH throws to WEST.
constexpr Step kHorn[] = {
    {Place, "Hornparent", Q2},
    {KeepSize, "Hornparent", P, Q, d2},
    {Trigger, kMain, P, Q, d, "inAir"},
};
// MulX multiplies whatever scale is there, so this list needs the CopyYToX reset before each
// throw.
constexpr Step kCoffee[] = {
    {Place, "goCoffeCup", Q2},          {MulX, "goCoffeCup", P, Q, d2},
    {MulX, "goFlask", P, Q, d2},        {Trigger, "coffeAnimator", P, Q, d, "getFilled"},
    {Trigger, kMain, P, Q, d, "inAir"},
};
constexpr Step kConfetti[] = {
    {Place, "goCone", P},
    {Place, "goRecieverConfetti", Q},
    {Mirror, "goCone"},
    {Mirror, "goRecieverConfetti"},
    {Trigger, kMain, P, Q, d, "play"},
    {Particles, "recieverConfetti"},
    {Particles, "senderConfetti"},
};
constexpr Step kCyborgFly[] = {
    {Place, "goRemote", Pm},
    {Place, "goFly", Pm},
    {Mirror, "goRemote"},
    {Mirror, "goFly"},
    {ZAbs, "goFly"},
    {Trigger, kMain, P, Q, d, "play"},
    {Trigger, "remoteAnimator", P, Q, d, "play"},
};
// The two end parts are aimed along Pm to Q, the same points at which goCoil and goSign are
// placed, so the aim matches the placed parts.
constexpr Step kElectrify[] = {
    {Place, "goCoil", Pm},
    {Place, "goSign", Q},
    {Mirror, "goCoil"},
    {Mirror, "goSign"},
    {Aim, "goElecEndPoint", Pm, Q},
    {Aim, "goElecStartPoint", Pm, Q},
    {Trigger, kMain, P, Q, d, "play"},
    {Trigger, "signAnimator", P, Q, d, "play"},
};
constexpr Step kFalconPaper[] = {
    {Place, "goPaper", T0},
    {MulX, "goPaper", P, Q, e},
    {MulX, "goFalcon", P, Q, e},
    {Trigger, "paperAnimator", P, Q, d, "play"},
    {Trigger, kMain, P, Q, d, "inAir"},
};
constexpr Step kFalconTear[] = {
    {Place, "goTear", FalconTo},        {MulX, "goTear", P, Q, e},
    {MulX, "goFalcon", P, Q, e},        {Trigger, "tearAnimator", P, Q, d, "play"},
    {Trigger, kMain, P, Q, d, "inAir"},
};
constexpr Step kFireLamp[] = {
    {Place, "goFire", Q},
    {Mirror, "goLamp"},
    {Mirror, "goFire"},
    {Trigger, kMain, P, Q, d, "inAir"},
    {Trigger, "fireAnimator", P, Q, d, "fire"},
};
constexpr Step kFlower[] = {
    {KeepSize, "flowerParent", P, Q, d2},
    {Trigger, kMain, P, Q, d, "inAir"},
};
constexpr Step kGun[] = {
    {Place, "goBulletHole", Q},
    {Place, "goGun", P},
    {Aim, "goGun", P, Q},
    {Flip, "goGun"},
    {Trigger, "bulletAnimator", P, Q, d, "holeAppear"},
    {Trigger, kMain, P, Q, d, "fireGun"},
};
constexpr Step kKiss[] = {
    {Place, "goHeart", P},
    {Place, "goKiss", Q},
    {Trigger, "heartAnimator", P, Q, d, "play"},
    {Trigger, kMain, P, Q, d, "play"},
};
constexpr Step kKunai[] = {
    {Aim, "goKunai", P, Q},
    {ScaleY, "goKunai"},
    {Trigger, kMain, P, Q, d, "play"},
};
constexpr Step kLaserGun[] = {
    {Place, "goGun", P},
    {Place, "goHit", Q},
    {ScaleY, "goGun"},
    {ScaleY, "goHit"},
    {Aim, "goLaserEndPoint", P, Q},
    {Aim, "goLaserStartPoint", P, Q},
    {Aim, "goGun", P, Q},
    {Trigger, "hitAnimator", P, Q, d, "play"},
    {Trigger, kMain, P, Q, d, "play"},
};
constexpr Step kNukeGate[] = {
    {Place, "goRemote", Pm},
    {Place, "goGate", Q},
    {Mirror, "goRemote"},
    {Mirror, "goGate"},
    {Trigger, kMain, P, Q, d, "play"},
    {Trigger, "remoteAnimator", P, Q, d, "play"},
};
constexpr Step kPie[] = {
    {Place, "PieParent", Q},
    {Mirror, "PieParent"},
    {Trigger, kMain, P, Q, d, "inAir"},
};
constexpr Step kPoisonBottle[] = {
    {Place, "goBottle", Pm},
    {Place, "goPoison", Q},
    {Mirror, "goBottle"},
    {Mirror, "goPoison"},
    {Trigger, kMain, P, Q, d, "play"},
    {Trigger, "poisonAnimator", P, Q, d, "play"},
};
constexpr Step kPrank[] = {
    {Place, "prankParent", Q},
    {KeepSize, "prankParent"},
    {Trigger, kMain, P, Q, d, "inAir"},
};
constexpr Step kShoe[] = {
    {Place, "goShoe", Pm},
    {Place, "goPrint", Q},
    {Mirror, "goShoe"},
    {Mirror, "goPrint"},
    {ZAbs, "goPrint"},
    {Trigger, kMain, P, Q, d, "inAir"},
    {Trigger, "printAnimator", P, Q, d, "print"},
};
constexpr Step kShuriken[] = {
    {Aim, "goShuriken", P, Q},
    {ScaleY, "goShuriken"},
    {Trigger, kMain, P, Q, d, "play"},
};
constexpr Step kSmokeBomb[] = {
    {Place, "goBomb", Pm},
    {Place, "goSmoke", Q},
    {Mirror, "goBomb"},
    {Mirror, "goSmoke"},
    {ZAbs, "goSmoke"},
    {Trigger, kMain, P, Q, d, "play"},
    {Trigger, "smokeAnimator", P, Q, d, "play"},
};
// goBox is placed but neither aimed nor rescaled here. It is the reference: three parts copy its
// scale, and as the row's aim basis it lends them its x and y rotation.
constexpr Step kSnake[] = {
    {Place, "goBite", Q},
    {Place, "goBox", P},
    {Place, "goSnake", P},
    {Aim, "goBite", P, Q},
    {Aim, "goLidParent", P, Q},
    {Aim, "goSnake", P, Q},
    {TakeScaleY, "goBite", P, Q, d, "goBox"},
    {TakeScaleY, "goLidParent", P, Q, d, "goBox"},
    {TakeScaleY, "goSnake", P, Q, d, "goBox"},
    {Trigger, "biteAnimator", P, Q, d, "Bite"},
    {Trigger, "boxAnimator", P, Q, d, "boxFall"},
    {Trigger, kMain, P, Q, d, "snakeMove"},
};
constexpr Step kSword[] = {
    {Place, "goCutObj", Q2},
    {Mirror, "goSwordObj", P, Q, d2},
    {Mirror, "goCutObj", P, Q, d2},
    {Trigger, "cutAnimator", P, Q, d, "getCut"},
    {Trigger, kMain, P, Q, d, "inAir"},
};
constexpr Step kWaterDragon[] = {
    {Place, "goSeal", P},
    {Place, "goFreeze", Q},
    {ScaleY, "goSeal"},
    {ScaleY, "goDragon"},
    {Mirror, "goFreeze"},
    {KeepSize, "goMask", P, Q, e},
    {Aim, "goDragon", P, Q},
    {Aim, "goSeal", P, Q},
    {Aim, "goMask", P, Q},
    {Trigger, "sealAnimator", P, Q, d, "play"},
    {Trigger, "freezeAnimator", P, Q, d, "play"},
    {Trigger, kMain, P, Q, d, "play"},
};

constexpr Flight kNoFlight{};
// Ends at BaseEnd, whose offset does not turn with the throw's direction as Q's does.
constexpr Flight kBaseFlight{true, P, BaseEnd};
constexpr Flight Fly(Pt from, Pt to) {
  return {true, from, to};
}

}  // namespace

// name, reset (and its parts), flight, aim basis, start rotation, extra, steps, other parts
const std::array<EffectRow, 33> kTEmojiEffects{{
    {"Alarm", Reset::Base, {}, kBaseFlight, {}, 0, Extra::None, kPlain, {}},
    {"Arrows", Reset::Base, {}, Fly(P, Q), {}, -90, Extra::None, kArrows, {}},
    {"BowAndArrows", Reset::Base, {}, Fly(P, Q), "goArrow", -90, Extra::None, kBowAndArrows, {}},
    {"Catapult", Reset::Base, {}, Fly(P, Q), "goCatapult", 0, Extra::None, kCatapult, {}},
    {"Chicken", Reset::Base, {}, Fly(Pm, Q), {}, 0, Extra::None, kChicken, {}},
    {"ClownHorn", Reset::Base, {}, Fly(Pm2, Q2), {}, 0, Extra::None, kHorn, {}},
    {"Coffee",
     Reset::CopyYToX,
     {"goCoffeCup", "goFlask"},
     Fly(Pm2, Q2),
     {},
     0,
     Extra::None,
     kCoffee,
     {}},
    {"Confetti", Reset::None, {}, kNoFlight, {}, 0, Extra::None, kConfetti, {}},
    {"CyborgFly", Reset::Base, {}, Fly(Pm, Q), {}, 0, Extra::None, kCyborgFly, {}},
    {"Dynmite", Reset::Base, {}, kBaseFlight, {}, 0, Extra::None, kPlain, {}},
    {"Egg", Reset::Base, {}, kBaseFlight, {}, 0, Extra::None, kPlain, {}},
    {"Electrify", Reset::None, {}, kNoFlight, "goCoil", 0, Extra::Electrify, kElectrify, {}},
    {"FalconPaper",
     Reset::CopyYToX,
     {"goPaper", "goFalcon"},
     Fly(FalconFrom, FalconTo),
     {},
     0,
     Extra::None,
     kFalconPaper,
     {}},
    {"FalconTear",
     Reset::CopyYToX,
     {"goTear", "goFalcon"},
     Fly(FalconFrom, FalconTo),
     {},
     0,
     Extra::FalconTear,
     kFalconTear,
     {}},
    {"FireLamp", Reset::Base, {}, Fly(P, FireEnd), {}, 0, Extra::None, kFireLamp, {}},
    {"Flower", Reset::Base, {}, kBaseFlight, {}, 0, Extra::Flower, kFlower, {}},
    {"Gun", Reset::None, {}, kNoFlight, {}, 0, Extra::None, kGun, {}},
    {"Kiss", Reset::None, {}, kNoFlight, {}, 0, Extra::None, kKiss, {}},
    {"Kunai", Reset::Kunai, {}, Fly(P, Q), {}, 0, Extra::Kunai, kKunai, {"goPaper", "chainHook"}},
    {"LaserGun", Reset::None, {}, kNoFlight, "goGun", 0, Extra::None, kLaserGun, {}},
    {"Letter", Reset::Base, {}, kBaseFlight, {}, 0, Extra::None, kPlain, {}},
    {"NukeGate", Reset::None, {}, kNoFlight, {}, 0, Extra::None, kNukeGate, {}},
    {"Pie", Reset::Base, {}, Fly(Pm, Q), {}, 0, Extra::None, kPie, {}},
    {"PoisonBottle", Reset::Base, {}, Fly(Pm, Q), {}, 0, Extra::None, kPoisonBottle, {}},
    {"Prank", Reset::Base, {}, Fly(Pm, Q), {}, 0, Extra::None, kPrank, {}},
    {"Shoe", Reset::Base, {}, Fly(Pm, Q), {}, 0, Extra::None, kShoe, {}},
    {"Shuriken", Reset::Base, {}, Fly(P, Q), {}, 0, Extra::None, kShuriken, {}},
    {"SmokeBomb", Reset::Base, {}, Fly(Pm, Q), {}, 0, Extra::None, kSmokeBomb, {}},
    {"Snake",
     Reset::Snake,
     {},
     Fly(P, Q),
     "goBox",
     0,
     Extra::Snake,
     kSnake,
     {"goLidObject", "poisonPartical", "lidColider"}},
    {"Sword", Reset::Base, {}, Fly(Pm2, Q2), {}, 0, Extra::None, kSword, {}},
    {"Tomato", Reset::Base, {}, kBaseFlight, {}, 0, Extra::None, kPlain, {}},
    {"Warhorn", Reset::Base, {}, Fly(Pm2, Q2), {}, 0, Extra::None, kHorn, {}},
    {"WaterDragon", Reset::Base, {}, Fly(P, Q), "goDragon", 0, Extra::None, kWaterDragon, {}},
}};

// Indexes the table by the enum's value, so rows and enumerators must stay in the same order. A
// value past the end gets the last row instead of reading outside the array: 40 becomes index 32.
const EffectRow& RowOf(TEmojiKind kind) {
  return kTEmojiEffects[std::min<size_t>(size_t(kind), kTEmojiEffects.size() - 1)];
}

// Measures the angle without a sign, so (0, 5) and (0, -5) both give 90. Telling the two apart is
// left to the caller, which multiplies by its own signs.
float AngleToXAxis(engine::Vector3 v) {
  const double squared = double(v.x) * v.x + double(v.y) * v.y;
  // Avoids dividing by zero when the two points coincide.
  if (squared < 1e-15) return 0;
  // Rounding can push the quotient just past 1 or -1, where acos would return NaN.
  const double cosine = std::clamp(double(v.x) / std::sqrt(squared), -1.0, 1.0);
  return float(std::acos(cosine) * 180.0 / std::numbers::pi);
}

}  // namespace TEmojiEffects

// ---------------------------------------------------------------- the animation hook

void TEmojieAnimEvents::Awake() {
  OnMessage("AnimationFinished", [this] { AnimationFinished(); });
  OnMessage("PlaySfx", [this] { PlaySfx(); });
}

// Without a manager at this moment no listener is added, and the end of the effect is then not
// reported to one that appears later.
void TEmojieAnimEvents::Start() {
  if (auto* manager = TEmojiesManager::Instance()) {
    engine::Ref<TEmojieAnimEvents> self(this);
    engine::Ref<TEmojiesManager> owner(manager);
    ueAnimFinished.AddListener(
        manager,
        [self, owner] {
          // The manager is looked up again when the event fires, because it may be gone by the
          // time the animation ends.
          if (TEmojiesManager* m = owner.get()) m->OnEffectFinished(self.get());
        },
        "OnCurrentEmojiFinished");
  }
}

// Drops the chain-hiding listener added by TEmoji_Base as well as the manager's.
void TEmojieAnimEvents::OnDestroy() {
  ueAnimFinished.RemoveAllListeners();
}

void TEmojieAnimEvents::AnimationFinished() {
  ueAnimFinished.Invoke();
}

void TEmojieAnimEvents::PlaySfx() {
  // An effect with no code, or with a code that has no clip, stays silent.
  if (!tEmojie_code.empty() && TableAudio::HasClip(tEmojie_code)) TableAudio::PlaySFX(tEmojie_code);
}

// ---------------------------------------------------------------- the effect

namespace {

using namespace TEmojiEffects;

// Returns null when there is no running challenge, the index is outside 0 to 3, or the seat has no
// player or no UI. Callers then show nothing, so the initial index of -1 needs no check of its
// own.
UI_Player* SeatOfTableIndex(int32_t index) {
  auto* manager = ChallengeManager::Instance();
  auto challenge = manager ? manager->CurrentChallenge() : nullptr;
  if (!challenge || index < 0 || index > 3) return nullptr;
  const auto& player = challenge->Players[size_t(index)];
  return player ? player->UiComponent.get() : nullptr;
}

// The order of the two seats does not matter: both directions between them count.
bool NorthEastPair(PlayerPos a, PlayerPos b) {
  return (a == PlayerPos::NORTH && b == PlayerPos::EAST) ||
         (a == PlayerPos::EAST && b == PlayerPos::NORTH);
}

}  // namespace

void TEmoji_Base::Awake() {
  OnMessage("PlayAvatarElectrifyEffect", [this] { PlayAvatarElectrifyEffect(); });
  OnMessage("DisplayFalconlessSprite", [this](const ui::MessageArg& arg) {
    const int* index = std::get_if<int>(&arg);
    // A message that carries no int becomes -1, which selects the sender of the last throw.
    DisplayFalconlessSprite(index ? *index : -1);
  });
  const EffectRow& row = RowOf(kind);
  startRotation = row.startRotation;
  // The code is copied once, here, so changing tEmojie_code later does not change the sound the
  // hook plays.
  if (TEmojieAnimEvents* hook = animEvents.get()) hook->tEmojie_code = tEmojie_code;
  // The lid's first local pose has to be taken before any throw moves it, because the Snake reset
  // puts exactly this pose back.
  if (engine::GameObject* lid = Part("goLidObject")) {
    _lidStartPosition = lid->transform().localPosition();
    _lidStartRotation = lid->transform().localRotation();
    _lidPoseKept = true;
  }
  // The links are built once and reused; throws only switch their sprites on and off. A count of
  // zero or less leaves the list empty, and the show and hide loops then do nothing.
  if (row.extra == Extra::Kunai && chainLinksNumber >= 1) {
    for (int32_t i = 0; i < chainLinksNumber; ++i) {
      engine::GameObject* link =
          engine::GameObject::Create("chainLink_" + std::to_string(i), &transform());
      // A newly created object does not get the effect's layer by itself here, so it is set to
      // match the other parts.
      link->SetLayer(gameObject().layer());
      auto* sprite = link->AddComponent<ui::Sprite>();
      sprite->spriteName = "chainLink";
      // Length is scaled by 100 for the sprite: the default chainLength of 0.1 gives a link 8 wide
      // and 10 high.
      sprite->SetDimensions(8, int(chainLength * 100));
      chainLinks.emplace_back(link);
    }
    if (TEmojieAnimEvents* hook = animEvents.get())
      hook->ueAnimFinished.AddListener(this, &TEmoji_Base::HideChainLinks, "HideChainLinks");
  }
}

// Walks the effect's objects on each call and keeps no cache, so a renamed part is simply not
// found. If names repeat, the first one visited wins, since later callbacks return before
// comparing. The result may be null and every caller has to check it.
engine::GameObject* TEmoji_Base::Part(std::string_view name) const {
  engine::GameObject* found = nullptr;
  gameObject().Visit(true, [&](const engine::GameObject& object) {
    if (found) return false;
    if (object.name() == name) {
      // The visitor hands out const objects, while callers move, scale and toggle the part they
      // asked for.
      found = const_cast<engine::GameObject*>(&object);
      return false;
    }
    return true;
  });
  return found;
}

// Rewinds the flight and leaves the tween disabled, so nothing moves until RunSteps has set new
// end points and plays it.
void TEmoji_Base::ResetEmoji() {
  if (ui::TweenPosition* tween = PositionTweener.get()) {
    tween->ResetToBeginning();
    tween->SetEnabled(false);
  }
}

void TEmoji_Base::ShowChainLinks() {
  for (auto& link : chainLinks)
    if (auto* l = link.get())
      if (auto* sprite = l->GetComponent<ui::Sprite>()) sprite->SetEnabled(true);
}

// Turns off the sprites only. The link objects stay in chainLinks for the next throw.
void TEmoji_Base::HideChainLinks() {
  for (auto& link : chainLinks)
    if (auto* l = link.get())
      if (auto* sprite = l->GetComponent<ui::Sprite>()) sprite->SetEnabled(false);
}

// Runs on an animation message, after RunSteps has stored the target's index. Until such a throw
// the index is -1 and nothing happens.
void TEmoji_Base::PlayAvatarElectrifyEffect() {
  if (UI_Player* seat = SeatOfTableIndex(_electrifiedPlayerIndex))
    seat->DisplayAnimatedAvatarEffect("electrify");
}

void TEmoji_Base::DisplayFalconlessSprite(int32_t index) {
  if (UI_Player* seat = SeatOfTableIndex(index < 0 ? _senderPlayerIndex : index))
    seat->DisplayAvatarSprite("special_3", 3.2f);
}

void TEmoji_Base::ThrowEmoji(engine::Vector3 from, engine::Vector3 to, PlayerPos fromPos,
                             PlayerPos toPos) {
  const EffectRow& row = RowOf(kind);
  // Stored before anything else, because both the FalconTear call below and a later animation
  // message without an index read it.
  _senderPlayerIndex = TEmojiesManager::GetPlayerIndexByPos(fromPos);
  switch (row.reset) {
    case Reset::None:
      break;
    case Reset::Base:
      ResetEmoji();
      break;
    case Reset::CopyYToX:
      ResetEmoji();
      // Makes x equal to y again, which removes the sign left by the last MulX. A part at (-1, 1,
      // 1) after a leftward throw goes back to (1, 1, 1). It relies on the part having equal x and
      // y scales to begin with.
      for (std::string_view name : row.resetParts)
        if (engine::GameObject* part = Part(name)) {
          engine::Vector3 s = part->transform().localScale();
          part->transform().SetLocalScale({s.y, s.y, s.z});
        }
      break;
    case Reset::Kunai:
      ResetEmoji();
      ShowChainLinks();
      break;
    case Reset::Snake:
      ResetEmoji();
      if (engine::GameObject* poison = Part("poisonPartical")) {
        // Switching the object off and on makes it start over even if it is still active from the
        // last throw.
        poison->SetActive(false);
        poison->SetActive(true);
      }
      // Without a lid at Awake there is no stored pose, and writing the default one would move the
      // lid to the wrong place.
      if (engine::GameObject* lid = Part("goLidObject"); lid && _lidPoseKept) {
        lid->transform().SetLocalPosition(_lidStartPosition);
        lid->transform().SetLocalRotation(_lidStartRotation);
      }
      break;
  }
  if (row.extra == Extra::FalconTear) DisplayFalconlessSprite(_senderPlayerIndex);
  RunSteps(row, from, to, fromPos, toPos);
}

// Works out everything that depends on the throw first, then starts the flight, then runs the
// steps. The jitter is drawn once, so placing, aiming and flying to the same named point use
// identical coordinates.
void TEmoji_Base::RunSteps(const EffectRow& row, engine::Vector3 from, engine::Vector3 to,
                           PlayerPos fromPos, PlayerPos toPos) {
  using engine::Vector3;
  // Jitter, bounds included.
  auto draw = [](float bound) {
    // The bound's sign is ignored, so -5 and 5 both draw from -5 to 5, and 0 gives no jitter
    // without calling the generator.
    const float b = std::abs(bound);
    return b == 0 ? 0.0f : engine::Random::Range(-b, b);
  };
  const float rsx = draw(srcRandomOffset.x), rsy = draw(srcRandomOffset.y);
  const float rdx = draw(distRandomOffset.x), rdy = draw(distRandomOffset.y);
  // The sign is -1 for a throw toward smaller x. Equal x counts as the positive direction.
  const float sd = from.x > to.x ? -1.0f : 1.0f;
  const bool southToWest = fromPos == PlayerPos::SOUTH && toPos == PlayerPos::WEST;
  const float sd2 = from.x > to.x || southToWest ? -1.0f : 1.0f;
  const float se = -sd;
  // Writes to the member itself. Taking the absolute value first keeps repeated throws from
  // flipping it back and forth: 30 becomes -30 for a leftward throw and 30 again for a rightward
  // one.
  if (row.extra == Extra::Flower) sourceOffset.x = sd2 * std::abs(sourceOffset.x);
  const float sox = sourceOffset.x + rsx, soy = sourceOffset.y + rsy;
  const float dox = distinationOffset.x + rdx, doy = distinationOffset.y + rdy;
  auto point = [&](Pt p) -> Vector3 {
    switch (p) {
      case Pt::P:
        return {from.x + sox, from.y + soy, from.z};
      // With from.x 300, a source offset of 20 and a leftward throw, this gives 280, while P gives
      // 320. The y offset turns with the same sign, not only x.
      case Pt::Pm:
        return {from.x + sd * sox, from.y + sd * soy, from.z};
      case Pt::Q:
        return {to.x + sd * dox, to.y + sd * doy, to.z};
      case Pt::Pm2:
        return {from.x + sd2 * sox, from.y + sd2 * soy, from.z};
      case Pt::Q2:
        return {to.x + sd2 * dox, to.y + sd2 * doy, to.z};
      case Pt::T0:
        return to;
      case Pt::BaseEnd:
        return {to.x + dox, to.y + doy, to.z};
      case Pt::FalconFrom:
        // The source offset is subtracted in x but added in y, and the jitter is added unsigned in
        // both.
        return {from.x + rsx - sourceOffset.x, from.y + rsy + sourceOffset.y, from.z};
      case Pt::FalconTo:
        return {to.x + rdx + se * distinationOffset.x, to.y + rdy + distinationOffset.y, to.z};
      case Pt::FireEnd:
        // Twice the offset, so the flight ends beyond the part placed at Q. With to.x 200, an
        // offset of 10 and a rightward throw, Q is 210 and this is 220.
        return {to.x + 2 * sd * dox, to.y + 2 * sd * doy, to.z};
    }
    return to;
  };
  auto sign = [&](Sg s) { return s == Sg::d ? sd : s == Sg::d2 ? sd2 : se; };
  // Reverses the aim between NORTH and EAST, since the unsigned angle cannot say whether the throw
  // goes up or down.
  const float sigma = NorthEastPair(fromPos, toPos) ? -1.0f : 1.0f;
  // The name is looked up once, but the rotation is read at each Aim. If the named part does not
  // exist, each aimed part keeps its own x and y rotation.
  engine::GameObject* basis = row.aimBasis.empty() ? nullptr : Part(row.aimBasis);

  if (row.flight.on)
    if (ui::TweenPosition* tween = PositionTweener.get()) {
      // The end points and the space must be set before the rewind, which puts the object at the
      // start of this throw rather than the previous one. Without a tweener the steps still run.
      tween->worldSpace = true;
      tween->from = point(row.flight.from);
      tween->to = point(row.flight.to);
      tween->ResetToBeginning();
      tween->PlayForward();
    }
  // Order matters where a step reads what an earlier one wrote: scales and rotations are read
  // afresh for each step.
  for (const Step& step : row.steps) {
    if (step.op == Op::Trigger) {
      ui::Animator* animator = MainAnimator.get();
      if (!step.part.empty()) {
        engine::GameObject* part = Part(step.part);
        // A named part that is missing, or has no animator, skips the trigger. It does not fall
        // back to the main animator.
        animator = part ? part->GetComponent<ui::Animator>() : nullptr;
      }
      if (animator) animator->SetTrigger(step.arg);
      continue;
    }
    engine::GameObject* part = Part(step.part);
    if (!part) continue;
    engine::Transform& t = part->transform();
    const float s = sign(step.sign);
    const Vector3 scale = t.localScale();
    switch (step.op) {
      case Op::Place:
        t.SetPosition(point(step.a));
        break;
      case Op::Mirror:
        // Replaces the whole scale, so a part with a size other than 1 loses it. KeepSize is the
        // variant that preserves the size.
        t.SetLocalScale({s, 1, 1});
        break;
      case Op::KeepSize:
        t.SetLocalScale({s * std::abs(scale.x), scale.y, scale.z});
        break;
      case Op::Flip:
        // Pairs with Aim: a level leftward throw turns the part by -180 degrees, which alone would
        // leave it upside down, and the negative y scale turns it upright again.
        t.SetLocalScale({scale.x, s * std::abs(scale.y), scale.z});
        break;
      case Op::ScaleY:
        t.SetLocalScale({1, s, 1});
        break;
      case Op::MulX:
        // Keeps the sign already present. Without a reset, two leftward throws with sign d would
        // give -1 and then 1, facing the wrong way the second time.
        t.SetLocalScale({s * scale.x, scale.y, scale.z});
        break;
      case Op::ZAbs: {
        const Vector3 angles = t.eulerAngles();
        t.SetEulerAngles({angles.x, angles.y, s * std::abs(angles.z)});
        break;
      }
      case Op::Aim: {
        const Vector3 a = point(step.a), b = point(step.b);
        // The vector runs from target to source, so 180 minus its angle is the throw's own angle.
        // From (0, 0) to (100, 100) alpha is 135 and the result is 45. From NORTH at (0, 100) to
        // EAST at (100, 0) alpha is also 135, and sigma makes the result -45. The start rotation
        // is added last: -90 turns that 45 into -45.
        const float alpha = AngleToXAxis(a - b);
        const Vector3 kept = (basis ? basis : part)->transform().eulerAngles();
        t.SetEulerAngles({kept.x, kept.y, (180 - alpha) * sigma * sd + startRotation});
        break;
      }
      case Op::TakeScaleX:
      case Op::TakeScaleY: {
        engine::GameObject* source = Part(step.arg);
        // If the source part is missing, the part keeps its own scale and only the sign is
        // applied.
        Vector3 taken = source ? source->transform().localScale() : scale;
        if (step.op == Op::TakeScaleX)
          taken.x = s * std::abs(taken.x);
        else
          taken.y = s * std::abs(taken.y);
        t.SetLocalScale(taken);
        break;
      }
      case Op::Particles:
        part->SetActive(false);
        part->SetActive(true);
        break;
      // Handled at the top of the loop; the case is here so that the switch covers every
      // operation.
      case Op::Trigger:
        break;
    }
  }
  if (row.extra == Extra::Electrify)
    _electrifiedPlayerIndex = TEmojiesManager::GetPlayerIndexByPos(toPos);
  // Set on each throw, so an offset from a SOUTH to WEST throw does not linger in the next one.
  if (row.extra == Extra::Snake) lidColiderOffset = southToWest ? lidOffset : engine::Vector2{};
}
