/*
 * Shows or hides the blocker by setting its panel's alpha; an object without a panel is left
 * unchanged.
 */
#include "foundation/ui_ngui_blocker.h"

#include "engine/engine.h"
#include "ui/widget.h"

void UI_NGUIBlocker::Open() {
  if (auto* panel = GetComponent<ui::Panel>()) panel->alpha = 1;
}

void UI_NGUIBlocker::Close() {
  if (auto* panel = GetComponent<ui::Panel>()) panel->alpha = 0;
}

UI_NGUIBlocker* UI_NGUIBlocker::Find() {
  return engine::FindObjectOfType<UI_NGUIBlocker>();
}
