#pragma once

#include <string>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/type_name.h"

namespace detail {

// The shared creation step of the placed singletons: the first component to wake is the
// instance; a later copy removes its whole scene object. The handle reads empty once the
// instance's object is destroyed, so a destroyed manager counts as none.
template <class T, bool SurvivesLoads>
class PlacedSingleton : public engine::Component {
 public:
  // The one instance, or null before its object woke and after it was destroyed.
  static T* Instance() { return _instance.get(); }

 protected:
  // Overrides call this first, then do their own set-up (IsInstance tells a copy that is
  // about to go from the instance).
  void Awake() override {
    T* self = static_cast<T*>(this);
    if (T* existing = _instance.get()) {
      if (existing != self) engine::Object::Destroy(&gameObject());
      return;
    }
    SetInstance(self);
    if constexpr (SurvivesLoads) engine::Object::DontDestroyOnLoad(&gameObject());
  }

  bool IsInstance() const { return _instance.get() == static_cast<const T*>(this); }

 private:
  static void SetInstance(T* instance) { _instance = engine::Ref<T>(instance); }
  static inline engine::Ref<T> _instance;
};

}  // namespace detail

// A manager placed in a scene (as a rule the first) that lives across all later loads.
// T is the derived component itself: class GameSettings : public Singleton<GameSettings>.
template <class T>
class Singleton : public detail::PlacedSingleton<T, true> {};

// A manager placed in the scene that needs it; it lives and dies with that scene.
template <class T>
class SceneSingleton : public detail::PlacedSingleton<T, false> {};

// A manager made on first use, on a scene object of its own that survives loads; if that
// object is ever destroyed, the next use makes a new one.
template <class T>
class LazySingleton : public engine::Component {
 public:
  static T* Instance() { return GetInstanceValue(); }

 protected:
  // A new object named "[(" + the class name without namespaces + ")]" carrying a T.
  static T* CreateSingleton() {
    engine::GameObject* object =
        engine::GameObject::Create("[(" + engine::ShortTypeName<T>() + ")]");
    T* component = object->AddComponent<T>();
    engine::Object::DontDestroyOnLoad(object);
    return component;
  }

 private:
  // A holder whose value is made by its factory when first read.
  class Lazy {
   public:
    explicit Lazy(T* (*factory)()) : _factory(factory) {}
    T* Value() {
      if (!_created) {
        _created = true;
        _value = engine::Ref<T>(_factory());
      }
      return _value.get();
    }

   private:
    T* (*_factory)();
    bool _created = false;
    engine::Ref<T> _value;
  };

  static Lazy& LazyInstance() {
    static Lazy lazy(&LazySingleton::CreateSingleton);
    return lazy;
  }

  static T* GetInstanceValue() {
    if (!LazyInstance().Value()) LazyInstance() = Lazy(&LazySingleton::CreateSingleton);
    return LazyInstance().Value();
  }
};
