/*
 * Drives the client library through sign-in, cloud scripts, entities, real-time events and the
 * loss of the server, with a real server process on the other end. Requests go through Run of the
 * fixture, which steps the engine until one of the two callbacks fires and returns an Outcome; the
 * tests then check its status and reason or parse its response. Within a test the order counts: a
 * client signs in before it runs scripts or touches entities, and the real-time callback is set
 * before the connection is enabled.
 */
#include <nlohmann/json.hpp>

#include "integration/client_fixture.h"

namespace integration {
namespace {

using Json = nlohmann::ordered_json;

// The last argument turns exceptions off: malformed text gives a discarded value, and it is the
// first lookup by key into it that then fails.
Json Parse(const std::string& text) {
  return Json::parse(text, nullptr, false);
}

class BackendTest : public ClientTest {
 protected:
  Outcome SignInByEmail(BrainCloud::Client& c, const std::string& email,
                        const std::string& password, bool create) {
    // Capturing by reference holds because Run calls the lambda at once, before it starts to wait,
    // and does not keep it.
    return Run(
        [&](auto ok, auto fail) { c.auth().AuthenticateEmail(email, password, create, ok, fail); });
  }
  // Without arguments the script is sent an empty object, not null.
  Outcome Script(BrainCloud::Client& c, const std::string& path,
                 const Json& args = Json::object()) {
    return Run([&](auto ok, auto fail) { c.scripts().Run(path, args, ok, fail); });
  }
};

TEST_F(BackendTest, AnonymousSignInAndTheStoredIdsOnTheNextStart) {
  // Declared outside the block so that it outlasts the first client, which is destroyed before the
  // server restarts.
  std::string profileId;
  {
    auto first = NewClient();
    const Outcome signIn =
        Run([&](auto ok, auto fail) { first->auth().AuthenticateAnonymous(true, ok, fail); });
    ASSERT_TRUE(signIn.success) << signIn.response;
    const Json data = Parse(signIn.response)["data"];
    profileId = data["profileId"];
    EXPECT_TRUE(data["newUser"].get<bool>());
    EXPECT_EQ(data["userData"]["main"]["id"], profileId);
    EXPECT_FALSE(first->SessionId().empty());
    EXPECT_EQ(first->StoredProfileId(), profileId);
    EXPECT_FALSE(first->StoredAnonymousId().empty());
  }
  // The app starts again, and so does the server: the stored ids sign into the same account.
  StartServer();
  auto next = NewClient();
  const Outcome again =
      Run([&](auto ok, auto fail) { next->auth().AuthenticateAnonymous(true, ok, fail); });
  ASSERT_TRUE(again.success) << again.response;
  EXPECT_EQ(Parse(again.response)["data"]["profileId"], profileId);
  // The create flag is true this time too, so a sign-in that works proves little: only newUser
  // being false shows that the old account was found and no new one made.
  EXPECT_FALSE(Parse(again.response)["data"]["newUser"].get<bool>());
}

TEST_F(BackendTest, EmailSignInRefusalsCarryTheirReasonCodes) {
  auto client = NewClient();
  ASSERT_TRUE(SignInByEmail(*client, "reem@example.com", "right-pw", true).success);
  // A second client, so that the empty session checked at the end belongs to one that never got
  // in.
  auto other = NewClient();
  const Outcome wrong = SignInByEmail(*other, "reem@example.com", "wrong-pw", false);
  ASSERT_FALSE(wrong.success);
  EXPECT_EQ(wrong.status, 403);
  EXPECT_EQ(wrong.reason, 40307);
  // The reason reaches the caller twice: as the callback's argument and inside the error text,
  // which is JSON itself.
  EXPECT_EQ(Parse(wrong.response)["reason_code"], 40307);
  // With create false an unknown address is refused, under a code of its own: 40208 here against
  // 40307 for a wrong password.
  EXPECT_EQ(SignInByEmail(*other, "nobody@example.com", "pw", false).reason, 40208);
  EXPECT_TRUE(other->SessionId().empty());
}

TEST_F(BackendTest, CloudScriptRoundTrip) {
  auto client = NewClient();
  ASSERT_TRUE(Run([&](auto ok, auto fail) {
                client->auth().AuthenticateAnonymous(true, ok, fail);
              }).success);
  const Outcome load = Script(*client, "root/events/user/user_load");
  ASSERT_TRUE(load.success) << load.response;
  const Json user = Parse(load.response)["data"]["response"]["userData"];
  EXPECT_EQ(user["main"]["id"], client->StoredProfileId());
  // 2000 coins is the balance of an account that has just been made, so nothing may be spent or
  // earned before this check.
  EXPECT_EQ(user["wallet"]["coins"]["balance"], 2000);

  const Outcome wear = Script(*client, "root/events/user/user_equipItem",
                              {{"equipCategory", "frame"}, {"equipIndex", -1}});
  EXPECT_TRUE(wear.success) << wear.response;
  const Outcome refused = Script(*client, "root/events/user/user_equipItem",
                                 {{"equipCategory", "avatar"}, {"equipIndex", 2}});
  // A refusal by the script arrives through the failure callback, not as a success answer with an
  // error inside.
  EXPECT_FALSE(refused.success);
  EXPECT_EQ(refused.reason, 40451);
}

TEST_F(BackendTest, AnEntityOfOneUserIsRefusedToAnother) {
  auto owner = NewClient();
  auto other = NewClient();
  ASSERT_TRUE(SignInByEmail(*owner, "owner@example.com", "pw1", true).success);
  ASSERT_TRUE(SignInByEmail(*other, "other@example.com", "pw2", true).success);

  // The number becomes the "other" entry of the access list: with 1 another user may read but not
  // write, with 0 not even read. The lambda returns a value, so it has to use EXPECT, as ASSERT
  // only works where the function returns void.
  auto create = [&](int access) {
    const Outcome made = Run([&](auto ok, auto fail) {
      owner->entities().Create("notes", Json{{"text", "mine"}}, Json{{"other", access}}, 0, true,
                               ok, fail);
    });
    EXPECT_TRUE(made.success) << made.response;
    return Parse(made.response)["data"]["entityId"].get<std::string>();
  };
  const std::string readable = create(1);
  const std::string hidden = create(0);

  const Outcome read =
      Run([&](auto ok, auto fail) { other->entities().Read("notes", readable, ok, fail); });
  ASSERT_TRUE(read.success) << read.response;
  EXPECT_EQ(Parse(read.response)["data"]["data"]["text"], "mine");
  const Outcome write = Run([&](auto ok, auto fail) {
    other->entities().Update("notes", readable, -1, Json{{"text", "ours"}}, Json{{"other", 1}}, 0,
                             ok, fail);
  });
  EXPECT_FALSE(write.success);
  EXPECT_EQ(write.reason, 40340);
  // The hidden entity answers 40404 and not the 40340 of the refused write, so the two cases can
  // be told apart.
  EXPECT_EQ(
      Run([&](auto ok, auto fail) { other->entities().Read("notes", hidden, ok, fail); }).reason,
      40404);
  // The owner still sees its text.
  const Outcome mine =
      Run([&](auto ok, auto fail) { owner->entities().Read("notes", readable, ok, fail); });
  // "mine" and not "ours" shows that the refused update changed nothing.
  EXPECT_EQ(Parse(mine.response)["data"]["data"]["text"], "mine");
}

TEST_F(BackendTest, ARealTimeEventArrivesAndIsDeleted) {
  auto alice = NewClient();
  auto bob = NewClient();
  ASSERT_TRUE(SignInByEmail(*alice, "alice@example.com", "pw1", true).success);
  ASSERT_TRUE(SignInByEmail(*bob, "bob@example.com", "pw2", true).success);
  const std::string aliceId = Parse(Script(*alice, "root/events/user/user_load")
                                        .response)["data"]["response"]["userData"]["main"]["id"];

  std::vector<std::string> pushed;
  // Set before Enable, so that an event pushed right after the connection opens has somewhere to
  // go.
  alice->realTime().SetCallback(BrainCloud::RealTime::kEvent,
                                [&](const std::string& m) { pushed.push_back(m); });
  const Outcome connected = Run([&](auto ok, auto fail) { alice->realTime().Enable(ok, fail); });
  ASSERT_TRUE(connected.success) << connected.response;
  // rfind with position 0 tests for a prefix: the connection id has to begin with the profile id
  // and a colon.
  EXPECT_EQ(alice->realTime().ConnectionId().rfind(aliceId + ":", 0), 0u)
      << alice->realTime().ConnectionId();

  const Outcome sent = Script(
      *bob, "root/testing/sendEvent",
      {{"toProfileId", aliceId}, {"eventType", "friendRequest"}, {"eventData", {{"name", "Bob"}}}});
  ASSERT_TRUE(sent.success) << sent.response;
  // The event comes over the socket, apart from the answer to Bob's script, so a successful answer
  // does not mean that it has arrived yet.
  ASSERT_TRUE(PumpUntil([&] { return !pushed.empty(); })) << "no event pushed";
  const Json event = Parse(pushed[0]);
  EXPECT_EQ(event["service"], "event");
  EXPECT_EQ(event["data"]["eventType"], "friendRequest");
  const std::string evId = event["data"]["evId"];
  EXPECT_EQ(evId, Parse(sent.response)["data"]["response"]["evId"]);

  // Sends a new request on each call, so every use sees the server's list as it is then. A pushed
  // event stays in that list until it is deleted.
  auto pending = [&] {
    const Outcome list = Run([&](auto ok, auto fail) { alice->events().GetEvents(ok, fail); });
    return Parse(list.response)["data"]["incoming_events"];
  };
  // ASSERT, because the next line reads the first element.
  ASSERT_EQ(pending().size(), 1u);
  EXPECT_EQ(pending()[0]["evId"], evId);
  ASSERT_TRUE(Run([&](auto ok, auto fail) {
                alice->events().DeleteIncomingEvent(evId, ok, fail);
              }).success);
  EXPECT_TRUE(pending().empty());
  // Disabled while pushed still exists: the callback writes to it by reference, and pushed,
  // declared after alice, is destroyed before her.
  alice->realTime().Disable();
}

TEST_F(BackendTest, ARequestToAStoppedServerFailsWithNoConnection) {
  auto client = NewClient();
  ASSERT_TRUE(Run([&](auto ok, auto fail) {
                client->auth().AuthenticateAnonymous(true, ok, fail);
              }).success);
  StopServer();
  const Outcome load = Script(*client, "root/events/user/user_load");
  // A lost connection must still be answered through the failure callback and not leave the caller
  // waiting.
  ASSERT_TRUE(load.done);
  EXPECT_FALSE(load.success);
  // With the server gone these two codes can only come from the client's own side.
  EXPECT_EQ(load.status, 900);
  EXPECT_EQ(load.reason, 90001);
}

}  // namespace
}  // namespace integration
