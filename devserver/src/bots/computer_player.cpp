/*
 * Chooses bids and cards for one seat from its own hand and the cards and bids already made. Act
 * is the way in: it checks that the match waits on this seat, lets ChooseBid or ChoosePlay decide
 * on the current round, and submits the answer. Bids compare hand counts with fixed thresholds;
 * plays give each legal position a key and take the lowest. The generator is shared by the
 * Opened/Closed answer and the card picks, so each draw shifts the later ones and the order of
 * calls is part of what a seed reproduces.
 */
#include "bots/computer_player.h"

#include <algorithm>
#include <tuple>

namespace devserver::bots {
namespace {

using rules::BiddingType;
using rules::Card;
using rules::CardColor;
using rules::CardSet;
using rules::Rank;
using rules::Round;
using rules::TrickCard;

bool Offered(const rules::BidPrompt& p, BiddingType b) {
  return std::find(p.options.begin(), p.options.end(), b) != p.options.end();
}

// Hand counts, in half points so that every weight is whole.
int HokumStrength(CardSet hand, CardColor trump) {
  // Even a low trump counts 2, while outside trump only aces count. Jack, Nine and one low trump
  // with a side ace give 8 + 6 + 2 + 3 = 19.
  int score = 0;
  for (Card c : hand) {
    if (c.Suit() == trump) {
      switch (c.GetRank()) {
        case Rank::Jack:
          score += 8;
          break;
        case Rank::Nine:
          score += 6;
          break;
        case Rank::Ace:
          score += 4;
          break;
        case Rank::Ten:
          score += 3;
          break;
        default:
          score += 2;
          break;
      }
    } else if (c.GetRank() == Rank::Ace) {
      score += 3;
    }
  }
  return score;
}

int SunStrength(CardSet hand) {
  int score = 0;
  for (Card c : hand) {
    // A Ten is worth 2 only beside the ace of its own suit, otherwise 1. Ace, Ten and King of one
    // suit give 4 + 2 + 1 = 7.
    const bool ace_held = hand.Contains(Card::Of(c.Suit(), Rank::Ace));
    switch (c.GetRank()) {
      case Rank::Ace:
        score += 4;
        break;
      case Rank::Ten:
        score += ace_held ? 2 : 1;
        break;
      case Rank::King:
        score += 1;
        break;
      default:
        break;
    }
  }
  return score;
}

// Thresholds on the two counts above. Sun normally needs 10, but 12 once somebody has bid Hukum in
// the round.
constexpr int kHokumBid = 16;
constexpr int kSunBid = 10;
constexpr int kSunOverHokum = 12;

// Cards no longer in play: everything already on the table this round.
CardSet PlayedCards(const Round& round) {
  CardSet played;
  for (const rules::TrickRecord& t : round.Tricks()) {
    for (const TrickCard& tc : t.cards) played.Add(tc.card);
  }
  return played;
}

// A card nobody else can beat in its own suit any more.
bool IsMaster(Card c, CardSet mine, CardSet played, CardColor trump) {
  // Stronger cards of the suit that are in this hand or already played are no threat; a single
  // unseen one makes the answer false.
  for (int r = 0; r < 8; ++r) {
    const Card other = Card::Of(c.Suit(), static_cast<Rank>(r));
    if (rules::TrickStrength(other, trump) > rules::TrickStrength(c, trump) &&
        !mine.Contains(other) && !played.Contains(other)) {
      return false;
    }
  }
  return true;
}

}  // namespace

// The bids are tried in a fixed order (Ashkel, Sun, then a trump bid) and the first one that is
// offered and strong enough is taken, so moving a test changes the style of play.
ComputerPlayer::BidChoice ComputerPlayer::ChooseBid(const Round& round) {
  const std::optional<rules::BidPrompt> prompt = round.Prompt();
  if (!prompt) return {};
  const CardSet hand = CardSet::From(round.Hand(seat_));
  const Card bid_card = round.BiddingCard();
  // The hand as it would be if this seat took the bidding card.
  CardSet with_card = hand;
  with_card.Add(bid_card);

  if (prompt->stage == 4) {
    const rules::Contract& c = round.GetContract();
    // By this stage the bidding card has an owner, so it counts only for the seat that took it.
    const CardSet mine = c.card_taker == seat_ ? with_card : hand;
    // The extra 4 lifts Sun counts to the scale of the thresholds below: a Sun hand of 10 becomes
    // 14, just enough to double.
    const int strength = c.Sun() ? SunStrength(mine) + 4 : HokumStrength(mine, c.trump);
    if (prompt->opened_closed_question) {
      // Closed on a draw of 0 from Below(3), Opened otherwise; hand strength plays no part.
      return {rng_.Below(3) == 0 ? BiddingType::Closed : BiddingType::Opened, CardColor::None};
    }
    struct Step {
      BiddingType bid;
      int needed;
    };
    // The first step on offer settles the answer, even when that is Pass. A strength of 15 doubles
    // (14 needed) but passes when Three is offered (20 needed).
    for (Step s : {Step{BiddingType::Double, 14}, Step{BiddingType::Three, 20},
                   Step{BiddingType::Four, 18}, Step{BiddingType::Kahwa, 26}}) {
      if (Offered(*prompt, s.bid)) {
        return {strength >= s.needed ? s.bid : BiddingType::Pass, CardColor::None};
      }
    }
    return {};
  }

  // In stage 2 the refusal is called Wala, so a plain Pass is not used there.
  const BiddingType pass = prompt->stage == 2 ? BiddingType::Wala : BiddingType::Pass;
  const bool hokum_taken =
      std::any_of(round.Bids().begin(), round.Bids().end(),
                  [](const rules::BidEvent& b) { return b.bid == BiddingType::Hukum; });
  const int sun = SunStrength(with_card);
  const bool weak_card = bid_card.GetRank() != Rank::Ace && bid_card.GetRank() != Rank::Ten;
  // Judged on the hand without the bidding card, needing 12, and not when that card is an Ace or a
  // Ten.
  if (Offered(*prompt, BiddingType::Ashkel) && weak_card && SunStrength(hand) >= kSunBid + 2) {
    return {BiddingType::Ashkel, CardColor::None};
  }
  if (Offered(*prompt, BiddingType::Sun) && sun >= (hokum_taken ? kSunOverHokum : kSunBid)) {
    return {BiddingType::Sun, CardColor::None};
  }
  // In stage 1 the trump is the bidding card's own suit, so no colour is sent.
  if (prompt->stage == 1 && Offered(*prompt, BiddingType::Hukum) &&
      HokumStrength(with_card, bid_card.Suit()) >= kHokumBid) {
    return {BiddingType::Hukum, CardColor::None};
  }
  if (prompt->stage == 2 && Offered(*prompt, BiddingType::ConfirmHukum)) {
    CardColor best = CardColor::None;
    // Starting one below the threshold with a strict comparison means a suit needs at least 16,
    // and the earlier suit keeps a tie. With counts 15, 18 and 18 the first 18 is chosen; with 15
    // at most, best stays None.
    int best_strength = kHokumBid - 1;
    for (int s = 0; s < 4; ++s) {
      const auto colour = static_cast<CardColor>(s);
      if (colour == bid_card.Suit()) continue;
      const int strength = HokumStrength(with_card, colour);
      if (strength > best_strength) {
        best = colour;
        best_strength = strength;
      }
    }
    if (best != CardColor::None) return {BiddingType::ConfirmHukum, best};
  }
  return {pass, CardColor::None};
}

ComputerPlayer::PlayChoice ComputerPlayer::ChoosePlay(const Round& round) {
  PlayChoice choice;
  // Projects are collected before the card is chosen, so whichever card is picked carries all of
  // them.
  for (const rules::Project& p : round.AvailableProjects(seat_)) {
    choice.projects.push_back(static_cast<int>(p.type));
  }
  const std::vector<int> legal = round.LegalPositions(seat_);
  // pick reads legal.front() and draws among the candidates, so it must not run on an empty list.
  if (legal.empty()) return choice;
  const auto& hand = round.Hand(seat_);
  const CardColor trump = round.GetContract().trump;
  const std::vector<TrickCard> trick = round.CurrentTrick();
  const CardSet mine = CardSet::From(hand);
  const CardSet played = PlayedCards(round);

  // Lower key is better; ties go to a seeded pick so seeds give different games.
  auto pick = [&](auto key) {
    // Gathers every position that shares the lowest key. For keys 5, 2, 2, 7 the first position is
    // dropped when 2 appears, the third joins the second, the fourth is refused, and the draw
    // decides between the two.
    std::vector<int> best;
    auto best_key = key(legal.front());
    for (int pos : legal) {
      const auto k = key(pos);
      if (k < best_key) {
        best_key = k;
        best.clear();
      }
      if (!(best_key < k)) best.push_back(pos);
    }
    return best[rng_.Below(static_cast<uint32_t>(best.size()))];
  };
  auto strength = [&](int pos) { return rules::TrickStrength(hand[pos], trump); };
  auto points = [&](int pos) { return rules::CardPoints(hand[pos], trump); };
  auto is_trump = [&](int pos) { return hand[pos].Suit() == trump ? 1 : 0; };

  if (trick.empty()) {
    const bool taking_team = rules::SameTeam(round.GetContract().taker, seat_);
    choice.position = pick([&](int pos) {
      const bool master = IsMaster(hand[pos], mine, played, trump);
      // Masters first (trump masters for the taking team, side masters for the others),
      // then the cheapest card.
      const int master_rank = master ? (is_trump(pos) == (taking_team ? 1 : 0) ? 0 : 1) : 2;
      // The minus sign makes the strongest master go first, while other cards go by fewest points,
      // then least strength. If no card is trump, all masters of the taking team rank 1, still
      // ahead of the 2s.
      return std::make_tuple(master_rank, master ? -strength(pos) : points(pos), strength(pos));
    });
    return choice;
  }

  const TrickCard leader = rules::TrickLeader(trick, trump);
  // In the key below the trump flag comes first, so a trump is given only when no other card is
  // legal; the negated points then put the dearest card in front.
  if (rules::SameTeam(leader.seat, seat_)) {
    // Partner is winning: give points, keep trumps.
    choice.position =
        pick([&](int pos) { return std::make_tuple(is_trump(pos), -points(pos), strength(pos)); });
    return choice;
  }
  // Tries the card on a copy of the trick and lets the rules name the winner. This covers only the
  // cards laid so far; a later seat may still beat it.
  auto wins = [&](int pos) {
    std::vector<TrickCard> t = trick;
    t.push_back({seat_, hand[pos]});
    return rules::TrickWinner(t, trump) == seat_;
  };
  // Any winning card sorts before any losing one. Among winners a side card goes before a trump
  // and a weak card before a strong one; with no winner, the card worth the fewest points is
  // thrown.
  choice.position = pick([&](int pos) {
    if (wins(pos)) return std::make_tuple(0, is_trump(pos), strength(pos));
    return std::make_tuple(1, points(pos), strength(pos));
  });
  return choice;
}

bool ComputerPlayer::Act(rules::Match& match) {
  if (!match.Started() || match.Over()) return false;
  const Round& round = match.CurrentRound();
  // An open prompt is handled before the turn, and a seat it does not ask returns without playing
  // a card.
  if (const auto prompt = round.Prompt()) {
    if (std::find(prompt->seats.begin(), prompt->seats.end(), seat_) == prompt->seats.end()) {
      return false;
    }
    const BidChoice bid = ChooseBid(round);
    // True only when the match accepted the bid; a refusal counts as not having acted, which a
    // caller looping over the seats can use to notice a stall.
    return match.Bid(seat_, bid.bid, bid.colour) == rules::ActionError::None;
  }
  if (round.TurnSeat() == seat_) {
    const PlayChoice play = ChoosePlay(round);
    return match.PlayCard(seat_, play.position, play.projects) == rules::ActionError::None;
  }
  return false;
}

}  // namespace devserver::bots
