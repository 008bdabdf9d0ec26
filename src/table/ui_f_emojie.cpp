/*
 * Shows a face emoji on a seat, either with a toggled alpha tween or held at full alpha until the
 * caller's event ends it.
 */
#include "table/ui_f_emojie.h"

#include "social/profile/ui_avatar.h"
#include "table/event_once.h"
#include "ui/tweener.h"
#include "ui/widget.h"

void UI_fEmojie::Display(const std::string& fEmojieID) {
  ui::TweenAlpha* tween = spriteTweener.get();
  if (tween) tween->ResetToBeginning();
  if (UI_Avatar* sprite = s_fEmojie.get()) sprite->UpdateSprite(fEmojieID);
  if (tween) tween->Toggle();
}

void UI_fEmojie::Display(const std::string& fEmojieID, engine::Event<>& EndFaceEmojieDisplay) {
  if (ui::TweenAlpha* tween = spriteTweener.get()) tween->ResetToBeginning();
  UI_Avatar* avatar = s_fEmojie.get();
  if (!avatar) return;
  avatar->UpdateSprite(fEmojieID);
  engine::Ref<ui::Sprite> sprite = avatar->s_avatar;
  // Falls back to a sprite on the avatar's own object when its field is unset; if neither exists,
  // the alpha steps are skipped.
  if (!sprite) sprite = avatar->GetComponent<ui::Sprite>();
  if (auto* s = sprite.get()) s->SetAlpha(1);
  OnNextRaise(EndFaceEmojieDisplay, this, [sprite] {
    if (auto* s = sprite.get()) s->SetAlpha(0);
  });
}
