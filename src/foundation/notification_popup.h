#pragma once

#include <functional>
#include <memory>

#include "foundation/notificaiton.h"
#include "foundation/ui_popup.h"

// The in-app notification toast. It closes by itself; a newer notification restarts the
// countdown.
class NotificationPopup : public UIPopup {
 public:
  engine::Ref<ui::Button> b_decline;
  engine::Ref<engine::GameObject> nonInterActableBG;
  std::shared_ptr<Notificaiton> _notification;
  ui::Callbacks edOnClickDecline = ui::MakeCallbacks();
  std::function<void()> _delayedCloseAction;

  void ResetUIContent() override;
  void InitPopupData(std::shared_ptr<Notificaiton> notification,
                     std::function<void()> delayedCloseAction);
  // Opens at once and closes `closeDelay` s later, running the delayed action then.
  void Display(float closeDelay) override;
  void DelayedActionInvoke();
};
