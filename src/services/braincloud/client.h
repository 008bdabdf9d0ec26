#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "services/braincloud/callbacks.h"
#include "services/braincloud/client_settings.h"
#include "services/braincloud/operations.h"
#include "services/braincloud/real_time.h"
#include "services/braincloud/transport.h"

namespace engine {
class Engine;
}

namespace BrainCloud {

// The app's one client of the newer back end, reached through services::Locator. It
// holds the application's identity, the session and the stored sign-in ids, sends every
// operation through its transport (HTTP to a server, or the tests' in-process fake) and
// fails a request that gets no answer within the time-out with reason code 90001, timed
// on the engine's clock. Main thread only; every callback runs in a frame after its call.
class Client {
 public:
  // Preference keys of the stored ids.
  static constexpr std::string_view kProfileIdKey = "bc_profileId";
  static constexpr std::string_view kAnonymousIdKey = "bc_anonymousId";

  Client(engine::Engine& engine, std::shared_ptr<ITransport> transport,
         ClientSettings settings = {});
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // ---- set-up
  // With the settings' default application and server; the version is the app's.
  void Initialize();
  void Initialize(std::string serverUrl, std::string secretKey, std::string appId,
                  std::string appVersion);
  bool IsInitialized() const;
  const std::string& ServerUrl() const;
  const std::string& AppId() const;
  const std::string& AppVersion() const;
  const ClientSettings& Settings() const;
  double TimeoutSeconds() const;
  void SetTimeoutSeconds(double seconds);

  // ---- session and the stored sign-in ids (kept in the preferences store)
  const std::string& SessionId() const;
  bool IsAuthenticated() const { return !SessionId().empty(); }
  std::string StoredProfileId() const;
  std::string StoredAnonymousId() const;
  void ResetStoredProfileId();
  void ResetStoredAnonymousId();

  // ---- the operations
  Authentication& auth() { return _auth; }
  Identity& identity() { return _identity; }
  PlayerState& playerState() { return _playerState; }
  Scripts& scripts() { return _scripts; }
  Entities& entities() { return _entities; }
  Lobbies& lobbies() { return _lobbies; }
  Events& events() { return _events; }
  Catalog& catalog() { return _catalog; }
  AppStore& appStore() { return _appStore; }
  UserItems& userItems() { return _userItems; }
  Gamification& gamification() { return _gamification; }
  Tournaments& tournaments() { return _tournaments; }
  Leaderboards& leaderboards() { return _leaderboards; }
  Chat& chat() { return _chat; }
  Friends& friends() { return _friends; }
  PushNotifications& push() { return _push; }
  Files& files() { return _files; }
  RealTime& realTime() { return *_realTime; }

  // ---- the request path every operation takes
  void Request(std::string_view service, std::string_view operation,
               const nlohmann::ordered_json& data, SuccessCallback onSuccess,
               FailureCallback onFailure);
  void Request(std::string_view service, std::string_view operation, const JsonText& data,
               SuccessCallback onSuccess, FailureCallback onFailure);
  // Fails in the next frame with status 900 and `reasonCode`, without sending anything.
  void FailLater(FailureCallback onFailure, int reasonCode, std::string message);
  // Runs `fn` in the next frame (answers the client makes up itself arrive like others).
  void Later(std::function<void()> fn);
  size_t PendingCount() const;

  ITransport& transport();

  // The error text of the client's own failures.
  static std::string ErrorJson(int status, int reasonCode, std::string_view message);

 private:
  friend class Authentication;
  friend class PlayerState;
  void SignedIn(const std::string& jsonResponse, const std::string& anonymousId);
  void SignedOut();

  struct Impl;
  std::shared_ptr<Impl> _impl;

  Authentication _auth{*this};
  Identity _identity{*this};
  PlayerState _playerState{*this};
  Scripts _scripts{*this};
  Entities _entities{*this};
  Lobbies _lobbies{*this};
  Events _events{*this};
  Catalog _catalog{*this};
  AppStore _appStore{*this};
  UserItems _userItems{*this};
  Gamification _gamification{*this};
  Tournaments _tournaments{*this};
  Leaderboards _leaderboards{*this};
  Chat _chat{*this};
  Friends _friends{*this};
  PushNotifications _push{*this};
  Files _files{*this};
  std::unique_ptr<RealTime> _realTime;
};

}  // namespace BrainCloud
