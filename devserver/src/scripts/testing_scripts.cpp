#include "scripts/testing_scripts.h"

#include <nlohmann/json.hpp>

#include "backend/backend.h"
#include "backend/failure.h"

namespace devserver::scripts {

using backend::CallContext;
using backend::Json;

void RegisterTestingScripts(backend::Backend& b) {
  b.RegisterScript("root/testing/sendEvent", [](CallContext& ctx, const Json& args) {
    const std::string to = backend::OptString(args, "toProfileId", ctx.profileId);
    if (!ctx.backend.accounts().Exists(to)) throw backend::NotFound("no such player");
    const Json data = args.contains("eventData") && args["eventData"].is_object()
                          ? args["eventData"]
                          : Json::object();
    const Json event =
        ctx.backend.SendEvent(to, ctx.profileId, backend::RequireString(args, "eventType"), data);
    return Json{{"evId", event["evId"]}};
  });
  b.RegisterGsEvent("testing_SendScriptMessage", [](CallContext& ctx, const Json& attributes) {
    const int reached =
        ctx.backend.SendScriptMessage(ctx.profileId, backend::RequireString(attributes, "extCode"),
                                      {{"text", backend::OptString(attributes, "text")}});
    return Json{{"sockets", reached}};
  });
}

}  // namespace devserver::scripts
