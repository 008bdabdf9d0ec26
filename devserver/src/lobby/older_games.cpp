/*
 * Runs the older games: named client events become operations on a room::Room, and what the room
 * says goes back to the user as script messages through a Link. games_ holds the running game of a
 * profile, keyed by profile id, while private_rooms_ holds rooms still gathering members; Start
 * turns such a room into one Room shared by its members' entries in games_. Messages of a new game
 * are held until a task posted to the event loop releases them, so the answer to the request goes
 * first. Rooms call back through MatchEnded, MatchRewards and RoomDone, which find their games by
 * room id. End takes a profile out of games_ and leaves the room's destruction to a later loop
 * task, and posted tasks check alive_ before touching this object.
 */
#include "lobby/older_games.h"

#include <nlohmann/json.hpp>
#include <random>
#include <vector>

#include "cloud/accounts.h"
#include "cloud/backend.h"
#include "cloud/failure.h"
#include "cloud/user_data.h"
#include "http/event_loop.h"
#include "lobby/welcome_script.h"
#include "room/room_service.h"

namespace devserver::lobby {

using cloud::CallContext;
using cloud::Failure;

namespace {

constexpr int kInitingStatus = 1;
constexpr int kWelcomeMatchTarget = 1;

// Derives the seed of the n-th opened room from one fixed seed, so a run with a given seed and the
// same order of openings gets the same room seeds. The sum uses n + 1 because a zero state would
// pass through the shifts and multiplications as zero: seed 0 with n 0 would otherwise give 0. The
// unsigned arithmetic wraps by design.
uint64_t MixSeed(uint64_t seed, uint64_t n) {
  uint64_t z = seed + 0x9E3779B97F4A7C15ULL * (n + 1);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// The room settings a client may choose for its own game; anything else is the server's.
Json Settings(const Json& roomInfo, const std::string& type, const std::string& owner) {
  Json out = Json::object();
  // A roomInfo that is not an object adds nothing, so the result then holds just the keys set
  // below.
  if (roomInfo.is_object()) {
    for (const char* key : {"roomName", "playSpeed", "backgroundIndex", "isFreePlay"}) {
      if (roomInfo.contains(key)) out[key] = roomInfo[key];
    }
  }
  out["gameType"] = type;
  // The welcome game is a short scripted first match: its first round decides it.
  if (type == "prologue") out["matchTarget"] = kWelcomeMatchTarget;
  out["password"] = "";
  out["ownerID"] = owner;
  return out;
}

}  // namespace

// The room's socket to the game's user: every message becomes a script message, numbered
// updates are kept for the lost-message refetch. Until the game's creation has been answered
// the messages wait, so that the answer comes first.
class OlderGames::Link : public room::RoomLink {
 public:
  // A new link starts out holding, so whoever creates one must also post its Release, or the user
  // hears nothing from the room.
  Link(cloud::Backend& backend, std::string profileId)
      : backend_(backend), profile_(std::move(profileId)) {}

  // Text that does not parse gives a discarded value instead of an exception, and is dropped here
  // like anything else that is not an object. The order below matters: capturing comes first, then
  // the history, then holding.
  void Send(std::string text) override {
    Json m = Json::parse(text, nullptr, false);
    if (!m.is_object()) return;
    const std::string event = m.value("event", std::string());
    // While capturing, messages are neither delivered nor entered in the history. If several
    // states arrive, the last one stays.
    if (capturing_) {
      if (event == "GAME_STATE_RECEIVED") captured_ = m;
      return;
    }
    // Recorded before the holding check, so an update that is still waiting can already be
    // refetched. A repeated priority replaces the earlier message, and above kHistoryLimit the
    // lowest priority goes first, since the map is ordered by it.
    if (event == "GameGeneralUpdate" && m.contains("msgPriority") &&
        m["msgPriority"].is_number_integer()) {
      history_[m["msgPriority"].get<int>()] = m;
      while (history_.size() > kHistoryLimit) history_.erase(history_.begin());
    }
    if (holding_) {
      held_.push_back(std::move(m));
      return;
    }
    Deliver(m);
  }
  void Close() override {}

  // The flag is cleared and the list swapped out before delivery, so a Send that arrives while
  // these go out cannot change the vector being walked. A second call finds an empty list and
  // sends nothing.
  void Release() {
    holding_ = false;
    std::vector<Json> held;
    held.swap(held_);
    for (const Json& m : held) Deliver(m);
  }
  // Lets Create look for the room's first words before they are sent; after Release the list is
  // empty.
  const std::vector<Json>& Held() const { return held_; }

  // What the room answers GET_STATE with, not sent on.
  template <class F>
  Json Capture(F&& ask) {
    // This works because the room answers while ask() is still running; an answer that came later
    // would be sent as a normal message. The result is null when no state arrived, which the
    // caller has to check.
    capturing_ = true;
    captured_ = Json();
    ask();
    capturing_ = false;
    return captured_;
  }

  // The pointer leads into history_ and holds until that entry is replaced or pushed out by a
  // later Send, so callers copy the message at once.
  const Json* Find(int priority) const {
    auto it = history_.find(priority);
    return it == history_.end() ? nullptr : &it->second;
  }

 private:
  void Deliver(const Json& m) {
    backend_.SendScriptMessage(profile_, m.value("event", std::string()), m);
  }

  cloud::Backend& backend_;
  std::string profile_;
  bool holding_ = true;
  bool capturing_ = false;
  Json captured_;
  std::vector<Json> held_;
  std::map<int, Json> history_;
};

// With a fixed seed the rooms' seeds are repeatable, without one each room draws its own from the
// random device. An empty seed directory means no welcome script and an empty reward list.
OlderGames::OlderGames(cloud::Backend& backend, room::RoomService& rooms, http::EventLoop& loop,
                       room::RoomTimings timings, std::optional<uint64_t> seed)
    : backend_(backend),
      rooms_(rooms),
      loop_(loop),
      timings_(timings),
      seed_(seed),
      alive_(std::make_shared<bool>(true)),
      arena_(backend),
      welcome_script_(backend.seedDir().empty()
                          ? nullptr
                          : LoadWelcomeScript(backend.seedDir() + "/welcome_game.json")),
      welcome_reward_(backend,
                      backend.seedDir().empty()
                          ? Json::array()
                          : WelcomeReward::Load(backend.seedDir() + "/welcome_game.json")) {
  Register();
}

// alive_ goes first, so tasks still waiting in the loop find it expired and return without using
// this object. The rooms are then let go while the other members, which the rooms can reach
// through the reference they were given, still exist.
OlderGames::~OlderGames() {
  alive_.reset();
  games_.clear();
  dying_.clear();
}

// The handlers hold a plain pointer to this object, so none of them may be called after it is
// gone.
void OlderGames::Register() {
  // The type is copied into the handler, which outlives this call. One handler body thus serves
  // the three kinds of game, and a missing roomInfo counts as an empty one.
  auto creator = [this](std::string type) {
    return [this, type](CallContext& ctx, const Json& a) {
      return Create(ctx.profile_id, type, a.value("roomInfo", Json::object()));
    };
  };
  backend_.RegisterGsEvent("action_CreateTrainingGame", creator("training"));
  backend_.RegisterGsEvent("action_ArenaPlayGame", creator("arena"));
  backend_.RegisterGsEvent("action_CreateWelcomeGame", creator("prologue"));

  backend_.RegisterGsEvent("play_SkipWelcomeGame", [this](CallContext& ctx, const Json& a) {
    Game& game = Own(ctx.profile_id, a);
    if (game.type != "prologue") throw Failure(403, kNotAllowed, "not a welcome game");
    // Counted at the skip, without waiting for the match to end. The flag set in CountWelcomeGame
    // keeps MatchEnded from counting the same game again.
    CountWelcomeGame(game);
    // The rest of the match is played for the user at the computer players' pace, so the
    // skipped game reaches its end (and its result screen) soon.
    game.room->Operation(game.seat, "AUTOPLAY_SEAT", Json::object());
    return Json::object();
  });
  backend_.RegisterGsEvent("action_bid", [this](CallContext& ctx, const Json& a) {
    Act(ctx.profile_id, a, "SUBMIT_BIDDING",
        {{"biddingType", cloud::OptString(a, "biddingType")},
         {"hukumColor", cloud::OptString(a, "hukumColor", "None")}});
    return Json::object();
  });
  backend_.RegisterGsEvent("action_playCard", [this](CallContext& ctx, const Json& a) {
    // The index is passed on as it came, or as -1 when missing; a refusal by the room comes back
    // to the client as a failure from Act.
    Json data = {{"cardHandIndex", cloud::OptInt(a, "cardHandIndex", -1)},
                 {"selectedProjects", Json::array()}};
    if (a.contains("selectedProjects") && a["selectedProjects"].is_array())
      data["selectedProjects"] = a["selectedProjects"];
    Act(ctx.profile_id, a, "SUBMIT_CARD_PLAY", std::move(data));
    return Json::object();
  });
  for (auto [event, op] :
       {std::pair{"action_sawa", "SUBMIT_SAWA"}, std::pair{"action_cheatCall", "SUBMIT_CHEAT_CALL"},
        std::pair{"action_cheatUpdate", "SUBMIT_CHEAT_UPDATE"},
        std::pair{"action_kaydha", "SUBMIT_KAYDHA"}}) {
    // The operation's name is copied into the handler. The client's attributes go to the room
    // without challengeID, while Act gets the untouched attributes because it needs that id to
    // find the game.
    backend_.RegisterGsEvent(event, [this, op = std::string(op)](CallContext& ctx, const Json& a) {
      Json data = a;
      data.erase("challengeID");
      Act(ctx.profile_id, a, op, std::move(data));
      return Json::object();
    });
  }
  backend_.RegisterGsEvent("action_SendEmoji", [this](CallContext& ctx, const Json& a) {
    Act(ctx.profile_id, a, "SUBMIT_INTERACTION",
        {{"type", "tEmojie"},
         {"emojiIndex", cloud::OptInt(a, "emojiIndex", -1)},
         {"senderIndex", cloud::OptInt(a, "senderIndex", -1)},
         {"targetIndex", cloud::OptInt(a, "targetIndex", -1)}});
    return Json::object();
  });
  backend_.RegisterGsEvent("action_SendExpression", [this](CallContext& ctx, const Json& a) {
    Act(ctx.profile_id, a, "SUBMIT_INTERACTION",
        {{"type", cloud::OptString(a, "type", "expression")},
         {"expressionID", cloud::OptString(a, "expressionID")},
         {"senderIndex", cloud::OptInt(a, "senderIndex", -1)}});
    return Json::object();
  });
  backend_.RegisterGsEvent("action_GetLostMessages", [this](CallContext& ctx, const Json& a) {
    Game& game = Own(ctx.profile_id, a);
    Json lost = Json::array();
    if (a.contains("lostPriorities") && a["lostPriorities"].is_array()) {
      // At most as many as the history holds: a long list cannot make a long answer.
      size_t asked = 0;
      for (const Json& p : a["lostPriorities"]) {
        // Entries are counted before they are checked, so malformed ones use up the allowance too.
        if (++asked > kHistoryLimit) break;
        if (!p.is_number_integer()) continue;
        const int64_t n = p.get<int64_t>();
        // The range is checked before the cast to int, which would otherwise turn 4294967297 into
        // 1 and fetch a message that was not asked for. Numbers no longer in the history are left
        // out of the answer.
        if (n < 0 || n > INT32_MAX) continue;
        if (const Json* m = game.link->Find(static_cast<int>(n))) lost.push_back(*m);
      }
    }
    return Json{{"lostMessages", std::move(lost)}};
  });
  // Serves both a room that is still gathering and a running game. Start moves a room out of
  // private_rooms_ but keeps its id for the members' games, so the same challengeID leads to the
  // first branch before the start and to the second after it.
  auto remove = [this](CallContext& ctx, const Json& a) {
    if (private_rooms_.count(cloud::OptString(a, "challengeID"))) {
      PrivateRoom& room = RoomOf(a);
      const std::string target = cloud::OptString(a, "playerIDToRemove");
      const int seat = SeatOf(room, target);
      if (SeatOf(room, ctx.profile_id) < 0 || seat < 0)
        throw Failure(403, kNotAllowed, "not a member of the room");
      if (target != ctx.profile_id && ctx.profile_id != room.owner)
        throw Failure(403, kNotAllowed, "only the owner removes others");
      if (target == room.owner) {
        // The owner leaving closes the room.
        const PrivateRoom closed = room;
        // The room variable refers into the map and is invalid after this erase, so the members
        // are told from the copy.
        private_rooms_.erase(closed.id);
        for (const std::string& member : closed.seats)
          if (!member.empty() && member != ctx.profile_id)
            backend_.SendScriptMessage(member, "YouWereKicked", {{"challengeID", closed.id}});
        return Json::object();
      }
      room.seats[seat].clear();
      if (target != ctx.profile_id)
        backend_.SendScriptMessage(target, "YouWereKicked", {{"challengeID", room.id}});
      // The removed player's seat is already empty, so this reaches the members who remain, except
      // the caller, who has the answer.
      TellMembers(room, ctx.profile_id);
      return Json::object();
    }
    Game& game = Own(ctx.profile_id, a);
    if (cloud::OptString(a, "playerIDToRemove") != ctx.profile_id)
      throw Failure(403, cloud::reason::kAccessDenied, "only the caller leaves its own game");
    // The room must hear of the leaving before End, which takes the room out of the game's entry
    // and erases the entry. If the operation ends the room at once, RoomDone merely posts a task,
    // so the entry is still there for End.
    game.room->Operation(game.seat, "LEAVE_GAME", Json::object());
    End(ctx.profile_id);
    return Json::object();
  };
  backend_.RegisterGsEvent("action_removePlayer", remove);
  backend_.RegisterGsEvent("action_ForceRemovePlayer", remove);
  RegisterPrivateRooms();
  backend_.RegisterGsRequest("listChallenge", [this](CallContext& ctx, const Json& body) {
    return ListChallenges(ctx.profile_id, cloud::OptString(body, "shortCode"));
  });
}

Json OlderGames::Create(const std::string& profileId, const std::string& type,
                        const Json& roomInfo) {
  // A profile has one running game at a time. The old one ends before the arena check, so an
  // unfinished arena game is recorded as lost first, and it stays ended even if the check then
  // refuses the new game.
  End(profileId);
  if (type == "arena") arena_.CheckCanPlay(profileId);
  const std::string id = "gs-" + type + "-" + cloud::NewGuid();
  room::RoomSetup setup;
  setup.id = id;
  setup.settings_json = Settings(roomInfo, type, profileId).dump();
  if (type == "prologue") setup.script = welcome_script_;
  Json player = {
      {"playerId", profileId},
      {"playerName", backend_.users().Section(profileId, "main").value("name", std::string())},
      {"avatarIndex", 0},
      {"frameIndex", 0},
      {"level", 1}};
  setup.seats[0].profile_id = profileId;
  setup.seats[0].player_json = player.dump();
  // opened_ counts the rooms opened here and in Start together, so under a fixed seed two rooms
  // get different inputs to MixSeed.
  const uint64_t seed = seed_ ? MixSeed(*seed_, opened_) : std::random_device{}();
  ++opened_;

  Game game;
  game.id = id;
  game.profile_id = profileId;
  game.type = type;
  // The room gets this object as its host, through which it reaches the clock and reports the end
  // of the match.
  game.room = std::make_shared<room::Room>(*this, setup, seed, timings_);
  game.link = std::make_shared<Link>(backend_, profileId);
  game.room->Connect(0, game.link);  // the room answers with GameInited, held for now
  // Connect has already left GameInited among the held messages. Its roomInfo is copied into the
  // answer, and the message itself still goes out with the others on release.
  Json info = Json::object();
  for (const Json& m : game.link->Held())
    if (m.value("event", std::string()) == "GameInited" && m.contains("roomInfo"))
      info = m["roomInfo"];
  // The answer leaves before anything the room says.
  std::weak_ptr<Link> weak = game.link;
  // The task holds weak references, because the game may have been ended, and its link dropped,
  // before the loop gets to it.
  std::weak_ptr<bool> alive = alive_;
  loop_.Post([weak, alive] {
    if (alive.expired()) return;
    if (auto link = weak.lock()) link->Release();
  });
  games_[profileId] = std::move(game);
  Log("older " + type + " game " + id + " opened");
  return Json{{"challengeID", id}, {"roomInfo", std::move(info)}, {"chalStatus", kInitingStatus}};
}

// An unknown id, another user's id and the id of an earlier game all fail alike. The reference
// returned is valid until End erases the entry.
OlderGames::Game& OlderGames::Own(const std::string& profileId, const Json& attributes) {
  auto it = games_.find(profileId);
  if (it == games_.end() || it->second.id != cloud::OptString(attributes, "challengeID"))
    throw Failure(404, kNoSuchGame, "no such game of the caller");
  return it->second;
}

void OlderGames::Act(const std::string& profileId, const Json& attributes, const std::string& op,
                     Json data) {
  Game& game = Own(profileId, attributes);
  // An empty string means the room took the operation; any other text is the reason for its
  // refusal and is passed on to the client.
  const std::string refused = game.room->Operation(game.seat, op, data);
  if (!refused.empty()) {
    Log("older game " + game.id + ": " + op + " refused: " + refused);
    throw Failure(400, kActionRefused, refused);
  }
}

// Gives a list of at most one element: the caller's running game, if its type is the short code
// asked for. A finished game whose entry still exists is left out.
Json OlderGames::ListChallenges(const std::string& profileId, const std::string& shortCode) {
  Json list = Json::array();
  auto it = games_.find(profileId);
  if (it != games_.end() && it->second.type == shortCode &&
      it->second.room->Phase() != room::RoomPhase::Finished) {
    Game& game = it->second;
    // The state is captured so that it travels inside this answer and does not reach the client as
    // a separate script message.
    Json state =
        game.link->Capture([&] { game.room->Operation(game.seat, "GET_STATE", Json::object()); });
    if (state.is_object()) {
      state["msgsPriorityCounter"] = game.room->Priority();
      list.push_back({{"challengeId", game.id},
                      {"shortCode", game.type},
                      {"state", "ISSUED"},
                      {"scriptData", std::move(state)}});
    }
  }
  return Json{{"challengeInstances", std::move(list)}};
}

// Does nothing for a profile without a game, so callers need not check first.
void OlderGames::End(const std::string& profileId) {
  auto it = games_.find(profileId);
  if (it == games_.end()) return;
  Game& game = it->second;
  // Leaving an arena game early counts as a loss. The recorded flag is shared with MatchEnded, so
  // a game gets one result whichever of the two comes first.
  if (game.type == "arena" && !game.recorded) {
    // Given up before the match's end.
    game.recorded = true;
    arena_.Record(profileId, false);
  }
  // The room is destroyed later, never from inside one of its own calls (the members of a
  // private room share it: the last one's end lets it go).
  dying_.push_back(std::move(it->second.room));
  games_.erase(it);
  std::weak_ptr<bool> alive = alive_;
  // The task empties the whole list, including rooms queued by other calls of End before it ran;
  // their own tasks then find nothing left to do.
  loop_.Post([this, alive] {
    if (!alive.expired()) dying_.clear();
  });
}

// ---- private rooms

namespace {

// Measured in bytes, not letters: a name written in two-byte UTF-8 letters may have 32 of them.
constexpr size_t kMaxRoomText = 64;
constexpr int64_t kMaxPageItems = 50;

// A room's settings from what a client sent: only the keys a room has, each of its kind and
// size; anything else (the owner, the game type) is the server's.
Json RoomSettings(const Json& roomInfo, Json settings) {
  // The settings passed in are the starting point: the defaults for a new room, the present values
  // for a change. A key the client leaves out keeps its value. They are passed by value, so a
  // failure part of the way through leaves the room's stored settings as they were.
  if (!roomInfo.is_object()) return settings;
  for (const char* key : {"roomName", "password"}) {
    if (!roomInfo.contains(key)) continue;
    if (!roomInfo[key].is_string() || roomInfo[key].get<std::string>().size() > kMaxRoomText)
      throw cloud::Malformed(std::string("\"") + key + "\" must be a short text");
    settings[key] = roomInfo[key];
  }
  if (roomInfo.contains("playSpeed"))
    settings["playSpeed"] = cloud::RequireIntIn(roomInfo, "playSpeed", 1, 120);
  if (roomInfo.contains("backgroundIndex"))
    settings["backgroundIndex"] = cloud::RequireIntIn(roomInfo, "backgroundIndex", -1, 1000);
  if (roomInfo.contains("isFreePlay"))
    settings["isFreePlay"] = cloud::RequireIntIn(roomInfo, "isFreePlay", 0, 1);
  return settings;
}

}  // namespace

void OlderGames::RegisterPrivateRooms() {
  backend_.RegisterGsEvent("action_newRoom", [this](CallContext& ctx, const Json& a) {
    Json settings = {{"roomName", ""},
                     {"password", ""},
                     {"playSpeed", 10},
                     {"backgroundIndex", 0},
                     {"isFreePlay", 0}};
    // The settings are checked before the caller's earlier rooms are erased, so a malformed
    // request does not cost the caller the room it has.
    settings = RoomSettings(a.value("roomInfo", Json::object()), std::move(settings));
    for (auto it = private_rooms_.begin(); it != private_rooms_.end();) {
      if (it->second.owner == ctx.profile_id)
        it = private_rooms_.erase(it);
      else
        ++it;
    }
    PrivateRoom room;
    room.id = "gs-room-" + cloud::NewGuid();
    room.owner = ctx.profile_id;
    room.settings = settings.dump();
    room.seats[0] = ctx.profile_id;
    // The id is copied first, because the room is moved into the map on the next line.
    const std::string id = room.id;
    private_rooms_[id] = std::move(room);
    Log("older private room " + id + " opened");
    return Json{{"challengeID", id}, {"roomInfo", RoomInfo(private_rooms_[id])}};
  });

  backend_.RegisterGsEvent("action_GetRoomsList", [this](CallContext&, const Json& a) {
    const int64_t count = cloud::OptIntIn(a, "pageItemsCount", 10, 1, kMaxPageItems);
    const int64_t offset = cloud::OptIntIn(a, "pageOffset", 0, 0, INT32_MAX);
    Json rooms = Json::array();
    int64_t index = 0;
    for (const auto& [id, room] : private_rooms_) {
      // Skips offset rooms, then takes up to count: with an offset of 20 and a count of 10, the
      // rooms at positions 20 to 29. Rooms opened or closed between two requests shift the
      // positions.
      if (index++ < offset) continue;
      if (int64_t(rooms.size()) >= count) break;
      Json info = RoomInfo(room);
      // The star tells the client that a password is needed without showing it; an open room keeps
      // its empty password.
      if (!info.value("password", std::string()).empty()) info["password"] = "*";
      info["challengeID"] = id;
      info["scores"] = Json::array({0, 0});
      rooms.push_back(std::move(info));
    }
    return Json{{"Rooms", std::move(rooms)}};
  });

  // Members other than the owner may invite too. The promise does not fill the seat, but
  // changeSeat and joinChallenge refuse a promised seat to others.
  backend_.RegisterGsEvent("action_InviteToPlay", [this](CallContext& ctx, const Json& a) {
    PrivateRoom& room = RoomOf(a);
    if (SeatOf(room, ctx.profile_id) < 0)
      throw Failure(403, kNotAllowed, "not a member of the room");
    const std::string invitee = cloud::RequireString(a, "playerID");
    const int seat = static_cast<int>(cloud::RequireIntIn(a, "seatIndex", 0, 3));
    if (!room.seats[seat].empty()) throw Failure(409, kActionRefused, "the seat is taken");
    if (SeatOf(room, invitee) >= 0) throw Failure(409, kActionRefused, "already in the room");
    if (!backend_.accounts().Exists(invitee)) throw cloud::NotFound("no such player");
    // A new invitation to the same player replaces the earlier one. Two players may be promised
    // the same seat, and the first to accept gets it.
    room.invited[invitee] = seat;
    room.inviter[invitee] = ctx.profile_id;
    backend_.SendScriptMessage(
        invitee, "GameInvitation",
        {{"challengeID", room.id},
         {"seatIndex", seat},
         {"senderID", ctx.profile_id},
         {"displayName",
          backend_.users().Section(ctx.profile_id, "main").value("name", std::string())}});
    return Json::object();
  });

  backend_.RegisterGsEvent("action_GameInvitReply", [this](CallContext& ctx, const Json& a) {
    PrivateRoom& room = RoomOf(a);
    auto invitation = room.invited.find(ctx.profile_id);
    if (invitation == room.invited.end() || cloud::OptInt(a, "seatIndex", -1) != invitation->second)
      throw Failure(403, kNotAllowed, "no invitation to that seat");
    // The seat and the inviter are copied out before the erasures, which invalidate the iterator
    // and the entries. A reply uses up the invitation whether it accepts, declines or finds the
    // seat taken.
    const int seat = invitation->second;
    const std::string inviter = room.inviter[ctx.profile_id];
    room.invited.erase(invitation);
    room.inviter.erase(ctx.profile_id);
    const bool accepted = cloud::OptInt(a, "acceptedNumber", 0) == 1;
    const std::string name =
        backend_.users().Section(ctx.profile_id, "main").value("name", std::string());
    if (accepted) {
      if (!room.seats[seat].empty()) throw Failure(409, kActionRefused, "the seat is taken");
      room.seats[seat] = ctx.profile_id;
    }
    // The inviter gets the reply under the same event name as the invitation itself;
    // acceptedNumber is what marks it as a reply. The room's details are added on acceptance.
    Json answer = {{"challengeID", room.id},
                   {"acceptedNumber", accepted ? 1 : 0},
                   {"senderID", ctx.profile_id},
                   {"displayName", name}};
    if (accepted) answer["roomInfo"] = RoomInfo(room);
    if (!inviter.empty()) backend_.SendScriptMessage(inviter, "GameInvitation", answer);
    // The caller learns of the change from the answer and the inviter from the message above, so
    // both are left out, joined by a newline as TellMembers expects.
    if (accepted) TellMembers(room, ctx.profile_id + "\n" + inviter);
    return Json{{"roomInfo", RoomInfo(room)}};
  });

  backend_.RegisterGsEvent("action_changeSeat", [this](CallContext& ctx, const Json& a) {
    PrivateRoom& room = RoomOf(a);
    const int seat = SeatOf(room, ctx.profile_id);
    // The client must name the seat it believes it has, so a request based on an outdated view of
    // the room is refused.
    if (seat < 0 || cloud::OptInt(a, "seatIndex", -1) != seat)
      throw Failure(403, kNotAllowed, "not the caller's seat");
    const int target = static_cast<int>(cloud::RequireIntIn(a, "newSeatIndex", 0, 3));
    // The caller's own seat counts as taken, so below the target and the old seat are two
    // different ones and clearing the old one cannot unseat the caller.
    if (!room.seats[target].empty()) throw Failure(409, kActionRefused, "the seat is taken");
    for (const auto& [invitee, invitedSeat] : room.invited)
      if (invitedSeat == target) throw Failure(409, kActionRefused, "the seat is promised");
    room.seats[target] = ctx.profile_id;
    room.seats[seat].clear();
    TellMembers(room, ctx.profile_id);
    return Json{{"roomInfo", RoomInfo(room)}};
  });

  backend_.RegisterGsEvent("action_ChangeRoomProps", [this](CallContext& ctx, const Json& a) {
    const Json info = a.value("roomInfo", Json::object());
    // Here the challengeID is looked for inside roomInfo, unlike in the other room events.
    PrivateRoom& room = RoomOf(info);
    if (ctx.profile_id != room.owner)
      throw Failure(403, kNotAllowed, "only the owner changes the room");
    room.settings = RoomSettings(info, Json::parse(room.settings, nullptr, false)).dump();
    TellMembers(room, ctx.profile_id);
    return Json{{"roomInfo", RoomInfo(room)}};
  });

  backend_.RegisterGsRequest("joinChallenge", [this](CallContext& ctx, const Json& body) {
    auto it = private_rooms_.find(cloud::OptString(body, "challengeInstanceId"));
    if (it == private_rooms_.end()) throw Failure(404, kNoSuchGame, "no such room");
    PrivateRoom& room = it->second;
    const Json data = body.value("scriptData", Json::object());
    const int seat = static_cast<int>(cloud::RequireIntIn(data, "seatIndex", 0, 3));
    // The password is the server's to check; the room's is never sent back.
    const Json settings = Json::parse(room.settings, nullptr, false);
    const std::string password = cloud::OptString(settings, "password");
    if (!password.empty() && cloud::OptString(data, "password") != password)
      throw Failure(403, kNotAllowed, "wrong room password");
    if (SeatOf(room, ctx.profile_id) >= 0)
      throw Failure(409, kActionRefused, "already in the room");
    if (!room.seats[seat].empty()) throw Failure(409, kActionRefused, "the seat is taken");
    // The caller's own invitation blocks the seat here as well; an invited player takes it through
    // action_GameInvitReply.
    for (const auto& [invitee, invitedSeat] : room.invited)
      if (invitedSeat == seat) throw Failure(409, kActionRefused, "the seat is promised");
    room.seats[seat] = ctx.profile_id;
    TellMembers(room, ctx.profile_id);
    return Json{{"joined", true}, {"scriptData", {{"roomInfo", RoomInfo(room)}}}};
  });

  backend_.RegisterGsEvent("action_startGame", [this](CallContext& ctx, const Json& a) {
    PrivateRoom& room = RoomOf(a);
    if (ctx.profile_id != room.owner)
      throw Failure(403, kNotAllowed, "only the owner starts the game");
    // Start erases the room from the map, so the reference must not be used after this call.
    Start(room);
    return Json::object();
  });
}

OlderGames::PrivateRoom& OlderGames::RoomOf(const Json& attributes) {
  auto it = private_rooms_.find(cloud::OptString(attributes, "challengeID"));
  if (it == private_rooms_.end()) throw Failure(404, kNoSuchGame, "no such room");
  return it->second;
}

int OlderGames::SeatOf(const PrivateRoom& room, const std::string& profileId) const {
  // An empty seat is stored as an empty id, so without this check an empty profile id would be
  // found at the first free seat.
  if (profileId.empty()) return -1;
  for (int s = 0; s < 4; ++s)
    if (room.seats[s] == profileId) return s;
  return -1;
}

// Partners sit opposite each other: seats 0 and 2 are team_1, seats 1 and 3 are team_2.
Json OlderGames::PlayerOf(const std::string& profileId, int seat) const {
  return {{"playerId", profileId},
          {"playerName", backend_.users().Section(profileId, "main").value("name", std::string())},
          {"avatarIndex", 0},
          {"frameIndex", 0},
          {"level", 1},
          {"seatIndex", seat},
          {"teamID", seat % 2 == 0 ? "team_1" : "team_2"}};
}

// The type and the owner are written over the stored settings, so they come from the room itself.
// Empty seats are skipped, so a player's place in the list is not its seat: with seats 0 and 2
// taken, the second element has seatIndex 2.
Json OlderGames::RoomInfo(const PrivateRoom& room) const {
  Json info = Json::parse(room.settings, nullptr, false);
  if (!info.is_object()) info = Json::object();
  info["gameType"] = "roomBased";
  info["ownerID"] = room.owner;
  Json players = Json::array();
  for (int s = 0; s < 4; ++s)
    if (!room.seats[s].empty()) players.push_back(PlayerOf(room.seats[s], s));
  info["playersData"] = std::move(players);
  return info;
}

// except holds one or more profile ids separated by newlines. Both sides of the search are wrapped
// in newlines so that whole ids are compared: with "ab" and "cd" excepted, a member "b" is still
// told.
void OlderGames::TellMembers(const PrivateRoom& room, const std::string& except) {
  const Json update = {
      {"event", "RoomInfoUpdated"}, {"challengeID", room.id}, {"roomInfo", RoomInfo(room)}};
  for (const std::string& member : room.seats) {
    if (member.empty() || ("\n" + except + "\n").find("\n" + member + "\n") != std::string::npos)
      continue;
    backend_.SendScriptMessage(member, "RoomInfoUpdated", update);
  }
}

void OlderGames::Start(PrivateRoom& room) {
  // The parameter refers to the map entry erased on the next line, so everything below works from
  // this copy.
  const PrivateRoom started = room;
  private_rooms_.erase(started.id);
  room::RoomSetup setup;
  setup.id = started.id;
  Json settings = Json::parse(started.settings, nullptr, false);
  if (!settings.is_object()) settings = Json::object();
  settings["gameType"] = "roomBased";
  settings["ownerID"] = started.owner;
  settings["password"] = "";
  setup.settings_json = settings.dump();
  for (int s = 0; s < 4; ++s) {
    if (started.seats[s].empty()) continue;
    setup.seats[s].profile_id = started.seats[s];
    setup.seats[s].player_json = PlayerOf(started.seats[s], s).dump();
  }
  const uint64_t seed = seed_ ? MixSeed(*seed_, opened_) : std::random_device{}();
  ++opened_;
  auto shared = std::make_shared<room::Room>(*this, setup, seed, timings_);
  std::vector<std::shared_ptr<Link>> links;
  for (int s = 0; s < 4; ++s) {
    const std::string& member = started.seats[s];
    if (member.empty()) continue;
    // A member may still be in another game; it is ended before the new entry takes its place
    // under the same profile id.
    End(member);
    Game game;
    game.id = started.id;
    game.profile_id = member;
    game.type = "roomBased";
    // The members' entries share the one Room, which therefore lives until the last of them has
    // ended.
    game.room = shared;
    game.link = std::make_shared<Link>(backend_, member);
    game.seat = s;
    shared->Connect(s, game.link);
    links.push_back(game.link);
    games_[member] = std::move(game);
  }
  // The links are released together in one task after the handler has returned, so the owner's
  // answer goes out before the members hear from the room.
  std::vector<std::weak_ptr<Link>> weak(links.begin(), links.end());
  std::weak_ptr<bool> alive = alive_;
  loop_.Post([weak, alive] {
    if (alive.expired()) return;
    for (const auto& w : weak)
      if (auto link = w.lock()) link->Release();
  });
  Log("older private room " + started.id + " started");
}

room::TimerQueue& OlderGames::Clock() {
  return rooms_.clock();
}

void OlderGames::MemberGone(const std::string&, int) {}

// Reached from a skip and again from the end of the match; the flag makes it count once. Other
// game types are ignored, so MatchEnded can call it without checking the type.
void OlderGames::CountWelcomeGame(Game& game) {
  if (game.type != "prologue" || game.welcome_counted) return;
  game.welcome_counted = true;
  backend_.users().AddStat(game.profile_id, "welcomeGames", 1);
  Log("older welcome game " + game.id + " counted for " + game.profile_id);
}

// Records results but leaves the entries in games_, since MatchRewards and RoomDone look games up
// there by room id.
void OlderGames::MatchEnded(const room::RoomOutcome& outcome) {
  for (auto& [profile, game] : games_) {
    if (game.id != outcome.room_id || game.type != "arena" || game.recorded) continue;
    // A match that did not finish counts as lost. Otherwise the team is the seat's remainder by
    // two: a user at seat 0 wins when winner_team is 0 and loses when it is 1.
    game.recorded = true;
    // The user's team is its seat's (seat 0: the first team).
    arena_.Record(profile, outcome.finished && outcome.winner_team == game.seat % 2);
  }
  if (outcome.finished)
    for (auto& [profile, game] : games_)
      if (game.id == outcome.room_id) CountWelcomeGame(game);
  Log("older game " + outcome.room_id + (outcome.finished ? " played to the end" : " given up"));
}

Json OlderGames::MatchRewards(const std::string& room_id, const std::array<std::string, 4>&, int) {
  // Only the welcome game pays; its user is paid at the user's own seat, whether the seat
  // is still played by the user or (after a skip) by a computer player.
  const Game* welcome = nullptr;
  for (const auto& [profile, game] : games_)
    if (game.id == room_id && game.type == "prologue") welcome = &game;
  if (!welcome) return Json::array();
  Json out = Json::array();
  // The list has an element for each of the four seats, in seat order. Pay runs just for the
  // user's seat; the other seats get an empty id and no rewards.
  for (int seat = 0; seat < 4; ++seat) {
    const bool user = seat == welcome->seat;
    out.push_back({{"playerId", user ? welcome->profile_id : std::string()},
                   {"rewards", user ? welcome_reward_.Pay(welcome->profile_id) : Json::array()},
                   {"consumes", Json::array()}});
  }
  return out;
}

void OlderGames::RoomDone(const std::string& room_id) {
  std::weak_ptr<bool> alive = alive_;
  // The work is posted because the room may still be inside the call that reported its end. A
  // profile that has begun another game by then has a different id in its entry and is left alone.
  loop_.Post([this, alive, room_id] {
    if (alive.expired()) return;
    std::vector<std::string> ended;
    for (const auto& [profile, game] : games_)
      if (game.id == room_id) ended.push_back(profile);
    // The profiles are gathered first because End erases from games_, which must not happen while
    // the loop above walks it.
    for (const std::string& profile : ended) End(profile);
  });
}

void OlderGames::Log(std::string_view line) {
  backend_.Log(std::string(line));
}

}  // namespace devserver::lobby
