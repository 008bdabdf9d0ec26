/*
 * Supplies canned match messages and the fixture that match tests run on. The Json builders nest:
 * TestSubEvent makes the body for one key of SubEventKeys, drawing on TestRoomInfo and the small
 * helpers, and TestUpdate wraps such bodies into one message. MatchFlowTest installs the services,
 * the user and the shell hooks first, then the scenes, then the managers, and only then signs in
 * and connects. The hooks turn shell calls into lines of text in one list, which ShellCalls counts
 * by prefix.
 */
#include "match/match_test_support.h"

#include "app/scenes/scenes.h"

#include <nlohmann/json.hpp>

#include "account/local_user_loader.h"
#include "account/statistics.h"
#include "account/user.h"
#include "engine/scene_manager.h"
#include "foundation/general_events_holder.h"
#include "match/turn_based_service.h"
#include "services/braincloud/client.h"
#include "services/locator.h"
#include "services/websocket.h"
#include "support/table_double.h"

namespace testing_support {

// Seats alternate between the teams: 0 and 2 are on team_1, 1 and 3 on team_2, so the local user's
// partner is bot-2. The bots are marked as real players too, with isDummy 0.
Json TestRoomInfo(const std::string& localId, const std::string& gameType, int playSpeed) {
  Json players = Json::array();
  const std::string ids[4] = {localId, "bot-1", "bot-2", "bot-3"};
  for (int seat = 0; seat < 4; ++seat) {
    Json p = Json::object();
    p["playerId"] = ids[seat];
    p["playerName"] = "Player " + std::to_string(seat);
    p["avatarIndex"] = seat;
    p["frameIndex"] = 0;
    p["seatIndex"] = seat;
    p["teamID"] = seat % 2 == 0 ? "team_1" : "team_2";
    p["isDummy"] = 0;
    players.push_back(p);
  }
  Json room = Json::object();
  room["gameType"] = gameType;
  room["roomName"] = "Test room";
  room["password"] = "";
  room["playSpeed"] = playSpeed;
  room["backgroundIndex"] = 2;
  room["isFreePlay"] = 0;
  room["ownerID"] = localId;
  room["playersData"] = players;
  return room;
}

// The sub-events are copied in beside the envelope's own keys, not under a key of their own. They
// are written last, so a sub-event named like an envelope key, such as date, replaces the
// envelope's value.
Json TestUpdate(int priority, int64_t dateMs, Json subEvents) {
  Json m = Json::object();
  m["event"] = "GameGeneralUpdate";
  m["challengeID"] = "room-1";
  m["msgPriority"] = priority;
  m["date"] = dateMs;
  for (auto& [key, value] : subEvents.items()) m[key] = value;
  return m;
}

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. TestSubEvent has a branch for each key here.
const std::vector<std::string>& SubEventKeys() {
  static const std::vector<std::string> keys = {
      "SawaTaken",       "CheatCalled",      "CheatUpdated",   "CheatResult", "GameStarted",
      "BidStateUpdated", "GameRoundStarted", "TurnCardPlayed", "TrickEnded",  "RoundFinished",
      "NewDeckCreated",  "CounterOnPlayer",  "UpForBidding",   "UpForTurn"};
  return keys;
}

namespace {
// Deals cards 0 to 31 in order, eight to a seat, with no card twice. Seat 2's fourth card, for
// instance, is 2 * 8 + 3 = 19.
Json Hands() {
  Json hands = Json::array();
  for (int seat = 0; seat < 4; ++seat) {
    Json hand = Json::array();
    for (int i = 0; i < 8; ++i) hand.push_back(seat * 8 + i);
    hands.push_back(hand);
  }
  return hands;
}
Json Teams() {
  return Json{{"team_1", {{"score", 10}, {"cardStack", Json::array({0, 1})}}},
              {"team_2", {{"score", 20}, {"cardStack", Json::array({2, 3})}}}};
}
Json Cheat() {
  return Json{{"cheatCallerIndex", 1}, {"cheaterIndex", 2},   {"cheatTrickIndex", 0},
              {"cheatCardIndex", 5},   {"proofCardIndex", 6}, {"cheatingType", 1}};
}
}  // namespace

// A key with no branch yields an empty object instead of failing, so a misspelt key shows up only
// as missing fields. localId matters only for GameStarted, whose room has that user as owner and
// on seat 0.
Json TestSubEvent(const std::string& key, const std::string& localId) {
  if (key == "SawaTaken") return Json{{"currentHands", Hands()}, {"sawaTaker", 1}};
  if (key == "CheatCalled")
    return Json{
        {"cheatCallerIndex", 1},
        {"trickRecords", Json::array({{{"winnerIndex", 2},
                                       {"baseColor", "Heart"},
                                       {"playersCardsRecords",
                                        Json::array({{{"playerIndex", 0}, {"cardIndex", 3}}})}}})},
        {"cheatCallInterval", 10}};
  if (key == "CheatUpdated") return Cheat();
  if (key == "CheatResult") {
    Json c = Cheat();
    c["cheatingResult"] = 1;
    c["cheatResultInterval"] = 4;
    return c;
  }
  if (key == "GameStarted") return Json{{"roomInfo", TestRoomInfo(localId)}, {"teams", Teams()}};
  if (key == "BidStateUpdated")
    return Json{
        {"bidType", "Sun"}, {"biddingStageNum", 1}, {"lastBidderIndex", 1}, {"hukumColor", "None"}};
  if (key == "GameRoundStarted")
    return Json{{"currentHands", Hands()}, {"gameMainBidderIndex", 1},
                {"bidCardTakerIndex", 1},  {"trump", "None"},
                {"doubleFactor", 1},       {"availProjects", Json::array()}};
  if (key == "TurnCardPlayed")
    return Json{{"turnPlayerIndex", 1}, {"cardHandIndex", 2}, {"hasBalot", false},
                {"hasEkka", false},     {"tricksCounter", 0}, {"projects", Json::array()}};
  if (key == "TrickEnded")
    return Json{{"trickWinnerIndex", 1}, {"stackScores", Json::array({10, 0})}, {"sawaTaken", 0}};
  if (key == "RoundFinished") {
    Json scores = Json::object();
    // The round scores are flat, with the team as a prefix, giving keys such as team1_Points. That
    // prefix is spelt differently from the team_1 key that Teams uses, and both forms end up in
    // this one body.
    for (const char* team : {"team1_", "team2_"}) {
      const std::string p = team;
      scores[p + "Points"] = 10;
      scores[p + "Ground"] = 1;
      scores[p + "Sum"] = 11;
      scores[p + "RoundedSum"] = 1;
      scores[p + "Belote"] = false;
      scores[p + "Projects"] = Json::array();
    }
    scores["contractResultIsWon"] = true;
    return Json{{"RoundScores", scores}, {"teams", Teams()}};
  }
  if (key == "NewDeckCreated")
    return Json{{"currentHands", Hands()},
                {"biddingCardIndex", 9},
                {"dealerIndex", 3},
                {"nextBidTakerIndex", 0}};
  if (key == "CounterOnPlayer")
    return Json{{"targetPlayerIndexes", Json::array({0})},
                {"biddingStageNum", 1},
                {"openedClosedQuestion", 0}};
  if (key == "UpForBidding")
    return Json{{"availBidOptions", Json::array({"Pass", "Sun", "Hukum"})}, {"biddingStageNum", 1}};
  if (key == "UpForTurn") return Json{{"availCards", Json::array({0, 1, 2})}, {"sawa", 0}};
  return Json::object();
}

MatchFlowTest::MatchFlowTest() {
  fake = FakeBrainCloud::Create(engine());
  bc = fake->Install(engine());
  services::Locator::Set<services::IWebSocketFactory>(
      std::make_shared<services::BeastWebSocketFactory>());
  user = std::make_shared<User>(localId);
  user->Name = "Tester";
  LocalUserLoader::User = user;

  // Each hook captures this and appends one line to shell, whose first word tells the kind of
  // call. The destructor has to reset the shell, because the hooks would otherwise point at a
  // destroyed fixture.
  MatchShell::Hooks hooks;
  hooks.showError = [this](const Error& e) { shell.push_back("error " + e.Content); };
  hooks.showMessage = [this](const std::string& key) { shell.push_back("message " + key); };
  hooks.showForcedMessage = [this](const std::string& c, const std::string&, std::function<void()>,
                                   bool) { shell.push_back("forced " + c); };
  hooks.showLoading = [this](engine::Event<>&, const std::string& c) {
    shell.push_back("loading " + c);
  };
  hooks.updateVsScreen = [this](VsTransitions t, std::shared_ptr<RoomInfo>,
                                const std::string& title) {
    shell.push_back("vs " + std::string(EnumToString(t)) + (title.empty() ? "" : " " + title));
  };
  hooks.setEnablePlayButtons = [this](bool on) { shell.push_back(on ? "play on" : "play off"); };
  hooks.resetLeaguesMatchmaking = [this] { shell.push_back("leagues reset"); };
  hooks.endHomeOnboarding = [this](bool) { shell.push_back("onboarding end"); };
  MatchShell::Install(std::move(hooks));

  for (auto [name, index] :
       {std::pair{"LoadingScene", 1}, {"MenuScene", 3}, {"MaintenanceScene", 11}})
    engine::SceneManager::RegisterScene(name, index, [] {});
  // The program's own disconnection scene.
  engine::SceneManager::RegisterScene("ConnectionScene", 2, app::scenes::BuildConnectionScene);
  engine::SceneManager::RegisterScene("GameScene", 4, [] { BuildTestGameScene(); });
  engine::SceneManager::RegisterScene("LeaguesGameScene", 8, [] { BuildTestGameScene(); });
  engine::SceneManager::RegisterScene("CupGameScene", 9, [] { BuildTestGameScene(); });
  engine::SceneManager::LoadScene("MenuScene");

  Build([] {
    auto* managers = engine::GameObject::Create("Managers");
    managers->AddComponent<GeneralEventsHolder>();
    managers->AddComponent<ConnectionManager>();
    managers->AddComponent<BrainCloud::RTTServiceHandler>();
    managers->AddComponent<ChallengeManager>();
    managers->AddComponent<Gameplay::LobbyLogic>();
  });
  Frames(1);
  bc->auth().AuthenticateAnonymous(true);
  Frames(2);
  // rtt() dereferences the handler's singleton, so it works only once the managers above exist.
  // The sign-in comes first, with frames run in between.
  rtt().EnableOrConnectRTT();
  Frames(5);
  // Lines already in shell are kept, so a test that counts shell calls also counts any made during
  // set-up.
  ClearLog();
}

// This body runs before the members and the EngineTest base are destroyed, so the socket is closed
// while they still exist. The check allows for a missing instance, which lobbyLogic() would
// dereference.
MatchFlowTest::~MatchFlowTest() {
  if (auto* logic = Gameplay::LobbyLogic::Instance()) logic->CloseSocket();
  MatchShell::Reset();
  LocalUserLoader::User.reset();
}

// rfind with position 0 can match only at the very start, which makes it a prefix test. The prefix
// "play" counts both "play on" and "play off", and an empty prefix counts every call.
int MatchFlowTest::ShellCalls(const std::string& prefix) const {
  int n = 0;
  for (const auto& call : shell) n += call.rfind(prefix, 0) == 0;
  return n;
}

}  // namespace testing_support
