/*
 * Reports network and battery state from the class/net and class/power_supply folders under
 * `_root`. Each getter calls Refresh, which returns early while the cached values are under a
 * second old. Refresh has List find the interfaces and the battery anew about every ten seconds,
 * and in between rereads the files that List left open. The caches are mutable members changed
 * from const getters without a lock, so the getters must not run on two threads at once.
 */
#include "services/device/device_status.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/engine.h"

namespace services {
namespace {

// How often the states are read, and how often the folders are listed again for network
// interfaces and batteries that came or went.
constexpr double kReadEvery = 1.0;
constexpr double kListEvery = 10.0;

}  // namespace

SysfsDeviceStatus::File::File(const std::string& path)
    : _fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
SysfsDeviceStatus::File::~File() {
  if (_fd >= 0) ::close(_fd);
}
// The source is left with -1, so when the interface vector grows and destroys its old elements,
// each descriptor is closed just once.
SysfsDeviceStatus::File::File(File&& other) noexcept : _fd(std::exchange(other._fd, -1)) {}
// The first line, read from the file's start, trailing white space cut.
std::string SysfsDeviceStatus::File::Line() const {
  if (_fd < 0) return {};
  char buffer[128];
  // Reading at offset 0 needs no seek between calls. A line longer than the buffer is cut at 128
  // bytes.
  const ssize_t n = ::pread(_fd, buffer, sizeof buffer, 0);
  if (n <= 0) return {};
  std::string line(buffer, static_cast<size_t>(n));
  if (auto eol = line.find('\n'); eol != std::string::npos) line.resize(eol);
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  return line;
}

SysfsDeviceStatus::SysfsDeviceStatus(std::string sysRoot) : _root(std::move(sysRoot)) {}
SysfsDeviceStatus::~SysfsDeviceStatus() = default;

void SysfsDeviceStatus::List(double now) const {
  namespace fs = std::filesystem;
  _listedAt = now;
  _interfaces.clear();
  _battery.reset();
  std::error_code ec;
  // With `ec`, a missing folder gives an empty walk, not an exception, and so no interfaces.
  for (const auto& entry : fs::directory_iterator(fs::path(_root) / "class/net", ec)) {
    std::string name = entry.path().filename().string();
    if (name == "lo") continue;
    // Searching from position 0 tests the prefix only, so "wwan0" counts as carrier data; so does
    // an interface of another name that has a "qmi" entry.
    const bool carrier = name.rfind("wwan", 0) == 0 || fs::exists(entry.path() / "qmi", ec);
    _interfaces.push_back({File((entry.path() / "operstate").string()), carrier});
  }
  for (const auto& entry : fs::directory_iterator(fs::path(_root) / "class/power_supply", ec)) {
    if (File((entry.path() / "type").string()).Line() != "Battery") continue;
    _battery = std::make_unique<Battery>(Battery{File((entry.path() / "status").string()),
                                                 File((entry.path() / "capacity").string())});
    // The first battery found is used and later ones are ignored.
    break;
  }
}

void SysfsDeviceStatus::Refresh() const {
  double now = engine::Engine::HasCurrent() ? engine::Engine::Current().timeState().realtime : 0.0;
  // With a last read at 5.0, a call at 5.4 keeps the cache and one at 6.0 reads again. The initial
  // -1 lets the first call through.
  if (_readAt >= 0 && now - _readAt < kReadEvery) return;
  _readAt = now;
  if (_listedAt < 0 || now - _listedAt >= kListEvery || now < _listedAt) List(now);

  _reach = NetworkReachability::NotReachable;
  bool lan = false, carrier = false;
  for (const Interface& i : _interfaces) {
    // An unreadable file gives an empty line and so counts as not up.
    if (i.operstate.Line() != "up") continue;
    (i.carrier ? carrier : lan) = true;
  }
  // The local network wins when both kinds are up.
  if (lan)
    _reach = NetworkReachability::ViaLocalAreaNetwork;
  else if (carrier)
    _reach = NetworkReachability::ViaCarrierDataNetwork;

  // Reset first, so a battery that has gone reports Unknown and -1, not its last values.
  _batteryStatus = BatteryStatus::Unknown;
  _level = -1;
  if (!_battery) return;
  const std::string status = _battery->status.Line();
  if (status == "Charging")
    _batteryStatus = BatteryStatus::Charging;
  else if (status == "Discharging")
    _batteryStatus = BatteryStatus::Discharging;
  else if (status == "Not charging")
    _batteryStatus = BatteryStatus::NotCharging;
  else if (status == "Full")
    _batteryStatus = BatteryStatus::Full;
  const std::string capacity = _battery->capacity.Line();
  // The checks for digits and length keep std::stoi from throwing. "85" gives 0.85, "999" is
  // clamped to 1, and other text leaves the level at -1.
  if (!capacity.empty() && std::all_of(capacity.begin(), capacity.end(), ::isdigit) &&
      capacity.size() <= 3)
    _level = std::clamp(std::stoi(capacity), 0, 100) / 100.0f;
}

NetworkReachability SysfsDeviceStatus::reachability() const {
  Refresh();
  return _reach;
}

BatteryStatus SysfsDeviceStatus::batteryStatus() const {
  Refresh();
  return _batteryStatus;
}

float SysfsDeviceStatus::batteryLevel() const {
  Refresh();
  return _level;
}

}  // namespace services
