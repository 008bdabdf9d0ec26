/*
 * Reads certificate settings from the environment, and creates the HTTP client, web-socket factory
 * and content store, registering each in the Locator.
 */
#include "services/network_services.h"

#include <cstdlib>

#include "services/locator.h"

namespace services {

NetworkServicesOptions NetworkServicesOptions::FromEnvironment() {
  NetworkServicesOptions o;
  // An empty variable counts as unset; otherwise both clients get the same file.
  if (const char* f = std::getenv("BALOOT_CA_FILE"); f && *f)
    o.http.caFile = o.webSockets.caFile = f;
  if (const char* p = std::getenv("BALOOT_CA_PATH"); p && *p)
    o.http.caPath = o.webSockets.caPath = p;
  return o;
}

NetworkServices InstallNetworkServices(engine::Engine& engine, NetworkServicesOptions options) {
  NetworkServices s;
  s.http = std::make_shared<CurlHttpClient>(engine, options.http);
  Locator::Set<IHttpClient>(s.http);
  s.webSockets = std::make_shared<BeastWebSocketFactory>(options.webSockets);
  Locator::Set<IWebSocketFactory>(s.webSockets);
  // The store is built on the HTTP client, so that must exist first.
  s.content = std::make_shared<ContentStore>(s.http, options.content);
  Locator::Set<IContentStore>(s.content);
  return s;
}

}  // namespace services
