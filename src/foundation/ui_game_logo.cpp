/*
 * Turns the can-close event into a close trigger and a delayed object destruction.
 */
#include "foundation/ui_game_logo.h"

#include "ui/animator.h"

void UI_GameLogo::Start() {
  OnAnimationCanClose.AddListener(this, &UI_GameLogo::Close, "Close");
}

void UI_GameLogo::Close() {
  if (animLogo) animLogo->SetTrigger("close");
  engine::Object::Destroy(&gameObject(), 1.1f);
}
