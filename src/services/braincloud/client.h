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
  Authentication& auth() { return auth_; }
  Identity& identity() { return identity_; }
  PlayerState& playerState() { return playerState_; }
  Scripts& scripts() { return scripts_; }
  Entities& entities() { return entities_; }
  Lobbies& lobbies() { return lobbies_; }
  Events& events() { return events_; }
  Catalog& catalog() { return catalog_; }
  AppStore& appStore() { return appStore_; }
  UserItems& userItems() { return userItems_; }
  Gamification& gamification() { return gamification_; }
  Tournaments& tournaments() { return tournaments_; }
  Leaderboards& leaderboards() { return leaderboards_; }
  Chat& chat() { return chat_; }
  Friends& friends() { return friends_; }
  PushNotifications& push() { return push_; }
  Files& files() { return files_; }
  RealTime& realTime() { return *realTime_; }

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
  std::shared_ptr<Impl> impl_;

  Authentication auth_{*this};
  Identity identity_{*this};
  PlayerState playerState_{*this};
  Scripts scripts_{*this};
  Entities entities_{*this};
  Lobbies lobbies_{*this};
  Events events_{*this};
  Catalog catalog_{*this};
  AppStore appStore_{*this};
  UserItems userItems_{*this};
  Gamification gamification_{*this};
  Tournaments tournaments_{*this};
  Leaderboards leaderboards_{*this};
  Chat chat_{*this};
  Friends friends_{*this};
  PushNotifications push_{*this};
  Files files_{*this};
  std::unique_ptr<RealTime> realTime_;
};

}  // namespace BrainCloud
