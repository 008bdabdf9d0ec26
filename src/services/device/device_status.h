#pragma once

#include <memory>
#include <string>
#include <vector>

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
  ~SysfsDeviceStatus() override;
  NetworkReachability reachability() const override;
  BatteryStatus batteryStatus() const override;
  float batteryLevel() const override;

  // A system file kept open and read again from its start (opening one costs far more).
  class File {
   public:
    explicit File(const std::string& path);
    ~File();
    File(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File& operator=(File&&) = delete;
    std::string Line() const;  // the first line; empty when unreadable

   private:
    int _fd;
  };

 private:
  struct Interface {
    File operstate;
    bool carrier;  // a mobile data modem
  };
  struct Battery {
    File status, capacity;
  };
  void Refresh() const;
  void List(double now) const;
  std::string _root;
  mutable double _readAt = -1;
  mutable double _listedAt = -1;
  mutable std::vector<Interface> _interfaces;  // but the loopback
  mutable std::unique_ptr<Battery> _battery;   // null: no battery
  mutable NetworkReachability _reach = NetworkReachability::NotReachable;
  mutable BatteryStatus _batteryStatus = BatteryStatus::Unknown;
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
