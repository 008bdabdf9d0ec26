/*
 * Switches status-bar objects as scenes load and fills in the network and battery widgets of the
 * bar. The controller listens to the scene-loaded event and remembers the object it last chose, so
 * that it can hide it at the next load. The bar itself polls the device-status service on each
 * Update and skips widgets that are not set.
 */
#include "foundation/device_status_controller.h"

#include <algorithm>
#include <cmath>

#include "data/enum_names.h"
#include "services/device/device_status.h"
#include "services/locator.h"
#include "ui/widget.h"

void DeviceStatusController::Awake() {
  Singleton<DeviceStatusController>::Awake();
  // Only the singleton instance subscribes, so a duplicate controller doesn't switch objects as
  // well.
  if (!IsInstance()) return;
  engine::SceneManager::sceneLoaded().AddListener(
      this, [this](engine::Scene scene, engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); },
      "OnSceneLoaded");
}

void DeviceStatusController::OnDestroy() {
  // The listener's lambda holds this, so it must not outlive the object.
  engine::SceneManager::sceneLoaded().RemoveListenersOf(this);
}

const StatusBarSceneObject* DeviceStatusController::GetMatchingStatusItem(
    const std::string& sceneName) const {
  // Scenes match by enum name, so an enumerator must be spelled exactly like its scene. The
  // returned pointer goes into the vector and is valid only while the vector is unchanged.
  for (const StatusBarSceneObject& item : sceneStatusObjects)
    if (EnumToString(item.scene) == sceneName) return &item;
  return nullptr;
}

void DeviceStatusController::OnSceneLoaded(const engine::Scene& scene, engine::LoadSceneMode) {
  // Hiding comes first: if the old and new scene share one object, it ends in the state chosen for
  // the new scene.
  if (currentStatusObject) currentStatusObject->SetActive(false);
  if (const StatusBarSceneObject* item = GetMatchingStatusItem(scene.name)) {
    // A matching entry is final. With no object set, or with enableStatus false, the scene shows
    // no bar instead of the default one.
    currentStatusObject = item->statusObject;
    if (currentStatusObject) currentStatusObject->SetActive(item->enableStatus);
    return;
  }
  currentStatusObject = defaultStatusObject;
  if (currentStatusObject) currentStatusObject->SetActive(true);
}

void UI_DeviceStatusBar::Update() {
  auto status = services::Locator::Find<services::DeviceStatus>();
  if (!status) return;
  if (s_network) {
    switch (status->reachability()) {
      case services::NetworkReachability::NotReachable:
        s_network->spriteName = "status_network_none";
        break;
      case services::NetworkReachability::ViaCarrierDataNetwork:
        s_network->spriteName = "status_network_mobile";
        break;
      case services::NetworkReachability::ViaLocalAreaNetwork:
        s_network->spriteName = "status_network_wifi";
        break;
    }
  }
  // A negative level is treated as unknown: the battery sprite turns transparent and the
  // percentage text empty.
  const float level = status->batteryLevel();
  if (s_battery) {
    s_battery->SetAlpha(level < 0 ? 0.0f : 1.0f);
    s_battery->SetFillAmount(level < 0 ? 0.0f : level);
  }
  if (s_charging) {
    const auto battery = status->batteryStatus();
    s_charging->SetAlpha(battery == services::BatteryStatus::Charging ||
                                 battery == services::BatteryStatus::Full
                             ? 1.0f
                             : 0.0f);
  }
  if (l_batteryPercent) {
    // Rounds to the nearest whole percent: 0.456 gives 46%, and a level above 1 is held at 100%.
    const int percent =
        level < 0 ? -1 : static_cast<int>(std::lround(std::clamp(level, 0.0f, 1.0f) * 100));
    l_batteryPercent->SetText(percent < 0 ? std::string() : std::to_string(percent) + "%");
  }
}
