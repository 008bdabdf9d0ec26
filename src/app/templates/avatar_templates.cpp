/*
 * Registers one prefab for each animated avatar under a key made from its index. All of them are
 * built by the same code: a sprite, an animator with a freshly made controller and the avatar
 * component. The key function and the registration share the two-digit form, so code that asks for
 * an avatar should get its key from AnimatedAvatarKey.
 */
#include <memory>
#include <string>

#include "app/templates/templates.h"
#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "table/ui_animated_avatar.h"
#include "ui/animator.h"
#include "ui/widget.h"

namespace app::templates {

namespace {

// Adds a leading zero below 10: 7 gives 07 and 12 stays 12.
std::string TwoDigits(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

// Idle by default; each face is a trigger ("03") or a held flag ("b03"), and "sleep" a flag.
std::shared_ptr<ui::AnimatorController> AnimatedAvatarController() {
  auto c = std::make_shared<ui::AnimatorController>();
  c->clips = {{"Idle", 1.0f, true, {}}};
  c->states = {{"Idle", "Idle"}};
  c->defaultState = "Idle";
  c->parameters.push_back(
      {std::string(UI_AnimatedAvatar::ANIM_KEY_SLEEP), ui::AnimatorParameterType::Bool});
  // Faces are counted from 1 up to and including kAnimatedFaces, whereas avatars are counted from
  // 0.
  for (int face = 1; face <= kAnimatedFaces; ++face) {
    c->parameters.push_back({TwoDigits(face), ui::AnimatorParameterType::Trigger});
    c->parameters.push_back({"b" + TwoDigits(face), ui::AnimatorParameterType::Bool});
  }
  return c;
}

}  // namespace

std::string AnimatedAvatarKey(int avatarIndex) {
  return "avatar_anim_" + TwoDigits(avatarIndex);
}

void RegisterAvatarTemplates() {
  for (int index = 0; index < kAnimatedAvatars; ++index) {
    engine::Prefabs::Register(
        AnimatedAvatarKey(index),
        engine::Prefab{"AnimatedAvatar_" + TwoDigits(index), [](engine::GameObject& g) {
                         auto* sprite = g.AddComponent<ui::Sprite>();
                         sprite->depth = 3;
                         sprite->SetDimensions(144, 144);
                         // The controller is made inside the builder, so no two avatars share one.
                         g.AddComponent<ui::Animator>()->SetController(AnimatedAvatarController());
                         g.AddComponent<UI_AnimatedAvatar>();
                       }});
  }
}

}  // namespace app::templates
