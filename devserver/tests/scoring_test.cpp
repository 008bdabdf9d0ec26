/*
 * Checks how raw card points become game points and how a round's score is put together from them.
 * CardGamePoints is tested alone first; the later tests fill a RoundTally and pass it to
 * ScorePlayedRound, or to ScoreFoul when a round ends by a foul. The expected values follow one
 * order: settle the contract or kaboot, add the projects, multiply by the factor, then add the
 * Baloot unmultiplied.
 */
#include <gtest/gtest.h>

#include "rules/scoring.h"
#include "rules_support.h"

namespace devserver::rules {
namespace {

using testing::Cards;

TEST(Scoring, CardPointsRoundToTwentySixAndSixteen) {
  struct Case {
    bool sun;
    std::array<int, 2> raw;
    std::array<int, 2> game;
  };
  // The Sun rows round to the nearest ten and double, with a five kept exact: 67 gives 14, 63
  // gives 12, 75 gives 15. In Hukum a five rounds down, so 85/77 gives 8/8. When both sides end in
  // six, both round up to a total of 17, and the larger side gives one back: 96/66 would be 10/7
  // and becomes 9/7.
  const Case cases[] = {
      {true, {65, 65}, {13, 13}},  {true, {67, 63}, {14, 12}}, {true, {63, 67}, {12, 14}},
      {true, {73, 57}, {14, 12}},  {true, {75, 55}, {15, 11}}, {true, {89, 41}, {18, 8}},
      {true, {44, 86}, {8, 18}},   {true, {130, 0}, {26, 0}},  {false, {81, 81}, {8, 8}},
      {false, {85, 77}, {8, 8}},   {false, {87, 75}, {9, 7}},  {false, {86, 76}, {8, 8}},
      {false, {76, 86}, {8, 8}},   {false, {96, 66}, {9, 7}},  {false, {66, 96}, {7, 9}},
      {false, {100, 62}, {10, 6}}, {false, {162, 0}, {16, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CardGamePoints(c.raw, c.sun), c.game) << c.raw[0] << "/" << c.raw[1];
  }
  // Every possible split is tried, since the two sides are rounded separately and could otherwise
  // add up to one too many. Splits above 130 are skipped for Sun, where the other side would be
  // negative.
  for (int a = 0; a <= 162; ++a) {
    const auto hokum = CardGamePoints({a, 162 - a}, false);
    EXPECT_EQ(hokum[0] + hokum[1], 16) << a;
    if (a > 130) continue;
    const auto sun = CardGamePoints({a, 130 - a}, true);
    EXPECT_EQ(sun[0] + sun[1], 26) << a;
  }
}

Project Proj(ProjectType type, const char* cards) {
  return Project{type, Cards(cards)};
}

TEST(Scoring, PlayedRounds) {
  struct Case {
    const char* what;
    bool sun;
    int factor;
    int taker;
    std::array<int, 2> cards;
    std::array<int, 2> ground;
    std::array<int, 2> tricks;
    // -1 means that no team scores projects.
    int project_team;
    std::vector<Project> projects;  // of project_team
    std::array<bool, 2> baloot;
    std::array<int, 2> rounded;
    bool won;
  };
  const auto fifty = Proj(ProjectType::Fifty, "7H 8H 9H 10H");
  const auto sira = Proj(ProjectType::Sira, "QS KS AS");
  const auto four_aces = Proj(ProjectType::Fourhundred, "AH AS AD AC");
  // Each ground of 10 joins the card points before the comparison. With the fifty, 60 + 10 + 50
  // beats 92, and the score is 7 + 5 against 9. With the sira, 60 + 10 + 20 is only 90, so the
  // other team takes 16 + 2. A Sun project is worth twice as much: the same sira adds 4 to 18.
  const Case cases[] = {
      {"hokum held", false, 1, 0, {90, 62}, {10, 0}, {5, 3}, -1, {}, {}, {10, 6}, true},
      {"hokum failed: all to the other team",
       false,
       1,
       0,
       {70, 82},
       {10, 0},
       {4, 4},
       -1,
       {},
       {},
       {0, 16},
       false},
      {"level points fail the contract",
       false,
       1,
       0,
       {71, 81},
       {10, 0},
       {4, 4},
       -1,
       {},
       {},
       {0, 16},
       false},
      {"a project carries the contract",
       false,
       1,
       0,
       {60, 92},
       {10, 0},
       {4, 4},
       0,
       {fifty},
       {},
       {12, 9},
       true},
      {"a failed contract hands over its projects",
       false,
       1,
       0,
       {60, 92},
       {10, 0},
       {4, 4},
       0,
       {sira},
       {},
       {0, 18},
       false},
      {"sun held, rounded", true, 1, 1, {44, 76}, {0, 10}, {3, 5}, -1, {}, {}, {8, 18}, true},
      {"sun projects count double",
       true,
       1,
       1,
       {44, 76},
       {0, 10},
       {3, 5},
       1,
       {sira},
       {},
       {8, 22},
       true},
      {"sun kaboot", true, 1, 0, {120, 0}, {10, 0}, {8, 0}, -1, {}, {}, {44, 0}, true},
      {"hokum kaboot with baloot",
       false,
       1,
       0,
       {152, 0},
       {10, 0},
       {8, 0},
       -1,
       {},
       {true, false},
       {27, 0},
       true},
      {"kaboot against the taker fails it whatever its projects",
       true,
       1,
       0,
       {0, 120},
       {0, 10},
       {0, 8},
       0,
       {four_aces},
       {},
       {0, 84},
       false},
      {"double multiplies both teams, not baloot",
       false,
       2,
       0,
       {90, 62},
       {10, 0},
       {5, 3},
       -1,
       {},
       {false, true},
       {20, 14},
       true},
      {"baloot stays with its team when the contract fails",
       false,
       3,
       0,
       {60, 92},
       {10, 0},
       {4, 4},
       -1,
       {},
       {true, false},
       {2, 48},
       false},
      // The Baloot's 20 count on neither side of the comparison: 71 + 10 (+ 20) against 81
      // is level, and 81 + 10 against 71 (+ 20) holds.
      {"the taker's baloot does not carry the contract",
       false,
       1,
       0,
       {71, 81},
       {10, 0},
       {4, 4},
       -1,
       {},
       {true, false},
       {2, 16},
       false},
      {"the other team's baloot does not sink the contract",
       false,
       1,
       0,
       {81, 71},
       {10, 0},
       {5, 3},
       -1,
       {},
       {false, true},
       {9, 9},
       true},
      {"kahwa scores plainly (the match decides)",
       false,
       5,
       0,
       {90, 62},
       {10, 0},
       {5, 3},
       -1,
       {},
       {},
       {10, 6},
       true},
  };
  for (const Case& c : cases) {
    RoundTally t;
    t.sun = c.sun;
    t.factor = c.factor;
    t.taker_team = c.taker;
    t.card_points = c.cards;
    t.ground = c.ground;
    t.tricks = c.tricks;
    t.project_team = c.project_team;
    // The guard keeps -1 from being used as an index; declared then stays empty for both teams.
    if (c.project_team >= 0) t.declared[c.project_team] = c.projects;
    t.baloot = c.baloot;
    // The empty first argument means default rules, under which a doubled round still pays both
    // teams.
    const RoundScore s = ScorePlayedRound({}, t);
    EXPECT_EQ(s.rounded_sums, c.rounded) << c.what;
    EXPECT_EQ(s.contract_won, c.won) << c.what;
    EXPECT_EQ(s.winner_team, c.won ? c.taker : 1 - c.taker) << c.what;
    // The raw card points and grounds stay with the team that won them, even when a failed
    // contract moves the whole score to the other side.
    EXPECT_EQ(s.points, c.cards) << c.what;
    EXPECT_EQ(s.grounds, c.ground) << c.what;
  }
}

TEST(Scoring, KabootTakesEveryProjectOfTheRound) {
  struct Case {
    const char* what;
    bool sun;
    int factor;
    int taker;
    int kaboot;
    int project_team;  // the team with the best project
    std::array<std::vector<Project>, 2> declared;
    std::array<bool, 2> baloot;
    std::array<int, 2> rounded;
  };
  const auto sira = Proj(ProjectType::Sira, "7H 8H 9H");
  const auto fifty = Proj(ProjectType::Fifty, "10S JS QS KS");
  const auto hundred = Proj(ProjectType::Hundred, "KH KS KD KC");
  // A kaboot is worth 25 in Hukum and 44 in Sun, and projects go with it whichever team has the
  // best one. In the doubled case (25 + 5 + 2) * 2 makes 64, while the Baloot's 2 stays with team
  // 0 and is not doubled.
  const Case cases[] = {
      {"the taker's kaboot takes the better projects of the other team",
       false,
       1,
       0,
       0,
       1,
       {{{sira}, {fifty}}},
       {},
       {25 + 2 + 5, 0}},
      {"a kaboot against the taker takes the taker's projects",
       true,
       1,
       0,
       1,
       0,
       {{{hundred}, {sira}}},
       {},
       {0, 44 + 20 + 4}},
      {"doubled, with the other team's baloot",
       false,
       2,
       1,
       1,
       0,
       {{{fifty, sira}, {}}},
       {true, false},
       {2, (25 + 5 + 2) * 2}},
  };
  for (const Case& c : cases) {
    RoundTally t;
    t.sun = c.sun;
    t.factor = c.factor;
    t.taker_team = c.taker;
    // All the card points of the deck without the ground, which is set apart below: 130 in total
    // for Sun, 162 for Hukum.
    t.card_points[c.kaboot] = c.sun ? 120 : 152;
    t.ground[c.kaboot] = 10;
    t.tricks[c.kaboot] = 8;
    t.declared = c.declared;
    t.project_team = c.project_team;
    t.baloot = c.baloot;
    const RoundScore s = ScorePlayedRound({}, t);
    EXPECT_EQ(s.kaboot_team, c.kaboot) << c.what;
    EXPECT_EQ(s.rounded_sums, c.rounded) << c.what;
    // Projects of both teams must end up on the kaboot side, with none dropped.
    EXPECT_EQ(s.projects[c.kaboot].size(), c.declared[0].size() + c.declared[1].size()) << c.what;
    EXPECT_TRUE(s.projects[1 - c.kaboot].empty()) << c.what;
  }
}

TEST(Scoring, SheetKeepsRawSumsAndOnlyTheScoringTeamsProjects) {
  RoundTally t;
  t.taker_team = 1;
  t.card_points = {60, 92};
  t.ground = {0, 10};
  t.tricks = {3, 5};
  t.declared[0] = {Proj(ProjectType::Sira, "7H 8H 9H")};
  t.declared[1] = {Proj(ProjectType::Fifty, "10S QS KS AS")};
  t.project_team = 1;
  t.baloot = {false, true};
  const RoundScore s = ScorePlayedRound({}, t);
  EXPECT_TRUE(s.projects[0].empty());
  EXPECT_EQ(s.projects[1].size(), 1u);
  // The raw sums include the Baloot's 20, although it has no part in deciding the contract. Team
  // 0's sira is left out because team 1 has the better project.
  EXPECT_EQ(s.sums, (std::array<int, 2>{60, 92 + 10 + 50 + 20}));
  // 60 against 102 rounds to 6 and 10; the fifty then adds 5 and the Baloot 2.
  EXPECT_EQ(s.rounded_sums, (std::array<int, 2>{6, 10 + 5 + 2}));
  EXPECT_EQ(s.balots, (std::array<bool, 2>{false, true}));
}

TEST(Scoring, DoubledWinnerMayTakeAll) {
  RulesConfig rules;
  rules.doubled_winner_takes_all = true;
  RoundTally t;
  t.factor = 2;
  t.card_points = {90, 62};
  t.ground = {10, 0};
  t.tricks = {5, 3};
  // The winner takes all 16 points, doubled, instead of 20 against 12. With factor 1 the same
  // option changes nothing.
  EXPECT_EQ(ScorePlayedRound(rules, t).rounded_sums, (std::array<int, 2>{32, 0}));
  t.factor = 1;
  EXPECT_EQ(ScorePlayedRound(rules, t).rounded_sums, (std::array<int, 2>{10, 6}));
}

TEST(Scoring, FoulGivesFullPointsWithTheWinnersProjects) {
  RoundTally t;
  t.sun = true;
  t.factor = 2;
  t.taker_team = 0;
  t.card_points = {30, 11};
  t.declared[0] = {Proj(ProjectType::Fifty, "7H 8H 9H 10H")};
  t.declared[1] = {Proj(ProjectType::Sira, "QS KS AS")};
  t.project_team = 0;
  // The second argument is the team that gains from the foul. Its own sira counts even though
  // project_team names the other side, and the 30 and 11 card points already taken do not affect
  // the result.
  const RoundScore s = ScoreFoul(t, 1, RoundEnd::CheatRight);
  EXPECT_EQ(s.rounded_sums, (std::array<int, 2>{0, (26 + 4) * 2}));
  EXPECT_FALSE(s.contract_won);
  EXPECT_EQ(s.winner_team, 1);
  EXPECT_EQ(s.end, RoundEnd::CheatRight);

  RoundTally h;
  h.taker_team = 1;
  h.baloot = {true, false};
  // Team 0 keeps its Baloot although the foul goes against it.
  EXPECT_EQ(ScoreFoul(h, 1, RoundEnd::FalseSawa).rounded_sums, (std::array<int, 2>{2, 16}));
}

}  // namespace
}  // namespace devserver::rules
