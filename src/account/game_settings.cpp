/*
 * Takes the app from its first scene to loading: it fetches a remote configuration, derives the
 * deploy status and decides whether this version may go on. Awake settles the environment and
 * Start begins the fetch. RemoteConfigClient answers through FetchCompleted with values from the
 * server, from its cache or with none. ApplyRemoteSettings takes them over and raises
 * OnLoadingReady, which runs the version check. That check shows a forced message or starts the
 * content download, and OnGameVersionValidated reports the result to listeners.
 */
#include "account/game_settings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "foundation/assets_downloader.h"
#include "foundation/first_loading_popups.h"
#include "foundation/scene_smooth_loader.h"
#include "services/device/quitter.h"
#include "services/device/url_opener.h"
#include "services/json.h"
#include "services/locator.h"
#include "social/profile/profile_manager.h"

namespace RemoteConfig {

namespace {
// Percent-encodes every byte outside the unreserved URL characters, so "a b" becomes "a%20b". The
// bytes are taken as unsigned because isalnum needs a non-negative value and %02X must print just
// two digits.
std::string Encode(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += char(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

// The keys of an answer: its "values" (or "config") member, else the object itself.
std::optional<Json> ValuesOf(const std::string& body) {
  // Parsed with exceptions off, so malformed text comes back as discarded. {"values":{"a":1}}
  // yields {"a":1}, and a bare {"a":1} yields itself; "values" wins when both members are objects.
  Json j = Json::parse(body, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  for (const char* member : {"values", "config"})
    if (auto it = j.find(member); it != j.end() && it->is_object()) return *it;
  return j;
}

// The platform as the configuration server names it.
std::string PlatformName() {
  // "IPhonePlayer" becomes "ios"; other names are only lowercased, such as "Android" to "android".
  const std::string platform = engine::Application::platform();
  if (platform == "IPhonePlayer") return "ios";
  std::string lower;
  for (unsigned char c : platform) lower += char(std::tolower(c));
  return lower;
}
}  // namespace

// Kept apart from the client behind a shared_ptr, so that a late callback holding a weak_ptr can
// tell that the client is gone.
struct RemoteConfigClient::State {
  Json values = Json::object();
  std::shared_ptr<services::HttpOperation> operation;
  bool fetching = false;
};

namespace {
engine::Task<void> AnswerNextFrame(std::weak_ptr<RemoteConfigClient::State> state,
                                   std::function<void()> answer) {
  co_await engine::NextFrame();
  // A fetch cancelled during the wait has already been answered, and a destroyed client has no
  // state left; neither gets an answer here.
  if (auto live = state.lock(); live && live->fetching) answer();
}
}  // namespace

RemoteConfigClient::RemoteConfigClient(std::string serverUrl)
    : _serverUrl(std::move(serverUrl)), _state(std::make_shared<State>()) {
  while (!_serverUrl.empty() && _serverUrl.back() == '/') _serverUrl.pop_back();
}

RemoteConfigClient::~RemoteConfigClient() {
  if (_state->operation) _state->operation->Cancel();
}

void RemoteConfigClient::SetEnvironmentID(std::string environmentId) {
  _environmentId = std::move(environmentId);
}

// Version 1.2 on Android gives a path of "/config?platform=android&version=1.2"; the environment
// is added only when one is set.
std::string RemoteConfigClient::FetchUrl() const {
  std::string url = _serverUrl + "/config?platform=" + Encode(PlatformName()) +
                    "&version=" + Encode(engine::Application::version());
  if (!_environmentId.empty()) url += "&environment=" + Encode(_environmentId);
  return url;
}

void RemoteConfigClient::FetchConfigs(const std::string& /*userAttributesJson*/,
                                      const std::string& /*appAttributesJson*/) {
  // A call during a running fetch starts no second request; its caller hears the answer of the
  // first.
  if (_state->fetching) return;
  // Set before either way of answering is started, because both drop their answer when no fetch is
  // marked as running.
  _state->fetching = true;
  auto http = services::Locator::Find<services::IHttpClient>();
  if (_serverUrl.empty() || !http) {
    engine::Debug::LogWarning(_serverUrl.empty() ? "Remote Config: no configuration server"
                                                 : "Remote Config: no HTTP client");
    // Still answered in a later frame, as a fetch would be: the app's start-up relies on
    // every first-scene object having woken before the answer.
    engine::Spawn(AnswerNextFrame(_state, [this] { Complete(false, {}); }));
    return;
  }
  services::HttpRequest request = services::HttpRequest::Get(FetchUrl());
  request.headers.emplace_back("Accept", "application/json");
  // Limits the body to 1 << 20 = 1,048,576 bytes.
  request.maxBodyBytes = 1 << 20;
  std::weak_ptr<State> weak = _state;
  services::HttpCallbacks callbacks;
  callbacks.onComplete = [this, weak](const services::HttpResponse& response) {
    auto state = weak.lock();
    // This test also guards the use of this below, since the state lives and dies with the client.
    if (!state || !state->fetching) return;
    // Released before Complete, whose listeners may start a new fetch; a reset afterwards would
    // drop the new operation.
    state->operation.reset();
    if (!response.ok()) engine::Debug::LogWarning("Remote Config: " + response.ErrorText());
    Complete(response.ok(), response.body);
  };
  _state->operation = http->Send(std::move(request), std::move(callbacks));
}

// Listeners still get an answer: Complete runs within this call and falls back to the cache or to
// no values.
void RemoteConfigClient::Cancel() {
  if (!_state->fetching) return;
  auto op = std::move(_state->operation);
  if (op) op->Cancel();
  Complete(false, {});
}

bool RemoteConfigClient::IsFetching() const {
  return _state->fetching;
}

// Ends a fetch with one of three origins: Remote for a usable answer, Cached when an earlier one
// can be read back, Default when there is neither. The running mark is cleared first, so a
// listener may fetch again.
void RemoteConfigClient::Complete(bool remote, const std::string& body) {
  _state->fetching = false;
  ConfigResponse response;
  std::optional<Json> values = remote ? ValuesOf(body) : std::nullopt;
  if (values) {
    _state->values = *values;
    // Each usable answer replaces the cached one, already freed of its "values" or "config"
    // wrapper.
    engine::PlayerPrefs::SetString(kCacheKey, values->dump());
    response.requestOrigin = ConfigOrigin::Remote;
  } else {
    if (remote) engine::Debug::LogWarning("Remote Config: the answer is not a configuration");
    std::optional<Json> cached;
    if (engine::PlayerPrefs::HasKey(kCacheKey))
      cached = ValuesOf(engine::PlayerPrefs::GetString(kCacheKey));
    // Values of an earlier fetch are not kept in memory: without a cache the object is empty, and
    // GetInt then returns its defaults.
    _state->values = cached ? *cached : Json::object();
    response.requestOrigin = cached ? ConfigOrigin::Cached : ConfigOrigin::Default;
  }
  FetchCompleted.Invoke(response);
}

// Accepts several JSON kinds: 3.9 is cut to 3, true gives 1 and the string "12" gives 12. A
// missing key, an integer outside 32 bits, a string such as "abc" and kinds like null or arrays
// give the default.
int32_t RemoteConfigClient::GetInt(const std::string& key, int32_t defaultValue) const {
  auto it = _state->values.find(key);
  if (it == _state->values.end()) return defaultValue;
  if (it->is_number_integer()) {
    const int64_t v = it->get<int64_t>();
    return v < INT32_MIN || v > INT32_MAX ? defaultValue : int32_t(v);
  }
  if (it->is_number()) return int32_t(it->get<double>());
  if (it->is_boolean()) return it->get<bool>() ? 1 : 0;
  if (it->is_string()) {
    try {
      return int32_t(std::stol(it->get<std::string>()));
    } catch (...) {
    }
  }
  return defaultValue;
}

bool RemoteConfigClient::HasKey(const std::string& key) const {
  return _state->values.contains(key);
}

}  // namespace RemoteConfig

namespace {
// A string of blanks is emptied by the first loop, so the second one has nothing to scan.
std::string Trim(std::string s) {
  auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!s.empty() && blank(s.back())) s.pop_back();
  size_t start = 0;
  while (start < s.size() && blank(s[start])) ++start;
  return s.substr(start);
}
void QuitApp() {
  if (auto quitter = services::Locator::Find<services::Quitter>())
    quitter->Quit();
  else
    engine::Application::Quit();
}
// The action runs only through the popup; without the popups the message is logged and the action
// is dropped.
void ShowForced(const char* content, const char* button, std::function<void()> action) {
  if (FirstLoadingPopups* popups = FirstLoadingPopups::Instance())
    popups->ShowForcedMessage(content, button, std::move(action), false);
  else
    engine::Debug::LogError(std::string("GameSettings: no first-scene popups to show ") + content);
}
}  // namespace

GameSettings::GameSettings() {
  // The order must follow the values of SocialURL, because RedirectToSocialURL uses the value as
  // the index.
  _socialUrls = {"https://www.facebook.com/", "https://www.instagram.com/", "https://twitter.com/",
                 "https://www.youtube.com/",  "https://www.youtube.com/",   "https://discord.com/"};
}

// The development id gives "develop"; otherwise the id is ignored and version "1.4.2" gives
// "1-4-2".
std::string GameSettings::EnvironmentNameFor(const std::string& envId, const std::string& version) {
  if (envId == DEV_REMOTE_CONFIG) return "develop";
  std::string name = version;
  std::replace(name.begin(), name.end(), '.', '-');
  return name;
}

void GameSettings::Awake() {
  Singleton::Awake();
  // A duplicate stops here, so it never registers a second listener for the version check.
  if (!IsInstance()) return;
  // Trimmed before the comparisons, so that a stray space or line end in the setting does not hide
  // the development id.
  RemoteConfigEnvID = Trim(RemoteConfigEnvID);
  if (RemoteConfigEnvID == DEV_REMOTE_CONFIG) _appStatus = AppStatus::Dev;
  EnvironmentName = EnvironmentNameFor(RemoteConfigEnvID, engine::Application::version());
  RemoteConfigData.EnvironmentName = EnvironmentName;
  engine::Debug::Log("Environment Name: " + EnvironmentName);
  if (storeUrl.empty())
    storeUrl = "https://play.google.com/store/apps/details?id=" + engine::Application::identifier();
  // Registered in Awake so that it is in place before LoadGame can raise the event.
  OnLoadingReady.AddListener(this, &GameSettings::ProcessGameVersionValidation,
                             "ProcessGameVersionValidation");
}

void GameSettings::Start() {
  SetGameFrameRate();
  // Asked for once every object of the first scene has woken and started, so that none
  // of those that listen from their start can miss the answer.
  InitRemoteConfigSettings();
}

void GameSettings::SetGameFrameRate() {
  engine::Application::SetTargetFrameRate(60);
}

void GameSettings::InitRemoteConfigSettings() {
  engine::Debug::Log("Remote Config: Fetching remote config");
  if (!remoteConfigClient)
    remoteConfigClient = std::make_shared<RemoteConfig::RemoteConfigClient>(remoteConfigServerUrl);
  // The listener and the environment id must be set before FetchConfigs, which builds its address
  // from the id at once.
  remoteConfigClient->FetchCompleted.AddListener(this, &GameSettings::ApplyRemoteSettings,
                                                 "ApplyRemoteSettings");
  remoteConfigClient->SetEnvironmentID(RemoteConfigEnvID);
  // A limit of zero or less sets no timer, and the fetch then waits for the client's own answer.
  if (remoteConfigTimeOutSeconds > 0)
    Invoke("RemoteConfigFetchTimedOut", remoteConfigTimeOutSeconds,
           [this] { RemoteConfigFetchTimedOut(); });
  remoteConfigClient->FetchConfigs("{}", "{}");
}

void GameSettings::RemoteConfigFetchTimedOut() {
  // The timer may fire when the answer is already in; there is nothing to cancel then.
  if (!remoteConfigClient || !remoteConfigClient->IsFetching()) return;
  engine::Debug::LogWarning("Remote Config: no answer in time");
  // Cancelling answers at once, so ApplyRemoteSettings runs inside this call with a cached or
  // default origin.
  remoteConfigClient->Cancel();
}

void GameSettings::ApplyRemoteSettings(RemoteConfig::ConfigResponse response) {
  CancelInvoke("RemoteConfigFetchTimedOut");
  // Only a fresh answer counts. Cached values are not applied here: they set remoteConfigTimeOut
  // just like having none, and the version check then stops the start.
  if (response.requestOrigin == RemoteConfig::ConfigOrigin::Remote) {
    RemoteConfigDataType data;
    data.EnvironmentName = EnvironmentName;
    data.DeployStatusIOS = remoteConfigClient->GetInt("deploy_status_ios", 0);
    data.DeployStatusAndroid = remoteConfigClient->GetInt("deploy_status_android", 0);
    data.EnablePrologueGame = remoteConfigClient->GetInt("enable_prologue_game", 0) == 1;
    RemoteConfigData = data;
    // Without an environment id the app counts as live whatever the server says; with one, the
    // number under deploy_status_android is the status.
    _appStatus = RemoteConfigEnvID.empty() ? AppStatus::Live
                                           : static_cast<AppStatus>(data.DeployStatusAndroid);
  } else {
    remoteConfigTimeOut = true;
  }
  engine::Debug::Log("Remote Config: Fetching Called and Applied Remote Settings");
  // Called after a failed fetch too, since the version check behind it is what tells the user.
  LoadGame();
  engine::Debug::Log("Remote Config: GameLoad Started");
}

void GameSettings::LoadGame() {
  // Removed so that a later fetch through the same client does not start the loading again.
  if (remoteConfigClient)
    remoteConfigClient->FetchCompleted.RemoveListener(this, &GameSettings::ApplyRemoteSettings);
  OnLoadingReady.Invoke();
}

void GameSettings::ProcessGameVersionValidation() {
  // Tested before the status, which did not come from the server in this case.
  if (remoteConfigTimeOut) {
    engine::Debug::LogWarning("Version check: no remote configuration");
    ShowForced("MSG_NO_CONNECTION_CLOSE_APP", "CMN_OK", QuitApp);
    OnGameVersionValidated.Invoke(false);
    return;
  }
  if (_appStatus == AppStatus::Old) {
    engine::Debug::LogWarning("Version check: version " + engine::Application::version() +
                              " is outdated");
    ShowForced("MSG_FORCE_UPDATE", "LD_UPDATE", [this] { RedirectToStoreURL(); });
    OnGameVersionValidated.Invoke(false);
    return;
  }
  engine::Debug::Log("Version check: version " + engine::Application::version() +
                     " accepted, deploy status " +
                     std::to_string(RemoteConfigData.DeployStatusAndroid));
  auto* downloader = AssetsLoading::AssetsDownloader::Instance();
  if (!downloader) {
    engine::Debug::LogError("GameSettings: no content downloader");
    return;
  }
  // Added before the attempt, so that a download that ends at once is still heard.
  downloader->OnDownloadCompleted.AddListener(this, &GameSettings::HandleDownloadCompleted,
                                              "HandleDownloadCompleted");
  downloader->AttemptDownloading();
}

void GameSettings::HandleDownloadCompleted(bool success) {
  // A failure reports nothing and keeps the listener, so a later successful attempt still
  // continues from here.
  if (!success) return;
  if (SceneSmoothLoader* loader = SceneSmoothLoader::Instance())
    loader->LoadLoadingScene();
  else
    engine::Debug::LogError("GameSettings: no scene loader");
  // The acceptance is announced only now, with the content downloaded and the loading scene asked
  // for, not when the version check passed.
  OnGameVersionValidated.Invoke(true);
}

void GameSettings::RedirectToStoreURL() {
  if (auto urls = services::Locator::Find<services::UrlOpener>()) urls->OpenURL(storeUrl);
}

void GameSettings::RedirectToSocialURL(SocialURL socialUrlType) {
  const auto index = static_cast<size_t>(socialUrlType);
  // A negative value turns into a huge index in the cast, so this one test covers both ends; such
  // a type opens no page and counts as no visit.
  if (index >= _socialUrls.size()) return;
  if (auto urls = services::Locator::Find<services::UrlOpener>()) urls->OpenURL(_socialUrls[index]);
  if (auto* profiles = Social::ProfileManager::Instance())
    profiles->OnSocialPageVisited.Invoke(socialUrlType);
}
