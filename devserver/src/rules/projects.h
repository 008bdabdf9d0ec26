#pragma once

#include <array>
#include <optional>
#include <vector>

#include "rules/card.h"
#include "rules/names.h"
#include "rules/rules_config.h"

namespace devserver::rules {

struct Project {
  ProjectType type = ProjectType::Sira;
  std::vector<Card> cards;  // a sequence lowest first; a set of four in suit order
  // The card that ranks the project: the top of a sequence, the rank of a set of four,
  // as an order 0 (7) to 7 (A).
  int TopOrder() const;
  friend bool operator==(const Project&, const Project&) = default;
};

// Sira 20, Fifty 50, Hundred 100, Fourhundred 200; anything else 0.
int ProjectScore(ProjectType type);

// The best projects a hand holds, best first: sequences of three or more in one suit (order
// 7 8 9 10 J Q K A; five or more are one Hundred) and sets of four 10s, Js, Qs, Ks or aces,
// no card in two projects and no run split into two sequences, chosen for the highest total,
// then the strongest projects, then the most cards.
std::vector<Project> FindProjects(CardSet hand, bool sun, const RulesConfig& rules);

// Positive when `a` beats `b`: the higher kind, then the higher top card; 0 when level.
int CompareProjects(const Project& a, const Project& b);

// The seat holding the best declared project, level projects going to the seat nearer the
// leader (the leader first); nullopt when nobody declared one. Only that seat's team scores.
std::optional<int> BestProjectSeat(const std::array<std::vector<Project>, 4>& declared, int leader);

// Game points of projects: their scores divided by ten, doubled in Sun.
int ProjectsGamePoints(const std::vector<Project>& projects, bool sun);
int ProjectsRawPoints(const std::vector<Project>& projects);

// Matches the project kinds a player picked (type numbers, one per project) against the
// projects the hand holds; unknown or unheld kinds are dropped.
std::vector<Project> SelectProjects(const std::vector<Project>& available,
                                    const std::vector<int>& selected_types);

}  // namespace devserver::rules
