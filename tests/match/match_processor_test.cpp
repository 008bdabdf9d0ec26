// What the challenge processor makes of each sub-event of a match update.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>

#include "account/json_data_fetcher.h"
#include "data/bcgs_data.h"
#include "data/gs_data.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "match/base_challenge_processor.h"
#include "match/bidding_data.h"
#include "match/challenge.h"
#include "match/end_game_data.h"
#include "match/game_data.h"
#include "match/match_test_support.h"
#include "match/priority_msgs_queue.h"
#include "match/room_info.h"

namespace testing_support {
namespace {

// Drives the challenge processor with hand-built match updates and checks the records, events and
// challenge state that come out. The constructor makes a playNow challenge and puts the shared
// processor instance in the Bidding state. Tests enter at three depths: one step of the processor
// called directly, Split for a whole update with its arrival time given, or OnScriptMessageBC for
// a raw message. Game updates sent the last way reach their listeners through the queue, so a test
// has to advance the clock before it looks at the result.
class MatchProcessorTest : public MatchFlowTest {
 protected:
  MatchProcessorTest() {
    manager().CreateChallengeInstance(GameType::playNow);
    processor = BaseChallengeProcessor::Instance();
    processor->Initialize(Room(), ChallengeStatus::Bidding);
  }
  // playSpeed is the length of a turn in seconds, the figure the turn timer counts down from.
  static std::shared_ptr<RoomInfo> Room(int playSpeed = 10) {
    return JSONDataFetcher::JSONToRoomProp(
        BCGSData(TestRoomInfo("profile-0001", "playNow", playSpeed).dump()), "room-1");
  }
  static GSData Data(const Json& j) { return GSData(j.dump()); }
  // Arrival 0 stands for now on the local clock, while the date inside the message is UTC. An
  // empty optional means the update was refused; a present but empty list means it was processed
  // and left no event to raise. The records come back through the reference.
  std::optional<std::vector<GSUnityEvent*>> Split(const Json& subs,
                                                  std::vector<std::shared_ptr<GameData>>& records,
                                                  int64_t arrival = 0) {
    return processor->OnMsgGameGeneralUpdate(
        records, arrival ? arrival : engine::Clock::LocalNowMs(),
        Data(TestUpdate(1, engine::Clock::UtcNowMs(), subs)), 1, false);
  }
  std::shared_ptr<Challenge> challenge() { return processor->GetChallenge(); }

  BaseChallengeProcessor* processor = nullptr;
};

TEST_F(MatchProcessorTest, StagesAreDecodedByEachSubEventsOwnRule) {
  // A stage may arrive as hundreds, and whole division recovers it: 203 / 100 = 2 and 300 / 100 =
  // 3. The rules part at exactly 100, which BidStateUpdated keeps as 100 while the other two turn
  // it into 1. A small value such as the 2 in UpForBidding passes undivided, since 2 / 100 would
  // give 0.
  struct Case {
    const char* key;
    int stage;
    int recordStage;
  } cases[] = {{"BidStateUpdated", 300, 3}, {"BidStateUpdated", 100, 100},
               {"BidStateUpdated", 203, 2}, {"CounterOnPlayer", 100, 1},
               {"CounterOnPlayer", 203, 2}, {"UpForBidding", 100, 1},
               {"UpForBidding", 2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stage));
    Json sub = TestSubEvent(c.key, localId);
    sub["biddingStageNum"] = c.stage;
    const int64_t now = engine::Clock::LocalNowMs();
    int stage = -1;
    if (std::string(c.key) == "BidStateUpdated")
      stage = processor->BidStateUpdatedProcess(Data(sub))->stageNum;
    else if (std::string(c.key) == "CounterOnPlayer")
      stage = processor->CounterOnPlayerProcess(Data(sub), now)->stageNum;
    else
      stage = processor->UpForBiddingProcess(Data(sub), now)->counterData->stageNum;
    EXPECT_EQ(stage, c.recordStage);
  }
}

TEST_F(MatchProcessorTest, BidWithoutAUsableStageChangesNothing) {
  // The null Json marks the case where the key is removed altogether; -1 is the case of a key that
  // is present but unusable.
  for (Json stage : {Json(-1), Json()}) {
    Json sub = TestSubEvent("BidStateUpdated", localId);
    if (stage.is_null())
      sub.erase("biddingStageNum");
    else
      sub["biddingStageNum"] = stage;
    const auto before = challenge()->BiddingData->LastBidderIndex;
    EXPECT_EQ(processor->BidStateUpdatedProcess(Data(sub)), nullptr);
    // The bidder must still be the old one, so the handler has to judge the stage before it writes
    // to the bidding state.
    EXPECT_EQ(challenge()->BiddingData->LastBidderIndex, before);
  }
}

TEST_F(MatchProcessorTest, TurnTimeLeftCountsFromTheArrivalAndNeverGoesBelowZero) {
  // Time left is playSpeed minus the age of the message: 10 - 3 = 7 s. An age of 12 s would give
  // -2 and is held at 0, and 5 - 5 lands exactly on the bound.
  struct Case {
    int playSpeed;
    int64_t arrivedMsAgo;
    float left;
  } cases[] = {{10, 3000, 7.0f}, {15, 0, 15.0f}, {10, 12000, 0.0f}, {5, 5000, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arrivedMsAgo);
    // The turn length comes from the room, so the processor is initialized again for each case.
    processor->Initialize(Room(c.playSpeed), ChallengeStatus::Playing);
    auto record = processor->UpForTurnProcess(Data(TestSubEvent("UpForTurn", localId)),
                                              engine::Clock::LocalNowMs() - c.arrivedMsAgo);
    EXPECT_NEAR(record->counterData->timeSecondsLeft, c.left, 0.01);
  }
}

TEST_F(MatchProcessorTest, ARoundWithEndGameDataEndsTheGame) {
  std::vector<std::shared_ptr<GameData>> records;
  Json round = TestSubEvent("RoundFinished", localId);
  auto plain = Split(Json{{"RoundFinished", round}}, records);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->front(), &processor->ueRoundFinished);

  round["EndGameData"] =
      Json{{"gameWinnerTeamKey", "team_2"}, {"playersEndGameObjects", Json::array()}};
  auto ended = Split(Json{{"RoundFinished", round}}, records);
  ASSERT_TRUE(ended);
  // The end of the game takes the place of the round's own event; raising both would make this 2.
  EXPECT_EQ(ended->size(), 1u);
  EXPECT_EQ(ended->front(), &processor->ueGameEnded);
  // The plain round used the same vector, so front() shows that a call replaces earlier records.
  // Had it appended, the record without endGameData would still come first.
  auto record = std::dynamic_pointer_cast<RoundFinishedData>(records.front());
  ASSERT_TRUE(record && record->endGameData);
  EXPECT_EQ(record->endGameData->WinnerTeamID, "team_2");
  EXPECT_TRUE(record->endGameData->PlayersRewards.empty());
  // The round went through twice, yet its two cards are in the stack once: the stack is set, not
  // added to.
  EXPECT_EQ(challenge()->Teams[1].CardStack, (std::vector<int32_t>{2, 3}));
}

TEST_F(MatchProcessorTest, DuringAResyncPromptsUpdateTheChallengeButAreNotReplayed) {
  manager().SyncingStateFlag = true;
  std::vector<std::shared_ptr<GameData>> records;
  auto events =
      Split(Json{{"UpForTurn", Json{{"availCards", Json::array({4, 6})}, {"sawa", 1}}}}, records);
  ASSERT_TRUE(events);
  // The list is present but empty: the sub-event was applied to the challenge, and nothing is
  // handed on for replay.
  EXPECT_TRUE(events->empty());
  EXPECT_EQ(challenge()->AvailableCards, (std::vector<int32_t>{4, 6}));
  EXPECT_EQ(challenge()->CountingPlayerIndexes, (std::vector<int32_t>{0}));

  // Such a message is not queued at all.
  processor->OnScriptMessageBC(
      BCGSData(TestUpdate(9, engine::Clock::UtcNowMs(),
                          Json{{"UpForTurn", TestSubEvent("UpForTurn", localId)}})
                   .dump()));
  // Two seconds outlast the longest admission wait of the queue, 1.2 s, so a message that was
  // merely waiting would have been admitted by now.
  Advance(2);
  EXPECT_TRUE(processor->MsgsQueue()->_msgsQueue.empty());
  // An empty list alone could also mean that the message was shown and removed. The last priority
  // still at -1 rules that out, as admitting number 9 would have changed it.
  EXPECT_EQ(processor->MsgsQueue()->lastEnquedPriority, -1);
}

TEST_F(MatchProcessorTest, AMissingRequiredKeyQueuesNothingAndKeepsEarlierChanges) {
  std::vector<std::shared_ptr<GameData>> records;
  Json card = TestSubEvent("TurnCardPlayed", localId);
  card.erase("cardHandIndex");
  Json sawa = TestSubEvent("SawaTaken", localId);
  auto events = Split(Json{{"TurnCardPlayed", card}, {"SawaTaken", sawa}}, records);
  // One bad sub-event withholds the whole update from replay, including the event of the Sawa that
  // succeeded. Changes already made to the challenge are not rolled back.
  EXPECT_FALSE(events);
  EXPECT_TRUE(records.empty());
  EXPECT_EQ(challenge()->PlayersHands[1].size(), 8u);  // the Sawa, processed first, stays
  EXPECT_TRUE(LogContains("\"cardHandIndex\" missing"));
}

TEST_F(MatchProcessorTest, BidsNeedTheBiddingState) {
  // BiddingData is a pointer and may be null, so a bid has to be refused before anything is
  // written through it. The CheatUpdated in the same update then yields no event either.
  challenge()->BiddingData.reset();
  std::vector<std::shared_ptr<GameData>> records;
  EXPECT_FALSE(Split(Json{{"CheatUpdated", TestSubEvent("CheatUpdated", localId)},
                          {"BidStateUpdated", TestSubEvent("BidStateUpdated", localId)}},
                     records));
}

TEST_F(MatchProcessorTest, MessagesWithoutAPriorityAreQueuedAsOne) {
  Json message = TestUpdate(0, engine::Clock::UtcNowMs(),
                            Json{{"CounterOnPlayer", TestSubEvent("CounterOnPlayer", localId)}});
  // The key is erased, so the 0 passed to TestUpdate has no part in the result.
  message.erase("msgPriority");
  processor->OnScriptMessageBC(BCGSData(message.dump()));
  // Just past the 0.2 s that a first message waits for admission.
  Advance(0.3);
  EXPECT_EQ(processor->MsgsQueue()->lastEnquedPriority, 1);
}

TEST_F(MatchProcessorTest, MessagesWithoutAPriorityAreAllShownInArrivalOrder) {
  std::vector<int> shown;
  processor->ueCounterOnPlayer.AddListener(
      [&](GSCompletionCallback done, std::shared_ptr<GameData> record) {
        auto counter = std::dynamic_pointer_cast<CounterOnPlayerData>(record);
        // A record of another type is noted as -1, so the comparison of seats fails instead of a
        // null pointer being followed.
        shown.push_back(counter ? counter->playersWithCounter.at(0) : -1);
        // The queue holds the next message back until this callback runs; without it the second
        // seat would not be shown.
        done(0);
      },
      "record");
  // The seats differ so that the order can be read from the result. Neither message has a number,
  // and the second must not be taken for a repeat of the first.
  for (int seat : {2, 3}) {
    Json sub = TestSubEvent("CounterOnPlayer", localId);
    sub["targetPlayerIndexes"] = Json::array({seat});
    Json message = TestUpdate(0, engine::Clock::UtcNowMs(), Json{{"CounterOnPlayer", sub}});
    message.erase("msgPriority");
    processor->OnScriptMessageBC(BCGSData(message.dump()));
    Advance(2);
  }
  EXPECT_EQ(shown, (std::vector<int>{2, 3}));
  // The same message twice under one number is shown once.
  Json message = TestUpdate(7, engine::Clock::UtcNowMs(),
                            Json{{"CounterOnPlayer", TestSubEvent("CounterOnPlayer", localId)}});
  processor->OnScriptMessageBC(BCGSData(message.dump()));
  Advance(2);
  // The second copy carries a new date, so recognising a repeat must not depend on the date.
  message["date"] = engine::Clock::UtcNowMs();
  processor->OnScriptMessageBC(BCGSData(message.dump()));
  Advance(2);
  // Two seats from the loop plus one showing of message 7.
  EXPECT_EQ(shown.size(), 3u);
}

TEST_F(MatchProcessorTest, HostileDatesNearTheLimitsAreJudgedWithoutOverflow) {
  const int64_t now = engine::Clock::UtcNowMs();
  // For the lowest date, now - date would be now + 2^63, beyond int64_t, so a plain subtraction
  // overflows. The stale limit is tested 1 ms beyond it, where passing time only makes the message
  // older, and a full second inside it, so that a slow run does not tip the case over.
  struct Case {
    int64_t date;
    bool accepted;
  } cases[] = {{std::numeric_limits<int64_t>::min(), false},
               {std::numeric_limits<int64_t>::min() + 1, false},
               {-now, false},
               {now - BaseChallengeProcessor::kStaleMessageMs - 1, false},
               {now - BaseChallengeProcessor::kStaleMessageMs + 1000, true},
               {std::numeric_limits<int64_t>::max(), true},
               {std::numeric_limits<int64_t>::max() - 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    // The update has no sub-events, so the date alone decides the outcome.
    Json message = TestUpdate(3, 0, Json::object());
    message["date"] = c.date;
    auto arrival = processor->ValidateDateBasedMsgs(GSData(message.dump()));
    EXPECT_EQ(arrival.has_value(), c.accepted);
    // A date far ahead is timed from its arrival, so the turn timer stays in range.
    if (arrival && c.date > now) {
      // Taken at face value, the highest date would lie some 292 million years ahead. A day is a
      // loose bound that such a value cannot meet.
      EXPECT_LE(std::llabs(*arrival - engine::Clock::LocalNowMs()), 24LL * 3600 * 1000);
    }
  }
}

TEST_F(MatchProcessorTest, RoomUpdatesRaiseMasterHitStartOnlyWhenSet) {
  int updates = 0, starts = 0;
  manager().RoomInfoUpdated.AddListener([&](GameType, std::shared_ptr<RoomInfo>) { ++updates; });
  manager().MasterHitStart.AddListener([&](std::shared_ptr<RoomInfo>) { ++starts; });
  for (bool hit : {false, true}) {
    Json room = TestRoomInfo(localId);
    room["masterHitStart"] = hit;
    // The counts are read with no Advance in between, so room updates raise their events inside
    // this call and do not wait in the queue.
    processor->OnScriptMessageBC(BCGSData(
        Json{{"event", "RoomInfoUpdated"}, {"challengeID", "room-1"}, {"roomInfo", room}}.dump()));
  }
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(challenge()->RoomInfo()->ID, "room-1");
}

TEST_F(MatchProcessorTest, AGameStartOutsideTheGameSceneResyncsFromTheMenu) {
  std::vector<std::shared_ptr<GameData>> records;
  auto events = Split(Json{{"GameStarted", TestSubEvent("GameStarted", localId)},
                           {"NewDeckCreated", TestSubEvent("NewDeckCreated", localId)}},
                      records);
  ASSERT_TRUE(events);
  // GameStarted contributes no event here, while the deck in the same update is still returned for
  // replay. BuildTestGameScene is not called in this test, which puts the start outside the game
  // scene.
  EXPECT_EQ(*events, (std::vector<GSUnityEvent*>{&processor->ueDeckCreated}));
  // The return to the menu is complete one frame later, not inside the call.
  Frames(1);
  EXPECT_FALSE(manager().IsPlayerInsideChallenge());
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "MenuScene");
}

}  // namespace
}  // namespace testing_support
