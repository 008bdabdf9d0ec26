/*
 * Runs one round as a state machine: deal, bidding, doubling, trick play and a scored end. The
 * constructor deals five cards to a seat; once a bid wins, EndBidding and EndDoubling lead to
 * StartPlay, which ForPlay enters directly. Actions test seat, phase and turn as they need before
 * changing state, then queue events that TakeEvents hands out. offences_ runs parallel to tricks_,
 * so a cheat call is judged by what was recorded when the card was played. Played-out and foul
 * rounds both end in Finish, while a redeal ends without a score.
 */
#include "rules/round.h"

#include <algorithm>
#include <utility>

#include "rules/sawa.h"

namespace devserver::rules {
namespace {

constexpr int kDealFirst = 12;    // three cards to each seat
// A running count, not a batch size: 12 cards plus 4 seats of 2 makes 20, so deck index 20 is the
// next card.
constexpr int kDealSecond = 20;   // then two more each
constexpr int kBiddingCard = 20;  // the card turned face up
constexpr int kLastTrickBonus = 10;

bool ValidSeat(int seat) {
  return seat >= 0 && seat < kSeats;
}

bool IsPass(BiddingType b) {
  return b == BiddingType::Pass || b == BiddingType::Wala || b == BiddingType::Waraq;
}

bool IsHokumWord(BiddingType b) {
  // These ask for a trump without naming its suit; bids that do name one are recognised through
  // ColorOfBid.
  return b == BiddingType::Hukum || b == BiddingType::HukumAwal || b == BiddingType::HukumTany ||
         b == BiddingType::ConfirmHukum;
}

bool Offers(const std::vector<BiddingType>& options, BiddingType b) {
  return std::find(options.begin(), options.end(), b) != options.end();
}

// Hands are kept by suit, strongest card first, so hand positions stay readable.
void SortHand(std::vector<Card>& hand, CardColor trump) {
  std::sort(hand.begin(), hand.end(), [trump](Card a, Card b) {
    if (a.Suit() != b.Suit()) return a.Suit() < b.Suit();
    return TrickStrength(a, trump) > TrickStrength(b, trump);
  });
}

bool IsBalootCard(Card c, CardColor trump) {
  return c.Suit() == trump && (c.GetRank() == Rank::King || c.GetRank() == Rank::Queen);
}

}  // namespace

std::string_view NameOf(ActionError e) {
  switch (e) {
    case ActionError::None:
      return "None";
    case ActionError::WrongPhase:
      return "WrongPhase";
    case ActionError::BadSeat:
      return "BadSeat";
    case ActionError::NotYourTurn:
      return "NotYourTurn";
    case ActionError::NotOffered:
      return "NotOffered";
    case ActionError::BadColour:
      return "BadColour";
    case ActionError::BadPosition:
      return "BadPosition";
    case ActionError::IllegalCard:
      return "IllegalCard";
    case ActionError::NotCaller:
      return "NotCaller";
  }
  return {};
}

Round::Round(RoundSetup setup, const std::array<Card, kDeckSize>& deck)
    : setup_(std::move(setup)), deck_(deck) {
  const int first = FirstSeat();
  for (int k = 0; k < 4; ++k) {
    const int seat = (first + k) % 4;
    // The seat at k = 1 gets deck cards 3, 4, 5 and then 14, 15.
    for (int i = 0; i < 3; ++i) hands_[seat].push_back(deck_[k * 3 + i]);
    for (int i = 0; i < 2; ++i) hands_[seat].push_back(deck_[kDealFirst + k * 2 + i]);
    // Trump is not known yet; StartPlay sorts again once it is.
    SortHand(hands_[seat], CardColor::None);
  }
  static_assert(kDealSecond == kBiddingCard);
  bidding_card_ = deck_[kBiddingCard];
  events_.push_back(DealtEvent{setup_.dealer, bidding_card_, first, hands_});
}

Round Round::ForPlay(RoundSetup setup, const Hands& hands, const Contract& contract) {
  // Skips the deal and the bidding, so no deck is needed. StartPlay re-sorts the hands, so
  // positions must be read from the round and not from the hands passed in.
  Round r;
  r.setup_ = std::move(setup);
  r.hands_ = hands;
  r.contract_ = contract;
  r.bidding_card_ = Card();
  r.StartPlay();
  return r;
}

const std::vector<Card>& Round::Hand(int seat) const {
  // Static, so that the reference returned for a bad seat stays valid.
  static const std::vector<Card> kNone;
  return ValidSeat(seat) ? hands_[seat] : kNone;
}

int Round::PositionOf(int seat, Card card) const {
  if (!ValidSeat(seat)) return -1;
  const auto& hand = hands_[seat];
  const auto it = std::find(hand.begin(), hand.end(), card);
  return it == hand.end() ? -1 : static_cast<int>(it - hand.begin());
}

std::vector<Event> Round::TakeEvents() {
  std::vector<Event> out;
  // The swap leaves the queue empty, so each event is handed out once.
  out.swap(events_);
  return out;
}

// ---- Bidding ----

std::vector<BiddingType> Round::BiddingOptions() const {
  std::vector<BiddingType> options;
  // Turns run from 0 to 3 within a bidding round, so this means the third and fourth bidders.
  const bool last_two = bid_turn_ >= 2;
  const bool ashkel = last_two && (bid_round_ == 1 || setup_.rules.ashkel_in_second_round);
  if (bid_round_ == 1) {
    // One Hokum bid closes Hokum to the later seats, but Sun can still overcall it.
    if (hokum_seat_ < 0) options.push_back(BiddingType::Hukum);
    options.push_back(BiddingType::Sun);
    options.push_back(BiddingType::Pass);
    if (ashkel) options.push_back(BiddingType::Ashkel);
    return options;
  }
  if (hokum_seat_ < 0) {
    options.push_back(BiddingType::ConfirmHukum);
    options.push_back(BiddingType::Sun);
  } else if (setup_.rules.sun_over_hokum_in_second_round) {
    options.push_back(BiddingType::Sun);
  }
  options.push_back(BiddingType::Wala);
  if (ashkel && (hokum_seat_ < 0 || setup_.rules.sun_over_hokum_in_second_round)) {
    options.push_back(BiddingType::Ashkel);
  }
  if (hokum_seat_ < 0) {
    for (int s = 0; s < 4; ++s) {
      const auto colour = static_cast<CardColor>(s);
      // The suit of the face-up card is left out in the second round; BidInRound refuses it as
      // well.
      if (colour != bidding_card_.Suit()) options.push_back(*BidForColor(colour));
    }
  }
  return options;
}

std::optional<BidPrompt> Round::Prompt() const {
  if (phase_ == RoundPhase::Bidding) {
    BidPrompt p;
    p.stage = bid_round_;
    p.encoded_stage = bid_round_;
    // A single seat speaks at a time here, while the first doubling question goes to two seats at
    // once.
    p.seats = {BiddingSeat()};
    p.options = BiddingOptions();
    return p;
  }
  if (phase_ != RoundPhase::Doubling) return std::nullopt;
  BidPrompt p;
  p.stage = 4;
  p.seats = double_seats_;
  switch (double_step_) {
    case DoubleStep::Double:
      p.next_double_factor = 2;
      p.options = {BiddingType::Pass, BiddingType::Double};
      break;
    case DoubleStep::OpenedClosed:
      p.next_double_factor = 3;
      // No Pass among the options: whoever doubled has to choose, and BidDouble turns a pass away
      // as NotOffered.
      p.options = {BiddingType::Opened, BiddingType::Closed};
      p.opened_closed_question = true;
      break;
    case DoubleStep::Three:
      p.next_double_factor = 3;
      p.options = {BiddingType::Pass, BiddingType::Three};
      break;
    case DoubleStep::Four:
      p.next_double_factor = 4;
      p.options = {BiddingType::Pass, BiddingType::Four};
      break;
    case DoubleStep::Kahwa:
      p.next_double_factor = 5;
      p.options = {BiddingType::Pass, BiddingType::Kahwa};
      break;
  }
  // Gives 402 for Double up to 405 for Kahwa. The opened or closed question and Three share 403
  // and are told apart by opened_closed_question.
  p.encoded_stage = 400 + p.next_double_factor;
  return p;
}

ActionError Round::Bid(int seat, BiddingType bid, CardColor colour) {
  if (!ValidSeat(seat)) return ActionError::BadSeat;
  if (phase_ == RoundPhase::Bidding) return BidInRound(seat, bid, colour);
  if (phase_ == RoundPhase::Doubling) return BidDouble(seat, bid);
  return ActionError::WrongPhase;
}

ActionError Round::BidInRound(int seat, BiddingType bid, CardColor colour) {
  if (seat != BiddingSeat()) return ActionError::NotYourTurn;
  const std::vector<BiddingType> options = BiddingOptions();
  const CardColor card_suit = bidding_card_.Suit();
  BidEvent record{seat, bid, CardColor::None, bid_round_, bid_round_};

  // Any of the three pass words is accepted in either round and recorded as the word of the
  // current round.
  if (IsPass(bid)) {
    record.bid = bid_round_ == 1 ? BiddingType::Pass : BiddingType::Wala;
    bids_.push_back(record);
    events_.push_back(record);
    AdvanceBidding();
    return ActionError::None;
  }
  if (bid == BiddingType::Sun || bid == BiddingType::Ashkel) {
    if (!Offers(options, bid)) return ActionError::NotOffered;
    bids_.push_back(record);
    events_.push_back(record);
    // Sun and Ashkel end the bidding at once, without hearing the remaining seats.
    EndBidding(bid, seat, CardColor::None);
    return ActionError::None;
  }

  std::optional<CardColor> named = ColorOfBid(bid);
  if (!named && !IsHokumWord(bid)) return ActionError::NotOffered;
  const BiddingType hokum_option = bid_round_ == 1 ? BiddingType::Hukum : BiddingType::ConfirmHukum;
  // A bid that names a suit is tested through this option too, as the first round does not list
  // suits. The option is absent once a Hokum bid stands.
  if (!Offers(options, hokum_option)) return ActionError::NotOffered;
  CardColor trump = named ? *named : colour;
  if (bid_round_ == 1) {
    // The first round can only make the face-up suit trump. With a heart turned up, Hukum with no
    // colour or with Heart gives hearts, and Spade is refused.
    if (trump != CardColor::None && trump != card_suit) return ActionError::BadColour;
    trump = card_suit;
  } else if (trump == CardColor::None || trump == card_suit) {
    return ActionError::BadColour;
  }
  record.bid = BiddingType::Hukum;
  // Left as None in the first round, where the face-up card already tells the suit.
  record.colour = bid_round_ == 2 ? trump : CardColor::None;
  bids_.push_back(record);
  events_.push_back(record);
  // The bid only stands for now: the seats still to speak may overcall it, and AdvanceBidding
  // settles it after the fourth turn.
  hokum_seat_ = seat;
  hokum_colour_ = trump;
  AdvanceBidding();
  return ActionError::None;
}

void Round::AdvanceBidding() {
  if (bid_turn_ < 3) {
    ++bid_turn_;
    return;
  }
  if (hokum_seat_ >= 0) {
    EndBidding(BiddingType::Hukum, hokum_seat_, hokum_colour_);
  } else if (bid_round_ == 1) {
    bid_round_ = 2;
    bid_turn_ = 0;
  } else {
    // Four passes in both rounds. The phase becomes Finished without a call to Finish, so redealt_
    // and the event mark this end.
    redealt_ = true;
    phase_ = RoundPhase::Finished;
    events_.push_back(RedealEvent{setup_.dealer});
  }
}

void Round::EndBidding(BiddingType bid, int taker, CardColor trump) {
  contract_ = Contract{};
  contract_.bid = bid;
  contract_.taker = taker;
  // With Ashkel the partner picks up the face-up card, while the bidder remains the taker of the
  // contract.
  contract_.card_taker = bid == BiddingType::Ashkel ? PartnerOf(taker) : taker;
  contract_.trump = trump;

  const int first_opponent = NextSeat(taker);
  // Both opponents may answer the first question, in either order.
  double_seats_ = {first_opponent, PartnerOf(first_opponent)};
  double_step_ = DoubleStep::Double;
  if (contract_.Sun() && !SunDoubleAllowed()) {
    EndDoubling();
    return;
  }
  phase_ = RoundPhase::Doubling;
}

bool Round::SunDoubleAllowed() const {
  const int taker_team = contract_.TakerTeam();
  const int limit = setup_.rules.sun_double_threshold;
  // Sun may be doubled only when the taker's team has reached the threshold and the other has not.
  // With a threshold of 100, scores of 120 to 80 allow it; 120 to 110 and 60 to 40 do not.
  return setup_.match_scores[taker_team] >= limit && setup_.match_scores[1 - taker_team] < limit;
}

ActionError Round::BidDouble(int seat, BiddingType bid) {
  if (std::find(double_seats_.begin(), double_seats_.end(), seat) == double_seats_.end()) {
    return ActionError::NotYourTurn;
  }
  // Read before the step moves on, so that the record carries the code of the question being
  // answered. Dereferencing is valid because Bid comes here only in the Doubling phase.
  const BidPrompt prompt = *Prompt();
  const bool pass = IsPass(bid);
  if (!pass && !Offers(prompt.options, bid)) return ActionError::NotOffered;
  if (pass && !Offers(prompt.options, BiddingType::Pass)) return ActionError::NotOffered;
  BidEvent record{seat, pass ? BiddingType::Pass : bid, CardColor::None, 4, prompt.encoded_stage};
  bids_.push_back(record);
  events_.push_back(record);

  if (pass) {
    std::erase(double_seats_, seat);
    // A pass by one opponent leaves the question open to the other. Later steps ask a single seat,
    // so a pass there ends the chain at the factor reached.
    if (double_seats_.empty()) EndDoubling();
    return ActionError::None;
  }
  const int taker = contract_.taker;
  switch (double_step_) {
    case DoubleStep::Double:
      contract_.factor = 2;
      contract_.doubler = seat;
      if (contract_.Sun()) {
        // Sun stops at factor 2; only Hokum goes on to the opened or closed choice and further
        // raises.
        EndDoubling();
      } else {
        double_step_ = DoubleStep::OpenedClosed;
        double_seats_ = {seat};
      }
      break;
    case DoubleStep::OpenedClosed:
      contract_.closed = bid == BiddingType::Closed;
      double_step_ = DoubleStep::Three;
      // From here the raises alternate: the taker may say Three, the doubler Four, the taker
      // Kahwa. Three followed by a pass leaves the factor at 3.
      double_seats_ = {taker};
      break;
    case DoubleStep::Three:
      contract_.factor = 3;
      double_step_ = DoubleStep::Four;
      double_seats_ = {contract_.doubler};
      break;
    case DoubleStep::Four:
      contract_.factor = 4;
      double_step_ = DoubleStep::Kahwa;
      double_seats_ = {taker};
      break;
    case DoubleStep::Kahwa:
      contract_.factor = 5;
      EndDoubling();
      break;
  }
  return ActionError::None;
}

void Round::EndDoubling() {
  double_seats_.clear();
  // Index 20 is the face-up card, so dealing resumes at 21.
  int next = kDealSecond + 1;
  const int first = FirstSeat();
  for (int k = 0; k < 4; ++k) {
    const int seat = (first + k) % 4;
    // The card taker gets the face-up card and two more, the others three each: 2 + 9 = 11 cards
    // from the deck, and eight in every hand.
    if (seat == contract_.card_taker) {
      hands_[seat].push_back(bidding_card_);
      for (int i = 0; i < 2; ++i) hands_[seat].push_back(deck_[next++]);
    } else {
      for (int i = 0; i < 3; ++i) hands_[seat].push_back(deck_[next++]);
    }
  }
  StartPlay();
}

// ---- Trick play ----

void Round::StartPlay() {
  // Positions seen during the bidding no longer hold after this, because trump changes the order
  // of strength and new cards have come in.
  for (auto& hand : hands_) SortHand(hand, contract_.trump);
  const bool sun = contract_.Sun();
  for (int seat = 0; seat < 4; ++seat) {
    available_[seat] = FindProjects(CardSet::From(hands_[seat]), sun, setup_.rules);
    if (!sun) {
      const CardSet h = CardSet::From(hands_[seat]);
      // Only one hand can hold both cards, so a single seat is enough to remember. The pair must
      // be together now; Play and ClaimSawa count its cards later.
      if (h.Contains(Card::Of(contract_.trump, Rank::King)) &&
          h.Contains(Card::Of(contract_.trump, Rank::Queen))) {
        baloot_seat_ = seat;
      }
    }
  }
  phase_ = RoundPhase::Playing;
  turn_ = FirstSeat();
  // Both lists must grow together, since JudgeCheat uses the same trick index for each.
  tricks_.emplace_back();
  offences_.emplace_back();
  events_.push_back(PlayStartedEvent{contract_, hands_, turn_, available_});
}

PlayContext Round::Context() const {
  PlayContext ctx;
  ctx.trump = contract_.trump;
  ctx.closed = contract_.closed;
  // -1 binds both teams to a closed game; otherwise only the taker's team is barred from leading
  // trump.
  ctx.closed_team = setup_.rules.closed_binds_both_teams ? -1 : contract_.TakerTeam();
  ctx.any_trump_under_partner = setup_.rules.any_trump_under_partner;
  return ctx;
}

std::optional<int> Round::TurnSeat() const {
  if (phase_ != RoundPhase::Playing) return std::nullopt;
  return turn_;
}

std::vector<TrickCard> Round::CurrentTrick() const {
  // The final trick stays at the back with its winner set, and then there is no current trick.
  if (tricks_.empty() || tricks_.back().winner >= 0) return {};
  return tricks_.back().cards;
}

int Round::CompletedTricks() const {
  int n = 0;
  for (const TrickRecord& t : tricks_) n += t.winner >= 0 ? 1 : 0;
  return n;
}

std::array<int, 2> Round::StackPoints() const {
  return {card_points_[0] + ground_[0], card_points_[1] + ground_[1]};
}

std::vector<int> Round::LegalPositions(int seat) const {
  std::vector<int> out;
  // Also rejects bad seats and other phases, as TurnSeat is then empty or different, so the index
  // below is valid.
  if (TurnSeat() != seat) return out;
  const auto& hand = hands_[seat];
  const CardSet legal = LegalCards(CardSet::From(hand), CurrentTrick(), seat, Context());
  for (size_t i = 0; i < hand.size(); ++i) {
    if (legal.Contains(hand[i])) out.push_back(static_cast<int>(i));
  }
  return out;
}

std::vector<int> Round::PlayablePositions(int seat) const {
  // Free play offers the whole hand, rule-breaking cards included; Play records the offence for a
  // later cheat call.
  if (!setup_.free_play) return LegalPositions(seat);
  std::vector<int> out;
  if (TurnSeat() != seat) return out;
  for (size_t i = 0; i < hands_[seat].size(); ++i) out.push_back(static_cast<int>(i));
  return out;
}

bool Round::SawaAvailable(int seat) const {
  // Tells only that a claim may be made now, even in the middle of a trick. ClaimSawa decides
  // whether it holds.
  return TurnSeat() == seat;
}

std::vector<Project> Round::AvailableProjects(int seat) const {
  // Projects can be declared only with the seat's own first card, during the first trick.
  if (!ValidSeat(seat) || phase_ != RoundPhase::Playing || CompletedTricks() > 0 ||
      played_first_[seat]) {
    return {};
  }
  return available_[seat];
}

std::optional<int> Round::CheatCaller() const {
  if (phase_ != RoundPhase::CheatCall) return std::nullopt;
  return cheat_caller_;
}

std::vector<int> Round::WaitingSeats() const {
  if (const std::optional<BidPrompt> prompt = Prompt()) return prompt->seats;
  if (phase_ == RoundPhase::Playing) return {turn_};
  if (phase_ == RoundPhase::CheatCall) return {cheat_caller_};
  return {};
}

ActionError Round::Play(int seat, int position, const std::vector<int>& selected_projects) {
  if (!ValidSeat(seat)) return ActionError::BadSeat;
  if (phase_ != RoundPhase::Playing) return ActionError::WrongPhase;
  if (seat != turn_) return ActionError::NotYourTurn;
  auto& hand = hands_[seat];
  if (position < 0 || position >= static_cast<int>(hand.size())) return ActionError::BadPosition;
  const Card card = hand[position];
  TrickRecord& trick = tricks_.back();
  // Must come before the card leaves the hand and joins the trick, as both are judged as they
  // stood when the player chose.
  const std::optional<Offence> offence =
      FindOffence(CardSet::From(hand), trick.cards, seat, card, Context());
  if (offence && !setup_.free_play) return ActionError::IllegalCard;

  CardPlayedEvent ev;
  ev.seat = seat;
  ev.position = position;
  ev.card = card;
  ev.trick_index = static_cast<int>(tricks_.size()) - 1;
  if (ev.trick_index == 0 && !played_first_[seat]) {
    played_first_[seat] = true;
    // Picks that match no held project are dropped here, so declared_ holds only real ones.
    declared_[seat] = SelectProjects(available_[seat], selected_projects);
    ev.projects = declared_[seat];
  } else if (ev.trick_index == 1) {
    // By the second trick all four seats have declared, so the best can be settled. Only the seats
    // of its team then show their projects.
    const std::optional<int> best = BestProjectSeat(declared_, FirstSeat());
    if (best && SameTeam(*best, seat)) ev.projects = declared_[seat];
  }
  if (seat == baloot_seat_ && IsBalootCard(card, contract_.trump)) {
    ++baloot_cards_played_;
    // Announced with the second of the two cards, whichever of king and queen that is.
    if (baloot_cards_played_ == 2) {
      baloot_[TeamOf(seat)] = true;
      ev.has_baloot = true;
    }
  }

  // Later cards move down one: after playing position 3, the old position 4 becomes 3.
  hand.erase(hand.begin() + position);
  if (trick.cards.empty()) trick.base_color = card.Suit();
  trick.cards.push_back({seat, card});
  // Stored for legal cards too, as an empty entry, to keep the index in step with trick.cards.
  offences_.back().push_back(offence);
  ev.ends_trick = trick.cards.size() == 4;
  events_.push_back(ev);

  if (ev.ends_trick) {
    EndTrick();
  } else {
    turn_ = NextSeat(seat);
  }
  return ActionError::None;
}

void Round::EndTrick() {
  TrickRecord& trick = tricks_.back();
  trick.winner = TrickWinner(trick.cards, contract_.trump);
  const int team = TeamOf(trick.winner);
  for (const TrickCard& tc : trick.cards) {
    card_points_[team] += CardPoints(tc.card, contract_.trump);
    taken_[team].push_back(tc.card);
  }
  ++tricks_won_[team];
  // The current trick is already in the list, so this counts it as done.
  const int done = static_cast<int>(tricks_.size());
  // Set before the event is queued, so that its stack points include the bonus.
  if (done == 8) ground_[team] = kLastTrickBonus;
  events_.push_back(TrickEndedEvent{done - 1, trick.winner, StackPoints(), false});
  if (done == 8) {
    FinishPlayed();
    return;
  }
  // The winner leads the next trick, whose empty records are opened below.
  turn_ = trick.winner;
  tricks_.emplace_back();
  offences_.emplace_back();
}

// ---- Sawa ----

ActionError Round::ClaimSawa(int seat) {
  if (!ValidSeat(seat)) return ActionError::BadSeat;
  if (phase_ != RoundPhase::Playing) return ActionError::WrongPhase;
  if (seat != turn_) return ActionError::NotYourTurn;

  SawaPosition pos;
  for (int s = 0; s < 4; ++s) pos.hands[s] = CardSet::From(hands_[s]);
  pos.trick = CurrentTrick();
  // A claim can come mid-trick, when the leader is whoever played its first card and not the
  // claimer.
  pos.leader = pos.trick.empty() ? turn_ : pos.trick.front().seat;
  pos.ctx = Context();
  const int team = TeamOf(seat);
  const bool holds = SawaHolds(pos, team);
  events_.push_back(SawaEvent{seat, holds, hands_});
  if (!holds) {
    // A claim that does not hold ends the round at once in favour of the other team.
    FinishFoul(1 - team, RoundEnd::FalseSawa);
    return ActionError::None;
  }

  // The claimed cards count as taken, and as played: a Baloot among them is scored.
  TrickRecord& trick = tricks_.back();
  // Cards already on the table go to the claimers as well; right after a finished trick there are
  // none.
  for (const TrickCard& tc : trick.cards) {
    card_points_[team] += CardPoints(tc.card, contract_.trump);
    taken_[team].push_back(tc.card);
  }
  for (int s = 0; s < 4; ++s) {
    for (Card c : hands_[s]) {
      card_points_[team] += CardPoints(c, contract_.trump);
      taken_[team].push_back(c);
      // Adds to what Play has counted: a king played earlier makes 1, and the queen still in hand
      // makes 2.
      if (s == baloot_seat_ && IsBalootCard(c, contract_.trump)) ++baloot_cards_played_;
    }
    hands_[s].clear();
  }
  // Goes to the team that held the pair, which need not be the claiming team.
  if (baloot_seat_ >= 0 && baloot_cards_played_ == 2) baloot_[TeamOf(baloot_seat_)] = true;
  // Has to run before trick.winner is set below. With five tricks complete this adds 3; once the
  // open trick had a winner it would count as complete and only 2 would be added.
  tricks_won_[team] += 8 - CompletedTricks();
  ground_ = {};
  ground_[team] = kLastTrickBonus;
  trick.winner = seat;
  events_.push_back(
      TrickEndedEvent{static_cast<int>(tricks_.size()) - 1, seat, StackPoints(), true});
  FinishPlayed();
  return ActionError::None;
}

// ---- Cheat calls ----

ActionError Round::CallCheat(int seat) {
  if (!ValidSeat(seat)) return ActionError::BadSeat;
  if (phase_ != RoundPhase::Playing) return ActionError::WrongPhase;
  // Play and ClaimSawa now return WrongPhase until the call is submitted or expires. Any seat may
  // call, whoever's turn it is.
  phase_ = RoundPhase::CheatCall;
  cheat_caller_ = seat;
  CheatCalledEvent ev{seat, {}};
  for (const TrickRecord& t : tricks_) {
    // Leaves out the trick that has been opened but has no card yet.
    if (!t.cards.empty()) ev.tricks.push_back(t);
  }
  events_.push_back(std::move(ev));
  return ActionError::None;
}

ActionError Round::UpdateCheat(int seat, const CheatingData& data) {
  if (!ValidSeat(seat)) return ActionError::BadSeat;
  if (phase_ != RoundPhase::CheatCall) return ActionError::WrongPhase;
  if (seat != cheat_caller_) return ActionError::NotCaller;
  CheatingData d = data;
  // Caller and result are set here, whatever the incoming data says.
  d.caller = seat;
  d.result = 0;
  events_.push_back(CheatUpdatedEvent{d});
  return ActionError::None;
}

ActionError Round::SubmitCheat(int seat, const CheatingData& data) {
  if (!ValidSeat(seat)) return ActionError::BadSeat;
  if (phase_ != RoundPhase::CheatCall) return ActionError::WrongPhase;
  if (seat != cheat_caller_) return ActionError::NotCaller;
  CheatingData d = data;
  // Set before judging, because JudgeCheat compares the caller's team with that of the accused.
  d.caller = seat;
  const bool right = JudgeCheat(d);
  d.result = right ? 1 : 0;
  events_.push_back(CheatResultEvent{d});
  const int team = TeamOf(seat);
  FinishFoul(right ? team : 1 - team, right ? RoundEnd::CheatRight : RoundEnd::CheatWrong);
  return ActionError::None;
}

ActionError Round::ExpireCheatCall() {
  if (phase_ != RoundPhase::CheatCall) return ActionError::WrongPhase;
  CheatingData d;
  d.caller = cheat_caller_;
  events_.push_back(CheatResultEvent{d});
  // Letting the time run out costs the same as a wrong call.
  FinishFoul(1 - TeamOf(cheat_caller_), RoundEnd::CheatWrong);
  return ActionError::None;
}

bool Round::JudgeCheat(const CheatingData& d) const {
  if (d.trick_index < 0 || d.trick_index >= static_cast<int>(tricks_.size())) return false;
  const TrickRecord& trick = tricks_[d.trick_index];
  for (size_t i = 0; i < trick.cards.size(); ++i) {
    const TrickCard& tc = trick.cards[i];
    if (tc.card.Index() != d.card_index) continue;
    // The call fails against a partner's card, or when the seat named as cheater did not play this
    // card.
    if (SameTeam(tc.seat, d.caller) || d.cheater != tc.seat) return false;
    // Taken from the moment of play, since the hands have lost cards since and could not be judged
    // again.
    const std::optional<Offence>& offence = offences_[d.trick_index][i];
    if (!offence) return false;
    if (setup_.rules.cheat_call_needs_type && d.type != offence->type) return false;
    // The proof must be one of the cards recorded with the offence, for example a held card of the
    // led suit. The index is checked first, before a card is made from it.
    return ValidCardIndex(d.proof_card_index) &&
           offence->proof.Contains(Card::FromIndex(d.proof_card_index));
  }
  return false;
}

// ---- Scoring ----

RoundTally Round::Tally() const {
  RoundTally t;
  t.sun = contract_.Sun();
  t.factor = contract_.factor;
  t.taker_team = contract_.TakerTeam();
  t.card_points = card_points_;
  t.ground = ground_;
  t.tricks = tricks_won_;
  for (int seat = 0; seat < 4; ++seat) {
    auto& team = t.declared[TeamOf(seat)];
    // Gathers the declared projects of both teams; project_team below tells which side holds the
    // best one.
    team.insert(team.end(), declared_[seat].begin(), declared_[seat].end());
  }
  if (const std::optional<int> best = BestProjectSeat(declared_, FirstSeat())) {
    t.project_team = TeamOf(*best);
  }
  t.baloot = baloot_;
  return t;
}

void Round::FinishPlayed() {
  Finish(ScorePlayedRound(setup_.rules, Tally()));
}

void Round::FinishFoul(int winner_team, RoundEnd end) {
  // The tally may be taken mid-round here, with points and tricks as they stood when the foul
  // ended play.
  Finish(ScoreFoul(Tally(), winner_team, end));
}

void Round::Finish(RoundScore score) {
  phase_ = RoundPhase::Finished;
  turn_ = -1;
  // Copied before the next statement moves score into the event.
  score_ = score;
  events_.push_back(RoundFinishedEvent{std::move(score), contract_, taken_, {}, std::nullopt});
}

}  // namespace devserver::rules
