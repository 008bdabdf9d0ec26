#pragma once

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "foundation/scenes.h"
#include "foundation/singleton.h"

namespace ui {
class Label;
class Sprite;
}  // namespace ui

// One scene's status-bar object.
struct StatusBarSceneObject {
  Scenes scene = Scenes::InitScene;
  engine::Ref<engine::GameObject> statusObject;
  bool enableStatus = true;
};

// Shows, after every scene load, the status-bar object of that scene (or the default one).
class DeviceStatusController : public Singleton<DeviceStatusController> {
 public:
  engine::Ref<engine::GameObject> defaultStatusObject;
  std::vector<StatusBarSceneObject> sceneStatusObjects;
  engine::Ref<engine::GameObject> currentStatusObject;

  void Awake() override;
  void OnDestroy() override;
  void OnSceneLoaded(const engine::Scene& scene, engine::LoadSceneMode mode);
  // The first entry for that scene name, or null.
  const StatusBarSceneObject* GetMatchingStatusItem(const std::string& sceneName) const;
};

// What a status-bar object shows: the network and the battery of the device, read from
// the device-status service every frame.
class UI_DeviceStatusBar : public engine::Component {
 public:
  engine::Ref<ui::Sprite> s_network;
  engine::Ref<ui::Sprite> s_battery;
  engine::Ref<ui::Sprite> s_charging;
  engine::Ref<ui::Label> l_batteryPercent;

  void Update() override;
};
