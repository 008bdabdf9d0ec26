#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/event.h"
#include "engine/game_object.h"
#include "ui/messages.h"

namespace ui {
class Animator;
}

// The animated avatar of a seat, on the root of every animated-avatar template. Faces,
// sleep and special effects are animator triggers and flags named by the emotion number
// ("03", "b03") and "sleep".
class UI_AnimatedAvatar : public engine::Component {
 public:
  static constexpr float kDisableDelay = 0.05f;
  static constexpr std::string_view ANIM_KEY_SLEEP = "sleep";

  engine::Ref<ui::Animator> _anim;
  // The avatar number this instance shows.
  int32_t AvatarIndex = 0;
  bool _disableAfterAnimEnd = false;

  void Awake() override;
  // Without an end event the trigger named by the id's second segment fires ("fEmojie_03"
  // fires "03"); with one the flag "b" + segment is held until the caller raises it.
  void PlayFaceEmoji(const std::string& fEmojiID, engine::Event<>* EndFaceEmojieDisplay,
                     bool disableAfterAnimEnd);
  void PlaySleep(bool isAsleep);
  // Asleep until the caller raises `EndAnimDisplay`.
  void PlaySleep(engine::Event<>& EndAnimDisplay);
  void PlaySpecialEffect(const std::string& triggerName, bool disableAfterAnimEnd);
  // Called when one of the avatar's animations ends: with _disableAfterAnimEnd the avatar
  // hides itself shortly after.
  void HandleAnimationEnd();
  void DisableObject();
};

// Placed on the animations of an avatar: the end of an animation (the animation event
// "OnAnimationEnded") reaches the avatar.
class OnAvatarAnimationEnded : public engine::Component, public ui::MessageReceiver {
 public:
  static constexpr std::string_view kMessage = "OnAnimationEnded";
  // The avatar of the template; found above the animation when not set.
  engine::Ref<UI_AnimatedAvatar> avatar;
  OnAvatarAnimationEnded();
  void Awake() override;
};
