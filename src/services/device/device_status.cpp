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

SysfsDeviceStatus::SysfsDeviceStatus(std::string sysRoot) : root_(std::move(sysRoot)) {}

void SysfsDeviceStatus::Refresh() const {
  namespace fs = std::filesystem;
  double now = engine::Engine::HasCurrent() ? engine::Engine::Current().timeState().realtime : 0.0;
  if (readAt_ >= 0 && now - readAt_ < 1.0) return;
  readAt_ = now;

  std::error_code ec;
  reach_ = NetworkReachability::NotReachable;
  bool lan = false, carrier = false;
  for (const auto& entry : fs::directory_iterator(fs::path(root_) / "class/net", ec)) {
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
    reach_ = NetworkReachability::ViaLocalAreaNetwork;
  else if (carrier)
    reach_ = NetworkReachability::ViaCarrierDataNetwork;

  battery_ = BatteryStatus::Unknown;
  level_ = -1;
  for (const auto& entry : fs::directory_iterator(fs::path(root_) / "class/power_supply", ec)) {
    if (ReadLine(entry.path() / "type") != "Battery") continue;
    std::string status = ReadLine(entry.path() / "status");
    if (status == "Charging")
      battery_ = BatteryStatus::Charging;
    else if (status == "Discharging")
      battery_ = BatteryStatus::Discharging;
    else if (status == "Not charging")
      battery_ = BatteryStatus::NotCharging;
    else if (status == "Full")
      battery_ = BatteryStatus::Full;
    std::string capacity = ReadLine(entry.path() / "capacity");
    if (!capacity.empty() && std::all_of(capacity.begin(), capacity.end(), ::isdigit) &&
        capacity.size() <= 3)
      level_ = std::clamp(std::stoi(capacity), 0, 100) / 100.0f;
    break;
  }
}

NetworkReachability SysfsDeviceStatus::reachability() const {
  Refresh();
  return reach_;
}

BatteryStatus SysfsDeviceStatus::batteryStatus() const {
  Refresh();
  return battery_;
}

float SysfsDeviceStatus::batteryLevel() const {
  Refresh();
  return level_;
}

}  // namespace services
