#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}
namespace ui {
class Label;
}

// Reading the screen from the UI tree, as a person sees it: what is shown (active, not
// faded out in its panel), which buttons a touch would reach and what their labels say.
namespace app::autoplay::screen {

// Active in the tree and not under a panel faded out to nothing.
bool Shown(const engine::GameObject* object);
// A touch aimed at the object would land on it (shown, not covered, not faded).
bool Reachable(engine::GameObject* object);

// The text a label shows, in English when it shows a term that has an English text.
std::string TextOf(const ui::Label* label);
// The text of the first shown label under the object, else the object's name.
std::string LabelOf(const engine::GameObject& object);
// `object` is `root` or lies under it.
bool IsUnder(const engine::GameObject* object, const engine::GameObject* root);
// The shown object of that name under `root` (depth first), or null.
engine::GameObject* FindShown(engine::GameObject* root, const std::string& name);
// The first object of that name anywhere in the loaded scenes, shown or not.
engine::GameObject* FindAnywhere(const std::string& name);

struct ScreenButton {
  engine::GameObject* object = nullptr;
  std::string name;   // the object's name in the tree
  std::string label;  // what it says
};
// Every enabled button a touch would reach now, in the tree's order.
std::vector<ScreenButton> TappableButtons();

// The number a label shows ("2,000", "1.5K"), if it shows one.
std::optional<int64_t> NumberIn(const std::string& text);

// The active scene's name.
std::string SceneName();

}  // namespace app::autoplay::screen
