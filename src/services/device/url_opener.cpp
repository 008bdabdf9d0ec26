#include "services/device/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>

#include "engine/log.h"

extern char** environ;

namespace services {

bool SystemUrlOpener::IsLaunchable(const std::string& url) {
  auto colon = url.find(':');
  if (colon == std::string::npos) return false;
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  if (scheme != "http" && scheme != "https" && scheme != "mailto") return false;
  // No control characters: the address goes to another program as it is.
  return std::none_of(url.begin(), url.end(),
                      [](unsigned char c) { return c < 0x20 || c == 0x7F; });
}

void SystemUrlOpener::OpenURL(const std::string& url) {
  engine::Debug::Log("Open URL: " + url);
  if (!_launch) return;
  if (!IsLaunchable(url)) {
    engine::Debug::LogWarning("Open URL refused (scheme not allowed): " + url);
    return;
  }
  std::string program = "xdg-open";
  std::string arg = url;
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    engine::Debug::LogWarning("Open URL: no desktop opener available");
    return;
  }
  // The opener returns at once after handing the address on; reap it so no zombie stays.
  int status = 0;
  waitpid(pid, &status, 0);
}

}  // namespace services
