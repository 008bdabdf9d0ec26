/*
 * Logs the quit request, then passes it on to the engine's application.
 */
#include "services/device/quitter.h"

#include "engine/application.h"
#include "engine/log.h"

namespace services {

void EngineQuitter::Quit() {
  engine::Debug::Log("Application quit requested");
  engine::Application::Quit();
}

}  // namespace services
