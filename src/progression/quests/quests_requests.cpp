/*
 * Turns quest updates and claims into back-end script calls: both requests build JSON arguments
 * and go through Run, which reports success as an empty error and failure as a filled one.
 */
#include "progression/quests/quests_requests.h"

#include <nlohmann/json.hpp>

#include "account/bc_config.h"
#include "progression/quests/quest_path.h"
#include "services/braincloud/client.h"

namespace Quests {

namespace {

void Run(const char* script, const nlohmann::json& args,
         CustomDelegates::DefaultErrorDelegate del) {
  // An empty delegate becomes a no-op, so the code below can call it unchecked. Without a client,
  // the error arrives before Run returns.
  if (!del) del = [](const CustomDelegates::ErrorResult&) {};
  auto bc = BrainCloud::BCConfig::AppClient();
  if (!bc) return del(Error(ErrorType::OtherError, "no back-end client"));
  bc->scripts().Run(
      script, args.dump(), [del](const std::string&) { del(std::nullopt); },
      [del](int status, int reasonCode, const std::string& error) {
        del(Error(status, reasonCode, error));
      });
}

}  // namespace

void QuestsRequests::BCReq_UpdateProgress(const std::string& playerId, const Quest& quest,
                                          int32_t questProgress,
                                          CustomDelegates::DefaultErrorDelegate del) {
  // The arguments copy what they need, so the quest and the player id need not outlive the call.
  Run(kUpdateProgressScript,
      {{"playerId", playerId},
       {"questPath", quest.PathName},
       {"questOrder", quest.Order},
       {"questProgress", questProgress}},
      std::move(del));
}

void QuestsRequests::BCReq_Claim(const std::string& playerId, const Quest& quest,
                                 CustomDelegates::DefaultErrorDelegate del, bool premium) {
  nlohmann::json args = {
      {"playerId", playerId}, {"questPath", quest.PathName}, {"questOrder", quest.Order}};
  // A free claim leaves the key out instead of sending false.
  if (premium) args["premium"] = true;
  Run(kClaimScript, args, std::move(del));
}

}  // namespace Quests
