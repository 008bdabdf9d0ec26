#include "services/device/device_status.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/engine.h"

namespace services {
namespace {

std::string ReadLine(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  return line;
}

}  // namespace

SysfsDeviceStatus::SysfsDeviceStatus(std::string sysRoot) : _root(std::move(sysRoot)) {}

void SysfsDeviceStatus::Refresh() const {
  namespace fs = std::filesystem;
  double now = engine::Engine::HasCurrent() ? engine::Engine::Current().timeState().realtime : 0.0;
  if (_readAt >= 0 && now - _readAt < 1.0) return;
  _readAt = now;

  std::error_code ec;
  _reach = NetworkReachability::NotReachable;
  bool lan = false, carrier = false;
  for (const auto& entry : fs::directory_iterator(fs::path(_root) / "class/net", ec)) {
    std::string name = entry.path().filename().string();
    if (name == "lo") continue;
    std::string state = ReadLine(entry.path() / "operstate");
    if (state != "up") continue;
    if (name.rfind("wwan", 0) == 0 || fs::exists(entry.path() / "qmi", ec))
      carrier = true;
    else
      lan = true;
  }
  if (lan)
    _reach = NetworkReachability::ViaLocalAreaNetwork;
  else if (carrier)
    _reach = NetworkReachability::ViaCarrierDataNetwork;

  _battery = BatteryStatus::Unknown;
  _level = -1;
  for (const auto& entry : fs::directory_iterator(fs::path(_root) / "class/power_supply", ec)) {
    if (ReadLine(entry.path() / "type") != "Battery") continue;
    std::string status = ReadLine(entry.path() / "status");
    if (status == "Charging")
      _battery = BatteryStatus::Charging;
    else if (status == "Discharging")
      _battery = BatteryStatus::Discharging;
    else if (status == "Not charging")
      _battery = BatteryStatus::NotCharging;
    else if (status == "Full")
      _battery = BatteryStatus::Full;
    std::string capacity = ReadLine(entry.path() / "capacity");
    if (!capacity.empty() && std::all_of(capacity.begin(), capacity.end(), ::isdigit) &&
        capacity.size() <= 3)
      _level = std::clamp(std::stoi(capacity), 0, 100) / 100.0f;
    break;
  }
}

NetworkReachability SysfsDeviceStatus::reachability() const {
  Refresh();
  return _reach;
}

BatteryStatus SysfsDeviceStatus::batteryStatus() const {
  Refresh();
  return _battery;
}

float SysfsDeviceStatus::batteryLevel() const {
  Refresh();
  return _level;
}

}  // namespace services
