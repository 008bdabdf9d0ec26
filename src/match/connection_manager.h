#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/routine.h"
#include "foundation/scenes.h"
#include "foundation/singleton.h"
#include "foundation/typed_events.h"

namespace BrainCloud {
class Client;
}

// Watches whether the app is still connected: a request time-out that every back-end
// answer and match message resets, a suspected disconnection when the real-time channel is
// down at the end of a period, a check of a public web page, the disconnection scene with
// its retry loop and the way back, and the maintenance scene. It also keeps the date of
// the last (re)connection, which the challenge processor uses to spot stale messages.
class ConnectionManager : public Singleton<ConnectionManager> {
 public:
  static constexpr std::string_view kNetworkIconTag = "tag_networkIcon";
  static constexpr std::string_view kConnectingLabelTag = "tag_connectingLabel";

  // Seconds since the last reset; the count stops while it is negative.
  float TIME_OUT = 0;
  int32_t TimeoutThreshold = 20;
  // UTC milliseconds of the start and of each return from the disconnection scene.
  int64_t LastConnectionDate = 0;
  bool isDced = false;
  int32_t _dcedFromScene = -1;
  // Scenes where the watch does not run.
  std::vector<Scenes> OfflineScenes{Scenes::InitScene, Scenes::LoadingScene,
                                    Scenes::ConnectionScene, Scenes::MaintenanceScene};
  // Scenes loaded again after a reconnection; from any other the user returns to the menu.
  std::vector<Scenes> ReloadSameScenes{Scenes::MenuScene};
  // The page whose answer tells that the network is reachable, and the text the blocking
  // check looks for in its body (the page's structured-data type). Empty: taken at the first
  // check from the settings (data/settings/network.json, BALOOT_REACHABILITY_URL).
  std::string ReachabilityUrl;
  std::string ReachabilityMarker = "schema.org/WebPage";
  double ReachabilityTimeoutSeconds = 10;
  // The reachability page of the settings, "{server}" standing for `serverUrl`.
  static std::string ConfiguredReachabilityUrl(const std::string& serverUrl);
  // ReachabilityUrl, or when it is empty the settings' page for the client's server.
  std::string ReachabilityPage();

  engine::Event<> OnInternetDisconnected;
  engine::Event<> OnNetworkReconnected;
  // True when the app loses focus, false when it regains it.
  BoolUE OnAppPaused;
  engine::Event<> OnMaxRequestTimeOutsAttempts;
  engine::Event<> legacyOnRequestTimeOut;
  engine::Event<> OnBCConnectionTestFailed;
  engine::Event<> ueOnConnectionChanged;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationFocus(bool focus) override;

  void ResetTimeOut() { TIME_OUT = 0; }
  // Static forms for callers that may run before the manager exists.
  static void ResetRequestTimeOut();
  static int64_t LastConnectionDateMs();

  void RedirectToDisconnectionScene();
  void RedirectToMaintenanceScene();
  void CheckConnection();
  void RequestWebConnection();
  void HandleReconnection();
  void HandleDisconnection();
  void BackToScenesAfterReconnection();
  void SuspectDisconnection();
  // The same check made on a worker thread with a plain transfer that reads the body;
  // its outcome reaches the main thread in a later frame, so the frame loop never waits.
  void RequestWebConnection_legacy();

 private:
  engine::Routine FetchReachability(bool fromScene);
  bool IsConnectionSceneLoaded() const;
  void SetIconState(bool animate, engine::Color color);
  void SetConnectingLabel(bool visible);

  std::shared_ptr<BrainCloud::Client> _bc;
  std::set<std::string, std::less<>> _offlineSceneNames;
};
