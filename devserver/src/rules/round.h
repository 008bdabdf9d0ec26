#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "rules/card.h"
#include "rules/events.h"
#include "rules/names.h"
#include "rules/play.h"
#include "rules/projects.h"
#include "rules/rules_config.h"
#include "rules/scoring.h"

namespace devserver::rules {

enum class RoundPhase { Bidding, Doubling, Playing, CheatCall, Finished };

// Why an action was refused; None when it was taken.
enum class ActionError {
  None = 0,
  WrongPhase,   // not now: the round is in another phase, or over
  BadSeat,      // not a seat
  NotYourTurn,  // another seat is to act
  NotOffered,   // a bid the seat was not offered
  BadColour,    // a Hukum colour that may not be chosen
  BadPosition,  // no card at that hand position
  IllegalCard,  // the rules forbid that card now
  NotCaller,    // only the seat that called the cheat may go on with it
};
std::string_view NameOf(ActionError e);

// The question put to the seats that must bid now.
struct BidPrompt {
  int stage = 1;          // 1 first round, 2 second round, 4 doubling
  int encoded_stage = 1;  // as the client reads it: 1, 2, or 400 + next_double_factor
  std::vector<int> seats;
  std::vector<BiddingType> options;
  int next_double_factor = 1;  // the factor the offered double would set
  bool opened_closed_question = false;
};

struct RoundSetup {
  RulesConfig rules;
  bool free_play = false;  // any card may be played; offences are left to cheat calls
  int dealer = 3;
  std::array<int, 2> match_scores{};  // before this round
};

// One deal: dealing, both bidding rounds, doubling, the eight tricks, Sawa and cheat calls,
// and the round's score. Deterministic: the deck fixes everything that is not a choice.
// Every action either changes the state and adds events, or is refused with no change.
class Round {
 public:
  // Deals `deck` (a permutation of the 32 cards): three then two cards to each seat from the
  // seat after the dealer, the next card face up, the rest after the bidding.
  Round(RoundSetup setup, const std::array<Card, kDeckSize>& deck);
  // Starts straight with trick play on known hands and contract.
  static Round ForPlay(RoundSetup setup, const Hands& hands, const Contract& contract);

  RoundPhase Phase() const { return phase_; }
  const RoundSetup& Setup() const { return setup_; }
  int Dealer() const { return setup_.dealer; }
  int FirstSeat() const { return NextSeat(setup_.dealer); }
  Card BiddingCard() const { return bidding_card_; }
  const Hands& AllHands() const { return hands_; }
  // Empty for a seat outside 0 to 3.
  const std::vector<Card>& Hand(int seat) const;
  int PositionOf(int seat, Card card) const;

  // Bidding
  std::optional<BidPrompt> Prompt() const;
  const std::vector<BidEvent>& Bids() const { return bids_; }
  const Contract& GetContract() const { return contract_; }
  bool Redealt() const { return redealt_; }

  // Trick play
  std::optional<int> TurnSeat() const;
  // Hand positions the seat may send now: the legal ones, or all of them in free play.
  std::vector<int> PlayablePositions(int seat) const;
  // Hand positions the rules allow now, whatever the room lets players send.
  std::vector<int> LegalPositions(int seat) const;
  bool SawaAvailable(int seat) const;
  // What the seat may still declare with its first card.
  std::vector<Project> AvailableProjects(int seat) const;
  const std::array<std::vector<Project>, 4>& Declared() const { return declared_; }
  // Every trick of the round so far, the one in progress last.
  const std::vector<TrickRecord>& Tricks() const { return tricks_; }
  std::vector<TrickCard> CurrentTrick() const;
  int CompletedTricks() const;
  std::array<int, 2> StackPoints() const;
  std::optional<int> CheatCaller() const;
  // The seats the round waits on now (whose turn timers run): the seats asked to bid, the
  // seat to play, or the seat naming a cheat.
  std::vector<int> WaitingSeats() const;
  // The cards each team has taken so far, trick by trick.
  const std::array<std::vector<Card>, 2>& CardStacks() const { return taken_; }
  const std::optional<RoundScore>& Score() const { return score_; }

  // Actions. A Hukum bid in the second round names its colour in `colour` (or is the colour's
  // own bid type); Pass, Wala and Waraq are all a pass.
  ActionError Bid(int seat, BiddingType bid, CardColor colour = CardColor::None);
  // `selected_projects` are project type numbers, one per project; they count only with the
  // seat's card of the first trick.
  ActionError Play(int seat, int position, const std::vector<int>& selected_projects = {});
  ActionError ClaimSawa(int seat);
  ActionError CallCheat(int seat);
  ActionError UpdateCheat(int seat, const CheatingData& data);
  ActionError SubmitCheat(int seat, const CheatingData& data);
  // The caller let the time for naming the offence run out: a wrong call.
  ActionError ExpireCheatCall();

  std::vector<Event> TakeEvents();

 private:
  enum class DoubleStep { Double, OpenedClosed, Three, Four, Kahwa };

  Round() = default;
  PlayContext Context() const;
  std::vector<BiddingType> BiddingOptions() const;
  int BiddingSeat() const { return (FirstSeat() + bid_turn_) % 4; }
  ActionError BidInRound(int seat, BiddingType bid, CardColor colour);
  ActionError BidDouble(int seat, BiddingType bid);
  void EndBidding(BiddingType bid, int taker, CardColor trump);
  void AdvanceBidding();
  bool SunDoubleAllowed() const;
  void EndDoubling();
  void StartPlay();
  void EndTrick();
  bool JudgeCheat(const CheatingData& d) const;
  RoundTally Tally() const;
  void FinishPlayed();
  void FinishFoul(int winner_team, RoundEnd end);
  void Finish(RoundScore score);

  RoundSetup setup_;
  std::array<Card, kDeckSize> deck_{};
  Card bidding_card_;
  Hands hands_;
  RoundPhase phase_ = RoundPhase::Bidding;
  std::vector<Event> events_;

  int bid_round_ = 1;
  int bid_turn_ = 0;  // 0 to 3, counted from the seat after the dealer
  int hokum_seat_ = -1;
  CardColor hokum_colour_ = CardColor::None;
  std::vector<BidEvent> bids_;
  bool redealt_ = false;

  DoubleStep double_step_ = DoubleStep::Double;
  std::vector<int> double_seats_;
  Contract contract_;

  std::vector<TrickRecord> tricks_;
  std::vector<std::vector<std::optional<Offence>>> offences_;  // alongside tricks_
  int turn_ = -1;
  std::array<bool, 4> played_first_{};
  std::array<std::vector<Project>, 4> available_;
  std::array<std::vector<Project>, 4> declared_;
  int baloot_seat_ = -1;
  int baloot_cards_played_ = 0;
  std::array<bool, 2> baloot_{};
  std::array<int, 2> card_points_{};
  std::array<int, 2> ground_{};
  std::array<int, 2> tricks_won_{};
  std::array<std::vector<Card>, 2> taken_;
  int cheat_caller_ = -1;
  std::optional<RoundScore> score_;
};

}  // namespace devserver::rules
