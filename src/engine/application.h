#pragma once

#include <functional>
#include <string>

namespace engine {

namespace Application {
void Quit();
bool isQuitting();
bool isFocused();
bool isPaused();
std::string version();
void SetVersion(std::string version);
std::string identifier();
// "Android", "IPhonePlayer" or "LinuxPlayer": the platform the client reports itself as.
std::string platform();
void SetPlatform(std::string platform);
// Where the client keeps its files (preferences, caches, recordings).
std::string persistentDataPath();
void SetPersistentDataPath(std::string path);
int targetFrameRate();
void SetTargetFrameRate(int fps);
}  // namespace Application

}  // namespace engine
