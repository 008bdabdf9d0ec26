/*
 * Shows one label of the list, hides the others and writes the name into the one shown.
 */
#include "social/profile/ui_display_name_effect.h"

#include "foundation/arabic_fixer.h"
#include "foundation/arabic_helper.h"
#include "ui/widget.h"

void UI_DisplayNameEffect::UpdateDisplayName(int32_t effectIndex, const std::string& displayName) {
  const int32_t count = static_cast<int32_t>(effectLabels.size());
  if (count == 0) return;
  // Index 0, negative values and values past the list mean no effect and lead to the base label.
  // With four labels, 1 to 3 pick an effect and 4 falls back.
  const int32_t chosen = effectIndex >= 1 && effectIndex <= count - 1 ? effectIndex : 0;
  const int32_t base = baseLabelIndex >= 0 && baseLabelIndex < count ? baseLabelIndex : 0;
  const int32_t target = chosen > 0 ? chosen : base;
  for (int32_t i = 0; i < count; ++i)
    if (ui::Label* label = effectLabels[size_t(i)].get())
      label->gameObject().SetActive(i == target);
  ui::Label* label = effectLabels[size_t(target)].get();
  if (!label) return;
  if (chosen > 0)
    if (ui::Label* model = effectLabels[size_t(base)].get()) {
      // Copied at each update, so the effect label follows later changes to the base label's
      // placement and font size.
      label->transform().SetLocalPosition(model->transform().localPosition());
      label->transform().SetLocalScale(model->transform().localScale());
      label->fontSize = model->fontSize;
      label->maxLineCount = model->maxLineCount;
      label->pivot = model->pivot;
      label->depth = model->depth + 1;
    }
  ArabicHelper::DisableLocalizatioTerm(label);
  label->SetText(ArabicFixer::Fix(displayName));
}
