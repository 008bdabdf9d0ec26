#pragma once

#include <cstdint>
#include <string>

#include "foundation/custom_delegates.h"

class Quest;

namespace Quests {

// The quest scripts of the newer back end. Each calls `del` once: without an error on
// success, with the back end's error (its content "ERR_" + the reason code) otherwise.
class QuestsRequests {
 public:
  static constexpr const char* kUpdateProgressScript = "root/events/quests/quest_updateProgress";
  static constexpr const char* kClaimScript = "root/events/quests/quest_claim";

  // {"playerId", "questPath", "questOrder", "questProgress"}.
  static void BCReq_UpdateProgress(const std::string& playerId, const Quest& quest,
                                   int32_t questProgress,
                                   CustomDelegates::DefaultErrorDelegate del);
  // {"playerId", "questPath", "questOrder"}, and "premium": true for the premium-pass reward.
  static void BCReq_Claim(const std::string& playerId, const Quest& quest,
                          CustomDelegates::DefaultErrorDelegate del, bool premium = false);
};

}  // namespace Quests
