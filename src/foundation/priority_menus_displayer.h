#pragma once

#include <string>
#include <vector>

#include "engine/object.h"
#include "foundation/singleton.h"

class Menu;

struct MenuPriorityItem {
  // Kept for the scene's own reading: neither changes the order nor the choice.
  int Priority = 0;
  std::string Key;
  engine::Ref<Menu> MenuComponent;
  float OpenDelay = 0;
};

// The home-screen menus that present themselves one after another: after a pause the
// first item (in list order) whose menu is eligible opens, and the next is looked for
// only when that menu has finished closing.
class PriorityMenusDisplayer : public SceneSingleton<PriorityMenusDisplayer> {
 public:
  // ---- scene settings
  float menusFetchingDelay = 3;
  std::vector<MenuPriorityItem> MenuItems;

  void Start() override;

  // Starts the queue again from the first item.
  void ForceRefetch();
  void FetchMenus();
  void CallMenuOpen();

  int FetchingIndex() const { return fetchingIndex; }

 private:
  int fetchingIndex = -1;
  // The menu whose closing the queue waits for.
  engine::Ref<Menu> _waitingFor;
};
