// The older back end's side of the match flow: its script messages by code, the listing of
// a running match, the refetch of lost match updates and its error keys.
#include <gtest/gtest.h>

#include <thread>

#include <nlohmann/json.hpp>

#include "account/json_data_fetcher.h"
#include "account/script_msgs_gs_listener.h"
#include "account/user.h"
#include "data/gs_data.h"
#include "engine/time.h"
#include "foundation/game_invite.h"
#include "match/base_challenge_processor.h"
#include "match/bidding_data.h"
#include "match/challenge.h"
#include "match/challenge_gs_requests.h"
#include "match/game_data.h"
#include "match/gameplay_data.h"
#include "match/match_test_support.h"
#include "match/priority_msgs_queue.h"
#include "match/room_info.h"
#include "services/gs/client.h"
#include "social/inbox/inbox_message.h"
#include "support/fake_gs.h"
#include "table/t_emojies_manager.h"

namespace testing_support {
namespace {

// Runs the match flow against a fake older back end. The fake is installed before the listener's
// object is built, and the device sign-in follows, because script messages can be pushed only once
// the message connection stands.
class OlderBackendMatchTest : public MatchFlowTest {
 protected:
  OlderBackendMatchTest() {
    gsFake = FakeGS::Create(engine());
    gs = gsFake->Install(engine());
    Build([] {
      auto* object = engine::GameObject::Create("OlderBackEnd");
      object->AddComponent<ScriptMsgsGSListener>();
    });
    bool signedIn = false;
    gs->DeviceAuthenticate("device-1", "ANDROID", [&](const GS::Response&) { signedIn = true; });
    // The sign-in callback and the message connection are separate events, so both are awaited
    // before a test begins.
    EXPECT_TRUE(Pump([&] { return signedIn && gs->MessagesConnected(); }));
    // Drops the lines logged during the sign-in, so that later log checks see only what the test
    // itself caused.
    ClearLog();
  }

  ScriptMsgsGSListener& listener() { return *ScriptMsgsGSListener::Instance(); }

  // A training game of the older back end, its numbering from 1.
  BaseChallengeProcessor& StartTrainingGame() {
    manager().CreateChallengeInstance(GameType::training);
    auto* processor = BaseChallengeProcessor::Instance();
    processor->Initialize(JSONDataFetcher::JSONToRoomProp(
                              BCGSData(TestRoomInfo(localId, "training").dump()), "room-1"),
                          ChallengeStatus::Bidding);
    Frames(1);
    return *processor;
  }
  // An update that marks the seat, so that the replay order can be read back.
  Json Marked(int priority, int seat) {
    // The seat serves only as a label: Marked(4, 3) is update number 4 and shows up as 3 in the
    // list that RecordShown fills.
    Json sub = TestSubEvent("CounterOnPlayer", localId);
    sub["targetPlayerIndexes"] = Json::array({seat});
    return TestUpdate(priority, engine::Clock::UtcNowMs(), Json{{"CounterOnPlayer", sub}});
  }
  // The list is captured by reference, so it must outlive the processor's events. A record of
  // another type is noted as -1 and does not vanish unseen, and done is called each time to report
  // the update as finished.
  void RecordShown(BaseChallengeProcessor& processor, std::vector<int>& shown) {
    processor.ueCounterOnPlayer.AddListener(
        [&shown](GSCompletionCallback done, std::shared_ptr<GameData> record) {
          auto counter = std::dynamic_pointer_cast<CounterOnPlayerData>(record);
          shown.push_back(counter ? counter->playersWithCounter.at(0) : -1);
          done(0);
        },
        "shown");
  }
  // The asked numbers of every lost-message request so far.
  std::vector<std::vector<int>> AskedLost() const {
    // One inner list per request, in the order sent. Tests can therefore check how the numbers
    // were split over requests as well as which were asked for.
    std::vector<std::vector<int>> asked;
    for (const auto& call : gsFake->EventCalls("action_GetLostMessages"))
      asked.push_back(call.Attributes()["lostPriorities"].get<std::vector<int>>());
    return asked;
  }

  std::shared_ptr<FakeGS> gsFake;
  std::shared_ptr<GS::Client> gs;
};

// ---- script messages

TEST_F(OlderBackendMatchTest, EachScriptMessageCodeReachesItsHandlerOnTheMainThread) {
  Build([] { engine::GameObject::Create("Emojis")->AddComponent<TEmojiesManager>(); });
  Frames(1);
  // The test body runs on the main thread, so its id is the reference for each hit.
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<std::string> hits;
  bool offMainThread = false;
  // Every listener reports through this one function. It notes the text for comparison and
  // remembers whether a call came from another thread; that flag stays set for the rest of the
  // test.
  auto hit = [&](std::string what) {
    if (std::this_thread::get_id() != mainThread) offMainThread = true;
    hits.push_back(std::move(what));
  };
  listener().FriendshipUpdated.AddListener(
      [&](std::shared_ptr<User> u, bool request) {
        hit("friendship " + (u ? u->ID : "none") + (request ? " request" : " answer"));
      },
      "t");
  listener().AdminMsgReceived.AddListener(
      [&](std::shared_ptr<InboxMessage> m) { hit("admin " + (m ? m->MessageID() : "none")); }, "t");
  listener().PlayerMsgReceived.AddListener(
      [&](std::shared_ptr<InboxMessage> m) { hit("player " + (m ? m->MessageID() : "none")); },
      "t");
  listener().OfferUpdateReceived.AddListener([&](const std::string& id) { hit("offer " + id); },
                                             "t");
  listener().OnRealTimeMsgReceived.AddListener(
      [&](std::shared_ptr<OnlinePlayerRTMessage> m) { hit("broadcast " + (m ? m->Body : "")); },
      "t");
  listener().OnAfkForcedKicked.AddListener([&] { hit("afk"); }, "t");
  listener().OnPhotoApproved.AddListener([&] { hit("photo"); }, "t");
  manager().YouWereKicked.AddListener([&] { hit("kicked"); }, "t");
  manager().ReadyToJoin.AddListener([&] { hit("ready"); }, "t");
  manager().ExpressionReceived.AddListener(
      [&](const std::string& id, int32_t seat) {
        hit("expression " + id + " " + std::to_string(seat));
      },
      "t");
  manager().GameInvitation.AddListener(
      [&](const GameInvite& i) {
        hit("invitation " + i.challengeID + " " + std::to_string(i.seatindex) + " " + i.senderID +
            " " + i.senderName);
      },
      "t");
  manager().GameInvitationDeclined.AddListener(
      [&](const GameInvite& i) {
        hit("declined " + i.challengeID + " " + std::to_string(i.seatindex) + " " + i.senderID);
      },
      "t");
  manager().RoomInfoUpdated.AddListener(
      [&](GameType type, std::shared_ptr<RoomInfo> room) {
        hit("room " + std::string(EnumToString(type)) + " " + (room ? room->ID : "none"));
      },
      "t");

  // The friend's details as a nested object. A friend request takes the user's id from here, while
  // an answer to a request carries the playerId at its top level.
  const Json summary = {{"playerId", "friend-1"}, {"avatarIndex", 3}, {"frameIndex", 1}};
  // The same code, GameInvitation, has three meanings. With acceptedNumber 1 and a room it is a
  // room update, with acceptedNumber 0 a refusal, and without that field a new invitation. The
  // room in the update takes its id, room-9, from challengeID.
  Json accepted = {{"challengeID", "room-9"},
                   {"acceptedNumber", 1},
                   {"senderID", "friend-1"},
                   {"displayName", "Friend"},
                   {"roomInfo", TestRoomInfo(localId, "roomBased")}};
  // The hits must match exactly and in order, so an extra event fails a case just as a missing one
  // does. An empty list means that none of the listeners above may fire.
  struct Case {
    std::string code;
    Json data;
    std::vector<std::string> hits;
    std::string shell = "";  // the popup shown, if any
  };
  // The refusal carries no seatIndex, so its expected text shows seat 0. The id admin-msg-9 is not
  // in the data of InboxMsgInstant; it comes from the id the message is pushed with.
  const std::vector<Case> cases = {
      {"KickedAFK", Json::object(), {"afk"}, "message MSG_AFK_KICKED_PLAYER"},
      {"YouWereKicked", Json::object(), {"kicked"}, "message MSG_PLAYER_KICKED_FROM_ROOM"},
      {"FriendshipUpdated",
       {{"isFriendRequest", 1}, {"name", "Friend"}, {"summaryFriendData", summary}},
       {"friendship friend-1 request"}},
      {"FriendshipUpdated",
       {{"isFriendRequest", 0},
        {"playerId", "friend-2"},
        {"displayName", "Other"},
        {"status", 1},
        {"avatarIndex", 2},
        {"frameIndex", 0}},
       {"friendship friend-2 answer"}},
      {"OffersUpdated", {{"offerTicketId", "offer-7"}}, {"offer offer-7"}},
      {"leaguePromotion", {{"league", 3}}, {}},
      {"InboxPlayerMsg",
       {{"playerId", "friend-1"},
        {"read", 0},
        {"history", {"0@1700000000000@hello"}},
        {"playerData", {{"profileName", "Friend"}, {"summaryFriendData", summary}}}},
       {"player friend-1"}},
      {"PhotoApproved", Json::object(), {"photo"}},
      {"InboxMsgInstant",
       {{"createdDate", 1700000000000},
        {"read", 0},
        {"expiresAfter", 7},
        {"title", "T"},
        {"content", "C"}},
       {"admin admin-msg-9"}},
      {"FirstLowMoneyThresholdReach", Json::object(), {}},
      {"RealTimeMsg",
       {{"type", "topBarAnnouncement"},
        {"byWhoID", "admin-1"},
        {"byWhoDisplayName", "Team"},
        {"body", "hello all"}},
       {"broadcast hello all"}},
      {"GameInvitation",
       {{"challengeID", "room-9"},
        {"seatIndex", 2},
        {"senderID", "friend-1"},
        {"displayName", "Friend"}},
       {"invitation room-9 2 friend-1 Friend"}},
      {"GameInvitation", accepted, {"room roomBased room-9"}},
      {"GameInvitation",
       {{"challengeID", "room-9"},
        {"acceptedNumber", 0},
        {"senderID", "friend-1"},
        {"displayName", "Friend"}},
       {"declined room-9 0 friend-1"}},
      {"receivedExpression",
       {{"expressionID", "exp_3"}, {"senderIndex", 1}},
       {"expression exp_3 1"}},
      {"receivedTEmoji", {{"emojiIndex", 4}, {"senderIndex", 1}, {"targetIndex", 2}}, {"emoji"}},
      {"ReadyToJoin", Json::object(), {"ready"}},
      // Codes are compared exactly: another letter case, or a code of no handler, only
      // resets the time-out.
      {"receivedtemoji", {{"emojiIndex", 4}, {"senderIndex", 1}, {"targetIndex", 2}}, {}},
      {"NoSuchCode", {{"x", 1}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code + " " + c.data.dump());
    // Both lists gather across cases, so they are emptied before each push to keep one case's
    // events out of the next.
    hits.clear();
    shell.clear();
    auto* emojis = TEmojiesManager::Instance();
    ASSERT_NE(emojis, nullptr);
    // A throw is playing, so a received one waits in the queue (one effect per index).
    emojis->EmojiPrefabs.resize(33);
    // With the effects marked as not ready, a received emoji stays in the queue, where the test
    // can count it.
    emojis->isEmojisReady = false;
    emojis->EmojiQueue.clear();
    // Raised by hand so that a reset is visible: after any message, even one with an unknown code,
    // the value must be below 1 again.
    connection().TIME_OUT = 12;
    ASSERT_TRUE(gsFake->PushScriptMessage(c.code, c.data.dump(), "admin-msg-9"));
    Frames(3);
    // Emojis raise no event that the test listens to, so a filled queue is turned into a hit of
    // its own.
    if (!emojis->EmojiQueue.empty()) hits.push_back("emoji");
    EXPECT_EQ(hits, c.hits);
    if (c.shell.empty())
      EXPECT_TRUE(shell.empty()) << ::testing::PrintToString(shell);
    else
      EXPECT_EQ(shell, std::vector<std::string>{c.shell});
    EXPECT_LT(connection().TIME_OUT, 1.0f) << "the request time-out was not reset";
  }
  EXPECT_FALSE(offMainThread);
}

TEST_F(OlderBackendMatchTest, UnreadableScriptMessagesAreLoggedAndRaiseNothing) {
  // One counter serves all the listeners, because not a single one may fire. The messages fail in
  // different ways, such as missing fields, a history entry that is no proper line, an unknown
  // type, or data that is a string where an object is expected.
  int raised = 0;
  listener().AdminMsgReceived.AddListener([&](std::shared_ptr<InboxMessage>) { ++raised; }, "t");
  listener().PlayerMsgReceived.AddListener([&](std::shared_ptr<InboxMessage>) { ++raised; }, "t");
  listener().OnRealTimeMsgReceived.AddListener(
      [&](std::shared_ptr<OnlinePlayerRTMessage>) { ++raised; }, "t");
  listener().FriendshipUpdated.AddListener([&](std::shared_ptr<User>, bool) { ++raised; }, "t");
  manager().GameInvitation.AddListener([&](const GameInvite&) { ++raised; }, "t");
  for (const auto& [code, data] :
       std::vector<std::pair<std::string, Json>>{{"InboxMsgInstant", {{"title", "no dates"}}},
                                                 {"InboxPlayerMsg", {{"history", {"not a line"}}}},
                                                 {"RealTimeMsg", {{"type", "noSuchType"}}},
                                                 {"FriendshipUpdated", {{"isFriendRequest", 0}}},
                                                 {"FriendshipUpdated", {{"isFriendRequest", 1}}},
                                                 {"receivedTEmoji", {{"emojiIndex", 1}}},
                                                 {"GameInvitation", "not an object"}}) {
    ASSERT_TRUE(gsFake->PushScriptMessage(code, data.dump()));
    // The frames give each message time to be handled before the next is pushed; the counter is
    // read only after the last one.
    Frames(3);
  }
  EXPECT_EQ(raised, 0);
  EXPECT_TRUE(shell.empty()) << ::testing::PrintToString(shell);
}

// ---- the running-match listing

Json RunningState(const std::string& localId, ChallengeStatus status) {
  // A full state as the server lists it. The indexes for turn, bid, dealer and bidder mostly
  // differ, so that a field read from the wrong key shows up in the checks.
  Json state = {{"challengeID", "gs-training-1"},
                {"roomInfo", TestRoomInfo(localId, "training")},
                {"chalStatus", int(status)},
                {"msgsPriorityCounter", 41},
                {"nextTurnTakerIndex", 1},
                {"nextBidTakerIndex", 2},
                {"biddingCardIndex", 9},
                {"dealerIndex", 3},
                {"gameMainBidderIndex", 1},
                {"bidCardTakerIndex", 1},
                {"gameTrump", "Heart"},
                {"doubleFactor", 1},
                {"ground", Json::array({{{"playerIndex", 2}, {"cardIndex", 5}},
                                        {{"playerIndex", 3}, {"cardIndex", 6}}})},
                {"teams", {{"team_1", {{"score", 12}}}, {"team_2", {{"score", 30}}}}}};
  Json hands = Json::array();
  // Each seat gets two cards from its own block of eight, so no card is dealt twice: seat 2 holds
  // 16 and 17.
  for (int seat = 0; seat < 4; ++seat) hands.push_back(Json::array({seat * 8, seat * 8 + 1}));
  state["currentHands"] = hands;
  return state;
}

TEST_F(OlderBackendMatchTest, ARunningMatchIsListedAndTakenOver) {
  // Only the training type has a match; each other type gets an empty list, so the search has to
  // go on past it.
  gsFake->Respond("listChallenge", [&](const GSCall& call) {
    if (call.Json().value("shortCode", "") != "training")
      return GSAnswer::Fields(R"({"challengeInstances":[]})");
    Json instance = {{"challengeId", "gs-training-1"},
                     {"shortCode", "training"},
                     {"state", "ISSUED"},
                     {"scriptData", RunningState(localId, ChallengeStatus::Playing)}};
    // The finished match is listed ahead of the running one, so simply taking the first entry
    // would return the wrong match. The state text is what tells them apart.
    Json finished = instance;
    finished["state"] = "COMPLETE";
    finished["challengeId"] = "gs-training-0";
    return GSAnswer::Fields(Json{{"challengeInstances", {finished, instance}}}.dump());
  });
  // The optional separates "not answered yet" from an answer that holds a null room.
  std::optional<std::tuple<std::shared_ptr<RoomInfo>, ChallengeStatus, GameType>> answer;
  manager().Req_GetCurrentChallenge([&](std::shared_ptr<RoomInfo> room, ChallengeStatus status,
                                        GameType type) { answer.emplace(room, status, type); });
  ASSERT_TRUE(Pump([&] { return answer.has_value(); }));
  const auto& [room, status, type] = *answer;
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->ID, "gs-training-1");
  EXPECT_EQ(status, ChallengeStatus::Playing);
  EXPECT_EQ(type, GameType::training);
  EXPECT_TRUE(manager().SyncingStateFlag);
  auto challenge = manager().CurrentChallenge();
  ASSERT_NE(challenge, nullptr);
  EXPECT_EQ(challenge->Type, GameType::training);
  EXPECT_TRUE(challenge->RoundStarted);
  EXPECT_EQ(challenge->Teams[0].Score, 12);
  EXPECT_EQ(challenge->Teams[1].Score, 30);
  // The ground list holds card 5 from seat 2 and card 6 from seat 3. The table is indexed by seat,
  // so the first two places stay -1.
  EXPECT_EQ(challenge->GameplayData->TableByOrder, (std::array<int32_t, 4>{-1, -1, 5, 6}));
  // The queue takes over the listed counter 41, so update 42 follows on directly and the updates
  // before it do not count as a gap.
  EXPECT_EQ(BaseChallengeProcessor::Instance()->MsgsQueue()->lastEnquedPriority, 41);
  // The walk asked for the types in their order and stopped at the running one.
  std::vector<std::string> asked;
  for (const auto& call : gsFake->Calls())
    if (call.type == "listChallenge") asked.push_back(call.Json().value("shortCode", ""));
  EXPECT_EQ(asked, (std::vector<std::string>{"playNow", "roomBased", "training"}));
  EXPECT_TRUE(shell.empty()) << ::testing::PrintToString(shell);
}

TEST_F(OlderBackendMatchTest, WithoutARunningMatchTheWalkEndsWithNone) {
  // The server's "no challenge" error (413) counts as none, as an empty list does.
  int listed = 0;
  // Odd calls answer with the error and even calls with an empty list, so a single walk meets both
  // kinds of "none". Neither may stop the walk or show a popup.
  gsFake->Respond("listChallenge", [&](const GSCall&) {
    return ++listed % 2 ? GSAnswer::Errors(R"({"VANTREL_ERROR":{"code":413}})")
                        : GSAnswer::Fields(R"({"challengeInstances":[]})");
  });
  std::optional<std::tuple<std::shared_ptr<RoomInfo>, ChallengeStatus, GameType>> answer;
  manager().Req_GetCurrentChallenge([&](std::shared_ptr<RoomInfo> room, ChallengeStatus status,
                                        GameType type) { answer.emplace(room, status, type); });
  ASSERT_TRUE(Pump([&] { return answer.has_value(); }));
  EXPECT_EQ(std::get<0>(*answer), nullptr);
  EXPECT_EQ(std::get<1>(*answer), ChallengeStatus::None);
  // With no match found the type carries no meaning of its own. Callers have to go by the null
  // room or the None status, since playNow is also a real match type.
  EXPECT_EQ(std::get<2>(*answer), GameType::playNow);
  EXPECT_FALSE(manager().IsPlayerInsideChallenge());
  EXPECT_FALSE(manager().SyncingStateFlag);
  // One question per game type.
  EXPECT_EQ(listed, 9);
  EXPECT_TRUE(shell.empty()) << ::testing::PrintToString(shell);
}

TEST_F(OlderBackendMatchTest, ListedStatesFillAsMuchAsTheirStatusHolds) {
  // The bid data matters only to the Bidding status, so that status is run with it and without it.
  struct Row {
    ChallengeStatus status;
    bool withBidData;
  };
  for (const Row& row :
       {Row{ChallengeStatus::Pending, false}, Row{ChallengeStatus::Initing, false},
        Row{ChallengeStatus::Bidding, false}, Row{ChallengeStatus::Bidding, true}}) {
    SCOPED_TRACE(std::string(EnumToString(row.status)) + (row.withBidData ? " bidData" : ""));
    Json state = RunningState(localId, row.status);
    if (row.withBidData) {
      state["bidData"] = {{"playerIndex", 3}};
      state["biddingStageNum"] = 2;
    }
    // The fake outlives the loop's rounds, so the calls recorded for the previous row are dropped
    // first.
    gsFake->ClearCalls();
    gsFake->Respond("listChallenge",
                    GSAnswer::Fields(Json{
                        {"challengeInstances",
                         {{{"challengeId", "c-1"}, {"state", "ISSUED"}, {"scriptData", state}}}}}
                                         .dump()));
    std::optional<std::tuple<std::shared_ptr<Challenge>, int32_t, bool>> got;
    // Calls the request directly, past the manager's walk over the types, so the parsed challenge
    // can be looked at before anything takes it over.
    ChallengeGSRequests::GSReq_ListChallenge(
        GameType::training,
        [&](const CustomDelegates::ErrorResult& error, std::shared_ptr<Challenge> c, int32_t last) {
          got.emplace(c, last, error.has_value());
        });
    ASSERT_TRUE(Pump([&] { return got.has_value(); }));
    auto [challenge, last, failed] = *got;
    ASSERT_FALSE(failed);
    ASSERT_NE(challenge, nullptr);
    // The counter 41 is returned beside the challenge, and also for a status whose state is not
    // filled in.
    EXPECT_EQ(last, 41);
    ASSERT_NE(challenge->RoomInfo(), nullptr);
    EXPECT_EQ(challenge->RoomInfo()->ID, "c-1");
    // Of the statuses tried here only Bidding fills the play state. Pending and Initing give a
    // challenge with its room and nobody's turn counting.
    const bool filled = row.status == ChallengeStatus::Bidding;
    EXPECT_EQ(challenge->CountingPlayerIndexes.empty(), !filled);
    if (filled) {
      // The 2 is the next bid taker; the next turn taker in the state is 1 and the bidData player
      // is 3, so neither of those was used.
      EXPECT_EQ(challenge->CountingPlayerIndexes, std::vector<int32_t>{2});
      // The stage number is sent only along with the bid data. Without it the record keeps its
      // starting value of -1.
      EXPECT_EQ(challenge->BiddingData->StageNumber, row.withBidData ? 2 : -1);
    }
  }
}

// ---- lost updates

TEST_F(OlderBackendMatchTest, AGapInTheNumberingIsFetchedAgainAndReplayedInOrder) {
  auto& processor = StartTrainingGame();
  std::vector<int> shown;
  RecordShown(processor, shown);
  // The answer is held back so that the time between asking and receiving can be observed.
  gsFake->RespondEvent("action_GetLostMessages", GSAnswer::Hold());
  // Number 3 is left out. Its neighbours 2 and 4 arrive, which is how the gap is noticed.
  for (auto [priority, seat] : {std::pair{1, 0}, {2, 1}, {4, 3}})
    ASSERT_TRUE(gsFake->PushScriptMessage("GameGeneralUpdate", Marked(priority, seat).dump()));
  Frames(3);
  // Only the missing number is asked for, and the request goes out within a few frames, without
  // waiting for the gap's time to run out.
  ASSERT_EQ(AskedLost(), (std::vector<std::vector<int>>{{3}}));
  EXPECT_EQ(gsFake->EventCalls("action_GetLostMessages")[0].Attributes()["challengeID"], "room-1");
  // The answer comes after the usual wait for a gap: 4 still waits for it.
  Advance(2);
  EXPECT_EQ(shown, (std::vector<int>{0, 1}));
  // The answer brings 3 while 4 is still held, so both can play in order: seat 2 and then seat 3.
  gsFake->ReleaseHeld(GSAnswer::ScriptData(Json{{"lostMessages", {Marked(3, 2)}}}.dump()));
  Advance(2);
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(LogContains("Gonna enqueue lost msg -- 3"));
  // The late original of 3 and a repeat of 4 change nothing; nothing is asked again.
  ASSERT_TRUE(gsFake->PushScriptMessage("GameGeneralUpdate", Marked(3, 2).dump()));
  ASSERT_TRUE(gsFake->PushScriptMessage("GameGeneralUpdate", Marked(4, 3).dump()));
  ASSERT_TRUE(gsFake->PushScriptMessage("GameGeneralUpdate", Marked(5, 0).dump()));
  Advance(2);
  // The last 0 is the mark of update 5. Had the late 3 or the repeated 4 played again, an extra 2
  // or 3 would stand before it.
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 0}));
  EXPECT_EQ(AskedLost().size(), 1u);
}

TEST_F(OlderBackendMatchTest, LostUpdatesAreAskedForAtMostTwentyAtATimeAndOnceEach) {
  auto& processor = StartTrainingGame();
  std::vector<int> shown;
  RecordShown(processor, shown);
  // The server has lost them too: the held updates go on after the wait.
  gsFake->RespondEvent("action_GetLostMessages", GSAnswer::ScriptData(R"({"lostMessages":[]})"));
  ASSERT_TRUE(gsFake->PushScriptMessage("GameGeneralUpdate", Marked(1, 0).dump()));
  // Jumping from 1 to 25 leaves 23 numbers missing, 2 to 24. At twenty to a request that makes one
  // for 2 to 21 and one for 22 to 24.
  ASSERT_TRUE(gsFake->PushScriptMessage("GameGeneralUpdate", Marked(25, 1).dump()));
  // The repeat finds the same gap open once more and must not cause a second round of requests.
  ASSERT_TRUE(gsFake->PushScriptMessage("GameGeneralUpdate", Marked(25, 1).dump()));
  Frames(2);
  // 26 follows on from 25 and so opens no gap of its own, though 2 to 24 are still missing.
  ASSERT_TRUE(gsFake->PushScriptMessage("GameGeneralUpdate", Marked(26, 2).dump()));
  Advance(4);
  std::vector<int> first;
  for (int p = 2; p <= 21; ++p) first.push_back(p);
  EXPECT_EQ(AskedLost(), (std::vector<std::vector<int>>{first, {22, 23, 24}}));
  // The marks of updates 1, 25 and 26. The empty answers did not block the match; after the wait
  // it went on without the lost numbers.
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2}));
}

TEST_F(OlderBackendMatchTest, AnswerEntriesOutOfTheAskOrOfItsOrderKeepTheirOwnNumbers) {
  auto& processor = StartTrainingGame();
  std::vector<int> shown;
  RecordShown(processor, shown);
  // The answer leaves 2 out, holds a number not asked for and an unreadable entry.
  Json other = Marked(9, 3);
  // The answer's first entry is number 3 although the request began with 2. Entries must therefore
  // be placed by the number they carry, not by their position in the answer.
  gsFake->RespondEvent(
      "action_GetLostMessages",
      GSAnswer::ScriptData(Json{{"lostMessages", {Marked(3, 2), other, "x"}}}.dump()));
  ASSERT_TRUE(gsFake->PushScriptMessage("GameGeneralUpdate", Marked(1, 0).dump()));
  ASSERT_TRUE(gsFake->PushScriptMessage("GameGeneralUpdate", Marked(4, 1).dump()));
  Advance(5);
  // A single request shows that the unasked number 9 did not open a new gap from 5 to 8.
  EXPECT_EQ(AskedLost(), (std::vector<std::vector<int>>{{2, 3}}));
  // Updates 1, 3 and 4 play in order while 2 is passed over once the wait ends. The mark 3 of the
  // unasked update 9 is absent, and the unreadable entry did not spoil the one beside it.
  EXPECT_EQ(shown, (std::vector<int>{0, 2, 1}));
}

TEST_F(OlderBackendMatchTest, NewerBackEndMatchesAskForNothing) {
  // The game type decides which back end a match belongs to. The updates below are handed straight
  // to the processor and not pushed through the fake.
  manager().CreateChallengeInstance(GameType::playNow);
  auto* processor = BaseChallengeProcessor::Instance();
  processor->Initialize(
      JSONDataFetcher::JSONToRoomProp(BCGSData(TestRoomInfo(localId).dump()), "room-1"),
      ChallengeStatus::Bidding);
  Frames(1);
  std::vector<int> shown;
  RecordShown(*processor, shown);
  for (auto [priority, seat] : {std::pair{1, 0}, {3, 2}})
    processor->OnScriptMessageBC(BCGSData(Marked(priority, seat).dump()));
  // Long enough for the wait on the missing number 2 to pass. Update 3 then plays, although no
  // request was sent for the gap.
  Advance(3);
  EXPECT_TRUE(AskedLost().empty());
  EXPECT_EQ(shown, (std::vector<int>{0, 2}));
}

// ---- error keys

TEST_F(OlderBackendMatchTest, ServerErrorsBecomeErrorKeysAndTheirJsonIsOnlyLogged) {
  struct Row {
    std::string errors;  // the errors object, as JSON; empty for none
    std::optional<ErrorType> type;
    std::string content;
  };
  // The code is padded to three digits, so 7 becomes ERR_007 while 1205 keeps its four. A
  // VANTREL_ERROR without a code gives ERR_000. Of the other errors a time-out has its own key,
  // ERR_146, and the remaining ones share ERR_000.
  const std::vector<Row> rows = {
      {"", std::nullopt, ""},
      {R"({"VANTREL_ERROR":{"code":7}})", ErrorType::VantrelError, "ERR_007"},
      {R"({"VANTREL_ERROR":{"code":413}})", ErrorType::VantrelError, "ERR_413"},
      {R"({"VANTREL_ERROR":{"code":1205}})", ErrorType::VantrelError, "ERR_1205"},
      {R"({"VANTREL_ERROR":{}})", ErrorType::VantrelError, "ERR_000"},
      {R"({"error":"timeout"})", ErrorType::OtherError, "ERR_146"},
      {R"({"error":"connection","message":"Cannot connect"})", ErrorType::OtherError, "ERR_000"},
      {R"({"eventKey":"UNRECOGNISED","detail":"no such event"})", ErrorType::OtherError, "ERR_000"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.errors);
    // Emptied for each row, so that the JSON found in the log further down belongs to this row's
    // error.
    ClearLog();
    // The row for no error passes a null pointer, which the lookup has to take as "nothing went
    // wrong".
    std::unique_ptr<GSData> errors =
        row.errors.empty() ? nullptr : std::make_unique<GSData>(row.errors);
    const auto error = JSONDataFetcher::GetErrorMsgCode(errors.get());
    ASSERT_EQ(error.has_value(), row.type.has_value());
    // The row without an error ends here, before the optional and the null errors pointer are
    // read.
    if (!error) continue;
    EXPECT_EQ(error->Type, *row.type);
    EXPECT_EQ(error->Content, row.content);
    if (error->Type == ErrorType::OtherError) {
      // An OtherError key says little about its cause, as several errors end in ERR_000, so the
      // full text must be found in the log.
      EXPECT_TRUE(LogContains(errors->JSON()));
    }
  }
}

TEST_F(OlderBackendMatchTest, AFailedGameRequestShowsItsErrorKeyNeverTheServersJson) {
  RoomInfo mini("", GameType::training, "training", "", 10, 0, 0);
  // An answer that never comes ends with the client's time-out.
  gsFake->RespondEvent("action_CreateTrainingGame", GSAnswer::Hold());
  // The outer optional tells whether the callback ran at all and the inner one whether it reported
  // an error. A single optional could not tell success from no answer.
  std::optional<std::optional<Error>> created;
  manager().Req_CreateTrainingGame(mini, [&](const std::optional<Error>& e) { created = e; });
  // One second past the client's own limit, taken from the client so that the test follows a
  // changed default.
  Advance(gs->DefaultTimeoutSeconds() + 1);
  ASSERT_TRUE(created.has_value());
  ASSERT_TRUE(created->has_value());
  EXPECT_EQ((*created)->Content, "ERR_146");
  // The popup shows the same key that the callback received, and exactly one popup appears.
  EXPECT_EQ(shell, std::vector<std::string>{"error ERR_146"});
  EXPECT_FALSE(manager().IsPlayerInsideChallenge());

  // Both results are reset, or the second request would seem answered at once by what the first
  // one left.
  shell.clear();
  created.reset();
  // An error object with neither a known code nor a time-out. The player sees only the general
  // key, and the server's wording goes to the log.
  gsFake->RespondEvent("action_CreateTrainingGame",
                       GSAnswer::Errors(R"({"roomInfo":"REQUIRED","detail":{"x":1}})"));
  manager().Req_CreateTrainingGame(mini, [&](const std::optional<Error>& e) { created = e; });
  ASSERT_TRUE(Pump([&] { return created.has_value(); }));
  EXPECT_EQ(shell, std::vector<std::string>{"error ERR_000"});
  EXPECT_TRUE(LogContains("REQUIRED"));
}

}  // namespace
}  // namespace testing_support
