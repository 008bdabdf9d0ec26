#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace services {

// Every hook of the program by name, so that one call resets them all (the test fixture,
// between tests) and a check can list the ones nothing installed. A hook form adds its
// entries as it is built (a static hook: when the program starts).
class HookRegistry {
 public:
  struct Entry {
    const void* owner = nullptr;  // what added the entry; removes it again
    std::string name;
    // The call does its work when nothing is installed (the manager behind it, when
    // present), so the program need not install it; a required hook's call without an
    // installed function only logs (and fails, where it has a failure to give).
    bool optional = false;
    std::function<bool()> isInstalled;
    std::function<void()> reset;
  };

  static void Add(Entry entry);
  static void Remove(const void* owner);
  static const std::vector<Entry>& All();
  // Null when no hook has that name.
  static const Entry* Find(std::string_view name);
  static void ResetAll();
};

// Writes the log line of a call to a hook that nothing installed.
void LogHookNotInstalled(std::string_view name);

// One way for a subsystem to call out of itself: a named function slot that the program
// installs (or the manager that does the work, while it lives). A call with nothing
// installed writes a log line and runs the fallback, if the hook has one, else returns a
// default value. A hook is required unless made optional: the program must install it.
template <class Signature>
class Hook;

template <class R, class... Args>
class Hook<R(Args...)> {
 public:
  using Function = std::function<R(Args...)>;

  // `fallback` answers a call while nothing is installed; `optional` when that answer is
  // the work itself rather than a failure.
  explicit Hook(std::string name, Function fallback = {}, bool optional = false)
      : _name(std::move(name)), _fallback(std::move(fallback)) {
    HookRegistry::Add(
        {this, _name, optional, [this] { return IsInstalled(); }, [this] { Reset(); }});
  }
  ~Hook() { HookRegistry::Remove(this); }
  Hook(const Hook&) = delete;
  Hook& operator=(const Hook&) = delete;

  void Install(Function function) { _installed = std::move(function); }
  void Reset() { _installed = nullptr; }
  bool IsInstalled() const { return static_cast<bool>(_installed); }
  const std::string& Name() const { return _name; }

  R operator()(Args... args) const {
    if (_installed) return _installed(std::forward<Args>(args)...);
    LogHookNotInstalled(_name);
    if (_fallback) return _fallback(std::forward<Args>(args)...);
    if constexpr (!std::is_void_v<R>) return R{};
  }

 private:
  std::string _name;
  Function _fallback;
  Function _installed;
};

}  // namespace services
