#pragma once

namespace devserver::cloud {
class Backend;
}

namespace devserver::scripts {

// Scripts that let end-to-end tests make the server do what other players or its own jobs
// would. Registered only when the server starts with --testing, never otherwise:
//   "root/testing/sendEvent" {"toProfileId" (default: the caller), "eventType", "eventData"}
//       stores an incoming event for that player and pushes it, as the server's own code
//       does; answers {"evId"}.
//   "root/testing/grantItem" {"defId", "quantity", "expiryDate" (optional, UTC ms)} gives the
//       caller a good, ending at that time; answers {"item"}.
//   "root/testing/addVipJarPoints" {"points"} fills the caller's VIP jar as matches would.
//   "root/testing/setBalance" {"currency", "balance"} sets the caller's balance, not as a
//       spend; answers {"balance"}.
//   the older back end's event "testing_SendScriptMessage" {"extCode", "text" or "data"}
//       sends the caller a script message with that code and the object "data" (else
//       {"text": ...}) as its data.
void RegisterTestingScripts(cloud::Backend& backend);

}  // namespace devserver::scripts
