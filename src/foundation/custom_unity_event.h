#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"

class GameData;

namespace detail {

// An engine event that also records the method names of its listeners. The names follow
// the calls made, as the records always have: adding appends the name, removing takes
// out the first equal name, whether or not a registration was found.
template <class... Args>
class NamedListenersEvent : public engine::Event<Args...> {
  using Base = engine::Event<Args...>;

 public:
  std::vector<std::string> ListenersNames;

  template <class C>
  void AddListener(C* owner, void (C::*method)(Args...), std::string_view methodName) {
    Base::AddListener(owner, method, methodName);
    ListenersNames.emplace_back(methodName);
  }
  engine::ListenerToken AddListener(std::function<void(Args...)> fn, std::string_view name) {
    ListenersNames.emplace_back(name);
    return Base::AddListener(std::move(fn), name);
  }

  template <class C>
  void RemoveListener(C* owner, void (C::*method)(Args...), std::string_view methodName) {
    Base::RemoveListener(owner, method);
    RemoveName(methodName);
  }
  void RemoveListener(engine::ListenerToken token, std::string_view name) {
    Base::RemoveListener(token);
    RemoveName(name);
  }

  void RemoveAllListeners() {
    Base::RemoveAllListeners();
    ListenersNames.clear();
  }

  int ListenersCount() const { return static_cast<int>(ListenersNames.size()); }

 private:
  void RemoveName(std::string_view name) {
    auto it = std::find(ListenersNames.begin(), ListenersNames.end(), name);
    if (it != ListenersNames.end()) ListenersNames.erase(it);
  }
};

}  // namespace detail

// An argument-less event that lists its listeners' method names (duplicates kept).
class CustomUnityEvent : public detail::NamedListenersEvent<> {};

// An argument-less event that takes one listener per method name: a second listener whose
// method has a name already listed is not added.
class HashSetUnityEvent : public engine::Event<> {
  using Base = engine::Event<>;

 public:
  std::set<std::string, std::less<>> ListenersNames;

  template <class C>
  void AddListener(C* owner, void (C::*method)(), std::string_view methodName) {
    if (ListenersNames.emplace(methodName).second) Base::AddListener(owner, method, methodName);
  }
  engine::ListenerToken AddListener(std::function<void()> fn, std::string_view name) {
    if (!ListenersNames.emplace(name).second) return {};
    return Base::AddListener(std::move(fn), name);
  }

  template <class C>
  void RemoveListener(C* owner, void (C::*method)(), std::string_view methodName) {
    Base::RemoveListener(owner, method);
    EraseName(methodName);
  }
  void RemoveListener(engine::ListenerToken token, std::string_view name) {
    Base::RemoveListener(token);
    EraseName(name);
  }

 private:
  void EraseName(std::string_view name) {
    auto it = ListenersNames.find(name);
    if (it != ListenersNames.end()) ListenersNames.erase(it);
  }
};

// A match event: the listener shows the event's record and then calls the completion
// callback once, with the seconds the queue waits before it replays the next message.
using GSCompletionCallback = std::function<void(float)>;
class GSUnityEvent
    : public detail::NamedListenersEvent<GSCompletionCallback, std::shared_ptr<GameData>> {};
