/*
 * Steps through the menu list one menu at a time. A delayed first fetch finds the next eligible
 * menu, listens for its closing and schedules its opening; that closing runs the fetch again. The
 * list index and the awaited menu carry the state between these steps.
 */
#include "foundation/priority_menus_displayer.h"

#include "foundation/menu.h"

void PriorityMenusDisplayer::Start() {
  if (!MenuItems.empty()) Invoke("FetchMenus", menusFetchingDelay, [this] { FetchMenus(); });
}

void PriorityMenusDisplayer::FetchMenus() {
  // The menu that just closed stops calling back: each closing moves the queue once.
  if (Menu* previous = _waitingFor.get()) previous->OnClosingComplete.RemoveListenersOf(this);
  _waitingFor = {};
  // The index starts at -1, so the first fetch tries item 0; when that menu closes, the search
  // resumes at item 1.
  while (++fetchingIndex < static_cast<int>(MenuItems.size())) {
    Menu* menu = MenuItems[fetchingIndex].MenuComponent.get();
    if (!menu || !menu->IsEligableToOpen()) continue;
    _waitingFor = engine::Ref<Menu>(menu);
    menu->OnClosingComplete.AddListener(this, &PriorityMenusDisplayer::FetchMenus, "FetchMenus");
    Invoke("CallMenuOpen", MenuItems[fetchingIndex].OpenDelay, [this] { CallMenuOpen(); });
    return;
  }
  fetchingIndex = static_cast<int>(MenuItems.size());
}

void PriorityMenusDisplayer::CallMenuOpen() {
  if (fetchingIndex < 0 || fetchingIndex >= static_cast<int>(MenuItems.size())) return;
  if (Menu* menu = MenuItems[fetchingIndex].MenuComponent.get()) menu->Open();
}

void PriorityMenusDisplayer::ForceRefetch() {
  if (MenuItems.empty()) return;
  // CallMenuOpen opens whatever the index points at when it fires, so an opening still pending
  // would act on the restarted queue.
  CancelInvoke("CallMenuOpen");
  fetchingIndex = -1;
  FetchMenus();
}
