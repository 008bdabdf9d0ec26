/*
 * Names the dependency states and plays the push client for tests: requests are counted at once,
 * while their answers go through the deferred queue and read `status` and `token` only when they
 * run.
 */
#include "services/device/push_messaging.h"

namespace services {

std::string PushDependencyStatusName(PushDependencyStatus status) {
  switch (status) {
    case PushDependencyStatus::Available:
      return "Available";
    case PushDependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case PushDependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case PushDependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case PushDependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case PushDependencyStatus::UnavailableUpdateRequired:
      return "UnavailableUpdateRequired";
    case PushDependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case PushDependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  // Reached only by a value outside the enumerators, as the switch returns for each of them.
  return "UnavailableOther";
}

void RecordingPushMessaging::CheckAndFixDependencies(
    std::function<void(PushDependencyStatus)> done) {
  ++dependencyChecks;
  answers.Run([this, done = std::move(done)] {
    if (done) done(status);
  });
}

void RecordingPushMessaging::RequestToken() {
  ++tokenRequests;
  // Without a token, or with a status other than Available, the request is counted but no token
  // event follows.
  answers.Run([this] {
    if (token && status == PushDependencyStatus::Available) DeliverToken(*token);
  });
}

}  // namespace services
