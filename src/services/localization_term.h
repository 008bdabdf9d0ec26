#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/event.h"
#include "engine/game_object.h"
#include "services/localization.h"
#include "ui/describe.h"

namespace ui {
class Label;
}

namespace services {

// The term a label's object shows: whenever the term, its parameters, the line length or
// the language change, the label on the same object gets the term's display text from
// the installed ILocalization. An empty term, or "NO_TERM", leaves the label's text to
// whoever sets it. The label carries the term too, so the tree dump shows it.
class LocalizationTerm : public engine::Component {
 public:
  static constexpr std::string_view kNoTerm = "NO_TERM";

  const std::string& Term() const { return _term; }
  void SetTerm(std::string term);
  // Characters per line when the language reads right to left; 0 or less: no breaking.
  int MaxCharsPerLineForRightToLeft() const { return _maxCharsPerLine; }
  void SetMaxCharsPerLineForRightToLeft(int chars);

  // Writes the current display text to the label now.
  void OnLocalize();
  // The display text for the current term, language and parameters.
  std::string DisplayText() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Listen();
  void StopListening();

  std::string _term;
  int _maxCharsPerLine = 0;
  std::weak_ptr<ILocalization> _listenedTo;
  engine::ListenerToken _token;
};

// Named parameters of the term on the same object; setting one refreshes the label.
class LocalizationParams : public engine::Component, public ui::Describable {
 public:
  const LocalizationParameters& Parameters() const { return _parameters; }
  // Replaces the parameter of that name, or adds it.
  void SetParameterValue(std::string_view name, std::string value, bool localize = true);
  void Clear();
  void Describe(std::ostream& out) const override;

 private:
  void Refresh();
  LocalizationParameters _parameters;
};

}  // namespace services
