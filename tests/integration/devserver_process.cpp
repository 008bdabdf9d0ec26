/*
 * Runs the server program as a child process, known by its process id and by the read end of a
 * pipe on its standard output. Start forks and executes the program, then reads the pipe up to the
 * first full line, which carries the port. Stop watches the same pipe for the program's exit, so
 * the descriptor stays open as long as the child is in use. Stop and Kill both reap the child and
 * reset the id and the descriptor, so either may be called again without effect.
 */
#include "integration/devserver_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace integration {

namespace {

constexpr int kStartSeconds = 30;
constexpr int kStopSeconds = 10;

// A deadline already passed gives 0, because poll takes a negative timeout as a wait without end.
int MillisLeft(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

DevServerProcess::DevServerProcess(std::string dataDir, std::vector<std::string> extraArgs)
    : _dataDir(std::move(dataDir)), _extraArgs(std::move(extraArgs)) {}

DevServerProcess::~DevServerProcess() {
  Stop();
}

std::string DevServerProcess::ProgramPath() {
#ifdef BALOOT_DEVSERVER_PATH
  return BALOOT_DEVSERVER_PATH;
#else
  return {};
#endif
}

bool DevServerProcess::Start(std::string* error) {
  // Stop also cleans up after a failed start: a child already running is ended and its pipe closed
  // before false is returned.
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    Stop();
    return false;
  };
  const std::string program = ProgramPath();
  if (program.empty()) return fail("the build has no local server");
  const std::string source = BALOOT_TEST_SOURCE_DIR;
  std::vector<std::string> args = {program,
                                   "--port",
                                   "0",
                                   "--data-dir",
                                   _dataDir,
                                   "--seed-dir",
                                   source + "/devserver/data",
                                   "--settings-dir",
                                   source + "/data/settings"};
  // With BALOOT_TEST_LOG_DIR set the server's log goes to a file there (for the secrets
  // scan); otherwise it is quiet.
  const char* logDir = std::getenv("BALOOT_TEST_LOG_DIR");
  std::string logFile;
  // The count keeps the logs of one object's starts apart: the second one logged in process 4242
  // goes to server-4242-2.log.
  if (logDir && *logDir)
    logFile = std::string(logDir) + "/server-" + std::to_string(getpid()) + "-" +
              std::to_string(++_starts) + ".log";
  else
    args.push_back("--quiet");
  args.insert(args.end(), _extraArgs.begin(), _extraArgs.end());

  // Everything the child needs is made before the fork: after it, only exec is safe.
  std::vector<char*> argv;
  // argv points into the strings of args, so args must not change from here until execv, which
  // also needs the closing null.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int logFd =
      logFile.empty() ? -1 : open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return fail(std::string("pipe: ") + std::strerror(errno));
  const pid_t pid = fork();
  if (pid < 0) {
    close(pipeFds[0]);
    close(pipeFds[1]);
    return fail(std::string("fork: ") + std::strerror(errno));
  }
  if (pid == 0) {
    // The server goes with the test, however the test ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // dup2 leaves close-on-exec off on its copies, so the program keeps these streams while the
    // original descriptors close at exec.
    dup2(pipeFds[1], STDOUT_FILENO);
    if (logFd >= 0) dup2(logFd, STDERR_FILENO);
    execv(argv[0], argv.data());
    // Reached only when execv fails; _exit skips the exit handlers and buffers copied from the
    // test process.
    _exit(127);
  }
  // While the parent held this write end, read would not see the pipe end when the child exits.
  close(pipeFds[1]);
  if (logFd >= 0) close(logFd);
  _pid = pid;
  _out = pipeFds[0];

  // The program prints one line once it listens.
  const std::string prefix = "devserver listening on 127.0.0.1:";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kStartSeconds);
  std::string text;
  // The line can come in pieces, and a port cut short would still parse: 40 instead of 40123.
  while (text.find('\n') == std::string::npos) {
    pollfd p{_out, POLLIN, 0};
    const int ready = poll(&p, 1, MillisLeft(deadline));
    if (ready <= 0) return fail("the server did not say it was listening in time");
    char buf[256];
    const ssize_t n = read(_out, buf, sizeof buf);
    if (n <= 0) return fail("the server ended before it listened");
    text.append(buf, static_cast<size_t>(n));
  }
  const size_t at = text.find(prefix);
  if (at == std::string::npos) return fail("unexpected first line: " + text);
  _port = static_cast<uint16_t>(std::stoi(text.substr(at + prefix.size())));
  return _port != 0 || fail("no port in: " + text);
}

void DevServerProcess::Stop() {
  if (_pid > 0) {
    kill(_pid, SIGTERM);
    // The pipe reaches its end when the program has exited.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kStopSeconds);
    bool ended = false;
    // Output still arriving is read and dropped, so a program writing while it shuts down does not
    // block on a full pipe.
    while (_out >= 0 && !ended) {
      pollfd p{_out, POLLIN, 0};
      if (poll(&p, 1, MillisLeft(deadline)) <= 0) break;
      char buf[256];
      ended = read(_out, buf, sizeof buf) <= 0;
    }
    // waitpid has no time limit, so a program that missed the deadline must be killed first.
    if (!ended) kill(_pid, SIGKILL);
    int status = 0;
    waitpid(_pid, &status, 0);
    _pid = -1;
  }
  if (_out >= 0) {
    close(_out);
    _out = -1;
  }
}

void DevServerProcess::Kill() {
  if (_pid > 0) {
    kill(_pid, SIGKILL);
    int status = 0;
    waitpid(_pid, &status, 0);
    _pid = -1;
  }
  if (_out >= 0) {
    close(_out);
    _out = -1;
  }
}

}  // namespace integration
