/*
 * Answers questions about the current screen by walking the live UI tree, keeping no state between
 * calls. Visibility is the base: the touch test, the label lookup, the pruned name search and the
 * button list build on it. A button's caption passes from the label's term through localization to
 * English where it can, so callers can match captions whatever the display language. The object
 * pointers handed back are borrowed from the scene.
 */
#include "app/autoplay/screen.h"

#include <cctype>
#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "services/localization.h"
#include "services/locator.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/widget.h"

namespace app::autoplay::screen {

bool Shown(const engine::GameObject* object) {
  if (!object || !object->activeInHierarchy()) return false;
  // The walk starts at the object itself, so its own panel counts as well as those above it. Alpha
  // is compared with a small threshold, not zero, so the tail of a fade already counts as hidden.
  for (const engine::Transform* t = &object->transform(); t; t = t->parent()) {
    const auto* panel = t->gameObject().GetComponent<ui::Panel>();
    if (panel && panel->alpha <= 0.01f) return false;
  }
  return true;
}

bool Reachable(engine::GameObject* object) {
  return Shown(object) && ui::ResolveTouch(object) == object;
}

std::string TextOf(const ui::Label* label) {
  if (!label) return {};
  if (!label->term.empty()) {
    if (auto localization = services::Locator::Find<services::ILocalization>()) {
      if (auto english = localization->FindTranslation(label->term, "en")) {
        services::LocalizationParameters parameters;
        for (const auto& [name, value] : label->termParams) parameters.push_back({name, value});
        return localization->ApplyParameters(*english, parameters);
      }
    }
  }
  // Reached for a label without a term, and also when there is no localization service or no
  // English entry.
  return label->text;
}

std::string LabelOf(const engine::GameObject& object) {
  for (ui::Label* label : object.GetComponentsInChildren<ui::Label>()) {
    if (!Shown(&label->gameObject())) continue;
    std::string text = TextOf(label);
    if (!text.empty()) return text;
  }
  return object.name();
}

bool IsUnder(const engine::GameObject* object, const engine::GameObject* root) {
  if (!object || !root) return false;
  for (const engine::Transform* t = &object->transform(); t; t = t->parent())
    if (&t->gameObject() == root) return true;
  return false;
}

namespace {
engine::GameObject* FindUnder(engine::GameObject* root, const std::string& name, bool shownOnly) {
  // A hidden node ends the search of its whole branch, since nothing below it can be shown.
  if (!root || (shownOnly && !Shown(root))) return nullptr;
  if (root->name() == name) return root;
  for (engine::Transform* child : root->transform().children())
    if (engine::GameObject* found = FindUnder(&child->gameObject(), name, shownOnly)) return found;
  return nullptr;
}
}  // namespace

engine::GameObject* FindShown(engine::GameObject* root, const std::string& name) {
  return FindUnder(root, name, true);
}

engine::GameObject* FindAnywhere(const std::string& name) {
  engine::GameObject* found = nullptr;
  engine::Engine::Current().ForEachObject(true, [&](engine::GameObject& g) {
    // The visit goes on after a match, so the guard keeps the first one from being overwritten.
    if (!found && g.name() == name) found = &g;
  });
  return found;
}

std::vector<ScreenButton> TappableButtons() {
  std::vector<ScreenButton> out;
  for (ui::Button* button : engine::FindObjectsOfType<ui::Button>(false)) {
    engine::GameObject* object = &button->gameObject();
    if (!button->enabled() || !button->isEnabled() || !Reachable(object)) continue;
    out.push_back({object, object->name(), LabelOf(*object)});
  }
  return out;
}

// "1.5K" gives 1, then 1.5, then scale 1000, so 1500; "2,000" skips the comma and gives 2000. Text
// before the first digit is ignored.
std::optional<int64_t> NumberIn(const std::string& text) {
  double value = 0;
  double fraction = 0;
  bool digits = false;
  bool point = false;
  double scale = 1;
  for (char c : text) {
    // The cast matters for UTF-8 text: isdigit is undefined for negative char values.
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digits = true;
      if (point) {
        fraction /= 10;
        value += (c - '0') * fraction;
      } else {
        value = value * 10 + (c - '0');
      }
    } else if (c == '.' && digits && !point) {
      point = true;
      fraction = 1;
    } else if ((c == 'K' || c == 'k') && digits) {
      scale = 1e3;
    } else if ((c == 'M' || c == 'm') && digits) {
      scale = 1e6;
    } else if (c != ',' && c != ' ' && digits) {
      break;
    }
  }
  if (!digits) return std::nullopt;
  // Rounds because decimal fractions are inexact in binary, and truncating could lose one.
  return static_cast<int64_t>(std::llround(value * scale));
}

std::string SceneName() {
  return engine::SceneManager::GetActiveScene().name;
}

}  // namespace app::autoplay::screen
