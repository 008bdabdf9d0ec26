/*
 * Keeps one counter per project type and redraws the panel from those counters. Show clears the
 * selection, reveals the panel and lights the types on offer; each click then goes from the
 * button's object name to a type, changes the counters and rewrites the labels.
 * GetSelectedProjects turns the counters into a list for the caller. The per-type arrays share one
 * index, the type's number.
 */
#include "table/ui_projects_select.h"

#include <string>

#include "data/enum_names.h"
#include "foundation/tween_widgets.h"
#include "match/base_challenge_processor.h"
#include "match/lobby_logic.h"
#include "match/project.h"
#include "tutorial/onboarding_listners.h"
#include "ui/controls.h"
#include "ui/tweener.h"
#include "ui/widget.h"

void UI_ProjectsSelect::Awake() {
  for (size_t i = 0; i < typeButtons.size(); ++i) {
    if (!typeButtons[i]) continue;
    if (auto* button = typeButtons[i]->GetComponent<ui::Button>()) {
      engine::Transform* t = &typeButtons[i]->transform();
      button->onClick->Add(
          this, [this, t] { Increment_Project(t); }, "Increment_Project");
    }
  }
  Hide();
}

int32_t UI_ProjectsSelect::Total() const {
  int32_t total = 0;
  for (int32_t c : projectCounters) total += c;
  return total;
}

void UI_ProjectsSelect::Show(const ProjectsList& availProjects) {
  ResetSelectedProjects();
  if (w_projectsScreen) w_projectsScreen->SetActive(true);
  if (UI_RightPopupAnim* slide = cmp_RightAnim.get()) {
    // Each showing slides in from the start: the panel was switched off where it stood.
    if (ui::TweenPosition* tween = slide->twnPopup.get()) tween->ResetToBeginning();
    slide->AnimateToggle(true);
  }
  if (go_lockCardsArea) go_lockCardsArea->SetActive(true);
  HighlightAvailProjects(availProjects);
}

void UI_ProjectsSelect::Hide() {
  if (w_projectsScreen) w_projectsScreen->SetActive(false);
  if (go_lockCardsArea) go_lockCardsArea->SetActive(false);
}

bool UI_ProjectsSelect::IsShown() const {
  return w_projectsScreen && w_projectsScreen->activeInHierarchy();
}

void UI_ProjectsSelect::Increment_Project(engine::Transform* tType) {
  if (!tType) return;
  if (auto type = EnumParse<ProjectType>(tType->gameObject().name())) Increment_Project(*type);
}

// Repeated clicks on one type step its counter 0, 1, 2, 0, or 0, 1, 0 for Fourhundred. A click
// that would make a third selection clears all and starts again with the clicked type: with Sira 1
// and Fifty 1, clicking Hundred leaves only Hundred 1. A click therefore never takes the total
// above two.
void UI_ProjectsSelect::Increment_Project(ProjectType type) {
  // A negative type number becomes a huge size_t here, so the one bounds check rejects it as well.
  const auto i = size_t(EnumValueOf(type));
  if (i >= projectCounters.size()) return;
  int32_t& counter = projectCounters[i];
  if (counter > 1 || (type == ProjectType::Fourhundred && counter == 1)) {
    counter = 0;
  } else {
    // The counter refers into the array being filled, so it is 0 here too and ends at 1.
    if (Total() >= 2) projectCounters.fill(0);
    ++counter;
    // A step back to zero raises no event, nor does a type whose glow is off.
    if (projectsGlowEffects[i] && projectsGlowEffects[i]->activeSelf())
      CallSelectedGlowingProjectEvents(int32_t(i));
  }
  UpdateProjectCounters();
  UpdateTotalCountLabel();
}

std::vector<int32_t> UI_ProjectsSelect::GetSelectedProjects() const {
  const int32_t total = Total();
  if (total == 0 || total > 2) return {};
  std::vector<int32_t> selected;
  // Counters {1, 0, 1, 0} give {0, 2}, and {0, 2, 0, 0} give {1, 1}.
  for (size_t i = 0; i < projectCounters.size(); ++i)
    for (int32_t n = 0; n < projectCounters[i]; ++n) selected.push_back(int32_t(i));
  return selected;
}

void UI_ProjectsSelect::ResetSelectedProjects() {
  projectCounters.fill(0);
  UpdateProjectCounters();
  UpdateTotalCountLabel();
}

void UI_ProjectsSelect::HighlightAvailProjects(const ProjectsList& availProjects) {
  // All glows go off first, or those of the previous hand would stay lit.
  for (auto& glow : projectsGlowEffects)
    if (glow) glow->SetActive(false);
  for (const Project& p : availProjects) {
    const auto i = size_t(EnumValueOf(p.Type));
    if (i < projectsGlowEffects.size() && projectsGlowEffects[i])
      projectsGlowEffects[i]->SetActive(true);
  }
}

void UI_ProjectsSelect::UpdateProjectCounters() {
  for (size_t i = 0; i < projectCounters.size(); ++i) {
    if (goProjEnabledS[i]) goProjEnabledS[i]->SetActive(projectCounters[i] != 0);
    if (lL_projectsCounts[i]) lL_projectsCounts[i]->SetText(std::to_string(projectCounters[i]));
  }
}

void UI_ProjectsSelect::UpdateTotalCountLabel() {
  if (!l_totalCount) return;
  const int32_t total = Total();
  l_totalCount->SetText(std::to_string(total) + "/2");
  l_totalCount->color = total < 3 ? engine::Color::white() : engine::Color{1, 0, 0, 1};
}

// Without a challenge processor the event reports playNow, and without lobby data the tier of
// ticket 0.
void UI_ProjectsSelect::CallSelectedGlowingProjectEvents(int32_t) {
  auto* processor = BaseChallengeProcessor::Instance();
  const GameType type = processor ? processor->GameType() : GameType::playNow;
  int32_t ticket = 0;
  if (auto* logic = Gameplay::LobbyLogic::Instance())
    if (logic->LobbyInstance && logic->LobbyInstance->InstanceData)
      ticket = logic->LobbyInstance->InstanceData->TicketIndex;
  Onboarding::OnboardingListners::Instance()->OnGlowingProjectsSelected.Invoke(type,
                                                                               RoomTier(ticket));
}
