#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogEntry {
  LogLevel level;
  std::string message;
};

// The process-wide log. Safe to call from any thread. By default lines go to stderr;
// tests capture them instead (Capture) and read them back (Entries, Contains).
class Logger {
 public:
  static Logger& Instance();

  void Write(LogLevel level, std::string_view message);

  // Captured lines are kept in memory (and not printed unless echo is on).
  void Capture(bool on, bool echo = false);
  std::vector<LogEntry> Entries() const;
  void Clear();
  bool Contains(std::string_view fragment) const;
  int Count(std::string_view fragment) const;

  void SetMinimumLevel(LogLevel level);
  // An extra sink (for example the on-screen debug log); called under no lock.
  using Sink = std::function<void(LogLevel, const std::string&)>;
  int AddSink(Sink sink);
  void RemoveSink(int id);

 private:
  mutable std::mutex _mutex;
  bool _capture = false;
  bool _echo = true;
  LogLevel _minimum = LogLevel::Info;
  std::vector<LogEntry> _entries;
  std::vector<std::pair<int, Sink>> _sinks;
  int _nextSink = 1;
};

// The engine's log faces, named as scripts call them.
namespace Debug {
void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
}  // namespace Debug

}  // namespace engine
