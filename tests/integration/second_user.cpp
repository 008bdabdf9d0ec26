/*
 * Drives a further back-end client through the request runner and the pump handed to the
 * constructor, so every request here returns only once it is answered. Signing in comes first: it
 * stores the profile id and the answer, then registers the lobby callback before enabling the
 * channel, so that no early push is missed. That callback appends to a list that is never trimmed,
 * which keeps the indexes used when waiting for a push valid.
 */
#include "integration/second_user.h"

#include <nlohmann/json.hpp>

namespace integration {

SecondUser::SecondUser(std::unique_ptr<BrainCloud::Client> client,
                       std::function<Outcome(const RequestCall&)> run,
                       std::function<bool(const std::function<bool()>&, double)> pump)
    : _client(std::move(client)), _run(std::move(run)), _pump(std::move(pump)) {}

SecondUser::~SecondUser() {
  if (_client) _client->realTime().Disable();
}

const std::string& SecondUser::connectionId() const {
  return _client->realTime().ConnectionId();
}

bool SecondUser::SignIn(const std::string& userId, const std::string& name) {
  const Outcome signIn = Run([&](auto ok, auto fail) {
    _client->auth().AuthenticateUniversal(userId, "second-user-password", true, ok, fail);
  });
  EXPECT_TRUE(signIn.success) << signIn.response;
  if (!signIn.success) return false;
  _signInAnswer = signIn.response;
  _profileId = nlohmann::json::parse(signIn.response)["data"].value("profileId", "");
  _client->ResetStoredProfileId();
  _client->ResetStoredAnonymousId();
  const Outcome named =
      Run([&](auto ok, auto fail) { _client->playerState().UpdateName(name, ok, fail); });
  EXPECT_TRUE(named.success) << named.response;

  _client->realTime().SetCallback(BrainCloud::RealTime::kLobby, [this](const std::string& m) {
    // Parsing without exceptions turns malformed text into a value that is no object, so such a
    // push is still kept, with an empty operation.
    const auto json = nlohmann::json::parse(m, nullptr, false);
    _pushes.push_back({json.is_object() ? json.value("operation", "") : "", m});
  });
  const Outcome channel =
      Run([&](auto ok, auto fail) { _client->realTime().Enable(std::move(ok), std::move(fail)); });
  EXPECT_TRUE(channel.success) << channel.response;
  return channel.success && !connectionId().empty();
}

int SecondUser::WaitForPush(const std::string& operation, size_t from, double seconds) {
  int found = -1;
  _pump(
      [&] {
        // Each poll scans again from `from`, so a push that arrived before the wait began is found
        // too.
        for (size_t i = from; i < _pushes.size(); ++i)
          if (_pushes[i].operation == operation) {
            found = static_cast<int>(i);
            return true;
          }
        return false;
      },
      seconds);
  return found;
}

Outcome SecondUser::ListRooms() {
  const nlohmann::json context = {{"pagination", {{"rowsPerPage", 500}, {"pageNumber", 1}}},
                                  {"searchCriteria", nlohmann::json::object()},
                                  {"sortCriteria", {{"createdAt", -1}, {"updatedAt", -1}}}};
  return Run([&](auto ok, auto fail) {
    _client->entities().GetPage("currentLobbies", BrainCloud::JsonText(context), ok, fail);
  });
}

}  // namespace integration
