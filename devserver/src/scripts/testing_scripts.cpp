#include "scripts/testing_scripts.h"

#include <nlohmann/json.hpp>

#include "cloud/backend.h"
#include "cloud/catalog.h"
#include "cloud/failure.h"
#include "cloud/user_data.h"

namespace devserver::scripts {

using cloud::CallContext;
using cloud::Json;

void RegisterTestingScripts(cloud::Backend& b) {
  b.RegisterScript("root/testing/sendEvent", [](CallContext& ctx, const Json& args) {
    const std::string to = cloud::OptString(args, "toProfileId", ctx.profile_id);
    if (!ctx.backend.accounts().Exists(to)) throw cloud::NotFound("no such player");
    const Json data = args.contains("eventData") && args["eventData"].is_object()
                          ? args["eventData"]
                          : Json::object();
    const Json event =
        ctx.backend.SendEvent(to, ctx.profile_id, cloud::RequireString(args, "eventType"), data);
    return Json{{"evId", event["evId"]}};
  });
  // A good given to the caller as its own jobs would ({"defId", "quantity", and "expiryDate"
  // in UTC ms, which may lie in the past}); answers {"item"}.
  b.RegisterScript("root/testing/grantItem", [](CallContext& ctx, const Json& args) {
    cloud::UserData& users = ctx.backend.users();
    const std::string defId = cloud::RequireString(args, "defId");
    if (!ctx.backend.catalog().FindItem(defId)) throw cloud::NotFound("no such good");
    Json item =
        users.AddItem(ctx.profile_id, defId, cloud::RequireIntIn(args, "quantity", 1, 1000));
    if (args.contains("expiryDate"))
      item = users.SetItemExpiry(ctx.profile_id, item["itemId"].get<std::string>(),
                                 cloud::RequireInt(args, "expiryDate"));
    return Json{{"item", item}};
  });
  // Points put in the caller's VIP jar as matches would ({"points"}); answers the jar.
  b.RegisterScript("root/testing/addVipJarPoints", [](CallContext& ctx, const Json& args) {
    cloud::UserData& users = ctx.backend.users();
    const int64_t points = cloud::RequireIntIn(args, "points", 1, 1000);
    for (int64_t i = 0; i < points; ++i) users.AddVipJarPoint(ctx.profile_id);
    return users.VipJarOf(ctx.profile_id, false);
  });
  // Sets the caller's balance of a currency ({"currency", "balance"}), as a grant or a
  // refund would, without counting as a spend; answers {"balance"}.
  b.RegisterScript("root/testing/setBalance", [](CallContext& ctx, const Json& args) {
    cloud::UserData& users = ctx.backend.users();
    const std::string currency = cloud::RequireString(args, "currency");
    const int64_t balance = cloud::RequireIntIn(args, "balance", 0, 1000000000);
    Json wallet = users.Section(ctx.profile_id, "wallet");
    if (!wallet.contains(currency)) throw cloud::NotFound("no such currency");
    wallet[currency]["balance"] = balance;
    users.SetSection(ctx.profile_id, "wallet", wallet);
    return Json{{"balance", balance}};
  });
  b.RegisterGsEvent("testing_SendScriptMessage", [](CallContext& ctx, const Json& attributes) {
    // The message's data: the "data" object when given, else {"text"}.
    const Json data = attributes.contains("data") && attributes["data"].is_object()
                          ? attributes["data"]
                          : Json{{"text", cloud::OptString(attributes, "text")}};
    const int reached = ctx.backend.SendScriptMessage(
        ctx.profile_id, cloud::RequireString(attributes, "extCode"), data);
    return Json{{"sockets", reached}};
  });
}

}  // namespace devserver::scripts
