#include "scripts/testing_scripts.h"

#include <nlohmann/json.hpp>

#include "cloud/backend.h"
#include "cloud/failure.h"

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
