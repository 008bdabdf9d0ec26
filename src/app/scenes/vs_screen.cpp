/*
 * Builds the match waiting screen as a tree of objects in code and hands its parts to one VsMenu
 * component. The root carries an invisible panel, and under it come the labels, the cancel button,
 * the matchmaking group, the four seats with their tweens and a waiting overlay. Smaller
 * components such as VsMidObjects and the timer are wired as soon as their own pieces exist.
 * VsMenu is added last, when everything it must point to has been made.
 */
#include <string>

#include "app/scenes/scenes.h"
#include "app/templates/templates.h"
#include "engine/game_object.h"
#include "foundation/arabic_helper.h"
#include "foundation/timer.h"
#include "match/vs_menu.h"
#include "social/profile/ui_profile_holder.h"
#include "ui/animator.h"
#include "ui/controls.h"
#include "ui/tweener.h"
#include "ui/widget.h"

namespace app::scenes {

namespace {

using engine::GameObject;
using engine::Transform;

// The holder gets only a name label here; its other fields keep the component's defaults.
UI_ProfileHolder* Profile(Transform& parent, const std::string& name) {
  GameObject* g = GameObject::Create(name, &parent);
  auto* holder = g->AddComponent<UI_ProfileHolder>();
  holder->l_playerName = templates::AddPlainLabel(g->transform(), "Name", 6);
  return holder;
}

}  // namespace

void AddVsScreen() {
  GameObject* root = GameObject::Create("VsMenu");
  auto* panel = root->AddComponent<ui::Panel>();
  panel->depth = 80;
  // The root object stays active but is fully transparent, so the screen is built without being
  // seen.
  panel->alpha = 0;
  Transform& t = root->transform();
  templates::AddScreenCatcher(t, "Background", 0);

  ui::Label* title = templates::AddTermLabel(t, "Title", 5);
  ui::Label* starting = templates::AddTermLabel(t, "GameStarting", 5);
  ArabicHelper::AssignKeyToLabel(starting, "CMN_GAME_STARTING");
  ui::Label* tips = templates::AddTermLabel(t, "Tips", 5);
  // AddButton passes the button's text label back through this pointer, and the term key is then
  // assigned to it.
  ui::Label* cancelText = nullptr;
  ui::Button* cancel = templates::AddButton(t, "Cancel", 10, &cancelText);
  ArabicHelper::AssignKeyToLabel(cancelText, "CMN_CANCEL");

  GameObject* matchmaking = GameObject::Create("Matchmaking", &t);
  UI_ProfileHolder* avatar = Profile(matchmaking->transform(), "SmallAvatar");
  ui::Label* estimated =
      templates::AddTermLabel(matchmaking->transform(), "EstimatedTime", 5, true);
  GameObject* clock = GameObject::Create("ElapsedTime", &matchmaking->transform());
  ui::Label* clockLabel = templates::AddPlainLabel(clock->transform(), "Label", 5);
  auto* timer = clock->AddComponent<Timer>();
  timer->DisplayType = TimerDisplayType::DotsSeperated;
  timer->l_timer = clockLabel;

  GameObject* camera = GameObject::Create("LoadingCamera", &t);
  auto* shake = camera->AddComponent<ui::Animator>();

  GameObject* mid = GameObject::Create("MidObjects", &t);
  GameObject* vsWord = GameObject::Create("VS", &mid->transform());
  templates::AddPlainLabel(vsWord->transform(), "Text", 7)->SetText("VS");
  auto* vsTween = vsWord->AddComponent<ui::TweenScale>();
  vsTween->from = {0, 0, 0};
  vsTween->to = {1, 1, 1};
  vsTween->duration = 0.3f;
  // Disabled so that the word does not start to grow while the screen is still being built.
  vsTween->SetEnabled(false);
  GameObject* playersObject = GameObject::Create("Players", &mid->transform());
  auto* players = playersObject->AddComponent<VsPlayers>();
  std::array<engine::Ref<ui::Tweener>, 4> flyIns;
  for (int seat = 0; seat < 4; ++seat) {
    UI_ProfileHolder* holder = Profile(playersObject->transform(), "Seat" + std::to_string(seat));
    // The seat number indexes both this array and flyIns, so entry 2 of each belongs to the same
    // player.
    players->profiles[seat] = holder;
    auto* fly = holder->gameObject().AddComponent<ui::TweenPosition>();
    // Even seats come from the left and odd ones from the right: seats 0 and 2 start at x -600,
    // seats 1 and 3 at 600, and all four end at 0.
    fly->from = {seat % 2 == 0 ? -600.0f : 600.0f, 0, 0};
    fly->to = {0, 0, 0};
    fly->duration = 0.3f;
    fly->SetEnabled(false);
    flyIns[seat] = fly;
  }
  auto* midObjects = mid->AddComponent<VsMidObjects>();
  midObjects->cameraAnimator = shake;
  midObjects->vsTween = vsTween;
  midObjects->playerTweens = flyIns;

  GameObject* overlay = GameObject::Create("WaitingForTrickEndMenu", &t);
  // One above the root panel's 80, so the overlay lies over the whole screen when it is switched
  // on.
  overlay->AddComponent<ui::Panel>()->depth = 81;
  auto* background = overlay->AddComponent<ui::Texture>();
  auto* waiting = overlay->AddComponent<WaitingForTrickEndMenu>();
  waiting->backgroundTexture = background;
  overlay->SetActive(false);

  auto* vs = root->AddComponent<VsMenu>();
  vs->panel = panel;
  vs->b_cancel = cancel;
  vs->l_title = title;
  vs->l_gameStarting = starting;
  vs->l_tips = tips;
  vs->goMatchmaking = engine::Ref<GameObject>(matchmaking);
  vs->smallAvatar = avatar;
  vs->l_estimatedTime = estimated;
  vs->elapsedTimer = timer;
  vs->goLoadingCamera = engine::Ref<GameObject>(camera);
  vs->goMidObjects = engine::Ref<GameObject>(mid);
  vs->midObjects = midObjects;
  vs->players = players;
  vs->waitingForTrickEnd = waiting;
  // Hidden until a match flow input opens it.
  for (GameObject* g :
       {&starting->gameObject(), &tips->gameObject(), &cancel->gameObject(), matchmaking})
    g->SetActive(false);
}

}  // namespace app::scenes
