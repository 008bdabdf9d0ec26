#include "table/ui_animated_avatar.h"

void UI_AnimatedAvatar::HandleAnimationEnd() {
  if (!_disableAfterAnimEnd) return;
  Invoke("DisableAvatar", kDisableDelay, [this] { gameObject().SetActive(false); });
}
