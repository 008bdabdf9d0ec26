/*
 * Forwards application-wide queries and settings to the current Engine and keeps no state of its
 * own. An engine must exist before any of these calls, because Engine::Current aborts without one.
 */
#include "engine/application.h"

#include "engine/engine.h"

namespace engine {

namespace Application {
// Engine::Run checks for the request between frames, so the frame in progress still finishes.
void Quit() {
  Engine::Current().RequestQuit();
}
bool isQuitting() {
  return Engine::Current().quitRequested();
}
bool isFocused() {
  return Engine::Current().focused();
}
bool isPaused() {
  return Engine::Current().paused();
}
std::string version() {
  return Engine::Current().app().version;
}
void SetVersion(std::string version) {
  Engine::Current().app().version = std::move(version);
}
std::string identifier() {
  return Engine::Current().app().identifier;
}
std::string platform() {
  return Engine::Current().app().platform;
}
void SetPlatform(std::string platform) {
  Engine::Current().app().platform = std::move(platform);
}
std::string persistentDataPath() {
  return Engine::Current().app().dataPath;
}
// The Engine constructor fills in a default folder, so a custom path has to be set after
// construction.
void SetPersistentDataPath(std::string path) {
  Engine::Current().app().dataPath = std::move(path);
}
int targetFrameRate() {
  return Engine::Current().app().targetFrameRate;
}
void SetTargetFrameRate(int fps) {
  Engine::Current().app().targetFrameRate = fps;
}
}  // namespace Application

}  // namespace engine
