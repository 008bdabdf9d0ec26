#pragma once

#include <vector>

#include "engine/game_object.h"
#include "engine/object.h"

namespace Utilities::UI {

// A list of UI components that can be switched off together. Elements are handles, so
// one whose object was destroyed is skipped rather than touched.
template <class T>
class UIList : public std::vector<engine::Ref<T>> {
 public:
  using std::vector<engine::Ref<T>>::vector;

  // Deactivates the scene object of each element, in list order; elements stay listed.
  void DisableAll() {
    for (auto& element : *this)
      if (T* component = element.get()) component->gameObject().SetActive(false);
  }
};

}  // namespace Utilities::UI
