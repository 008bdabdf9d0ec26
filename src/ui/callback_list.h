#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"

namespace ui {

// An ordered list of parameterless callbacks, as widget-toolkit buttons, toggles, inputs
// and tweens hold them. Lists are shared objects: a holder may replace a widget's list
// with a list of its own (a popup binds its confirm list to its confirm button), after
// which callbacks added to the holder's list run on click.
//
// Execute runs the callbacks present when it starts, in order; one removed meanwhile (the
// list cleared by a callback, for example) is skipped, one added meanwhile runs from the
// next Execute. A callback with an owner is dropped once the owner is destroyed.
class CallbackList {
 public:
  struct Entry {
    uint64_t id = 0;
    std::string name;
    std::function<void()> fn;
    bool oneShot = false;  // removed after it has run once
    bool tracksOwner = false;
    std::weak_ptr<engine::LifeToken> ownerLife;
    bool Live() const;
  };

  uint64_t Add(std::function<void()> fn, std::string name = {}, bool oneShot = false);
  uint64_t Add(const engine::Object* owner, std::function<void()> fn, std::string name = {},
               bool oneShot = false);
  // Replaces every callback with this one.
  uint64_t Set(std::function<void()> fn, std::string name = {});
  bool Remove(uint64_t id);
  // Removes every callback of that name; true when one was found.
  bool Remove(std::string_view name);
  bool Contains(std::string_view name) const;
  void Clear();

  void Execute();
  void operator()() { Execute(); }

  int size() const;
  bool empty() const { return size() == 0; }
  std::vector<std::string> names() const;

 private:
  std::vector<Entry> _entries;
};

using Callbacks = std::shared_ptr<CallbackList>;
inline Callbacks MakeCallbacks() {
  return std::make_shared<CallbackList>();
}

}  // namespace ui
