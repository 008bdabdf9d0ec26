/*
 * Runs a child program over two pipes and reads its output line by line against steady-clock
 * deadlines. Start forks and keeps the process id and the parent's pipe ends, which the other
 * methods work on. ReadLine and Wait share one buffer, so lines that Wait drains are gone for
 * later reads. A process id of -1 means that no child is left to collect.
 */
#include "integration/program_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace integration {

namespace {

using Clock = std::chrono::steady_clock;

int MillisLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

Clock::time_point After(double seconds) {
  return Clock::now() +
         std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

ProgramProcess::~ProgramProcess() {
  CloseInput();
  // A wait of 0 still collects a program that has already ended; one still running is killed at
  // once.
  if (_pid > 0) Wait(0);
  if (_out >= 0) close(_out);
}

std::string ProgramProcess::ClientPath() {
#ifdef BALOOT_CLIENT_PATH
  return BALOOT_CLIENT_PATH;
#else
  return {};
#endif
}

bool ProgramProcess::Start(const std::vector<std::string>& args, const std::string& stderrPath,
                           std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why + ": " + std::strerror(errno);
    return false;
  };
  std::vector<std::string> all = args;
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  int inFds[2], outFds[2];
  if (pipe2(inFds, O_CLOEXEC) != 0) return fail("pipe");
  if (pipe2(outFds, O_CLOEXEC) != 0) {
    close(inFds[0]);
    close(inFds[1]);
    return fail("pipe");
  }
  const int err = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (err < 0) return fail("open " + stderrPath);
  const pid_t pid = fork();
  if (pid < 0) return fail("fork");
  if (pid == 0) {
    // dup2 clears close-on-exec on the copies, while the original pipe ends close at execv. If the
    // program kept the write end of its own input, CloseInput would never show it an end of input.
    dup2(inFds[0], STDIN_FILENO);
    dup2(outFds[1], STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    execv(argv[0], argv.data());
    // Start returns true even when execv fails; the failure shows as exit status 127 from Wait.
    _exit(127);
  }
  close(inFds[0]);
  close(outFds[1]);
  close(err);
  // A program that ends first must not end the test with SIGPIPE.
  signal(SIGPIPE, SIG_IGN);
  _pid = pid;
  _in = inFds[1];
  _out = outFds[0];
  return true;
}

std::optional<std::string> ProgramProcess::ReadLine(double seconds) {
  const auto deadline = After(seconds);
  while (true) {
    const size_t end = _buffer.find('\n');
    if (end != std::string::npos) {
      std::string line = _buffer.substr(0, end);
      _buffer.erase(0, end + 1);
      return line;
    }
    if (_eof || _out < 0) return std::nullopt;
    pollfd p{_out, POLLIN, 0};
    // On a timeout a partial line stays in _buffer, and the next call continues it.
    if (poll(&p, 1, MillisLeft(deadline)) <= 0) return std::nullopt;
    char buf[4096];
    const ssize_t n = read(_out, buf, sizeof buf);
    if (n <= 0) {
      _eof = true;
      // Text without a final newline still counts as a line: output "a\nb" gives "a", then "b" at
      // the end, then none.
      if (!_buffer.empty()) {
        std::string rest = std::move(_buffer);
        _buffer.clear();
        return rest;
      }
      return std::nullopt;
    }
    _buffer.append(buf, static_cast<size_t>(n));
  }
}

bool ProgramProcess::WriteLine(const std::string& line) {
  if (_in < 0) return false;
  const std::string text = line + "\n";
  return write(_in, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

void ProgramProcess::CloseInput() {
  if (_in >= 0) close(_in);
  _in = -1;
}

int ProgramProcess::Wait(double seconds) {
  if (_pid <= 0) return -1;
  const auto deadline = After(seconds);
  int status = 0;
  while (true) {
    const pid_t done = waitpid(_pid, &status, WNOHANG);
    if (done == _pid) break;
    if (Clock::now() >= deadline) {
      kill(_pid, SIGKILL);
      waitpid(_pid, &status, 0);
      _pid = -1;
      return -1;
    }
    // Drain what it still writes, so that it never blocks on a full pipe.
    while (ReadLine(0.05)) {
    }
    // At the end of output ReadLine returns at once, so this pause of 20 ms keeps the loop from
    // spinning until the process exits.
    if (_eof) poll(nullptr, 0, 20);
  }
  _pid = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ProgramProcess::Kill() {
  if (_pid <= 0) return;
  kill(_pid, SIGKILL);
  int status = 0;
  waitpid(_pid, &status, 0);
  _pid = -1;
}

}  // namespace integration
