#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bots/match_script.h"
#include "cloud/json.h"
#include "lobby/arena.h"
#include "lobby/welcome_reward.h"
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
//       (an arena game only during the user's arena run that is not over: Arena; its end
//       is the run's win or loss, and a game left or ended before its end is a loss); the
//       welcome game is decided by its first round, dealt and played by the computer players
//       as the welcome game's script says (the seed folder's welcome_game.json, checked
//       against the rules when the server starts); its end pays the user the file's
//       "rewards" once per account (WelcomeReward), in the round's "EndGameData" as
//       "playersEndGameObjects" [{"playerId", "rewards", "consumes"}] in seat order (an
//       empty "rewards" when the account was paid before)
//   "action_bid" {"challengeID", "biddingType", "hukumColor"}
//   "action_playCard" {"challengeID", "cardHandIndex", "selectedProjects"}
//   "action_sawa" {"challengeID", "sawaTaker"}, "action_cheatCall" {"challengeID",
//       "cheatCallerIndex"}, "action_cheatUpdate" and "action_kaydha" {"challengeID" and the
//       cheating fields}
//   "action_SendEmoji" {"challengeID", "emojiIndex", "senderIndex", "targetIndex"} and
//       "action_SendExpression" {"challengeID", "expressionID", "senderIndex"}
//   "action_GetLostMessages" {"challengeID", "lostPriorities"} -> {"lostMessages": [...]}
//   "play_SkipWelcomeGame" {"challengeID"}: the caller's welcome game counts as played, and
//       a computer player plays the caller's seat to the end (the caller is told all of it)
//   "action_removePlayer" / "action_ForceRemovePlayer" {"challengeID", "playerIDToRemove"}:
//       only the caller can be removed from these games (it leaves)
//       (in a private room: the owner removes anyone, a member only itself)
// Private rooms (the room's settings and its seated players are its "roomInfo"; the caller
// must be signed in; every check is on the caller, never on what the request claims):
//   "action_newRoom" {"roomInfo"} -> {"challengeID", "roomInfo"}: the caller owns it, on seat 0
//       (a user owns one waiting room at a time: a new one closes the last)
//   "action_GetRoomsList" {"pageItemsCount" (1-50), "pageOffset"} -> {"Rooms": [{"challengeID",
//       "scores", the room}]}: rooms waiting for their start, passwords shown as "*"
//   "action_InviteToPlay" {"playerID", "challengeID", "seatIndex"}: a member invites to a free
//       seat; the invitee gets the script message "GameInvitation"
//   "action_GameInvitReply" {"challengeID", "seatIndex", "acceptedNumber", "senderID"}: only an
//       invited user, for the seat it was invited to -> {"roomInfo"}; the inviter gets
//       "GameInvitation" with "acceptedNumber"
//   "action_changeSeat" {"challengeID", "seatIndex" (the caller's own), "newSeatIndex" (free)}
//       -> {"roomInfo"}
//   "action_ChangeRoomProps" {"roomInfo": {"challengeID", "roomName", "password", "playSpeed",
//       "isFreePlay", "backgroundIndex"}}: the owner only -> {"roomInfo"}
//   request "joinChallenge" {"challengeInstanceId", "scriptData": {"seatIndex", "password"}}
//       -> {"joined", "scriptData": {"roomInfo"}}: a free seat, the room's password checked here
//   "action_startGame" {"challengeID"}: the owner only; computer players take the free seats
//       and the match is played as the games above, each member on its own seat
// Members get "RoomInfoUpdated" script messages when the room changes; a removed member gets
// "YouWereKicked". A refusal: 403 not the caller's to do, 409 the seat is taken, the room has
// started, or (in a game) the match refused the action.
// Request "listChallenge" {"shortCode", "state"} -> {"challengeInstances": [{"challengeId",
//   "shortCode", "state": "ISSUED", "scriptData": the game state with
//   "msgsPriorityCounter"}]}, empty when the user has no running game of that type.
// A refusal comes as the server's own error: 404 no such game of the caller, 409 the action
// was refused by the match (the room's reason is logged).
class OlderGames : public room::RoomHost {
 public:
  static constexpr int kNoSuchGame = 404;
  static constexpr int kActionRefused = 409;
  static constexpr int kNotAllowed = 403;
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
    std::string type;                  // the game type's member name
    std::shared_ptr<room::Room> room;  // shared by the members of a private room
    std::shared_ptr<Link> link;
    int seat = 0;
    bool recorded = false;         // an arena game's result is in the run
    bool welcome_counted = false;  // a welcome game counted in the user's "welcomeGames"
  };
  // A private room waiting for its start.
  struct PrivateRoom {
    std::string id;
    std::string owner;
    std::string settings;  // JSON: roomName, password, playSpeed, backgroundIndex, isFreePlay
    std::array<std::string, 4> seats;            // profile ids, empty for a free seat
    std::map<std::string, int> invited;          // invitee -> seat
    std::map<std::string, std::string> inviter;  // invitee -> who invited it
  };

  void Register();
  Json Create(const std::string& profileId, const std::string& type, const Json& roomInfo);
  Game& Own(const std::string& profileId, const Json& attributes);
  void Act(const std::string& profileId, const Json& attributes, const std::string& op, Json data);
  Json ListChallenges(const std::string& profileId, const std::string& shortCode);
  void End(const std::string& profileId);
  // A welcome game played to its end or skipped counts once in the account's statistics,
  // so that the client offers it to the account only once.
  void CountWelcomeGame(Game& game);

  void RegisterPrivateRooms();
  PrivateRoom& RoomOf(const Json& attributes);
  int SeatOf(const PrivateRoom& room, const std::string& profileId) const;
  Json RoomInfo(const PrivateRoom& room) const;
  Json PlayerOf(const std::string& profileId, int seat) const;
  void TellMembers(const PrivateRoom& room, const std::string& except);
  void Start(PrivateRoom& room);

 public:
  // ---- room::RoomHost (the rooms call these)
  room::TimerQueue& Clock() override;
  void MemberGone(const std::string& room_id, int seat) override;
  void MatchEnded(const room::RoomOutcome& outcome) override;
  Json MatchRewards(const std::string& room_id, const std::array<std::string, 4>& members,
                    int winner_team) override;
  void RoomDone(const std::string& room_id) override;
  void Log(std::string_view line) override;

  cloud::Backend& backend_;
  room::RoomService& rooms_;
  http::EventLoop& loop_;
  room::RoomTimings timings_;
  std::optional<uint64_t> seed_;
  uint64_t opened_ = 0;
  std::map<std::string, Game> games_;                 // by profile: one game at a time
  std::vector<std::shared_ptr<room::Room>> dying_;    // ended, destroyed on the next turn
  std::map<std::string, PrivateRoom> private_rooms_;  // by id
  std::shared_ptr<bool> alive_;
  Arena arena_;
  // The welcome game's scripted deal (devserver/data/welcome_game.json); none: shuffled.
  std::shared_ptr<const bots::MatchScript> welcome_script_;
  // What the welcome game pays (welcome_game.json's "rewards"), once per account.
  WelcomeReward welcome_reward_;
};

}  // namespace devserver::lobby
