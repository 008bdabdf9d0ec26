#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

// Shared between an object and every handle to it; flips to dead when the object is
// destroyed, so a handle never dangles.
struct LifeToken {
  Object* object = nullptr;
  bool alive = true;
};

[[noreturn]] void FatalDeadReference(const char* what);

class GameObject;
class Transform;

// Base of everything that lives in a scene: game objects and their components.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int64_t GetInstanceID() const { return _id; }
  const std::shared_ptr<LifeToken>& lifeToken() const { return _life; }
  // True once Destroy was asked for (the object still exists until the end of the frame).
  bool IsDestroyPending() const { return _destroyPending; }

  virtual const std::string& name() const = 0;
  virtual void SetName(std::string name) = 0;

  // Destruction is deferred to the end of the current frame (or `delay` seconds later).
  // Destroying a game object destroys its children and components with it.
  static void Destroy(Object* object, float delay = 0.0f);
  static void DestroyImmediate(Object* object);
  // Marks the root of the object's hierarchy to survive scene loads.
  static void DontDestroyOnLoad(Object* object);

 private:
  friend class Lifecycle;
  int64_t _id;
  std::shared_ptr<LifeToken> _life;
  bool _destroyPending = false;
};

inline void Destroy(Object* object, float delay = 0.0f) {
  Object::Destroy(object, delay);
}
inline void DestroyImmediate(Object* object) {
  Object::DestroyImmediate(object);
}
inline void DontDestroyOnLoad(Object* object) {
  Object::DontDestroyOnLoad(object);
}

// A handle to a scene object or component. Reads empty once the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : _ptr(p) {
    if (p) _life = static_cast<const Object*>(p)->lifeToken();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return _life && _life->alive ? _ptr : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const {
    T* p = get();
    if (!p) FatalDeadReference("Ref::operator->");
    return p;
  }
  T& operator*() const { return *operator->(); }
  void reset() {
    _life.reset();
    _ptr = nullptr;
  }
  // Handles compare by what they point at now: two dead handles are equal (both empty).
  template <class U>
  bool operator==(const Ref<U>& o) const {
    return static_cast<const void*>(get()) == static_cast<const void*>(o.get());
  }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  std::shared_ptr<LifeToken> _life;
  T* _ptr = nullptr;
};

template <class T>
Ref<T> MakeRef(T* p) {
  return Ref<T>(p);
}

}  // namespace engine
