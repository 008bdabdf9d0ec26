#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/custom_delegates.h"
#include "services/json.h"

class Reward;

namespace VIP {

// The VIP jar: the back end adds points; a full jar is claimed for its rewards.
class VipJarDTO {
 public:
  int32_t JarLimit = 0;
  int32_t CollectedJarPoints = 0;
  // A point came since the user last saw the claim effect.
  bool HasCollectedNewJarPoint = false;
  std::vector<std::shared_ptr<Reward>> JarRewards;
};

// The user's VIP data as the load request answers it: {"vipJarData": {"jarLimit",
// "collectedPoints", "collectedNewPoint" (its presence is what counts), "rewards"}}.
class VipDataSet {
 public:
  VipDataSet() = default;
  // Counts are held to 0..10000; rewards that cannot be read are logged and left out.
  explicit VipDataSet(const Json& response);

  VipJarDTO VipJar;
  bool IsJarFull() const { return VipJar.CollectedJarPoints >= VipJar.JarLimit; }
};

using VipDataSetErrorDelegate =
    std::function<void(const CustomDelegates::ErrorResult& error, std::shared_ptr<VipDataSet> set)>;

namespace BrainCloud {

class VIPRequests {
 public:
  static constexpr const char* kLoadUserDataScript = "root/events/vip/vip_loadUserData";
  static constexpr const char* kClaimJarScript = "root/events/vip/vip_claimJar";

  static void BCReq_LoadUserData(VipDataSetErrorDelegate del);
  static void BCReq_ClaimJar(CustomDelegates::DefaultErrorDelegate del);
};

}  // namespace BrainCloud
}  // namespace VIP
