#pragma once

#include <sys/types.h>
#include <cstdint>
#include <string>
#include <vector>

namespace integration {

// The local server's program, started on a free loopback port with its database in a
// folder of the caller's, and stopped again. Every wait is bounded.
class DevServerProcess {
 public:
  explicit DevServerProcess(std::string dataDir, std::vector<std::string> extraArgs = {});
  ~DevServerProcess();
  DevServerProcess(const DevServerProcess&) = delete;
  DevServerProcess& operator=(const DevServerProcess&) = delete;

  // Starts the program and waits for its "listening" line; false (with the reason) when
  // it does not come.
  bool Start(std::string* error);
  // Asks the program to stop and waits for it (killing it when it does not stop in time).
  void Stop();
  // Ends the program at once with SIGKILL (no shutdown of its own) and waits for it.
  void Kill();
  bool running() const { return _pid > 0; }

  uint16_t port() const { return _port; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(_port); }

  // Where the program is, from the build; empty when the build has none.
  static std::string ProgramPath();

 private:
  std::string _dataDir;
  std::vector<std::string> _extraArgs;
  pid_t _pid = -1;
  int _out = -1;  // the program's standard output
  uint16_t _port = 0;
  int _starts = 0;
};

}  // namespace integration
