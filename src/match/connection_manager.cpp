/*
 * Counts the seconds since the last reset and, when a period runs out with the real-time channel
 * down, fetches a web page to tell a lost network from a lost channel. A failed fetch leads to the
 * connection scene, where CheckConnection, RequestWebConnection and HandleDisconnection form a
 * retry loop driven by the reconnect button. A successful one goes through HandleReconnection to
 * BackToScenesAfterReconnection, which picks the scene to load. The steps share TIME_OUT, the
 * isDced latch and _dcedFromScene, which must be recorded before the connection scene replaces the
 * active one.
 */
#include "match/connection_manager.h"
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include "services/braincloud/client_settings.h"
#include "services/braincloud/settings_files.h"

#include <algorithm>
#include <thread>

#include "account/rtt_service_handler.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/main_thread.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "match/match_shell.h"
#include "services/braincloud/client.h"
#include "services/http_client.h"
#include "services/locator.h"
#include "ui/tweener.h"
#include "ui/widget.h"

namespace {

std::string SceneName(Scenes scene) {
  return std::string(EnumToString(scene));
}

}  // namespace

void ConnectionManager::Awake() {
  // The base Awake has to run first, because the IsInstance() test below depends on the
  // registration it does.
  Singleton<ConnectionManager>::Awake();
  if (!IsInstance()) return;
  LastConnectionDate = engine::Clock::UtcNowMs();
  for (Scenes scene : OfflineScenes) _offlineSceneNames.insert(SceneName(scene));
}

// Sources in order of precedence: the environment variable, network.json, then the built-in
// pattern. The environment value is returned as it is, so a "{server}" inside it is not replaced.
std::string ConnectionManager::ConfiguredReachabilityUrl(const std::string& serverUrl) {
  if (const char* env = std::getenv("BALOOT_REACHABILITY_URL"); env && *env) return env;
  std::string url = "{server}/reachability";
  if (auto path = services::FindSettingsFile("network.json")) {
    std::ifstream in(*path);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text gives a discarded value that is not an object, so
    // a broken file ends in the warning and the default pattern.
    Json settings = Json::parse(text.str(), nullptr, false);
    if (settings.is_object() && settings.value("reachabilityUrl", Json()).is_string())
      url = settings["reachabilityUrl"].get<std::string>();
    else
      engine::Debug::LogWarning("network.json: no reachabilityUrl; using the server's page");
  }
  const std::string token = "{server}";
  // Only the first "{server}" is replaced. With serverUrl "S", the default "{server}/reachability"
  // becomes "S/reachability"; an empty serverUrl leaves "/reachability".
  if (auto at = url.find(token); at != std::string::npos) url.replace(at, token.size(), serverUrl);
  return url;
}

std::string ConnectionManager::ReachabilityPage() {
  // Settled at the first check, once the back-end client knows the server it talks to.
  if (ReachabilityUrl.empty()) {
    // The result is cached, so a later change of server has no effect until ReachabilityUrl is
    // emptied again.
    std::string server = _bc ? _bc->ServerUrl() : std::string();
    if (server.empty()) server = BrainCloud::ClientSettings::Load().serverUrl;
    ReachabilityUrl = ConfiguredReachabilityUrl(server);
  }
  return ReachabilityUrl;
}

void ConnectionManager::Start() {
  if (!IsInstance()) return;
  if (const char* marker = std::getenv("BALOOT_REACHABILITY_MARKER"); marker && *marker)
    ReachabilityMarker = marker;
  _bc = services::Locator::Find<BrainCloud::Client>();
  LastConnectionDate = engine::Clock::UtcNowMs();
  // Awake already filled this set; rebuilding it takes in any change made to OfflineScenes since
  // then.
  _offlineSceneNames.clear();
  for (Scenes scene : OfflineScenes) _offlineSceneNames.insert(SceneName(scene));
  OnMaxRequestTimeOutsAttempts.AddListener(this, &ConnectionManager::RedirectToDisconnectionScene,
                                           "RedirectToDisconnectionScene");
}

void ConnectionManager::ResetRequestTimeOut() {
  if (auto* cm = Instance()) cm->ResetTimeOut();
}

// Returns 0 when there is no instance, which callers must read as "no date" rather than as a time.
int64_t ConnectionManager::LastConnectionDateMs() {
  auto* cm = Instance();
  return cm ? cm->LastConnectionDate : 0;
}

void ConnectionManager::Update() {
  if (!IsInstance()) return;
  const std::string active = engine::SceneManager::GetActiveScene().name;
  // Leaving here freezes TIME_OUT instead of clearing it, so the count resumes from the same value
  // in the next watched scene.
  if (_offlineSceneNames.contains(active)) return;

  auto* rtt = BrainCloud::RTTServiceHandler::Instance();
  if (TIME_OUT >= 0) {
    TIME_OUT += engine::Time::deltaTime();
    if (TIME_OUT >= static_cast<float>(TimeoutThreshold)) {
      // Restarting at once makes the check periodic: with a threshold of 20 and no outside reset,
      // it runs about every 20 seconds.
      TIME_OUT = 0;
      if (!_bc) _bc = services::Locator::Find<BrainCloud::Client>();
      // A quiet period alone proves nothing, so the channel must have been initialised, the user
      // authenticated and the channel reported down. isDced limits this to one reconnect and one
      // page check per outage.
      if (rtt && rtt->RttHasBeenInited && _bc && _bc->IsAuthenticated() && !isDced &&
          rtt->IsRTTDisconnected()) {
        isDced = true;
        rtt->EnableOrConnectRTT();
        SuspectDisconnection();
      }
    }
  }
  // Only a channel that is connected again rearms the latch; a reachable page does not.
  if (rtt && rtt->IsRTTConnected()) isDced = false;
}

void ConnectionManager::OnApplicationFocus(bool focus) {
  if (!IsInstance()) return;
  OnAppPaused.Invoke(!focus);
}

bool ConnectionManager::IsConnectionSceneLoaded() const {
  return engine::SceneManager::GetActiveScene().name == SceneName(Scenes::ConnectionScene);
}

// The caller decides what the outcome means. With fromScene true, both results are handled, as
// part of the retry loop. With false, a reachable page changes nothing and only a failure
// redirects. A missing HTTP client counts as unreachable.
engine::Routine ConnectionManager::FetchReachability(bool fromScene) {
  auto http = services::Locator::Find<services::IHttpClient>();
  bool reachable = false;
  if (http) {
    auto request = services::HttpRequest::Get(ReachabilityPage());
    request.timeoutSeconds = ReachabilityTimeoutSeconds;
    auto operation = http->Send(std::move(request));
    // The routine is suspended here for up to ReachabilityTimeoutSeconds, so the active scene may
    // be another one when it resumes.
    services::HttpResponse response = co_await operation->completion();
    reachable = response.ok();
    if (!reachable) engine::Debug::LogWarning("Reachability check failed: " + response.ErrorText());
  } else {
    engine::Debug::LogWarning("Reachability check: no HTTP client");
  }
  if (fromScene) {
    if (reachable)
      HandleReconnection();
    else
      HandleDisconnection();
  } else if (!reachable) {
    RedirectToDisconnectionScene();
  }
}

void ConnectionManager::SuspectDisconnection() {
  // The connection scene runs its own checks, so a second one from here would compete with them.
  if (IsConnectionSceneLoaded()) return;
  StartCoroutine(FetchReachability(false), "SuspectDisconnection");
}

void ConnectionManager::RedirectToDisconnectionScene() {
  // Must be read before LoadScene. It is later compared with Scenes values, so the enum has to
  // match the build indexes.
  _dcedFromScene = engine::SceneManager::GetActiveScene().buildIndex;
  const std::string scene = SceneName(Scenes::ConnectionScene);
  if (engine::SceneManager::HasScene(scene))
    engine::SceneManager::LoadScene(scene);
  else
    engine::Debug::LogError("The disconnection scene is not registered");
  OnInternetDisconnected.Invoke();
  CheckConnection();
}

// The colour is applied only when animate is false; while the tween plays, the argument is
// ignored.
void ConnectionManager::SetIconState(bool animate, engine::Color color) {
  auto* icon = engine::GameObject::FindWithTag(kNetworkIconTag);
  if (!icon) return;
  if (auto* tween = icon->GetComponent<ui::Tweener>()) {
    if (animate)
      tween->PlayForward();
    else
      tween->SetEnabled(false);
  }
  if (!animate)
    if (auto* widget = icon->GetComponent<ui::Widget>()) widget->color = color;
}

void ConnectionManager::SetConnectingLabel(bool visible) {
  // Inactive objects are not found by tag, so the label is searched among all objects.
  engine::GameObject* label = engine::GameObject::FindWithTag(kConnectingLabelTag);
  if (!label) {
    // Passing true includes inactive objects. The label is found this way only if it carries a
    // Widget, and the first match wins.
    for (auto* widget : engine::FindObjectsOfType<ui::Widget>(true)) {
      if (widget->gameObject().CompareTag(kConnectingLabelTag)) {
        label = &widget->gameObject();
        break;
      }
    }
  }
  if (label) label->SetActive(visible);
}

void ConnectionManager::CheckConnection() {
  SetIconState(true, engine::Color::white());
  SetConnectingLabel(true);
  // The two-second delay keeps the connecting state visible and spaces out the retries.
  Invoke("RequestWebConnection", 2.0f, [this] { RequestWebConnection(); });
}

void ConnectionManager::RequestWebConnection() {
  StartCoroutine(FetchReachability(true), "RequestWebConnection");
}

void ConnectionManager::HandleDisconnection() {
  // The answer can arrive after the scene has been left; the message would then cover an unrelated
  // scene.
  if (!IsConnectionSceneLoaded()) return;
  SetIconState(false, engine::Color(1, 0, 0, 1));
  SetConnectingLabel(false);
  MatchShell::EndLogoLoadingScreen();
  // The message can outlive the manager, so the button's callback holds a Ref and tests it before
  // starting another check.
  engine::Ref<ConnectionManager> self(this);
  MatchShell::ShowForcedMessage(
      "MSG_DISCONNECTED_FROM_INTERNET", "CMN_RECONNECT",
      [self] {
        if (self) self->CheckConnection();
      },
      true);
}

void ConnectionManager::HandleReconnection() {
  SetIconState(false, engine::Color(0, 1, 0, 1));
  SetConnectingLabel(false);
  if (IsConnectionSceneLoaded())
    MatchShell::ShowLoading(ueOnConnectionChanged, "MSG_TRYING_TO_RECONNTECT");
  // Gives the connection a full period before the watch can suspect it again.
  TIME_OUT = 0;
  Invoke("BackToScenesAfterReconnection", 3.0f, [this] { BackToScenesAfterReconnection(); });
}

void ConnectionManager::BackToScenesAfterReconnection() {
  // Listeners are told even when the connection scene is no longer active; only the scene change
  // below depends on it.
  OnNetworkReconnected.Invoke();
  if (!IsConnectionSceneLoaded()) return;
  if (!_bc) _bc = services::Locator::Find<BrainCloud::Client>();
  int32_t target = static_cast<int32_t>(Scenes::MenuScene);
  if (_bc && _bc->IsAuthenticated()) {
    // An authenticated user goes back to the scene they left only if it is listed. With the
    // default list, which holds just MenuScene, every such return ends in the menu.
    const bool reloadSame =
        std::any_of(ReloadSameScenes.begin(), ReloadSameScenes.end(),
                    [&](Scenes s) { return static_cast<int32_t>(s) == _dcedFromScene; });
    if (reloadSame) target = _dcedFromScene;
  } else {
    // Without a session the menu cannot be entered directly, so the loading scene is chosen and an
    // anonymous sign-in is started.
    target = static_cast<int32_t>(Scenes::LoadingScene);
    if (_bc) _bc->auth().AuthenticateAnonymous(false);
  }
  engine::Debug::Log("<color=green> Returning to " + std::to_string(target) + "</color>");
  // A number that matches no Scenes value, or an unregistered scene, is logged and the current
  // scene stays.
  auto scene = EnumFromValue<Scenes>(target);
  if (scene && engine::SceneManager::HasScene(SceneName(*scene)))
    engine::SceneManager::LoadScene(SceneName(*scene));
  else
    engine::Debug::LogError("Cannot return to scene " + std::to_string(target));
  LastConnectionDate = engine::Clock::UtcNowMs();
}

void ConnectionManager::RedirectToMaintenanceScene() {
  const std::string scene = SceneName(Scenes::MaintenanceScene);
  if (engine::SceneManager::HasScene(scene))
    engine::SceneManager::LoadScene(scene);
  else
    engine::Debug::LogError("The maintenance scene is not registered");
  MatchShell::EndLogoLoadingScreen();
}

void ConnectionManager::RequestWebConnection_legacy() {
  auto http = services::Locator::Find<services::IHttpClient>();
  auto queue = engine::MainThread::Queue();
  if (!http || !queue) {
    HandleDisconnection();
    return;
  }
  auto request = services::HttpRequest::Get(ReachabilityPage());
  request.timeoutSeconds = ReachabilityTimeoutSeconds;
  const std::string marker = ReachabilityMarker;
  engine::Ref<ConnectionManager> self(this);
  // The worker gets its own copies of the request and marker, so it reads no member of the manager
  // while the main thread may be changing them.
  std::thread([http, queue, request = std::move(request), marker, self] {
    services::HttpResponse response = http->Perform(request);
    std::string body;
    if (response.status >= 200 && response.status <= 298) body = response.body;
    // The empty-marker test is needed because find("") succeeds at position 0 even in an empty
    // body, which would turn a failed request into a success.
    const bool found = !marker.empty() && body.find(marker) != std::string::npos;
    // The handlers touch scenes and widgets, so they are posted to the main thread, where self is
    // tested in case the manager has gone meanwhile.
    queue->Post([self, found] {
      if (!self) return;
      if (found)
        self->HandleReconnection();
      else
        self->HandleDisconnection();
    });
  }).detach();
}
