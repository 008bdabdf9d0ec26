/*
 * Turns face, sleep and effect requests into animator triggers and flags. A flag set for a
 * caller's event is cleared when that event is next raised. OnAvatarAnimationEnded forwards the
 * end of an animation to HandleAnimationEnd, which hides the avatar if the latest face or effect
 * call asked for it.
 */
#include "table/ui_animated_avatar.h"

#include "table/event_once.h"
#include "ui/animator.h"

namespace {
// "fEmojie_03" -> "03"; empty when there is no second segment.
std::string SecondSegment(const std::string& id) {
  // A third segment is cut off: in "a_03_x" the underscores are at 1 and 4, so 4 - 1 - 1 = 2
  // characters, "03", are taken.
  const auto first = id.find('_');
  if (first == std::string::npos) return {};
  const auto second = id.find('_', first + 1);
  return id.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}
}  // namespace

void UI_AnimatedAvatar::Awake() {
  if (!_anim) _anim = GetComponentInChildren<ui::Animator>(true);
}

void UI_AnimatedAvatar::PlayFaceEmoji(const std::string& fEmojiID,
                                      engine::Event<>* EndFaceEmojieDisplay,
                                      bool disableAfterAnimEnd) {
  // Stored for HandleAnimationEnd, so each new face or effect replaces the previous choice.
  _disableAfterAnimEnd = disableAfterAnimEnd;
  ui::Animator* anim = _anim.get();
  if (!anim) return;
  const std::string emotion = SecondSegment(fEmojiID);
  if (!EndFaceEmojieDisplay) {
    anim->SetTrigger(emotion);
    return;
  }
  const std::string flag = "b" + emotion;
  anim->SetBool(flag, true);
  // The event may be raised after the animator has gone, so the callback holds a reference and
  // checks it.
  engine::Ref<ui::Animator> held(anim);
  OnNextRaise(*EndFaceEmojieDisplay, this, [held, flag] {
    if (auto* a = held.get()) a->SetBool(flag, false);
  });
}

void UI_AnimatedAvatar::PlaySleep(bool isAsleep) {
  if (auto* anim = _anim.get()) anim->SetBool(ANIM_KEY_SLEEP, isAsleep);
}

// The flag is set before subscribing, and the next raise wakes the avatar through the other
// overload.
void UI_AnimatedAvatar::PlaySleep(engine::Event<>& EndAnimDisplay) {
  PlaySleep(true);
  engine::Ref<UI_AnimatedAvatar> self(this);
  OnNextRaise(EndAnimDisplay, this, [self] {
    if (auto* avatar = self.get()) avatar->PlaySleep(false);
  });
}

void UI_AnimatedAvatar::PlaySpecialEffect(const std::string& triggerName,
                                          bool disableAfterAnimEnd) {
  _disableAfterAnimEnd = disableAfterAnimEnd;
  if (auto* anim = _anim.get()) anim->SetTrigger(triggerName);
}

void UI_AnimatedAvatar::HandleAnimationEnd() {
  if (!_disableAfterAnimEnd) return;
  // The object is switched off after 0.05 seconds rather than inside the animation's own end
  // message.
  Invoke("DisableObject", kDisableDelay, [this] { DisableObject(); });
}

void UI_AnimatedAvatar::DisableObject() {
  gameObject().SetActive(false);
}

OnAvatarAnimationEnded::OnAvatarAnimationEnded() {
  // Registered in the constructor, while `avatar` is read only when the message arrives, so Awake
  // can still fill it in.
  OnMessage(std::string(kMessage), [this] {
    if (auto* a = avatar.get()) a->HandleAnimationEnd();
  });
}

void OnAvatarAnimationEnded::Awake() {
  // An avatar that is already set is kept.
  if (!avatar) avatar = GetComponentInParent<UI_AnimatedAvatar>(true);
}
