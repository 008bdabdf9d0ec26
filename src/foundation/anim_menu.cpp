/*
 * Steps an animated presentation forward from the animation's own messages and the user's "next"
 * clicks. Two cursors track the progress: one over the listed stops, advanced by ResetSpeed, and
 * one over the listed sounds, advanced by PlaySound. Once EnableClose has arrived, a "next" click
 * also runs the last-next callback.
 */
#include "foundation/anim_menu.h"

#include "engine/log.h"
#include "services/audio/audio_system.h"
#include "services/locator.h"
#include "ui/animator.h"
#include "ui/controls.h"
#include "ui/widget.h"

// PlaySound and EnableClose are virtual, so their messages reach a subclass's override.
AnimMenu::AnimMenu() {
  OnMessage("HoldOnAnimation", [this] { HoldOnAnimation(); });
  OnMessage("ResetSpeed", [this] { ResetSpeed(); });
  OnMessage("PlaySound", [this] { PlaySound(); });
  OnMessage("EnableClose", [this] { EnableClose(); });
}

void AnimMenu::Start() {
  if (b_next)
    b_next->onClick->Add(
        this, [this] { OnClickNext(); }, "OnClickNext");
}

void AnimMenu::Open() {
  if (auto* panel = GetComponent<ui::Panel>()) panel->alpha = 1;
  if (_anim) _anim->gameObject().SetActive(true);
  StartAnimation();
}

void AnimMenu::StartAnimation() {
  if (_anim) _anim->SetTrigger(ANIM_KEY_PLAY);
  OnOpeningComplete.Invoke();
}

void AnimMenu::Close() {
  // The callback runs before the panel is hidden and the animated object is switched off.
  if (CloseMenuDel) CloseMenuDel();
  if (auto* panel = GetComponent<ui::Panel>()) panel->alpha = 0;
  if (_anim) _anim->gameObject().SetActive(false);
}

void AnimMenu::OnClickNext() {
  if (_finishedAnimation) OnClickedLastNext();
  // The index moves in ResetSpeed, not here, so repeated clicks before then jump to the same stop.
  // With stops {2, 5}, index 1 jumps to 5 seconds and index 2 jumps nowhere.
  if (_currentSkippingFrameIndex >= 0 &&
      _currentSkippingFrameIndex < static_cast<int32_t>(skippingFrames.size()) && _anim) {
    _anim->speed = 3;
    _anim->SetPlaybackTime(static_cast<float>(skippingFrames[_currentSkippingFrameIndex]));
  }
}

void AnimMenu::OnClickSkipToEnd() {
  _currentSkippingFrameIndex = static_cast<int32_t>(skippingFrames.size()) - 1;
  if (_anim) _anim->Play("Open", 0, 1.0f);
}

void AnimMenu::PlaySound() {
  if (_soundIndexCursor < 0 ||
      _soundIndexCursor >= static_cast<int32_t>(FrameSoundsOrderedMap.size())) {
    // The animation asked for more sounds than the menu lists: a content fault, not a crash.
    engine::Debug::LogWarning("AnimMenu: no sound listed for sound event " +
                              std::to_string(_soundIndexCursor));
    // The cursor moves on even without a sound, so each warning carries the number of its own
    // event.
    ++_soundIndexCursor;
    return;
  }
  const OpenPacksSound sound = FrameSoundsOrderedMap[_soundIndexCursor].sound;
  if (auto audio = services::Locator::Find<services::AudioSystem>())
    audio->PlaySfx(EnumToString(sound));
  ++_soundIndexCursor;
}

void AnimMenu::EnableClose() {
  _finishedAnimation = true;
}

void AnimMenu::OnClickedLastNext() {
  if (LastNextClickedDel) LastNextClickedDel();
}

void AnimMenu::HoldOnAnimation() {
  if (_anim) _anim->speed = 0;
}

// Ends both a hold at speed 0 and the triple speed of a jump, and makes the following stop the
// target of the next click.
void AnimMenu::ResetSpeed() {
  if (_anim) _anim->speed = 1;
  ++_currentSkippingFrameIndex;
}
