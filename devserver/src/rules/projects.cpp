/*
 * Finds the projects in a hand, ranks them and turns them into points. FindProjects lists the
 * possible runs and sets of four through Candidates, tries them singly and in pairs, and keeps
 * whichever choice BetterSet prefers. CompareProjects is the one ordering behind that choice, the
 * sorted result and the contest between seats in BestProjectSeat, so a change to it moves all
 * three.
 */
#include "rules/projects.h"

#include <algorithm>

namespace devserver::rules {
namespace {

CardSet CardsOf(const Project& p) {
  return CardSet::From(p.cards);
}

std::vector<Project> Candidates(CardSet hand, bool sun, const RulesConfig& rules) {
  std::vector<Project> out;
  for (int s = 0; s < 4; ++s) {
    const auto suit = static_cast<CardColor>(s);
    bool held[8] = {};
    for (Card c : hand.OfSuit(suit)) held[SequenceOrder(c.GetRank())] = true;
    for (int start = 0; start < 8; ++start) {
      // Shorter runs inside a longer one are listed too: 7 8 9 10 gives 7 8 9, 7 8 9 10 and 8 9
      // 10. FindProjects picks among them.
      for (int len = 3; start + len <= 8; ++len) {
        bool run = true;
        for (int k = start; k < start + len; ++k) run = run && held[k];
        // A gap breaks every longer run from the same start as well.
        if (!run) break;
        Project p;
        p.type = len == 3   ? ProjectType::Sira
                 : len == 4 ? ProjectType::Fifty
                            : ProjectType::Hundred;
        for (int k = start; k < start + len; ++k)
          p.cards.push_back(Card::Of(suit, RankAtSequence(k)));
        out.push_back(std::move(p));
      }
    }
  }
  for (Rank r : {Rank::Ten, Rank::Jack, Rank::Queen, Rank::King, Rank::Ace}) {
    Project p;
    for (int s = 0; s < 4; ++s) {
      const Card c = Card::Of(static_cast<CardColor>(s), r);
      if (hand.Contains(c)) p.cards.push_back(c);
    }
    if (p.cards.size() != 4) continue;
    if (r == Rank::Ace) {
      if (sun) {
        p.type = ProjectType::Fourhundred;
      } else if (rules.four_aces_hundred_in_hokum) {
        p.type = ProjectType::Hundred;
      } else {
        // Four aces in Hokum count for nothing unless the rules give them a Hundred.
        continue;
      }
    } else {
      p.type = ProjectType::Hundred;
    }
    out.push_back(std::move(p));
  }
  return out;
}

int Total(const std::vector<Project>& ps) {
  return ProjectsRawPoints(ps);
}

bool IsSequence(const Project& p) {
  // A Hundred can be a run or a set of four, so the type alone does not tell. The cards of a set
  // differ in suit, those of a run do not.
  return p.type != ProjectType::Fourhundred && p.cards.size() >= 2 &&
         p.cards[0].Suit() == p.cards[1].Suit();
}

// A card counts in one sequence only: two sequences of one suit that the hand joins into a
// single run (a whole suit, say) are that one run, not two projects.
bool OneRun(const Project& a, const Project& b, CardSet hand) {
  if (!IsSequence(a) || !IsSequence(b) || a.cards[0].Suit() != b.cards[0].Suit()) return false;
  const CardColor suit = a.cards[0].Suit();
  // Relies on Candidates filling runs lowest card first. With 7 8 9 10 J Q in hand, 7 8 9 and 10 J
  // Q span orders 0 to 5 without a gap and are refused as a pair; without the 10, 7 8 9 and J Q K
  // stay two projects.
  const int low =
      std::min(SequenceOrder(a.cards.front().GetRank()), SequenceOrder(b.cards.front().GetRank()));
  const int high = std::max(a.TopOrder(), b.TopOrder());
  for (int k = low; k <= high; ++k) {
    if (!hand.Contains(Card::Of(suit, RankAtSequence(k)))) return false;
  }
  return true;
}

size_t CardCount(const std::vector<Project>& ps) {
  size_t n = 0;
  for (const Project& p : ps) n += p.cards.size();
  return n;
}

// Better set of projects: higher total, then the strongest project, then the next.
bool BetterSet(std::vector<Project> a, std::vector<Project> b) {
  if (Total(a) != Total(b)) return Total(a) > Total(b);
  auto by_strength = [](const Project& x, const Project& y) { return CompareProjects(x, y) > 0; };
  std::sort(a.begin(), a.end(), by_strength);
  std::sort(b.begin(), b.end(), by_strength);
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    const int c = CompareProjects(a[i], b[i]);
    if (c != 0) return c > 0;
  }
  // A Hundred names every card of its run.
  if (CardCount(a) != CardCount(b)) return CardCount(a) > CardCount(b);
  return a.size() < b.size();
}

}  // namespace

int Project::TopOrder() const {
  int top = -1;
  for (Card c : cards) top = std::max(top, SequenceOrder(c.GetRank()));
  return top;
}

int ProjectScore(ProjectType type) {
  switch (type) {
    case ProjectType::Sira:
      return 20;
    case ProjectType::Fifty:
      return 50;
    case ProjectType::Hundred:
      return 100;
    case ProjectType::Fourhundred:
      return 200;
  }
  return 0;
}

std::vector<Project> FindProjects(CardSet hand, bool sun, const RulesConfig& rules) {
  const std::vector<Project> cands = Candidates(hand, sun, rules);
  std::vector<Project> best;
  for (size_t i = 0; i < cands.size(); ++i) {
    std::vector<Project> one = {cands[i]};
    if (BetterSet(one, best)) best = one;
    // Pairs are enough for a hand of eight cards, since three projects without a shared card need
    // at least nine.
    for (size_t j = i + 1; j < cands.size(); ++j) {
      if (!(CardsOf(cands[i]) & CardsOf(cands[j])).Empty()) continue;
      if (OneRun(cands[i], cands[j], hand)) continue;
      std::vector<Project> two = {cands[i], cands[j]};
      if (BetterSet(two, best)) best = two;
    }
  }
  std::sort(best.begin(), best.end(),
            [](const Project& x, const Project& y) { return CompareProjects(x, y) > 0; });
  return best;
}

int CompareProjects(const Project& a, const Project& b) {
  // Uses the enum numbers as the ranking, so they must keep rising with the worth of the kind.
  if (a.type != b.type) return static_cast<int>(a.type) - static_cast<int>(b.type);
  // Runs and sets of four share one scale: a Hundred from 7 to J (order 4) beats four 10s (order
  // 3).
  return a.TopOrder() - b.TopOrder();
}

std::optional<int> BestProjectSeat(const std::array<std::vector<Project>, 4>& declared,
                                   int leader) {
  std::optional<int> best_seat;
  const Project* best = nullptr;
  // Walking from the leader round the table lets a later seat win only with a strictly
  // better project, so level projects go to the seat nearer the leader.
  for (int k = 0; k < 4; ++k) {
    // Leader 2 gives the order 2, 3, 0, 1.
    const int seat = (leader + k) % 4;
    for (const Project& p : declared[seat]) {
      if (best == nullptr || CompareProjects(p, *best) > 0) {
        best = &p;
        best_seat = seat;
      }
    }
  }
  return best_seat;
}

int ProjectsRawPoints(const std::vector<Project>& projects) {
  int total = 0;
  for (const Project& p : projects) total += ProjectScore(p.type);
  return total;
}

int ProjectsGamePoints(const std::vector<Project>& projects, bool sun) {
  // A Sira gives 20 * 2 / 10 = 4 in Sun and 2 in Hokum.
  return ProjectsRawPoints(projects) * (sun ? 2 : 1) / 10;
}

std::vector<Project> SelectProjects(const std::vector<Project>& available,
                                    const std::vector<int>& selected_types) {
  std::vector<Project> chosen;
  // Lets each held project answer one pick only: picking Sira twice yields two projects if two are
  // held, otherwise one.
  std::vector<bool> used(available.size(), false);
  for (int type : selected_types) {
    for (size_t i = 0; i < available.size(); ++i) {
      if (!used[i] && static_cast<int>(available[i].type) == type) {
        used[i] = true;
        chosen.push_back(available[i]);
        break;
      }
    }
  }
  return chosen;
}

}  // namespace devserver::rules
