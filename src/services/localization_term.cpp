#include "services/localization_term.h"

#include <ostream>

#include "services/locator.h"
#include "ui/widget.h"

namespace services {

void LocalizationTerm::SetTerm(std::string term) {
  term_ = std::move(term);
  OnLocalize();
}

void LocalizationTerm::SetMaxCharsPerLineForRightToLeft(int chars) {
  maxCharsPerLine_ = chars;
  OnLocalize();
}

std::string LocalizationTerm::DisplayText() const {
  const auto* params = gameObject().GetComponent<LocalizationParams>();
  auto localization = Locator::Find<ILocalization>();
  if (!localization) return term_;
  TranslateOptions options;
  options.maxLineLengthForRightToLeft = maxCharsPerLine_;
  return localization->Localize(term_, params ? params->Parameters() : LocalizationParameters{},
                                options);
}

void LocalizationTerm::OnLocalize() {
  auto* label = gameObject().GetComponent<ui::Label>();
  if (!label) return;
  label->term = term_;
  label->termParams.clear();
  if (const auto* params = gameObject().GetComponent<LocalizationParams>())
    for (const auto& p : params->Parameters()) label->termParams.emplace_back(p.name, p.value);
  label->maxCharsPerLine = maxCharsPerLine_ > 0 ? maxCharsPerLine_ : -1;
  if (term_.empty() || term_ == kNoTerm) return;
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
  StopListening();
  auto localization = Locator::Find<ILocalization>();
  if (!localization) return;
  localization->OnLocalize().AddListener(this, &LocalizationTerm::OnLocalize, "OnLocalize");
  listenedTo_ = localization;
}

void LocalizationTerm::StopListening() {
  if (auto localization = listenedTo_.lock())
    localization->OnLocalize().RemoveListener(this, &LocalizationTerm::OnLocalize);
  listenedTo_.reset();
}

void LocalizationParams::SetParameterValue(std::string_view name, std::string value,
                                           bool localize) {
  bool found = false;
  for (auto& p : parameters_) {
    if (p.name == name) {
      p.value = std::move(value);
      p.localize = localize;
      found = true;
      break;
    }
  }
  if (!found) parameters_.push_back({std::string(name), std::move(value), localize});
  Refresh();
}

void LocalizationParams::Clear() {
  parameters_.clear();
  Refresh();
}

void LocalizationParams::Refresh() {
  if (auto* term = gameObject().GetComponent<LocalizationTerm>()) term->OnLocalize();
}

void LocalizationParams::Describe(std::ostream& out) const {
  for (const auto& p : parameters_) out << " " << p.name << "=" << ui::QuoteText(p.value);
}

}  // namespace services
