#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/event.h"
#include "services/device/analytics.h"
#include "services/device/deferred.h"

namespace services {

enum class PushDependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdateRequired,
  UnavailableUpdating,
  UnavailableOther
};
std::string PushDependencyStatusName(PushDependencyStatus status);

struct PushMessage {
  std::string from;
  std::string messageId;
  std::map<std::string, std::string> data;
  std::string title;
  std::string body;
};

// The push-messaging client: a dependency check before use, the device's token (handed
// over when first known and whenever it changes), incoming messages, topics, and the
// platform's own analytics log.
class PushMessaging {
 public:
  virtual ~PushMessaging() = default;
  virtual void CheckAndFixDependencies(std::function<void(PushDependencyStatus)> done) = 0;
  // Asks for the token; it arrives through `tokenReceived`.
  virtual void RequestToken() = 0;
  virtual void SubscribeTopic(const std::string& topic) = 0;
  virtual void UnsubscribeTopic(const std::string& topic) = 0;
  virtual void LogEvent(const std::string& name, const AnalyticsParams& params = {}) = 0;

  engine::Event<std::string> tokenReceived;
  engine::Event<PushMessage> messageReceived;
};

// Answers the dependency check with `status`, and a token request with `token` when one
// is set (both on the next frame, or at release). Tests push tokens and messages in.
class RecordingPushMessaging final : public PushMessaging {
 public:
  void CheckAndFixDependencies(std::function<void(PushDependencyStatus)> done) override;
  void RequestToken() override;
  void SubscribeTopic(const std::string& topic) override { topics.insert(topic); }
  void UnsubscribeTopic(const std::string& topic) override { topics.erase(topic); }
  void LogEvent(const std::string& name, const AnalyticsParams& params = {}) override {
    analytics.Add({"custom", name, params});
  }

  // A new or refreshed token, as the client hands it over.
  void DeliverToken(const std::string& value) { tokenReceived.Invoke(value); }
  void DeliverMessage(const PushMessage& message) { messageReceived.Invoke(message); }

  PushDependencyStatus status = PushDependencyStatus::Available;
  std::optional<std::string> token;
  int dependencyChecks = 0;
  int tokenRequests = 0;
  std::set<std::string> topics;
  AnalyticsLog analytics;
  Deferred answers;
};

}  // namespace services
