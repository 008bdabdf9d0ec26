/*
 * Assembles small interface pieces in code: status bars, button feedback, a background carousel,
 * tutorial pointers, loading effects and a whole home scene on canvases. Most of the public
 * functions take an object the caller already owns, add components to it and wire their fields.
 * BuildMenuSceneUGUI is the large one: it creates the shared menus, the home canvas, a static
 * layer above it and a bottom bar whose toggles each carry the menu they stand for. The private
 * helpers give these objects a uniform shape, and callers must add what a helper looks up, such as
 * a position tween, beforehand.
 */
#include <memory>
#include <string>
#include <vector>

#include "app/scenes/scenes.h"
#include "app/templates/templates.h"
#include "chat/topics/chat_topics_menu.h"
#include "engine/game_object.h"
#include "foundation/arabic_helper.h"
#include "foundation/button_behaviours.h"
#include "foundation/device_status_controller.h"
#include "foundation/grid_widgets.h"
#include "foundation/home_canvas.h"
#include "foundation/home_menu.h"
#include "foundation/menus_ref_cache.h"
#include "foundation/scene_widgets.h"
#include "foundation/scenes.h"
#include "foundation/tween_filled_scale.h"
#include "foundation/tween_widgets.h"
#include "foundation/ui_notif_num.h"
#include "foundation/widget_resizers.h"
#include "match/rooms_menus.h"
#include "social/profile/ui_frame.h"
#include "tutorial/tutorials_menu.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/tweener.h"
#include "ui/widget.h"

namespace app::scenes {

namespace {

using engine::GameObject;
using engine::Transform;

GameObject* Object(const std::string& name, Transform& parent) {
  return GameObject::Create(name, &parent);
}

// Adds a new sprite on each call without looking for one already there; AddLoadingSweep checks
// first for that reason.
ui::Sprite* SpriteOn(GameObject& g, const std::string& spriteName, int depth) {
  auto* sprite = g.AddComponent<ui::Sprite>();
  sprite->spriteName = spriteName;
  sprite->depth = depth;
  return sprite;
}

// One status-bar layout: the network, the battery (a filled sprite), the charging mark
// and the battery's percent.
GameObject* StatusBar(Transform& parent, const std::string& name, int depth) {
  // The icons lie one step above the panel, and the charging mark and percent one step higher: for
  // depth 60 that is 61 and 62, so the latter two are drawn over the battery.
  GameObject* g = Object(name, parent);
  g->AddComponent<ui::Panel>()->depth = depth;
  auto* bar = g->AddComponent<UI_DeviceStatusBar>();
  bar->s_network = SpriteOn(*Object("Network", g->transform()), "status_network_wifi", depth + 1);
  ui::Sprite* battery = SpriteOn(*Object("Battery", g->transform()), "status_battery", depth + 1);
  // A filled sprite can be drawn in part, which lets one picture show any battery level.
  battery->type = ui::SpriteType::Filled;
  bar->s_battery = battery;
  bar->s_charging = SpriteOn(*Object("Charging", g->transform()), "status_charging", depth + 2);
  bar->l_batteryPercent = templates::AddPlainLabel(g->transform(), "BatteryPercent", depth + 2);
  // Each bar starts switched off, so several can be built in the same place without showing
  // together.
  g->SetActive(false);
  return g;
}

// A canvas-toolkit button with a term label; clicks are blocked briefly and make a sound.
// `feedback` off for a button whose listeners are all replaced at times (the shared back).
ui::CanvasButton* CanvasButton(Transform& parent, const std::string& name, const std::string& key,
                               bool feedback = true) {
  GameObject* g = Object(name, parent);
  g->AddComponent<ui::Sprite>()->depth = 10;
  g->AddComponent<ui::BoxCollider>();
  auto* button = g->AddComponent<ui::CanvasButton>();
  // Both helpers are separate components on the button's object, so leaving them out does not
  // change how the button itself works.
  if (feedback) {
    g->AddComponent<UI_BtnPostClickBlockerUGUI>();
    g->AddComponent<ButtonSFXPlayerUGUI>()->SoundName = "ButtonClick";
  }
  // An empty key means no label object at all, as for the developer options button and the add
  // button of a currency.
  if (!key.empty())
    ArabicHelper::AssignKeyToLabel(templates::AddTermLabel(g->transform(), "Text", 11), key);
  return button;
}

// Puts the canvas, its group and the menu on one object. The order decides what covers what: home
// uses 1, the section menus 2 and the static layer 5.
template <class M>
M* CanvasMenu(Transform& parent, const std::string& name, int order) {
  GameObject* g = Object(name, parent);
  g->AddComponent<ui::Canvas>()->sortingOrder = order;
  g->AddComponent<ui::CanvasGroup>();
  return g->AddComponent<M>();
}

// The count label is created before UGI_NotifNum is added, and none of that component's fields is
// assigned here. The home canvas stores the returned badge; the static layer's badges are only
// attached to their buttons.
UGI_NotifNum* CanvasBadge(Transform& parent) {
  GameObject* g = Object("Badge", parent);
  g->AddComponent<ui::CanvasGroup>();
  g->AddComponent<ui::Sprite>()->depth = 12;
  templates::AddPlainLabel(g->transform(), "Count", 13);
  return g->AddComponent<UGI_NotifNum>();
}

// The add button is made with an empty key and so has no text. The holder is told its currency
// here, which is how the coins and gems holders differ.
UGI_CurrencyHolder* CurrencyHolder(Transform& parent, const std::string& name, Currency currency) {
  GameObject* g = Object(name, parent);
  auto* holder = g->AddComponent<UGI_CurrencyHolder>();
  holder->Currency = currency;
  holder->tmp_currAmount = templates::AddPlainLabel(g->transform(), "Amount", 11);
  holder->btn_currButton = CanvasButton(g->transform(), "Add", "");
  return holder;
}

}  // namespace

// Creates one controller with a default bar and a list of exceptions by scene. Each entry in the
// list holds the scene, its bar and a flag that says whether the bar is displayed there.
void AddStatusBars() {
  GameObject* g = GameObject::Create("DeviceStatusController");
  auto* controller = g->AddComponent<DeviceStatusController>();
  Transform& t = g->transform();
  controller->defaultStatusObject = StatusBar(t, "DefaultStatusBar", 60);
  // The table has its own compact bar; the maintenance screen shows none.
  controller->sceneStatusObjects.push_back(
      {Scenes::GameScene, engine::Ref<GameObject>(StatusBar(t, "GameStatusBar", 60)), true});
  // A bar is built even for the scene that shows none, so that its entry has an object to refer
  // to.
  GameObject* hidden = StatusBar(t, "MaintenanceStatusBar", 60);
  controller->sceneStatusObjects.push_back(
      {Scenes::MaintenanceScene, engine::Ref<GameObject>(hidden), false});
}

// Meant to be called once for a button, since each call adds another set of the three components.
void AddClickFeedback(ui::Button& button) {
  GameObject& g = button.gameObject();
  g.AddComponent<UI_BtnClickVibration>();
  g.AddComponent<UI_BtnPostClickBlocker>();
  g.AddComponent<ButtonSFXPlayer>()->SoundName = "ButtonClick";
}

// Builds the scrolling row, the arrows and the dots from one count. Item i, dot i and the sprite
// room_bg_i belong together, and the same index goes to Centre when the user pages. A count of 0
// leaves an empty grid and no dots, but the arrows are still made.
void AddBackgroundsCarousel(UI_RoomBgsOptions& backgrounds, int count) {
  Transform& b = backgrounds.transform();
  GameObject* view = Object("ScrollView", b);
  auto* panel = view->AddComponent<ui::Panel>();
  panel->depth = 24;
  panel->clipping = ui::Clipping::SoftClip;
  // The window is 600 wide and a cell 300, so a centred background is seen whole with up to 150 of
  // its neighbours on either side.
  panel->clipSize = {600, 300};
  view->AddComponent<ui::ScrollView>()->movement = ui::ScrollView::Movement::Horizontal;
  GameObject* gridObject = Object("Grid", view->transform());
  auto* grid = gridObject->AddComponent<ui::Grid>();
  grid->cellWidth = 300;
  grid->cellHeight = 300;
  grid->pivot = ui::Pivot::Left;
  for (int i = 0; i < count; ++i) {
    GameObject* item = Object("Bg_" + std::to_string(i), gridObject->transform());
    SpriteOn(*item, "room_bg_" + std::to_string(i), 25);
    item->AddComponent<ui::BoxCollider>();
    item->AddComponent<ui::DragScrollView>();
  }
  auto* centre = gridObject->AddComponent<ui::CenterOnChild>();
  centre->duration = 0.2f;
  auto* pager = gridObject->AddComponent<UI_GridMoveByButtons>();
  pager->disableArrowsOnScrolEnd = true;
  pager->nextButton = templates::AddButton(b, "NextBg", 26);
  pager->prevButton = templates::AddButton(b, "PrevBg", 26);
  GameObject* dots = Object("Dots", b);
  for (int i = 0; i < count; ++i) {
    GameObject* dot = Object("Dot_" + std::to_string(i), dots->transform());
    SpriteOn(*dot, "dot", 26);
    // Dots are appended in the order of the items, so a dot's place in the list is its page
    // number.
    pager->tog_pagesDots.emplace_back(dot->AddComponent<ui::Toggle>());
  }
  GameObject* mid = Object("Middle", view->transform());
  auto* magnifier = gridObject->AddComponent<Utilities::UI::CenterItemMagnifier>();
  // The magnifier works on this same grid, measured against a middle object that is a child of the
  // view and not of the moving grid.
  magnifier->g_items = grid;
  magnifier->midPivote = engine::Ref<Transform>(&mid->transform());
  // The factor falls from 1.2 at 0 to 1.0 at 300, which is the width of one cell; halfway, at 150,
  // it is 1.1.
  magnifier->resizeCurve = ui::AnimationCurve::Linear(0, 1.2f, 300, 1.0f);
  // Only the user's paging picks a background: the first centring on child 0 when the
  // carousel starts must not overwrite the room's own choice.
  auto userPaged = std::make_shared<bool>(false);
  // The handlers and the centre listener hold copies of one shared pointer, so they see the same
  // flag and keep it alive after this function returns. The flag is never set back to false: after
  // the first paging, every centre change is passed on.
  auto paged = [userPaged] { *userPaged = true; };
  pager->nextButton->onClick->Add(&backgrounds, paged, "UserPaged");
  pager->prevButton->onClick->Add(&backgrounds, paged, "UserPaged");
  view->GetComponent<ui::ScrollView>()->onDragFinished->Add(&backgrounds, paged, "UserPaged");
  // The listener tests this reference before use, so a centre change that arrives when it no
  // longer points to the options is ignored.
  engine::Ref<UI_RoomBgsOptions> options(&backgrounds);
  pager->OnCenterChanged.AddListener(
      &backgrounds,
      [options, userPaged](int32_t index) {
        if (*userPaged && options) options->Centre(index);
      },
      "Centre");
}

// Shows a plus on the button and keeps the counter hidden at first. Each click calls StartCounting
// on the component that holds both.
void AddInviteCountdown(ui::Button& invite) {
  GameObject& g = invite.gameObject();
  auto* countdown = g.AddComponent<UI_InviteFriendButton>();
  countdown->button = &invite;
  countdown->plusSprite = SpriteOn(*Object("Plus", g.transform()), "icon_plus", 12);
  ui::Label* counter = templates::AddPlainLabel(g.transform(), "Counter", 12);
  counter->gameObject().SetActive(false);
  countdown->counterLabel = counter;
  invite.onClick->Add(
      countdown, [countdown] { countdown->StartCounting(); }, "StartCounting");
}

// The gate sits on the input's object and gets both fields before CheckEmpty is called, since that
// check works on the field and the button together.
void AddEnableWhileText(ui::InputField& input, ui::Button& button) {
  auto* gate = input.gameObject().AddComponent<UI_InputFieldUpdateButton>();
  gate->inputF = &input;
  gate->button = &button;
  // It follows the typing; the field starts empty, so the button starts off.
  gate->CheckEmpty();
}

// Keeps a tween the component already has and otherwise takes the one on the panel. The panel
// therefore needs its TweenPosition before this call, or the field stays empty.
UI_RightPopupAnim* AddSidePanelSlide(GameObject& panel) {
  auto* slide = panel.AddComponent<UI_RightPopupAnim>();
  if (!slide->twnPopup) slide->twnPopup = panel.GetComponent<ui::TweenPosition>();
  return slide;
}

UI_HandPointer* AddHandPointer(Transform& parent, const std::string& name, int depth) {
  GameObject* g = Object(name, parent);
  ui::Sprite* hand = SpriteOn(*g, "hand_pointer", depth);
  auto* press = g->AddComponent<ui::TweenScale>();
  press->from = {1, 1, 1};
  press->to = {0.85f, 0.85f, 1};
  press->duration = 0.4f;
  // Ping-pong runs the scale to 0.85 and back, 0.4 seconds each way, so one full press takes 0.8
  // seconds.
  press->style = ui::Tweener::Style::PingPong;
  // The pointer does not press until something enables the tween.
  press->SetEnabled(false);
  auto* pointer = g->AddComponent<UI_HandPointer>();
  pointer->wgdt_Parent = hand;
  pointer->_tweenScale = press;
  return pointer;
}

// The label is made without a term, so it carries no text key until one is assigned to it.
UI_HelperDialogue* AddHelperDialogue(Transform& parent, const std::string& name, int depth) {
  GameObject* g = Object(name, parent);
  auto* dialogue = g->AddComponent<UI_HelperDialogue>();
  dialogue->l_dialogue = templates::AddTermLabel(g->transform(), "Text", depth);
  return dialogue;
}

// The indicator belongs to the caller. It is only referred to here, and its active state is left
// as it is.
void AddPostClickLoading(ui::Button& button, GameObject& indicator) {
  auto* loading = button.gameObject().AddComponent<UI_BtnPostClickLoading>();
  loading->goLoadingIndicator = engine::Ref<GameObject>(&indicator);
  loading->displayPeriod = 1.0f;
}

void AddLoadingSweep(GameObject& indicator) {
  // An indicator that already has a sprite keeps it with its picture and depth; only one without a
  // sprite gets the default. Either way the sprite is then changed to a radial fill.
  if (!indicator.GetComponent<ui::Sprite>()) SpriteOn(indicator, "loading", 30);
  ui::Sprite* sprite = indicator.GetComponent<ui::Sprite>();
  sprite->type = ui::SpriteType::Filled;
  sprite->fillDirection = ui::FillDirection::Radial360;
  auto* sweep = indicator.AddComponent<ui::TweenSlider>();
  sweep->from = 0;
  sweep->to = 1;
  sweep->duration = 1;
  // Looping jumps from 1 back to 0, so the circle fills again each second and never runs
  // backwards.
  sweep->style = ui::Tweener::Style::Loop;
  sweep->SetEnabled(false);
  indicator.AddComponent<UI_LoadingSpriteEffect>();
}

// Both tweens drive width and height, so the chosen toggle grows from 100 to 110 on each side and
// shrinks again when it is left.
void AddToggleLook(ui::Toggle& toggle) {
  auto* look = toggle.gameObject().AddComponent<UI_ToggleDoTweener>();
  look->toggle = &toggle;
  look->activatedTween.tweenWidth = look->deactivatedTween.tweenWidth = true;
  look->activatedTween.targetWidth = 110;
  look->deactivatedTween.targetWidth = 100;
  look->activatedTween.tweenHeight = look->deactivatedTween.tweenHeight = true;
  look->activatedTween.targetHeight = 110;
  look->deactivatedTween.targetHeight = 100;
}

void AddFrameSizes(UI_Frame& frame, int pictureSize) {
  auto* sizes = frame.gameObject().AddComponent<Utilities::UI::UI_ResizeOnFrame>();
  sizes->uiFrame = &frame;
  // Reads the frame's main sprite at once, so the sprite has to be assigned to the frame before
  // this call.
  sizes->thisWidget = frame.s_mainFrame.get();
  // No frame and the plain frames hug the picture; the decorated ones reach out around it.
  const float plain = static_cast<float>(pictureSize);
  // The decorated size is a quarter larger: a picture of 96 gives 96 for the first two entries and
  // 120 for the third.
  const float decorated = plain * 1.25f;
  // The position in this list is the frame index, so entries must stay in order: none, plain,
  // decorated.
  sizes->resizeValuesPerFrameIndx = {{plain, plain}, {plain, plain}, {decorated, decorated}};
}

// The canvas-toolkit home screen and top layer: their play button leads to the menu scene.
void BuildMenuSceneUGUI() {
  Transform& uiRoot = AddUIRoot();
  AddSharedMenus(uiRoot);
  AddSettingsMenus(uiRoot);
  for (const char* name : {"TutorialsMenu", "ChatTopicsMenu"}) {
    GameObject* g = Object(name, uiRoot);
    g->AddComponent<ui::Panel>()->depth = 20;
    // The name is a C string, so it is turned into a std::string to compare the characters and not
    // the pointers.
    if (std::string(name) == "TutorialsMenu")
      g->AddComponent<TutorialsMenu>();
    else
      g->AddComponent<ChatTopics::UI::ChatTopicsMenu>();
  }

  // The canvases hang under their own root, apart from the panels under uiRoot, which are ordered
  // by depth.
  GameObject* canvasRoot = GameObject::Create("Canvas");
  canvasRoot->AddComponent<ui::Canvas>();
  Transform& c = canvasRoot->transform();

  auto* home = CanvasMenu<HomeCanvas>(c, "HomeCanvas", 1);
  // Only the home canvas and the static layer set this flag; the section menus keep the default.
  home->_enableInAwake = true;
  Transform& h = home->transform();
  home->btn_playNow = CanvasButton(h, "PlayNow", "MM_PLAY_NOW");
  home->btn_singlePlay = CanvasButton(h, "SinglePlay", "MM_SINGLE_PLAY");
  home->btn_createRoom = CanvasButton(h, "CreateRoom", "MM_ROOMS");
  home->btn_packs = CanvasButton(h, "Packs", "MM_PACKS");
  home->btn_leagues = CanvasButton(h, "Leagues", "MM_LEAGUES");
  home->btn_chatTopics = CanvasButton(h, "ChatTopics", "MM_CHAT_TOPICS");
  home->btn_openDevOptions = CanvasButton(h, "DevOptions", "");
  home->cmp_lootBoxesNotifNum = CanvasBadge(home->btn_packs->transform());

  auto* layer = CanvasMenu<StaticLayerCanvas>(c, "StaticLayerCanvas", 5);
  layer->_enableInAwake = true;
  // The layer points to the home canvas, which is why home is built first.
  layer->homeCanvas = home;
  Transform& s = layer->transform();
  GameObject* topRight = Object("TopRightButtons", s);
  layer->goTopRightButtons = engine::Ref<GameObject>(topRight);
  layer->btn_settings = CanvasButton(topRight->transform(), "Settings", "MM_SETTINGS");
  layer->btn_notifs = CanvasButton(topRight->transform(), "Notifications", "MM_NOTIFICATIONS");
  CanvasBadge(layer->btn_notifs->transform());
  layer->btn_SharedBackButton = CanvasButton(s, "SharedBack", "CMN_BACK", false);
  layer->btn_leaderboards = CanvasButton(s, "Leaderboards", "MM_LEADERBOARDS");
  layer->btn_profile = CanvasButton(s, "Profile", "MM_PROFILE");
  layer->btn_friends = CanvasButton(s, "Friends", "MM_FRIENDS");
  CanvasBadge(layer->btn_friends->transform());
  layer->btn_inbox = CanvasButton(s, "Inbox", "MM_INBOX");
  CanvasBadge(layer->btn_inbox->transform());
  layer->ch_Coins = CurrencyHolder(s, "Coins", Currency::coins);
  layer->ch_Gems = CurrencyHolder(s, "Gems", Currency::gems);
  // This menu is placed under uiRoot with the panel-based menus, although the canvas layer refers
  // to it.
  layer->leaderboardsMainMenu =
      engine::Ref<Menu>(Object("LeaderboardsMainMenu", uiRoot)->AddComponent<Menu>());

  // The bottom bar: home first, the store second (the currency jumps select the second).
  GameObject* bar = Object("BottomBar", s);
  // Creates one toggle, records it with its type and menu, and returns it so that the caller can
  // select it. The order of the calls is the order of MainMenuToggles.
  auto section = [&](MainMenuBtnType type, CanvasBase* menu) {
    const std::string name(EnumToString(type));
    GameObject* t = Object("Tog_" + name, bar->transform());
    t->AddComponent<ui::Sprite>()->depth = 10;
    t->AddComponent<ui::BoxCollider>();
    auto* toggle = t->AddComponent<ui::Toggle>();
    // All the sections share this group number, which ties them together as one set of choices.
    toggle->group = 41;
    // The other sections join MM_ to the enum's name exactly as it is spelled, while Home has its
    // key written out in capitals.
    ArabicHelper::AssignKeyToLabel(templates::AddTermLabel(t->transform(), "Text", 11),
                                   type == MainMenuBtnType::Home ? "MM_HOME" : "MM_" + name);
    MainCanvasToggle record;
    record.ToggleType = type;
    record.Toggle = toggle;
    record.MenuComponent = menu;
    layer->MainMenuToggles.push_back(std::move(record));
    return toggle;
  };
  // Order 2 places a section over the home canvas at 1 and under the static layer at 5, so the
  // bottom bar and the top buttons stay visible over it.
  auto sectionMenu = [&](const std::string& name) {
    auto* menu = CanvasMenu<CanvasBase>(c, name, 2);
    templates::AddTermLabel(menu->transform(), "Title", 5)->SetText(name);
    return menu;
  };
  // Home is the section selected at the start. It must stay the first call and Store the second,
  // because the currency jumps rely on that position.
  section(MainMenuBtnType::Home, home)->Set(true, false);
  section(MainMenuBtnType::Store, sectionMenu("StoreCanvas"));
  section(MainMenuBtnType::Leagues, sectionMenu("LeaguesCanvas"));
  section(MainMenuBtnType::Collections, sectionMenu("CollectionsCanvas"));

  // Created last, when all the menus of the scene are already in place.
  GameObject::Create("MenusRefCache")->AddComponent<MenusRefCache>();
}

}  // namespace app::scenes
