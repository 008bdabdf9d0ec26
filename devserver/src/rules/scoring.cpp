/*
 * Turns a round's tally into its score sheet, for a round played out and for one ended by a foul.
 * Both paths copy the tally into a sheet, decide whose projects count, then derive the raw sums
 * and the game points from those projects. Raw sums decide the contract; game points are what the
 * match receives. Nothing is kept between calls.
 */
#include "rules/scoring.h"

namespace devserver::rules {
namespace {

constexpr int kBalootPoints = 20;

int FullRound(bool sun) {
  return sun ? 26 : 16;
}

struct Extras {
  std::array<int, 2> project_raw{};
  std::array<int, 2> project_game{};
  std::array<int, 2> baloot_raw{};
  std::array<int, 2> baloot_game{};
};

// Reads `r.projects` and `r.balots`, so the counted projects must be in the sheet before this is
// called.
Extras ExtrasOf(const RoundScore& r, bool sun) {
  Extras e;
  for (int t = 0; t < 2; ++t) {
    e.project_raw[t] = ProjectsRawPoints(r.projects[t]);
    e.project_game[t] = ProjectsGamePoints(r.projects[t], sun);
    e.baloot_raw[t] = r.balots[t] ? kBalootPoints : 0;
    e.baloot_game[t] = r.balots[t] ? kBalootPoints / 10 : 0;
  }
  return e;
}

RoundScore SheetOf(const RoundTally& tally) {
  RoundScore r;
  r.points = tally.card_points;
  r.grounds = tally.ground;
  r.balots = tally.baloot;
  r.factor = tally.factor;
  for (int t = 0; t < 2; ++t) {
    // With no team at eight tricks, `kaboot_team` keeps its -1.
    if (tally.tricks[t] == 8) r.kaboot_team = t;
  }
  return r;
}

void FillSums(RoundScore& r, const Extras& e) {
  for (int t = 0; t < 2; ++t) {
    r.sums[t] = r.points[t] + r.grounds[t] + e.project_raw[t] + e.baloot_raw[t];
  }
}

}  // namespace

std::array<int, 2> CardGamePoints(std::array<int, 2> raw, bool sun) {
  std::array<int, 2> points{};
  if (sun) {
    // To the nearest ten, a total ending in 5 left as it is, then x 2 / 10.
    for (int t = 0; t < 2; ++t) {
      // Sun examples: 64 gives 60 and 12 points, 66 gives 70 and 14, while 65 against 65 gives 13
      // each; both pairs make 26.
      const int units = raw[t] % 10;
      const int tens = units == 5 ? raw[t] : units < 5 ? raw[t] - units : raw[t] - units + 10;
      points[t] = tens * 2 / 10;
    }
    return points;
  }
  // To the nearest whole point, a half rounded down.
  for (int t = 0; t < 2; ++t) points[t] = (raw[t] + 4) / 10;
  // Two totals ending in 6 would both round up: the higher one is rounded down instead.
  if (raw[0] % 10 == 6 && raw[1] % 10 == 6) {
    // For 86 against 76, plain rounding gives 9 and 8, one more than the 16 of a Hokum round; this
    // makes it 8 and 8.
    const int higher = raw[0] >= raw[1] ? 0 : 1;
    points[higher] = raw[higher] / 10;
  }
  return points;
}

int PointsMultiplier(int factor) {
  if (factor >= 2 && factor <= 4) return factor;
  return 1;
}

RoundScore ScorePlayedRound(const RulesConfig& rules, const RoundTally& tally) {
  RoundScore r = SheetOf(tally);
  if (r.kaboot_team >= 0) {
    // A Kaboot takes every project of the round, the other team's too.
    auto& all = r.projects[r.kaboot_team];
    all = tally.declared[r.kaboot_team];
    const auto& theirs = tally.declared[1 - r.kaboot_team];
    all.insert(all.end(), theirs.begin(), theirs.end());
  } else if (tally.project_team == 0 || tally.project_team == 1) {
    r.projects[tally.project_team] = tally.declared[tally.project_team];
  }
  const Extras e = ExtrasOf(r, tally.sun);
  FillSums(r, e);

  std::array<int, 2> cards{};
  if (r.kaboot_team >= 0) {
    cards[r.kaboot_team] = tally.sun ? rules.kaboot_sun : rules.kaboot_hokum;
  } else {
    cards = CardGamePoints({r.points[0] + r.grounds[0], r.points[1] + r.grounds[1]}, tally.sun);
  }

  // The Baloot stays out of the comparison: it is never voided, so it cannot carry or sink
  // the contract either.
  const int taker = tally.taker_team;
  const int other = 1 - taker;
  const auto held = [&](int t) { return r.sums[t] - e.baloot_raw[t]; };
  // The comparison is strict, so equal totals lose the contract for the taker.
  r.contract_won = r.kaboot_team == taker || (r.kaboot_team != other && held(taker) > held(other));
  r.winner_team = r.contract_won ? taker : other;

  const int m = PointsMultiplier(tally.factor);
  const int all = cards[0] + cards[1] + e.project_game[0] + e.project_game[1];
  // Hokum cards of 90 for the taker and 72, no projects, factor 2: 9 and 7 become 18 and 14, or 32
  // and 0 when the winner takes all. A lost contract gives the other team everything in any case.
  if (r.contract_won && !(rules.doubled_winner_takes_all && m > 1)) {
    for (int t = 0; t < 2; ++t) r.rounded_sums[t] = (cards[t] + e.project_game[t]) * m;
  } else {
    r.rounded_sums[r.winner_team] = all * m;
  }
  // Added after the multiplier, so a Baloot is worth 2 game points at any factor.
  for (int t = 0; t < 2; ++t) r.rounded_sums[t] += e.baloot_game[t];
  return r;
}

RoundScore ScoreFoul(const RoundTally& tally, int winner_team, RoundEnd end) {
  RoundScore r = SheetOf(tally);
  // A foul is never scored as a Kaboot, even if one team holds all eight tricks.
  r.kaboot_team = -1;
  r.end = end;
  r.winner_team = winner_team;
  r.contract_won = winner_team == tally.taker_team;
  r.projects[winner_team] = tally.declared[winner_team];
  const Extras e = ExtrasOf(r, tally.sun);
  FillSums(r, e);
  const int m = PointsMultiplier(tally.factor);
  r.rounded_sums[winner_team] = (FullRound(tally.sun) + e.project_game[winner_team]) * m;
  for (int t = 0; t < 2; ++t) r.rounded_sums[t] += e.baloot_game[t];
  return r;
}

}  // namespace devserver::rules
