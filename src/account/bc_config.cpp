#include "account/bc_config.h"

#include "account/game_settings.h"
#include "data/enum_names.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "services/braincloud/client.h"
#include "services/locator.h"
#include "ui/widget.h"

namespace BrainCloud {

namespace {

// Initialises with one of the settings' applications; a settings file without it leaves
// the client uninitialised and says so (requests then fail with the client's own error).
void InitializeWith(Client& client, const char* appName) {
  const AppKeys* keys = client.Settings().App(appName);
  if (!keys) {
    engine::Debug::LogError(std::string("BCConfig: the client settings have no \"") + appName +
                            "\" application");
    return;
  }
  client.Initialize(client.Settings().serverUrl, keys->secretKey, keys->appId,
                    engine::Application::version());
}

bool UsesApp(const Client& client, const char* appName) {
  const AppKeys* keys = client.Settings().App(appName);
  return keys && !keys->appId.empty() && keys->appId == client.AppId();
}

}  // namespace

void BCConfig::Awake() {
  Singleton<BCConfig>::Awake();
  if (!IsInstance()) return;
  _bc = services::Locator::Find<Client>();
  if (!_bc) engine::Debug::LogError("BCConfig: no client of the newer back end is installed");
}

void BCConfig::Start() {
  // In Start: the game settings may be placed after this manager in the same scene.
  if (GameSettings* settings = GameSettings::Instance())
    settings->OnGameVersionValidated.AddListener(this, &BCConfig::InitBC, "InitBC");
  else
    engine::Debug::LogWarning("BCConfig: no game settings; the client is set up by hand");
}

std::shared_ptr<Client> BCConfig::AppClient() {
  if (BCConfig* config = Instance(); config && config->_bc) return config->_bc;
  return services::Locator::Find<Client>();
}

void BCConfig::InitBC(bool isValid) {
  if (!_bc) return;
  if (!isValid) {
    InitializeWith(*_bc, kLiveApp);
    return;
  }
  switch (CurrentAppStatus()) {
    case AppStatus::Dev:
      _bc->Initialize();
      break;
    case AppStatus::Preview:
      InitializeWith(*_bc, kPreviewApp);
      break;
    default:
      InitializeWith(*_bc, kLiveApp);
      break;
  }
}

void BCConfig::Update() {
  UpdateDevInfo();
  if (_bc && _bc->IsInitialized() && !isInitialized) {
    isInitialized = true;
    OnBrainCloudInited.Invoke();
  }
}

void BCConfig::UpdateDevInfo() {
  // The label found last, while its tagged object lives, is active and keeps its tag;
  // searched for again otherwise (a search for a tag no object has costs nothing).
  engine::GameObject* devInfo = _devInfo.get();
  ui::Label* label = _devInfoLabel.get();
  if (!devInfo || !label || !devInfo->activeInHierarchy() || !devInfo->CompareTag(kDevInfoTag)) {
    devInfo = engine::GameObject::FindWithTag(kDevInfoTag);
    label = nullptr;
    if (devInfo) {
      label = devInfo->GetComponent<ui::Label>();
      if (!label) label = devInfo->GetComponentInChildren<ui::Label>();
    }
    _devInfo = label ? devInfo : nullptr;
    _devInfoLabel = label;
    if (!label) return;
  }
  // Hidden by its alpha, not by deactivating it: a deactivated object is no longer found.
  const AppStatus status = CurrentAppStatus();
  if (status == AppStatus::Live || (_bc && UsesApp(*_bc, kLiveApp))) {
    if (label->alpha() != 0) label->SetAlpha(0);
    return;
  }
  if (label->alpha() != 1) label->SetAlpha(1);
  std::string text = "Current Server: " + std::string(EnumToString(status));
  if (status == AppStatus::Dev && _bc) {
    if (UsesApp(*_bc, kPreviewApp))
      text = "Current Server: preview server";
    else if (UsesApp(*_bc, kDeveloper1App))
      text = "Current Server: developer 1's server";
    else if (UsesApp(*_bc, kDeveloper2App))
      text = "Current Server: developer 2's server";
  }
  if (label->text != text) label->SetText(text);
}

}  // namespace BrainCloud

namespace BrainCloud {

AppStatus BCConfig::CurrentAppStatus() {
  GameSettings* settings = GameSettings::Instance();
  return settings ? settings->GetAppStatus() : AppStatus::Live;
}

}  // namespace BrainCloud
