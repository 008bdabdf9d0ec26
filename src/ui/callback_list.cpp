/*
 * Keeps callbacks in the order they were added and runs them so that a callback may edit the list
 * it runs from. Add hands out an id, and Execute works from a snapshot of those ids. Entries whose
 * owner has died are hidden from the queries at once, but stay stored until Execute reaches them
 * or Remove or Clear takes them out.
 */
#include "ui/callback_list.h"

#include <algorithm>

namespace ui {

namespace {
uint64_t NextCallbackId() {
  // The counter is shared by all lists, so an id from one list matches nothing in another; it
  // starts at 1, leaving 0 as the unset id.
  static uint64_t next = 1;
  return next++;
}
}  // namespace

bool CallbackList::Entry::Live() const {
  if (!tracksOwner) return true;
  auto life = ownerLife.lock();
  return life && life->alive;
}

uint64_t CallbackList::Add(std::function<void()> fn, std::string name, bool oneShot) {
  Entry e;
  e.id = NextCallbackId();
  e.name = std::move(name);
  e.fn = std::move(fn);
  e.oneShot = oneShot;
  _entries.push_back(std::move(e));
  return _entries.back().id;
}

uint64_t CallbackList::Add(const engine::Object* owner, std::function<void()> fn, std::string name,
                           bool oneShot) {
  uint64_t id = Add(std::move(fn), std::move(name), oneShot);
  // The entry just added is the last one. A null owner leaves it untracked, so it stays until it
  // is removed.
  if (owner) {
    _entries.back().tracksOwner = true;
    _entries.back().ownerLife = owner->lifeToken();
  }
  return id;
}

uint64_t CallbackList::Set(std::function<void()> fn, std::string name) {
  Clear();
  return Add(std::move(fn), std::move(name));
}

bool CallbackList::Remove(uint64_t id) {
  auto it = std::find_if(_entries.begin(), _entries.end(), [&](auto& e) { return e.id == id; });
  if (it == _entries.end()) return false;
  _entries.erase(it);
  return true;
}

bool CallbackList::Remove(std::string_view name) {
  return std::erase_if(_entries, [&](auto& e) { return e.name == name; }) > 0;
}

bool CallbackList::Contains(std::string_view name) const {
  return std::any_of(_entries.begin(), _entries.end(),
                     [&](auto& e) { return e.name == name && e.Live(); });
}

void CallbackList::Clear() {
  _entries.clear();
}

void CallbackList::Execute() {
  // Callbacks can insert or erase entries and so invalidate iterators; each id is therefore looked
  // up afresh before its turn.
  std::vector<uint64_t> ids;
  ids.reserve(_entries.size());
  for (auto& e : _entries) ids.push_back(e.id);
  for (uint64_t id : ids) {
    auto it = std::find_if(_entries.begin(), _entries.end(), [&](auto& e) { return e.id == id; });
    if (it == _entries.end()) continue;
    if (!it->Live()) {
      _entries.erase(it);
      continue;
    }
    auto fn = it->fn;  // the callback may change the list
    // Erased before the call, so a nested Execute can't run a one-shot callback a second time.
    if (it->oneShot) _entries.erase(it);
    if (fn) fn();
  }
}

int CallbackList::size() const {
  return static_cast<int>(
      std::count_if(_entries.begin(), _entries.end(), [](auto& e) { return e.Live(); }));
}

std::vector<std::string> CallbackList::names() const {
  std::vector<std::string> out;
  for (auto& e : _entries)
    if (e.Live()) out.push_back(e.name);
  return out;
}

}  // namespace ui
