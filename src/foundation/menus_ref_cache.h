#pragma once

#include <string>
#include <unordered_map>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/type_name.h"
#include "foundation/menu.h"
#include "foundation/singleton.h"

// The scene's registry of menus by class. Menus that are active when the cache wakes are
// registered under their MenuName; any other class is searched for once, on its first
// lookup, and the result (possibly nothing) is kept, so a scene is never searched twice
// for the same class.
class MenusRefCache : public SceneSingleton<MenusRefCache> {
 public:
  std::unordered_map<std::string, engine::Ref<engine::Component>> MenusComponents;

  void Awake() override;
  void InitMenusDict();

  // The menu of class T in the loaded scenes, or null.
  template <class T>
  static T* GetMenu() {
    MenusRefCache* cache = Instance();
    const std::string key = KeyOf<T>();
    if (!cache) {
      engine::Debug::LogError("No menu with name: " + key);
      return nullptr;
    }
    auto it = cache->MenusComponents.find(key);
    if (it == cache->MenusComponents.end()) {
      T* found = engine::FindObjectOfType<T>();
      if (!found) engine::Debug::LogError("No menu with name: " + key);
      it = cache->MenusComponents.emplace(key, engine::Ref<engine::Component>(found)).first;
    }
    return dynamic_cast<T*>(it->second.get());
  }

  // Whether the registry holds an entry for T; it never searches the scene.
  template <class T>
  static bool DoesMenuExist() {
    MenusRefCache* cache = Instance();
    return cache && cache->MenusComponents.count(KeyOf<T>()) != 0;
  }

  // The namespace-qualified name of T, with "." between the parts.
  template <class T>
  static std::string KeyOf() {
    return DottedName(engine::QualifiedTypeName<T>());
  }

 private:
  static std::string DottedName(std::string qualified);
};
