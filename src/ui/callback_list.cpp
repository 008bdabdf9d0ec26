#include "ui/callback_list.h"

#include <algorithm>

namespace ui {

namespace {
uint64_t NextCallbackId() {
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
  entries_.push_back(std::move(e));
  return entries_.back().id;
}

uint64_t CallbackList::Add(const engine::Object* owner, std::function<void()> fn, std::string name,
                           bool oneShot) {
  uint64_t id = Add(std::move(fn), std::move(name), oneShot);
  if (owner) {
    entries_.back().tracksOwner = true;
    entries_.back().ownerLife = owner->lifeToken();
  }
  return id;
}

uint64_t CallbackList::Set(std::function<void()> fn, std::string name) {
  Clear();
  return Add(std::move(fn), std::move(name));
}

bool CallbackList::Remove(uint64_t id) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](auto& e) { return e.id == id; });
  if (it == entries_.end()) return false;
  entries_.erase(it);
  return true;
}

bool CallbackList::Remove(std::string_view name) {
  return std::erase_if(entries_, [&](auto& e) { return e.name == name; }) > 0;
}

bool CallbackList::Contains(std::string_view name) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](auto& e) { return e.name == name && e.Live(); });
}

void CallbackList::Clear() {
  entries_.clear();
}

void CallbackList::Execute() {
  std::vector<uint64_t> ids;
  ids.reserve(entries_.size());
  for (auto& e : entries_) ids.push_back(e.id);
  for (uint64_t id : ids) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](auto& e) { return e.id == id; });
    if (it == entries_.end()) continue;
    if (!it->Live()) {
      entries_.erase(it);
      continue;
    }
    auto fn = it->fn;  // the callback may change the list
    if (it->oneShot) entries_.erase(it);
    if (fn) fn();
  }
}

int CallbackList::size() const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return e.Live(); }));
}

std::vector<std::string> CallbackList::names() const {
  std::vector<std::string> out;
  for (auto& e : entries_)
    if (e.Live()) out.push_back(e.name);
  return out;
}

}  // namespace ui
