/*
 * Searches the active scene's root objects in order and returns the first UIRoot's transform.
 */
#include "foundation/ui_root.h"

#include "engine/engine.h"

engine::Transform* UIRoot::Current() {
  for (engine::GameObject* root : engine::Engine::Current().RootObjects(false))
    if (auto* r = root->GetComponentInChildren<UIRoot>()) return &r->transform();
  return nullptr;
}
