/*
 * Keeps the server's lobbies in memory, from the first request of a player to the end of the
 * match. Lobby operations and room scripts arrive through the handlers set up in Register; they
 * change a Lobby and push the new state to its members. A matchmaking lobby starts when it is full
 * or its fill timer fires, a private room ("roomBased") when its owner reports ready. Start then
 * creates a game room under the lobby's own id, so the room callbacks can find the lobby again to
 * pay rewards, record the result and remove it. `lobbies` and `member_of` must change together.
 */
#include "lobby/lobby_service.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <utility>

#include "cloud/cups.h"
#include "cloud/failure.h"
#include "cloud/json.h"
#include "cloud/leagues.h"
#include "room/computer_players.h"
#include "rules/card.h"
#include "store/database.h"

namespace devserver::lobby {

using cloud::CallContext;
using cloud::Failure;
using cloud::Json;

namespace {

// Lobby requests speak for the caller's real-time connection: without one they are refused.
constexpr int kNoRealTime = 40601;
// Codes the accept script answers with under {"type": "VANTREL_ERROR"}: the room is gone or
// has started (the client's "game could not be found"), or the seat went to someone else.
constexpr int kRoomNotFound = 413;
constexpr int kSeatTaken = 7;

// The room codes and the reward callback's members are arrays of literal size 4 indexed by seats
// below kSeats, so this number cannot grow without changing them too.
constexpr int kSeats = 4;
// Ratings beyond this are refused, so that rating differences cannot overflow.
constexpr int kMaxRating = 1000000;
// Seconds per turn in every matchmaking room.
constexpr int kMatchmakingPlaySpeed = 10;

const std::set<std::string>& LobbyTypes() {
  static const std::set<std::string> kTypes = {"playNow", "quickPlayNow", "leagues", "cup",
                                               "roomBased"};
  return kTypes;
}

enum class State { Setup, Starting, RoomReady };

// The names clients see in the lobby JSON. RoomReady leaves the switch and is reported as
// "active".
std::string_view StateName(State s) {
  switch (s) {
    case State::Setup:
      return "setup";
    case State::Starting:
      return "starting";
    case State::RoomReady:
      break;
  }
  return "active";
}

// One player in a lobby. `extra` is the client's own JSON and is read later for "seatIndex",
// "playerName" and "tierID", so its values may be absent or of the wrong type; read them through
// IntOr and TextOr.
struct Member {
  std::string profile_id, name, pic, team, cx_id;
  bool ready = false;
  int rating = 0;
  Json extra = Json::object();

  Json ToJson() const {
    return {{"profileId", profile_id}, {"name", name},     {"pic", pic},       {"team", team},
            {"cxId", cx_id},           {"isReady", ready}, {"rating", rating}, {"extra", extra}};
  }
};

// An offer of one seat in a private room. `accepted` does not put the player in the room: it lets
// a later JOIN_LOBBY in without the password and gives it this seat.
struct Invitation {
  std::string sender;
  int seat = -1;
  bool accepted = false;
};

// `owner` names a profile in `members`; when the owner leaves, Drop hands the role to the
// longest-standing member left. An empty `entity_id` means there is no public listing, and a
// `fill_timer` of 0 means no timer is pending.
struct Lobby {
  std::string id, type;
  State state = State::Setup;
  // Taken from the request that created the lobby and not recomputed as members join, so
  // FindOrCreate compares newcomers with the creator's rating.
  int rating = 0;
  std::string owner;  // the owner's profile
  Json settings = Json::object();
  std::vector<Member> members;
  std::string entity_id;  // the private room's "currentLobbies" listing
  room::TimerQueue::Id fill_timer = 0;
  std::map<std::string, Invitation> invitations;  // by the invited profile

  bool Matchmaking() const { return type != "roomBased"; }
  // Null when the profile is not a member. The pointer goes into the `members` vector, so it must
  // not be used after a member is added or erased.
  Member* Find(const std::string& profile) {
    for (Member& m : members) {
      if (m.profile_id == profile) return &m;
    }
    return nullptr;
  }
};

// A number the client may leave out or send as something else (the fallback then); an
// integer outside lo..hi is refused as malformed.
int IntIn(const Json& j, const char* key, int fallback, int lo, int hi) {
  const auto it = j.find(key);
  if (it == j.end() || !it->is_number_integer()) return fallback;
  const int64_t v = it->get<int64_t>();
  if (v < lo || v > hi) throw cloud::Malformed(std::string("\"") + key + "\" is out of range");
  return static_cast<int>(v);
}

// A number kept from what a member sent; anything that is no int gives the fallback.
int IntOr(const Json& j, const char* key, int fallback) {
  const auto it = j.find(key);
  if (it == j.end() || !it->is_number_integer()) return fallback;
  const int64_t v = it->get<int64_t>();
  return v < INT32_MIN || v > INT32_MAX ? fallback : static_cast<int>(v);
}

// Also usable on a value that is no object: find then reports nothing and the fallback comes back,
// so callers can run it over unchecked array entries.
std::string TextOr(const Json& j, const char* key, const std::string& fallback = {}) {
  const auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

Json ObjectOf(const Json& data, const char* key) {
  return cloud::ObjectOrText(data, key, Json::object());
}

// Writes two digits per byte, high half first: 0xAF gives 10 and 15, so "af". Six bytes make 12
// characters.
std::string RandomHex(int bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device device;
  std::string out;
  for (int i = 0; i < bytes; ++i) {
    const unsigned v = device() & 0xFF;
    out.push_back(kHex[v >> 4]);
    out.push_back(kHex[v & 15]);
  }
  return out;
}

}  // namespace

struct LobbyService::Impl {
  Impl(cloud::Backend& b, room::RoomService& r, LobbyOptions o) : be(b), rooms(r), options(o) {}

  cloud::Backend& be;
  room::RoomService& rooms;
  LobbyOptions options;
  // Other members and handlers keep Lobby references while lobbies come and go. That works because
  // a std::map does not move its entries: a reference lasts until that same lobby is erased.
  std::map<std::string, Lobby> lobbies;
  // A profile has at most one entry, so it is in one lobby at a time. AddMember overwrites the
  // entry without looking, which is why the callers that may meet an existing membership run
  // LeaveCurrent first.
  std::map<std::string, std::string> member_of;  // profile → lobby id
  // The channel listener holds its own share of this flag. It can therefore still read it after
  // this object is gone, and skips the call once the destructor has set it to false.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);

  // ---- Helpers ----

  std::string ConnectionOf(const CallContext& ctx) {
    const std::vector<std::string> ids = be.realtime().ConnectionIds(ctx.profile_id);
    if (ids.empty()) {
      throw Failure(403, kNoRealTime, "lobby requests need an open real-time connection");
    }
    return ids.front();
  }

  Lobby& Get(const std::string& id) {
    const auto it = lobbies.find(id);
    if (it == lobbies.end()) throw cloud::NotFound("no such lobby");
    return it->second;
  }

  // Throws NotFound for an unknown lobby and AccessDenied for a stranger, so callers may
  // dereference Find for the same profile straight away, as UpdateReady does.
  Lobby& AsMember(const std::string& id, const std::string& profile) {
    Lobby& l = Get(id);
    if (!l.Find(profile)) throw cloud::AccessDenied("not a member of the lobby");
    return l;
  }

  Lobby& AsOwner(const std::string& id, const std::string& profile) {
    Lobby& l = AsMember(id, profile);
    if (l.owner != profile) throw cloud::AccessDenied("only the lobby's owner may do that");
    return l;
  }

  // Gives an empty string when the owner is not among the members, as in the event Drop sends
  // before it names a new owner.
  std::string OwnerCx(const Lobby& l) const {
    for (const Member& m : l.members) {
      if (m.profile_id == l.owner) return m.cx_id;
    }
    return {};
  }

  // Carries the settings as they are, a private room's password included. Whatever sends this to a
  // client has to pass it through HidePasswordFrom first, as Push and Read do.
  Json LobbyJson(const Lobby& l) const {
    Json members = Json::array();
    for (const Member& m : l.members) members.push_back(m.ToJson());
    return {{"id", l.id},
            {"lobbyType", l.type},
            {"lobbyTypeDef", {{"lobbyTypeId", l.type}}},
            {"state", std::string(StateName(l.state))},
            {"rating", l.rating},
            {"ownerCxId", OwnerCx(l)},
            {"settings", l.settings},
            {"members", std::move(members)}};
  }

  Json EventData(const Lobby& l, const Member* member = nullptr) const {
    Json data = {{"lobbyId", l.id}, {"lobby", LobbyJson(l)}};
    if (member) data["member"] = member->ToJson();
    return data;
  }

  // Pushes go out after the request's answer: the client may read them in either order, but
  // the answer first is what a real lobby service does.
  void Push(const std::string& profile, const std::string& operation, Json data) {
    HidePasswordFrom(profile, data);
    be.loop().Post([this, profile, operation, data = std::move(data)] {
      be.PushToProfile(profile, "lobby", operation, data);
    });
  }
  // A private room's password is the owner's to see: every other member gets the room's
  // settings with only a mark that there is one.
  void HidePasswordFrom(const std::string& profile, Json& data) const {
    if (!data.is_object() || !data.contains("lobby") || !data["lobby"].is_object()) return;
    Json& lobby = data["lobby"];
    if (lobby.value("lobbyType", std::string()) != "roomBased") return;
    const auto it = lobbies.find(lobby.value("id", std::string()));
    if (it != lobbies.end() && it->second.owner == profile) return;
    if (lobby.contains("settings") && lobby["settings"].is_object() &&
        !TextOr(lobby["settings"], "password").empty())
      lobby["settings"]["password"] = "*";
  }

  void PushAll(const Lobby& l, const std::string& operation, const Json& data) {
    for (const Member& m : l.members) Push(m.profile_id, operation, data);
  }

  // Builds the member but does not add it. Only a JSON true counts as ready; an absent or
  // differently typed "isReady" means not ready. A rating out of range throws, so callers must
  // expect this to fail.
  Member MakeMember(const CallContext& ctx, const std::string& cx, const Json& data) {
    Member m;
    m.profile_id = ctx.profile_id;
    const Json main = be.users().Section(ctx.profile_id, "main");
    m.name = TextOr(main, "name");
    m.pic = TextOr(main, "profilePicUrl");
    m.team = TextOr(data, "teamCode");
    m.cx_id = cx;
    const auto ready = data.find("isReady");
    m.ready = ready != data.end() && ready->is_boolean() && ready->get<bool>();
    m.rating = IntIn(data, "rating", 0, -kMaxRating, kMaxRating);
    m.extra = ObjectOf(data, "extraJson");
    // The typed password travels in the extra data of a join; it is not kept.
    m.extra.erase("password");
    return m;
  }

  // The listing of a private room, as every user may read it: a password shows only that
  // there is one.
  Json ListingOf(const Lobby& l) const {
    Json settings = l.settings;
    if (!TextOr(settings, "password").empty()) settings["password"] = "*";
    Json data = {{"lobbyType", l.type}, {"id", l.id}, {"settings", std::move(settings)}};
    if (l.state != State::Setup) data["chalStatus"] = 3;  // Playing
    return data;
  }

  // Does nothing for matchmaking lobbies, which have no listing. Call it after a change of
  // settings or state, since the listing is a copy and does not follow by itself.
  void SaveListing(const Lobby& l) {
    if (l.entity_id.empty()) return;
    be.entities().Update(cloud::Caller::Server(), l.entity_id, -1, ListingOf(l));
  }

  // Clears everything that refers to the lobby: timer, listing and the members' entries in
  // `member_of`. An unknown id is ignored, so removing twice does no harm.
  void Remove(const std::string& id) {
    const auto it = lobbies.find(id);
    if (it == lobbies.end()) return;
    Lobby& l = it->second;
    rooms.clock().Cancel(l.fill_timer);
    if (!l.entity_id.empty()) {
      try {
        be.entities().Delete(cloud::Caller::Server(), l.entity_id);
      } catch (const Failure&) {
        // Already gone (it expired or was deleted): nothing to do.
      }
    }
    for (const Member& m : l.members) {
      // The entry is erased only if it still names this lobby, so a profile registered elsewhere
      // keeps its membership.
      const auto mine = member_of.find(m.profile_id);
      if (mine != member_of.end() && mine->second == id) member_of.erase(mine);
    }
    be.Log("lobby " + id + " removed");
    // Must stay last: Drop passes the lobby's own `id` string by reference, and this line destroys
    // it.
    lobbies.erase(it);
  }

  // Takes a member out; the others hear of it. `removed` (a kick) tells the member too.
  void Drop(Lobby& l, const std::string& profile, bool removed) {
    Member* m = l.Find(profile);
    if (!m) return;
    // A copy, because the event still has to describe the member after it has left the vector.
    const Member gone = *m;
    l.members.erase(l.members.begin() + (m - l.members.data()));
    member_of.erase(profile);
    l.invitations.erase(profile);
    if (l.settings.contains("playersData") && l.settings["playersData"].is_array()) {
      auto& players = l.settings["playersData"];
      for (auto it = players.begin(); it != players.end();) {
        // The erase returns the next entry, so the iterator advances in one of the two branches
        // only. Entries that are no objects read as an empty player id and stay.
        it = TextOr(*it, "playerId") == profile ? players.erase(it) : it + 1;
      }
    }
    const Json data = EventData(l, &gone);
    PushAll(l, "MEMBER_LEFT", data);
    // The member is no longer in the list PushAll walks, so a kicked player needs its own push.
    if (removed) Push(profile, "MEMBER_LEFT", data);
    if (l.members.empty()) {
      Remove(l.id);
      return;
    }
    // The settings go through SettingsFor again because two of them depend on the owner: "ownerID"
    // in a private room, and whether developer options are kept.
    if (l.owner == profile) {
      l.owner = l.members.front().profile_id;
      l.settings = SettingsFor(l, std::move(l.settings));
    }
    SaveListing(l);
  }

  // Takes the profile out of its lobby whatever that lobby's state, a started match included. If
  // it was alone there, the lobby is gone afterwards.
  void LeaveCurrent(const std::string& profile) {
    const auto it = member_of.find(profile);
    if (it == member_of.end()) return;
    const auto lobby = lobbies.find(it->second);
    if (lobby == lobbies.end()) {
      member_of.erase(it);
      return;
    }
    Drop(lobby->second, profile, false);
  }

  // The settings a lobby keeps from what its owner sent. In a matchmaking lobby strangers
  // play by them, so the server sets what changes the match: nobody owns the room (no one
  // may stop it), no free play, the usual turn time. Developer options count only for a
  // tester's account.
  Json SettingsFor(const Lobby& l, Json given) {
    Json settings = given.is_object() ? std::move(given) : Json::object();
    settings["gameType"] = l.type;
    if (l.Matchmaking()) {
      settings["ownerID"] = "";
      settings["isFreePlay"] = 0;
      settings["playSpeed"] = kMatchmakingPlaySpeed;
    } else {
      settings["ownerID"] = l.owner;
    }
    const bool tester = be.users().Section(l.owner, "main").value("isTester", false);
    if (!tester && settings.contains("devOptions")) settings["devOptions"] = nullptr;
    return settings;
  }

  // The new lobby has no members and no timer yet; the caller adds both. Ids look like
  // "<app>:cup:" followed by 12 hex digits.
  Lobby& NewLobby(const CallContext& ctx, const std::string& type, const Json& data) {
    Lobby l;
    l.id = ctx.app_id + ":" + type + ":" + RandomHex(6);
    l.type = type;
    l.rating = IntIn(data, "rating", 0, -kMaxRating, kMaxRating);
    l.owner = ctx.profile_id;
    l.settings = SettingsFor(l, ObjectOf(data, "settings"));
    Lobby& stored = lobbies[l.id] = std::move(l);
    be.Log("lobby " + stored.id + " created");
    return stored;
  }

  // The member is added before the push, so the newcomer gets MEMBER_JOIN as well. For
  // FindOrCreate, which answers with an empty object, this is how the client learns its lobby. The
  // event reads the stored member, since `m` has been moved from.
  void AddMember(Lobby& l, Member m) {
    member_of[m.profile_id] = l.id;
    l.members.push_back(std::move(m));
    PushAll(l, "MEMBER_JOIN", EventData(l, &l.members.back()));
  }

  // The timer captures the id and not the Lobby, because the lobby may be removed or started
  // before it fires; both cases are checked on arrival.
  void ArmFill(Lobby& l) {
    const std::string id = l.id;
    l.fill_timer = rooms.clock().After(options.fill_ms, [this, id] {
      const auto it = lobbies.find(id);
      if (it == lobbies.end() || it->second.state != State::Setup) return;
      // This timer has fired, so its id is cleared before Start, which cancels whatever id is
      // still stored.
      it->second.fill_timer = 0;
      be.Log("lobby " + id + " not full in time: computer players fill it");
      Start(it->second);
    });
  }

  // ---- Starting a match ----

  // The seats: a private room keeps the seats its members chose; matchmaking seats members
  // in the order they came.
  std::array<const Member*, kSeats> Seats(const Lobby& l) const {
    std::array<const Member*, kSeats> seats{};
    std::vector<const Member*> unplaced;
    for (const Member& m : l.members) {
      int seat = -1;
      if (!l.Matchmaking()) {
        seat = IntOr(m.extra, "seatIndex", -1);
        if (m.profile_id == l.owner && seat < 0) seat = 0;
        if (seat < 0 && l.settings.contains("playersData")) {
          for (const Json& p : l.settings["playersData"]) {
            // The loop does not stop at a match, so with several entries for one player the last
            // decides.
            if (TextOr(p, "playerId") == m.profile_id) seat = IntOr(p, "seatIndex", -1);
          }
        }
      }
      if (seat >= 0 && seat < kSeats && !seats[seat]) {
        seats[seat] = &m;
      } else {
        unplaced.push_back(&m);
      }
    }
    // The joins stop at kSeats members, so there is a free seat for each one left over.
    for (const Member* m : unplaced) {
      for (auto& s : seats) {
        if (!s) {
          s = m;
          break;
        }
      }
    }
    return seats;
  }

  // Expects a lobby in Setup, which its callers check or have just ensured. The steps are ordered
  // for the clients: STARTING goes out while the state reads "starting", the room is created, and
  // the later events already show "active".
  void Start(Lobby& l) {
    rooms.clock().Cancel(l.fill_timer);
    l.fill_timer = 0;
    l.state = State::Starting;
    PushAll(l, "STARTING", EventData(l));

    room::RoomSetup setup;
    // Sharing the id is what lets MatchEnded, MatchRewards and CloseRoom go from a room to its
    // lobby and back.
    setup.id = l.id;
    setup.settings_json = l.settings.dump();
    const auto seats = Seats(l);
    for (int s = 0; s < kSeats; ++s) {
      // An empty seat keeps its default setup, without a profile; such seats are left to computer
      // players.
      if (!seats[s]) continue;
      const Member& m = *seats[s];
      Json player = m.extra.is_object() ? m.extra : Json::object();
      // Removed from the room's copy only. The member's `extra` keeps "tierID", because
      // MatchRewards picks the reward tier from it.
      player.erase("tierID");
      player["playerId"] = m.profile_id;
      if (TextOr(player, "playerName").empty()) player["playerName"] = m.name;
      setup.seats[s].profile_id = m.profile_id;
      setup.seats[s].player_json = player.dump();
    }
    const std::array<std::string, 4> codes = rooms.rooms().CreateRoom(setup);
    // Set before the listing is saved and the events are built, since both take the state from the
    // lobby: the listing then shows the room as playing.
    l.state = State::RoomReady;
    SaveListing(l);
    PushAll(l, "ROOM_ASSIGNED", EventData(l));
    for (int s = 0; s < kSeats; ++s) {
      if (!seats[s]) continue;
      Json data = EventData(l);
      data["connectData"] = {{"address", rooms.address()},
                             {"ports", {{"8667/tcp", std::to_string(rooms.port())}}}};
      data["passcode"] = codes[s];
      // Sent one by one and not through PushAll, because each member gets only the passcode of its
      // own seat.
      Push(seats[s]->profile_id, "ROOM_READY", std::move(data));
    }
    be.Log("lobby " + l.id + ": room ready for " + std::to_string(l.members.size()) + " members");
  }

  // Every match that ended is kept in "match_results" with its members, so that the
  // outcome can be looked up after the room is gone (tests and the developers read it).
  void MatchEnded(const room::RoomOutcome& outcome) {
    try {
      RecordOutcome(outcome);
    } catch (const std::exception& e) {
      be.Log(std::string("match result not recorded: ") + e.what());
    }
    Remove(outcome.room_id);
  }

  void RecordOutcome(const room::RoomOutcome& outcome) {
    store::Database& db = be.database();
    db.Exec(R"sql(CREATE TABLE IF NOT EXISTS match_results (
  result_id INTEGER PRIMARY KEY AUTOINCREMENT,
  room_id TEXT NOT NULL,
  lobby_type TEXT NOT NULL,
  members TEXT NOT NULL,
  finished INTEGER NOT NULL,
  winner_team INTEGER NOT NULL,
  team1_score INTEGER NOT NULL,
  team2_score INTEGER NOT NULL,
  ended_at INTEGER NOT NULL
))sql");
    Json members = Json::array();
    std::string type;
    // The lobby may already be gone, for instance after CloseRoom. The row is then written with an
    // empty type and an empty member list.
    if (const auto it = lobbies.find(outcome.room_id); it != lobbies.end()) {
      type = it->second.type;
      for (const Member& m : it->second.members) members.push_back(m.profile_id);
    }
    db.Run(
        "INSERT INTO match_results (room_id, lobby_type, members, finished, winner_team, "
        "team1_score, team2_score, ended_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {outcome.room_id, type, members.dump(), int64_t(outcome.finished ? 1 : 0),
         int64_t(outcome.winner_team), int64_t(outcome.scores[0]), int64_t(outcome.scores[1]),
         be.Now()});
    // The log counts teams from 1 while the table keeps the number as it came: a `winner_team` of
    // 0 is logged as 1.
    be.Log("room " + outcome.room_id + ": result " + std::to_string(outcome.scores[0]) + "-" +
           std::to_string(outcome.scores[1]) + ", winner team " +
           std::to_string(outcome.winner_team + 1));
  }

  // ---- End-of-match rewards ----

  // match_rewards.json: per lobby type, per tier ("tier_1", ...; "default" for any other),
  // what a member of the winning team ("win") and of the losing team ("loss") is paid, each a
  // list of rewards in the client's form. A type or tier without an entry pays nothing.
  Json reward_table = Json::object();

  // Without a seed directory or file the table stays empty and matches pay no listed rewards. A
  // file that is not an object throws, and as this runs from the constructor, the service is then
  // not created.
  void LoadRewardTable() {
    const std::string path = be.seedDir() + "/match_rewards.json";
    if (be.seedDir().empty() || !std::filesystem::exists(path)) return;
    Json table = cloud::ReadJsonFile(path);
    if (!table.is_object()) throw std::runtime_error(path + " must be an object");
    reward_table = std::move(table);
  }

  // "default" stands in only for a missing tier. With entries "tier_1" and "default", a member of
  // "tier_3" or without a tier gets the default list, but a "tier_1" entry that is no object pays
  // nothing.
  Json RewardsFor(const std::string& type, const std::string& tier, bool won) const {
    const auto by_type = reward_table.find(type);
    if (by_type == reward_table.end() || !by_type->is_object()) return Json::array();
    auto entry = by_type->find(tier);
    if (entry == by_type->end()) entry = by_type->find("default");
    if (entry == by_type->end() || !entry->is_object()) return Json::array();
    const auto list = entry->find(won ? "win" : "loss");
    return list != entry->end() && list->is_array() ? *list : Json::array();
  }

  // Each member seat is paid its team's rewards once per match ("match_rewards" keeps what
  // was paid: asked again, the same list is answered and nothing more is granted). Computer
  // players get nothing.
  Json MatchRewards(const std::string& room_id, const std::array<std::string, 4>& members,
                    int winner_team) {
    store::Database& db = be.database();
    db.Exec(R"sql(CREATE TABLE IF NOT EXISTS match_rewards (
  room_id TEXT NOT NULL,
  profile_id TEXT NOT NULL,
  rewards TEXT NOT NULL,
  granted_at INTEGER NOT NULL,
  PRIMARY KEY (room_id, profile_id)
))sql");
    std::string type;
    Lobby* lobby = nullptr;
    if (const auto it = lobbies.find(room_id); it != lobbies.end()) {
      lobby = &it->second;
      type = lobby->type;
    }
    Json out = Json::array();
    for (int seat = 0; seat < kSeats; ++seat) {
      Json rewards = Json::array();
      const std::string& profile = members[size_t(seat)];
      if (!profile.empty() && be.users().HasUser(profile)) {
        if (const auto stored = db.QueryValue(
                "SELECT rewards FROM match_rewards WHERE room_id = ? AND profile_id = ?",
                {room_id, profile})) {
          // Parsing runs without exceptions: stored text that is not valid JSON gives a discarded
          // value, which is no array, and so an empty list.
          const Json paid = Json::parse(store::AsText(*stored), nullptr, false);
          rewards = paid.is_array() ? paid : Json::array();
        } else if (lobby) {
          // Null if the player left the lobby during the match. It is still paid by its seat, but
          // with an empty tier, which means the "default" rewards and no count for a cup.
          const Member* m = lobby->Find(profile);
          const std::string tier = m ? TextOr(m->extra, "tierID") : std::string();
          rewards = RewardsFor(type, tier, rules::TeamOf(seat) == winner_team);
          // The record and the grant together, or neither.
          store::Transaction tx(db);
          // The row is written even when the list is empty. It marks the match as settled for this
          // player, so the jar point and the statistics are not added again on a second call.
          db.Run(
              "INSERT INTO match_rewards (room_id, profile_id, rewards, granted_at) "
              "VALUES (?, ?, ?, ?)",
              {room_id, profile, rewards.dump(), be.Now()});
          be.users().GrantRewards(profile, rewards);
          // A finished match also puts a point in the player's VIP jar.
          be.users().AddVipJarPoint(profile);
          // A cup match counts for the cup its members played for ("tier_N": cup type N).
          if (type == "cup" && tier.rfind("tier_", 0) == 0 && tier.size() == 6 && tier[5] >= '0' &&
              tier[5] <= '9')
            cloud::cups::RecordMatch(be, profile, tier[5] - '0',
                                     rules::TeamOf(seat) == winner_team);
          if (type == "leagues") be.users().AddStat(profile, "leaguesGames", 1);
          tx.Commit();
          be.Log("room " + room_id + ": end-of-match rewards granted to " + profile);
          // Rank points of a league match may reach the next rank.
          if (type == "leagues") be.leagues().CheckPromotion(profile);
        }
      }
      out.push_back(
          {{"playerId", profile}, {"rewards", std::move(rewards)}, {"consumes", Json::array()}});
    }
    return out;
  }

  // ---- Operations ----

  Json Create(CallContext& ctx, const Json& data) {
    const std::string cx = ConnectionOf(ctx);
    const std::string type = TextOr(data, "lobbyType");
    if (!LobbyTypes().count(type)) throw cloud::Malformed("unknown lobby type");
    LeaveCurrent(ctx.profile_id);
    if (type == "leagues") be.leagues().SpendEnergy(ctx.profile_id);
    Lobby& l = NewLobby(ctx, type, data);
    Json answer = {{"lobbyId", l.id}};
    if (!l.Matchmaking()) {
      cloud::Entities::Options o;
      o.other_access = 1;
      o.owned = false;
      const Json entity =
          be.entities().Create(cloud::Caller::Server(), "currentLobbies", ListingOf(l), o);
      // Kept so that SaveListing can update the listing and Remove can delete it.
      l.entity_id = entity.value("entityId", std::string());
      answer["createEntityResult"] = {{"data", {{"entityId", l.entity_id}}}};
    } else {
      ArmFill(l);
    }
    AddMember(l, MakeMember(ctx, cx, data));
    SaveListing(l);
    return answer;
  }

  // Every key of the filter must equal the lobby's setting, and a key the lobby lacks counts as
  // null. The comparison sees the settings after SettingsFor: a filter with "playSpeed" 15 matches
  // no matchmaking lobby, since they all hold 10.
  static bool Matches(const Lobby& l, const Json& filter) {
    if (!filter.is_object()) return true;
    for (auto it = filter.begin(); it != filter.end(); ++it) {
      const auto mine = l.settings.find(it.key());
      const Json value = mine == l.settings.end() ? Json() : *mine;
      if (value != it.value()) return false;
    }
    return true;
  }

  // Joins the first lobby that fits, in id order and not by closest rating, or creates one. The
  // answer is empty either way; the lobby reaches the client through the MEMBER_JOIN push.
  Json FindOrCreate(CallContext& ctx, const Json& data) {
    const std::string cx = ConnectionOf(ctx);
    const std::string type = TextOr(data, "lobbyType");
    if (!LobbyTypes().count(type) || type == "roomBased") {
      throw cloud::Malformed("not a matchmaking lobby type");
    }
    LeaveCurrent(ctx.profile_id);
    // A league match costs one energy point, taken when its search starts.
    if (type == "leagues") be.leagues().SpendEnergy(ctx.profile_id);
    const Json filter = ObjectOf(data, "filterJson");
    const int rating = IntIn(data, "rating", 0, -kMaxRating, kMaxRating);
    // The default distance, used when "algo" brings no usable "ranges". Of a list only the first
    // number counts.
    int range = 1000;
    const Json algo = ObjectOf(data, "algo");
    if (const auto r = algo.find("ranges");
        r != algo.end() && r->is_array() && !r->empty() && r->front().is_number_integer()) {
      const int64_t v = r->front().get<int64_t>();
      if (v < 0 || v > 2 * kMaxRating) throw cloud::Malformed("the rating range is out of range");
      range = static_cast<int>(v);
    }
    for (auto& [id, l] : lobbies) {
      if (l.type != type || l.state != State::Setup || l.members.size() >= kSeats) continue;
      // With the default range and a lobby rated 1500, a caller at 2400 is 900 away and may join,
      // while one at 2600 is 1100 away and may not.
      if (std::abs(l.rating - rating) > range || !Matches(l, filter)) continue;
      AddMember(l, MakeMember(ctx, cx, data));
      // The fourth member starts the match at once, and Start cancels the fill timer.
      if (l.members.size() == kSeats) Start(l);
      return Json::object();
    }
    Lobby& l = NewLobby(ctx, type, data);
    ArmFill(l);
    AddMember(l, MakeMember(ctx, cx, data));
    return Json::object();
  }

  // Refuses in two ways: an unknown lobby or a wrong password fails the request itself, while a
  // started room, a full one or a taken seat gives an empty answer and a JOIN_FAIL push with the
  // reason code.
  Json Join(CallContext& ctx, const Json& data) {
    const std::string cx = ConnectionOf(ctx);
    Lobby& l = Get(cloud::RequireString(data, "lobbyId"));
    if (l.Find(ctx.profile_id)) return Json::object();  // already in: nothing changes
    const Json extra = ObjectOf(data, "extraJson");
    const std::string password = TextOr(l.settings, "password");
    const auto invited = l.invitations.find(ctx.profile_id);
    // An accepted invitation takes the place of the password.
    const bool admitted = invited != l.invitations.end() && invited->second.accepted;
    if (!password.empty() && TextOr(extra, "password") != password && !admitted) {
      throw Failure(403, cloud::reason::kWrongPassword, "wrong room password");
    }
    auto join_fail = [&](int code, const std::string& desc) {
      Json failed = EventData(l);
      failed["reason"] = {{"code", code}, {"desc", desc}};
      Push(ctx.profile_id, "JOIN_FAIL", std::move(failed));
      return Json::object();
    };
    if (l.state != State::Setup) return join_fail(kRoomNotFound, "the room has started");
    if (l.members.size() >= kSeats) return join_fail(kSeatTaken, "the room is full");
    const int seat = IntOr(extra, "seatIndex", -1);
    for (const Member& m : l.members) {
      // An owner without a "seatIndex" counts as sitting at 0, as in Seats, so a newcomer asking
      // for 0 is turned away. A newcomer that names no seat has -1 and skips the check.
      if (seat >= 0 && IntOr(m.extra, "seatIndex", m.profile_id == l.owner ? 0 : -1) == seat) {
        return join_fail(kSeatTaken, "the seat is taken");
      }
    }
    // Done only after the refusals above, so a full room or a taken seat leaves the caller where
    // it was. It cannot destroy `l`, because a caller already in `l` returned earlier.
    LeaveCurrent(ctx.profile_id);
    Member m = MakeMember(ctx, cx, data);
    if (admitted) {
      // The invited seat replaces whatever seat the request named. If another member claims it
      // too, Seats settles it in member order.
      m.extra["seatIndex"] = invited->second.seat;
      l.invitations.erase(invited);
    }
    AddMember(l, std::move(m));
    SaveListing(l);
    return Json::object();
  }

  Json Leave(CallContext& ctx, const Json& data) {
    Lobby& l = AsMember(cloud::RequireString(data, "lobbyId"), ctx.profile_id);
    Drop(l, ctx.profile_id, false);
    return Json::object();
  }

  Json Read(CallContext& ctx, const Json& data) {
    // Wrapped under "lobby" because HidePasswordFrom works on the event form; the inner object is
    // then the answer.
    Json wrapped = {
        {"lobby", LobbyJson(AsMember(cloud::RequireString(data, "lobbyId"), ctx.profile_id))}};
    HidePasswordFrom(ctx.profile_id, wrapped);
    return std::move(wrapped["lobby"]);
  }

  Json UpdateSettings(CallContext& ctx, const Json& data) {
    Lobby& l = AsOwner(cloud::RequireString(data, "lobbyId"), ctx.profile_id);
    // Replaces the settings as a whole: "playersData" entries that members wrote through
    // ForceUpdateSettings survive only if the owner sends them back.
    l.settings = SettingsFor(l, ObjectOf(data, "settings"));
    SaveListing(l);
    PushAll(l, "SETTINGS_UPDATE", EventData(l));
    return Json::object();
  }

  Json UpdateReady(CallContext& ctx, const Json& data) {
    Lobby& l = AsMember(cloud::RequireString(data, "lobbyId"), ctx.profile_id);
    Member& m = *l.Find(ctx.profile_id);
    const auto ready = data.find("isReady");
    m.ready = ready != data.end() && ready->is_boolean() && ready->get<bool>();
    if (data.contains("extraJson")) {
      // Replaces the whole extra data, so a client that leaves out "seatIndex" or "tierID" here
      // loses the value it joined with.
      m.extra = ObjectOf(data, "extraJson");
      m.extra.erase("password");
    }
    PushAll(l, "MEMBER_UPDATE", EventData(l, &m));
    // A private room starts when its owner is ready; its members joined ready.
    if (!l.Matchmaking() && l.state == State::Setup && m.ready && ctx.profile_id == l.owner) {
      Start(l);
    }
    return Json::object();
  }

  Json RemoveMember(CallContext& ctx, const Json& data) {
    Lobby& l = AsOwner(cloud::RequireString(data, "lobbyId"), ctx.profile_id);
    if (l.state != State::Setup) throw cloud::AccessDenied("the match has started");
    const std::string cx = cloud::RequireString(data, "cxId");
    for (const Member& m : l.members) {
      if (m.cx_id == cx && m.profile_id != ctx.profile_id) {
        // The id is copied because Drop erases the very member `m` refers to. The loop must end
        // here too, since the vector it walks has changed.
        Drop(l, std::string(m.profile_id), true);
        return Json::object();
      }
    }
    throw cloud::NotFound("no such member");
  }

  // ---- Room scripts ----

  Lobby& OpenRoom(const std::string& id) {
    Lobby& l = Get(id);
    if (l.Matchmaking()) throw cloud::AccessDenied("not a private room");
    return l;
  }

  // The scripts name the acting player in their arguments. Comparing that with the authenticated
  // profile keeps a client from acting under another player's id.
  void RequireCaller(const CallContext& ctx, const Json& args, const char* key) {
    if (cloud::RequireString(args, key) != ctx.profile_id) {
      throw cloud::AccessDenied(std::string(key) + " is not the caller");
    }
  }

  std::string NameOf(const std::string& profile) {
    return TextOr(be.users().Section(profile, "main"), "name");
  }

  Json InviteData(const std::string& lobby, int seat, const std::string& sender) {
    return {
        {"lobbyID", lobby}, {"seatIndex", seat}, {"senderID", sender}, {"name", NameOf(sender)}};
  }

  Json Invite(CallContext& ctx, const Json& args) {
    RequireCaller(ctx, args, "senderID");
    Lobby& l = OpenRoom(cloud::RequireString(args, "lobbyID"));
    if (!l.Find(ctx.profile_id)) throw cloud::AccessDenied("not a member of the room");
    if (l.state != State::Setup) throw cloud::AccessDenied("the match has started");
    const std::string receiver = cloud::RequireString(args, "recieverID");
    const int seat = static_cast<int>(cloud::RequireIntIn(args, "seatIndex", 0, kSeats - 1));
    if (receiver == ctx.profile_id || !be.accounts().Exists(receiver)) {
      throw cloud::NotFound("no such user to invite");
    }
    if (l.Find(receiver)) throw cloud::AccessDenied("already in the room");
    // One invitation per player and room: inviting again overwrites the earlier one, with the new
    // sender and seat, and an acceptance already given is lost.
    l.invitations[receiver] = Invitation{ctx.profile_id, seat, false};
    be.SendEvent(receiver, ctx.profile_id, "lobbyInvitation",
                 InviteData(l.id, seat, ctx.profile_id));
    return Json::object();
  }

  // Finds and checks the invitation but leaves it in place. It returns a copy so that Decline can
  // erase the entry and still use its sender and seat.
  Invitation TakeInvitation(CallContext& ctx, const Json& args, Lobby& l) {
    RequireCaller(ctx, args, "recieverID");
    const auto it = l.invitations.find(ctx.profile_id);
    if (it == l.invitations.end() || it->second.sender != cloud::RequireString(args, "senderID")) {
      throw cloud::AccessDenied("no such invitation");
    }
    return it->second;
  }

  Json Decline(CallContext& ctx, const Json& args) {
    Lobby& l = OpenRoom(cloud::RequireString(args, "lobbyID"));
    const Invitation inv = TakeInvitation(ctx, args, l);
    l.invitations.erase(ctx.profile_id);
    // The roles turn round here: the event goes to the one who invited, and the data names the
    // declining player as sender.
    be.SendEvent(inv.sender, ctx.profile_id, "lobbyInvitationDeclined",
                 InviteData(l.id, inv.seat, ctx.profile_id));
    return Json::object();
  }

  // A missing, started or matchmaking lobby is answered with a coded error instead of a thrown
  // one, so OpenRoom is not used here. Success only marks the invitation; the player enters
  // through Join, where fullness is checked again.
  Json Accept(CallContext& ctx, const Json& args) {
    auto refuse = [](int code) {
      return Json{{"error", {{"type", "VANTREL_ERROR"}, {"code", code}}}};
    };
    RequireCaller(ctx, args, "recieverID");
    const auto lobby = lobbies.find(cloud::RequireString(args, "lobbyID"));
    if (lobby == lobbies.end() || lobby->second.Matchmaking() ||
        lobby->second.state != State::Setup) {
      return refuse(kRoomNotFound);
    }
    Lobby& l = lobby->second;
    const auto inv = l.invitations.find(ctx.profile_id);
    if (inv == l.invitations.end() ||
        inv->second.sender != cloud::RequireString(args, "senderID")) {
      throw cloud::AccessDenied("no such invitation");
    }
    if (l.members.size() >= kSeats) return refuse(kSeatTaken);
    inv->second.accepted = true;
    return Json::object();
  }

  Json CloseRoom(CallContext& ctx, const Json& args) {
    Lobby& l = OpenRoom(cloud::RequireString(args, "lobbyId"));
    if (l.owner != ctx.profile_id) throw cloud::AccessDenied("only the owner closes the room");
    // Must come before Remove, which destroys the member list the push walks and the owner entry
    // the masking looks up.
    PushAll(l, "DISBANDED", EventData(l));
    // A copy, because Remove destroys `l` and the id is still needed to close the room.
    const std::string id = l.id;
    Remove(id);
    rooms.rooms().CloseRoom(id);
    return Json::object();
  }

  // A member who is not the owner writes its own seat into the room's settings: only its own
  // entry of "playersData" is taken from what it sends.
  Json ForceUpdateSettings(CallContext& ctx, const Json& args) {
    Lobby& l = OpenRoom(cloud::RequireString(args, "lobbyId"));
    if (!l.Find(ctx.profile_id)) throw cloud::AccessDenied("not a member of the room");
    // The caller must name the present owner, so a request built before the room changed hands is
    // refused.
    if (cloud::RequireString(args, "ownerId") != l.owner) {
      throw cloud::AccessDenied("ownerId is not the room's owner");
    }
    const Json given = ObjectOf(args, "settings");
    // The list is rebuilt: the others' stored entries first, then the caller's from the request.
    // Sending no entry of its own therefore removes the caller's old one. The remaining settings
    // are not touched.
    Json players = Json::array();
    if (l.settings.contains("playersData") && l.settings["playersData"].is_array()) {
      for (const Json& p : l.settings["playersData"]) {
        if (TextOr(p, "playerId") != ctx.profile_id) players.push_back(p);
      }
    }
    if (given.contains("playersData") && given["playersData"].is_array()) {
      for (const Json& p : given["playersData"]) {
        if (p.is_object() && TextOr(p, "playerId") == ctx.profile_id) players.push_back(p);
      }
    }
    l.settings["playersData"] = std::move(players);
    SaveListing(l);
    PushAll(l, "SETTINGS_UPDATE", EventData(l));
    return Json::object();
  }

  // Connects the handlers to the backend and the room callbacks to this object. `op` and `script`
  // take member function pointers, so a new handler needs the same signature and one line here.
  void Register() {
    auto op = [this](const char* name, Json (Impl::*fn)(CallContext&, const Json&)) {
      be.RegisterOperation("lobby", name, [this, fn](CallContext& ctx, const Json& data) {
        return (this->*fn)(ctx, data);
      });
    };
    op("CREATE_LOBBY", &Impl::Create);
    op("FIND_OR_CREATE_LOBBY", &Impl::FindOrCreate);
    op("JOIN_LOBBY", &Impl::Join);
    op("LEAVE_LOBBY", &Impl::Leave);
    op("GET_LOBBY_DATA", &Impl::Read);
    op("UPDATE_SETTINGS", &Impl::UpdateSettings);
    op("UPDATE_READY", &Impl::UpdateReady);
    op("REMOVE_MEMBER", &Impl::RemoveMember);
    auto script = [this](const char* path, Json (Impl::*fn)(CallContext&, const Json&)) {
      be.RegisterScript(
          path, [this, fn](CallContext& ctx, const Json& args) { return (this->*fn)(ctx, args); });
    };
    script("root/events/room/room_invite", &Impl::Invite);
    script("root/events/room/room_decline", &Impl::Decline);
    script("root/events/room/room_accept", &Impl::Accept);
    script("root/events/room/room_close", &Impl::CloseRoom);
    script("root/events/room/room_forceUpdateSettings", &Impl::ForceUpdateSettings);
    rooms.rooms().on_match_ended = [this](const room::RoomOutcome& o) { MatchEnded(o); };
    LoadRewardTable();
    rooms.rooms().on_match_rewards =
        [this](const std::string& room_id, const std::array<std::string, 4>& members,
               int winner_team) { return MatchRewards(room_id, members, winner_team); };
    be.realtime().AddChannelListener(
        [this, alive = alive](const std::string& profile, const std::string& cx, bool connected) {
          if (*alive) ChannelChanged(profile, cx, connected);
        });
  }

  // A member is its real-time connection: a new one of the profile takes over, and a lobby
  // that has not started lets go of a member whose connection closed.
  void ChannelChanged(const std::string& profile, const std::string& cx, bool connected) {
    const auto mine = member_of.find(profile);
    if (mine == member_of.end()) return;
    const auto lobby = lobbies.find(mine->second);
    if (lobby == lobbies.end()) return;
    Member* m = lobby->second.Find(profile);
    if (!m) return;
    if (connected) {
      m->cx_id = cx;
      return;
    }
    // The close of a connection the member no longer uses changes nothing: if B took over from A,
    // `cx_id` is already B when A closes.
    if (m->cx_id != cx) return;
    // A channel replaced by a newer one closes after the new one is in place.
    const std::vector<std::string> live = be.realtime().ConnectionIds(profile);
    if (!live.empty()) {
      m->cx_id = live.front();
    } else if (lobby->second.state == State::Setup) {
      be.Log("lobby " + lobby->second.id + ": a member's connection closed, the member leaves");
      Drop(lobby->second, profile, false);
    }
  }
};

LobbyService::LobbyService(cloud::Backend& backend, room::RoomService& rooms, LobbyOptions options)
    : impl_(std::make_unique<Impl>(backend, rooms, options)) {
  impl_->Register();
}

LobbyService::~LobbyService() {
  *impl_->alive = false;
  impl_->rooms.rooms().on_match_ended = nullptr;
  // The timers' callbacks use the Impl, so those still pending must be cancelled before it is
  // destroyed.
  for (auto& [id, l] : impl_->lobbies) impl_->rooms.clock().Cancel(l.fill_timer);
}

size_t LobbyService::LobbyCount() const {
  return impl_->lobbies.size();
}

// Gives an empty string for a profile that is in no lobby.
std::string LobbyService::LobbyOf(const std::string& profile_id) const {
  const auto it = impl_->member_of.find(profile_id);
  return it == impl_->member_of.end() ? std::string() : it->second;
}

}  // namespace devserver::lobby
