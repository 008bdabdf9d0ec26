/*
 * Loads the jar's configuration once at registration, then registers two scripts that read and
 * claim the calling player's jar through the shared UserData.
 */
#include "scripts/vip_scripts.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "cloud/backend.h"
#include "cloud/failure.h"
#include "cloud/user_data.h"

namespace devserver::scripts {

using cloud::CallContext;
using cloud::Json;

void RegisterVipScripts(cloud::Backend& b) {
  const std::string path = b.seedDir() + "/vip.json";
  // Without a seed folder or a vip.json the configuration is an empty object; a file holding
  // something other than an object stops the start.
  Json config = !b.seedDir().empty() && std::filesystem::exists(path) ? cloud::ReadJsonFile(path)
                                                                      : Json::object();
  if (!config.is_object()) throw std::runtime_error("vip.json must be an object");
  b.users().SetVipJarConfig(std::move(config));
  b.RegisterScript("root/events/vip/vip_loadUserData", [](CallContext& ctx, const Json&) {
    return Json{{"vipJarData", ctx.backend.users().VipJarOf(ctx.profile_id, true)}};
  });
  b.RegisterScript("root/events/vip/vip_claimJar", [](CallContext& ctx, const Json&) {
    cloud::UserData& users = ctx.backend.users();
    // The rewards are read before the claim empties the jar, so the answer describes the jar that
    // was paid.
    const Json rewards = users.VipJarOf(ctx.profile_id, false)["rewards"];
    if (!users.ClaimVipJar(ctx.profile_id))
      throw cloud::Failure(400, kJarNotFull, "the jar is not full yet");
    return Json{{"rewards", rewards}};
  });
}

}  // namespace devserver::scripts
