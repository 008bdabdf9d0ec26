#include "services/gs/install.h"

#include "services/gs/client.h"
#include "services/gs/http_transport.h"
#include "services/http_client.h"
#include "services/locator.h"
#include "services/websocket.h"

namespace GS {

std::shared_ptr<Client> InstallClient(engine::Engine& engine, ClientSettings settings) {
  auto http = services::Locator::Find<services::IHttpClient>();
  if (!http) http = std::make_shared<services::CurlHttpClient>(engine);
  auto sockets = services::Locator::Find<services::IWebSocketFactory>();
  if (!sockets) sockets = std::make_shared<services::BeastWebSocketFactory>();
  auto client = std::make_shared<Client>(
      engine, std::make_shared<HttpTransport>(std::move(http), std::move(sockets)),
      std::move(settings));
  client->Initialize();
  services::Locator::Set<Client>(client);
  return client;
}

std::shared_ptr<Client> InstallClient(engine::Engine& engine) {
  return InstallClient(engine, ClientSettings::Load());
}

}  // namespace GS
