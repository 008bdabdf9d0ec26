#include "room/room.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "bots/computer_player.h"
#include "bots/match_script.h"
#include "room/computer_players.h"
#include "room/messages.h"
#include "rules/rng.h"

namespace devserver::room {
namespace {

using msg::Sub;
using rules::ActionError;
using rules::BiddingType;

// A seat's current prompt. The key names the question (deal, phase and step), so that a
// seat still asked the same question keeps its deadline while others act (both opponents are
// asked about a double at once).
struct Prompt {
  std::string key;       // empty: the round does not wait on the seat
  int64_t sent_ms = 0;   // when the prompt went out
  int64_t ready_ms = 0;  // when the table has shown what came before it
  TimerQueue::Id timer = 0;
};

struct Seat {
  std::string profile_id;  // the member; empty for a computer player
  Json player;
  Json replacement;  // the computer player that took over from a member who went; else null
  bool gone = false;
  std::shared_ptr<RoomLink> link;
  bool ever_connected = false;
  std::optional<bots::ComputerPlayer> bot;
  Prompt prompt;
  // This round: the member acted itself, or was played for.
  bool acted = false;
  int timeouts = 0;
  // The member handed its seat to a computer player (a skipped welcome game): it plays at a
  // computer player's pace, and the member stays and is told everything.
  bool autoplay = false;

  bool IsMember() const { return !profile_id.empty() && !gone; }
  bool PlayedByComputer() const { return !IsMember() || autoplay; }
};

// One "GameGeneralUpdate": the shared sub-events, and the parts only some seats get.
struct Packet {
  std::vector<std::pair<Sub, Json>> subs;
  std::optional<std::array<Json, 4>> projects;  // "availProjects" of GameRoundStarted, per seat
  std::optional<Json> counter;
  std::array<std::optional<Json>, 4> up_for_bidding;
  std::array<std::optional<Json>, 4> up_for_turn;
};

uint64_t Mix(uint64_t seed, uint64_t salt) {
  rules::Rng rng(seed ^ (salt * 0x9E3779B97F4A7C15ull));
  return rng.Next();
}

std::optional<int> IntOf(const Json& data, const char* key) {
  if (!data.is_object()) return std::nullopt;
  const auto it = data.find(key);
  if (it == data.end() || !it->is_number_integer()) return std::nullopt;
  const int64_t v = it->get<int64_t>();
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<int>(v);
}

std::optional<std::string> StringOf(const Json& data, const char* key) {
  if (!data.is_object()) return std::nullopt;
  const auto it = data.find(key);
  if (it == data.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

int SettingInt(const Json& settings, const char* key, int fallback) {
  return IntOf(settings, key).value_or(fallback);
}

bool DevOption(const Json& settings, const char* key) {
  const auto it = settings.find("devOptions");
  if (it == settings.end() || !it->is_object()) return false;
  const auto opt = it->find(key);
  return opt != it->end() && opt->is_boolean() && opt->get<bool>();
}

constexpr std::string_view kRefusedBadData = "BadData";

// The same bid, a pass in any of its words.
bool SameBid(BiddingType a, BiddingType b) {
  const auto pass_word = [](BiddingType x) {
    return x == BiddingType::Pass || x == BiddingType::Wala || x == BiddingType::Waraq;
  };
  return a == b || (pass_word(a) && pass_word(b));
}

// How long a seat its member handed to the computer waits before each move.
constexpr int64_t kAutoplayThinkMs = 2000;
// Thrown emojis have the effects 0 to 32.
constexpr int64_t kThrownEmojis = 33;
constexpr size_t kMaxExpressionName = 64;

bool IsExpressionName(const std::string& name) {
  if (name.empty() || name.size() > kMaxExpressionName) return false;
  for (const char c : name) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}
// How far back a prompt sent again after GET_STATE may be dated (clients drop older ones).
constexpr int64_t kOldestResentPromptMs = 15000;

}  // namespace

Json RoomHost::MatchRewards(const std::string&, const std::array<std::string, 4>&, int) {
  return Json::array();
}

struct Room::State {
  State(RoomHost& h, const RoomSetup& setup, uint64_t s, const RoomTimings& timings)
      : host(h),
        id(setup.id),
        seed(s),
        t(timings),
        match(MakeOptions(setup, s)),
        script(setup.script) {}

  static rules::MatchOptions MakeOptions(const RoomSetup& setup, uint64_t seed) {
    rules::MatchOptions o;
    o.seed = seed;
    const Json settings = Json::parse(setup.settings_json, nullptr, false);
    o.free_play = settings.is_object() && SettingInt(settings, "isFreePlay", 0) == 1;
    // The server's own games may be shorter (the welcome game: one round decides it).
    if (settings.is_object())
      o.rules.match_target = std::clamp(SettingInt(settings, "matchTarget", o.rules.match_target),
                                        1, o.rules.match_target);
    return o;
  }

  RoomHost& host;
  std::string id;
  uint64_t seed;
  RoomTimings t;
  Json settings;
  rules::Match match;
  std::shared_ptr<const bots::MatchScript> script;
  std::array<Seat, 4> seats;
  RoomPhase phase = RoomPhase::Waiting;
  int priority = 0;
  int play_speed_s = 10;
  bool had_members = false;
  int replacements = 0;
  int64_t table_ready_ms = 0;  // when the clients will have shown everything sent so far
  // Every finished round of the match, as GAME_STATE_RECEIVED lists them for a member who
  // comes back (kept only in rooms that have members).
  Json rounds_history = Json::array();
  int rounds_finished = 0;
  // The seats' end-of-match objects, decided once when the match has its winner.
  std::optional<Json> end_game_players;
  std::optional<bool> ekka;  // of the card being played, known only before it leaves the hand
  TimerQueue::Id wait_timer = 0, start_timer = 0, linger_timer = 0;

  TimerQueue& clock() { return host.Clock(); }
  int64_t Now() { return clock().Now(); }
  const rules::Round& round() const { return match.CurrentRound(); }

  // ---- Seats and messages ----

  void Init(const RoomSetup& setup) {
    settings = Json::parse(setup.settings_json, nullptr, false);
    if (!settings.is_object()) settings = Json::object();
    play_speed_s = std::clamp(SettingInt(settings, "playSpeed", 10), 1, 120);
    if (DevOption(settings, "disableAfkKick")) t.kick_idle = false;
    if (DevOption(settings, "fastAIPlay")) t.bot_think_ms = t.fast_bot_think_ms;
    for (int s = 0; s < 4; ++s) {
      Seat& seat = seats[s];
      seat.profile_id = setup.seats[s].profile_id;
      if (!setup.seats[s].player_json.empty()) {
        seat.player = Json::parse(setup.seats[s].player_json, nullptr, false);
      }
      if (seat.profile_id.empty()) {
        if (!seat.player.is_object()) {
          seat.player =
              ComputerPlayerObject(id + ":bot" + std::to_string(s), s, Mix(seed, 100 + s));
        }
        seat.bot.emplace(s, Mix(seed, s + 1));
      } else {
        had_members = true;
        if (!seat.player.is_object()) seat.player = {{"playerId", seat.profile_id}};
        seat.player["playerId"] = seat.profile_id;
        if (!seat.player.contains("aiType")) seat.player["aiType"] = "none";
      }
      PlaceOnSeat(seat.player, s);
    }
  }

  Json RoomInfo() const {
    Json players = Json::array();
    for (const Seat& seat : seats) {
      Json p = seat.player;
      if (!seat.replacement.is_null()) p["replacedPlayer"] = seat.replacement;
      players.push_back(std::move(p));
    }
    auto text = [&](const char* key, const char* fallback) {
      return StringOf(settings, key).value_or(fallback);
    };
    Json info = {{"gameType", text("gameType", "playNow")},
                 {"roomName", text("roomName", "")},
                 {"password", text("password", "")},
                 {"playSpeed", play_speed_s},
                 {"backgroundIndex", SettingInt(settings, "backgroundIndex", -1)},
                 {"isFreePlay", match.Options().free_play ? 1 : 0},
                 {"ownerID", text("ownerID", "")},
                 {"playersData", std::move(players)}};
    return info;
  }

  Json Envelope(std::string_view event) {
    return {{"event", event}, {"challengeID", id}, {"date", Now()}};
  }

  void SendTo(int s, const Json& m) {
    if (seats[s].link) seats[s].link->Send(m.dump());
  }
  void Broadcast(const Json& m) {
    const std::string text = m.dump();
    for (Seat& seat : seats) {
      if (seat.link) seat.link->Send(text);
    }
  }

  Json Render(const Packet& p, int s, int msg_priority, int64_t date) const {
    Json m = {{"event", "GameGeneralUpdate"},
              {"challengeID", id},
              {"msgPriority", msg_priority},
              {"date", date}};
    for (const auto& [sub, body] : p.subs) {
      Json& out = m[std::string(msg::KeyOf(sub))] = body;
      if (sub == Sub::GameRoundStarted && p.projects) out["availProjects"] = (*p.projects)[s];
    }
    if (p.counter) m["CounterOnPlayer"] = *p.counter;
    if (p.up_for_bidding[s]) m["UpForBidding"] = *p.up_for_bidding[s];
    if (p.up_for_turn[s]) m["UpForTurn"] = *p.up_for_turn[s];
    return m;
  }

  // The seat's next bid in the script, while the match is on its scripted first deal.
  std::optional<bots::MatchScript::Bid> ScriptedBid(int s) const {
    if (!script || match.Deals() != 1) return std::nullopt;
    const auto& bids = round().Bids();
    const int made = static_cast<int>(std::count_if(
        bids.begin(), bids.end(), [s](const rules::BidEvent& b) { return b.seat == s; }));
    return script->BidOf(s, made);
  }

  // What a member is offered on the scripted deal: only the script's bid, while the rules
  // offer it (a pass as the pass word of the round), so that the scripted bidding (the
  // Kahwa of the welcome game) happens; everything the rules offer otherwise.
  rules::BidPrompt GuidedPrompt(int s, rules::BidPrompt prompt) const {
    if (seats[s].PlayedByComputer()) return prompt;
    const auto bid = ScriptedBid(s);
    if (!bid) return prompt;
    for (BiddingType offered : prompt.options) {
      if (SameBid(offered, bid->bid)) {
        prompt.options = {offered};
        return prompt;
      }
    }
    return prompt;
  }

  // The prompt of the seats the round waits on, in `p`.
  void AddPrompt(Packet& p) const {
    if (match.Over()) return;
    const rules::Round& r = round();
    const std::vector<int> waiting = r.WaitingSeats();
    if (waiting.empty()) return;
    const std::optional<rules::BidPrompt> prompt = r.Prompt();
    p.counter = msg::CounterOnPlayer(waiting, prompt);
    for (int s : waiting) {
      if (prompt) {
        p.up_for_bidding[s] = msg::UpForBidding(GuidedPrompt(s, *prompt));
      } else if (r.TurnSeat() == s) {
        p.up_for_turn[s] = msg::UpForTurn(r.PlayablePositions(s), r.SawaAvailable(s));
      }
    }
  }

  std::string PromptKey() const {
    const rules::Round& r = round();
    const std::string deal = std::to_string(match.Deals());
    switch (r.Phase()) {
      case rules::RoundPhase::Bidding:
        return "B" + deal + ":" + std::to_string(r.Bids().size());
      case rules::RoundPhase::Doubling:
        return "D" + deal + ":" + std::to_string(r.Prompt()->encoded_stage);
      case rules::RoundPhase::Playing: {
        size_t played = 0;
        for (const rules::TrickRecord& tr : r.Tricks()) played += tr.cards.size();
        return "P" + deal + ":" + std::to_string(played);
      }
      case rules::RoundPhase::CheatCall:
        return "C" + deal;
      case rules::RoundPhase::Finished:
        break;
    }
    return {};
  }

  // ---- The match ----

  // Sends what the last action did, then sets the turn timers for what comes next.
  void Flush(bool game_started) {
    std::vector<Packet> packets;
    int last = -1;
    // Rooms nobody watches (computer players only, or every member away) skip the JSON.
    const bool listening =
        std::any_of(seats.begin(), seats.end(), [](const Seat& x) { return x.link != nullptr; });
    auto add = [&](Sub sub, auto make) -> Packet& {
      if (packets.empty() || static_cast<int>(sub) <= last) packets.emplace_back();
      packets.back().subs.emplace_back(sub, listening ? make() : Json());
      last = static_cast<int>(sub);
      return packets.back();
    };
    int64_t pause = 0;
    bool round_over = false;

    if (game_started) {
      add(Sub::GameStarted, [&] {
        return Json{{"roomInfo", RoomInfo()}, {"teams", msg::Teams(match.Scores(), {})}};
      });
    }
    for (const rules::Event& ev : match.TakeEvents()) {
      std::visit(
          [&](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, rules::DealtEvent>) {
              add(Sub::NewDeckCreated, [&] { return msg::NewDeckCreated(e); });
              pause += t.deal_pause_ms;
            } else if constexpr (std::is_same_v<E, rules::BidEvent>) {
              add(Sub::BidStateUpdated, [&] { return msg::BidStateUpdated(e); });
            } else if constexpr (std::is_same_v<E, rules::PlayStartedEvent>) {
              Packet& p = add(Sub::GameRoundStarted, [&] { return msg::GameRoundStarted(e); });
              if (listening) {
                p.projects.emplace();
                for (int s = 0; s < 4; ++s)
                  (*p.projects)[s] = msg::Projects(e.available_projects[s]);
              }
              pause += t.deal_pause_ms;
            } else if constexpr (std::is_same_v<E, rules::CardPlayedEvent>) {
              add(Sub::TurnCardPlayed,
                  [&] { return msg::TurnCardPlayed(e, ekka.value_or(false)); });
              ekka.reset();
            } else if constexpr (std::is_same_v<E, rules::TrickEndedEvent>) {
              add(Sub::TrickEnded, [&] { return msg::TrickEnded(e); });
              pause += t.trick_pause_ms;
            } else if constexpr (std::is_same_v<E, rules::SawaEvent>) {
              // A false claim has no message of its own: the round's end says it.
              if (e.holds) add(Sub::SawaTaken, [&] { return msg::SawaTaken(e); });
              pause += t.sawa_pause_ms;
            } else if constexpr (std::is_same_v<E, rules::CheatCalledEvent>) {
              add(Sub::CheatCalled, [&] { return msg::CheatCalled(e, t.cheat_call_seconds); });
            } else if constexpr (std::is_same_v<E, rules::CheatUpdatedEvent>) {
              add(Sub::CheatUpdated, [&] { return msg::Cheat(e.data); });
            } else if constexpr (std::is_same_v<E, rules::CheatResultEvent>) {
              add(Sub::CheatResult, [&] { return msg::CheatResult(e, t.cheat_result_seconds); });
              pause += t.cheat_result_seconds * int64_t{1000};
            } else if constexpr (std::is_same_v<E, rules::RoundFinishedEvent>) {
              const int number = ++rounds_finished;
              // The match's end pays its members once, whether anyone watches or not.
              if (e.match_winner && !end_game_players) {
                std::array<std::string, 4> members;
                for (int s = 0; s < 4; ++s)
                  members[s] = seats[s].IsMember() ? seats[s].profile_id : "";
                end_game_players = host.MatchRewards(id, members, *e.match_winner);
              }
              const Json players_end_game = end_game_players.value_or(Json::array());
              if (had_members) {
                Json body = msg::RoundFinished(e, players_end_game);
                body["roundNumber"] = number;
                rounds_history.push_back(
                    {{"roundNumber", number},
                     {"bidCardTakerIndex", e.contract.card_taker},
                     {"gameTrump", std::string(rules::NameOf(e.contract.trump))},
                     {"doubleFactor", e.contract.factor},
                     {"RoundFinished", std::move(body)}});
              }
              add(Sub::RoundFinished, [&] {
                Json body = msg::RoundFinished(e, players_end_game);
                body["roundNumber"] = number;
                return body;
              });
              pause += t.round_pause_ms;
              round_over = true;
            } else if constexpr (std::is_same_v<E, rules::RedealEvent>) {
              // A redeal says nothing of its own: the new deal follows. The deal it ends was
              // a round for the idle check all the same: a member who let both bidding
              // rounds run out is kicked now, or a table that nobody bids at would deal
              // for ever without anyone being kicked.
              round_over = true;
            }
          },
          ev);
    }
    ekka.reset();
    if (!match.Over()) {
      if (packets.empty()) packets.emplace_back();
      if (listening) AddPrompt(packets.back());
    }
    const int64_t now = Now();
    for (const Packet& p : packets) {
      ++priority;
      if (!listening) continue;
      for (int s = 0; s < 4; ++s) {
        if (seats[s].link) seats[s].link->Send(Render(p, s, priority, now).dump());
      }
    }

    if (match.Over()) {
      Finish(true);
      return;
    }
    if (round_over) KickIdle();
    if (phase != RoomPhase::Playing) return;  // every member went
    // The clients show what they are sent one thing after another: a prompt counts from when
    // the table has caught up, even when the answer to the last one came at once.
    table_ready_ms = std::max(table_ready_ms, now) + pause;
    UpdatePrompts(table_ready_ms);
    ScheduleTimers();
  }

  void UpdatePrompts(int64_t ready) {
    const std::vector<int> waiting = round().WaitingSeats();
    const std::string key = PromptKey();
    const int64_t now = Now();
    for (int s = 0; s < 4; ++s) {
      Prompt& p = seats[s].prompt;
      if (std::find(waiting.begin(), waiting.end(), s) == waiting.end()) {
        p.key.clear();
        continue;
      }
      if (p.key == key) continue;
      p.key = key;
      p.sent_ms = now;
      p.ready_ms = ready;
    }
  }

  void CancelSeatTimers() {
    for (Seat& seat : seats) {
      clock().Cancel(seat.prompt.timer);
      seat.prompt.timer = 0;
    }
  }

  void ScheduleTimers() {
    CancelSeatTimers();
    const bool cheat_call = round().Phase() == rules::RoundPhase::CheatCall;
    for (int s = 0; s < 4; ++s) {
      Seat& seat = seats[s];
      if (seat.prompt.key.empty()) continue;
      int64_t at = seat.prompt.ready_ms;
      if (seat.autoplay && seat.IsMember()) {
        // Slower than the computer players: the member's table, which still hears every
        // move, keeps up without animating.
        at += std::max(t.bot_think_ms, kAutoplayThinkMs);
      } else if (seat.PlayedByComputer()) {
        at += t.bot_think_ms;
      } else if (cheat_call) {
        at += t.cheat_call_seconds * int64_t{1000} + t.turn_grace_ms;
      } else {
        at += play_speed_s * int64_t{1000} + t.turn_grace_ms;
      }
      seat.prompt.timer = clock().At(at, [this, s, key = seat.prompt.key] { OnSeatTimer(s, key); });
    }
  }

  void OnSeatTimer(int s, const std::string& key) {
    Seat& seat = seats[s];
    if (phase != RoomPhase::Playing || seat.prompt.key != key) return;
    seat.prompt.timer = 0;
    bool done = false;
    if (seat.PlayedByComputer()) {
      done = BotAct(s);
    } else {
      ++seat.timeouts;
      host.Log("room " + id + ": seat " + std::to_string(s) + " timed out");
    }
    if (!done) done = PlayFor(s);
    if (done) Flush(false);
  }

  bool BotAct(int s) {
    const rules::Round& r = round();
    bots::ComputerPlayer& bot = *seats[s].bot;
    if (r.Phase() == rules::RoundPhase::CheatCall) return false;
    // The script's choice when it has one the rules take now; the computer's own otherwise.
    const bool scripted = script && match.Deals() == 1;
    if (r.Prompt()) {
      if (scripted) {
        if (const auto bid = ScriptedBid(s);
            bid && match.Bid(s, bid->bid, bid->colour) == ActionError::None)
          return true;
      }
      const auto choice = bot.ChooseBid(r);
      return match.Bid(s, choice.bid, choice.colour) == ActionError::None;
    }
    if (r.TurnSeat() == s) {
      auto choice = bot.ChoosePlay(r);
      if (scripted) {
        if (const auto card = script->PlayOf(s, r.CompletedTricks())) {
          const int position = r.PositionOf(s, *card);
          const std::vector<int> playable = r.PlayablePositions(s);
          if (position >= 0 &&
              std::find(playable.begin(), playable.end(), position) != playable.end()) {
            // Projects are declared with the first card whichever card it is.
            choice.position = position;
          }
        }
      }
      ekka = msg::IsEkka(r, s, choice.position);
      return match.PlayCard(s, choice.position, choice.projects) == ActionError::None;
    }
    return false;
  }

  // What a seat does when its time runs out: pass (an open game when asked Opened or Closed),
  // the first legal card without projects, or a cheat call left unnamed.
  bool PlayFor(int s) {
    const rules::Round& r = round();
    if (r.Phase() == rules::RoundPhase::CheatCall) {
      return match.ExpireCheatCall() == ActionError::None;
    }
    if (const auto prompt = r.Prompt()) {
      const bool can_pass = std::find(prompt->options.begin(), prompt->options.end(),
                                      BiddingType::Pass) != prompt->options.end() ||
                            prompt->stage != 4;
      const BiddingType bid = can_pass ? BiddingType::Pass : prompt->options.front();
      return match.Bid(s, bid) == ActionError::None;
    }
    if (r.TurnSeat() == s) {
      const std::vector<int> legal = r.LegalPositions(s);
      if (legal.empty()) return false;
      ekka = msg::IsEkka(r, s, legal.front());
      return match.PlayCard(s, legal.front()) == ActionError::None;
    }
    return false;
  }

  void KickIdle() {
    for (int s = 0; s < 4; ++s) {
      Seat& seat = seats[s];
      const bool idle = seat.IsMember() && !seat.acted && seat.timeouts > 0;
      seat.acted = false;
      seat.timeouts = 0;
      if (idle && t.kick_idle) {
        host.Log("room " + id + ": seat " + std::to_string(s) + " idle for a round, kicked");
        SendTo(s, Envelope("YouWereKicked"));
        if (seat.link) seat.link->Close();
        MemberGoes(s);
      }
    }
  }

  // A computer player takes the seat of a member who left or was kicked.
  void MemberGoes(int s) {
    Seat& seat = seats[s];
    seat.link.reset();
    seat.gone = true;
    ++replacements;
    seat.replacement =
        ComputerPlayerObject(id + ":bot" + std::to_string(s) + "." + std::to_string(replacements),
                             s, Mix(seed, 200 + replacements));
    seat.bot.emplace(s, Mix(seed, 300 + replacements));
    host.MemberGone(id, s);
    Json update = Envelope("RoomInfoUpdated");
    update["roomInfo"] = RoomInfo();
    Broadcast(update);
    const bool anyone =
        std::any_of(seats.begin(), seats.end(), [](const Seat& x) { return x.IsMember(); });
    if (had_members && !anyone) Finish(false);
  }

  void Finish(bool played) {
    if (phase == RoomPhase::Finished) return;
    phase = RoomPhase::Finished;
    CancelSeatTimers();
    clock().Cancel(wait_timer);
    clock().Cancel(start_timer);
    RoomOutcome outcome;
    outcome.room_id = id;
    outcome.finished = played && match.Over();
    outcome.winner_team = played && match.Winner() ? *match.Winner() : -1;
    outcome.scores = match.Started() ? match.Scores() : std::array<int, 2>{};
    host.Log("room " + id + (outcome.finished ? ": match over" : ": match ended without a winner"));
    host.MatchEnded(outcome);
    const bool anyone =
        std::any_of(seats.begin(), seats.end(), [](const Seat& x) { return x.IsMember(); });
    if (!anyone) {
      host.RoomDone(id);
    } else {
      linger_timer = clock().After(t.linger_ms, [this] { host.RoomDone(id); });
    }
  }

  // ---- Start ----

  bool AllMembersConnected() const {
    return std::all_of(seats.begin(), seats.end(),
                       [](const Seat& x) { return !x.IsMember() || x.ever_connected; });
  }

  void BeginStart(int64_t delay) {
    if (phase != RoomPhase::Waiting) return;
    phase = RoomPhase::Starting;
    clock().Cancel(wait_timer);
    start_timer = clock().After(delay, [this] { StartMatch(); });
  }

  void StartMatch() {
    if (phase != RoomPhase::Starting) return;
    phase = RoomPhase::Playing;
    host.Log("room " + id + ": match starts");
    if (script) match.SetNextDeck(script->deck);
    match.Start();
    Flush(true);
  }

  // ---- State for a socket that comes back ----

  rules::ChallengeStatus Status() const {
    switch (phase) {
      case RoomPhase::Waiting:
      case RoomPhase::Starting:
        return rules::ChallengeStatus::Initing;
      case RoomPhase::Playing:
        return match.Status();
      case RoomPhase::Finished:
        break;
    }
    return rules::ChallengeStatus::Finished;
  }

  Json GameState() {
    Json s = Envelope("GAME_STATE_RECEIVED");
    s["msgPriority"] = priority;
    s["roomInfo"] = RoomInfo();
    const rules::ChallengeStatus status = Status();
    s["chalStatus"] = static_cast<int>(status);
    s["roundsHistory"] = rounds_history;
    if (status != rules::ChallengeStatus::Bidding && status != rules::ChallengeStatus::Playing) {
      return s;
    }
    const rules::Round& r = round();
    const std::vector<int> waiting = r.WaitingSeats();
    const int next = waiting.empty() ? -1 : waiting.front();
    s["nextTurnTakerIndex"] = next;
    s["currentHands"] = msg::Hands(r.AllHands());
    s["teams"] = msg::Teams(match.Scores(), r.CardStacks());
    s["dealerIndex"] = r.Dealer();
    s["biddingCardIndex"] = r.BiddingCard().Index();
    if (status == rules::ChallengeStatus::Bidding) {
      const auto prompt = r.Prompt();
      s["nextBidTakerIndex"] = next;
      s["biddingStageNum"] = prompt ? prompt->encoded_stage : 1;
      Json bid = Json::object();
      if (!r.Bids().empty()) {
        const rules::BidEvent& b = r.Bids().back();
        bid = {{"playerIndex", b.seat},
               {"bidType", std::string(rules::NameOf(b.bid))},
               {"hukumColor", std::string(rules::NameOf(b.colour))}};
      }
      s["bidData"] = std::move(bid);
      return s;
    }
    const rules::Contract& c = r.GetContract();
    s["gameMainBidderIndex"] = c.taker;
    s["bidCardTakerIndex"] = c.card_taker;
    s["gameTrump"] = std::string(rules::NameOf(c.trump));
    s["doubleFactor"] = c.factor;
    s["ground"] = msg::Ground(r.CurrentTrick());
    s["tricksCounter"] = r.CompletedTricks();
    const std::array<int, 2> stack = r.StackPoints();
    s["stackScores"] = {stack[0], stack[1]};
    s["cheatingFlag"] = r.Phase() == rules::RoundPhase::CheatCall ? 1 : 0;
    return s;
  }

  // The state, then the current prompt again with the time it first went out.
  void SendState(int s) {
    SendTo(s, GameState());
    if (phase != RoomPhase::Playing) return;
    Packet p;
    AddPrompt(p);
    if (!p.counter) return;
    int64_t date = Now();
    const Prompt& own = seats[s].prompt;
    if (!own.key.empty()) {
      date = own.sent_ms;
    } else {
      for (const Seat& seat : seats) {
        if (!seat.prompt.key.empty()) date = std::min(date, seat.prompt.sent_ms);
      }
    }
    // Clients drop match messages dated more than 20 s back, so a prompt that is still
    // open after that long (a cheat call, a slow play speed) is dated just inside the limit:
    // the counter then shows a little more time than is left, but the prompt arrives.
    date = std::max(date, Now() - kOldestResentPromptMs);
    SendTo(s, Render(p, s, priority, date));
  }

  // ---- Operations ----

  std::string MatchAction(int s, std::string_view op, const Json& data) {
    if (phase != RoomPhase::Playing) return "WrongPhase";
    ActionError e = ActionError::None;
    if (op == "SUBMIT_BIDDING") {
      const auto bid_name = StringOf(data, "biddingType");
      const auto bid = bid_name ? rules::BiddingTypeFromName(*bid_name) : std::nullopt;
      if (!bid) return std::string(kRefusedBadData);
      rules::CardColor colour = rules::CardColor::None;
      if (const auto name = StringOf(data, "hukumColor")) {
        const auto c = rules::CardColorFromName(*name);
        if (!c) return std::string(kRefusedBadData);
        colour = *c;
      }
      if (const auto p = round().Prompt()) {
        // On the scripted deal a member makes the bid it was offered.
        const std::vector<BiddingType> offered = GuidedPrompt(s, *p).options;
        if (offered.size() == 1 && p->options.size() > 1 && !SameBid(offered.front(), *bid))
          return std::string(rules::NameOf(ActionError::NotOffered));
      }
      e = match.Bid(s, *bid, colour);
    } else if (op == "SUBMIT_CARD_PLAY") {
      const auto position = IntOf(data, "cardHandIndex");
      if (!position) return std::string(kRefusedBadData);
      std::vector<int> projects;
      if (const auto it = data.find("selectedProjects"); it != data.end() && !it->is_null()) {
        if (!it->is_array()) return std::string(kRefusedBadData);
        for (const Json& v : *it) {
          if (!v.is_number_integer()) return std::string(kRefusedBadData);
          projects.push_back(v.get<int>());
        }
      }
      ekka = msg::IsEkka(round(), s, *position);
      e = match.PlayCard(s, *position, projects);
    } else if (op == "SUBMIT_SAWA") {
      const auto taker = IntOf(data, "sawaTaker");
      if (!taker) return std::string(kRefusedBadData);
      if (*taker != s) return "NotYourSeat";
      e = match.ClaimSawa(s);
    } else if (op == "SUBMIT_CHEAT_CALL") {
      const auto caller = IntOf(data, "cheatCallerIndex");
      if (!caller) return std::string(kRefusedBadData);
      if (*caller != s) return "NotYourSeat";
      e = match.CallCheat(s);
    } else {  // SUBMIT_CHEAT_UPDATE, SUBMIT_KAYDHA
      rules::CheatingData d;
      const auto caller = IntOf(data, "cheatCallerIndex");
      const auto cheater = IntOf(data, "cheaterIndex");
      const auto type = IntOf(data, "cheatingType");
      const auto trick = IntOf(data, "cheatTrickIndex");
      const auto card = IntOf(data, "cheatCardIndex");
      const auto proof = IntOf(data, "proofCardIndex");
      if (!caller || !cheater || !type || !trick || !card || !proof || *type < 0 || *type > 4) {
        return std::string(kRefusedBadData);
      }
      if (*caller != s) return "NotYourSeat";
      d.caller = s;
      d.cheater = *cheater;
      d.type = static_cast<rules::CheatingType>(*type);
      d.trick_index = *trick;
      d.card_index = *card;
      d.proof_card_index = *proof;
      e = op == "SUBMIT_KAYDHA" ? match.SubmitCheat(s, d) : match.UpdateCheat(s, d);
    }
    if (e != ActionError::None) {
      ekka.reset();
      return std::string(rules::NameOf(e));
    }
    seats[s].acted = true;
    Flush(false);
    return {};
  }

  std::string Interaction(int s, const Json& data) {
    const auto type = StringOf(data, "type");
    const auto sender = IntOf(data, "senderIndex");
    if (!type || !sender) return std::string(kRefusedBadData);
    if (*sender != s) return "NotYourSeat";
    if (*type == "tEmojie") {
      const auto emoji = IntOf(data, "emojiIndex");
      const auto target = IntOf(data, "targetIndex");
      if (!emoji || !target || *target < 0 || *target > 3 || *emoji < 0 ||
          *emoji >= kThrownEmojis) {
        return std::string(kRefusedBadData);
      }
      Json m = Envelope("receivedTEmoji");
      m["emojiIndex"] = *emoji;
      m["senderIndex"] = s;
      m["targetIndex"] = *target;
      Broadcast(m);
      return {};
    }
    // An expression is a short name ("fEmojie_03", "fChat_s01_02"): what each phone shows
    // for it is its own business, but nothing else travels under that name.
    const auto expression = StringOf(data, "expressionID");
    if ((*type != "fEmojie" && *type != "fChat") || !expression || !IsExpressionName(*expression)) {
      return std::string(kRefusedBadData);
    }
    Json m = Envelope("receivedExpression");
    m["expressionID"] = *expression;
    m["senderIndex"] = s;
    Broadcast(m);
    return {};
  }
};

Room::Room(RoomHost& host, const RoomSetup& setup, uint64_t seed, const RoomTimings& timings)
    : s_(std::make_unique<State>(host, setup, seed, timings)) {
  s_->Init(setup);
  if (!s_->had_members) {
    s_->BeginStart(0);
  } else {
    s_->wait_timer = s_->clock().After(s_->t.connect_wait_ms, [this] { s_->BeginStart(0); });
  }
}

Room::~Room() {
  s_->CancelSeatTimers();
  TimerQueue& clock = s_->clock();
  clock.Cancel(s_->wait_timer);
  clock.Cancel(s_->start_timer);
  clock.Cancel(s_->linger_timer);
}

const std::string& Room::Id() const {
  return s_->id;
}
RoomPhase Room::Phase() const {
  return s_->phase;
}
const rules::Match& Room::Match() const {
  return s_->match;
}
uint64_t Room::Seed() const {
  return s_->seed;
}
int Room::Priority() const {
  return s_->priority;
}

const std::string& Room::MemberOf(int seat) const {
  static const std::string kNone;
  if (seat < 0 || seat > 3 || !s_->seats[seat].IsMember()) return kNone;
  return s_->seats[seat].profile_id;
}

void Room::Connect(int seat, std::shared_ptr<RoomLink> link) {
  State& s = *s_;
  Seat& st = s.seats[seat];
  const bool first = !st.ever_connected;
  st.link = std::move(link);
  st.ever_connected = true;
  s.host.Log("room " + s.id + ": seat " + std::to_string(seat) +
             (first ? " connected" : " reconnected"));
  switch (s.phase) {
    case RoomPhase::Waiting:
    case RoomPhase::Starting: {
      Json inited = s.Envelope("GameInited");
      inited["roomInfo"] = s.RoomInfo();
      s.SendTo(seat, inited);
      if (s.phase == RoomPhase::Waiting && s.AllMembersConnected())
        s.BeginStart(s.t.start_delay_ms);
      break;
    }
    case RoomPhase::Playing:
      // A member who comes back asks for the state (GET_STATE); one who comes for the first
      // time into a running match is given it.
      if (first) s.SendState(seat);
      break;
    case RoomPhase::Finished:
      s.SendTo(seat, s.GameState());
      break;
  }
}

void Room::Disconnect(int seat, const RoomLink* link) {
  Seat& st = s_->seats[seat];
  if (st.link.get() != link) return;
  st.link.reset();
  s_->host.Log("room " + s_->id + ": seat " + std::to_string(seat) + " disconnected, seat held");
}

std::string Room::Operation(int seat, std::string_view op, const Json& data) {
  State& s = *s_;
  if (op == "TEST_CONNECTION") {
    s.SendTo(seat, s.Envelope("TEST_CONNECTION_RESPONSE"));
    return {};
  }
  if (op == "GET_STATE") {
    s.SendState(seat);
    return {};
  }
  if (op == "SUBMIT_INTERACTION") return s.Interaction(seat, data);
  if (op == "LEAVE_GAME") {
    if (s.phase == RoomPhase::Finished) {
      s.seats[seat].link.reset();
      s.seats[seat].gone = true;
      s.host.MemberGone(s.id, seat);
      return {};
    }
    s.host.Log("room " + s.id + ": seat " + std::to_string(seat) + " left");
    s.MemberGoes(seat);
    if (s.phase == RoomPhase::Playing) s.ScheduleTimers();
    return {};
  }
  if (op == "AUTOPLAY_SEAT") {
    Seat& own = s.seats[seat];
    if (!own.IsMember()) return "NotAMember";
    if (!own.autoplay) {
      own.autoplay = true;
      own.bot.emplace(seat, Mix(s.seed, 400 + uint64_t(seat)));
      s.host.Log("room " + s.id + ": seat " + std::to_string(seat) + " is played by the computer");
    }
    if (s.phase == RoomPhase::Playing) s.ScheduleTimers();
    return {};
  }
  if (op == "FORCE_STOP_ROOM") {
    const auto owner = StringOf(s.settings, "ownerID");
    if (!owner || owner->empty() || *owner != s.seats[seat].profile_id) return "NotOwner";
    Stop();
    return {};
  }
  if (op == "SUBMIT_BIDDING" || op == "SUBMIT_CARD_PLAY" || op == "SUBMIT_SAWA" ||
      op == "SUBMIT_CHEAT_CALL" || op == "SUBMIT_CHEAT_UPDATE" || op == "SUBMIT_KAYDHA") {
    return s.MatchAction(seat, op, data);
  }
  return "UnknownOperation";
}

void Room::Stop() {
  State& s = *s_;
  if (s.phase == RoomPhase::Finished) return;
  s.host.Log("room " + s.id + ": stopped by its owner");
  s.Finish(false);
  s.Broadcast(s.GameState());
}

}  // namespace devserver::room
