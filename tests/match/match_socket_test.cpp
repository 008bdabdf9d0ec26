// The room-server socket end to end: a scripted server on a loopback web socket, the
// match flow's managers and a table double on the manual clock.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "account/json_data_fetcher.h"
#include "data/bcgs_data.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "foundation/general_events_holder.h"
#include "match/base_challenge_processor.h"
#include "match/challenge.h"
#include "match/game_data.h"
#include "match/gameplay_data.h"
#include "match/match_test_support.h"
#include "match/player.h"
#include "match/priority_msgs_queue.h"
#include "match/room_info.h"
#include "match/turn_based_service.h"
#include "services/locator.h"
#include "services/websocket.h"
#include "store/vgood.h"
#include "support/table_double.h"
#include "support/test_certificates.h"
#include "table/ui_game_play_manager.h"

namespace testing_support {
namespace {

// Runs the client against a real loopback web socket while its frames and time stay under the
// test's control. What the server sends is queued by the socket thread and changes the match only
// when a frame runs, so a test usually waits twice: on the server for what the network carries,
// and with Pump, Frames or Advance for what the client does with it. ConnectToRoom or StartGame
// comes first; after a reconnection `client` has to be set again, since each connection has its
// own record on the server.
class MatchSocketTest : public MatchFlowTest {
 protected:
  // A lobby whose room server is the scripted one, connected.
  void ConnectToRoom(const std::string& passcode = "pass-1234") {
    // The lobby gets the same address and pass code as the service made below. A resync builds its
    // new service from the lobby's RoomServerData, so the tests that drop the socket depend on
    // this lobby as much as on the first connection.
    auto data = std::make_shared<LobbyData>();
    data->GameType = GameType::playNow;
    lobbyLogic().CreateLobbyByGameType(data);
    lobbyLogic().LobbyInstance->ID = "lobby-1";
    lobbyLogic().LobbyInstance->RoomServerData = server.ServerData(passcode);
    lobbyLogic().TurnBasedService =
        std::make_shared<TurnBasedService>("", "lobby-1", server.ServerData(passcode));
    ASSERT_TRUE(server.WaitForClients(1));
    client = server.LastClient();
    // An accepted client has not sent CONNECT yet: the open is handled in a frame and CONNECT goes
    // out from there. Waiting on the server without running frames would never see it. Once this
    // has passed, CONNECT is the first text in the client's record.
    ASSERT_TRUE(Pump([&] { return server.CountOf(client, "CONNECT") == 1; }));
  }

  // Matchmaking found the room; the server starts the game and the game scene loads.
  void StartGame() {
    ConnectToRoom();
    manager().CreateChallengeInstance(GameType::playNow);
    auto room = JSONDataFetcher::JSONToRoomProp(BCGSData(TestRoomInfo(localId).dump()), "room-1");
    manager().OnMatchMakingInited(room, GameType::playNow, ChallengeStatus::Matching);
    server.Send(client, Json{{"event", "GameInited"},
                             {"challengeID", "room-1"},
                             {"date", engine::Clock::UtcNowMs()},
                             {"roomInfo", TestRoomInfo(localId)}});
    // The table appears only when the game scene has loaded, which takes frames. Tests use table()
    // without a null check after this.
    ASSERT_TRUE(Pump([&] { return table() != nullptr; }));
  }

  // Looked up at each call and not kept, because a resync can load the game scene anew, with a
  // table of its own. A pointer held across a resync could belong to the old scene.
  TableDouble* table() { return engine::FindObjectOfType<TableDouble>(); }
  BaseChallengeProcessor* processor() { return BaseChallengeProcessor::Instance(); }

  // The update's date is set back by `ageMs`: 21000 makes it 21 s old on arrival, and a negative
  // age puts its date ahead of the client's clock.
  void SendUpdate(int priority, Json subs, int64_t ageMs = 0) {
    server.Send(client, TestUpdate(priority, engine::Clock::UtcNowMs() - ageMs, std::move(subs)));
  }
  // Runs frames until the server has its `count`th client and that client's CONNECT (the
  // socket connects without waiting: its open is handled in a frame).
  bool PumpUntilConnected(size_t count) {
    return Pump([&] {
      return server.Clients().size() >= count &&
             server.CountOf(server.LastClient(), "CONNECT") == 1;
    });
  }
  // Waits until the client has queued the server's message, without running a frame.
  bool WaitForDelivery() { return manager().jobsQueue->WaitForJob(10); }

  // An event shown without a record counts as -1, so the result keeps one entry for each event
  // shown and an unexpected one makes a comparison fail instead of going unnoticed.
  std::vector<int> ShownPriorities() {
    std::vector<int> out;
    for (const auto& s : table()->shown) out.push_back(s.record ? s.record->priority : -1);
    return out;
  }

  ScriptedRoomServer server;
  // Which connection of the server the helpers send to and the checks read. It goes stale when the
  // socket drops; the tests then take LastClient() before they send or count again.
  int client = 0;
};

// The pass code has an unusual value here, so finding it in the log could only mean that the
// CONNECT text or the room data was logged.
TEST_F(MatchSocketTest, ConnectCarriesThePassCodeInTheEnvelopeAndNeverInTheLog) {
  ConnectToRoom("secret-pass-77");
  const auto text = server.ws().Received(client).front();
  // Compared as text and not as parsed JSON, which also fixes the order of the keys and the
  // compact form.
  EXPECT_EQ(text,
            "{\"service\":\"TurnBased\",\"op\":\"CONNECT\",\"profileId\":\"profile-0001\","
            "\"lobbyId\":\"lobby-1\",\"data\":{\"passcode\":\"secret-pass-77\"}}");
  EXPECT_EQ(lobbyLogic().TurnBasedService->ProfileID, localId);  // kept for later sends
  EXPECT_FALSE(LogContains("secret-pass-77"));
  EXPECT_TRUE(lobbyLogic().TurnBasedService->IsSocketAvailableAndOpen());

  lobbyLogic().TurnBasedService->CloseSocket();
  EXPECT_FALSE(lobbyLogic().TurnBasedService->IsSocketAvailableAndOpen());
  // A closed socket refuses the send and logs it. That differs from a socket still connecting,
  // where an operation is accepted and held until after CONNECT.
  EXPECT_FALSE(lobbyLogic().TurnBasedService->Send("GET_STATE", "{}"));
  EXPECT_TRUE(LogContains("can't send any messages, socket is null!"));
}

TEST_F(MatchSocketTest, AddressNamingASecureSchemeKeepsIt) {
  EXPECT_EQ(TurnBasedService::MakeUrl(RoomServerDTO("wss://rooms.example", "8667", "x")),
            "wss://rooms.example:8667");
  EXPECT_EQ(TurnBasedService::MakeUrl(RoomServerDTO("10.0.0.5", "8667", "x")),
            "ws://10.0.0.5:8667");
}

TEST_F(MatchSocketTest, ASecureAddressConnectsOverTls) {
  ScriptedRoomServer secure(true);
  // The factory must be in the locator before the service is made, because the service's
  // constructor already starts the first attempt. This one accepts the test certificate through
  // the CA file it is given.
  services::Locator::Set<services::IWebSocketFactory>(
      std::make_shared<services::BeastWebSocketFactory>(
          services::BeastWebSocketFactory::Options{TestCertificates::Get().caFile, ""}));
  RoomServerDTO address("wss://localhost", std::to_string(secure.port()), "tls-pass");
  lobbyLogic().TurnBasedService = std::make_shared<TurnBasedService>("", "lobby-1", address);
  EXPECT_EQ(lobbyLogic().TurnBasedService->url, "wss://localhost:" + std::to_string(secure.port()));
  // The checks ask `secure` and its own last client, since the fixture's `server` and `client`
  // take no part in this connection.
  ASSERT_TRUE(secure.WaitForClients(1));
  ASSERT_TRUE(Pump([&] { return secure.CountOf(secure.LastClient(), "CONNECT") == 1; }));
  EXPECT_EQ(secure.LastData(secure.LastClient(), "CONNECT")->dump(), "{\"passcode\":\"tls-pass\"}");
}

// Compares the dumped data, so a reordered key fails just as a wrong value does. Enums travel in
// two forms: bids and colours as names such as "Hukum" and "Spade", the cheating type as a number,
// here 2. The emoji with the ID tEmojie_04 is expected as emojiIndex 4.
TEST_F(MatchSocketTest, EachOperationSendsItsDataInTheGivenKeyOrder) {
  ConnectToRoom();
  manager().CreateChallengeInstance(GameType::playNow);
  processor()->Initialize(
      JSONDataFetcher::JSONToRoomProp(BCGSData(TestRoomInfo(localId).dump()), "room-1"),
      ChallengeStatus::Playing);
  auto& logic = lobbyLogic();
  VGood emoji;
  emoji.ID = "tEmojie_04";
  emoji.Name = "Tomato";
  CheatingData cheat;
  cheat.CheatCallerIndex = 1;
  cheat.CheatingType = CheatingType::MA_DAQQ_B_HUKUM;
  cheat.CheatTrickIndex = 3;
  cheat.CheatCardIndex = 17;
  cheat.ProofCardIndex = -1;
  const std::string cheatData =
      "{\"cheatCallerIndex\":1,\"cheaterIndex\":0,\"cheatingType\":2,\"cheatTrickIndex\":3,"
      "\"cheatCardIndex\":17,\"proofCardIndex\":-1}";
  // Starts at -1, which is no seat, so the check for 0 at the end also proves that the delegate
  // was called. Its seat is the one sent as senderIndex, which the caller does not pass in.
  int delegateSeat = -1;
  struct Case {
    std::function<void()> send;
    std::string op;
    std::string data;
  } cases[] = {
      {[&] { logic.SendBidSubmit(BiddingType::Hukum, CardColor::Spade); }, "SUBMIT_BIDDING",
       "{\"biddingType\":\"Hukum\",\"hukumColor\":\"Spade\"}"},
      {[&] {
         logic.SendCardPlaySubmit(3, {1, 3});
       },
       "SUBMIT_CARD_PLAY", "{\"cardHandIndex\":3,\"selectedProjects\":[1,3]}"},
      {[&] { logic.SendTEmojie(emoji, 2, [&](const auto&, int seat) { delegateSeat = seat; }); },
       "SUBMIT_INTERACTION",
       "{\"type\":\"tEmojie\",\"emojiIndex\":4,\"senderIndex\":0,\"targetIndex\":2}"},
      {[&] { logic.SendExpression(InteractionType::fEmojie, "exp_9", nullptr); },
       "SUBMIT_INTERACTION", "{\"type\":\"fEmojie\",\"expressionID\":\"exp_9\",\"senderIndex\":0}"},
      {[&] { logic.SendSawaSubmit(0); }, "SUBMIT_SAWA", "{\"sawaTaker\":0}"},
      {[&] { logic.SendCheatCalled(2); }, "SUBMIT_CHEAT_CALL", "{\"cheatCallerIndex\":2}"},
      {[&] { logic.SendCheatUpdate(cheat); }, "SUBMIT_CHEAT_UPDATE", cheatData},
      {[&] { logic.SendKaydhaSubmit(cheat); }, "SUBMIT_KAYDHA", cheatData},
      {[&] { logic.TurnBasedService->ForceStopRoom(); }, "FORCE_STOP_ROOM", "{}"},
      {[&] { logic.SendLeaveGame(true, true); }, "LEAVE_GAME", "{}"},
  };
  // The server's record begins with CONNECT, so the first case waits for 2 texts and the tenth for
  // 11. Waiting for the exact count is what makes the last envelope belong to the case just sent,
  // and not to the one before it.
  size_t sent = 1;  // CONNECT
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op);
    c.send();
    ++sent;
    ASSERT_TRUE(server.ws().WaitFor([&] { return server.ws().Received(client).size() >= sent; }));
    const Json last = server.Envelopes(client).back();
    EXPECT_EQ(last["op"], c.op);
    EXPECT_EQ(last["data"].dump(), c.data);
  }
  EXPECT_EQ(delegateSeat, 0);
}

// The caller asks for Pass each time, and the stage and the offered options decide the word sent.
// In stage 2 an offered Wala is used even though Pass is offered too, and Waraq is used where it
// is the one on offer; in stage 1 Pass stays Pass.
TEST_F(MatchSocketTest, PassInTheSecondBiddingRoundIsSentAsWalaOrWaraq) {
  ConnectToRoom();
  manager().CreateChallengeInstance(GameType::playNow);
  processor()->Initialize(
      JSONDataFetcher::JSONToRoomProp(BCGSData(TestRoomInfo(localId).dump()), "room-1"),
      ChallengeStatus::Bidding);
  // Points at the challenge's own bidding data, so the stage and options written in the loop are
  // what Req_Bid reads.
  auto bidding = processor()->GetChallenge()->BiddingData;
  struct Case {
    int stage;
    std::vector<std::string> options;
    std::string sent;
  } cases[] = {{2, {"Pass", "Wala", "Hukum"}, "Wala"},
               {2, {"Waraq", "Sun"}, "Waraq"},
               {1, {"Pass"}, "Pass"}};
  size_t sent = 1;
  for (const auto& c : cases) {
    bidding->StageNumber = c.stage;
    bidding->AvailableOptions = c.options;
    bool called = false;
    // The callback is checked with no frame and no wait in between: it must have run by the time
    // Req_Bid returns, without an answer from the server.
    processor()->Req_Bid(BiddingType::Pass, CardColor::None, [&] { called = true; });
    EXPECT_TRUE(called);
    ++sent;
    ASSERT_TRUE(server.ws().WaitFor([&] { return server.ws().Received(client).size() >= sent; }));
    EXPECT_EQ(server.Envelopes(client).back()["data"]["biddingType"], c.sent);
  }
}

// One update carries all the sub-events, and the order of its keys must not matter. The table
// shows them in one fixed order, with a pause between them. Names can differ on the way: the key
// TurnCardPlayed is shown as CardTurnPlayed.
TEST_F(MatchSocketTest, AllFourteenSubEventsReplayInTheFixedOrderOnTheMainThread) {
  StartGame();
  const auto mainThread = std::this_thread::get_id();
  // The sub-events in scrambled key order.
  Json subs = Json::object();
  std::vector<std::string> scrambled = SubEventKeys();
  // Reversed and then rotated by five, so that neither the fixed order nor its plain reverse is
  // sent. With keys numbered 0 to 13 this gives 8, 7, down to 0, then 13 down to 9.
  std::reverse(scrambled.begin(), scrambled.end());
  std::rotate(scrambled.begin(), scrambled.begin() + 5, scrambled.end());
  for (const auto& key : scrambled) subs[key] = TestSubEvent(key, localId);
  SendUpdate(1, subs);

  // The socket thread only queues: nothing of the match has changed before a frame runs.
  ASSERT_TRUE(WaitForDelivery());
  EXPECT_TRUE(table()->shown.empty());
  EXPECT_TRUE(processor()->MsgsQueue()->_msgsQueue.empty());
  EXPECT_EQ(processor()->GetChallenge()->Status, ChallengeStatus::Matching);
  Frames(1);
  // Comes to 8.65 s. Fourteen events at least 0.5 s apart need 13 gaps, or 6.5 s, so the last one
  // is shown with time to spare.
  Advance(0.25 + 14 * 0.6);

  const std::vector<std::string> expected = {
      "SawaTaken",      "CheatCalled",      "CheatUpdated",   "CheatResult", "GameStarted",
      "BiddingUpdated", "GameRoundStarted", "CardTurnPlayed", "TrickEnded",  "RoundFinished",
      "DeckCreated",    "CounterOnPlayer",  "UpForBidding",   "UpForTurn"};
  EXPECT_EQ(table()->EventNames(), expected);
  for (size_t i = 0; i < table()->shown.size(); ++i) {
    EXPECT_EQ(table()->shown[i].thread, mainThread);
    if (i > 0) {
      // The small tolerance is for rounding in the floating-point times; the rule itself is half a
      // second between two events.
      EXPECT_GE(table()->shown[i].at - table()->shown[i - 1].at, 0.5 - 1e-6);
    }
  }
  // Index 7 is CardTurnPlayed in the expected order. The cast gives null for a record of another
  // type, and the ASSERT then stops the test before the record is read.
  auto played = std::dynamic_pointer_cast<CardPlayedData>(table()->shown[7].record);
  ASSERT_TRUE(played);
  EXPECT_TRUE(played->isLastTableCard);
  // GameStarted bound the seats to the table.
  EXPECT_TRUE(processor()->GetChallenge()->LocalPlayer->UiComponent);
}

TEST_F(MatchSocketTest, MessagesReplayByPriorityWaitingOutGaps) {
  StartGame();
  // Makes the table quick enough that its own pace cannot explain the result: at 0.1 s an event,
  // four would fit into the 0.6 s below, so 6 can be held back only by the wait for the missing
  // numbers.
  table()->pause = 0.1f;
  const Json counter = Json{{"CounterOnPlayer", TestSubEvent("CounterOnPlayer", localId)}};
  for (int priority : {1, 3, 2, 6}) SendUpdate(priority, counter);
  // Lets all four arrive before time is moved on, so that 2 is known to be there when the order is
  // judged.
  ASSERT_TRUE(Pump([&] { return LogCount("GameGeneralUpdate priority") == 4; }));
  Advance(0.6);
  // 3 came ahead of 2 and waited for it: 1, 2 and 3 come in at once, in order; 6 waits
  // for the missing 4 and 5 (once, not again in the queue).
  EXPECT_EQ(ShownPriorities(), (std::vector<int>{1, 2, 3}));
  // Numbers 4 and 5 never come, yet 6 is shown: a gap delays the updates behind it but does not
  // block them for good.
  Advance(1.0);
  EXPECT_EQ(ShownPriorities(), (std::vector<int>{1, 2, 3, 6}));
}

// A bad network repeats and reorders frames: each update changes the challenge once and
// in the server's order, even when the repeat or the earlier number comes while the first
// copy is still waiting in the queue.
TEST_F(MatchSocketTest, RepeatedAndReorderedUpdatesChangeTheChallengeOnceInOrder) {
  StartGame();
  table()->pause = 0.1f;
  // Gives each update a seat that can be recognised in the challenge: number 1 counts on seat 0,
  // number 2 on seat 2 and number 3 on seat 3.
  auto counterOn = [&](int seat) {
    Json sub = TestSubEvent("CounterOnPlayer", localId);
    sub["targetPlayerIndexes"] = Json::array({seat});
    return Json{{"CounterOnPlayer", sub}};
  };
  SendUpdate(1, counterOn(0));
  SendUpdate(3, counterOn(3));
  SendUpdate(2, counterOn(2));
  SendUpdate(3, counterOn(3));
  SendUpdate(2, counterOn(2));
  // Five log lines for three different updates: a repeat is logged on arrival as well, so this
  // proves that the copies came in before anything is checked.
  ASSERT_TRUE(Pump([&] { return LogCount("GameGeneralUpdate priority") == 5; }));
  // The last number's state, though 2 came after 3.
  EXPECT_EQ(processor()->GetChallenge()->CountingPlayerIndexes, std::vector<int32_t>{3});
  Advance(2.5);
  EXPECT_EQ(ShownPriorities(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(processor()->GetChallenge()->CountingPlayerIndexes, std::vector<int32_t>{3});
}

TEST_F(MatchSocketTest, StaleMessagesAreDroppedAndRecentOnesKept) {
  StartGame();
  const Json counter = Json{{"CounterOnPlayer", TestSubEvent("CounterOnPlayer", localId)}};
  // The limit is 20 s, so these lie one second to either side of it: 21 s is dropped and 19 s is
  // kept. A date 5 s in the future counts as recent. Dropping number 1 does not keep 2 and 3 from
  // being shown.
  SendUpdate(1, counter, 21000);
  SendUpdate(2, counter, 19000);
  SendUpdate(3, counter, -5000);  // ahead of this clock
  ASSERT_TRUE(Pump([&] { return LogCount("GameGeneralUpdate priority") == 3; }));
  Advance(3);
  EXPECT_EQ(ShownPriorities(), (std::vector<int>{2, 3}));
  EXPECT_TRUE(LogContains("more than 20 s old"));
}

TEST_F(MatchSocketTest, SilenceOfFifteenSecondsTestsTheConnection) {
  StartGame();
  server.AnswerTestConnection(true);
  // At 14.5 s of silence nothing may be sent yet; the next 0.6 s brings it to 15.1 s, past the
  // limit.
  Advance(14.5);
  EXPECT_EQ(server.CountOf(client, "TEST_CONNECTION"), 0u);
  Advance(0.6);
  ASSERT_TRUE(server.WaitForOp(client, "TEST_CONNECTION"));
  // The answer counts as a sign of life: the count starts again from it.
  ASSERT_TRUE(Pump([&] { return LogContains("Test Connection response received"); }));
  // If the answer did not restart the count, the silence would stand at about 29 s by now. With
  // the restart it is 14 s, so there is still just the one test.
  Advance(14);
  EXPECT_EQ(server.CountOf(client, "TEST_CONNECTION"), 1u);
}

TEST_F(MatchSocketTest, DroppedSocketLeadsToResyncAndTheStateRebuildsTheChallenge) {
  StartGame();
  Json state = Json::object();
  state["event"] = "GAME_STATE_RECEIVED";
  state["challengeID"] = "room-1";
  state["roomInfo"] = TestRoomInfo(localId);
  state["chalStatus"] = 3;  // Playing
  // Most of these values are looked for after the loop: the next turn taker 2 must come back as
  // the counting seat, the card 12 that seat 1 has on the ground as TableByOrder[1], and
  // cheatingFlag 1 as InCheatingPhase.
  state["nextTurnTakerIndex"] = 2;
  state["currentHands"] =
      Json::array({Json::array({0, 1}), Json::array({8}), Json::array({16}), Json::array({24})});
  state["teams"] = Json{{"team_1", {{"score", 52}}}, {"team_2", {{"score", 71}}}};
  state["gameMainBidderIndex"] = 1;
  state["bidCardTakerIndex"] = 1;
  state["gameTrump"] = "Club";
  state["doubleFactor"] = 2;
  state["ground"] = Json::array({{{"playerIndex", 1}, {"cardIndex", 12}}});
  state["cheatingFlag"] = 1;
  // Set before any drop, because the ask comes while time is being advanced and is answered by the
  // server without the test.
  server.AnswerGetState(state);

  // Cut by the network, then closed by the server: either way the client reconnects at
  // once and asks for the state a second later, long before the 15 s silence check.
  for (bool byThePeer : {false, true}) {
    SCOPED_TRACE(byThePeer ? "closed by the server" : "cut by the network");
    // Clients that were dropped stay in this count, so a reconnection shows as one more than
    // before. It has to be read before the socket is cut.
    const size_t clients = server.Clients().size();
    const int syncs = LogCount("starting to sync");
    const double start = engine::Time::timeAsDouble();
    if (byThePeer)
      server.ws().Close(client, 1001, "going away");
    else
      server.Drop(client);
    ASSERT_TRUE(PumpUntilConnected(clients + 1));
    client = server.LastClient();
    // CONNECT has arrived but the ask has not: it follows a second after the resync made its
    // service, which the 1.1 s below then covers.
    EXPECT_EQ(server.CountOf(client, "GET_STATE"), 0u);
    Advance(1.1);
    ASSERT_TRUE(server.WaitForOp(client, "GET_STATE"));
    // The table rebuilds itself from the state (a table of its own when the scene came anew).
    ASSERT_TRUE(Pump([&] {
      // The log count has to be exactly one higher, so that one drop leads to one sync. On the
      // second pass it is also what tells the new sync from the first, since a table that survived
      // has syncGameStateCalls at 1 or more already. table() is tested first because there may be
      // none while a scene loads.
      return LogCount("starting to sync") == syncs + 1 && !manager().SyncingStateFlag && table() &&
             table()->syncGameStateCalls >= 1;
    }));
    EXPECT_LT(engine::Time::timeAsDouble() - start, 3.0);
  }

  // Fetched after the loop, as the state rebuilds the challenge and one taken earlier might no
  // longer be the current one.
  auto challenge = manager().CurrentChallenge();
  ASSERT_TRUE(challenge);
  EXPECT_EQ(challenge->Status, ChallengeStatus::Playing);
  EXPECT_EQ(challenge->CountingPlayerIndexes, (std::vector<int32_t>{2}));
  EXPECT_EQ(challenge->PlayersHands[0], (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(challenge->GameplayData->Trump, CardColor::Club);
  EXPECT_EQ(challenge->GameplayData->DoubleFactor, 2);
  EXPECT_EQ(challenge->GameplayData->TableByOrder[1], 12);
  EXPECT_EQ(challenge->Teams[0].Score, 52);
  EXPECT_EQ(challenge->Teams[1].Score, 71);
  EXPECT_TRUE(challenge->InCheatingPhase);
  EXPECT_FALSE(manager().SyncingStateFlag);  // the table has rebuilt itself
  EXPECT_TRUE(ShellCalled("vs GameLoaded VS_TITLE_playNow"));
}

TEST_F(MatchSocketTest, RoundsThatEndedWhileAwayAreShownOnceAfterTheResync) {
  StartGame();
  // The table showed the first round; the second and third ended while the socket was down.
  manager().NoteRoundShown("room-1", 1);
  // Derives a round's values from its number, so that mixed-up rounds show: round 2 gets bid taker
  // 2, double factor 2 and a rounded sum of 20, round 3 gets 3, 3 and 30. The team totals are
  // passed in separately.
  auto entry = [&](int number, int team1Total, int team2Total, const char* trump) {
    Json finished = TestSubEvent("RoundFinished", localId);
    finished["roundNumber"] = number;
    finished["teams"]["team_1"]["score"] = team1Total;
    finished["teams"]["team_2"]["score"] = team2Total;
    finished["RoundScores"]["team1_RoundedSum"] = number * 10;
    return Json{{"roundNumber", number},
                {"bidCardTakerIndex", number % 4},
                {"gameTrump", trump},
                {"doubleFactor", number},
                {"RoundFinished", finished}};
  };
  // An entry without its RoundScores must be logged and left out without costing the readable
  // rounds before it.
  Json unreadable = entry(4, 0, 0, "Heart");
  unreadable["RoundFinished"].erase("RoundScores");
  Json state = {
      {"event", "GAME_STATE_RECEIVED"},
      {"challengeID", "room-1"},
      {"roomInfo", TestRoomInfo(localId)},
      {"chalStatus", 3},
      {"nextTurnTakerIndex", 2},
      {"currentHands",
       Json::array({Json::array({0, 1}), Json::array({8}), Json::array({16}), Json::array({24})})},
      {"teams", {{"team_1", {{"score", 52}}}, {"team_2", {{"score", 71}}}}},
      {"gameMainBidderIndex", 1},
      {"bidCardTakerIndex", 1},
      {"gameTrump", "Club"},
      {"doubleFactor", 2},
      {"ground", Json::array()},
      {"cheatingFlag", 0},
      {"roundsHistory",
       Json::array({entry(1, 16, 0, "Spade"), entry(2, 30, 20, "None"), entry(3, 52, 71, "Diamond"),
                    unreadable, entry(99999, 1, 1, "Heart")})}};
  server.AnswerGetState(state);

  auto resync = [&] {
    const int syncs = LogCount("starting to sync");
    server.Drop(client);
    ASSERT_TRUE(PumpUntilConnected(2));
    client = server.LastClient();
    Advance(1.1);
    ASSERT_TRUE(server.WaitForOp(client, "GET_STATE"));
    ASSERT_TRUE(Pump([&] {
      // Waits for the message queue to finish as well as for the sync, since the missed rounds
      // reach the table as events like others do.
      return LogCount("starting to sync") == syncs + 1 && !manager().SyncingStateFlag && table() &&
             table()->syncGameStateCalls >= 1 && !processor()->MsgsQueue()->_isInvoking;
    }));
    Advance(3);
  };
  // An ASSERT inside the lambda leaves only the lambda. The wrapper turns such a failure into the
  // end of the test, before the lines below use a table that may not be there.
  ASSERT_NO_FATAL_FAILURE(resync());
  std::vector<std::shared_ptr<RoundFinishedData>> rounds;
  for (const auto& s : table()->shown)
    if (s.event == "RoundFinished")
      rounds.push_back(std::dynamic_pointer_cast<RoundFinishedData>(s.record));
  // Five entries were sent and two are expected: round 1 was shown before, round 4 cannot be read
  // and the entry numbered 99999 is not shown either.
  ASSERT_EQ(rounds.size(), 2u);
  EXPECT_EQ(rounds[0]->roundNumber, 2);
  EXPECT_EQ(rounds[1]->roundNumber, 3);
  for (const auto& r : rounds) EXPECT_TRUE(r->missedRound);
  // Each round with its own totals, contract and sheet; the older one held to be seen.
  EXPECT_EQ(rounds[0]->teams[0].Score, 30);
  EXPECT_EQ(rounds[0]->teams[1].Score, 20);
  EXPECT_EQ(rounds[0]->trump, CardColor::None);
  EXPECT_EQ(rounds[0]->doubleFactor, 2);
  EXPECT_EQ(rounds[0]->bidCardTaker, 2);
  EXPECT_EQ(rounds[0]->roundScoreData.RoundedSums[0], 20);
  EXPECT_EQ(rounds[1]->trump, CardColor::Diamond);
  EXPECT_EQ(rounds[1]->roundScoreData.RoundedSums[0], 30);
  EXPECT_FLOAT_EQ(rounds[0]->holdSeconds, BaseChallengeProcessor::kMissedRoundHold);
  EXPECT_FLOAT_EQ(rounds[1]->holdSeconds, 0);
  EXPECT_EQ(rounds[1]->teams[0].ID, "team_1");
  EXPECT_TRUE(LogContains("A finished round of the game state cannot be read"));
  // The snapshot keeps its own scores and contract.
  auto challenge = manager().CurrentChallenge();
  // The replayed rounds bring totals and contracts of their own, such as 30 to 20 without trump
  // for round 2. Those must stay in the records shown and not overwrite the current state of the
  // challenge.
  ASSERT_TRUE(challenge);
  EXPECT_EQ(challenge->Teams[0].Score, 52);
  EXPECT_EQ(challenge->Teams[1].Score, 71);
  EXPECT_EQ(challenge->GameplayData->Trump, CardColor::Club);
  EXPECT_EQ(challenge->GameplayData->DoubleFactor, 2);

  // Once the table has shown them, the same state again replays nothing.
  manager().NoteRoundShown("room-1", 3);
  // Kept only to be compared with the table after the resync, never to be read through, because
  // the scene may have come anew by then.
  const TableDouble* tableBefore = table();
  const size_t shownBefore = table()->shown.size();
  ASSERT_NO_FATAL_FAILURE(resync());
  // On the same table the entries before `shownBefore` come from the first resync and rightly hold
  // rounds 2 and 3, so they are skipped. A new table began empty, and its entries are checked from
  // 0.
  for (size_t i = table() == tableBefore ? shownBefore : 0; i < table()->shown.size(); ++i)
    EXPECT_NE(table()->shown[i].event, "RoundFinished");
  // Another match's record says nothing about this one.
  EXPECT_EQ(manager().LastRoundShown("room-2"), 0);
  EXPECT_EQ(manager().LastRoundShown("room-1"), 3);
}

// Copies of updates the snapshot already holds, late or twice on the network, change
// nothing; the prompt sent under the snapshot's number and the updates after it are taken.
TEST_F(MatchSocketTest, UpdatesTheResyncedSnapshotHoldsAreLeftOut) {
  StartGame();
  // msgPriority 7 is the number the snapshot stands at, and its ground already holds the play of
  // seat 1. The updates sent later are judged against these two facts.
  Json state = {{"event", "GAME_STATE_RECEIVED"},
                {"challengeID", "room-1"},
                {"msgPriority", 7},
                {"roomInfo", TestRoomInfo(localId)},
                {"chalStatus", 3},
                {"nextTurnTakerIndex", 2},
                {"currentHands", Json::array({Json::array({0, 1}), Json::array({8, 9}),
                                              Json::array({16, 17}), Json::array({24, 25})})},
                {"teams", {{"team_1", {{"score", 0}}}, {"team_2", {{"score", 0}}}}},
                {"gameMainBidderIndex", 1},
                {"bidCardTakerIndex", 1},
                {"gameTrump", "Club"},
                {"doubleFactor", 1},
                {"ground", Json::array({{{"playerIndex", 1}, {"cardIndex", 12}}})},
                {"cheatingFlag", 0}};
  server.AnswerGetState(state);
  server.Drop(client);
  ASSERT_TRUE(Pump([&] { return server.Clients().size() >= 2; }));
  client = server.LastClient();
  Advance(1.1);
  ASSERT_TRUE(server.WaitForOp(client, "GET_STATE"));
  // The updates below must meet a finished snapshot, so this waits until the table has synced and
  // the message queue is idle.
  ASSERT_TRUE(Pump([&] {
    return !manager().SyncingStateFlag && table() && table()->syncGameStateCalls >= 1 &&
           !processor()->MsgsQueue()->_isInvoking;
  }));

  auto play = [&](int seat, int position) {
    Json sub = TestSubEvent("TurnCardPlayed", localId);
    sub["turnPlayerIndex"] = seat;
    sub["cardHandIndex"] = position;
    return Json{{"TurnCardPlayed", sub}};
  };
  Json counter = TestSubEvent("CounterOnPlayer", localId);
  counter["targetPlayerIndexes"] = Json::array({2});
  // The number alone does not decide. Against a snapshot at 7, the play numbered 7 and the one
  // numbered 6 are left out, while the prompt that is also numbered 7 is taken, and so is the play
  // numbered 8. That gives the two log lines expected below.
  SendUpdate(7, play(1, 0));  // the play the snapshot's ground holds, come late
  SendUpdate(6, play(0, 0));
  SendUpdate(7, Json{{"CounterOnPlayer", counter}});  // the room's prompt after the snapshot
  SendUpdate(8, play(2, 1));
  ASSERT_TRUE(Pump([&] { return LogCount("GameGeneralUpdate priority") == 4; }));
  Advance(3);

  EXPECT_EQ(LogCount("is in the resynced snapshot already"), 2);
  // The table is shown one play after the snapshot: update 8's.
  std::vector<int> plays;
  for (const auto& shown : table()->shown)
    if (shown.event == "CardTurnPlayed" && shown.record) plays.push_back(shown.record->priority);
  EXPECT_EQ(plays, std::vector<int>{8});
  auto challenge = manager().CurrentChallenge();
  ASSERT_TRUE(challenge);
  EXPECT_EQ(challenge->CountingPlayerIndexes, std::vector<int32_t>{2});
}

// The connection is lost again after the resync asked for the state and before it came:
// the resync starts over instead of giving the match up.
TEST_F(MatchSocketTest, ALossWhileTheResyncWaitsForTheStateResyncsAgain) {
  StartGame();
  Json state = Json::object();
  state["event"] = "GAME_STATE_RECEIVED";
  state["challengeID"] = "room-1";
  state["roomInfo"] = TestRoomInfo(localId);
  state["chalStatus"] = 3;  // Playing
  state["nextTurnTakerIndex"] = 2;
  state["currentHands"] =
      Json::array({Json::array({0, 1}), Json::array({8}), Json::array({16}), Json::array({24})});
  state["teams"] = Json{{"team_1", {{"score", 52}}}, {"team_2", {{"score", 71}}}};
  state["gameMainBidderIndex"] = 1;
  state["bidCardTakerIndex"] = 1;
  state["gameTrump"] = "Club";
  state["doubleFactor"] = 2;
  state["ground"] = Json::array();
  state["cheatingFlag"] = 0;
  // Without an answer the resync is left waiting for the state, which is the moment the second
  // loss has to hit.
  server.AnswerGetState(std::nullopt);  // the first ask goes unanswered

  const size_t clients = server.Clients().size();
  server.Drop(client);
  ASSERT_TRUE(PumpUntilConnected(clients + 1));
  client = server.LastClient();
  Advance(1.1);
  ASSERT_TRUE(server.WaitForOp(client, "GET_STATE"));
  // Lost before the answer: a new socket, a new ask, and this time the state.
  server.AnswerGetState(state);
  server.Drop(client);
  // Dropped clients stay counted: one at the start, two after the first loss and three now.
  // Waiting for `clients + 1` here would be met by the connection just cut.
  ASSERT_TRUE(PumpUntilConnected(clients + 2));
  client = server.LastClient();
  Advance(1.1);
  ASSERT_TRUE(server.WaitForOp(client, "GET_STATE"));
  ASSERT_TRUE(Pump([&] { return manager().CurrentChallenge() && !manager().SyncingStateFlag; }));
  EXPECT_EQ(manager().CurrentChallenge()->Status, ChallengeStatus::Playing);
  // Both ways out are excluded: the match was not given up on the client's side, and no leave was
  // sent to the room.
  EXPECT_FALSE(LogContains("giving the match up"));
  EXPECT_FALSE(LogContains("LEAVE_GAME"));
}

TEST_F(MatchSocketTest, FinishedStateLeavesTheGameInsteadOfLoadingIt) {
  ConnectToRoom();
  Json state = {{"event", "GAME_STATE_RECEIVED"},
                {"challengeID", "room-1"},
                {"roomInfo", TestRoomInfo(localId)},
                {"chalStatus", 4}};
  server.Send(client, state);
  // The state of a finished game makes the lobby logic let go of its service, and this happens in
  // a frame once the message has been taken from the queue.
  ASSERT_TRUE(Pump([&] { return !lobbyLogic().TurnBasedService; }));
  // The service is gone from the lobby logic by now, yet its last text must still arrive: closing
  // may not cut off a LEAVE_GAME that was already sent.
  ASSERT_TRUE(server.WaitForOp(client, "LEAVE_GAME"));
  Frames(2);
  EXPECT_FALSE(manager().IsPlayerInsideChallenge());
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "MenuScene");
  // The stored record is deleted exactly once here. A kicked player's record is kept instead, as
  // the next test checks.
  EXPECT_EQ(fake->CallsTo("entity", "DELETE_BY_CRITERIA").size(), 1u);
}

TEST_F(MatchSocketTest, KickedPlayerLeavesKeepsTheRecordAndIsToldOnceInTheMenu) {
  StartGame();
  int kicked = 0;
  manager().YouWereKicked.AddListener([&] { ++kicked; });
  server.Send(client, Json{{"event", "YouWereKicked"}, {"challengeID", "room-1"}});
  ASSERT_TRUE(Pump([&] { return kicked == 1; }));
  EXPECT_FALSE(lobbyLogic().TurnBasedService);
  EXPECT_FALSE(lobbyLogic().LobbyInstance);
  Frames(2);
  EXPECT_EQ(fake->CallsTo("lobby", "LEAVE_LOBBY").size(), 1u);
  EXPECT_TRUE(fake->CallsTo("entity", "DELETE_BY_CRITERIA").empty());
  // Being kicked is the server's doing, so the room is not told of a leave; the lobby service
  // still is, once.
  EXPECT_EQ(server.CountOf(client, "LEAVE_GAME"), 0u);
  GeneralEventsHolder::Instance()->OnMainMenuSceneStarted.Invoke();
  // The second start of the menu must add nothing: the kick is remembered until the menu first
  // starts, shown there and then forgotten.
  GeneralEventsHolder::Instance()->OnMainMenuSceneStarted.Invoke();
  EXPECT_EQ(ShellCalls("message MSG_AFK_KICKED_PLAYER"), 1);
}

TEST_F(MatchSocketTest, ReceivedTextsThatAreNotMatchEventsQueueNothing) {
  ConnectToRoom();
  manager().CreateChallengeInstance(GameType::playNow);
  server.Send(client, Json{{"x", 1}});
  server.SendText(client, "not json at all");
  // Both log lines are awaited first, because an empty queue proves something only after both
  // texts have been handled.
  ASSERT_TRUE(
      Pump([&] { return LogContains("doesn't have an event key") && LogContains("is not JSON"); }));
  EXPECT_EQ(manager().jobsQueue->Count(), 0u);
  // A text that is not JSON makes the service ask for a connection again, which does nothing while
  // the socket is open. The connection must come through this unchanged.
  EXPECT_TRUE(lobbyLogic().TurnBasedService->IsSocketAvailableAndOpen());
}

}  // namespace
}  // namespace testing_support
