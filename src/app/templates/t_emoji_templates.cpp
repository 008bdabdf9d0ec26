/*
 * Builds the thrown-emoji effects and the thrown-emoji menu item, and registers both by content
 * key. An effect is derived from its row in the TEmojiEffects table: BuildEffect collects the
 * parts and triggers the row's steps mention, then creates a main animator, a flyer and one child
 * object per part. The position of a kind in kEffectOfEmojiIndex becomes the number in its key, so
 * the order of that array ties goods to effects. RegisterTEmojiTemplates has to run before
 * anything looks these keys up.
 */
#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/templates/templates.h"
#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "table/t_emoji_effects.h"
#include "table/t_emojies_game_menu.h"
#include "ui/animator.h"
#include "ui/controls.h"
#include "ui/tweener.h"
#include "ui/widget.h"

namespace app::templates {

namespace {

using TEmojiEffects::EffectRow;
using TEmojiEffects::Op;

// Effects and the menu item put their objects on this one layer.
constexpr int kUiLayer = 5;
// The effect of each emoji index (the number of the thrown-emoji good, "tEmojie_NN").
constexpr std::array<TEmojiKind, 33> kEffectOfEmojiIndex{
    TEmojiKind::Egg,         TEmojiKind::Tomato,     TEmojiKind::Kiss,
    TEmojiKind::Flower,      TEmojiKind::Chicken,    TEmojiKind::Pie,
    TEmojiKind::Shoe,        TEmojiKind::Letter,     TEmojiKind::Alarm,
    TEmojiKind::Confetti,    TEmojiKind::Coffee,     TEmojiKind::ClownHorn,
    TEmojiKind::Warhorn,     TEmojiKind::Arrows,     TEmojiKind::BowAndArrows,
    TEmojiKind::Catapult,    TEmojiKind::Dynmite,    TEmojiKind::Gun,
    TEmojiKind::LaserGun,    TEmojiKind::Sword,      TEmojiKind::Shuriken,
    TEmojiKind::Kunai,       TEmojiKind::SmokeBomb,  TEmojiKind::PoisonBottle,
    TEmojiKind::Snake,       TEmojiKind::Electrify,  TEmojiKind::NukeGate,
    TEmojiKind::CyborgFly,   TEmojiKind::FireLamp,   TEmojiKind::WaterDragon,
    TEmojiKind::FalconPaper, TEmojiKind::FalconTear, TEmojiKind::Prank,
};
// Seconds of an effect's main animation; its end reports the effect's end.
constexpr float kEffectSeconds = 1.2f;

// Pads to two digits to match the keys: 7 gives "07" and 12 gives "12".
std::string TwoDigits(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

// An animator whose triggers each play one clip from its idle state and return.
std::shared_ptr<ui::AnimatorController> Controller(const std::string& name,
                                                   const std::set<std::string>& triggers,
                                                   std::vector<ui::AnimationEvent> events,
                                                   float seconds) {
  auto c = std::make_shared<ui::AnimatorController>();
  c->name = name;
  // There is a single non-looping clip, shared by all triggers; they differ in name, not in what
  // they play.
  c->clips = {{"Play", seconds, false, std::move(events)}};
  c->states = {{"Idle", ""}, {"Play", "Play"}};
  c->defaultState = "Idle";
  // The triggers come as a set, so a trigger used in several steps still yields one parameter and
  // one transition.
  for (const std::string& trigger : triggers) {
    c->parameters.push_back({trigger, ui::AnimatorParameterType::Trigger});
    c->transitions.push_back({"Idle", "Play", {{ui::ConditionMode::If, trigger}}});
  }
  // The way back carries no trigger condition, so nobody has to fire anything to return to Idle,
  // where the next trigger can be taken.
  c->transitions.push_back({"Play", "Idle", {}, true, 1});
  return c;
}

// Works in two passes: first it reads the row to learn the part names and triggers, then it
// creates the objects. The names must be complete before any part is created, because a part's
// triggers decide which component it gets.
void BuildEffect(engine::GameObject& root, TEmojiKind kind) {
  const EffectRow& row = TEmojiEffects::RowOf(kind);
  root.SetLayer(kUiLayer);
  auto* effect = root.AddComponent<TEmoji_Base>();
  effect->kind = kind;
  effect->tEmojie_code = "tEmojie_" + std::string(row.name);

  // The parts the row names, the triggers of each animator among them and of the main one.
  std::set<std::string> parts, mainTriggers;
  std::map<std::string, std::set<std::string>> partTriggers;
  // Rows leave unused name fields empty, and those must not become objects. The set also merges a
  // part named in several places into one child.
  auto addPart = [&](std::string_view name) {
    if (!name.empty()) parts.insert(std::string(name));
  };
  for (const auto& step : row.steps) {
    // A trigger step with no part belongs to the main animator; one with a part belongs to that
    // part's own animator.
    if (step.op == Op::Trigger) {
      if (step.part.empty())
        mainTriggers.insert(std::string(step.arg));
      else
        partTriggers[std::string(step.part)].insert(std::string(step.arg));
    }
    addPart(step.part);
    // For the two scale steps the argument is itself the name of a part, so it needs an object
    // too. Arguments of other steps are not treated as part names.
    if (step.op == Op::TakeScaleX || step.op == Op::TakeScaleY) addPart(step.arg);
  }
  for (std::string_view name : row.resetParts) addPart(name);
  for (std::string_view name : row.otherParts) addPart(name);
  addPart(row.aimBasis);

  // Event times are seconds into the 1.2 second clip: the sound at 0.05, the optional extras at
  // 0.6 and the finish at 1.14. The finish lies a little before the clip's end, so it falls inside
  // the clip.
  std::vector<ui::AnimationEvent> events{{0.05f, "PlaySfx", {}}};
  if (row.extra == TEmojiEffects::Extra::Electrify)
    events.push_back({kEffectSeconds / 2, "PlayAvatarElectrifyEffect", {}});
  if (row.name == "FalconPaper")
    events.push_back({kEffectSeconds / 2, "DisplayFalconlessSprite", -1});
  events.push_back({kEffectSeconds * 0.95f, "AnimationFinished", {}});
  auto* main = root.AddComponent<ui::Animator>();
  main->SetController(Controller("TEmoji_" + std::string(row.name), mainTriggers, std::move(events),
                                 kEffectSeconds));
  effect->MainAnimator = main;
  effect->animEvents = root.AddComponent<TEmojieAnimEvents>();

  engine::GameObject* flyer = engine::GameObject::Create("Flyer", &root.transform());
  flyer->SetLayer(kUiLayer);
  auto* look = flyer->AddComponent<ui::Sprite>();
  // The flyer's sprite is named after the row, for example "tEmojie_FalconPaper", and not after
  // the emoji's number.
  look->spriteName = effect->tEmojie_code;
  look->SetDimensions(96, 96);
  auto* flight = flyer->AddComponent<ui::TweenPosition>();
  flight->worldSpace = true;
  flight->duration = kEffectSeconds / 2;
  // The tween is built switched off, so creating the effect does not by itself start the flight.
  // Its duration is half the main clip, 0.6 seconds.
  flight->SetEnabled(false);
  effect->PositionTweener = flight;

  for (const std::string& name : parts) {
    engine::GameObject* part = engine::GameObject::Create(name, &root.transform());
    part->SetLayer(kUiLayer);
    // A part with triggers gets an animator whose clip lasts 0.6 seconds; any other part gets a
    // still sprite. In the FalconPaper row, a part called Wing would show
    // "tEmojie_FalconPaper_Wing".
    auto found = partTriggers.find(name);
    if (found != partTriggers.end()) {
      part->AddComponent<ui::Animator>()->SetController(
          Controller(name, found->second, {}, kEffectSeconds / 2));
    } else {
      part->AddComponent<ui::Sprite>()->spriteName = effect->tEmojie_code + "_" + name;
    }
  }
}

// The send button with the quantity and the buy button with the price sit under two sibling
// objects, so switching between the owned and unowned look means toggling those two. The item is
// built in the owned state.
void BuildGameItem(engine::GameObject& root) {
  root.SetLayer(kUiLayer);
  auto* item = root.AddComponent<UI_TEmojieGameItem>();
  root.AddComponent<ui::Sprite>()->SetDimensions(180, 220);
  item->l_name = AddPlainLabel(root.transform(), "l_name", 2);
  item->l_name->transform().SetLocalPosition({0, 0.08f});

  engine::GameObject* owned = engine::GameObject::Create("goOwned", &root.transform());
  item->goOwned = owned;
  item->b_sendEmojie = AddButton(owned->transform(), "b_sendEmojie", 2);
  // AddButton has already given the button its collider, so the lookup finds one and just the size
  // is changed.
  item->b_sendEmojie->GetComponent<ui::BoxCollider>()->size = {0.15f, 0.08f, 0.05f};
  item->l_quantity = AddPlainLabel(owned->transform(), "l_quantity", 3);

  engine::GameObject* notOwned = engine::GameObject::Create("goNotOwned", &root.transform());
  item->goNotOwned = notOwned;
  item->b_buy = AddButton(notOwned->transform(), "b_buy", 2);
  item->b_buy->GetComponent<ui::BoxCollider>()->size = {0.15f, 0.08f, 0.05f};
  item->l_price = AddPlainLabel(notOwned->transform(), "l_price", 3);
  notOwned->SetActive(false);

  engine::GameObject* loading = engine::GameObject::Create("twn_loadingSprite", &root.transform());
  loading->AddComponent<ui::Sprite>()->spriteName = "LoadingCircle";
  loading->SetActive(false);
  item->twn_loadingSprite = loading;
  // The shared label and button helpers set no layer, so this pass puts the finished tree on the
  // UI layer. It must stay last, since objects added after it would be missed. The cast is needed
  // because the visitor receives const references.
  root.Visit(true, [](const engine::GameObject& object) {
    const_cast<engine::GameObject&>(object).SetLayer(kUiLayer);
    return true;
  });
}

}  // namespace

std::vector<engine::Prefab> TEmojiEffectTemplates() {
  std::vector<engine::Prefab> templates;
  for (TEmojiKind kind : kEffectOfEmojiIndex)
    templates.push_back(
        engine::Prefab{"TEmoji_" + std::string(TEmojiEffects::RowOf(kind).name),
                       [kind](engine::GameObject& root) { BuildEffect(root, kind); }});
  return templates;
}

void RegisterTEmojiTemplates() {
  std::vector<engine::Prefab> effects = TEmojiEffectTemplates();
  // Index 0 registers "tEmojie_effect_00" with the Egg effect and index 32 registers
  // "tEmojie_effect_32" with Prank.
  for (size_t i = 0; i < effects.size(); ++i)
    engine::Prefabs::Register("tEmojie_effect_" + TwoDigits(int(i)), effects[i]);
  engine::Prefabs::Register(std::string(UI_TEmojieGameItem::kTemplateKey),
                            engine::Prefab{"TEmojieGameItem", BuildGameItem});
}

}  // namespace app::templates
