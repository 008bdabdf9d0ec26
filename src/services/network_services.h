#pragma once

#include <memory>
#include <string>

#include "services/content_store.h"
#include "services/http_client.h"
#include "services/websocket.h"

namespace engine {
class Engine;
}

namespace services {

struct NetworkServicesOptions {
  CurlHttpClient::Options http;
  BeastWebSocketFactory::Options webSockets;
  ContentStore::Options content;

  // Trusted authorities from BALOOT_CA_FILE and BALOOT_CA_PATH when set (a local server
  // with its own certificate); the system's otherwise.
  static NetworkServicesOptions FromEnvironment();
};

struct NetworkServices {
  std::shared_ptr<IHttpClient> http;
  std::shared_ptr<IWebSocketFactory> webSockets;
  std::shared_ptr<IContentStore> content;
};

// Creates the real network services, joins them to the engine's frame loop and installs
// them in the Locator.
NetworkServices InstallNetworkServices(engine::Engine& engine, NetworkServicesOptions options = {});

}  // namespace services
