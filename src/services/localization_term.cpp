/*
 * Keeps a label's text in step with its term. Setters, parameter changes, enabling and the
 * service's language event all end in LocalizationTerm::OnLocalize, which copies the term data to
 * the label and then writes the text from DisplayText. The subscription lasts from OnEnable to
 * OnDisable.
 */
#include "services/localization_term.h"

#include <ostream>

#include "services/locator.h"
#include "ui/widget.h"

namespace services {

void LocalizationTerm::SetTerm(std::string term) {
  _term = std::move(term);
  OnLocalize();
}

void LocalizationTerm::SetMaxCharsPerLineForRightToLeft(int chars) {
  _maxCharsPerLine = chars;
  OnLocalize();
}

std::string LocalizationTerm::DisplayText() const {
  const auto* params = gameObject().GetComponent<LocalizationParams>();
  auto localization = Locator::Find<ILocalization>();
  // Without a service the raw term is returned, its placeholders unfilled.
  if (!localization) return _term;
  TranslateOptions options;
  options.maxLineLengthForRightToLeft = _maxCharsPerLine;
  return localization->Localize(_term, params ? params->Parameters() : LocalizationParameters{},
                                options);
}

void LocalizationTerm::OnLocalize() {
  auto* label = gameObject().GetComponent<ui::Label>();
  if (!label) return;
  // Term, parameters and line length are copied before the early return below, so the label
  // carries them even for "NO_TERM", when its text is left alone.
  label->term = _term;
  label->termParams.clear();
  if (const auto* params = gameObject().GetComponent<LocalizationParams>())
    for (const auto& p : params->Parameters()) label->termParams.emplace_back(p.name, p.value);
  // The label gets -1 for every length of 0 or less.
  label->maxCharsPerLine = _maxCharsPerLine > 0 ? _maxCharsPerLine : -1;
  if (_term.empty() || _term == kNoTerm) return;
  label->SetText(DisplayText());
}

void LocalizationTerm::OnEnable() {
  Listen();
  OnLocalize();
}

void LocalizationTerm::OnDisable() {
  StopListening();
}

void LocalizationTerm::Listen() {
  // Dropping the earlier subscription first keeps a repeated call from registering this object
  // twice.
  StopListening();
  auto localization = Locator::Find<ILocalization>();
  if (!localization) return;
  localization->OnLocalize().AddListener(this, &LocalizationTerm::OnLocalize, "OnLocalize");
  _listenedTo = localization;
}

void LocalizationTerm::StopListening() {
  // The weak reference does not keep the service alive; if it is already gone, there is no
  // listener to remove.
  if (auto localization = _listenedTo.lock())
    localization->OnLocalize().RemoveListener(this, &LocalizationTerm::OnLocalize);
  _listenedTo.reset();
}

void LocalizationParams::SetParameterValue(std::string_view name, std::string value,
                                           bool localize) {
  bool found = false;
  for (auto& p : _parameters) {
    if (p.name == name) {
      p.value = std::move(value);
      p.localize = localize;
      found = true;
      break;
    }
  }
  if (!found) _parameters.push_back({std::string(name), std::move(value), localize});
  Refresh();
}

void LocalizationParams::Clear() {
  _parameters.clear();
  Refresh();
}

void LocalizationParams::Refresh() {
  // Parameters may be set before a term component exists; the next OnLocalize picks them up.
  if (auto* term = gameObject().GetComponent<LocalizationTerm>()) term->OnLocalize();
}

void LocalizationParams::Describe(std::ostream& out) const {
  for (const auto& p : _parameters) out << " " << p.name << "=" << ui::QuoteText(p.value);
}

}  // namespace services
