#pragma once

#include <string>

namespace services {

enum class NetworkReachability {
  NotReachable = 0,
  ViaCarrierDataNetwork = 1,
  ViaLocalAreaNetwork = 2
};
enum class BatteryStatus { Unknown = 0, Charging = 1, Discharging = 2, NotCharging = 3, Full = 4 };

// What the app's own status bar shows: the network and the battery.
class DeviceStatus {
 public:
  virtual ~DeviceStatus() = default;
  virtual NetworkReachability reachability() const = 0;
  virtual BatteryStatus batteryStatus() const = 0;
  // 0..1; -1 when not known.
  virtual float batteryLevel() const = 0;
};

// Reads Linux's sysfs (power_supply and net classes): a wireless interface that is up
// counts as the local network, so does a wired one; a mobile-broadband one (wwan) as
// carrier data. Values are read again at most once a second of real time, since the
// status bar asks every frame.
class SysfsDeviceStatus final : public DeviceStatus {
 public:
  explicit SysfsDeviceStatus(std::string sysRoot = "/sys");
  NetworkReachability reachability() const override;
  BatteryStatus batteryStatus() const override;
  float batteryLevel() const override;

 private:
  void Refresh() const;
  std::string _root;
  mutable double _readAt = -1;
  mutable NetworkReachability _reach = NetworkReachability::NotReachable;
  mutable BatteryStatus _battery = BatteryStatus::Unknown;
  mutable float _level = -1;
};

class RecordingDeviceStatus final : public DeviceStatus {
 public:
  NetworkReachability reachability() const override { return network; }
  BatteryStatus batteryStatus() const override { return battery; }
  float batteryLevel() const override { return level; }

  NetworkReachability network = NetworkReachability::ViaLocalAreaNetwork;
  BatteryStatus battery = BatteryStatus::Discharging;
  float level = 0.8f;
};

}  // namespace services
