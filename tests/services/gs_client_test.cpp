/*
 * Tests the GS client against a fake transport that records calls and answers them by rule: the
 * JSON sent, the errors handed back, time limits, sign-in, pushed messages and reconnecting. A
 * request is recorded by the time Send returns, so its body can be checked at once, whereas
 * answers and pushed messages reach their callbacks only when frames run. Each test gets a fresh
 * fake and client, which is why request ids can be expected to start at 1. Bodies are compared as
 * exact text, so the order of keys is part of what is checked.
 */
#include "services/gs/client.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/gs_data.h"
#include "support/engine_fixture.h"
#include "support/fake_gs.h"
#include "support/fake_websocket.h"

namespace {

using GS::EventRequest;
using GS::RequestData;
using GS::Response;
using testing_support::FakeGS;
using testing_support::GSAnswer;
using json = nlohmann::json;

class GSClientTest : public testing_support::EngineTest {
 protected:
  GSClientTest() : fake(FakeGS::Create(engine())), client(fake->Install(engine())) {}

  // Sends and runs frames until the answer; the answer and how many came.
  std::pair<Response, int> Answer(const EventRequest& request, int frames = 2) {
    // The count tells a missing answer (0) from a repeated one (2). The callback refers to this
    // local, so frames must be large enough for the answer to come before the method returns.
    std::pair<Response, int> out{{}, 0};
    client->Send(request, [&out](const Response& r) { out.first = r, ++out.second; });
    Frames(frames);
    return out;
  }
  void SignIn() {
    client->Authenticate("player", "pw", RequestData(), {});
    Frames(3);
    // A failed ASSERT returns from SignIn only, not from the test that called it; the test is
    // still marked as failed.
    ASSERT_TRUE(client->IsAuthenticated());
  }

  // Must stay declared before client: members are initialized in order of declaration, and client
  // is made by calling Install on fake.
  std::shared_ptr<FakeGS> fake;
  std::shared_ptr<GS::Client> client;
};

TEST_F(GSClientTest, EventAttributesTravelWithTheirTypes) {
  // Holds a function instead of a value because Set is overloaded by type, so each case picks its
  // overload by the argument it passes.
  struct Case {
    const char* name;
    std::function<void(EventRequest&)> set;
    const char* attributes;
  };
  RequestData object;
  object.Set("seatIndex", 2).Set("password", "typed pw");
  RequestData nested;
  nested.Set("roomInfo", object).Set("flags", std::vector<int32_t>{1, 0});
  // Keys keep the order in which they were first set. In the last case "b" is set to "x", then "a"
  // to 1, then "b" to "y": the second "b" replaces the value but keeps its first place, giving
  // {"b":"y","a":1}. An empty list is still written, as [].
  const Case cases[] = {
      {"text", [](EventRequest& r) { r.Set("challengeID", "ch-1"); }, R"({"challengeID":"ch-1"})"},
      {"number", [](EventRequest& r) { r.Set("cardHandIndex", 3); }, R"({"cardHandIndex":3})"},
      {"text list", [](EventRequest& r) { r.Set("states", std::vector<std::string>{"ISSUED"}); },
       R"({"states":["ISSUED"]})"},
      {"number list",
       [](EventRequest& r) {
         r.Set("selectedProjects", std::vector<int32_t>{0, 2});
       },
       R"({"selectedProjects":[0,2]})"},
      {"empty number list",
       [](EventRequest& r) { r.Set("lostPriorities", std::vector<int32_t>{}); },
       R"({"lostPriorities":[]})"},
      {"object, keys in order", [&](EventRequest& r) { r.Set("roomInfo", object); },
       R"({"roomInfo":{"seatIndex":2,"password":"typed pw"}})"},
      {"nested object", [&](EventRequest& r) { r.Set("data", nested); },
       R"({"data":{"roomInfo":{"seatIndex":2,"password":"typed pw"},"flags":[1,0]}})"},
      {"several, in order", [](EventRequest& r) { r.Set("b", "x").Set("a", 1).Set("b", "y"); },
       R"({"b":"y","a":1})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, Calls() would still hold the calls of earlier cases, and both the size check
    // and Calls()[0] would be wrong from the second case on.
    fake->ClearCalls();
    EventRequest request("action_playCard");
    c.set(request);
    client->Send(request, {});
    ASSERT_EQ(fake->Calls().size(), 1u);
    const auto& call = fake->Calls()[0];
    EXPECT_EQ(call.type, "event");
    // The request id is taken from the recorded call, because the client is shared by all the
    // cases and its ids go on counting.
    EXPECT_EQ(call.body, R"({"type":"event","requestId":")" + call.requestId +
                             R"(","eventKey":"action_playCard","attributes":)" + c.attributes +
                             "}");
  }
}

TEST_F(GSClientTest, AnswersCarryErrorsAndScriptDataAsDataObjects) {
  fake->RespondEvent("action_GetRoomsList",
                     GSAnswer::ScriptData(
                         R"({"Rooms":[{"challengeID":"c-1","scores":[3,4]},{"challengeID":"c-2"}],)"
                         R"("keys":["a","b"],"roomInfo":{"playSpeed":10},"count":2})"));
  auto [ok, n] = Answer(EventRequest("action_GetRoomsList"));
  ASSERT_EQ(n, 1);
  EXPECT_FALSE(ok.HasErrors());
  // Errors gives null when the answer has none, so a caller can test the pointer alone.
  EXPECT_EQ(GS::Errors(ok), nullptr);
  auto data = GS::ScriptData(ok);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->GetInt("count"), 2);
  auto rooms = data->GetGSDataList("Rooms");
  ASSERT_TRUE(rooms);
  ASSERT_EQ(rooms->size(), 2u);
  EXPECT_EQ((*rooms)[1]->GetString("challengeID"), "c-2");
  EXPECT_EQ(*(*rooms)[0]->GetIntList("scores"), (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(*data->GetStringList("keys"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(data->GetGSData("roomInfo")->GetInt("playSpeed"), 10);
  // Reading a value as the wrong kind gives null: "count" holds the number 2, not an object.
  EXPECT_EQ(data->GetGSData("count"), nullptr);

  struct Case {
    const char* name;
    GSAnswer answer;
    const char* errors;
  };
  // A failure to connect takes the same shape as a server error: the transport's text becomes
  // "message" beside "error":"connection". Callers can therefore handle both through HasErrors and
  // ErrorsJson.
  const Case cases[] = {
      {"server's own code", GSAnswer::Errors(R"({"VANTREL_ERROR":{"code":413}})"),
       R"({"VANTREL_ERROR":{"code":413}})"},
      {"any other error", GSAnswer::Errors(R"({"authentication":"NOTAUTHORIZED"})"),
       R"({"authentication":"NOTAUTHORIZED"})"},
      {"no connection", GSAnswer::NoAnswer("Cannot connect to destination host"),
       R"({"error":"connection","message":"Cannot connect to destination host"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new rule for the same event replaces the one before it, which lets every case, and the
    // check after the loop, use action_bid.
    fake->RespondEvent("action_bid", c.answer);
    auto [r, count] = Answer(EventRequest("action_bid"));
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(r.HasErrors());
    EXPECT_EQ(r.ErrorsJson(), c.errors);
    EXPECT_EQ(GS::Errors(r)->JSON(), c.errors);
  }
  fake->RespondEvent("action_bid", GSAnswer::Errors(R"({"VANTREL_ERROR":{"code":7}})"));
  auto seven = Answer(EventRequest("action_bid")).first;
  EXPECT_EQ(GS::Errors(seven)->GetGSData("VANTREL_ERROR")->GetInt("code"), 7);
}

TEST_F(GSClientTest, UnansweredRequestsTimeOutWithTheDefaultOrTheirOwnLimit) {
  struct Case {
    int64_t millis;
    double before, after;
  };
  // before and after are spans of engine time that add up. With 0 the default of 15 s applies:
  // still open at 14.9 s, timed out by 15.1 s. With 500 the request is open at 0.45 s and over by
  // 0.55 s, and 30000 shows that a request's own limit may also be longer than the default.
  const Case cases[] = {{0, 14.9, 0.2}, {500, 0.45, 0.1}, {30000, 29.9, 0.2}};
  ASSERT_EQ(client->DefaultTimeoutSeconds(), 15);
  // Hold keeps the request open without an answer, so just the client's own time limit can end it.
  fake->RespondEvent("action_ArenaJoin", GSAnswer::Hold());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.millis);
    int answers = 0;
    Response got;
    client->Send(EventRequest("action_ArenaJoin"), c.millis,
                 [&](const Response& r) { got = r, ++answers; });
    Advance(c.before);
    EXPECT_EQ(answers, 0);
    Advance(c.after);
    ASSERT_EQ(answers, 1);
    EXPECT_EQ(got.ErrorsJson(), R"({"error":"timeout"})");
    fake->ReleaseHeld(GSAnswer::ScriptData("{}"));  // too late: ignored
    Advance(0.5);
    EXPECT_EQ(answers, 1);
  }
}

TEST_F(GSClientTest, AuthenticationKeepsTheSessionTellsListenersAndOpensMessages) {
  std::vector<std::string> heard;
  // Two listeners are added so that the order of calls can be checked: they hear the sign-in in
  // the order they were added.
  client->AddAuthenticatedListener([&](const std::string& id) { heard.push_back("first " + id); });
  client->AddAuthenticatedListener([&](const std::string& id) { heard.push_back("second " + id); });
  RequestData script;
  script.Set("resetPassword", RequestData().Set("type", 0).Set("email", "a@b.c"));
  Response answer;
  client->Authenticate("", "", script, [&](const Response& r) { answer = r; });
  // Checked before any frame runs, since the body is fixed when the request is sent. An empty user
  // name and password are still written out instead of being left off.
  EXPECT_EQ(fake->LastCall("authentication")->body,
            R"({"type":"authentication","requestId":"1","userName":"","password":"",)"
            R"("scriptData":{"resetPassword":{"type":0,"email":"a@b.c"}}})");
  Frames(3);
  EXPECT_EQ(heard, (std::vector<std::string>{"first gs-user-1", "second gs-user-1"}));
  EXPECT_EQ(client->UserId(), "gs-user-1");
  EXPECT_EQ(GS::Body(answer).GetString("authToken"), "gs-session-1");
  EXPECT_EQ(fake->messagesSession(), "gs-session-1");
  EXPECT_TRUE(client->MessagesConnected());
  client->Send(EventRequest("action_loadInbox"), {});
  EXPECT_EQ(fake->LastCall("event")->session, "gs-session-1");
  // The session goes out with requests and opens the message socket, but its value must not turn
  // up in the log.
  EXPECT_FALSE(LogContains("gs-session-1"));

  fake->Respond("authentication", GSAnswer::Errors(R"({"DETAILS":"UNRECOGNISED"})"));
  client->Reset();
  EXPECT_FALSE(client->IsAuthenticated());
  // Reset has to close the message socket as well as forget the session, or messages for the old
  // player could still come in.
  EXPECT_FALSE(fake->messagesSocket()->closeCalls().empty());
  client->Authenticate("x", "y", RequestData(), {});
  Frames(3);
  EXPECT_FALSE(client->IsAuthenticated()) << "a refused sign-in keeps no session";
  // Still the two entries of the first sign-in: a refused one tells no listener.
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(GSClientTest, ScriptMessagesReachListenersByExtensionCodeInOrder) {
  SignIn();
  std::vector<std::string> log;
  // Without a code the listener hears script messages whatever their extCode, but not
  // challengeDrawn, which is another message type. It was added first, so its line comes before
  // that of the listener with a matching code.
  client->AddScriptMessageListener(
      [&](const GS::Message& m) { log.push_back("all:" + m.extCode); });
  // The id is kept so that this one listener can be removed later. Its body dereferences both
  // numbers without a check, so a payload of {} must never reach it: the pushes with {} below
  // either have another code or come after the removal.
  const int emoji = client->AddScriptMessageListener("receivedTEmoji", [&](const GS::Message& m) {
    auto d = GS::Data(m);
    log.push_back("emoji:" + std::to_string(*d->GetInt("emojiIndex")) + ">" +
                  std::to_string(*d->GetInt("targetIndex")));
  });
  client->AddScriptMessageListener("YouWereKicked",
                                   [&](const GS::Message&) { log.push_back("kicked"); });
  // For this message type Data gives the nested "challenge" object, which is why challengeId is
  // read directly from it.
  client->AddMessageListener("challengeDrawn", [&](const GS::Message& m) {
    log.push_back("drawn:" + *GS::Data(m)->GetString("challengeId"));
  });

  ASSERT_TRUE(fake->PushScriptMessage("receivedTEmoji",
                                      R"({"emojiIndex":4,"senderIndex":0,"targetIndex":2})"));
  ASSERT_TRUE(fake->PushScriptMessage("receivedtemoji", "{}"));  // other letter case
  ASSERT_TRUE(fake->PushScriptMessage("YouWereKicked", "{}"));
  ASSERT_TRUE(fake->PushMessage("challengeDrawn",
                                R"({"messageId":"m-9","challenge":{"challengeId":"ch-3"}})"));
  EXPECT_TRUE(log.empty()) << "delivered on the main thread's next drain";
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"all:receivedTEmoji", "emoji:4>2", "all:receivedtemoji",
                                           "all:YouWereKicked", "kicked", "drawn:ch-3"}));

  log.clear();
  client->RemoveListener(emoji);
  fake->PushScriptMessage("receivedTEmoji", "{}");
  Frames(1);
  // Removing the listener for the code leaves the general one in place.
  EXPECT_EQ(log, std::vector<std::string>{"all:receivedTEmoji"});
}

// Fields of the wrong kind in a pushed message read as empty: the message still reaches
// the listeners of its type, and nothing throws (a message id that was an object ended
// the program).
TEST_F(GSClientTest, AMessageWithFieldsOfTheWrongKindIsReadWithoutThem) {
  SignIn();
  std::vector<std::string> log;
  // The brackets and the bar make empty fields visible: a message with neither id nor code is
  // logged as "[|]".
  client->AddScriptMessageListener(
      [&](const GS::Message& m) { log.push_back("[" + m.messageId + "|" + m.extCode + "]"); });
  ASSERT_TRUE(fake->PushMessage("scriptMessage",
                                R"({"messageId":{"challengeID":"c-1"},"extCode":7,"data":{}})"));
  ASSERT_TRUE(fake->PushMessage("scriptMessage", R"({"messageId":["m"],"extCode":null})"));
  // A well-formed message comes last to show that the malformed ones before it did not stop
  // delivery.
  ASSERT_TRUE(fake->PushMessage("scriptMessage", R"({"messageId":"m-2","extCode":"Ok"})"));
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"[|]", "[|]", "[m-2|Ok]"}));
}

TEST_F(GSClientTest, ALostMessageSocketIsReportedAndReconnectsWhileSignedIn) {
  SignIn();
  std::vector<std::string> drops;
  client->AddDisconnectedListener([&](const std::string& why) { drops.push_back(why); });
  fake->DropMessages();
  Frames(1);
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_FALSE(client->MessagesConnected());
  EXPECT_TRUE(LogContains("message socket dropped"));
  // The client waits before it reconnects: 1.5 s after the drop there is still one socket, and a
  // second later there are two. A change to the delay has to stay between these points or move
  // them.
  Advance(1.5);
  EXPECT_EQ(fake->messageSocketsOpened(), 1);
  Advance(1);
  EXPECT_EQ(fake->messageSocketsOpened(), 2);
  // Opening a socket and being connected are separate steps, so one more frame runs before the
  // check.
  Frames(1);
  EXPECT_TRUE(client->MessagesConnected());

  client->Reset();
  // Five seconds is longer than the reconnect delay seen above, so a reconnect left pending by
  // Reset would show up as a third socket.
  Advance(5);
  EXPECT_EQ(fake->messageSocketsOpened(), 2) << "no reconnect once signed out";
  EXPECT_EQ(drops.size(), 1u) << "closing on purpose is no drop";
}

TEST_F(GSClientTest, ChallengeRequestsOfTheBackEndsOwnKind) {
  RequestData join;
  join.Set("seatIndex", 2).Set("password", "pw");
  client->ListChallenges("playNow", "ISSUED", 50, 0, {});
  // The caller's data goes under scriptData, apart from the request's own fields such as
  // challengeInstanceId, so the two sets of keys cannot clash.
  client->JoinChallenge("ch-7", join, {});
  ASSERT_EQ(fake->Calls().size(), 2u);
  EXPECT_EQ(fake->Calls()[0].body,
            R"({"type":"listChallenge","requestId":"1","shortCode":"playNow","state":"ISSUED",)"
            R"("entryCount":50,"offset":0})");
  EXPECT_EQ(fake->Calls()[1].body,
            R"({"type":"joinChallenge","requestId":"2","challengeInstanceId":"ch-7",)"
            R"("scriptData":{"seatIndex":2,"password":"pw"}})");

  // The list stands at the top level of the answer and not under scriptData, so it is read through
  // Body. Each instance then has a scriptData object of its own.
  fake->Respond("listChallenge",
                GSAnswer::Fields(R"({"challengeInstances":[{"challengeId":"ch-1","state":"ISSUED",)"
                                 R"("scriptData":{"chalStatus":3,"msgsPriorityCounter":12}}]})"));
  Response got;
  client->ListChallenges("arena", "ISSUED", 50, 0, [&](const Response& r) { got = r; });
  Frames(2);
  auto instances = GS::Body(got).GetGSDataList("challengeInstances");
  ASSERT_TRUE(instances);
  ASSERT_EQ(instances->size(), 1u);
  EXPECT_EQ((*instances)[0]->GetGSData("scriptData")->GetInt("msgsPriorityCounter"), 12);
}

TEST_F(GSClientTest, ARequestBeforeInitialisationAnswersWithAnError) {
  // Built directly instead of through Install, so it has a transport but was never initialized.
  GS::Client bare(engine(), fake);
  Response got;
  int n = 0;
  bare.Send(EventRequest("action_PlayNow"), [&](const Response& r) { got = r, ++n; });
  // Even this error waits for a frame. Callers can rely on the callback not running inside Send,
  // for example before they have stored what it needs.
  EXPECT_EQ(n, 0);
  Frames(2);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(got.ErrorsJson(), R"({"error":"notInitialised"})");
  // The request is refused inside the client, so the transport never sees it.
  EXPECT_TRUE(fake->Calls().empty());
}

}  // namespace
