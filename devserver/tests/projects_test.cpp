/*
 * Checks how projects are found in a hand, compared between seats, priced and picked by a player's
 * choice. FindProjects is compared through Text, which keeps the order of the list, so a row fixes
 * which project comes first. The other tests build their projects by hand, so a fault in finding
 * them does not blur the results of BestProjectSeat, ProjectsGamePoints or SelectProjects.
 */
#include <gtest/gtest.h>

#include "rules/projects.h"
#include "rules_support.h"

namespace devserver::rules {
namespace {

using testing::Cards;
using testing::Set;

// Joins the projects in list order, as in "Sira(JD QD KD) + Sira(7D 8D 9D)". An empty list gives
// an empty string, which is what the row with four nines expects.
std::string Text(const std::vector<Project>& projects) {
  std::string out;
  for (const Project& p : projects) {
    if (!out.empty()) out += " + ";
    out += std::string(NameOf(p.type)) + "(" + CardNames(p.cards) + ")";
  }
  return out;
}

TEST(Projects, FoundInAHand) {
  struct Case {
    const char* hand;
    // The same cards can count differently by game: four aces are a Fourhundred in sun and a
    // Hundred in hokum.
    bool sun;
    const char* found;
  };
  const Case cases[] = {
      {"7H 8H 9H KS AS 7D 8C 10C", false, "Sira(7H 8H 9H)"},
      {"10S JS QS KS 7H 9D 8C AC", true, "Fifty(10S JS QS KS)"},
      {"9D 10D JD QD KD 7H 7S 7C", false, "Hundred(9D 10D JD QD KD)"},
      {"KH KS KD KC 7H 8S 9D 10C", true, "Hundred(KH KS KD KC)"},
      {"AH AS AD AC 7H 8S 9D 10C", true, "Fourhundred(AH AS AD AC)"},
      {"AH AS AD AC 7H 8S 9D 10C", false, "Hundred(AH AS AD AC)"},
      {"9H 9S 9D 9C 7H 8S 8D 10C", true, ""},
      {"KH QH JH AS KS QS 7D 9C", false, "Sira(QS KS AS) + Sira(JH QH KH)"},
      // A card counts in one sequence only: a run of five or more is one Hundred, a whole
      // suit included, and a run is never split into two sequences.
      {"7C 8C 9C 10C JC QC KC AC", true, "Hundred(7C 8C 9C 10C JC QC KC AC)"},
      {"7C 8C 9C 10C JC QC KC AC", false, "Hundred(7C 8C 9C 10C JC QC KC AC)"},
      {"8S 9S 10S JS QS KS 7H 7D", false, "Hundred(8S 9S 10S JS QS KS)"},
      {"7D 8D 9D 10D JD QD KD 7H", true, "Hundred(7D 8D 9D 10D JD QD KD)"},
      {"7D 8D 9D JD QD KD 7H 7S", true, "Sira(JD QD KD) + Sira(7D 8D 9D)"},
      // No card serves twice: the four queens beat the sequence through QH.
      {"QH QS QD QC JH KH 7S 8D", false, "Hundred(QH QS QD QC)"},
      {"9H 10H JH QH QS QD QC 7S", false, "Hundred(QH QS QD QC) + Sira(9H 10H JH)"},
  };
  for (const Case& c : cases) {
    // The empty braces mean default rules, under which four aces do count in hokum.
    EXPECT_EQ(Text(FindProjects(Set(c.hand), c.sun, {})), c.found) << c.hand;
  }
  RulesConfig no_aces;
  // The switch touches hokum only: the same aces give nothing there and still make a Fourhundred
  // in sun.
  no_aces.four_aces_hundred_in_hokum = false;
  EXPECT_EQ(Text(FindProjects(Set("AH AS AD AC 7H 8S 9D 10C"), false, no_aces)), "");
  EXPECT_EQ(Text(FindProjects(Set("AH AS AD AC 7H 8S 9D 10C"), true, no_aces)),
            "Fourhundred(AH AS AD AC)");
}

TEST(Projects, BestSeatByKindThenTopCardThenNearnessToTheLeader) {
  // Builds a project directly, so each row controls the kind and top card without a full hand of
  // eight.
  auto p = [](ProjectType type, const char* cards) { return Project{type, Cards(cards)}; };
  struct Case {
    const char* what;
    // Indexed by seat; an empty list means that seat declared nothing.
    std::array<std::vector<Project>, 4> declared;
    // Matters only when projects are level. Nearness runs in playing order: from leader 1, seat 3
    // is two steps away and seat 0 three, so seat 3 wins.
    int leader;
    std::optional<int> best;
  };
  const Case cases[] = {
      {"nobody declared", {}, 1, std::nullopt},
      {"higher kind wins",
       {{{p(ProjectType::Sira, "QS KS AS")}, {}, {}, {p(ProjectType::Fifty, "7H 8H 9H 10H")}}},
       0,
       3},
      {"same kind, higher top card",
       {{{p(ProjectType::Sira, "7S 8S 9S")}, {p(ProjectType::Sira, "8D 9D 10D")}, {}, {}}},
       0,
       1},
      {"level projects go to the seat nearer the leader",
       {{{p(ProjectType::Sira, "8S 9S 10S")}, {}, {}, {p(ProjectType::Sira, "8D 9D 10D")}}},
       3,
       3},
      {"level projects, leader after both",
       {{{p(ProjectType::Sira, "8S 9S 10S")}, {}, {}, {p(ProjectType::Sira, "8D 9D 10D")}}},
       1,
       3},
      {"level projects, the leader itself first",
       {{{p(ProjectType::Sira, "8S 9S 10S")}, {}, {}, {p(ProjectType::Sira, "8D 9D 10D")}}},
       0,
       0},
      {"a set of four kings tops a sequence to the queen",
       {{{p(ProjectType::Hundred, "8H 9H 10H JH QH")},
         {p(ProjectType::Hundred, "KH KS KD KC")},
         {},
         {}}},
       0,
       1},
  };
  for (const Case& c : cases) {
    // Both sides are optionals, which keeps a win by seat 0 apart from nobody having declared.
    EXPECT_EQ(BestProjectSeat(c.declared, c.leader), c.best) << c.what;
  }
}

TEST(Projects, GamePointsAndSelection) {
  const std::vector<Project> two = {{ProjectType::Fifty, Cards("7H 8H 9H 10H")},
                                    {ProjectType::Sira, Cards("QS KS AS")}};
  // The points of all listed projects are added together, and the flag doubles this pair's total
  // from 7 to 14.
  EXPECT_EQ(ProjectsGamePoints(two, false), 7);
  EXPECT_EQ(ProjectsGamePoints(two, true), 14);
  EXPECT_EQ(ProjectsGamePoints({{ProjectType::Fourhundred, Cards("AH AS AD AC")}}, true), 40);

  const std::vector<Project> sira_twice = {{ProjectType::Sira, Cards("7H 8H 9H")},
                                           {ProjectType::Sira, Cards("QS KS AS")}};
  // The second argument lists project kinds by number, and each entry takes at most one held
  // project of that kind. Two zeros therefore pick both Siras and a single zero picks one.
  EXPECT_EQ(SelectProjects(sira_twice, {0, 0}).size(), 2u);
  EXPECT_EQ(SelectProjects(sira_twice, {0}).size(), 1u);
  // Kinds the hand does not hold, or more than it holds, are dropped.
  EXPECT_EQ(SelectProjects(sira_twice, {2, 0, 0, 0, 9, -1}).size(), 2u);
  // Choosing nothing declares nothing, even when the hand holds projects.
  EXPECT_TRUE(SelectProjects(sira_twice, {}).empty());
}

}  // namespace
}  // namespace devserver::rules
