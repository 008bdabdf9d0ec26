/*
 * Turns an event into one line of text. Describe visits the variant with a Describer, whose
 * overload for the held type writes to its stream, and the small text helpers format the parts
 * that several events share. Pairs written as a/b are team 0 first, then team 1.
 */
#include "rules/events.h"

#include <sstream>

namespace devserver::rules {
namespace {

// Hands stand in seat order, and an empty hand keeps its separator, so four empty hands still show
// three bars and a seat can be told by position.
std::string HandsText(const Hands& hands) {
  std::string out;
  for (int s = 0; s < 4; ++s) {
    if (s > 0) out += " | ";
    out += CardNames(hands[s]);
  }
  return out;
}

// Projects are joined by commas because the card names inside the brackets are already separated
// by spaces.
std::string ProjectsText(const std::vector<Project>& projects) {
  std::string out;
  for (const Project& p : projects) {
    if (!out.empty()) out += ",";
    out += std::string(NameOf(p.type)) + "(" + CardNames(p.cards) + ")";
  }
  return out;
}

// A doubled Hukum in hearts by seat 0 reads "Hukum taker=0 card_taker=0 trump=Heart x2". The
// factor is printed even when it is 1.
std::string ContractText(const Contract& c) {
  std::ostringstream os;
  os << NameOf(c.bid) << " taker=" << c.taker << " card_taker=" << c.card_taker
     << " trump=" << NameOf(c.trump) << " x" << c.factor << (c.closed ? " closed" : "");
  return os.str();
}

// Fields not filled in yet show as -1, their default, so a partly completed claim can be read from
// the line.
std::string CheatText(const CheatingData& d) {
  std::ostringstream os;
  os << "caller=" << d.caller << " cheater=" << d.cheater << " type=" << NameOf(d.type)
     << " trick=" << d.trick_index << " card=" << d.card_index << " proof=" << d.proof_card_index
     << " result=" << d.result;
  return os.str();
}

// Needs an overload for each alternative of Event: std::visit does not compile when one is
// missing, so a new event type must be added here too.
struct Describer {
  std::ostringstream os;

  void operator()(const DealtEvent& e) {
    os << "deal dealer=" << e.dealer << " card=" << e.bidding_card.Name()
       << " first=" << e.first_bidder << " hands=" << HandsText(e.hands);
  }
  void operator()(const BidEvent& e) {
    // Prints the stage in its encoded form, as sent, and not the plain stage field.
    os << "bid seat=" << e.seat << " " << NameOf(e.bid) << " colour=" << NameOf(e.colour)
       << " stage=" << e.encoded_stage;
  }
  void operator()(const RedealEvent& e) { os << "redeal dealer=" << e.dealer; }
  // Leaves out available_projects; the projects show up later, on the lines of the cards that
  // carry them.
  void operator()(const PlayStartedEvent& e) {
    os << "play " << ContractText(e.contract) << " first=" << e.first_player
       << " hands=" << HandsText(e.hands);
  }
  void operator()(const CardPlayedEvent& e) {
    os << "card seat=" << e.seat << " pos=" << e.position << " " << e.card.Name()
       << " trick=" << e.trick_index;
    // Optional parts appear only when present, which keeps an ordinary card's line short.
    if (!e.projects.empty()) os << " projects=" << ProjectsText(e.projects);
    if (e.has_baloot) os << " baloot";
  }
  void operator()(const TrickEndedEvent& e) {
    os << "trick " << e.trick_index << " winner=" << e.winner << " stack=" << e.stack_points[0]
       << "/" << e.stack_points[1] << (e.sawa ? " sawa" : "");
  }
  void operator()(const SawaEvent& e) {
    os << "sawa seat=" << e.claimant << (e.holds ? " holds" : " fails");
  }
  // Gives only the number of tricks the event carries, not their cards.
  void operator()(const CheatCalledEvent& e) {
    os << "cheat-call seat=" << e.caller << " tricks=" << e.tricks.size();
  }
  void operator()(const CheatUpdatedEvent& e) { os << "cheat-update " << CheatText(e.data); }
  void operator()(const CheatResultEvent& e) { os << "cheat-result " << CheatText(e.data); }
  void operator()(const RoundFinishedEvent& e) {
    const RoundScore& s = e.score;
    os << "round " << ContractText(e.contract) << " points=" << s.points[0] << "/" << s.points[1]
       << " ground=" << s.grounds[0] << "/" << s.grounds[1] << " sums=" << s.sums[0] << "/"
       << s.sums[1] << " rounded=" << s.rounded_sums[0] << "/" << s.rounded_sums[1]
       << " won=" << s.contract_won << " match=" << e.match_scores[0] << "/" << e.match_scores[1];
    // match_winner is set only when this round ended the match. TeamId turns the index into the
    // outward name, so 0 prints as team_1.
    if (e.match_winner) os << " winner=" << TeamId(*e.match_winner);
  }
};

}  // namespace

std::string Describe(const Event& event) {
  Describer d;
  // The visitor is passed as an lvalue, so the text written by the overload is still in d.os
  // afterwards.
  std::visit(d, event);
  return d.os.str();
}

}  // namespace devserver::rules
