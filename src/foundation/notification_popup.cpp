/*
 * Shows a notification with its answer buttons and closes it after a time. InitPopupData must come
 * before Display, because Display binds the callbacks that were collected there.
 */
#include "foundation/notification_popup.h"

#include "foundation/arabic_helper.h"
#include "ui/controls.h"

void NotificationPopup::ResetUIContent() {
  UIPopup::ResetUIContent();
  // Without this, answers of earlier notifications would pile up on the decline button.
  edOnClickDecline->Clear();
}

void NotificationPopup::InitPopupData(std::shared_ptr<Notificaiton> notification,
                                      std::function<void()> delayedCloseAction) {
  ResetUIContent();
  _notification = std::move(notification);
  _delayedCloseAction = std::move(delayedCloseAction);
  // A null notification becomes an empty one, so the code below can dereference it; it is shown
  // without answer buttons.
  if (!_notification) _notification = std::make_shared<Notificaiton>();
  ArabicHelper::AssignKeyToLabel(l_content.get(), _notification->Content,
                                 _notification->ContentVariants);
  const bool answerable = static_cast<bool>(_notification->AcceptAction);
  if (b_confirm) b_confirm->gameObject().SetActive(answerable);
  if (b_decline) b_decline->gameObject().SetActive(answerable);
  if (nonInterActableBG) nonInterActableBG->SetActive(!answerable);
  // The callbacks hold the notification weakly: once it has been replaced and nobody else owns it,
  // a late click runs nothing.
  std::weak_ptr<Notificaiton> shown = _notification;
  auto run = [shown](std::function<void()> Notificaiton::*action) {
    return [shown, action] {
      // The lock keeps the notification alive while its action runs, even if that action makes the
      // popup take another one.
      if (auto n = shown.lock(); n && (n.get()->*action)) (n.get()->*action)();
    };
  };
  if (answerable) {
    edOnClickConfirm->Add([this] { Close(); }, "Close");
    edOnClickConfirm->Add(run(&Notificaiton::AcceptAction), "AcceptAction");
    edOnClickDecline->Add([this] { Close(); }, "Close");
    edOnClickDecline->Add(run(&Notificaiton::DeclineAction), "DeclineAction");
  }
  edOnClickCancel->Add([this] { Close(); }, "Close");
  edOnClickCancel->Add(run(&Notificaiton::ClearAction), "ClearAction");
}

void NotificationPopup::Display(float closeDelay) {
  BindButtons();
  if (b_decline) b_decline->onClick = edOnClickDecline;
  Open();
  // Drops the countdown of the previous notification. If one shown for 5 s is followed after 4 s
  // by another, the old timer would close the new one after 1 s.
  CancelInvoke("Close");
  Invoke("Close", closeDelay, [this] { Close(); });
  Invoke("DelayedActionInvoke", closeDelay, [this] { DelayedActionInvoke(); });
}

void NotificationPopup::DelayedActionInvoke() {
  if (_delayedCloseAction) _delayedCloseAction();
}
