// Runs a program of the build as a child process and reads its output line by line, with
// every wait bounded: for the benchmarks that time whole processes.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// The folder of the running benchmark program (the build's bench/ folder).
inline std::filesystem::path OwnFolder() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

class ChildProcess {
 public:
  // Starts `program` with `args`, its standard output and error on one pipe.
  ChildProcess(const std::string& program, const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) return;
    _pid = fork();
    if (_pid == 0) {
      dup2(fds[1], 1);
      dup2(fds[1], 2);
      close(fds[0]);
      close(fds[1]);
      std::vector<char*> argv;
      argv.push_back(const_cast<char*>(program.c_str()));
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    close(fds[1]);
    _out = fds[0];
  }
  ~ChildProcess() { Stop(); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Reads lines until `match` accepts one (true) or `seconds` pass or the output ends.
  bool WaitForLine(const std::function<bool(const std::string&)>& match, double seconds) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (_out >= 0) {
      for (size_t nl; (nl = _buffer.find('\n')) != std::string::npos;) {
        std::string line = _buffer.substr(0, nl);
        _buffer.erase(0, nl + 1);
        if (match(line)) return true;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          limit - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{_out, POLLIN, 0};
      if (poll(&p, 1, int(left.count())) <= 0) return false;
      char chunk[65536];
      ssize_t n = read(_out, chunk, sizeof chunk);
      if (n <= 0) return false;
      _buffer.append(chunk, size_t(n));
    }
    return false;
  }

  // Asks the program to stop, and kills it when it does not within two seconds.
  void Stop() {
    if (_pid > 0) {
      kill(_pid, SIGTERM);
      for (int i = 0; i < 200; ++i) {
        if (waitpid(_pid, nullptr, WNOHANG) == _pid) {
          _pid = -1;
          break;
        }
        usleep(10000);
      }
      if (_pid > 0) {
        kill(_pid, SIGKILL);
        waitpid(_pid, nullptr, 0);
        _pid = -1;
      }
    }
    if (_out >= 0) close(_out);
    _out = -1;
  }

 private:
  pid_t _pid = -1;
  int _out = -1;
  std::string _buffer;
};

}  // namespace bench
