#pragma once

// What happened in a match, in order, for the room server to tell the players. Each event
// holds what its message needs; `Describe` gives one line per event for logs and replays.

#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "rules/card.h"
#include "rules/names.h"
#include "rules/play.h"
#include "rules/projects.h"
#include "rules/scoring.h"

namespace devserver::rules {

using Hands = std::array<std::vector<Card>, 4>;

struct Contract {
  BiddingType bid = BiddingType::None;  // Hukum, Sun or Ashkel
  int taker = -1;                       // the seat that won the bidding
  int card_taker = -1;                  // the seat that took the bidding card
  CardColor trump = CardColor::None;    // None in Sun
  int factor = 1;                       // 1, or 2 Double, 3 Three, 4 Four, 5 Kahwa
  bool closed = false;                  // Closed game: trump may not be led
  int doubler = -1;
  bool Sun() const { return trump == CardColor::None; }
  int TakerTeam() const { return TeamOf(taker); }
  friend bool operator==(const Contract&, const Contract&) = default;
};

struct TrickRecord {
  std::vector<TrickCard> cards;  // in play order
  int winner = -1;               // -1 while the trick is in progress
  CardColor base_color = CardColor::None;
};

struct CheatingData {
  int caller = -1;
  int cheater = -1;
  CheatingType type = CheatingType::NO_CHEAT_TYPE;
  int trick_index = -1;
  int card_index = -1;
  int proof_card_index = -1;
  int result = 0;  // 1 right, 0 wrong
  friend bool operator==(const CheatingData&, const CheatingData&) = default;
};

struct DealtEvent {
  int dealer = -1;
  Card bidding_card;
  int first_bidder = -1;
  Hands hands;  // five cards each
};

struct BidEvent {
  int seat = -1;
  BiddingType bid =
      BiddingType::None;  // as the table shows it: Hukum, Sun, Ashkel, Pass, Wala, Double...
  CardColor colour = CardColor::None;  // the chosen trump of a second-round Hukum, else None
  int stage = 1;                       // 1, 2 or 4
  int encoded_stage = 1;               // as sent: 1, 2, or 400 + the next double factor
};

struct RedealEvent {
  int dealer = -1;
};

struct PlayStartedEvent {
  Contract contract;
  Hands hands;  // eight cards each, in hand order
  int first_player = -1;
  std::array<std::vector<Project>, 4> available_projects;
};

struct CardPlayedEvent {
  int seat = -1;
  int position = -1;  // where the card was in the hand
  Card card;
  int trick_index = 0;  // 0 for the first trick
  // Projects declared with the first trick's card; in the second trick, the projects the
  // seat shows (only the scoring team shows them).
  std::vector<Project> projects;
  bool has_baloot = false;
  bool ends_trick = false;
};

struct TrickEndedEvent {
  int trick_index = 0;
  int winner = -1;
  std::array<int, 2> stack_points{};  // card points each team has taken so far in the round
  bool sawa = false;                  // the trick closes a true Sawa claim
};

struct SawaEvent {
  int claimant = -1;
  bool holds = false;
  Hands hands;  // the cards each seat still held
};

struct CheatCalledEvent {
  int caller = -1;
  std::vector<TrickRecord> tricks;
};

struct CheatUpdatedEvent {
  CheatingData data;
};

struct CheatResultEvent {
  CheatingData data;
};

struct RoundFinishedEvent {
  RoundScore score;
  Contract contract;
  std::array<std::vector<Card>, 2> card_stacks;  // the cards each team took, trick by trick
  std::array<int, 2> match_scores{};             // totals after this round
  std::optional<int> match_winner;               // the winning team when the round ends the match
};

using Event = std::variant<DealtEvent, BidEvent, RedealEvent, PlayStartedEvent, CardPlayedEvent,
                           TrickEndedEvent, SawaEvent, CheatCalledEvent, CheatUpdatedEvent,
                           CheatResultEvent, RoundFinishedEvent>;

std::string Describe(const Event& event);

}  // namespace devserver::rules
