/*
 * With autoUpdate on, compares text with lastText each frame, so the label is shaped and set again
 * only after a change.
 */
#include "foundation/fix_ngui_text.h"

#include "foundation/arabic_fixer.h"
#include "ui/widget.h"

void FixNGUIText::Start() {
  Apply();
  lastText = text;
}

void FixNGUIText::Update() {
  if (!autoUpdate || text == lastText) return;
  Apply();
  lastText = text;
}

void FixNGUIText::Apply() {
  if (auto* label = GetComponent<ui::Label>())
    label->SetText(ArabicFixer::Fix(text, tashkeel, hinduNumbers));
}
