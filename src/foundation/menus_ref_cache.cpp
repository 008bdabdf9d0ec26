/*
 * Fills the menu registry from the scene and builds its dotted keys.
 */
#include "foundation/menus_ref_cache.h"

void MenusRefCache::Awake() {
  SceneSingleton::Awake();
  if (IsInstance()) InitMenusDict();
}

void MenusRefCache::InitMenusDict() {
  for (Menu* menu : engine::FindObjectsOfType<Menu>()) {
    const std::string& name = menu->MenuName;
    // A menu whose Awake has not run has no name yet and is left to GetMenu's search; for
    // duplicates the first one found stays.
    if (name.empty() || name == "Menu" || MenusComponents.count(name)) continue;
    MenusComponents.emplace(name, engine::Ref<engine::Component>(menu));
  }
}

// Turns "a::b" into "a.b"; a single ':' is kept.
std::string MenusRefCache::DottedName(std::string qualified) {
  std::string out;
  out.reserve(qualified.size());
  for (size_t i = 0; i < qualified.size(); ++i) {
    if (qualified[i] == ':' && i + 1 < qualified.size() && qualified[i + 1] == ':') {
      out += '.';
      ++i;
    } else {
      out += qualified[i];
    }
  }
  return out;
}
