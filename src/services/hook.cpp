/*
 * Keeps one program-wide list of hook entries, which Hook objects join on construction and leave
 * on destruction, and scans it in order to find a name or reset them.
 */
#include "services/hook.h"

#include <algorithm>

#include "engine/log.h"

namespace services {
namespace {

// The local static is built on first use, so a static hook in another source file can register
// before main.
std::vector<HookRegistry::Entry>& Entries() {
  static std::vector<HookRegistry::Entry> entries;
  return entries;
}

}  // namespace

void HookRegistry::Add(Entry entry) {
  Entries().push_back(std::move(entry));
}

void HookRegistry::Remove(const void* owner) {
  auto& entries = Entries();
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [owner](const Entry& e) { return e.owner == owner; }),
                entries.end());
}

const std::vector<HookRegistry::Entry>& HookRegistry::All() {
  return Entries();
}

const HookRegistry::Entry* HookRegistry::Find(std::string_view name) {
  for (const Entry& e : Entries())
    if (e.name == name) return &e;
  return nullptr;
}

void HookRegistry::ResetAll() {
  for (const Entry& e : Entries())
    if (e.reset) e.reset();
}

void LogHookNotInstalled(std::string_view name) {
  engine::Debug::Log("Hook " + std::string(name) + ": nothing installed");
}

}  // namespace services
