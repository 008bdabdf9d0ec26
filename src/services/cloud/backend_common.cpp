/*
 * Supplies the back ends' clients with connections, clock readings and JSON text.
 */
#include "services/cloud/backend_common.h"

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "services/http_client.h"
#include "services/locator.h"
#include "services/websocket.h"

namespace services::backend_common {

Connections LocatorConnections(engine::Engine& engine) {
  Connections c;
  c.http = Locator::Find<IHttpClient>();
  // The fallback is not registered with the locator, so another call without an installed client
  // makes another one.
  if (!c.http) c.http = std::make_shared<CurlHttpClient>(engine);
  c.sockets = Locator::Find<IWebSocketFactory>();
  if (!c.sockets) c.sockets = std::make_shared<BeastWebSocketFactory>();
  return c;
}

double EngineNow() {
  return engine::Engine::HasCurrent() ? engine::Engine::Current().timeState().realtime : 0;
}

int64_t EngineFrame() {
  return engine::Engine::HasCurrent() ? engine::Engine::Current().timeState().frameCount : 0;
}

std::string Dump(const Json& j) {
  // An indent of -1 puts everything on one line; the replace handler substitutes U+FFFD for
  // invalid bytes.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace services::backend_common
