#pragma once

#include <memory>

#include "services/braincloud/client_settings.h"

namespace engine {
class Engine;
}

namespace BrainCloud {

class Client;

// Creates the app's client of the newer back end over HTTP and web sockets (the HTTP
// client and socket factory installed in services::Locator, made here when absent) and
// installs it in the Locator. The client is not initialised yet: the back-end
// configuration does that once the app's version has been validated.
std::shared_ptr<Client> InstallClient(engine::Engine& engine, ClientSettings settings);
std::shared_ptr<Client> InstallClient(engine::Engine& engine);  // with ClientSettings::Load()

}  // namespace BrainCloud
