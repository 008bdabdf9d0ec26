#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "data/match_enums.h"
#include "engine/game_object.h"
#include "foundation/typed_events.h"

class UI_RightPopupAnim;
namespace ui {
class Label;
}

// The side panel in which the local player picks the projects to declare with the first
// card: one button per project type with its counter, the running total ("n/2") and a glow
// on the types the hand holds. The selection travels with the card as project type numbers.
class UI_ProjectsSelect : public engine::Component {
 public:
  static constexpr float kPopInStep = 0.2f;

  engine::Ref<engine::GameObject> w_projectsScreen;
  // By ProjectType (Sira, Fifty, Hundred, Fourhundred); each button's object is named
  // after its type.
  std::array<engine::Ref<engine::GameObject>, 4> typeButtons{};
  std::array<engine::Ref<ui::Label>, 4> lL_projectsCounts{};
  std::array<engine::Ref<engine::GameObject>, 4> goProjEnabledS{};
  std::array<engine::Ref<engine::GameObject>, 4> projectsGlowEffects{};
  engine::Ref<ui::Label> l_totalCount;
  engine::Ref<engine::GameObject> go_lockCardsArea;
  // The panel's slide in when it shows (optional).
  engine::Ref<UI_RightPopupAnim> cmp_RightAnim;
  std::array<int32_t, 4> projectCounters{};

  void Awake() override;
  void Show(const ProjectsList& availProjects);
  void Hide();
  bool IsShown() const;
  // Click handler of a type button: the type is the object's name.
  void Increment_Project(engine::Transform* tType);
  void Increment_Project(ProjectType type);
  // Each selected type's number once per count, in type order; empty when nothing or more
  // than two are selected.
  std::vector<int32_t> GetSelectedProjects() const;
  void ResetSelectedProjects();
  void HighlightAvailProjects(const ProjectsList& availProjects);
  void UpdateProjectCounters();
  void UpdateTotalCountLabel();
  void CallSelectedGlowingProjectEvents(int32_t projectIndex);

 private:
  int32_t Total() const;
};
