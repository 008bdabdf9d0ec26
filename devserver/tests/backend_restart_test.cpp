/*
 * Puts account state through a server restart and checks that finished work is still there, while
 * the work of a refused call is not. Both tests build their state with client calls, run
 * Restart(), then replace their clients with new ones from Client() before reading anything back.
 * The first compares two user_load answers, one from each side of the restart; the second lets a
 * registered script fail after it has already changed the wallet.
 */
#include "backend_fixture.h"
#include "cloud/failure.h"

namespace devtest {
namespace {

using RestartTest = ServerTest;

TEST_F(RestartTest, NothingIsLostAcrossARestart) {
  BcClient alice = Client();
  ASSERT_EQ(alice.Email("alice@example.com", "pw-a", true)["status"], 200);
  BcClient bob = NewUser("device-bob");
  ASSERT_EQ(alice.Call("userItems", "PURCHASE_USER_ITEM", {{"defId", "avatar_01"}})["status"], 200);
  ASSERT_EQ(alice.RunScript("root/events/user/user_equipItem",
                            {{"equipCategory", "avatar"}, {"equipIndex", 1}})["status"],
            200);
  const std::string entityId = alice.Call("entity", "CREATE",
                                          {{"entityType", "lobbiesUserData"},
                                           {"data", {{"lobbyId", "L7"}}},
                                           {"acl", {{"other", 0}}}})["data"]["entityId"];
  const std::string evId =
      SendEvent(alice.profile_id, bob.profile_id, "inboxMessage", {{"text", "hi"}});
  // Taken after the purchase and the equip, so the snapshot holds changed equips, wallet and
  // inventory and not just new-account defaults.
  const Json before = alice.RunScript("root/events/user/user_load")["data"]["response"]["userData"];

  Restart();
  alice = Client();
  BcClient again = Client();
  // No sign-in follows for this client: its user_load below can answer 200 only if the server
  // still knows bob's session.
  again.session_id = bob.session_id;  // sessions survive too

  ASSERT_EQ(alice.Email("alice@example.com", "pw-a", false)["data"]["profileId"],
            before["main"]["id"]);
  const Json after = alice.RunScript("root/events/user/user_load")["data"]["response"]["userData"];
  EXPECT_EQ(after["equips"], before["equips"]);
  EXPECT_EQ(after["wallet"], before["wallet"]);
  EXPECT_EQ(after["inventory"], before["inventory"]);
  EXPECT_EQ(after["main"]["shortCode"], before["main"]["shortCode"]);
  EXPECT_EQ(alice.Call("entity", "READ",
                       {{"entityType", "lobbiesUserData"},
                        {"entityId", entityId}})["data"]["data"]["lobbyId"],
            "L7");
  const Json events = alice.Call("event", "GET_EVENTS")["data"]["incoming_events"];
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["evId"], evId);
  EXPECT_EQ(again.RunScript("root/events/user/user_load")["status"], 200);
  BcClient device = Client();
  EXPECT_EQ(device.Anonymous("device-bob", bob.profile_id, false)["status"], 200);
}

TEST_F(RestartTest, AFailedRequestLeavesNothingHalfDone) {
  BcClient c = NewUser("device-1");
  // A script that changes the wallet and then refuses the call changes nothing.
  server().Call([&] {
    server().backend().RegisterScript(
        "test/half_done", [](devserver::cloud::CallContext& ctx, const devserver::cloud::Json&) {
          ctx.backend.users().AddBalance(ctx.profile_id, "coins", 1000);
          throw devserver::cloud::Malformed("changed my mind");
          // Never reached, but the lambda's return type is deduced from it; without this line the
          // lambda would return void.
          return devserver::cloud::Json();
        });
  });
  EXPECT_EQ(ReasonOf(c.RunScript("test/half_done")), 40002);
  Restart();
  c = Client();
  // The false matters: an unknown device is then refused, not given a new account with the same
  // 2000 coins.
  ASSERT_EQ(c.Anonymous("device-1", "", false)["status"], 200);
  EXPECT_EQ(c.RunScript("root/events/user/user_load")["data"]["response"]["userData"]["wallet"]
                                                     ["coins"]["balance"],
            2000);
}

}  // namespace
}  // namespace devtest
