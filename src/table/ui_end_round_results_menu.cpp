/*
 * Fills and shows the score breakdown of a finished round. ShowRoundResults finds the labels on
 * first use, writes both team columns, then the project rows, and reveals the panel last.
 * Visibility is only the panel's alpha, which Awake and Hide set to 0, so the object itself is
 * never switched off here. Labels that are missing are skipped rather than treated as errors.
 */
#include "table/ui_end_round_results_menu.h"

#include <algorithm>
#include <string>

#include "data/enum_names.h"
#include "foundation/arabic_fixer.h"
#include "foundation/arabic_helper.h"
#include "ui/layout.h"
#include "ui/widget.h"

namespace {

void Write(ui::Label* label, const std::string& text) {
  if (label) label->SetText(text);
}

ui::Label* LabelAt(engine::Transform* root, const std::string& path) {
  engine::Transform* found = root ? root->Find(path) : nullptr;
  return found ? found->gameObject().GetComponent<ui::Label>() : nullptr;
}

}  // namespace

void UIEndRoundResultsMenu::Awake() {
  if (!p_EndRoundResaults) p_EndRoundResaults = gameObject().GetComponent<ui::Panel>();
  if (p_EndRoundResaults) p_EndRoundResaults->alpha = 0;
}

void UIEndRoundResultsMenu::FindLabels() {
  // The search runs once, even if some labels were not found. Fields already assigned are kept,
  // since the lambda below fills only empty ones.
  if (_labelsFound) return;
  _labelsFound = true;
  engine::Transform* content = transform().Find("TableContent");
  auto set = [&](engine::Ref<ui::Label>& field, const char* path) {
    if (!field) field = LabelAt(content, path);
  };
  set(ourTitle, "Players/Us");
  set(theirTitle, "Players/Them");
  set(ourPointsLabel, "Row Grid/Row1/Grid/team2");
  set(theirPointsLabel, "Row Grid/Row1/Grid/team1");
  set(ourGroundLabel, "Row Grid/Row2/Grid/team2");
  set(theirGroundLabel, "Row Grid/Row2/Grid/team1");
  set(ourSumLabel, "Row Grid/Row8/Grid/team2");
  set(theirSumLabel, "Row Grid/Row8/Grid/team1");
  set(ourRoundedLabel, "Row9/Grid/team2");
  set(theirRoundedLabel, "Row9/Grid/team1");
}

std::string UIEndRoundResultsMenu::ContractTitle(bool sun, int32_t multiplier) {
  std::string kind = sun ? " صن ☀️ " : "حكم";
  // Only factors 2 to 5 add a suffix; a plain contract with factor 1 shows just its kind in
  // brackets.
  switch (multiplier) {
    case 2:
      kind += " دبل";
      break;
    case 3:
      kind += " ثرى";
      break;
    case 4:
      kind += " فور";
      break;
    case 5:
      kind += " ☕️قهوة ";
      break;
    default:
      break;
  }
  return "(" + kind + ")";
}

std::string UIEndRoundResultsMenu::ProjectRowText(const ProjectsList& projects, bool belote,
                                                  size_t row) {
  // With two projects and Baloot, rows 0 and 1 show the projects, row 2 shows Baloot with 20, and
  // row 3 is empty.
  if (row < projects.size()) {
    const Project& p = projects[row];
    const std::string name(EnumToString(p.Type));
    const auto& dict = ArabicHelper::GamePlayDict();
    const auto term = dict.find(name);
    // A type without a dictionary entry shows its enum name instead of a blank.
    const std::string word = term != dict.end() ? term->second : name;
    return ArabicFixer::Fix(word) + " " + std::to_string(p.Score());
  }
  if (row == projects.size() && belote) return ArabicFixer::Fix("بلوت") + " " + std::to_string(20);
  return {};
}

void UIEndRoundResultsMenu::ShowRoundResults(int32_t ourPoints, int32_t theirPoints, bool weBought,
                                             bool sun, int32_t multiplier, int32_t ourGround,
                                             int32_t theirGround, const ProjectsList& ourProjects,
                                             const ProjectsList& theirProjects,
                                             int32_t ourRoundedPoints, int32_t theirRoundedPoints,
                                             bool usBelote, bool themBelote, int32_t ourSum,
                                             int32_t theirSum, bool contractFailed) {
  FindLabels();
  const std::string title = ContractTitle(sun, multiplier);
  // Only the team that bought the contract carries the title. It is joined before Fix, so the
  // whole phrase is shaped as one text.
  Write(ourTitle.get(), ArabicFixer::Fix(weBought ? "نحن" + title : std::string("نحن")));
  Write(theirTitle.get(), ArabicFixer::Fix(!weBought ? "هم" + title : std::string("هم")));
  Write(ourPointsLabel.get(), std::to_string(ourPoints));
  Write(theirPointsLabel.get(), std::to_string(theirPoints));
  Write(ourGroundLabel.get(), std::to_string(ourGround));
  Write(theirGroundLabel.get(), std::to_string(theirGround));
  Write(ourRoundedLabel.get(), std::to_string(ourRoundedPoints));
  Write(theirRoundedLabel.get(), std::to_string(theirRoundedPoints));
  // The won or lost marker likewise stands only before the buying team's sum.
  const std::string marker = ArabicFixer::Fix(contractFailed ? "(خسرانه) " : "(كسبانه)");
  Write(ourSumLabel.get(), (weBought ? marker : std::string()) + std::to_string(ourSum));
  Write(theirSumLabel.get(), (!weBought ? marker : std::string()) + std::to_string(theirSum));

  const size_t ourCount = ourProjects.size(), theirCount = theirProjects.size();
  for (size_t i = 0; i < projectsRowsUIItems.size(); ++i) {
    auto& row = projectsRowsUIItems[i];
    Write(row.team2ProjectLabel.get(), ProjectRowText(ourProjects, usBelote, i));
    Write(row.team1ProjectLabel.get(), ProjectRowText(theirProjects, themBelote, i));
    // One row more than the longer project list stays active, leaving room for Baloot: with 2 and
    // 1 projects, rows 0 to 2 are on. With no projects, row 0 remains.
    if (row.rowGO) row.rowGO->SetActive(i <= std::max(ourCount, theirCount));
  }
  // The grid is laid out after the rows are switched on or off, so it arranges the final set.
  if (g_RoundResultsRowsGrid) g_RoundResultsRowsGrid->Reposition();
  if (p_EndRoundResaults) p_EndRoundResaults->alpha = 1;
}

void UIEndRoundResultsMenu::Hide() {
  if (p_EndRoundResaults) p_EndRoundResaults->alpha = 0;
}

bool UIEndRoundResultsMenu::IsShown() const {
  // Alpha is a float, so a midpoint is tested rather than equality with 1.
  return p_EndRoundResaults && p_EndRoundResaults->alpha > 0.5f;
}
