/*
 * Translates the rules engine's events and prompts into the JSON bodies of "GameGeneralUpdate".
 * The room's Flush calls a builder for each event it reports, AddPrompt calls the prompt builders,
 * and Render puts each shared body under the key KeyOf gives it. The builders keep no state and
 * change nothing in the match. Cards travel as their index and colours and bids as their names.
 * IsEkka is the exception among them: it answers a question about a card that has yet to be
 * played.
 */
#include "room/messages.h"

#include <nlohmann/json.hpp>
#include <string>

#include "rules/card.h"
#include "rules/names.h"

namespace devserver::room::msg {

using rules::Card;

// The switch has no default on purpose of coverage: a compiler that warns about unhandled
// enumerators will point here when a Sub is added. Without its case, the new body would be sent
// under an empty key.
std::string_view KeyOf(Sub sub) {
  switch (sub) {
    case Sub::SawaTaken:
      return "SawaTaken";
    case Sub::CheatCalled:
      return "CheatCalled";
    case Sub::CheatUpdated:
      return "CheatUpdated";
    case Sub::CheatResult:
      return "CheatResult";
    case Sub::GameStarted:
      return "GameStarted";
    case Sub::BidStateUpdated:
      return "BidStateUpdated";
    case Sub::GameRoundStarted:
      return "GameRoundStarted";
    case Sub::TurnCardPlayed:
      return "TurnCardPlayed";
    case Sub::TrickEnded:
      return "TrickEnded";
    case Sub::RoundFinished:
      return "RoundFinished";
    case Sub::NewDeckCreated:
      return "NewDeckCreated";
    case Sub::CounterOnPlayer:
      return "CounterOnPlayer";
    case Sub::UpForBidding:
      return "UpForBidding";
    case Sub::UpForTurn:
      return "UpForTurn";
  }
  return {};
}

Json Cards(const std::vector<Card>& cards) {
  // Starting from an explicit array makes an empty hand or stack "[]"; a default Json would be
  // sent as null.
  Json out = Json::array();
  for (Card c : cards) out.push_back(c.Index());
  return out;
}

Json Hands(const rules::Hands& hands) {
  Json out = Json::array();
  for (const auto& hand : hands) out.push_back(Cards(hand));
  return out;
}

Json Projects(const std::vector<rules::Project>& projects) {
  Json out = Json::array();
  for (const rules::Project& p : projects) {
    // The type is sent as the enum's number, so renumbering that enum changes what clients
    // receive.
    out.push_back({{"projectType", static_cast<int>(p.type)}, {"projectCards", Cards(p.cards)}});
  }
  return out;
}

Json Teams(const std::array<int, 2>& scores, const std::array<std::vector<Card>, 2>& stacks) {
  Json out = Json::object();
  for (int t = 0; t < 2; ++t) {
    out[std::string(rules::TeamId(t))] = {{"score", scores[t]}, {"cardStack", Cards(stacks[t])}};
  }
  return out;
}

// The same seven fields serve an update and a result. "cheatingType" is a number here too, in the
// numbering MatchAction accepts back as 0 to 4.
Json Cheat(const rules::CheatingData& d) {
  return {{"cheatCallerIndex", d.caller},
          {"cheaterIndex", d.cheater},
          {"cheatTrickIndex", d.trick_index},
          {"cheatCardIndex", d.card_index},
          {"proofCardIndex", d.proof_card_index},
          {"cheatingType", static_cast<int>(d.type)},
          {"cheatingResult", d.result}};
}

Json TrickRecords(const std::vector<rules::TrickRecord>& tricks) {
  Json out = Json::array();
  for (const rules::TrickRecord& t : tricks) {
    Json cards = Json::array();
    for (const rules::TrickCard& tc : t.cards) {
      cards.push_back({{"playerIndex", tc.seat}, {"cardIndex", tc.card.Index()}});
    }
    // The winner and the base colour belong to the whole trick, while each card carries the seat
    // that played it, so a reader need not work out the order of play from the leader.
    out.push_back({{"winnerIndex", t.winner},
                   {"baseColor", std::string(rules::NameOf(t.base_color))},
                   {"playersCardsRecords", std::move(cards)}});
  }
  return out;
}

Json Ground(const std::vector<rules::TrickCard>& trick) {
  Json out = Json::array();
  for (const rules::TrickCard& tc : trick) {
    out.push_back({{"playerIndex", tc.seat}, {"cardIndex", tc.card.Index()}});
  }
  return out;
}

Json NewDeckCreated(const rules::DealtEvent& ev) {
  return {{"currentHands", Hands(ev.hands)},
          {"biddingCardIndex", ev.bidding_card.Index()},
          {"dealerIndex", ev.dealer},
          {"nextBidTakerIndex", ev.first_bidder}};
}

Json BidStateUpdated(const rules::BidEvent& ev) {
  return {{"bidType", std::string(rules::NameOf(ev.bid))},
          {"biddingStageNum", ev.encoded_stage},
          {"lastBidderIndex", ev.seat},
          {"hukumColor", std::string(rules::NameOf(ev.colour))}};
}

// The body is shared by all seats, so the project list starts empty and Render replaces it with
// the recipient's own list.
Json GameRoundStarted(const rules::PlayStartedEvent& ev) {
  return {{"currentHands", Hands(ev.hands)},
          {"gameMainBidderIndex", ev.contract.taker},
          {"bidCardTakerIndex", ev.contract.card_taker},
          {"trump", std::string(rules::NameOf(ev.contract.trump))},
          {"doubleFactor", ev.contract.factor},
          {"availProjects", Json::array()}};
}

// The Ekka flag is passed in because it cannot be found from the event: by then the card has left
// the hand that IsEkka reads.
Json TurnCardPlayed(const rules::CardPlayedEvent& ev, bool ekka) {
  return {{"turnPlayerIndex", ev.seat},       {"cardHandIndex", ev.position},
          {"cardIndex", ev.card.Index()},     {"tricksCounter", ev.trick_index},
          {"hasBalot", ev.has_baloot},        {"hasEkka", ekka},
          {"projects", Projects(ev.projects)}};
}

Json TrickEnded(const rules::TrickEndedEvent& ev) {
  return {{"trickWinnerIndex", ev.winner},
          {"stackScores", {ev.stack_points[0], ev.stack_points[1]}},
          {"sawaTaken", ev.sawa ? 1 : 0}};
}

Json SawaTaken(const rules::SawaEvent& ev) {
  return {{"sawaTaker", ev.claimant}, {"currentHands", Hands(ev.hands)}};
}

Json CheatCalled(const rules::CheatCalledEvent& ev, int interval_seconds) {
  return {{"cheatCallerIndex", ev.caller},
          {"trickRecords", TrickRecords(ev.tricks)},
          {"cheatCallInterval", interval_seconds}};
}

Json CheatResult(const rules::CheatResultEvent& ev, int interval_seconds) {
  // A result is the plain cheat object with the time to show it added, so a field added to Cheat
  // reaches both messages.
  Json out = Cheat(ev.data);
  out["cheatResultInterval"] = interval_seconds;
  return out;
}

Json RoundFinished(const rules::RoundFinishedEvent& ev, const Json& players_end_game) {
  const rules::RoundScore& s = ev.score;
  Json scores = Json::object();
  for (int t = 0; t < 2; ++t) {
    // These keys number the teams from 1 with no underscore before the number: team index 0 gives
    // "team1_Points", "team1_Sum" and so on. They are built separately from the rules::TeamId keys
    // used in "teams", and the two forms must not be mixed.
    const std::string p = "team" + std::to_string(t + 1) + "_";
    scores[p + "Points"] = s.points[t];
    scores[p + "Ground"] = s.grounds[t];
    scores[p + "Sum"] = s.sums[t];
    scores[p + "RoundedSum"] = s.rounded_sums[t];
    scores[p + "Belote"] = s.balots[t];
    scores[p + "Projects"] = Projects(s.projects[t]);
  }
  scores["contractResultIsWon"] = s.contract_won;
  Json out = {{"RoundScores", std::move(scores)},
              {"teams", Teams(ev.match_scores, ev.card_stacks)}};
  // The key is present only in the round that decides the match. Its player list is a list even
  // when the host gave something else, which becomes "[]".
  if (ev.match_winner) {
    out["EndGameData"] = {
        {"gameWinnerTeamKey", std::string(rules::TeamId(*ev.match_winner))},
        {"playersEndGameObjects", players_end_game.is_array() ? players_end_game : Json::array()}};
  }
  return out;
}

Json CounterOnPlayer(const std::vector<int>& seats, const std::optional<rules::BidPrompt>& prompt) {
  // The prompt is empty while cards are played or a cheat call is open; both bidding fields are
  // then 0, though the seats are still listed.
  return {{"targetPlayerIndexes", seats},
          {"biddingStageNum", prompt ? prompt->encoded_stage : 0},
          {"openedClosedQuestion", prompt && prompt->opened_closed_question ? 1 : 0}};
}

Json UpForBidding(const rules::BidPrompt& prompt) {
  Json options = Json::array();
  // The options go out in the order the prompt holds them. On a scripted deal the room may already
  // have narrowed them to one bid for a member.
  for (rules::BiddingType b : prompt.options) options.push_back(std::string(rules::NameOf(b)));
  return {{"availBidOptions", std::move(options)}, {"biddingStageNum", prompt.encoded_stage}};
}

// These are positions in the hand, not card indexes, matching the "cardHandIndex" a client sends
// back.
Json UpForTurn(const std::vector<int>& positions, bool sawa) {
  return {{"availCards", positions}, {"sawa", sawa ? 1 : 0}};
}

// Must be asked before Match::PlayCard, while the card is still in the hand and the seat still has
// the turn; the room keeps the answer until it renders the event.
bool IsEkka(const rules::Round& round, int seat, int position) {
  const rules::CardColor trump = round.GetContract().trump;
  if (trump == rules::CardColor::None || round.TurnSeat() != seat) return false;
  // Only the card that leads a trick can be an Ekka, so a trick already begun ends the question.
  if (!round.CurrentTrick().empty()) return false;
  const auto& hand = round.Hand(seat);
  // A member's position arrives here straight from its message, before the rules have judged it,
  // so the range is checked before the hand is indexed.
  if (position < 0 || position >= static_cast<int>(hand.size())) return false;
  const Card card = hand[position];
  if (card.Suit() == trump || card.GetRank() == rules::Rank::Ace) return false;
  rules::CardSet played;
  for (const rules::TrickRecord& t : round.Tricks()) {
    for (const rules::TrickCard& tc : t.cards) played.Add(tc.card);
  }
  const int strength = rules::TrickStrength(card, trump);
  // If two cards of the suit beat this one and only one has been played, the other makes the
  // answer false. That holds even when the missing card is in the same seat's hand, since only
  // played cards count. The led card does not block itself: its strength is equal, not greater.
  for (Card other : rules::CardSet::Suit(card.Suit())) {
    if (rules::TrickStrength(other, trump) > strength && !played.Contains(other)) return false;
  }
  return true;
}

}  // namespace devserver::room::msg
