#include "lobby/older_games.h"

#include <nlohmann/json.hpp>
#include <random>
#include <vector>

#include "cloud/accounts.h"
#include "cloud/backend.h"
#include "cloud/failure.h"
#include "cloud/user_data.h"
#include "http/event_loop.h"
#include "room/room_service.h"

namespace devserver::lobby {

using cloud::CallContext;
using cloud::Failure;

namespace {

constexpr int kInitingStatus = 1;

uint64_t MixSeed(uint64_t seed, uint64_t n) {
  uint64_t z = seed + 0x9E3779B97F4A7C15ULL * (n + 1);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// The room settings a client may choose for its own game; anything else is the server's.
Json Settings(const Json& roomInfo, const std::string& type, const std::string& owner) {
  Json out = Json::object();
  if (roomInfo.is_object()) {
    for (const char* key : {"roomName", "playSpeed", "backgroundIndex", "isFreePlay"}) {
      if (roomInfo.contains(key)) out[key] = roomInfo[key];
    }
  }
  out["gameType"] = type;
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
  Link(cloud::Backend& backend, std::string profileId)
      : backend_(backend), profile_(std::move(profileId)) {}

  void Send(std::string text) override {
    Json m = Json::parse(text, nullptr, false);
    if (!m.is_object()) return;
    const std::string event = m.value("event", std::string());
    if (capturing_) {
      if (event == "GAME_STATE_RECEIVED") captured_ = m;
      return;
    }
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

  void Release() {
    holding_ = false;
    std::vector<Json> held;
    held.swap(held_);
    for (const Json& m : held) Deliver(m);
  }
  const std::vector<Json>& Held() const { return held_; }

  // What the room answers GET_STATE with, not sent on.
  template <class F>
  Json Capture(F&& ask) {
    capturing_ = true;
    captured_ = Json();
    ask();
    capturing_ = false;
    return captured_;
  }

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

OlderGames::OlderGames(cloud::Backend& backend, room::RoomService& rooms, http::EventLoop& loop,
                       room::RoomTimings timings, std::optional<uint64_t> seed)
    : backend_(backend),
      rooms_(rooms),
      loop_(loop),
      timings_(timings),
      seed_(seed),
      alive_(std::make_shared<bool>(true)) {
  Register();
}

OlderGames::~OlderGames() {
  alive_.reset();
  games_.clear();
  dying_.clear();
}

void OlderGames::Register() {
  auto creator = [this](std::string type) {
    return [this, type](CallContext& ctx, const Json& a) {
      return Create(ctx.profile_id, type, a.value("roomInfo", Json::object()));
    };
  };
  backend_.RegisterGsEvent("action_CreateTrainingGame", creator("training"));
  backend_.RegisterGsEvent("action_ArenaPlayGame", creator("arena"));
  backend_.RegisterGsEvent("action_CreateWelcomeGame", creator("prologue"));

  backend_.RegisterGsEvent("action_bid", [this](CallContext& ctx, const Json& a) {
    Act(ctx.profile_id, a, "SUBMIT_BIDDING",
        {{"biddingType", cloud::OptString(a, "biddingType")},
         {"hukumColor", cloud::OptString(a, "hukumColor", "None")}});
    return Json::object();
  });
  backend_.RegisterGsEvent("action_playCard", [this](CallContext& ctx, const Json& a) {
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
        if (++asked > kHistoryLimit) break;
        if (!p.is_number_integer()) continue;
        const int64_t n = p.get<int64_t>();
        if (n < 0 || n > INT32_MAX) continue;
        if (const Json* m = game.link->Find(static_cast<int>(n))) lost.push_back(*m);
      }
    }
    return Json{{"lostMessages", std::move(lost)}};
  });
  auto remove = [this](CallContext& ctx, const Json& a) {
    Game& game = Own(ctx.profile_id, a);
    if (cloud::OptString(a, "playerIDToRemove") != ctx.profile_id)
      throw Failure(403, cloud::reason::kAccessDenied, "only the caller leaves its own game");
    game.room->Operation(0, "LEAVE_GAME", Json::object());
    End(ctx.profile_id);
    return Json::object();
  };
  backend_.RegisterGsEvent("action_removePlayer", remove);
  backend_.RegisterGsEvent("action_ForceRemovePlayer", remove);
  backend_.RegisterGsEvent("action_GetRoomsList", [](CallContext&, const Json&) {
    return Json{{"Rooms", Json::array()}};
  });
  backend_.RegisterGsRequest("listChallenge", [this](CallContext& ctx, const Json& body) {
    return ListChallenges(ctx.profile_id, cloud::OptString(body, "shortCode"));
  });
}

Json OlderGames::Create(const std::string& profileId, const std::string& type,
                        const Json& roomInfo) {
  End(profileId);
  const std::string id = "gs-" + type + "-" + cloud::NewGuid();
  room::RoomSetup setup;
  setup.id = id;
  setup.settings_json = Settings(roomInfo, type, profileId).dump();
  Json player = {
      {"playerId", profileId},
      {"playerName", backend_.users().Section(profileId, "main").value("name", std::string())},
      {"avatarIndex", 0},
      {"frameIndex", 0},
      {"level", 1}};
  setup.seats[0].profile_id = profileId;
  setup.seats[0].player_json = player.dump();
  const uint64_t seed = seed_ ? MixSeed(*seed_, opened_) : std::random_device{}();
  ++opened_;

  Game game;
  game.id = id;
  game.profile_id = profileId;
  game.type = type;
  game.room = std::make_unique<room::Room>(*this, setup, seed, timings_);
  game.link = std::make_shared<Link>(backend_, profileId);
  game.room->Connect(0, game.link);  // the room answers with GameInited, held for now
  Json info = Json::object();
  for (const Json& m : game.link->Held())
    if (m.value("event", std::string()) == "GameInited" && m.contains("roomInfo"))
      info = m["roomInfo"];
  // The answer leaves before anything the room says.
  std::weak_ptr<Link> weak = game.link;
  std::weak_ptr<bool> alive = alive_;
  loop_.Post([weak, alive] {
    if (alive.expired()) return;
    if (auto link = weak.lock()) link->Release();
  });
  games_[profileId] = std::move(game);
  Log("older " + type + " game " + id + " opened");
  return Json{{"challengeID", id}, {"roomInfo", std::move(info)}, {"chalStatus", kInitingStatus}};
}

OlderGames::Game& OlderGames::Own(const std::string& profileId, const Json& attributes) {
  auto it = games_.find(profileId);
  if (it == games_.end() || it->second.id != cloud::OptString(attributes, "challengeID"))
    throw Failure(404, kNoSuchGame, "no such game of the caller");
  return it->second;
}

void OlderGames::Act(const std::string& profileId, const Json& attributes, const std::string& op,
                     Json data) {
  Game& game = Own(profileId, attributes);
  const std::string refused = game.room->Operation(0, op, data);
  if (!refused.empty()) {
    Log("older game " + game.id + ": " + op + " refused: " + refused);
    throw Failure(400, kActionRefused, refused);
  }
}

Json OlderGames::ListChallenges(const std::string& profileId, const std::string& shortCode) {
  Json list = Json::array();
  auto it = games_.find(profileId);
  if (it != games_.end() && it->second.type == shortCode &&
      it->second.room->Phase() != room::RoomPhase::Finished) {
    Game& game = it->second;
    Json state = game.link->Capture([&] { game.room->Operation(0, "GET_STATE", Json::object()); });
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

void OlderGames::End(const std::string& profileId) {
  auto it = games_.find(profileId);
  if (it == games_.end()) return;
  // The room is destroyed later, never from inside one of its own calls.
  dying_.push_back(std::move(it->second.room));
  games_.erase(it);
  std::weak_ptr<bool> alive = alive_;
  loop_.Post([this, alive] {
    if (!alive.expired()) dying_.clear();
  });
}

room::TimerQueue& OlderGames::Clock() {
  return rooms_.clock();
}

void OlderGames::MemberGone(const std::string&, int) {}

void OlderGames::MatchEnded(const room::RoomOutcome& outcome) {
  Log("older game " + outcome.room_id + (outcome.finished ? " played to the end" : " given up"));
}

void OlderGames::RoomDone(const std::string& room_id) {
  std::weak_ptr<bool> alive = alive_;
  loop_.Post([this, alive, room_id] {
    if (alive.expired()) return;
    for (auto it = games_.begin(); it != games_.end(); ++it) {
      if (it->second.id == room_id) {
        End(it->first);
        return;
      }
    }
  });
}

void OlderGames::Log(std::string_view line) {
  backend_.Log(std::string(line));
}

}  // namespace devserver::lobby
