#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/json.h"
#include "room/room.h"
#include "room/room_types.h"

namespace devserver::cloud {
class Backend;
}
namespace devserver::http {
class EventLoop;
}
namespace devserver::room {
class RoomService;
}

namespace devserver::lobby {

using cloud::Json;

// The games the older back end runs for one user against three computer players: training,
// arena and welcome games. Each is a room of the room server's own kind (the same rules and
// computer players, on the room server's clock); what the room would send over its socket
// reaches the user as script messages whose extension code is the message's "event" and
// whose data is the message itself. Every numbered update is kept, so that
// "action_GetLostMessages" answers from the room's history.
//
// Events (attributes; answers in "scriptData"):
//   "action_CreateTrainingGame" {"roomInfo"}, "action_ArenaPlayGame", "action_CreateWelcomeGame"
//       -> {"challengeID", "roomInfo", "chalStatus"}; a new game ends the user's last one
//   "action_bid" {"challengeID", "biddingType", "hukumColor"}
//   "action_playCard" {"challengeID", "cardHandIndex", "selectedProjects"}
//   "action_sawa" {"challengeID", "sawaTaker"}, "action_cheatCall" {"challengeID",
//       "cheatCallerIndex"}, "action_cheatUpdate" and "action_kaydha" {"challengeID" and the
//       cheating fields}
//   "action_SendEmoji" {"challengeID", "emojiIndex", "senderIndex", "targetIndex"} and
//       "action_SendExpression" {"challengeID", "expressionID", "senderIndex"}
//   "action_GetLostMessages" {"challengeID", "lostPriorities"} -> {"lostMessages": [...]}
//   "action_removePlayer" / "action_ForceRemovePlayer" {"challengeID", "playerIDToRemove"}:
//       only the caller can be removed from these games (it leaves)
//   "action_GetRoomsList" -> {"Rooms": []}: the older back end hosts no private rooms here
// Request "listChallenge" {"shortCode", "state"} -> {"challengeInstances": [{"challengeId",
//   "shortCode", "state": "ISSUED", "scriptData": the game state with
//   "msgsPriorityCounter"}]}, empty when the user has no running game of that type.
// A refusal comes as the server's own error: 404 no such game of the caller, 409 the action
// was refused by the match (the room's reason is logged).
class OlderGames : public room::RoomHost {
 public:
  static constexpr int kNoSuchGame = 404;
  static constexpr int kActionRefused = 409;
  static constexpr size_t kHistoryLimit = 2000;

  OlderGames(cloud::Backend& backend, room::RoomService& rooms, http::EventLoop& loop,
             room::RoomTimings timings, std::optional<uint64_t> seed);
  ~OlderGames() override;
  OlderGames(const OlderGames&) = delete;
  OlderGames& operator=(const OlderGames&) = delete;

  size_t GameCount() const { return games_.size(); }

 private:
  class Link;
  struct Game {
    std::string id;
    std::string profile_id;
    std::string type;  // the game type's member name
    std::unique_ptr<room::Room> room;
    std::shared_ptr<Link> link;
  };

  void Register();
  Json Create(const std::string& profileId, const std::string& type, const Json& roomInfo);
  Game& Own(const std::string& profileId, const Json& attributes);
  void Act(const std::string& profileId, const Json& attributes, const std::string& op, Json data);
  Json ListChallenges(const std::string& profileId, const std::string& shortCode);
  void End(const std::string& profileId);

 public:
  // ---- room::RoomHost (the rooms call these)
  room::TimerQueue& Clock() override;
  void MemberGone(const std::string& room_id, int seat) override;
  void MatchEnded(const room::RoomOutcome& outcome) override;
  void RoomDone(const std::string& room_id) override;
  void Log(std::string_view line) override;

  cloud::Backend& backend_;
  room::RoomService& rooms_;
  http::EventLoop& loop_;
  room::RoomTimings timings_;
  std::optional<uint64_t> seed_;
  uint64_t opened_ = 0;
  std::map<std::string, Game> games_;               // by profile: one game at a time
  std::vector<std::unique_ptr<room::Room>> dying_;  // ended, destroyed on the next turn
  std::shared_ptr<bool> alive_;
};

}  // namespace devserver::lobby
