/*
 * Draws one slot of the losses row by resetting it to the plain background and then layering the
 * requested state over it.
 */
#include "progression/arena/ui_arena_loss_trial_item.h"

#include "ui/animator.h"

namespace Arena {

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void UI_ArenaLossTrialItem::UpadateData(bool isLoss, bool isFreshLoss, bool isMystry,
                                        bool enableExtraLossBuy) {
  // A cross still pending from an earlier update must not appear over the new state.
  CancelInvoke("ShowFreshLoss");
  Show(go_defaultBg, true);
  Show(go_lossCross, false);
  Show(go_mystery, false);
  Show(go_buyExtraLoss, false);
  if (_animator) _animator->SetEnabled(false);
  if (isLoss) Show(go_lossCross, true);
  if (isMystry) {
    Show(go_mystery, true);
    Show(go_defaultBg, false);
  }
  if (isFreshLoss) {
    // The cross stays hidden until the delayed call, which enables the animator before setting its
    // trigger.
    Show(go_lossCross, false);
    Invoke("ShowFreshLoss", 1.0f, [this] {
      if (_animator) _animator->SetEnabled(true);
      Show(go_lossCross, true);
      if (_animator) _animator->SetTrigger("playXIcon");
    });
  }
  if (enableExtraLossBuy) {
    Show(go_defaultBg, false);
    Show(go_buyExtraLoss, true);
  }
}

}  // namespace Arena
