#pragma once

namespace devserver::cloud {
class Backend;
}

namespace devserver::scripts {

// The VIP jar (vip.json of the seed: {"jarLimit", "rewards"}). Every finished match puts a
// point in each player's jar, and so does a watched "vipJarPoint" advertisement, up to the
// limit.
//   "root/events/vip/vip_loadUserData" {} → {"vipJarData": {"jarLimit", "collectedPoints",
//       "rewards", "collectedNewPoint" (only when a point came since the last load)}}
//   "root/events/vip/vip_claimJar" {} pays the jar's rewards and empties it → {"rewards"};
//       refused with kJarNotFull while it holds fewer points than its limit.
inline constexpr int kJarNotFull = 40481;
void RegisterVipScripts(cloud::Backend& backend);

}  // namespace devserver::scripts
