#pragma once

#include "foundation/menu.h"
#include "ui/callback_list.h"

namespace ui {
class Label;
}

// A popup with a confirm and a cancel button whose click lists are rebuilt each time it
// is filled: Display binds the popup's own lists to the buttons, replacing whatever the
// buttons held before.
class UIPopup : public Menu {
 public:
  engine::Ref<ui::Label> l_content;
  engine::Ref<ui::Button> b_cancel;
  engine::Ref<ui::Button> b_confirm;
  engine::Ref<ui::Label> l_confirmText;
  ui::Callbacks edOnClickCancel = ui::MakeCallbacks();
  ui::Callbacks edOnClickConfirm = ui::MakeCallbacks();

  // Re-enables the cancel button and empties both lists; fillers call it first.
  virtual void ResetUIContent();
  // Binds the lists to the buttons, then opens after `delay` s (0: the next frame).
  virtual void Display(float delay);
  // Disables the cancel button and closes after 1 s.
  virtual void DelayedClose();

 protected:
  void BindButtons();
  void ScheduleOpen(float delay);
};
