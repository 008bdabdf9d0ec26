/*
 * Turns the back end's VIP answer into a jar of counts and rewards, and sends the script requests
 * that load and claim that jar. Both requests go through one helper, which takes the payload out
 * of the answer and calls either a success or a failure function. Parsing is lenient: parts that
 * are absent or of the wrong type leave the defaults in place instead of raising an error.
 */
#include "progression/vip/vip_data_set.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "account/bc_config.h"
#include "engine/log.h"
#include "foundation/error.h"
#include "progression/reward.h"
#include "services/braincloud/client.h"
#include "services/braincloud/operations.h"

namespace VIP {

namespace {

// A missing or non-integer value, even 3.0, reads as 0. The clamp comes before the narrowing, so a
// huge number ends at 10000 instead of wrapping.
int32_t Count(const Json& data, const char* key) {
  const auto it = data.find(key);
  if (it == data.end() || !it->is_number_integer()) return 0;
  return int32_t(std::clamp<int64_t>(it->get<int64_t>(), 0, 10000));
}

}  // namespace

VipDataSet::VipDataSet(const Json& response) {
  if (!response.is_object()) return;
  const auto jar = response.find("vipJarData");
  if (jar == response.end() || !jar->is_object()) return;
  VipJar.JarLimit = Count(*jar, "jarLimit");
  VipJar.CollectedJarPoints = Count(*jar, "collectedPoints");
  VipJar.HasCollectedNewJarPoint = jar->contains("collectedNewPoint");
  const auto rewards = jar->find("rewards");
  if (rewards == jar->end() || !rewards->is_array()) return;
  for (const Json& entry : *rewards) {
    // The try sits inside the loop, so an unreadable entry does not cost the ones after it.
    try {
      VipJar.JarRewards.push_back(std::make_shared<Reward>(entry));
    } catch (const std::exception& e) {
      engine::Debug::LogWarning(std::string("A VIP jar reward was left out: ") + e.what());
    }
  }
}

namespace BrainCloud {

namespace {

// Runs the script with {} and hands over the answer's "data"."response".
void Run(const char* script, std::function<void(const Json&)> done,
         std::function<void(const Error&)> failed) {
  auto bc = ::BrainCloud::BCConfig::AppClient();
  // Without a client the failure function runs before this call returns, so callers must be ready
  // for an immediate answer.
  if (!bc) return failed(Error(ErrorType::BrainCloud, "no back-end client"));
  bc->scripts().Run(
      script, Json::object(),
      [done](const std::string& text) {
        // Parsing does not throw here: text that is not JSON gives a discarded value, fails the
        // object test and is passed on as {}, through the success path.
        const Json parsed = Json::parse(text, nullptr, false);
        Json response = Json::object();
        if (parsed.is_object() && parsed.contains("data") && parsed["data"].is_object() &&
            parsed["data"].contains("response"))
          response = parsed["data"]["response"];
        done(response);
      },
      [failed](int, int, const std::string& error) {
        failed(Error(ErrorType::BrainCloud, error));
      });
}

}  // namespace

void VIPRequests::BCReq_LoadUserData(VipDataSetErrorDelegate del) {
  Run(
      kLoadUserDataScript,
      [del](const Json& response) {
        if (del) del(std::nullopt, std::make_shared<VipDataSet>(response));
      },
      [del](const Error& e) {
        if (del) del(e, nullptr);
      });
}

// The answer's content is dropped, so the caller has to bring its own copy of the jar up to date.
void VIPRequests::BCReq_ClaimJar(CustomDelegates::DefaultErrorDelegate del) {
  Run(
      kClaimJarScript,
      [del](const Json&) {
        if (del) del(std::nullopt);
      },
      [del](const Error& e) {
        if (del) del(e);
      });
}

}  // namespace BrainCloud
}  // namespace VIP
