#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace integration {

// The client's own program started as a person would start it, with its standard input
// and output on pipes of the test's and its standard error in a file. Every wait is
// bounded; a program still running at the end is killed.
class ProgramProcess {
 public:
  ProgramProcess() = default;
  ~ProgramProcess();
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  // The built client, from the build; empty when the build has none.
  static std::string ClientPath();

  bool Start(const std::vector<std::string>& args, const std::string& stderrPath,
             std::string* error);
  // The next line of its output, waiting at most `seconds`; none at its end or in time.
  std::optional<std::string> ReadLine(double seconds);
  bool WriteLine(const std::string& line);
  void CloseInput();
  // Its exit status once it ended within `seconds` (killed after that: -1).
  int Wait(double seconds);
  // Ends it at once with SIGKILL, as a phone ends an app it needs the memory of, and
  // waits for it.
  void Kill();
  bool running() const { return _pid > 0; }
  bool ended() const { return _eof; }

 private:
  pid_t _pid = -1;
  int _in = -1;   // its standard input
  int _out = -1;  // its standard output
  std::string _buffer;
  bool _eof = false;
};

}  // namespace integration
