/*
 * Filters, stores, prints and forwards log lines through one shared Logger. Write does its
 * bookkeeping under the mutex, then calls the sinks after releasing it; the Debug functions only
 * choose the level.
 */
#include "engine/log.h"

#include <cstdio>

namespace engine {

Logger& Logger::Instance() {
  static Logger logger;
  return logger;
}

void Logger::Write(LogLevel level, std::string_view message) {
  // Sinks are copied and called after the lock is released, so a sink may itself log or remove
  // sinks without deadlock. A sink removed meanwhile may still get this line.
  std::vector<Sink> sinks;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    // Capture overrides the minimum level: lower lines are then stored and also reach the sinks.
    if (level < _minimum && !_capture) return;
    if (_capture) _entries.push_back({level, std::string(message)});
    if (!_capture || _echo) {
      const char* prefix = level == LogLevel::Error     ? "E "
                           : level == LogLevel::Warning ? "W "
                                                        : "I ";
      // The view need not end in a null character, so its length is passed.
      std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
    }
    for (auto& [id, s] : _sinks) sinks.push_back(s);
  }
  if (!sinks.empty()) {
    std::string text(message);
    for (auto& s : sinks) s(level, text);
  }
}

void Logger::Capture(bool on, bool echo) {
  std::lock_guard<std::mutex> lock(_mutex);
  _capture = on;
  _echo = on ? echo : true;
  // Turning capture off clears the entries too, so read them first.
  _entries.clear();
}

std::vector<LogEntry> Logger::Entries() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _entries;
}

void Logger::Clear() {
  std::lock_guard<std::mutex> lock(_mutex);
  _entries.clear();
}

bool Logger::Contains(std::string_view fragment) const {
  return Count(fragment) > 0;
}

// Counts matching entries, not occurrences, and only among captured lines. The match is
// case-sensitive.
int Logger::Count(std::string_view fragment) const {
  std::lock_guard<std::mutex> lock(_mutex);
  int n = 0;
  for (auto& e : _entries)
    if (e.message.find(fragment) != std::string::npos) ++n;
  return n;
}

void Logger::SetMinimumLevel(LogLevel level) {
  std::lock_guard<std::mutex> lock(_mutex);
  _minimum = level;
}

int Logger::AddSink(Sink sink) {
  std::lock_guard<std::mutex> lock(_mutex);
  // Ids rise from 1 and aren't reused after removal.
  int id = _nextSink++;
  _sinks.emplace_back(id, std::move(sink));
  return id;
}

void Logger::RemoveSink(int id) {
  std::lock_guard<std::mutex> lock(_mutex);
  std::erase_if(_sinks, [id](auto& p) { return p.first == id; });
}

namespace Debug {
void Log(std::string_view message) {
  Logger::Instance().Write(LogLevel::Info, message);
}
void LogWarning(std::string_view message) {
  Logger::Instance().Write(LogLevel::Warning, message);
}
void LogError(std::string_view message) {
  Logger::Instance().Write(LogLevel::Error, message);
}
}  // namespace Debug

}  // namespace engine
