/*
 * Exercises the BrainCloud client against a fake server installed on the test engine, so requests
 * are recorded and answered without a network. A test scripts the answer for a service and
 * operation, makes the call, runs frames so the answer can be delivered, then checks the callbacks
 * and what was sent. The tests cover delivery and timeouts, sign-in and its stored ids, the end of
 * a session, the exact wire text of the operations, and file uploads. The ids live in the player
 * prefs and can outlast the client, while the session id is held only for the run.
 */
#include "services/braincloud/client.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <regex>

#include "engine/prefs.h"
#include "services/http_test_support.h"
#include "services/locator.h"
#include "support/engine_fixture.h"
#include "support/fake_braincloud.h"

namespace {

using BrainCloud::Client;
using testing_support::BrainCloudAnswer;
using testing_support::FakeBrainCloud;
using ojson = nlohmann::ordered_json;
using json = nlohmann::json;

// What one call reported.
struct Outcome {
  // Counters rather than flags, so that a callback fired twice, or a success followed by a
  // failure, shows up.
  int successes = 0;
  int failures = 0;
  std::string response;
  int status = 0;
  int reasonCode = 0;
  std::string error;
};

class BrainCloudClientTest : public testing_support::EngineTest {
 protected:
  // Install returns the client already wired to the fake, so the fake has to exist first.
  BrainCloudClientTest()
      : fake(FakeBrainCloud::Create(engine())), client(fake->Install(engine())) {}

  // The callback keeps a reference to the outcome. The outcome must therefore outlive the request:
  // run enough frames for the answer to arrive before it goes out of scope.
  BrainCloud::SuccessCallback Ok(Outcome& o) {
    return [&o](const std::string& r) {
      ++o.successes;
      o.response = r;
    };
  }
  BrainCloud::FailureCallback Fail(Outcome& o) {
    return [&o](int status, int reason, const std::string& e) {
      ++o.failures;
      o.status = status;
      o.reasonCode = reason;
      o.error = e;
    };
  }

  // Keep this declared before the client. Members are initialised in order of declaration, and the
  // client is made from this one.
  std::shared_ptr<FakeBrainCloud> fake;
  std::shared_ptr<Client> client;
};

TEST_F(BrainCloudClientTest, AnswersReachTheirCallbackOnceInALaterFrame) {
  struct Case {
    const char* name;
    BrainCloudAnswer answer;
    bool success;
    int status;
    int reasonCode;
  };
  // A refusal passes on the server's own status and reason. When there is no usable answer the
  // client reports status 900, with reason 90001 if no answer came and 90000 if one came but could
  // not be understood, which includes valid JSON without a status.
  const Case cases[] = {
      {"success", BrainCloudAnswer::Ok(R"({"response":{"b":1,"a":2},"success":true})"), true, 200,
       0},
      {"server refusal", BrainCloudAnswer::Fail(403, 40206, "profile mismatch"), false, 403, 40206},
      {"no connection", BrainCloudAnswer::NoAnswer(), false, 900, 90001},
      {"not an answer", BrainCloudAnswer::Raw("<html>busy</html>"), false, 900, 90000},
      {"answer without status", BrainCloudAnswer::Raw(R"({"data":{}})"), false, 900, 90000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Answers are scripted by script path, so each round replaces the one before.
    fake->RespondScript("root/events/user/user_load", c.answer);
    Outcome o;
    client->scripts().Run("root/events/user/user_load", "{}", Ok(o), Fail(o));
    // Callers rely on this: code after the call runs before any callback, even if the answer is
    // ready at once.
    EXPECT_EQ(o.successes + o.failures, 0) << "never inside the call";
    Frames(1);
    EXPECT_EQ(o.successes + o.failures, 1) << "in the next frame";
    // The extra frames give a second, unwanted delivery time to show up.
    Frames(3);
    EXPECT_EQ(o.successes, c.success ? 1 : 0);
    EXPECT_EQ(o.failures, c.success ? 0 : 1);
    if (c.success) {
      // The whole answer, in the server's key order.
      EXPECT_NE(o.response.find(R"("data":{"response":{"b":1,"a":2},"success":true})"),
                std::string::npos)
          << o.response;
    } else {
      EXPECT_EQ(o.status, c.status);
      EXPECT_EQ(o.reasonCode, c.reasonCode);
      // The error text is itself JSON and must repeat the codes passed as arguments, so a caller
      // may read either.
      auto e = json::parse(o.error);
      EXPECT_EQ(e["reason_code"], c.reasonCode);
      EXPECT_EQ(e["status"], c.status);
    }
  }
  // Failed and unreadable answers have to leave the pending list just as successes do.
  EXPECT_EQ(client->PendingCount(), 0u);
}

// The time limit follows the engine clock, so the test passes 15 seconds without waiting for them.
TEST_F(BrainCloudClientTest, AHeldRequestTimesOutWith90001OnTheEngineClockAndOnlyOnce) {
  client->SetTimeoutSeconds(15);
  // Hold keeps the request open without an answer until it is released or cancelled.
  fake->Respond("lobby", "GET_LOBBY_DATA", BrainCloudAnswer::Hold());
  Outcome o;
  client->lobbies().GetLobbyData("lobby-1", Ok(o), Fail(o));
  Advance(14.9);
  EXPECT_EQ(o.failures, 0);
  EXPECT_EQ(fake->HeldCount(), 1u);
  // This brings the total to 15.1 s, just past the limit of 15, while the 14.9 s before were just
  // short of it.
  Advance(0.2);
  ASSERT_EQ(o.failures, 1);
  EXPECT_EQ(o.status, 900);
  EXPECT_EQ(o.reasonCode, 90001);
  EXPECT_EQ(fake->HeldCount(), 0u) << "the transfer is cancelled";
  // A late answer changes nothing.
  fake->ReleaseHeld(BrainCloudAnswer::Ok());
  Advance(1);
  EXPECT_EQ(o.successes, 0);
  EXPECT_EQ(o.failures, 1);
}

// Covers three reasons for refusing a call locally: script data that is not JSON, entity data that
// is an array where an object is needed, and a client that was not initialised. The caller gets an
// ordinary failure through the callback, with the same codes for all three.
TEST_F(BrainCloudClientTest, CallsThatCannotBeSentFailWith90000WithoutSending) {
  Outcome badJson, notObject;
  client->scripts().Run("root/x", "{not json", Ok(badJson), Fail(badJson));
  client->entities().Create("onlinePlayers", "[1,2]", R"({"other":1})", 600000, true, Ok(notObject),
                            Fail(notObject));
  // It shares the fake with the fixture's client, so anything it sent would show up in the call
  // list checked at the end.
  BrainCloud::Client bare(engine(), fake);  // never initialised
  Outcome uninitialised;
  bare.auth().AuthenticateAnonymous(true, Ok(uninitialised), Fail(uninitialised));
  // Frames run before the check so that failures delivered in a later frame are counted.
  Frames(2);
  for (Outcome* o : {&badJson, &notObject, &uninitialised}) {
    EXPECT_EQ(o->failures, 1);
    EXPECT_EQ(o->status, 900);
    EXPECT_EQ(o->reasonCode, 90000);
  }
  EXPECT_TRUE(fake->Calls().empty());
}

// Goes through three stages: the first sign-in creates the ids, the second sends them again, and
// after a reset a refused sign-in shows which of the two is kept. The prefs are read directly as
// well, to prove that the ids are stored and not just held in the client.
TEST_F(BrainCloudClientTest, AnonymousSignInMakesStoresAndReusesTheIdsUntilReset) {
  ASSERT_TRUE(client->StoredAnonymousId().empty());
  Outcome first;
  client->auth().AuthenticateAnonymous(true, Ok(first), Fail(first));
  Frames(2);
  ASSERT_EQ(first.successes, 1);
  const std::string anonymousId = engine::PlayerPrefs::GetString(Client::kAnonymousIdKey);
  // The pattern is a random UUID of version 4: the third group starts with 4 and the fourth with
  // 8, 9, a or b.
  EXPECT_TRUE(std::regex_match(
      anonymousId,
      std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
      << anonymousId;
  EXPECT_EQ(engine::PlayerPrefs::GetString(Client::kProfileIdKey), fake->profileId());
  EXPECT_EQ(client->SessionId(), "session-0001");
  // The new anonymous id is sent both as the external id and as the anonymous id. The profile id
  // is still empty, since it becomes known only from the answer.
  auto sent = fake->LastCall("authentication", "AUTHENTICATE")->Data();
  EXPECT_EQ(sent["type"], "Anonymous");
  EXPECT_EQ(sent["externalId"], anonymousId);
  EXPECT_EQ(sent["anonymousId"], anonymousId);
  EXPECT_EQ(sent["profileId"], "") << "nothing stored yet";
  EXPECT_EQ(sent["forceCreate"], true);
  // A first sign-in has no session to carry yet.
  EXPECT_TRUE(fake->LastCall("authentication", "AUTHENTICATE")->sessionId.empty());

  // The next sign-in sends what was stored; other calls carry the session.
  client->auth().AuthenticateAnonymous(false);
  client->scripts().Run("root/events/user/user_load", "");
  Frames(2);
  sent = fake->LastCall("authentication", "AUTHENTICATE")->Data();
  EXPECT_EQ(sent["anonymousId"], anonymousId);
  EXPECT_EQ(sent["profileId"], fake->profileId());
  EXPECT_EQ(fake->LastCall("script", "RUN")->sessionId, "session-0001");

  // Reset: a fresh anonymous id and no profile id.
  client->ResetStoredProfileId();
  // Both ids are dropped together. The next sign-in then presents a new identity with no profile,
  // which the two checks on the sent data confirm.
  client->ResetStoredAnonymousId();
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(Client::kProfileIdKey));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(Client::kAnonymousIdKey));
  // Refuses the next sign-in, to separate the two stored ids: the anonymous id made for the
  // attempt stays, while a profile id is written only on success.
  fake->Respond("authentication", "AUTHENTICATE", BrainCloudAnswer::Fail(403, 40206));
  client->auth().AuthenticateAnonymous(true);
  Frames(2);
  sent = fake->LastCall("authentication", "AUTHENTICATE")->Data();
  EXPECT_EQ(sent["profileId"], "");
  EXPECT_NE(sent["anonymousId"], anonymousId);
  EXPECT_EQ(engine::PlayerPrefs::GetString(Client::kAnonymousIdKey), sent["anonymousId"])
      << "kept for the retry";
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(Client::kProfileIdKey))
      << "a failed sign-in stores no profile";
}

// Plays two runs of the app over one prefs file.
TEST_F(BrainCloudClientTest, StoredIdsSurviveARestartOfTheApp) {
  testing_support::TempFolder temp;
  auto options = DefaultOptions();
  // Uses a store backed by a file, so that the values can be read again by a second store.
  options.prefs = std::make_shared<engine::SqlitePrefsStore>(temp.File("prefs.db"));
  RestartEngine(options);
  // The fake and the client are tied to the engine they were installed on, so both are made anew
  // after each restart.
  fake = FakeBrainCloud::Create(engine());
  client = fake->Install(engine());
  client->auth().AuthenticateAnonymous(true);
  Frames(2);
  const std::string anonymousId = client->StoredAnonymousId();
  ASSERT_FALSE(anonymousId.empty());

  client.reset();
  // A second store is opened on the same path. The ids found afterwards must therefore come from
  // the file and not from the memory of the first store.
  options.prefs = std::make_shared<engine::SqlitePrefsStore>(temp.File("prefs.db"));
  RestartEngine(options);
  fake = FakeBrainCloud::Create(engine());
  client = fake->Install(engine());
  EXPECT_EQ(client->StoredAnonymousId(), anonymousId);
  EXPECT_EQ(client->StoredProfileId(), "profile-0001");
  EXPECT_TRUE(client->SessionId().empty()) << "a session does not outlive the run";
}

// Both calls go out before a frame is run, and the fake lists them in the order they were made.
TEST_F(BrainCloudClientTest, EmailAndUniversalSignInSendTheirIdentity) {
  client->auth().AuthenticateEmail("a@b.c", "pw-1", false);
  client->auth().AuthenticateUniversal("user-7", "pw-2", true);
  Frames(2);
  auto calls = fake->CallsTo("authentication", "AUTHENTICATE");
  ASSERT_EQ(calls.size(), 2u);
  // Compares the raw text, so the order of the keys counts as well. The two ids are empty because
  // nothing has been stored at this point.
  EXPECT_EQ(calls[0].dataText,
            R"({"type":"Email","externalId":"a@b.c","authenticationToken":"pw-1",)"
            R"("anonymousId":"","profileId":"","forceCreate":false})");
  EXPECT_EQ(calls[1].Data()["type"], "Universal");
  EXPECT_EQ(calls[1].Data()["externalId"], "user-7");
  EXPECT_EQ(calls[1].Data()["forceCreate"], true);
  EXPECT_TRUE(client->StoredAnonymousId().empty()) << "only anonymous sign-in makes one";
  // Credentials and session ids must stay out of the log, so any new logging of requests has to
  // leave them out.
  EXPECT_FALSE(LogContains("pw-1")) << "passwords never reach the log";
  EXPECT_FALSE(LogContains("session-0001"));
}

// Three ways for a session to end, two asked for by the caller and one imposed by the server.
TEST_F(BrainCloudClientTest, TheSessionEndsWithLogoutDeletionAndARefusedSession) {
  struct Case {
    const char* name;
    // Runs the step that should end the session. The frames that deliver its answer are run by the
    // loop.
    std::function<void()> end;
  };
  const Case cases[] = {
      {"logout", [&] { client->auth().Logout(); }},
      {"delete player", [&] { client->playerState().DeletePlayer(); }},
      {"session refused",
       [&] {
         // The refusal arrives as the answer to an ordinary script call, not to a sign-in. The
         // client has to recognise reason 40304 in any such answer and drop the session.
         fake->Respond("script", "RUN", BrainCloudAnswer::Fail(403, 40304));
         client->scripts().Run("root/x", "{}");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round signs in again, because the one before it ended the session.
    client->auth().AuthenticateAnonymous(true);
    Frames(2);
    ASSERT_TRUE(client->IsAuthenticated());
    c.end();
    Frames(2);
    EXPECT_FALSE(client->IsAuthenticated());
    EXPECT_FALSE(client->StoredProfileId().empty()) << "stored ids are the caller's to reset";
  }
}

// Every operation, its service and operation names and its data exactly as written on
// the wire (docs/backend-protocol.md 1.2).
TEST_F(BrainCloudClientTest, OperationsWriteTheDocumentedRequests) {
  struct Case {
    // Takes the client as an argument, so most rows need no capture. The rows for creating and
    // finding lobbies capture the entry and search objects below by reference.
    std::function<void(Client&)> call;
    const char* service;
    const char* operation;
    // Compared as text, not as parsed JSON, so key order and number format matter too: the search
    // time must read 4.0, not 4.
    const char* data;
  };
  // Fields not set here are expected with their defaults on the wire, for example a rating of 50
  // and an empty team code.
  BrainCloud::LobbyEntry entry;
  entry.lobbyType = "playNow";
  entry.otherUserCxIds = {"55555:aaa-bbb-ccc-ddd:asdfjkl"};
  entry.isReady = true;
  // Extra data and settings are given as JSON text but go out as nested objects, not as quoted
  // strings.
  entry.extra = R"({"seatIndex":0,"tierID":"tier_1"})";
  entry.settings = R"({"roomName":"r","password":""})";
  // Only the algorithm and the filter are set, so the single step and the 4 seconds expected below
  // are defaults.
  BrainCloud::LobbySearch search;
  search.algo = R"({"strategy":"ranged-absolute","alignment":"center","ranges":[1000]})";
  search.filter = R"({"password":""})";
  // The rows also pin how missing values are written. Empty script data becomes {}, an absent shop
  // id and empty new item data become null, and an empty list of users becomes []. An empty
  // picture address, by contrast, stays an empty string. Negative versions such as -1 and -2 go
  // out unchanged.
  const Case cases[] = {
      {[](Client& c) { c.identity().AttachEmail("e@x.y", "pw"); }, "identity", "ATTACH",
       R"({"type":"Email","externalId":"e@x.y","authenticationToken":"pw"})"},
      {[](Client& c) { c.identity().AttachNonLoginUniversalId("p-1"); }, "identity",
       "ATTACH_NON_LOGIN_UNIVERSAL", R"({"externalId":"p-1"})"},
      {[](Client& c) { c.playerState().UpdateName("Sara"); }, "playerState", "UPDATE_NAME",
       R"({"playerName":"Sara"})"},
      {[](Client& c) { c.playerState().UpdatePictureUrl(""); }, "playerState", "UPDATE_PICTURE_URL",
       R"({"pictureUrl":""})"},
      {[](Client& c) {
         // The caller passes only the inner object, and the client wraps it under
         // summaryFriendData.
         c.playerState().UpdateSummaryFriendData(R"({"shortCode":"X","avatarIndex":2})");
       },
       "playerState", "UPDATE_SUMMARY_FRIEND_DATA",
       R"({"summaryFriendData":{"shortCode":"X","avatarIndex":2}})"},
      {[](Client& c) { c.scripts().Run("/root/events/cups/cups_loadConfig", ""); }, "script", "RUN",
       R"({"scriptName":"/root/events/cups/cups_loadConfig","scriptData":{}})"},
      {[](Client& c) {
         // Script data reaches the wire with the caller's own keys, spelling and order, since the
         // script on the server reads them by name.
         c.scripts().Run("root/events/room/room_invite",
                         R"({"lobbyID":"L","senderID":"S","recieverID":"R","seatIndex":1})");
       },
       "script", "RUN",
       R"({"scriptName":"root/events/room/room_invite","scriptData":{"lobbyID":"L","senderID":"S","recieverID":"R","seatIndex":1}})"},
      {[](Client& c) {
         // Values keep their JSON type: the port is a string here and must stay quoted.
         c.entities().Create("lobbiesUserData", R"({"lobbyId":"L","port":"9000"})",
                             R"({"other":0})", 1800000, true);
       },
       "entity", "CREATE",
       R"({"entityType":"lobbiesUserData","data":{"lobbyId":"L","port":"9000"},"acl":{"other":0},"timeToLive":1800000,"isOwned":true})"},
      {[](Client& c) { c.entities().Read("currentLobbies", "e-1"); }, "entity", "READ",
       R"({"entityType":"currentLobbies","entityId":"e-1"})"},
      {[](Client& c) { c.entities().Update("t", "e-1", -1, R"({"a":1})", R"({"other":1})", 0); },
       "entity", "UPDATE",
       R"({"entityType":"t","entityId":"e-1","version":-1,"data":{"a":1},"acl":{"other":1},"timeToLive":0})"},
      {[](Client& c) { c.entities().Delete("t", "e-1", 3); }, "entity", "DELETE",
       R"({"entityType":"t","entityId":"e-1","version":3})"},
      {[](Client& c) {
         // The paging context is passed through whole, so page numbers, search and sort criteria
         // are the caller's to build.
         c.entities().GetPage(
             "onlinePlayers",
             R"({"pagination":{"rowsPerPage":100,"pageNumber":1},"searchCriteria":{},"sortCriteria":{"createdAt":-1}})");
       },
       "entity", "GET_PAGE",
       R"({"entityType":"onlinePlayers","context":{"pagination":{"rowsPerPage":100,"pageNumber":1},"searchCriteria":{},"sortCriteria":{"createdAt":-1}}})"},
      {[](Client& c) { c.entities().DeleteByCriteria("lobbiesUserData", R"({"ownerId":"P"})"); },
       "entity", "DELETE_BY_CRITERIA",
       R"({"entityType":"lobbiesUserData","deleteCriteria":{"ownerId":"P"}})"},
      {[&](Client& c) { c.lobbies().CreateLobby(entry); }, "lobby", "CREATE_LOBBY",
       R"({"lobbyType":"playNow","rating":50,"otherUserCxIds":["55555:aaa-bbb-ccc-ddd:asdfjkl"],"isReady":true,"extraJson":{"seatIndex":0,"tierID":"tier_1"},"teamCode":"","settings":{"roomName":"r","password":""}})"},
      {[&](Client& c) { c.lobbies().FindOrCreateLobby(entry, search); }, "lobby",
       "FIND_OR_CREATE_LOBBY",
       R"({"lobbyType":"playNow","rating":50,"maxSteps":1,"algo":{"strategy":"ranged-absolute","alignment":"center","ranges":[1000]},"filterJson":{"password":""},"searchSeconds":4.0,"otherUserCxIds":["55555:aaa-bbb-ccc-ddd:asdfjkl"],"settings":{"roomName":"r","password":""},"isReady":true,"extraJson":{"seatIndex":0,"tierID":"tier_1"},"teamCode":""})"},
      {[](Client& c) { c.lobbies().JoinLobby("L", true, R"({"password":"pw"})", "team_2", {}); },
       "lobby", "JOIN_LOBBY",
       R"({"lobbyId":"L","isReady":true,"extraJson":{"password":"pw"},"teamCode":"team_2","otherUserCxIds":[]})"},
      {[](Client& c) { c.lobbies().LeaveLobby("L"); }, "lobby", "LEAVE_LOBBY",
       R"({"lobbyId":"L"})"},
      {[](Client& c) { c.lobbies().GetLobbyData("L"); }, "lobby", "GET_LOBBY_DATA",
       R"({"lobbyId":"L"})"},
      {[](Client& c) { c.lobbies().UpdateSettings("L", R"({"isFreePlay":1})"); }, "lobby",
       "UPDATE_SETTINGS", R"({"lobbyId":"L","settings":{"isFreePlay":1}})"},
      {[](Client& c) { c.lobbies().UpdateReady("L", true, R"({"seatIndex":0})"); }, "lobby",
       "UPDATE_READY", R"({"lobbyId":"L","isReady":true,"extraJson":{"seatIndex":0}})"},
      {[](Client& c) { c.lobbies().RemoveMember("L", "cx-2"); }, "lobby", "REMOVE_MEMBER",
       R"({"lobbyId":"L","cxId":"cx-2"})"},
      {[](Client& c) { c.events().GetEvents(); }, "event", "GET_EVENTS", "{}"},
      {[](Client& c) { c.events().DeleteIncomingEvent("ev-1"); }, "event", "DELETE_INCOMING",
       R"({"evId":"ev-1"})"},
      {[](Client& c) {
         // Several ids go out in one request as an array under evIds, while the single delete
         // above uses evId.
         c.events().DeleteIncomingEvents({"ev-1", "ev-2"});
       },
       "event", "DELETE_INCOMING_EVENTS", R"({"evIds":["ev-1","ev-2"]})"},
      {[](Client& c) {
         c.catalog().GetCatalogItemsPage(
             R"({"pagination":{"pageNumber":2},"searchCriteria":{},"sortCriteria":{"defId":1}})");
       },
       "catalog", "GET_CATALOG_ITEMS_PAGE",
       R"({"context":{"pagination":{"pageNumber":2},"searchCriteria":{},"sortCriteria":{"defId":1}}})"},
      {[](Client& c) { c.appStore().GetSalesInventory("googlePlay", R"({"userCurrency":"USD"})"); },
       "appStore", "GET_SALES_INVENTORY",
       R"({"platform":"googlePlay","priceInfoCriteria":{"userCurrency":"USD"}})"},
      {[](Client& c) { c.userItems().PurchaseUserItem("avatar_03", 2, std::nullopt, true); },
       "userItems", "PURCHASE_USER_ITEM",
       R"({"defId":"avatar_03","quantity":2,"shopId":null,"includeDef":true})"},
      {[](Client& c) { c.userItems().UseUserItem("item-9", -1, "", false); }, "userItems",
       "USE_USER_ITEM",
       R"({"itemId":"item-9","version":-1,"newItemData":null,"includeDef":false})"},
      {[](Client& c) { c.gamification().ReadXpLevelsMetaData(); }, "gamification", "READ_XP_LEVELS",
       "{}"},
      {[](Client& c) { c.tournaments().GetTournamentStatus("lb_highestWeeklyCupPoints", -1); },
       "tournament", "GET_TOURNAMENT_STATUS",
       R"({"leaderboardId":"lb_highestWeeklyCupPoints","versionId":-1})"},
      {[](Client& c) {
         c.tournaments().JoinTournament("lb_highestWeeklyCupPoints", "weeklyCup", 0);
       },
       "tournament", "JOIN_TOURNAMENT",
       R"({"leaderboardId":"lb_highestWeeklyCupPoints","tournamentCode":"weeklyCup","initialScore":0})"},
      {[](Client& c) { c.leaderboards().GetGlobalLeaderboardVersions("lb_x"); }, "leaderboard",
       "GET_GLOBAL_LEADERBOARD_VERSIONS", R"({"leaderboardId":"lb_x"})"},
      {[](Client& c) {
         // The request is built from the arguments in order: start index 0, end index 3, version
         // -2. The sort order is an enum in code but is written as text.
         c.leaderboards().GetGlobalLeaderboardPageByVersion(
             "lb_x", BrainCloud::SortOrder::HighToLow, 0, 3, -2);
       },
       "leaderboard", "GET_GLOBAL_LEADERBOARD_PAGE",
       R"({"leaderboardId":"lb_x","sort":"HIGH_TO_LOW","startIndex":0,"endIndex":3,"versionId":-2})"},
      {[](Client& c) {
         // The view takes counts before and after instead of a start and an end index.
         c.leaderboards().GetGlobalLeaderboardView("lb_x", BrainCloud::SortOrder::LowToHigh, 0, 0);
       },
       "leaderboard", "GET_GLOBAL_LEADERBOARD_VIEW",
       R"({"leaderboardId":"lb_x","sort":"LOW_TO_HIGH","beforeCount":0,"afterCount":0})"},
      {[](Client& c) { c.chat().ChannelConnect("10001:gl:global", 50); }, "chat", "CHANNEL_CONNECT",
       R"({"channelId":"10001:gl:global","maxReturn":50})"},
      {[](Client& c) { c.chat().ChannelDisconnect("10001:gl:global"); }, "chat",
       "CHANNEL_DISCONNECT", R"({"channelId":"10001:gl:global"})"},
      {[](Client& c) {
         // The message content is JSON text that is nested as an object, and the last argument
         // becomes recordInHistory.
         c.chat().PostChatMessage("10001:gl:global", R"({"userData":{},"message":"hi"})", true);
       },
       "chat", "POST_CHAT_MESSAGE",
       R"({"channelId":"10001:gl:global","content":{"userData":{},"message":"hi"},"recordInHistory":true})"},
      {[](Client& c) { c.friends().GetPresenceOfFriends(true); }, "presence",
       "GET_PRESENCE_OF_FRIENDS", R"({"includeOffline":true})"},
      {[](Client& c) { c.friends().RemoveFriends({"p-2"}); }, "friend", "REMOVE_FRIENDS",
       R"({"profileIds":["p-2"]})"},
      {[](Client& c) { c.friends().FindUsersByExactName("Sara", 10); }, "friend",
       "FIND_USERS_BY_EXACT_NAME", R"({"searchText":"Sara","maxResults":10})"},
      {[](Client& c) { c.push().RegisterDeviceToken("googlePlay", "tok"); }, "pushNotification",
       "REGISTER_DEVICE_TOKEN", R"({"platform":"googlePlay","deviceToken":"tok"})"},
      {[](Client& c) { c.push().DeregisterDeviceToken("googlePlay", "tok"); }, "pushNotification",
       "DEREGISTER_DEVICE_TOKEN", R"({"platform":"googlePlay","deviceToken":"tok"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.service) + "/" + c.operation);
    // Empties the record, so that the count and the index below refer to this row alone.
    fake->ClearCalls();
    c.call(*client);
    // No frame has been run since the call, so the request must reach the fake during the call
    // itself, and only the answer waits. An assertion, because the next line reads the first
    // element.
    ASSERT_EQ(fake->Calls().size(), 1u);
    const auto& call = fake->Calls()[0];
    EXPECT_EQ(call.service, c.service);
    EXPECT_EQ(call.operation, c.operation);
    EXPECT_EQ(call.dataText, c.data);
    // Every request has to carry the app id, whatever its service.
    EXPECT_EQ(call.appId, FakeBrainCloud::kAppId);
  }
}

// An upload reports twice. The callbacks of the call say whether it started and give the upload
// id, and the callbacks set on the file service report how it ended, using that same id.
TEST_F(BrainCloudClientTest, AnUploadStartsThenReportsItsEndThroughTheClientCallbacks) {
  testing_support::TempFolder temp;
  testing_support::WriteFile(temp.File("note.mp3"), "ID3-bytes");
  std::vector<std::string> events;
  // Set once and used for all three uploads below. The events list is captured by reference and
  // therefore has to outlive them.
  client->files().SetUploadCallbacks(
      [&](const std::string& id, const std::string& json) {
        // The parameter hides the json alias, but a name before :: is looked up only among types,
        // namespaces and templates, so json::parse still finds the alias while the argument is the
        // text.
        events.push_back(
            "done " + id + " " +
            json::parse(json)["data"]["fileDetails"]["downloadUrl"].get<std::string>());
      },
      [&](const std::string& id, int, int reason, const std::string&) {
        events.push_back("failed " + id + " " + std::to_string(reason));
      });
  fake->Respond("file", "UPLOAD_FILE",
                BrainCloudAnswer::Ok(R"({"fileDetails":{"downloadUrl":"http://f/note.mp3"}})"));
  Outcome started;
  client->files().UploadFile("ChatAudio", "note.mp3", true, true, temp.File("note.mp3"),
                             Ok(started), Fail(started));
  // Enough frames for both stages, the start and the end of the transfer.
  Frames(4);
  ASSERT_EQ(started.successes, 1);
  auto details = json::parse(started.response)["data"]["fileDetails"];
  EXPECT_EQ(details["uploadId"], "upload-1");
  ASSERT_EQ(events, std::vector<std::string>{"done upload-1 http://f/note.mp3"});
  auto sent = fake->LastCall("file", "UPLOAD_FILE")->Data();
  EXPECT_EQ(sent["cloudPath"], "ChatAudio");
  // The 9 bytes of "ID3-bytes" make exactly 12 base64 characters, so the content has no padding.
  EXPECT_EQ(sent["fileSize"], 9);
  EXPECT_EQ(sent["content"], "SUQzLWJ5dGVz");  // base64 of the file

  // A refusal by the server comes after the upload has started, so it is reported through the
  // shared failure callback under the next id, upload-2.
  fake->Respond("file", "UPLOAD_FILE", BrainCloudAnswer::Fail(403, 40429));
  client->files().UploadFile("chatPhoto", "p.jpg", true, true, temp.File("note.mp3"));
  Frames(4);
  EXPECT_EQ(events.back(), "failed upload-2 40429");

  Outcome missing;
  // The file does not exist, so the call itself fails with 90000. No upload has begun, and the
  // list of events stays at two.
  client->files().UploadFile("chatPhoto", "p.jpg", true, true, temp.File("none.jpg"), Ok(missing),
                             Fail(missing));
  Frames(2);
  EXPECT_EQ(missing.reasonCode, 90000);
  EXPECT_EQ(events.size(), 2u) << "an upload that never started reports no end";
}

}  // namespace
