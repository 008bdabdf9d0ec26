// The challenge manager: processors per game type, room-tier tickets, the older back
// end's challenge messages and leaving.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "account/json_data_fetcher.h"
#include "account/user.h"
#include "account/wallet.h"
#include "data/bcgs_data.h"
#include "match/base_challenge_processor.h"
#include "match/challenge.h"
#include "match/match_test_support.h"
#include "match/room_info.h"
#include "store/vgoods_manager.h"

namespace testing_support {
namespace {

using MatchChallengeManagerTest = MatchFlowTest;

// Every processor is given the same quickPlayNow room, so the table separates a type taken from
// the room from a fixed one: playNow ends as quickPlayNow, while arena stays arena whatever the
// room says.
TEST_F(MatchChallengeManagerTest, EachGameTypeGetsItsProcessorAndTheNewestReplacesTheOld) {
  struct Case {
    GameType type;
    GameType challengeType;  // what the processor's challenge is made as
  } cases[] = {{GameType::playNow, GameType::quickPlayNow},  // the room's type
               {GameType::training, GameType::training},
               {GameType::prologue, GameType::prologue},
               {GameType::arena, GameType::arena},
               {GameType::leagues, GameType::leagues},
               {GameType::cup, GameType::cup}};
  auto room =
      JSONDataFetcher::JSONToRoomProp(BCGSData(TestRoomInfo(localId, "quickPlayNow").dump()), "r");
  BaseChallengeProcessor* previous = nullptr;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(EnumToString(c.type)));
    manager().CreateChallengeInstance(c.type);  // the old one is destroyed at the frame's end
    auto* processor = BaseChallengeProcessor::Instance();
    ASSERT_TRUE(processor);
    // The previous processor is still alive here, since its destruction waits for the end of the
    // frame. The new one therefore cannot sit at a reused address, and unequal pointers do mean a
    // new object. On the first pass previous is null.
    EXPECT_NE(processor, previous);
    EXPECT_EQ(manager().ChallengeProcessor.get(), processor);
    processor->Initialize(room, ChallengeStatus::Initing);
    EXPECT_EQ(processor->GetChallenge()->Type, c.challengeType);
    Frames(1);
    // Counted after the frame has run; before it, the old and the new processor would both be
    // found.
    EXPECT_EQ(engine::FindObjectsOfType<BaseChallengeProcessor>().size(), 1u);
    previous = processor;
  }
  // The cup's processor was in place until this call, so the manager has to let go of it even
  // though nothing takes its place.
  manager().CreateChallengeInstance(GameType::tutorial);  // no template for it
  EXPECT_FALSE(manager().IsPlayerInsideChallenge());
  EXPECT_TRUE(LogContains("No challenge data for tutorial"));
}

TEST_F(MatchChallengeManagerTest, TicketsComeFromTheGameplayConfigurationOnce) {
  Json config = Json::object();
  // The number in a tier's key becomes the ticket's index: tier_1 gives 1 and tier_2_pro gives 2
  // despite its suffix. The key tierless holds no number and yields no ticket, so two tickets are
  // expected from three entries.
  config["playNowData"] = {
      {"tiersData",
       {{"tier_1", {{"cost", {{"currency", "coins"}, {"amount", 100}}}, {"unlockLevel", 0}}},
        {"tier_2_pro", {{"cost", {{"currency", "coins"}, {"amount", 500}}}, {"unlockLevel", 5}}},
        {"tierless", Json::object()}}}};
  config["cupsData"] = {{"tiersData", {{"tier_1", Json::object()}}}};  // no game type "cups"
  config["leagues"] = {{"season", 3}};
  config["aiUsers"] = Json::array({"bot"});
  fake->RespondScript("root/_s2s/getGameplayConfig", config.dump());
  int leagues = 0, aiUsers = 0;
  // Each handler adds 1 only when the data is the expected part of the configuration, so a count
  // of 1 at the end shows both a single matching call and the right content.
  MatchShell::Installed().setLeaguesData = [&](const Json& j) { leagues += j["season"] == 3; };
  MatchShell::Installed().setAIUsersJson = [&](const Json& j) { aiUsers += j.size() == 1; };

  manager().Req_GetRoomsTicketsData();
  Frames(2);
  // An ASSERT, because the next line reads element 0 and an empty list must stop the test first.
  ASSERT_EQ(fake->ScriptCalls("root/_s2s/getGameplayConfig").size(), 1u);
  EXPECT_EQ(fake->ScriptCalls("root/_s2s/getGameplayConfig")[0].ScriptData().dump(),
            "{\"additionalEntityTypes\":[\"leagues\"]}");
  const auto& tickets = manager().RoomsTicketsDataCache;
  ASSERT_EQ(tickets.size(), 2u);
  EXPECT_EQ(tickets[0].GameType, GameType::playNow);
  EXPECT_EQ(tickets[0].Index, 1);
  EXPECT_EQ(tickets[1].Index, 2);
  EXPECT_EQ(tickets[1].UnlockLevel, 5);
  EXPECT_EQ(leagues, 1);
  EXPECT_EQ(aiUsers, 1);

  // The second request must be met from the cache: the count of script calls stays at 1.
  manager().Req_GetRoomsTicketsData();
  Frames(2);
  EXPECT_EQ(fake->ScriptCalls("root/_s2s/getGameplayConfig").size(), 1u);

  // A balance of 300 covers tier 1 (100) but not tier 2 (500). Index 3 has no ticket, and a
  // missing ticket counts as not affordable, not as free.
  user->Wallet = std::make_shared<Wallet>(BCGSData("{\"coins\":{\"balance\":300}}"));
  EXPECT_TRUE(manager().CanAffordRoomTicket(GameType::playNow, 1));
  EXPECT_FALSE(manager().CanAffordRoomTicket(GameType::playNow, 2));
  EXPECT_FALSE(manager().CanAffordRoomTicket(GameType::playNow, 3));
}

TEST_F(MatchChallengeManagerTest, TicketsAreFetchedOnceTheStoreCatalogueHasArrived) {
  // The fixture's own manager goes first, and the frame lets its destruction happen, so that the
  // new one is the single challenge manager when the store's event fires.
  engine::Destroy(&manager().gameObject());
  Frames(1);
  Build([] {
    auto* managers = engine::GameObject::Create("StoreAndChallenges");
    managers->AddComponent<VGoodsManager>();
    managers->AddComponent<ChallengeManager>();
  });
  Frames(1);
  // An empty configuration will do, as this test counts the calls and does not read any tickets.
  fake->RespondScript("root/_s2s/getGameplayConfig", Json::object().dump());
  EXPECT_TRUE(fake->ScriptCalls("root/_s2s/getGameplayConfig").empty());
  VGoodsManager::Instance()->OnAllStoreFetched.Invoke();
  Frames(2);
  EXPECT_EQ(fake->ScriptCalls("root/_s2s/getGameplayConfig").size(), 1u);
}

// The fetch-once rule holds for a successful answer. A failure must leave the manager ready to ask
// again, so two requests make two calls.
TEST_F(MatchChallengeManagerTest, AFailedConfigurationFetchIsAskedAgainNextTime) {
  fake->RespondScript("root/_s2s/getGameplayConfig", BrainCloudAnswer::Fail(500, 40001, "bad"));
  manager().Req_GetRoomsTicketsData();
  Frames(2);
  manager().Req_GetRoomsTicketsData();
  Frames(2);
  EXPECT_EQ(fake->ScriptCalls("root/_s2s/getGameplayConfig").size(), 2u);
  EXPECT_TRUE(LogContains("Failed | 500  40001"));
}

TEST_F(MatchChallengeManagerTest, ADrawnChallengeEndsOnlyTheChallengeItNames) {
  manager().CreateChallengeInstance(GameType::playNow);
  auto room = JSONDataFetcher::JSONToRoomProp(BCGSData(TestRoomInfo(localId).dump()), "room-1");
  BaseChallengeProcessor::Instance()->InitializeForGamePlay(room, ChallengeStatus::Bidding, false);
  int forced = 0;
  manager().ForceLeaveGame.AddListener([&] { ++forced; });
  // A value other than 0 makes the reset visible. The message restarts the time-out watch even
  // when it names another room.
  connection().TIME_OUT = 12;
  manager().OnChallengeDrawn("another-room");
  EXPECT_EQ(connection().TIME_OUT, 0.0f);
  EXPECT_TRUE(manager().IsPlayerInsideChallenge());
  EXPECT_EQ(forced, 0);
  // The id matches the one given to JSONToRoomProp, so now the forced leave fires once, the
  // challenge ends and the error is shown.
  manager().OnChallengeDrawn("room-1");
  EXPECT_EQ(forced, 1);
  EXPECT_FALSE(manager().IsPlayerInsideChallenge());
  EXPECT_TRUE(ShellCalled("error ERR_138"));
}

TEST_F(MatchChallengeManagerTest, RemovingTheLocalPlayerLeavesAndCleansUp) {
  auto data = std::make_shared<LobbyData>();
  data->GameType = GameType::quickPlayNow;
  lobbyLogic().Play(data);
  Frames(2);
  // Set by hand, so that finding it false afterwards proves that the removal cleared it.
  manager().SyncingStateFlag = true;
  bool called = false;
  // An ErrorResult is true when there is an error, so called becomes true only for a callback that
  // reports success. The name passed in plays no part: it is the local player who leaves.
  manager().Req_RemoveUser("ignored", [&](const CustomDelegates::ErrorResult& e) { called = !e; });
  Frames(2);
  EXPECT_TRUE(called);
  EXPECT_FALSE(manager().SyncingStateFlag);
  EXPECT_FALSE(manager().IsPlayerInsideChallenge());
  EXPECT_FALSE(lobbyLogic().LobbyInstance);
  EXPECT_EQ(fake->CallsTo("entity", "DELETE_BY_CRITERIA").size(), 1u);

  // Cancelling the versus screen outside a challenge goes back to the menu.
  engine::SceneManager::LoadScene("GameScene");
  // GameScene was loaded just before so that the change to MenuScene can be seen; it is read
  // without a frame in between, so the switch has to be immediate.
  manager().ForceLeaveFromVs();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "MenuScene");
}

}  // namespace
}  // namespace testing_support
