/*
 * Builds a second label over an input field's own and refreshes it whenever the field reports a
 * change. Start finds the field, registers the handler and creates the copy; from then on
 * OnInputChanged reads the field's value and passes either that or the placeholder key to
 * ArabicHelper. Without a field or a source label the component logs a warning and stays idle.
 */
#include "foundation/ui_arabic_input_fixer.h"

#include "engine/log.h"
#include "foundation/arabic_helper.h"
#include "services/localization_term.h"
#include "ui/controls.h"
#include "ui/widget.h"

void UI_ArabicInputFixer::Start() {
  onInputChanged = [this] { OnInputChanged(); };
  tf_Body = GetComponent<ui::InputField>();
  if (!tf_Body) {
    engine::Debug::LogWarning("UI_ArabicInputFixer: no input field on " + gameObject().name());
    return;
  }
  tf_Body->onChange->Add(this, onInputChanged, "OnInputChanged");
  BuildOverlay();
}

// The copy stands where the field's label stands and draws what it draws, but its text
// comes from the localisation layer, which shapes it.
void UI_ArabicInputFixer::BuildOverlay() {
  ui::Label* source = tf_Body->label.get();
  if (!source) {
    engine::Debug::LogWarning("UI_ArabicInputFixer: the input field has no label");
    return;
  }
  engine::GameObject& sourceObject = source->gameObject();
  // The copy shares the source's parent, which is what makes the local position, rotation and
  // scale below put it in the same place.
  engine::GameObject* copy =
      engine::GameObject::Create(sourceObject.name(), sourceObject.transform().parent());
  copy->SetLayer(sourceObject.layer());
  copy->transform().SetLocalPosition(sourceObject.transform().localPosition());
  copy->transform().SetLocalRotation(sourceObject.transform().localRotation());
  copy->transform().SetLocalScale(sourceObject.transform().localScale());

  auto* label = copy->AddComponent<ui::Label>();
  label->text = source->text;
  label->fontSize = source->fontSize;
  label->font = source->font;
  label->maxCharsPerLine = source->maxCharsPerLine;
  label->maxLineCount = source->maxLineCount;
  label->color = source->color;
  label->width = source->width;
  label->height = source->height;
  label->depth = source->depth;
  label->pivot = source->pivot;
  // Comes after the colour copy, which brings the source's alpha along; a faded source would
  // otherwise give a faded copy.
  label->SetAlpha(1.0f);

  auto* term = copy->AddComponent<services::LocalizationTerm>();
  if (const auto* sourceTerm = sourceObject.GetComponent<services::LocalizationTerm>()) {
    term->SetMaxCharsPerLineForRightToLeft(sourceTerm->MaxCharsPerLineForRightToLeft());
    term->SetTerm(sourceTerm->Term());
  }
  copy->AddComponent<services::LocalizationParams>();

  goFixedContentLabel = copy;
  l_fixedContent = label;
  // Read back from the copy's term, so it is the source's key when the source has a term.
  defaultInputTextKey = term->Term();
}

void UI_ArabicInputFixer::OnInputChanged() {
  if (!tf_Body || !l_fixedContent) return;
  // The colour is taken again on each change so that the copy follows the field's label, but its
  // alpha is forced to 1 as in BuildOverlay.
  if (ui::Label* source = tf_Body->label.get()) {
    engine::Color c = source->color;
    c.a = 1.0f;
    l_fixedContent->color = c;
  }
  const std::string& value = tf_Body->value();
  if (value.empty())
    ArabicHelper::AssignKeyToLabel(l_fixedContent.get(), defaultInputTextKey);
  else
    ArabicHelper::AssignVARToLabel(l_fixedContent.get(), bodyCharactersLineLimit, {value});
}
