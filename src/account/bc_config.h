#pragma once

#include <memory>
#include <string>

#include "data/app_status.h"
#include "engine/event.h"
#include "engine/object.h"
#include "foundation/singleton.h"

namespace engine {
class GameObject;
}
namespace ui {
class Label;
}

namespace BrainCloud {

class Client;

// Owns the app's one client of the newer back end and initialises it once the game
// settings have validated the app's version: the live application for a refused version
// or a live status, the preview application for a preview status, the client's own
// default application for a development status. The applications' ids and secret keys are
// the client's settings (data/settings/braincloud.json), never values of the code.
class BCConfig : public Singleton<BCConfig> {
 public:
  // The settings' names of the applications the app may use.
  static constexpr const char* kLiveApp = "live";
  static constexpr const char* kPreviewApp = "preview";
  static constexpr const char* kDeveloper1App = "developer1";
  static constexpr const char* kDeveloper2App = "developer2";
  static constexpr const char* kDevInfoTag = "tag_DevInfo";

  // Raised once, in the first frame the client reports itself initialised.
  engine::Event<> OnBrainCloudInited;
  bool isInitialized = false;

  void Awake() override;
  void Start() override;
  void Update() override;

  void InitBC(bool isValid);
  void ResetBrainCloudWrapper() {}

  const std::shared_ptr<Client>& Wrapper() const { return _bc; }

  // The app's client: the configuration's once it exists, else the one installed in the
  // service locator; null when there is none.
  static std::shared_ptr<Client> AppClient();

  // The status the developer label and the set-up follow (the game settings' status;
  // live when there are no game settings).
  static AppStatus CurrentAppStatus();

 private:
  void UpdateDevInfo();
  std::shared_ptr<Client> _bc;
  engine::Ref<engine::GameObject> _devInfo;
  engine::Ref<ui::Label> _devInfoLabel;
};

}  // namespace BrainCloud
