/*
 * Builds a client over an HTTP transport that uses the Locator's connections, and initialises it
 * before putting it in the Locator, so whoever finds it there gets it with Initialize already run.
 */
#include "services/gs/install.h"

#include "services/cloud/backend_common.h"
#include "services/gs/client.h"
#include "services/gs/http_transport.h"
#include "services/locator.h"

namespace GS {

std::shared_ptr<Client> InstallClient(engine::Engine& engine, ClientSettings settings) {
  auto connections = services::backend_common::LocatorConnections(engine);
  auto client = std::make_shared<Client>(
      engine,
      std::make_shared<HttpTransport>(std::move(connections.http), std::move(connections.sockets)),
      std::move(settings));
  // Takes the server and key from the settings moved in above.
  client->Initialize();
  services::Locator::Set<Client>(client);
  return client;
}

std::shared_ptr<Client> InstallClient(engine::Engine& engine) {
  return InstallClient(engine, ClientSettings::Load());
}

}  // namespace GS
