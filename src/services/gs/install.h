#pragma once

#include <memory>

#include "services/gs/client_settings.h"

namespace engine {
class Engine;
}

namespace GS {

class Client;

// Creates the app's client of the older back end over HTTP and web sockets (the
// Locator's, made here when absent), initialised from the settings, and installs it in
// services::Locator.
std::shared_ptr<Client> InstallClient(engine::Engine& engine, ClientSettings settings);
std::shared_ptr<Client> InstallClient(engine::Engine& engine);  // with ClientSettings::Load()

}  // namespace GS
