#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "foundation/typed_events.h"
#include "match/project.h"

namespace ui {
class Grid;
class Label;
class Panel;
}  // namespace ui

// One row of declared projects in the round breakdown.
struct ProjectsRowUIItem {
  engine::Ref<engine::GameObject> rowGO;
  engine::Ref<ui::Label> team1ProjectLabel;
  engine::Ref<ui::Label> team2ProjectLabel;
};

// The breakdown shown after every round: the contract, points, ground, projects, Baloot,
// sums and rounded sums of both teams; the local team is always the "team2" column. All
// numbers are the server's; only the labels are made here.
class UIEndRoundResultsMenu : public engine::Component {
 public:
  static constexpr float kFadeIn = 0.15f;

  engine::Ref<ui::Grid> g_RoundResultsRowsGrid;
  std::vector<ProjectsRowUIItem> projectsRowsUIItems;
  // The panel; found on the same object when the menu wakes.
  engine::Ref<ui::Panel> p_EndRoundResaults;
  engine::Ref<ui::Label> ourTitle, theirTitle, ourPointsLabel, theirPointsLabel, ourGroundLabel,
      theirGroundLabel, ourRoundedLabel, theirRoundedLabel, ourSumLabel, theirSumLabel;

  void Awake() override;
  void ShowRoundResults(int32_t ourPoints, int32_t theirPoints, bool weBought, bool sun,
                        int32_t multiplier, int32_t ourGround, int32_t theirGround,
                        const ProjectsList& ourProjects, const ProjectsList& theirProjects,
                        int32_t ourRoundedPoints, int32_t theirRoundedPoints, bool usBelote,
                        bool themBelote, int32_t ourSum, int32_t theirSum, bool contractFailed);
  // Hidden again (alpha 0).
  void Hide();
  bool IsShown() const;

  // The contract's title: "(" + kind + the double factor's suffix + ")".
  static std::string ContractTitle(bool sun, int32_t multiplier);
  // A team's text for project row `row`: a project and its score, Baloot after the last
  // project, or nothing.
  static std::string ProjectRowText(const ProjectsList& projects, bool belote, size_t row);

 private:
  void FindLabels();
  bool _labelsFound = false;
};
