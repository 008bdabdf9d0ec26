/*
 * Looks up both components again on each call, so ones added or replaced since the last call are
 * found; if either is missing, the label stays untouched.
 */
#include "foundation/force_i2_localize_label.h"

#include <string>

#include "foundation/arabic_helper.h"
#include "services/localization_term.h"
#include "ui/widget.h"

void ForceI2LocalizeLabel::ForceUPdate() {
  i2Comp = engine::Ref<services::LocalizationTerm>(GetComponent<services::LocalizationTerm>());
  label = engine::Ref<ui::Label>(GetComponent<ui::Label>());
  if (!i2Comp || !label) return;
  const std::string term = i2Comp->Term();
  ArabicHelper::AssignKeyToLabel(label.get(), term, -1);
  // The same term again does not refresh by itself.
  i2Comp->OnLocalize();
}
