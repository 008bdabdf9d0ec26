#pragma once

#include <memory>
#include <string>
#include <vector>

#include "account/rtt_service_handler.h"
#include "match/challenge_manager.h"
#include "match/connection_manager.h"
#include "match/lobby_logic.h"
#include "match/match_shell.h"
#include "services/json.h"
#include "support/engine_fixture.h"
#include "support/fake_braincloud.h"
#include "support/scripted_room_server.h"

class User;

namespace testing_support {

// A room's settings and four seated players, the local user on seat 0.
Json TestRoomInfo(const std::string& localId, const std::string& gameType = "playNow",
                  int playSpeed = 10);
// {"event":"GameGeneralUpdate","challengeID","msgPriority","date"} plus the sub-events.
Json TestUpdate(int priority, int64_t dateMs, Json subEvents);
// One valid object per sub-event key of a match update.
Json TestSubEvent(const std::string& key, const std::string& localId);
// The fourteen keys in the order they are replayed.
const std::vector<std::string>& SubEventKeys();

// The match flow's managers in one scene (events holder, connection manager, real-time
// handler, challenge manager, lobby logic) over the in-process back end and real web
// sockets, a signed-in user and the scenes a match moves through; the real-time channel
// is connected. The shell's calls are recorded.
class MatchFlowTest : public EngineTest {
 protected:
  MatchFlowTest();
  ~MatchFlowTest() override;

  ChallengeManager& manager() { return *ChallengeManager::Instance(); }
  Gameplay::LobbyLogic& lobbyLogic() { return *Gameplay::LobbyLogic::Instance(); }
  ConnectionManager& connection() { return *ConnectionManager::Instance(); }
  BrainCloud::RTTServiceHandler& rtt() { return *BrainCloud::RTTServiceHandler::Instance(); }

  bool Pump(const std::function<bool()>& done, double seconds = 10) {
    return PumpUntil(engine(), ChallengeManager::Instance()->jobsQueue, done, seconds);
  }
  // The number of shell calls whose text starts with `prefix`.
  int ShellCalls(const std::string& prefix) const;
  bool ShellCalled(const std::string& prefix) const { return ShellCalls(prefix) > 0; }

  std::shared_ptr<FakeBrainCloud> fake;
  std::shared_ptr<BrainCloud::Client> bc;
  std::shared_ptr<User> user;
  std::vector<std::string> shell;  // "error ERR_205", "vs GameLoaded VS_TITLE_playNow", ...
  const std::string localId = "profile-0001";
};

}  // namespace testing_support
