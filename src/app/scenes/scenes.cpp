/*
 * Holds the set-up the scenes share: the first scene's settings, the table of scene builders, the
 * UI root with its input blocker, and the menus common to several scenes. RegisterAll must run
 * before a scene is loaded by name or index, and the settings must be filled before the first
 * scene is built. AddUIRoot returns the transform under which AddSharedMenus and the other screen
 * functions place their objects.
 */
#include "app/scenes/scenes.h"

#include "app/templates/templates.h"
#include "engine/scene_manager.h"
#include "extras/dev_options_menu.h"
#include "extras/rate_us_popup.h"
#include "foundation/scenes.h"
#include "foundation/ui_ngui_blocker.h"
#include "foundation/ui_root.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace app::scenes {

// The one instance is created on the first call and lives until the program ends. Callers get a
// reference, so what one of them writes is what later ones read.
InitSceneSettings& Settings() {
  static InitSceneSettings settings;
  return settings;
}

// Each call ties a scene's name and number to its builder, which is passed as a function and not
// run here. Both come from the Scenes enum, so renumbering its values changes the build indices,
// and a new scene needs its own entry here to be loadable.
void RegisterAll() {
  engine::SceneManager::RegisterScene(std::string(EnumToString(Scenes::InitScene)),
                                      static_cast<int>(Scenes::InitScene), BuildInitScene);
  engine::SceneManager::RegisterScene(std::string(EnumToString(Scenes::LoadingScene)),
                                      static_cast<int>(Scenes::LoadingScene), BuildLoadingScene);
  engine::SceneManager::RegisterScene(std::string(EnumToString(Scenes::GameScene)),
                                      static_cast<int>(Scenes::GameScene), BuildGameScene);
  engine::SceneManager::RegisterScene(std::string(EnumToString(Scenes::ArenaGameScene)),
                                      static_cast<int>(Scenes::ArenaGameScene),
                                      BuildArenaGameScene);
  engine::SceneManager::RegisterScene(std::string(EnumToString(Scenes::LeaguesGameScene)),
                                      static_cast<int>(Scenes::LeaguesGameScene),
                                      BuildLeaguesGameScene);
  engine::SceneManager::RegisterScene(std::string(EnumToString(Scenes::CupGameScene)),
                                      static_cast<int>(Scenes::CupGameScene), BuildCupGameScene);
  engine::SceneManager::RegisterScene(std::string(EnumToString(Scenes::WelcomeGameScene)),
                                      static_cast<int>(Scenes::WelcomeGameScene),
                                      BuildWelcomeGameScene);
  engine::SceneManager::RegisterScene(std::string(EnumToString(Scenes::TutorialScene)),
                                      static_cast<int>(Scenes::TutorialScene), BuildTutorialScene);
  engine::SceneManager::RegisterScene(std::string(EnumToString(Scenes::MenuScene)),
                                      static_cast<int>(Scenes::MenuScene), BuildMenuScene);
  engine::SceneManager::RegisterScene(std::string(EnumToString(Scenes::MenuSceneUGUI)),
                                      static_cast<int>(Scenes::MenuSceneUGUI), BuildMenuSceneUGUI);
  engine::SceneManager::RegisterScene(std::string(EnumToString(Scenes::ConnectionScene)),
                                      static_cast<int>(Scenes::ConnectionScene),
                                      BuildConnectionScene);
  engine::SceneManager::RegisterScene(std::string(EnumToString(Scenes::MaintenanceScene)),
                                      static_cast<int>(Scenes::MaintenanceScene),
                                      BuildMaintenanceScene);
}

engine::Transform& AddUIRoot(const std::string& name) {
  engine::GameObject* root = engine::GameObject::Create(name);
  root->AddComponent<UIRoot>();
  root->AddComponent<ui::Panel>()->depth = 0;
  engine::GameObject* blocker = engine::GameObject::Create("NGUIBlocker", &root->transform());
  auto* panel = blocker->AddComponent<ui::Panel>();
  // Over the quests menu at 20, but under the shared popups at 60 to 62, which thus stay usable
  // while the blocker is up.
  panel->depth = 40;
  // Starts transparent, though the object is active.
  panel->alpha = 0;
  // The catcher is made before the blocker component, which therefore finds it in place when it is
  // added.
  templates::AddScreenCatcher(blocker->transform(), "Catcher", 0);
  blocker->AddComponent<UI_NGUIBlocker>();
  return root->transform();
}

namespace {

// Gives a menu its panel and a full-screen background that catches clicks meant for what lies
// below. The caller adds the menu component and its widgets to the returned object.
engine::GameObject& MenuObject(engine::Transform& parent, const std::string& name, int depth) {
  engine::GameObject* g = engine::GameObject::Create(name, &parent);
  g->AddComponent<ui::Panel>()->depth = depth;
  templates::AddScreenCatcher(g->transform(), "Background", 0);
  return *g;
}

ui::Toggle* AddToggle(engine::Transform& parent, const std::string& name, int group = 0) {
  engine::GameObject* g = engine::GameObject::Create(name, &parent);
  g->AddComponent<ui::Sprite>()->depth = 10;
  // The toggle needs a collider to receive clicks; the sprite alone only draws.
  g->AddComponent<ui::BoxCollider>();
  auto* toggle = g->AddComponent<ui::Toggle>();
  toggle->group = group;
  // Lets a toggle be switched off again with none left on. The toggles below all keep the default
  // group 0, so each is an independent check box.
  toggle->optionCanBeNone = true;
  return toggle;
}

}  // namespace

// Each block builds one menu, with its own scope so that the short names can be reused. The depths
// 60, 61 and 62 stack the feedback form over the rating prompt, and the developer options over
// both.
void AddSharedMenus(engine::Transform& uiRoot) {
  {
    engine::GameObject& g = MenuObject(uiRoot, "RateUsPopup", 60);
    auto* popup = g.AddComponent<RateUsPopup>();
    popup->l_content = templates::AddTermLabel(g.transform(), "Content", 5);
    engine::GameObject* stars = engine::GameObject::Create("Stars", &g.transform());
    // Stars are added in ascending order, so the list index is one less than the star's number:
    // "Star1" is at index 0 and "Star5" at index 4.
    for (int i = 1; i <= 5; ++i)
      popup->tog_stars.push_back(AddToggle(stars->transform(), "Star" + std::to_string(i)));
    popup->tog_dontAskAgain = AddToggle(g.transform(), "DontAskAgain");
    popup->b_submit = templates::AddButton(g.transform(), "Submit", 10);
    popup->b_later = templates::AddButton(g.transform(), "Later", 10);
  }
  {
    engine::GameObject& g = MenuObject(uiRoot, "RatingFeedbackPopup", 61);
    auto* popup = g.AddComponent<RatingFeedbackPopup>();
    engine::GameObject* input = engine::GameObject::Create("Issue", &g.transform());
    input->AddComponent<ui::Sprite>()->depth = 6;
    input->AddComponent<ui::BoxCollider>();
    auto* field = input->AddComponent<ui::InputField>();
    // Caps the length of the issue text at 500 characters.
    field->characterLimit = 500;
    // The field shows its text through this label, which sits one depth above the field's sprite
    // at 6.
    field->label = templates::AddPlainLabel(input->transform(), "Label", 7);
    popup->tf_issueInput = field;
    popup->b_sendFeedBack = templates::AddButton(g.transform(), "Send", 10);
    popup->b_closeFromAnyWhere = templates::AddButton(g.transform(), "Close", 10);
  }
  {
    engine::GameObject& g = MenuObject(uiRoot, "DevOptionsMenu", 62);
    auto* menu = g.AddComponent<Testing::DevOptionsMenu>();
    menu->tog_ahwa = AddToggle(g.transform(), "ForceAhwa");
    engine::GameObject* deck = engine::GameObject::Create("Deck", &g.transform());
    auto* list = deck->AddComponent<Testing::PopupList>();
    list->items = {"Default", "Sequences", "Projects", "Sawa"};
    // Must be one of the items above, so that the list starts on an entry it really offers.
    list->value = "Default";
    menu->deckList = list;
    menu->tog_fastAIPlay = AddToggle(g.transform(), "FastAIPlay");
    menu->tog_fastForcePlay = AddToggle(g.transform(), "FastForcePlay");
    menu->tog_disableAfkKick = AddToggle(g.transform(), "DisableAfkKick");
    menu->tog_testGameRewards = AddToggle(g.transform(), "TestGameRewards");
    ui::Button* save = templates::AddButton(g.transform(), "Save", 10);
    // The save button is not handed to the menu as a field, so its click is wired here, with the
    // menu passed along as the first argument. The close button below goes the other way: it is
    // stored in the menu and gets no handler here.
    save->onClick->Add(
        menu, [menu] { menu->SaveOptions(); }, "SaveOptions");
    menu->b_closeFromAnyWhere = templates::AddButton(g.transform(), "Close", 10);
  }
}

}  // namespace app::scenes
