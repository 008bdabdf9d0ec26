#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "services/json.h"

namespace engine {
class Engine;
}

namespace services {
class IHttpClient;
class IWebSocketFactory;
}  // namespace services

// What the back ends' clients share inside their own sources: the engine's clock as they
// read it, their JSON text, guarded callbacks and calls put off to a later frame.
namespace services::backend_common {

// The HTTP client and socket factory installed in services::Locator, made here when absent.
struct Connections {
  std::shared_ptr<IHttpClient> http;
  std::shared_ptr<IWebSocketFactory> sockets;
};
Connections LocatorConnections(engine::Engine& engine);

// The engine's real time and frame count; 0 without an engine.
double EngineNow();
int64_t EngineFrame();

// Compact JSON text; invalid UTF-8 in strings is replaced rather than thrown on.
std::string Dump(const Json& j);

// Runs a caller's callback. One that throws must not take the client's bookkeeping with
// it: the failure is logged after `logPrefix`.
template <class F, class... A>
void Invoke(std::string_view logPrefix, const F& fn, A&&... args) {
  if (!fn) return;
  try {
    fn(std::forward<A>(args)...);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string(logPrefix) + "a callback failed: " + e.what());
  } catch (...) {
    engine::Debug::LogError(std::string(logPrefix) + "a callback failed");
  }
}

// Calls that must run in a frame after the one they were asked in.
class LaterCalls {
 public:
  void Add(std::function<void()> fn) { _calls.push_back({EngineFrame(), std::move(fn)}); }
  void Clear() { _calls.clear(); }
  // Runs the calls asked in earlier frames, each guarded as Invoke does. Stops, and answers
  // false, once `alive` turns false: a call has destroyed the owner.
  bool RunDue(std::string_view logPrefix, const bool& alive) {
    if (_calls.empty()) return true;
    const int64_t frame = EngineFrame();
    std::vector<Call> due, keep;
    for (auto& c : _calls) (c.frame < frame ? due : keep).push_back(std::move(c));
    _calls = std::move(keep);
    for (auto& c : due) {
      Invoke(logPrefix, c.fn);
      if (!alive) return false;
    }
    return true;
  }

 private:
  struct Call {
    int64_t frame;
    std::function<void()> fn;
  };
  std::vector<Call> _calls;
};

// Takes the requests past their deadline out of `pending` (a map of entries with
// `deadline`, `cancel` and `what`), cancels their transfers, logs them and hands each to
// `onExpired(id, entry)`. Stops, and answers false, once `alive` turns false.
template <class Map, class F>
bool ExpirePending(Map& pending, double now, std::string_view logPrefix, const bool& alive,
                   F&& onExpired) {
  std::vector<typename Map::key_type> expired;
  for (auto& [id, p] : pending)
    if (now >= p.deadline) expired.push_back(id);
  for (const auto& id : expired) {
    auto it = pending.find(id);
    if (it == pending.end()) continue;
    auto p = std::move(it->second);
    pending.erase(it);
    if (p.cancel) p.cancel();
    engine::Debug::LogWarning(std::string(logPrefix) + p.what + " timed out");
    onExpired(id, p);
    if (!alive) return false;
  }
  return true;
}

}  // namespace services::backend_common
