// The older back end's general requests: what each sends and what its delegate gets.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "account/general_gs_requests.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "match/connection_manager.h"
#include "services/braincloud/client.h"
#include "services/gs/client.h"
#include "social/inbox/inbox_message.h"
#include "support/engine_fixture.h"
#include "support/fake_braincloud.h"
#include "support/fake_gs.h"

namespace testing_support {
namespace {

using ojson = nlohmann::ordered_json;

// Puts a fake in the place of the older back end and a ConnectionManager in the scene. A test
// scripts an answer with Respond or RespondEvent where the default will not do, sends a request,
// runs frames with Pump until the delegate fires, and then reads the recorded calls.
class OlderGeneralRequestsTest : public EngineTest {
 protected:
  OlderGeneralRequestsTest() {
    fake = FakeGS::Create(engine());
    gs = fake->Install(engine());
    Build([] { engine::GameObject::Create("Connection")->AddComponent<ConnectionManager>(); });
    Frames(1);
  }
  // Dereferences Instance() unchecked, which relies on the component that the constructor has
  // placed in the scene.
  ConnectionManager& connection() { return *ConnectionManager::Instance(); }
  // Runs frames until `done`, at most `seconds`.
  bool Pump(const std::function<bool()>& done, double seconds = 5) {
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  std::shared_ptr<FakeGS> fake;
  std::shared_ptr<GS::Client> gs;
};

TEST_F(OlderGeneralRequestsTest, EventRequestsSendTheirKeysAndAttributes) {
  // Must outlive the loop below, because the relation row captures it by reference.
  User friendUser("friend-1");
  struct Row {
    std::function<void(CustomDelegates::DefaultErrorDelegate)> send;
    std::string eventKey;
    // ordered_json keeps the order of insertion, and that order takes part in comparisons. The
    // attributes must therefore be listed in the order in which they are sent.
    ojson attributes;
  };
  const std::vector<Row> rows = {
      {[](auto d) { GeneralGSRequests::GSReq_PushNotifUnSubscribe("reg-1", d); },
       "action_PushNotifUnsubscribe",
       {{"registerationId", "reg-1"}}},
      {[](auto d) { GeneralGSRequests::GSReq_SendInboxMessage("friend-1", "hello", d); },
       "action_SendInboxMsg",
       {{"playerID", "friend-1"}, {"message", "hello"}}},
      {[](auto d) {
         // Both arguments are lists of IDs, so swapping them would compile. Their different
         // contents make a swap show up in the attributes.
         GeneralGSRequests::GSReq_UpdateReadInbox({"a-1", "a-2"}, {"p-1"}, d);
       },
       "action_UpdateReadInbox",
       {{"adminList", {"a-1", "a-2"}}, {"playersList", {"p-1"}}}},
      {[](auto d) { GeneralGSRequests::GSReq_ClaimInboxReward("m-1", d); },
       "action_ClaimInboxReward",
       {{"messageID", "m-1"}}},
      {[](auto d) { GeneralGSRequests::GSReq_DeleteAdminMsg("m-2", d); },
       "action_MessageDeleteAdmin",
       {{"messageID", "m-2"}}},
      {[](auto d) { GeneralGSRequests::GSReq_ChangeDisplayName("New Name", 1, d); },
       "action_ChangeDisplayName",
       {{"newName", "New Name"}, {"selectedGender", 1}}},
      {[&](auto d) {
         // The action goes out as its number, 6, and not by name, so renumbering the enum would
         // change what the server receives.
         GeneralGSRequests::GSReq_UpdateRelation(friendUser, RelationAction::Unfriend, d);
       },
       "action_updateRelation",
       {{"playerID", "friend-1"}, {"relationAction", 6}}},
      {[](auto d) { GeneralGSRequests::GSReq_InviteToPlay("friend-1", "room-3", 2, d); },
       "action_InviteToPlay",
       {{"playerID", "friend-1"}, {"challengeID", "room-3"}, {"seatIndex", 2}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.eventKey);
    // Drops the calls of earlier rows, so the single call counted below belongs to this row.
    fake->ClearCalls();
    int answers = 0;
    // Starts as an error, so the check for no error can pass only after the delegate has assigned
    // an empty result.
    CustomDelegates::ErrorResult error = Error(ErrorType::OtherError, "unset");
    row.send([&](const CustomDelegates::ErrorResult& e) {
      ++answers;
      error = e;
    });
    ASSERT_TRUE(Pump([&] { return answers > 0; }));
    // Gives a second answer time to arrive. Without these frames the count of 1 would show only
    // that the first one came.
    Frames(5);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(error.has_value());
    ASSERT_EQ(fake->EventCalls(row.eventKey).size(), 1u);
    EXPECT_EQ(fake->EventCalls(row.eventKey)[0].Attributes(), row.attributes);
  }
  // A refusal reaches the delegate as the server's error key.
  fake->RespondEvent("action_SendInboxMsg", GSAnswer::Errors(R"({"VANTREL_ERROR":{"code":42}})"));
  // Two layers of optional: the outer one tells whether the delegate has run, the inner one
  // whether it was given an error. Pump waits on the outer layer.
  std::optional<CustomDelegates::ErrorResult> refused;
  GeneralGSRequests::GSReq_SendInboxMessage("friend-1", "hi", [&](const auto& e) { refused = e; });
  ASSERT_TRUE(Pump([&] { return refused.has_value(); }));
  ASSERT_TRUE(refused->has_value());
  EXPECT_EQ((*refused)->Content, "ERR_042");
}

TEST_F(OlderGeneralRequestsTest, PasswordRecoveryCarriesItsDetailsOnlyInTheScriptData) {
  fake->Respond("authentication", GSAnswer::Fields(R"({"scriptData":{"resetPassword":1}})"));
  // Has no value until the delegate runs, so Pump can tell a missing answer from a false one.
  std::optional<bool> done;
  GeneralGSRequests::GSReg_RecoverPassword("a@example.invalid", "token-1", "new-pass",
                                           ResetType::reset,
                                           [&](const auto& e, bool ok) { done = !e && ok; });
  ASSERT_TRUE(Pump([&] { return done.has_value(); }));
  EXPECT_TRUE(*done);
  // Checked for null before use, as a request that was never sent would leave no call to read.
  const GSCall* call = fake->LastCall("authentication");
  ASSERT_NE(call, nullptr);
  const ojson body = call->Json();
  EXPECT_EQ(body["userName"], "");
  EXPECT_EQ(body["password"], "");
  // Compared as text, so the order of the keys counts. ResetType::reset is sent as the number 1.
  EXPECT_EQ(
      body["scriptData"]["resetPassword"].dump(),
      R"({"type":1,"email":"a@example.invalid","newPassword":"new-pass","recoveryToken":"token-1"})");

  // A refusal without the flag is false.
  fake->Respond("authentication", GSAnswer::Errors(R"({"DETAILS":"UNRECOGNISED"})"));
  // Without this the value from the first answer would end the next Pump at once, before the
  // second delegate has run. From here on, true stands for the refused outcome: an error together
  // with a false flag.
  done.reset();
  GeneralGSRequests::GSReg_RecoverPassword(
      "a@example.invalid", "t", "p", ResetType::recovery,
      [&](const auto& e, bool ok) { done = e.has_value() && !ok; });
  ASSERT_TRUE(Pump([&] { return done.has_value(); }));
  EXPECT_TRUE(*done);
}

TEST_F(OlderGeneralRequestsTest, PurchasesSendAnOfferTicketOnlyWhenGiven) {
  fake->Respond("buyVirtualGoods",
                GSAnswer::Fields(R"({"currencyConsumed":1500,"boughtItems":[]})"));
  std::optional<int64_t> consumed;
  // An error is folded into -1, so the single comparison with 1500 checks both arguments of the
  // delegate.
  GeneralGSRequests::GSReq_BuyItem("avatar_07", 2, Currency_LEGACY::gems,
                                   [&](const auto& e, int64_t n) { consumed = e ? -1 : n; });
  ASSERT_TRUE(Pump([&] { return consumed.has_value(); }));
  EXPECT_EQ(*consumed, 1500);
  ojson body = fake->LastCall("buyVirtualGoods")->Json();
  EXPECT_EQ(body["currencyShortCode"], "gems");
  EXPECT_EQ(body["shortCode"], "avatar_07");
  EXPECT_EQ(body["quantity"], 2);
  // Without a ticket the key is left out entirely; it is not sent with an empty object.
  EXPECT_FALSE(body.contains("scriptData"));

  consumed.reset();
  GeneralGSRequests::GSReq_BuyItem(
      "avatar_07", 1, Currency_LEGACY::coins, [&](const auto&, int64_t n) { consumed = n; },
      "offer-3");
  ASSERT_TRUE(Pump([&] { return consumed.has_value(); }));
  body = fake->LastCall("buyVirtualGoods")->Json();
  EXPECT_EQ(body["scriptData"].dump(), R"({"offerTicketId":"offer-3"})");

  // A failed purchase consumed nothing; its errors are logged.
  fake->Respond("buyVirtualGoods", GSAnswer::Errors(R"({"currency":"INSUFFICIENT_FUNDS"})"));
  consumed.reset();
  // The reverse of the first mapping: the amount is kept only if there is an error, and -1 stands
  // for an unexpected success. Reading 0 thus proves that an error came and that nothing was
  // consumed.
  GeneralGSRequests::GSReq_BuyItem("avatar_07", 1, Currency_LEGACY::coins,
                                   [&](const auto& e, int64_t n) { consumed = e ? n : -1; });
  ASSERT_TRUE(Pump([&] { return consumed.has_value(); }));
  EXPECT_EQ(*consumed, 0);
  EXPECT_TRUE(LogContains("INSUFFICIENT_FUNDS"));
}

TEST_F(OlderGeneralRequestsTest, AnswersAreReadAsEachRequestSays) {
  // The tutorial's reward only when the answer names one.
  fake->RespondEvent("action_TutorialComplete", GSAnswer::ScriptData("{}"));
  std::optional<std::string> reward;
  // An error is stored as a word of its own, so a failed request cannot pass for an answer without
  // a reward.
  GeneralGSRequests::GSReq_TutorialComplete(
      1, [&](const auto& e, const std::string& id) { reward = e ? "error" : id; });
  ASSERT_TRUE(Pump([&] { return reward.has_value(); }));
  EXPECT_EQ(*reward, "");

  // Friends: whatever comes back, no lists.
  fake->RespondEvent(
      "action_GetFriends",
      GSAnswer::ScriptData(R"({"friends":[{"summaryFriendData":{"playerId":"f"}}]})"));
  std::optional<size_t> friends;
  // The answer holds one friend, and still neither list may carry anything. Adding the two sizes
  // lets one zero prove both empty.
  GeneralGSRequests::GSReq_GetPlayerFriends(
      [&](const auto&, const auto& list, const auto& pending) {
        friends = list.size() + pending.size();
      });
  ASSERT_TRUE(Pump([&] { return friends.has_value(); }));
  EXPECT_EQ(*friends, 0u);

  // Watch list and search results from their lists.
  const std::string users =
      R"([{"summaryFriendData":{"playerId":"u-1","avatarIndex":1,"frameIndex":0},"name":"One","friendRequestSent":true},)"
      R"({"name":"no summary"}])";
  // The same two users are sent under different keys, "watchList" here and "List" with a capital
  // for the search. The second user has no summaryFriendData and is skipped, which leaves one in
  // each result.
  fake->RespondEvent("action_GetWatchList", GSAnswer::ScriptData(R"({"watchList":)" + users + "}"));
  fake->RespondEvent("action_searchPlayers", GSAnswer::ScriptData(R"({"List":)" + users + "}"));
  std::vector<std::shared_ptr<User>> watched, found;
  // Both requests are under way together, so each has its own flag and the order of the answers
  // does not matter.
  bool watchedDone = false, foundDone = false;
  GeneralGSRequests::GSReq_GetPlayerWatchList([&](const auto&, const auto& list) {
    watched = list;
    watchedDone = true;
  });
  GeneralGSRequests::GSReq_SearchForPlayer("One", SearchByType::displayName,
                                           [&](const auto&, const auto& list) {
                                             found = list;
                                             foundDone = true;
                                           });
  ASSERT_TRUE(Pump([&] { return watchedDone && foundDone; }));
  ASSERT_EQ(watched.size(), 1u);
  EXPECT_EQ(watched[0]->ID, "u-1");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->ID, "u-1");
  // SearchByType::displayName is sent as the number 3, ahead of the text searched for.
  EXPECT_EQ(fake->EventCalls("action_searchPlayers")[0].Attributes(),
            (ojson{{"searchType", 3}, {"queryString", "One"}}));

  // The inbox from its "admin" and "players" maps.
  fake->RespondEvent("action_loadInbox", GSAnswer::ScriptData(R"({"Inbox":{
      "admin":{"a-1":{"createdDate":1700000000000,"read":0,"expiresAfter":7,"title":"T","content":"C"}},
      "players":{"p-1":{"read":1,"history":["1@1700000000000@hi"],
                        "playerData":{"profileName":"P","summaryFriendData":{"avatarIndex":1,"frameIndex":0}}}}}})"));
  std::optional<std::pair<std::string, std::string>> inbox;
  GeneralGSRequests::GSReq_LoadInboxMsgs(
      [&](const auto& e, const auto& admin, const auto& players) {
        // Each list is tested before its first element is read, so an empty list fails the
        // comparison below instead of being indexed out of range.
        inbox.emplace(e ? "error" : (admin.empty() ? "" : admin[0]->MessageID()),
                      players.empty() ? "" : players[0]->MessageID());
      });
  ASSERT_TRUE(Pump([&] { return inbox.has_value(); }));
  // The message ID is the key under which the message stands in its map; the entries themselves
  // carry no ID field.
  EXPECT_EQ(inbox->first, "a-1");
  EXPECT_EQ(inbox->second, "p-1");

  // Push registration: the registration id of the answer.
  fake->Respond("pushRegistration", GSAnswer::Fields(R"({"registrationId":"reg-9"})"));
  std::optional<std::string> registration;
  GeneralGSRequests::GSReq_PushNotifSubscribe(
      "push-token", "ANDROID", [&](const auto&, const std::string& id) { registration = id; });
  ASSERT_TRUE(Pump([&] { return registration.has_value(); }));
  EXPECT_EQ(*registration, "reg-9");
  // Two different values are in play: the device's token goes out as pushId, and the delegate gets
  // the server's registrationId.
  EXPECT_EQ(fake->LastCall("pushRegistration")->Json()["pushId"], "push-token");
}

TEST_F(OlderGeneralRequestsTest, OnlyTheLootBoxAndArenaAnswersResetTheRequestTimeOut) {
  struct Row {
    std::string name;
    // The delegates of these requests differ in their parameters. Each lambda takes whatever
    // arrives and drops it, so the loop can treat all rows alike through one plain callback.
    std::function<void(std::function<void()>)> send;
    bool resets;
  };
  const std::vector<Row> rows = {
      {"loot box",
       [](auto done) {
         GeneralGSRequests::GSReq_OpenLootBox("box_1", [done](auto&&...) { done(); });
       },
       true},
      {"join arena",
       [](auto done) { GeneralGSRequests::GSReq_JoinArena([done](auto&&...) { done(); }); }, true},
      {"arena reward",
       [](auto done) { GeneralGSRequests::GSReq_ClaimArenaReward([done](auto&&...) { done(); }); },
       true},
      {"inbox claim",
       [](auto done) {
         GeneralGSRequests::GSReq_ClaimInboxReward("m", [done](auto&&...) { done(); });
       },
       false},
      {"tutorial",
       [](auto done) {
         GeneralGSRequests::GSReq_TutorialComplete(2, [done](auto&&...) { done(); });
       },
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    bool answered = false;
    row.send([&] {
      answered = true;
      // Compared inside the delegate, so the reset has to be done before the delegate is called;
      // one that came just afterwards would fail here.
      EXPECT_EQ(connection().TIME_OUT < 1.0f, row.resets);
    });
    // Set after sending and before frames run, so a reset made while sending cannot be taken for
    // one made by the answer. This relies on the answer arriving in a later frame and not within
    // send.
    connection().TIME_OUT = 10;
    ASSERT_TRUE(Pump([&] { return answered; }));
  }
}

// ---- account migration

class AccountMigrationTest : public OlderGeneralRequestsTest {
 protected:
  // Adds the second back end beside the first and signs in anonymously, so stored IDs exist before
  // a test body begins.
  AccountMigrationTest() {
    bcFake = FakeBrainCloud::Create(engine());
    bc = bcFake->Install(engine());
    bool signedIn = false;
    bc->auth().AuthenticateAnonymous(true, [&](const std::string&) { signedIn = true; });
    // Not an ASSERT, because GoogleTest's fatal checks return from the function and cannot be used
    // in a constructor.
    EXPECT_TRUE(Pump([&] { return signedIn; }));
  }
  // The switch is set in the same build step that creates the component, before the frame that
  // follows, so the migrator does not run a frame with another setting.
  void PlaceMigrator(bool enabled) {
    Build([enabled] {
      engine::GameObject::Create("Migration")
          ->AddComponent<BCMigration::UserDataMigrator>()
          ->enableAccountMigration = enabled;
    });
    Frames(1);
  }

  std::shared_ptr<FakeBrainCloud> bcFake;
  std::shared_ptr<BrainCloud::Client> bc;
};

TEST_F(AccountMigrationTest, SwitchedOffItLeavesTheStoredIdentityAlone) {
  PlaceMigrator(false);
  const std::string anonymous = bc->StoredAnonymousId();
  // Needed for the comparison after the log-out: two empty IDs would also be equal and would prove
  // nothing.
  ASSERT_FALSE(anonymous.empty());
  // Raises both signals by hand. With the migrator switched on, the log-out clears the stored IDs
  // and the account details start the migration, as the next test shows.
  LocalUserLoader::OnLogOut.Invoke();
  GeneralGSRequests::AccountDetailsJsonRetreived.Invoke(R"({"displayName":"x"})");
  // Gives a request that must not be sent the time to show up before the call lists are checked.
  Frames(5);
  EXPECT_EQ(bc->StoredAnonymousId(), anonymous);
  EXPECT_FALSE(bc->StoredProfileId().empty());
  EXPECT_TRUE(fake->EventCalls("migration_InitBCUser").empty());
  EXPECT_TRUE(bcFake->ScriptCalls("root/migration/MigrateGSAccountDetails").empty());
}

TEST_F(AccountMigrationTest, SwitchedOnItTellsBothBackEndsAndNeverLogsTheDetails) {
  PlaceMigrator(true);
  // Both IDs are copied now, as the log-out at the end clears them in the client.
  const std::string anonymous = bc->StoredAnonymousId();
  const std::string profile = bc->StoredProfileId();
  GeneralGSRequests::AccountDetailsJsonRetreived.Invoke(
      R"({"email":"mona@example.invalid","password":"pw-very-secret"})");
  // Waits for one call on each back end, whichever is recorded first.
  ASSERT_TRUE(Pump([&] {
    return !fake->EventCalls("migration_InitBCUser").empty() &&
           !bcFake->ScriptCalls("root/migration/MigrateGSAccountDetails").empty();
  }));
  EXPECT_EQ(fake->EventCalls("migration_InitBCUser")[0].Attributes(),
            (ojson{{"bcAnonID", anonymous}, {"bcProfileID", profile}}));
  // The password does reach the script, which gives the log checks below their weight: the value
  // was handled and still not written out.
  EXPECT_EQ(
      bcFake->ScriptCalls("root/migration/MigrateGSAccountDetails")[0].ScriptData()["password"],
      "pw-very-secret");
  EXPECT_FALSE(LogContains("pw-very-secret"));
  EXPECT_FALSE(LogContains("mona@example.invalid"));
  // Comes last because it wipes the identity that the checks above compare with.
  LocalUserLoader::OnLogOut.Invoke();
  EXPECT_TRUE(bc->StoredAnonymousId().empty());
  EXPECT_TRUE(bc->StoredProfileId().empty());
}

}  // namespace
}  // namespace testing_support
