#pragma once

// The room server's JSON: the sub-events of "GameGeneralUpdate" made from the rules
// engine's events, and the pieces several messages share. docs/room-protocol.md lists every
// field.

#include <array>
#include <string_view>
#include <vector>

#include "room/room_json.h"
#include "rules/events.h"
#include "rules/round.h"

namespace devserver::room::msg {

// The sub-events in the order the client handles them inside one message, whatever their
// order in it. A message holds each at most once.
enum class Sub {
  SawaTaken,
  CheatCalled,
  CheatUpdated,
  CheatResult,
  GameStarted,
  BidStateUpdated,
  GameRoundStarted,
  TurnCardPlayed,
  TrickEnded,
  RoundFinished,
  NewDeckCreated,
  CounterOnPlayer,
  UpForBidding,
  UpForTurn,
};
std::string_view KeyOf(Sub sub);

Json Cards(const std::vector<rules::Card>& cards);
Json Hands(const rules::Hands& hands);
Json Projects(const std::vector<rules::Project>& projects);
// {"team_1": {"score", "cardStack"}, "team_2": {...}}
Json Teams(const std::array<int, 2>& scores, const std::array<std::vector<rules::Card>, 2>& stacks);
// The cheat object: "cheatCallerIndex", "cheaterIndex", "cheatTrickIndex", "cheatCardIndex",
// "proofCardIndex", "cheatingType" (number), "cheatingResult".
Json Cheat(const rules::CheatingData& data);
Json TrickRecords(const std::vector<rules::TrickRecord>& tricks);
// {"playerIndex", "cardIndex"} per card of the trick in progress.
Json Ground(const std::vector<rules::TrickCard>& trick);

Json NewDeckCreated(const rules::DealtEvent& ev);
Json BidStateUpdated(const rules::BidEvent& ev);
// "availProjects" is the recipient's own: the layer sets it per seat.
Json GameRoundStarted(const rules::PlayStartedEvent& ev);
Json TurnCardPlayed(const rules::CardPlayedEvent& ev, bool ekka);
Json TrickEnded(const rules::TrickEndedEvent& ev);
Json SawaTaken(const rules::SawaEvent& ev);
Json CheatCalled(const rules::CheatCalledEvent& ev, int interval_seconds);
Json CheatResult(const rules::CheatResultEvent& ev, int interval_seconds);
// `players_end_game`: the four seats' end-of-match objects, sent with the match's winner.
Json RoundFinished(const rules::RoundFinishedEvent& ev, const Json& players_end_game);

// The prompt of the seats the round waits on. Stage 0 outside bidding.
Json CounterOnPlayer(const std::vector<int>& seats, const std::optional<rules::BidPrompt>& prompt);
Json UpForBidding(const rules::BidPrompt& prompt);
Json UpForTurn(const std::vector<int>& positions, bool sawa);

// Whether leading `card` in Hokum is an Ekka: not a trump, not an ace, and every stronger card
// of its suit already played this round.
bool IsEkka(const rules::Round& round, int seat, int position);

}  // namespace devserver::room::msg
