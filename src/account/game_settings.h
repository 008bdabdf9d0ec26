#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/app_status.h"
#include "data/social_url.h"
#include "engine/event.h"
#include "foundation/singleton.h"
#include "foundation/typed_events.h"
#include "services/http_client.h"

namespace RemoteConfig {

// Where the values of a fetch came from: the remote service answered (Remote), or it did
// not and the last values seen on this device (Cached) or none (Default) are in use.
enum class ConfigOrigin : int32_t { Default = 0, Cached = 1, Remote = 2 };

struct ConfigResponse {
  ConfigOrigin requestOrigin = ConfigOrigin::Default;
};

// The remote configuration of the app, fetched from the configuration server
// (GET {server}/config?platform=&version=&environment=). Its answer is a JSON object of
// keys, or one holding them under "values"; the last remote answer is kept in the
// preferences and offered as the cached values when the server cannot be reached.
class RemoteConfigClient {
 public:
  static constexpr const char* kCacheKey = "remoteConfigCache";

  explicit RemoteConfigClient(std::string serverUrl = {});
  ~RemoteConfigClient();

  // Raised once per fetch, on the main thread, in a frame after FetchConfigs.
  engine::Event<ConfigResponse> FetchCompleted;

  void SetEnvironmentID(std::string environmentId);
  const std::string& environmentId() const { return _environmentId; }
  const std::string& serverUrl() const { return _serverUrl; }
  // Starts a fetch; the two attribute sets are sent as they are (the app sends none).
  void FetchConfigs(const std::string& userAttributesJson = "{}",
                    const std::string& appAttributesJson = "{}");
  // Gives up on the fetch in flight: it completes at once from the cache or the defaults.
  void Cancel();
  bool IsFetching() const;

  // Reads of the values in use.
  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
  bool HasKey(const std::string& key) const;

  // The request a fetch sends (for logs and tests).
  std::string FetchUrl() const;

  struct State;  // shared with the fetch in flight

 private:
  void Complete(bool remote, const std::string& body);
  std::string _serverUrl;
  std::string _environmentId;
  std::shared_ptr<State> _state;
};

}  // namespace RemoteConfig

// The values read from the remote configuration.
struct RemoteConfigDataType {
  std::string EnvironmentName;
  int32_t DeployStatusIOS = 0;
  int32_t DeployStatusAndroid = 0;
  bool EnablePrologueGame = false;
};

// The first manager that works when the app starts: it reads the remote configuration,
// decides the app's status, names the content environment, stops an outdated or
// unconfigured app with a forced message, and otherwise starts the content download and
// then the loading scene.
class GameSettings : public Singleton<GameSettings> {
 public:
  static constexpr const char* DEV_REMOTE_CONFIG = "3f6e0c27-d95b-4e18-8a3c-71b4f2e9d06a";

  // The content environment name: "develop" for the development configuration, else the
  // app's version with its dots as dashes (2.3.1 gives 2-3-1).
  static inline std::string EnvironmentName;

  // ---- settings
  std::string RemoteConfigEnvID;
  // The configuration server; the client is made from it when none was given.
  std::string remoteConfigServerUrl;
  std::shared_ptr<RemoteConfig::RemoteConfigClient> remoteConfigClient;
  // The fetch's own time limit: a configuration that never arrives ends as not remote.
  float remoteConfigTimeOutSeconds = 15;
  std::string storeUrl;

  // ---- state
  RemoteConfigDataType RemoteConfigData;
  AppStatus _appStatus = AppStatus::Live;
  bool remoteConfigTimeOut = false;
  std::array<std::string, 6> _socialUrls;
  engine::Event<> OnLoadingReady;
  BoolUE OnGameVersionValidated;

  GameSettings();

  void Awake() override;
  void Start() override;

  AppStatus GetAppStatus() const { return _appStatus; }
  void RedirectToStoreURL();
  // Opens the page, then raises the profile manager's OnSocialPageVisited.
  void RedirectToSocialURL(SocialURL socialUrlType);
  void SetGameFrameRate();

  // ---- the start-up road
  void InitRemoteConfigSettings();
  void ApplyRemoteSettings(RemoteConfig::ConfigResponse response);
  void LoadGame();
  void ProcessGameVersionValidation();
  void HandleDownloadCompleted(bool success);

  static std::string EnvironmentNameFor(const std::string& envId, const std::string& version);

 private:
  void RemoteConfigFetchTimedOut();
};
