#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/device/analytics.h"
#include "services/device/deferred.h"

namespace services {

// What the attribution service says about how the app was opened.
struct DeepLinkSession {
  std::string linkJson = "{}";                       // the link object, as JSON
  std::map<std::string, std::string> controlParams;  // of the link properties
  std::string propertiesJson = "{}";                 // the link properties, as JSON
  std::optional<std::string> error;
};

struct DeepLinkEvent {
  std::string name;  // a named event; empty for the standard purchase
  bool standardPurchase = false;
  std::vector<std::pair<std::string, std::string>> customData;
  std::vector<std::string> contentItems;  // canonical identifiers
  std::optional<std::string> currency;
  std::optional<double> revenue;
  std::string description;
};

// The deep-link and install-attribution client.
class DeepLinkAttribution {
 public:
  virtual ~DeepLinkAttribution() = default;
  virtual void InitSession(std::function<void(const DeepLinkSession&)> callback) = 0;
  virtual void SendEvent(const DeepLinkEvent& event) = 0;
  // Whether the service knows the currency code (an event may carry only those).
  virtual bool IsKnownCurrency(const std::string& code) const = 0;
};

// Answers the session start with `session` on the next frame (or at release).
class RecordingDeepLinkAttribution final : public DeepLinkAttribution {
 public:
  void InitSession(std::function<void(const DeepLinkSession&)> callback) override;
  void SendEvent(const DeepLinkEvent& event) override { events.push_back(event); }
  bool IsKnownCurrency(const std::string& code) const override;

  DeepLinkSession session;
  int sessionStarts = 0;
  std::vector<DeepLinkEvent> events;
  Deferred answers;
};

}  // namespace services
