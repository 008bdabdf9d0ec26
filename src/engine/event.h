#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/object.h"

namespace engine {

// Identifies a listener added as a callable; 0 is no listener.
struct ListenerToken {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

namespace detail {
uint64_t NextListenerId();
// Member function pointers compared by their bytes; sized for any single-inheritance class.
using MethodKey = std::array<unsigned char, 16>;
template <class M>
MethodKey KeyOf(M method) {
  static_assert(sizeof(M) <= sizeof(MethodKey), "member function pointer too large");
  MethodKey key{};
  std::memcpy(key.data(), &method, sizeof(M));
  return key;
}
}  // namespace detail

// The engine's event: listeners run in the order added, synchronously. A listener may
// add or remove listeners (itself included) while the event is raised: one removed is
// not called again, one added runs from the next raise. A listener whose owner is a
// scene object or component is dropped once the owner is destroyed.
template <class... Args>
class Event {
  static_assert(sizeof...(Args) <= 4, "events carry at most four arguments");

 public:
  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  template <class C>
  void AddListener(C* owner, void (C::*method)(Args...), std::string_view methodName) {
    Listener l;
    l.id = detail::NextListenerId();
    l.owner = owner;
    l.method = detail::KeyOf(method);
    l.hasMethod = true;
    l.name = std::string(methodName);
    if constexpr (std::is_base_of_v<Object, C>) {
      l.ownerLife = static_cast<const Object*>(owner)->lifeToken();
      l.tracksOwner = true;
    }
    l.fn = [owner, method](Args... args) { (owner->*method)(args...); };
    _listeners.push_back(std::move(l));
  }

  // Removes one registration of (owner, method); true when one was found.
  template <class C>
  bool RemoveListener(C* owner, void (C::*method)(Args...)) {
    auto key = detail::KeyOf(method);
    for (auto& l : _listeners) {
      if (!l.removed && l.hasMethod && l.owner == owner && l.method == key) {
        MarkRemoved(l);
        return true;
      }
    }
    return false;
  }

  ListenerToken AddListener(std::function<void(Args...)> fn, std::string_view name = {}) {
    Listener l;
    l.id = detail::NextListenerId();
    l.name = std::string(name);
    l.fn = std::move(fn);
    uint64_t id = l.id;
    _listeners.push_back(std::move(l));
    return {id};
  }

  // A callable listener that is dropped when `owner` is destroyed.
  ListenerToken AddListener(const Object* owner, std::function<void(Args...)> fn,
                            std::string_view name = {}) {
    ListenerToken t = AddListener(std::move(fn), name);
    _listeners.back().owner = owner;
    _listeners.back().ownerLife = owner->lifeToken();
    _listeners.back().tracksOwner = true;
    return t;
  }

  bool RemoveListener(ListenerToken token) {
    for (auto& l : _listeners) {
      if (!l.removed && l.id == token.id) {
        MarkRemoved(l);
        return true;
      }
    }
    return false;
  }

  // Removes every listener of `owner`.
  // Both mark first and compact once: compacting while walking the list would skip the
  // listener after each one removed.
  void RemoveListenersOf(const void* owner) {
    for (auto& l : _listeners)
      if (!l.removed && l.owner == owner) SetRemoved(l);
    Compact();
  }

  void RemoveAllListeners() {
    for (auto& l : _listeners)
      if (!l.removed) SetRemoved(l);
    Compact();
  }

  void Invoke(Args... args) {
    const size_t count = _listeners.size();
    ++_raising;
    try {
      for (size_t i = 0; i < count; ++i) {
        if (_listeners[i].removed) continue;
        if (!_listeners[i].Live()) {
          MarkRemoved(_listeners[i]);
          continue;
        }
        // Copy: the listener may remove itself, and the vector may grow.
        auto fn = _listeners[i].fn;
        fn(args...);
      }
    } catch (...) {
      --_raising;
      Compact();
      throw;
    }
    --_raising;
    Compact();
  }
  void operator()(Args... args) { Invoke(args...); }

  int ListenerCount() const {
    int n = 0;
    for (auto& l : _listeners)
      if (!l.removed && l.Live()) ++n;
    return n;
  }
  // Method names of the live listeners, in the order added.
  std::vector<std::string> ListenerNames() const {
    std::vector<std::string> names;
    for (auto& l : _listeners)
      if (!l.removed && l.Live()) names.push_back(l.name);
    return names;
  }

 private:
  struct Listener {
    uint64_t id = 0;
    const void* owner = nullptr;
    detail::MethodKey method{};
    bool hasMethod = false;
    bool removed = false;
    std::string name;
    std::weak_ptr<LifeToken> ownerLife;
    std::function<void(Args...)> fn;
    bool tracksOwner = false;
    bool Live() const {
      if (!tracksOwner) return true;
      auto life = ownerLife.lock();
      return life && life->alive;
    }
  };

  void SetRemoved(Listener& l) {
    if (l.removed) return;
    l.removed = true;
    ++_removed;
  }
  // A removed listener stays in the list, skipped, until the removed ones are more than
  // the live ones: taking each out at once moved the whole list for every removal, and a
  // scene's hundreds of listeners going one by one cost a frame.
  void MarkRemoved(Listener& l) {
    SetRemoved(l);
    if (_raising == 0 && _removed * 2 > _listeners.size()) Compact();
  }
  void Compact() {
    if (_raising != 0 || _removed == 0) return;
    std::erase_if(_listeners, [](const Listener& l) { return l.removed; });
    _removed = 0;
  }

  std::vector<Listener> _listeners;
  size_t _removed = 0;  // listeners marked removed and not yet taken out
  int _raising = 0;
};

}  // namespace engine
