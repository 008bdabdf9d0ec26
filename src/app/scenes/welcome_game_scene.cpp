/*
 * Builds the ordinary table scene with a tutorial gameplay manager and then adds the tutorial's
 * own pieces around it. BuildWelcomeGameScene looks up the manager and the table's hud after the
 * scene is built, and hangs the script panel, the card-play choice and the host's end dialogue
 * under the hud's parent. Each piece is stored in a field of the manager or of the menu that uses
 * it. The order counts: the table comes first, the account popups before the search for the
 * change-name popup, and the layer pass over the whole tree last.
 */
#include <string>

#include "account/account_popups.h"
#include "app/scenes/scenes.h"
#include "app/templates/templates.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "foundation/arabic_helper.h"
#include "progression/rewards_anim_menu.h"
#include "table/ui_game_play_manager.h"
#include "table/win_lose_menu.h"
#include "tutorial/end_game_vizudo_menu.h"
#include "tutorial/vizudo_welcome_menu.h"
#include "tutorial/welcome_gamplay_manager.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace app::scenes {

namespace {

using engine::GameObject;
using engine::Transform;

constexpr int kUiLayer = 5;

// Sets the layer on this one object only; children made by the templates get theirs in the final
// pass of BuildWelcomeGameScene.
GameObject* UiObject(const std::string& name, Transform& parent, engine::Vector3 local = {}) {
  GameObject* object = GameObject::Create(name, &parent);
  object->SetLayer(kUiLayer);
  object->transform().SetLocalPosition(local);
  return object;
}

ui::Label* TermLabel(Transform& parent, const std::string& name, const std::string& term,
                     int depth) {
  ui::Label* label = templates::AddTermLabel(parent, name, depth);
  ArabicHelper::AssignKeyToLabel(label, term);
  return label;
}

// An empty term gives a button without any text. The label sits one depth above its button, so a
// button at 67 has its text at 68.
ui::Button* TermButton(Transform& parent, const std::string& name, const std::string& term,
                       engine::Vector3 local, int depth) {
  ui::Button* button = templates::AddButton(parent, name, depth);
  button->gameObject().SetLayer(kUiLayer);
  button->transform().SetLocalPosition(local);
  // The collider is resized only if the template gave the button one. The size is in the same
  // small units as the positions used here, where a button may sit at x 0.9.
  if (auto* box = button->gameObject().GetComponent<ui::BoxCollider>())
    box->size = {0.4f, 0.12f, 0.05f};
  if (!term.empty()) TermLabel(button->transform(), "Text", term, depth + 1);
  return button;
}

// A full-screen tap area that advances a conversation.
ui::Button* FullScreenButton(Transform& parent, const std::string& name, int depth) {
  // The tap area lies at z -0.05 and the small buttons near it at -0.1, with a higher depth as
  // well: b_alreadyOldUser has 67 against 65 here. The two therefore do not share a plane where
  // they overlap.
  GameObject* object = UiObject(name, parent, {0, 0, -0.05f});
  object->AddComponent<ui::Sprite>()->depth = depth;
  auto* box = object->AddComponent<ui::BoxCollider>();
  box->coversScreen = true;
  box->size = {4, 3, 0.01f};
  return object->AddComponent<ui::Button>();
}

// Puts the panel and the menu component on the same object and returns the component, whose fields
// the caller then fills.
template <class M>
M* TableMenu(Transform& parent, const std::string& name, int depth) {
  GameObject* object = UiObject(name, parent, {0, 0, -0.9f});
  object->AddComponent<ui::Panel>()->depth = depth;
  return object->AddComponent<M>();
}

// The host's dialogue after the first welcome game: the comment and the naming, the
// welcome by name, the reward, or the welcome back.
EndGameVizudoMenu* BuildEndGameVizudoMenu(Transform& uiRoot, UIGamePlayManager* hud) {
  // Depth 54 puts the dialogue above the card-play choice at 50 and the script panel at 40.
  auto* menu = TableMenu<EndGameVizudoMenu>(uiRoot, "EndGameVizudoMenu", 54);
  Transform& t = menu->transform();
  templates::AddScreenCatcher(t, "Background", 64);
  GameObject* host = UiObject("t_vizudoCharacter", t, {-1.2f, -0.2f});
  host->AddComponent<ui::Sprite>()->spriteName = "vizudo_character";
  menu->t_vizudoCharacter = host;

  GameObject* part1 = UiObject("DialoguePart1", t);
  menu->dialoguePart1 = part1;
  // The term key is read from the menu's own field, so the component has to exist with that field
  // set before the label is made.
  menu->l_dialoguePart1Note =
      TermLabel(part1->transform(), "l_dialoguePart1Note", menu->dialoguePart1TextKey, 66);
  menu->b_fullScreenNextPart1 = FullScreenButton(part1->transform(), "b_fullScreenNextPart1", 65);
  menu->b_alreadyOldUser = TermButton(part1->transform(), "b_alreadyOldUser",
                                      "WTUT_ALREADY_HAVE_ACCOUNT", {0.9f, -0.75f, -0.1f}, 67);

  GameObject* part2 = UiObject("DialoguePart2", t);
  menu->dialoguePart2 = part2;
  // No term is assigned to this label, unlike the note of part 1; the same goes for the
  // welcome-back note below.
  menu->l_welcomeNote = templates::AddTermLabel(part2->transform(), "l_welcomeNote", 66, true);
  menu->b_fullScreenNextPart2 = FullScreenButton(part2->transform(), "b_fullScreenNextPart2", 65);

  GameObject* part11 = UiObject("DialoguePart11", t);
  menu->dialoguePart11 = part11;
  menu->l_welcomeBackNote =
      templates::AddTermLabel(part11->transform(), "l_welcomeBackNote", 66, true);
  menu->b_fullScreenNextPart11 =
      FullScreenButton(part11->transform(), "b_fullScreenNextPart11", 65);

  // The reward: the game's own rewards menu; its continue button is the third step's next.
  menu->gameCongratsMenu = AddRewardsAnimMenu(uiRoot, "VizudoRewardsMenu", true);
  menu->b_fullScreenNextPart3 = menu->gameCongratsMenu->b_continue;
  // The table's own win/lose screen is shared with this menu instead of being built a second time.
  if (hud) menu->winLoseMenu = hud->winLoseScreen;
  return menu;
}

}  // namespace

// The welcome game's table: the online table with the welcome game's gameplay manager and
// its script's pieces: the host's bubble, the next and skip buttons, the note of the
// pass-only stage, the card-play choice, the exit of a replay and the host's dialogue at
// the end (with the change-name popup it opens).
void BuildWelcomeGameScene() {
  // The callback creates the manager, and the code after this call finds it by type. If the
  // callback had not run by then, the search would find nothing and the tutorial pieces would be
  // skipped.
  BuildTableScene([] {
    auto* gameplay =
        GameObject::Create("GameplayManager", nullptr)->AddComponent<WelcomeGamplayManager>();
    // The button keeps a reference and asks it for the manager at each press, so a press does
    // nothing when the reference yields null.
    engine::Ref<BaseGameplayManager> table(gameplay);
    AddBackButton({[table] {
      if (BaseGameplayManager* manager = table.get()) manager->LeaveGame();
    }});
  });
  auto* gameplay = engine::FindObjectOfType<WelcomeGamplayManager>(true);
  UIGamePlayManager* hud = engine::FindObjectOfType<UIGamePlayManager>(true);
  // Without a manager, a hud or a parent for the hud, the function stops here and leaves the plain
  // table as it was built.
  if (!gameplay || !hud) return;
  Transform* uiRoot = hud->transform().parent();
  if (!uiRoot) return;

  // The script is a sibling of the hud under the same parent, not a child of it.
  GameObject* script = UiObject("WelcomeScript", *uiRoot, {0, 0, -0.7f});
  script->AddComponent<ui::Panel>()->depth = 40;
  Transform& s = script->transform();

  GameObject* bubble = UiObject("VizudoDialogue", s, {0, 0.35f});
  bubble->AddComponent<ui::Panel>()->depth = 41;
  TermLabel(bubble->transform(), "Text", "WTUT_VIZUDO_LINE", 42);
  gameplay->_vizudoDialogue = bubble->AddComponent<UI_DisplayVizudoDialogue>();

  GameObject* note = UiObject("CantTakeSunNote", s, {0, -0.45f});
  gameplay->CantTakeSunNote = TermLabel(note->transform(), "Text", "WTUT_CANT_TAKE_SUN", 42);

  // Depth 40 keeps the tap area below the bubble's text at 42 and the skip button at 43, which
  // share this parent.
  gameplay->b_fullScreenNext = FullScreenButton(s, "b_fullScreenNext", 40);
  TermLabel(gameplay->b_fullScreenNext->transform(), "Text", "TUT_NEXT", 41)
      ->transform()
      .SetLocalPosition({1.2f, -0.5f, 0});
  gameplay->b_skip = TermButton(s, "b_skip", "WTUT_SKIP", {1.5f, 0.92f, -0.1f}, 43);
  // Leaving uses the hud's existing button, so no second exit button is made.
  gameplay->b_exitGame = hud->b_leave;

  auto* choice = TableMenu<CardPlayOptionsMenu>(*uiRoot, "CardPlayOptionsMenu", 50);
  Transform& c = choice->transform();
  // The catcher has the lowest depth in this menu, under the title at 51 and the two option
  // buttons at 52.
  templates::AddScreenCatcher(c, "Background", 50);
  TermLabel(c, "Title", "WTUT_CARD_PLAY_CHOICE", 51)->transform().SetLocalPosition({0, 0.3f, 0});
  choice->b_cardTapOption =
      TermButton(c, "b_cardTapOption", "TUT_CARD_TAP_OPTION", {-0.4f, -0.1f, -0.1f}, 52);
  choice->b_cardDragOption =
      TermButton(c, "b_cardDragOption", "TUT_CARD_DRAG_OPTION", {0.4f, -0.1f, -0.1f}, 52);
  gameplay->cardPlayOptionsMenu = choice;

  // Has to come before the search for ChangeNamePopup below, which can only find a popup that
  // already exists.
  AddAccountPopups(*uiRoot);
  EndGameVizudoMenu* end = BuildEndGameVizudoMenu(*uiRoot, hud);
  end->changeNameMenu = engine::FindObjectOfType<ChangeNamePopup>(true);
  // Stays while the change-name popup (above this menu) is open.
  end->b_later = TermButton(end->transform(), "b_later", "CMN_LATER", {1.4f, -0.75f, -0.1f}, 67);
  gameplay->_endGameVizudoMenu = end;

  // Runs last so that it reaches every object now under the parent, including labels and menus
  // whose builders set no layer themselves. An object added after this pass has to set its own
  // layer. The visitor receives const references, hence the cast.
  uiRoot->gameObject().Visit(true, [](const GameObject& object) {
    const_cast<GameObject&>(object).SetLayer(kUiLayer);
    return true;
  });
}

}  // namespace app::scenes
