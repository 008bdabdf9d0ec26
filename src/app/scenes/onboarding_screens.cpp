/*
 * Builds four onboarding menus under the UI root and links them to each other, while their
 * behaviour stays in the menu classes. Menus and dialogues alike begin as panels with alpha 0, so
 * building them shows nothing. The home menu is the entry point: it holds the three steps and
 * points to the play-now and cups menus, and the cups menu in turn points to the leagues menu.
 * Only the home menu is put on the queue, so the others are reached through these pointers.
 */
#include <string>

#include "app/scenes/scenes.h"
#include "app/templates/templates.h"
#include "engine/game_object.h"
#include "foundation/arabic_helper.h"
#include "foundation/home_menu.h"
#include "foundation/priority_menus_displayer.h"
#include "tutorial/onboarding_home_menu.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace app::scenes {

namespace {

using engine::GameObject;
using engine::Transform;
using Onboarding::OnboardingScreenPart;

// The template hands its label back through the out pointer, and the key is then attached to that
// label.
ui::Button* TermButton(Transform& parent, const std::string& name, const std::string& key) {
  ui::Label* label = nullptr;
  ui::Button* button = templates::AddButton(parent, name, 10, &label);
  ArabicHelper::AssignKeyToLabel(label, key);
  return button;
}

// A step's dialogue: the helper's text, its next button and (with `skip`) its skip button.
OnboardingScreenPart Part(Transform& parent, const std::string& name, const std::string& key,
                          int depth, bool next, bool skip) {
  GameObject* object = GameObject::Create(name, &parent);
  auto* panel = object->AddComponent<ui::Panel>();
  panel->depth = depth;
  // Invisible but still active: the object is not switched off, so showing the dialogue is a
  // matter of raising alpha.
  panel->alpha = 0;
  auto* dialogue = object->AddComponent<Menu>();
  ArabicHelper::AssignKeyToLabel(templates::AddTermLabel(object->transform(), "Text", 5), key);
  OnboardingScreenPart part;
  part.Dialogue = engine::Ref<Menu>(dialogue);
  // Without `next` or `skip` no button object is made, and that field of the part keeps its
  // default value.
  if (next) part.NextButton = TermButton(object->transform(), "Next", "TUT_NEXT");
  // "Later", as the home screen's other offers say it.
  if (skip) part.SkipButton = TermButton(object->transform(), "Skip", "CMN_LATER");
  return part;
}

// The panel is added and set up before M, so M is attached to an object that already has its
// invisible panel.
template <class M>
M* OnboardingMenu(Transform& parent, const std::string& name, int depth) {
  GameObject* object = GameObject::Create(name, &parent);
  auto* panel = object->AddComponent<ui::Panel>();
  panel->depth = depth;
  panel->alpha = 0;
  return object->AddComponent<M>();
}

// Looks at direct children only and returns the first match, or null when there is none.
GameObject* ChildNamed(Transform& parent, const std::string& name) {
  for (Transform* child : parent.children())
    if (child->gameObject().name() == name) return &child->gameObject();
  return nullptr;
}

}  // namespace

// The onboarding of the main menu: the home steps (the last two point at the leagues and
// play-now buttons), the play-now step, and the cups and leagues screens. The home
// onboarding joins the home screen's queue after the welcome game's invitation.
void AddOnboardingScreens(Transform& uiRoot, HomeMenu* home, PriorityMenusDisplayer* queue) {
  auto* menu = OnboardingMenu<Onboarding::OnboardingHomeMenu>(uiRoot, "OnboardingHomeMenu", 37);
  Transform& m = menu->transform();
  GameObject* helper = GameObject::Create("HappyHelper", &m);
  helper->AddComponent<ui::Sprite>()->spriteName = "helper_happy";
  menu->goHappyHelper = helper;
  const char* steps[] = {"MMO_HOME_S1", "MMO_HOME_S2", "MMO_HOME_S3"};
  // Runs parallel to `steps`; a new step needs an entry in both arrays and a higher loop bound.
  // For i = 1 the part is "Step_2" with the text MMO_HOME_S2, pointing at "Leagues".
  const char* targets[] = {nullptr, "Leagues", "PlayNow"};
  for (int i = 0; i < 3; ++i) {
    OnboardingScreenPart part =
        Part(m, std::string("Step_") + std::to_string(i + 1), steps[i], 38, true, true);
    if (targets[i] && home) {
      part.PointsAtTarget = true;
      // The lookup happens once, here, so the home screen's buttons must already exist under
      // exactly these names.
      part.Target = ChildNamed(home->transform(), targets[i]);
    }
    menu->OnboardingScreenParts.push_back(std::move(part));
  }

  auto* playNow = OnboardingMenu<Onboarding::OnboardingPlayNow>(uiRoot, "OnboardingPlayNow", 39);
  playNow->roomTicketPart =
      Part(playNow->transform(), "RoomTicket", "MMO_PLAY_NOW", 40, false, true);
  // Placed under the menu itself and not under the ticket dialogue, so the dialogue's alpha does
  // not govern it.
  playNow->b_forcedClick = TermButton(playNow->transform(), "PlayLeagues", "MMO_PLAY_LEAGUES");
  menu->playNowOnboarding = playNow;

  auto* leagues = OnboardingMenu<Onboarding::OnboardingLeagues>(uiRoot, "OnboardingLeagues", 41);
  leagues->leaguesGamePlay =
      Part(leagues->transform(), "LeaguesGamePlay", "MMO_LEAGUES", 42, false, true);
  leagues->b_StartLeaguesGame =
      TermButton(leagues->transform(), "StartLeaguesGame", "MMO_PLAY_LEAGUES");
  // Comes after the leagues menu because it keeps a pointer to it.
  auto* cups = OnboardingMenu<Onboarding::OnboardingTornaments>(uiRoot, "OnboardingTornaments", 41);
  cups->leaguesPart = Part(cups->transform(), "LeaguesPart", "MMO_CUPS", 42, true, true);
  cups->onboardingLeaguesMenu = leagues;
  menu->tornamentsOnboarding = cups;

  // Without a queue the menus are still built and linked; they are just not lined up for opening.
  if (!queue) return;
  MenuPriorityItem item;
  item.Key = "homeOnboarding";
  item.MenuComponent = engine::Ref<Menu>(menu);
  item.OpenDelay = 0;
  queue->MenuItems.push_back(item);
}

}  // namespace app::scenes
