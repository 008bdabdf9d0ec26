#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include "engine/engine.h"

namespace testing_support {

// A fresh folder under the system's temporary folder, removed with its contents.
class TempFolder {
 public:
  TempFolder() {
    std::random_device rd;
    _path = std::filesystem::temp_directory_path() /
            ("baloot-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(_path);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  const std::filesystem::path& path() const { return _path; }
  std::string File(const std::string& name) const { return (_path / name).string(); }

 private:
  std::filesystem::path _path;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::string& path, const std::string& data) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << data;
}

// Bytes that differ from position to position, so a misplaced chunk shows.
inline std::string PatternBytes(size_t n) {
  std::string s(n, '\0');
  uint32_t x = 2463534242u;
  for (auto& c : s) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = char(x & 0xff);
  }
  return s;
}

// Steps frames of the manual clock until `done` holds, for work that waits on a real
// loopback peer. `wait` blocks briefly on that peer's activity between frames; without
// it the manual clock would race far ahead of the peer and expire its time-outs. Gives
// up after `seconds` of real time.
inline bool PumpUntil(engine::Engine& engine, const std::function<bool()>& done,
                      const std::function<void()>& wait, double seconds = 20) {
  auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < limit) {
    engine.AdvanceFrames(1);
    if (done()) return true;
    if (wait) wait();
  }
  return done();
}

}  // namespace testing_support
