/*
 * Builds the menu, connection and maintenance scenes in code. BuildMenuScene makes the home screen
 * first, then section menus, then the top layer that navigates between them, because later
 * builders take pointers to what earlier ones made. Panel depth decides what covers what: the home
 * screen has 2, the sections start at 20, the top layer has 30, and welcome popups and the helper
 * dialogue lie above it. Components that bind their buttons on waking are added after those
 * buttons exist. Back buttons look up the top layer when clicked, since it does not exist yet when
 * they are built.
 */
#include <string>
#include <utility>

#include "account/account_menus.h"
#include "account/account_popups.h"
#include "app/scenes/arena_menus.h"
#include "app/scenes/scenes.h"
#include "app/templates/templates.h"
#include "chat/topics/chat_topics_menu.h"
#include "engine/game_object.h"
#include "foundation/arabic_helper.h"
#include "foundation/back_button_manager.h"
#include "foundation/home_menu.h"
#include "foundation/main_menu_observer.h"
#include "foundation/menus_ref_cache.h"
#include "foundation/one_time_popups.h"
#include "foundation/priority_menus_displayer.h"
#include "foundation/scene_widgets.h"
#include "foundation/settings_popups.h"
#include "foundation/tween_widgets.h"
#include "foundation/ui_notif_num.h"
#include "match/connection_manager.h"
#include "match/lobby_logic.h"
#include "match/room_based_lobby.h"
#include "match/room_tiers_menu.h"
#include "match/rooms_menus.h"
#include "progression/claim_effects/claim_effect_player.h"
#include "progression/live_events/wheel_menu.h"
#include "progression/loot_boxes/loot_boxes_menu.h"
#include "social/profile/ui_badges.h"
#include "social/profile/ui_level_exp_bar.h"
#include "social/profile/ui_profile_holder.h"
#include "social/profile/ui_prog_bar_with_value.h"
#include "store/store_menu.h"
#include "tutorial/helper_dialogue_menu.h"
#include "tutorial/onboarding_manager.h"
#include "tutorial/tutorials_menu.h"
#include "tutorial/vizudo_welcome_menu.h"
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

// A menu's object: its own panel (so that it shows and hides as one) and a backdrop.
template <class M>
M* AddMenu(Transform& parent, const std::string& name, int depth, bool backdrop = true) {
  GameObject* g = Object(name, parent);
  g->AddComponent<ui::Panel>()->depth = depth;
  if (backdrop) templates::AddScreenCatcher(g->transform(), "Background", 0);
  // The menu component goes on after the panel and the backdrop, but before the controls that
  // callers add once this returns. A menu that needs its controls on waking cannot use this
  // helper, which is why InsideRoomMenu and HomeMenu are put together by hand.
  return g->AddComponent<M>();
}

// An empty key leaves the caption unbound. The coins, gems and developer buttons rely on this, as
// they have no translated term.
ui::Button* Button(Transform& parent, const std::string& name, const std::string& key,
                   int depth = 10) {
  ui::Label* label = nullptr;
  ui::Button* button = templates::AddButton(parent, name, depth, &label);
  if (!key.empty()) ArabicHelper::AssignKeyToLabel(label, key);
  return button;
}

// For text that is not a translated term, such as names, counts and prices.
ui::Label* Text(Transform& parent, const std::string& name, int depth = 5) {
  return templates::AddPlainLabel(parent, name, depth);
}

UI_ProfileHolder* ProfileHolder(Transform& parent, const std::string& name) {
  GameObject* g = Object(name, parent);
  auto* holder = g->AddComponent<UI_ProfileHolder>();
  holder->l_playerName = Text(g->transform(), "Name", 6);
  return holder;
}

// Makes a notification badge whose count is drawn one depth above its sprite, 13 over 12 by
// default. The count label is created before the badge component, so it is already a child when
// that component is added.
UI_NotifNum* Badge(Transform& parent, const std::string& name, int depth = 12) {
  GameObject* g = Object(name, parent);
  g->AddComponent<ui::Sprite>()->depth = depth;
  Text(g->transform(), "Count", depth + 1);
  return g->AddComponent<UI_NotifNum>();
}

// Toggles given the same group number form one choice, so each independent set on a screen needs a
// number of its own.
ui::Toggle* Toggle(Transform& parent, const std::string& name, int group) {
  GameObject* g = Object(name, parent);
  g->AddComponent<ui::Sprite>()->depth = 10;
  g->AddComponent<ui::BoxCollider>();
  auto* toggle = g->AddComponent<ui::Toggle>();
  toggle->group = group;
  return toggle;
}

// Room name and password share this builder and its limit of 24 characters; only the password flag
// differs between them.
ui::InputField* Input(Transform& parent, const std::string& name, bool password) {
  GameObject* g = Object(name, parent);
  g->AddComponent<ui::Sprite>()->depth = 8;
  g->AddComponent<ui::BoxCollider>();
  auto* field = g->AddComponent<ui::InputField>();
  field->characterLimit = 24;
  field->isPassword = password;
  field->label = Text(g->transform(), "Label", 9);
  return field;
}

// A seat of a listed room.
UI_RoomListPlayerItem* ListSeat(Transform& parent, int seat) {
  // A listed seat has two faces, Player and Empty. The Join button hangs under Empty, so it is
  // present only while that face is shown.
  GameObject* g = Object("Seat" + std::to_string(seat), parent);
  auto* item = g->AddComponent<UI_RoomListPlayerItem>();
  item->seatIndex = seat;
  GameObject* player = Object("Player", g->transform());
  item->goPlayer = engine::Ref<GameObject>(player);
  item->profileHolder = ProfileHolder(player->transform(), "Profile");
  GameObject* empty = Object("Empty", g->transform());
  item->goEmpty = engine::Ref<GameObject>(empty);
  item->b_join = Button(empty->transform(), "Join", "CMN_JOIN");
  return item;
}

// The room item template of the rooms list.
UI_RoomItem* RoomItem(Transform& grid) {
  GameObject* g = Object("RoomItem", grid);
  auto* item = g->AddComponent<UI_RoomItem>();
  item->l_name = Text(g->transform(), "Name");
  // Makes one small icon object that can be switched on or off. It captures by reference, which is
  // sound because it is used only inside this function.
  auto mark = [&](const std::string& name) {
    GameObject* m = Object(name, g->transform());
    m->AddComponent<ui::Sprite>()->depth = 6;
    return engine::Ref<GameObject>(m);
  };
  item->goHasPassword = mark("Locked");
  item->goNoPassword = mark("Open");
  item->goFreePlay = mark("FreePlay");
  item->goRestrictedPlay = mark("RestrictedPlay");
  // The order is 5, 10, 15, the same as the speed toggles inside a room. A braced list is
  // evaluated from left to right, so the icons are also created in that order.
  item->speedIcons = {mark("Speed5"), mark("Speed10"), mark("Speed15")};
  for (int seat = 0; seat < 4; ++seat) item->seats[seat] = ListSeat(g->transform(), seat);
  // Only these two statuses have a mark. A challenge that is pending is shown as Waiting; other
  // statuses have no entry in this list.
  item->statuses = {{ChallengeStatus::Pending, mark("Waiting")},
                    {ChallengeStatus::Playing, mark("Playing")}};
  item->l_scores = {Text(g->transform(), "Team1Score"), Text(g->transform(), "Team2Score")};
  return item;
}

// Builds one seat of the room the user is in. Each control sits under the state it belongs to:
// Kick and the owner mark under Player, Invite under Empty, CancelInvite under Invited. Hiding a
// state therefore hides its controls as well.
UI_InRoomPlayerIem* InRoomSeat(Transform& parent, int seat) {
  GameObject* g = Object("Seat" + std::to_string(seat), parent);
  GameObject* player = Object("Player", g->transform());
  GameObject* empty = Object("Empty", g->transform());
  GameObject* dummy = Object("Invited", g->transform());
  GameObject* pending = Object("InvitePending", g->transform());
  GameObject* owner = Object("Owner", player->transform());
  owner->AddComponent<ui::Sprite>()->depth = 7;
  // The buttons are bound when the seat wakes: they exist before it.
  auto* holder = ProfileHolder(player->transform(), "Profile");
  ui::Button* kick = Button(player->transform(), "Kick", "CMN_KICK");
  ui::Button* invite = Button(empty->transform(), "Invite", "CMN_INVITE");
  auto* dummyHolder = ProfileHolder(dummy->transform(), "Profile");
  ui::Button* cancel = Button(dummy->transform(), "CancelInvite", "CMN_CANCEL");
  // Added only after all the buttons and profile holders above. A new control for the seat has to
  // be created before this line too, and assigned after it.
  auto* item = g->AddComponent<UI_InRoomPlayerIem>();
  item->seatIndex = seat;
  item->goPlayer = engine::Ref<GameObject>(player);
  item->profileHolder = holder;
  item->goOwnerIcon = engine::Ref<GameObject>(owner);
  item->goEmpty = engine::Ref<GameObject>(empty);
  item->b_invite = invite;
  AddInviteCountdown(*invite);
  item->goInvitePending = engine::Ref<GameObject>(pending);
  item->goDummy = engine::Ref<GameObject>(dummy);
  item->dummyProfileHolder = dummyHolder;
  item->b_kick = kick;
  item->b_cancelInvite = cancel;
  return item;
}

// Builds the list of rooms and the inside of a room as children of one RoomsMenu. Their depths of
// 21 and 22 place them above the parent's 20, and since the parent already has a backdrop the list
// is made without one.
RoomsMenu* AddRoomsMenus(Transform& uiRoot) {
  auto* rooms = AddMenu<RoomsMenu>(uiRoot, "RoomsMenu", 20);
  Transform& r = rooms->transform();
  rooms->b_back = Button(r, "Back", "CMN_BACK");
  rooms->b_createNewRoom = Button(r, "CreateRoom", "CMN_CREATE_ROOM");

  auto* list = AddMenu<RoomsListMenu>(r, "RoomsListMenu", 21, false);
  Transform& l = list->transform();
  GameObject* grid = Object("Grid", l);
  list->grid = engine::Ref<GameObject>(grid);
  // The list receives a function and not a finished item, so each call makes a fresh room entry
  // under the transform it is given.
  list->itemTemplate = [](Transform& g) { return RoomItem(g); };
  GameObject* loading = Object("Loading", l);
  loading->AddComponent<ui::Sprite>()->depth = 30;
  list->loadingIndicator = engine::Ref<GameObject>(loading);
  AddLoadingSweep(*loading);
  list->b_refresh = Button(l, "Refresh", "CMN_REFRESH");
  // The spinner is a child of the refresh button, so it moves and hides with it.
  AddPostClickLoading(*list->b_refresh, *Object("RefreshSpinner", list->b_refresh->transform()));
  rooms->roomsListMenu = list;

  // The inside-room menu's parts exist before it wakes (it binds them then).
  GameObject* insideObject = Object("InsideRoomMenu", r);
  insideObject->AddComponent<ui::Panel>()->depth = 22;
  Transform& in = insideObject->transform();
  // The seats wait in a local array because the menu that will own them is not added yet. The
  // array index is the seat number, 0 to 3.
  std::array<engine::Ref<UI_InRoomPlayerIem>, 4> seats;
  for (int seat = 0; seat < 4; ++seat) seats[seat] = InRoomSeat(in, seat);
  ui::Button* start = Button(in, "Start", "CMN_START_GAME");
  ui::Button* leave = Button(in, "Leave", "CMN_LEAVE_ROOM");
  ui::InputField* name = Input(in, "RoomName", false);
  ui::InputField* password = Input(in, "Password", true);
  GameObject* speedObject = Object("PlaySpeed", in);
  // The three speeds share group 31 and the two play styles below share 32, so choosing a speed
  // does not clear the chosen style.
  std::array<engine::Ref<ui::Toggle>, 3> speedToggles{
      Toggle(speedObject->transform(), "Speed5", 31),
      Toggle(speedObject->transform(), "Speed10", 31),
      Toggle(speedObject->transform(), "Speed15", 31)};
  ui::Label* seconds = Text(speedObject->transform(), "Seconds");
  auto* speed = speedObject->AddComponent<UI_PlaySpeedControl>();
  speed->l_seconds = seconds;
  speed->speedToggles = speedToggles;
  GameObject* styleObject = Object("PlayStyle", in);
  auto* style = styleObject->AddComponent<UI_PlayStyleControl>();
  style->tog_freePlay = Toggle(styleObject->transform(), "FreePlay", 32);
  style->tog_restrictedPlay = Toggle(styleObject->transform(), "RestrictedPlay", 32);
  auto* backgrounds = Object("Backgrounds", in)->AddComponent<UI_RoomBgsOptions>();
  AddBackgroundsCarousel(*backgrounds, 4);
  for (const auto& toggle : speedToggles) AddToggleLook(*toggle);
  // Has a collider but no sprite, so it draws nothing. The menu receives it in the list
  // editBlockers.
  GameObject* blocker = Object("EditBlocker", in);
  blocker->AddComponent<ui::BoxCollider>();
  auto* hint = templates::AddTermLabel(in, "CreateRoomHint", 5);
  ArabicHelper::AssignKeyToLabel(hint, "MSG_INVITE_FRIENDS_TO_ROOM");
  auto* starts = templates::AddTermLabel(in, "GameStarts", 5);
  ArabicHelper::AssignKeyToLabel(starts, "MSG_GAME_STARTS");
  ui::Label* counter = Text(in, "Counter");

  // From here on the prepared parts are only handed over. Whatever the menu binds on waking has to
  // be created above this line.
  auto* inside = insideObject->AddComponent<InsideRoomMenu>();
  inside->seats = seats;
  inside->b_start = start;
  inside->b_leave = leave;
  inside->in_roomName = name;
  inside->in_password = password;
  inside->playSpeed = speed;
  inside->playStyle = style;
  inside->backgrounds = backgrounds;
  inside->editBlockers = {engine::Ref<GameObject>(blocker)};
  inside->l_createNewRoomHint = hint;
  inside->l_gameStarts = starts;
  inside->l_counter = counter;
  rooms->insideRoomMenu = inside;
  return rooms;
}

// Builds one ticket for each tier of play-now rooms, with cost, reward, required level and a lock,
// and collects them in tier order.
RoomTiersSelectionMenu* AddRoomTiersMenu(Transform& uiRoot) {
  auto* menu = AddMenu<RoomTiersSelectionMenu>(uiRoot, "RoomTiersSelectionMenu", 20);
  Transform& t = menu->transform();
  static constexpr const char* kTiers[] = {"Beginner", "Amateur", "Pro"};
  // Tiers count from 1 because roomTicketIndex does, while the name array counts from 0. Tier 2
  // therefore reads kTiers[1] and becomes Tier_Amateur.
  for (int tier = 1; tier <= 3; ++tier) {
    GameObject* g = Object(std::string("Tier_") + kTiers[tier - 1], t);
    auto* ticket = g->AddComponent<UI_RoomTicket>();
    ticket->gameType = GameType::playNow;
    ticket->roomTicketIndex = tier;
    ticket->l_cost = Text(g->transform(), "Cost");
    ticket->l_reward = Text(g->transform(), "Reward");
    ticket->l_requiredLevel = Text(g->transform(), "RequiredLevel");
    ticket->b_play = Button(g->transform(), "Play", "MM_PLAY");
    GameObject* lock = Object("Locked", g->transform());
    ticket->s_locked = lock->AddComponent<ui::Sprite>();
    ticket->s_locked->depth = 12;
    menu->roomTicketTiers.emplace_back(ticket);
  }
  menu->b_playLeaguesGame = Button(t, "PlayLeagues", "MM_PLAY_LEAGUES");
  ui::Button* back = Button(t, "Back", "CMN_BACK");
  // The top layer is looked up at the click and not captured, because AddStaticLayer runs after
  // this function. If there is no layer at that moment, the click does nothing.
  back->onClick->Add(
      menu,
      [] {
        if (auto* layer = StaticLayerMenu::Current()) layer->OnClickHome();
      },
      "Back");
  return menu;
}

// A section whose own screens come with their subsystem: the menu opens and closes
// through the base protocol, with a way back home.
Menu* AddSectionMenu(Transform& uiRoot, const std::string& name) {
  auto* menu = AddMenu<Menu>(uiRoot, name, 20);
  ui::Label* title = templates::AddTermLabel(menu->transform(), "Title", 5);
  title->SetText(name);
  ui::Button* back = Button(menu->transform(), "Back", "CMN_BACK");
  // AddStaticLayer calls this while it is still collecting sections, before its layer component is
  // added, so here too the layer can only be found at the click.
  back->onClick->Add(
      menu,
      [] {
        if (auto* layer = StaticLayerMenu::Current()) layer->OnClickHome();
      },
      "Back");
  return menu;
}

// Builds the home screen's buttons and then the component that holds them. Most click handlers are
// attached later, in AddStaticLayer, because they need the top layer as their target.
HomeMenu* AddHomeMenu(Transform& uiRoot) {
  GameObject* g = Object("HomeMenu", uiRoot);
  g->AddComponent<ui::Panel>()->depth = 2;
  Transform& h = g->transform();
  ui::Button* playNow = Button(h, "PlayNow", "MM_PLAY_NOW");
  ui::Button* quickPlay = Button(h, "QuickPlayNow", "MM_QUICK_PLAY");
  ui::Button* singlePlay = Button(h, "SinglePlay", "MM_SINGLE_PLAY");
  ui::Button* rooms = Button(h, "Rooms", "MM_ROOMS");
  ui::Button* packs = Button(h, "Packs", "MM_PACKS");
  ui::Button* leagues = Button(h, "Leagues", "MM_LEAGUES");
  ui::Button* chat = Button(h, "ChatTopics", "MM_CHAT_TOPICS");
  ui::Button* dev = Button(h, "DevOptions", "");
  UI_NotifNum* boxes = Badge(packs->transform(), "LootBoxes");
  // The developer button is left out of this list on purpose of the list's own contents: it gets
  // no click feedback here.
  for (ui::Button* b : {playNow, quickPlay, singlePlay, rooms, packs, leagues, chat})
    AddClickFeedback(*b);
  auto* home = g->AddComponent<HomeMenu>();
  home->_enableInAwake = true;
  home->b_playNow = playNow;
  home->b_quickPlayNow = quickPlay;
  home->b_singlePlay = singlePlay;
  home->b_openRooms = rooms;
  home->b_packs = packs;
  home->b_leagues = leagues;
  home->b_chatTopics = chat;
  home->b_openDevOptions = dev;
  home->cmp_lootBoxesNotifNum = boxes;
  return home;
}

// The tutorials list (four lessons, a progress bar, the welcome game), the single-play menu
// (lessons, training settings, a training game), the advice screens between lessons and the
// helper dialogue with its main-menu walkthrough.
void AddTutorialMenus(Transform& uiRoot, TutorialsMenu* tutorials, HomeMenu* home) {
  // The tutorials menu and the home screen are passed in ready made. The lessons are added to the
  // first, and the second is searched for buttons to highlight.
  Transform& t = tutorials->transform();
  GameObject* gridObject = Object("TutorialParts", t);
  auto* grid = gridObject->AddComponent<ui::Grid>();
  grid->cellWidth = 0.3f;
  tutorials->g_tutorialParts = grid;
  // Names and text keys count from 1 while the loop counts from 0, so the first turn makes Part1
  // with the key TUT_LESSON_1.
  for (int i = 0; i < 4; ++i) {
    GameObject* holder = Object("Part" + std::to_string(i + 1), gridObject->transform());
    auto* item = holder->AddComponent<UI_TrainingItem>();
    ui::Button* select =
        Button(holder->transform(), "b_SelectTutorial", "TUT_LESSON_" + std::to_string(i + 1));
    item->b_SelectTutorial = select;
    GameObject* lock = Object("s_locked", holder->transform());
    item->s_locked = lock->AddComponent<ui::Sprite>();
    item->s_locked->spriteName = "Lock";
    GameObject* done = Object("s_completed", holder->transform());
    item->s_completed = done->AddComponent<ui::Sprite>();
    item->s_completed->spriteName = "Completed";
    item->goProgressCircle = Object("ProgressCircle", holder->transform());
    item->s_reward = Object("s_reward", holder->transform())->AddComponent<ui::Sprite>();
  }
  GameObject* bar = Object("TutorialProgress", t);
  auto* progress = bar->AddComponent<ui::ProgressBar>();
  progress->foreground = Object("Foreground", bar->transform())->AddComponent<ui::Sprite>();
  tutorials->pb_tutorialProgress = progress;
  // The welcome game stands beside the grid and not inside it, so it takes no lesson's cell.
  GameObject* prologue = Object("Prologue", t);
  auto* prologueItem = prologue->AddComponent<UI_PrologueItem>();
  prologueItem->b_SelectTutorial =
      Button(prologue->transform(), "b_SelectTutorial", "TUT_WELCOME_GAME");
  prologueItem->goProgressCircle = Object("ProgressCircle", prologue->transform());
  tutorials->cmp_prologueItem = prologueItem;

  auto* single = AddMenu<SinglePlayMenu>(uiRoot, "SinglePlayMenu", 21);
  Transform& s = single->transform();
  single->b_backToHome = Button(s, "BackToHome", "CMN_BACK");
  single->b_tutorial = Button(s, "Tutorials", "SP_TUTORIALS");
  single->b_trainingSettings = Button(s, "TrainingSettings", "SP_TRAINING_SETTINGS");
  single->b_training = Button(s, "Training", "SP_TRAINING");
  // The tutorials list leads to the training games.
  ui::Button* toSingle = Button(t, "TrainingGames", "SP_TRAINING");
  // The handler keeps a reference object that it tests on each click. It opens the training menu
  // before closing the list, and the list closes even if the training menu is gone.
  engine::Ref<SinglePlayMenu> singleRef(single);
  toSingle->onClick->Add(
      tutorials,
      [tutorials, singleRef] {
        if (SinglePlayMenu* menu = singleRef.get()) menu->Open();
        tutorials->Close();
      },
      "OpenSinglePlay");

  // The displayer brings the shared backdrop at depth 38. Its screens lie at 39 and have no
  // backdrop of their own.
  auto* displayer =
      AddMenu<Onboarding::MMTutsScreensDisplayer>(uiRoot, "MMTutsScreensDisplayer", 38);
  displayer->goTransBG = Object("TransBG", displayer->transform());
  for (int i = 0; i < 4; ++i) {
    auto* screen = AddMenu<Onboarding::MMTutsScreen>(displayer->transform(),
                                                     "TutsScreen" + std::to_string(i), 39, false);
    screen->goHappyHelper = Object("HappyHelper", screen->transform());
    screen->_helperDialogue = AddHelperDialogue(screen->transform(), "HelperText", 5);
    screen->_handPointer = AddHandPointer(screen->transform(), "HandPointer", 6);
    // Screens 0 to 2 stand between lessons and offer two actions, with NextLesson at index 0 and
    // Home at index 1. Screen 3 comes after the last lesson, so it gets only a Close button.
    if (i < 3) {
      screen->b_actions.emplace_back(Button(screen->transform(), "NextLesson", "TUT_NEXT"));
      screen->b_actions.emplace_back(Button(screen->transform(), "Home", "MM_HOME"));
    } else {
      screen->b_closeFromAnyWhere = Button(screen->transform(), "Close", "CMN_CLOSE");
    }
    displayer->tutsScreens.emplace_back(screen);
  }
  auto* onboarding =
      GameObject::Create("OnboardingManager")->AddComponent<Onboarding::OnboardingManager>();
  onboarding->cmp_tutsScreensDisplayer = displayer;

  // Three depths work together here: the dialogue with its black background at 45, lifted objects
  // at 46 and the text at 47. Something moved under HighlightParent thus shows above the dark
  // background but below the text.
  auto* helper = AddMenu<HelperDialogueMenu>(uiRoot, "HelperDialogueMenu", 45, false);
  Transform& h = helper->transform();
  GameObject* black = Object("BlackBg", h);
  black->AddComponent<ui::Sprite>()->spriteName = "BlackBg";
  helper->goBlackBg = black;
  GameObject* lifted = Object("HighlightParent", h);
  lifted->AddComponent<ui::Panel>()->depth = 46;
  helper->tHighlightParent = &lifted->transform();
  GameObject* text = Object("TextContent", h);
  auto* textPanel = text->AddComponent<ui::Panel>();
  textPanel->depth = 47;
  helper->p_dialogueText = textPanel;
  helper->tTextContent = &text->transform();
  helper->l_content = templates::AddTermLabel(text->transform(), "Content", 5);
  helper->b_fullScreenNext = Button(h, "FullScreenNext", "TUT_NEXT");
  auto* walkthrough =
      GameObject::Create("TutMainMenuScenario")->AddComponent<TutMainMenuScenario>();
  // The loop that follows finds the home buttons by object name, so renaming one there drops it
  // from the walkthrough. The outer loop runs over the names, which makes the order PlayNow,
  // SinglePlay, QuickPlayNow, although QuickPlayNow is created before SinglePlay.
  walkthrough->cmp_DialogueMenu = helper;
  // The walkthrough lifts the home screen's play buttons and the top layer's coins.
  for (const char* name : {"PlayNow", "SinglePlay", "QuickPlayNow"})
    for (Transform* child : home->transform().children())
      if (child->gameObject().name() == name)
        walkthrough->StepsHighlightObjects.emplace_back(&child->gameObject());
}

// Builds the layer that stays over the home screen and the sections: profile, wallet, shortcuts
// and bottom bar. It also creates several of the section menus, registers each section under its
// type, and connects the home screen's buttons. The menus passed in must therefore be complete
// enough to be opened, and the home screen must already hold its buttons.
void AddStaticLayer(Transform& uiRoot, HomeMenu* home, RoomTiersSelectionMenu* tiers,
                    RoomsMenu* rooms, TutorialsMenu* tutorials,
                    ChatTopics::UI::ChatTopicsMenu* chatTopics) {
  GameObject* g = Object("StaticLayerMenu", uiRoot);
  g->AddComponent<ui::Panel>()->depth = 30;
  Transform& s = g->transform();
  auto* profile = ProfileHolder(s, "Avatar");
  // The badges row: one sprite per known badge id, shown while the user has it active.
  GameObject* badgesRow = Object("Badges", s);
  auto* badges = badgesRow->AddComponent<UI_Badges>();
  badges->g_badges = badgesRow->AddComponent<ui::Grid>();
  // For the id vip this makes a sprite named badge_vip on an object whose name is the shared
  // prefix followed by vip. An id that is not in this list has no sprite in the row, so a new
  // badge needs an entry here.
  for (const char* id : {"vip", "admin", "tester", "champions", "supporter"}) {
    auto* sprite = Object(std::string(UI_Badges::kBadgeObjectPrefix) + id, badgesRow->transform())
                       ->AddComponent<ui::Sprite>();
    sprite->depth = 6;
    sprite->spriteName = std::string("badge_") + id;
    sprite->gameObject().SetActive(false);
    badges->s_Badges.emplace_back(sprite);
  }
  // The level with its experience bar, under the avatar.
  GameObject* levelObject = Object("LevelExpBar", s);
  auto* levelExpBar = levelObject->AddComponent<UI_LevelExpBar>();
  levelExpBar->l_level = Text(levelObject->transform(), "Level", 7);
  // The counting effect has to sit on the object of the label itself, so it is added there and not
  // to the bar.
  levelExpBar->l_level->gameObject().AddComponent<UI_LabelCounterEffect>();
  GameObject* expObject = Object("ExpBar", levelObject->transform());
  auto* expBar = expObject->AddComponent<UI_ProgBarWithValue>();
  auto* expProgress = expObject->AddComponent<ui::ProgressBar>();
  expProgress->foreground =
      Object("Foreground", expObject->transform())->AddComponent<ui::Sprite>();
  expBar->pb_bar = expProgress;
  expBar->goFullFG = Object("FullForeground", expObject->transform());
  expBar->l_value = Text(expObject->transform(), "Value", 7);
  levelExpBar->expPointsBar = expBar;
  // The wallet's counters count up to a new balance; claimed coins and gems fly to them.
  ui::Button* coins = Button(s, "Coins", "");
  ui::Button* gems = Button(s, "Gems", "");
  // Prepares a wallet button in three steps: the label beneath it gets the counting effect, the
  // button's object gets the tag, and a ClaimJar is added and returned. AddWalletClaimEffectPlayer
  // uses the same tags as targets, which is how claimed money finds its counter.
  auto counter = [](ui::Button* button, const char* tag) {
    button->GetComponentInChildren<ui::Label>(true)
        ->gameObject()
        .AddComponent<UI_LabelCounterEffect>();
    button->gameObject().SetTag(tag);
    return button->gameObject().AddComponent<ClaimJar>();
  };
  ClaimJar* coinsJar = counter(coins, kCoinsCounterTag);
  ClaimJar* gemsJar = counter(gems, kGemsCounterTag);
  ui::Button* leaderboards = Button(s, "Leaderboards", "MM_LEADERBOARDS");
  ui::Button* profileButton = Button(s, "Profile", "MM_PROFILE");
  ui::Button* friends = Button(s, "Friends", "MM_FRIENDS");
  ui::Button* settings = Button(s, "Settings", "MM_SETTINGS");
  ui::Button* notifs = Button(s, "Notifications", "MM_NOTIFICATIONS");
  ui::Button* inbox = Button(s, "Inbox", "MM_INBOX");
  UI_NotifNum* inboxBadge = Badge(inbox->transform(), "Badge");
  UI_NotifNum* notifsBadge = Badge(notifs->transform(), "Badge");
  UI_NotifNum* friendsBadge = Badge(friends->transform(), "Badge");
  GameObject* bar = Object("BottomBar", s);
  ui::Button* homeButton = Button(bar->transform(), "Home", "MM_HOME");

  std::vector<MainMenuToggle> toggles;
  // Registers one section and, if asked, makes its button on the bottom bar. For a type named
  // Store the button is called Store and its key is MM_Store. Sections registered without a button
  // here, such as PlayNow and OpenPacks, are reached from the home screen's own buttons.
  auto section = [&](MainMenuBtnType type, Menu* menu, bool withButton,
                     std::vector<engine::Ref<Menu>> attached = {}) {
    MainMenuToggle t;
    t.ToggleType = type;
    t.MenuComponent = engine::Ref<Menu>(menu);
    t.AttachedMenus = std::move(attached);
    if (withButton) {
      const std::string name(EnumToString(type));
      t.Button = Button(bar->transform(), name, "MM_" + name);
    }
    toggles.push_back(std::move(t));
  };
  // Play now opens the tier choice; the other sections their menus.
  section(MainMenuBtnType::PlayNow, tiers, false);
  section(MainMenuBtnType::SinglePlay, tutorials, false);
  section(MainMenuBtnType::CreateNewRoom, rooms, false);
  section(MainMenuBtnType::Store, AddStoreMenu(uiRoot), true);
  section(MainMenuBtnType::ChatTopics, chatTopics, true);
  section(MainMenuBtnType::Collections, AddCollectionsMenu(uiRoot, nullptr), true);
  // Reads the last registered section, so it has to follow the Collections line directly. Another
  // section placed between the two would receive the badge instead.
  AddCollectionsBadge(toggles.back().MenuComponent.get(), toggles.back().Button.get());
  section(MainMenuBtnType::OnlinePlayers, AddSectionMenu(uiRoot, "OnlinePlayersMenu"), true);
  section(MainMenuBtnType::Leagues, AddLeaguesMenu(uiRoot), true);
  section(MainMenuBtnType::OpenPacks, AddLootBoxesMenu(uiRoot), false);
  // Not registered as a section. The layer gets this menu through a field of its own and has a
  // separate button for it.
  Menu* leaderboardsMenu = AddLeaderboardsMenu(uiRoot);

  // Added once the controls and sections exist, then given all of them.
  auto* layer = g->AddComponent<StaticLayerMenu>();
  layer->_enableInAwake = true;
  layer->cmp_profileHolder = profile;
  layer->cmp_badges = badges;
  layer->levelExpBar = levelExpBar;
  layer->b_coins = coins;
  layer->b_gems = gems;
  layer->coinsJar = coinsJar;
  layer->gemsJar = gemsJar;
  layer->b_leaderboards = leaderboards;
  layer->b_profile = profileButton;
  layer->b_friends = friends;
  layer->b_settings = settings;
  layer->b_notifs = notifs;
  layer->b_inbox = inbox;
  layer->b_home = homeButton;
  layer->homeMenu = home;
  layer->cmp_inboxNotifNum = inboxBadge;
  layer->cmp_notifsNotifNum = notifsBadge;
  layer->cmp_friendsNotifNum = friendsBadge;
  layer->leaderboardsMainMenu = engine::Ref<Menu>(leaderboardsMenu);
  // The list is moved into the layer, so code that still needs the local one, like the Collections
  // badge, has to come before this.
  layer->MainMenuToggles = std::move(toggles);

  // The home screen's play buttons lead where their sections are.
  auto go = [layer](const char* section) {
    // The handler keeps only the pointer to the section name. That works because the callers below
    // pass string literals, which live as long as the program; a temporary string would not do.
    // The names are spelled like the section types registered above.
    return [layer, section] { layer->OnClickMenuToggle(section); };
  };
  home->b_playNow->onClick->Add(layer, go("PlayNow"), "PlayNow");
  home->b_singlePlay->onClick->Add(layer, go("SinglePlay"), "SinglePlay");
  home->b_leagues->onClick->Add(layer, go("Leagues"), "Leagues");
  home->b_packs->onClick->Add(layer, go("OpenPacks"), "OpenPacks");
  home->b_openRooms->onClick->Add(
      home, [home] { home->OnClickRooms(); }, "OnClickRooms");
  home->b_chatTopics->onClick->Add(
      home, [home] { home->OnClickChatTopcis(); }, "ChatTopics");
  // Quick play opens no section. It fills in the lobby data and starts a game at once with ticket
  // 1.
  home->b_quickPlayNow->onClick->Add(
      layer,
      [] {
        auto data = std::make_shared<LobbyData>();
        data->GameType = GameType::quickPlayNow;
        data->TicketIndex = 1;
        data->VsTitle = "VS_TITLE_quickPlayNow";
        // Without a lobby logic instance the data is dropped and the click has no effect.
        if (auto* logic = Gameplay::LobbyLogic::Instance()) logic->Play(data);
      },
      "QuickPlayNow");
}

// The settings and account screens, the first-run welcome, the queue of menus that
// present themselves, and the back key: it closes what is open on top, else goes home,
// else asks to quit.
void AddShellScreens(Transform& uiRoot, HomeMenu* home) {
  // Kept in a local because the back-key action at the end of this function has to ask whether the
  // settings are showing.
  SettingsPopup* settings = AddSettingsMenus(uiRoot);
  AddAccountMenus(uiRoot, true);
  AddAccountPopups(uiRoot);

  GameObject* welcomeObject = Object("WelcomePopup", uiRoot);
  auto* welcomePanel = welcomeObject->AddComponent<ui::Panel>();
  welcomePanel->depth = 35;
  // Starts invisible; the popup component receives this panel and can raise its alpha.
  welcomePanel->alpha = 0;
  ArabicHelper::AssignKeyToLabel(templates::AddTermLabel(welcomeObject->transform(), "Text", 5),
                                 "MSG_WELCOME_FIRST_TIME");
  auto* welcome = welcomeObject->AddComponent<WelcomePopup>();
  welcome->p_welcome = welcomePanel;
  welcome->b_close = Button(welcomeObject->transform(), "Close", "CMN_CLOSE");

  // The host's welcome, first of the home screen's queue; it does not cover the screen.
  auto* hostWelcome = AddMenu<VizudoWelcomeMenu>(uiRoot, "VizudoWelcomeMenu", 36, false);
  hostWelcome->insideMenuScene = true;
  ArabicHelper::AssignKeyToLabel(templates::AddTermLabel(hostWelcome->transform(), "Text", 5),
                                 "MSG_WELCOME_GAME_INVITE");
  hostWelcome->b_startWelcomeGame =
      Button(hostWelcome->transform(), "StartWelcomeGame", "WTUT_START_WELCOME_GAME");
  hostWelcome->b_closeFromAnyWhere = Button(hostWelcome->transform(), "Later", "CMN_LATER");
  auto* queue =
      GameObject::Create("PriorityMenusDisplayer")->AddComponent<PriorityMenusDisplayer>();
  MenuPriorityItem item;
  item.Key = "hostWelcome";
  item.MenuComponent = engine::Ref<Menu>(hostWelcome);
  // No wait before this menu opens when its turn comes.
  item.OpenDelay = 0;
  // The item is stored as a copy, so its fields have to be set before this line. It is in the
  // queue before AddOnboardingScreens receives the same queue.
  queue->MenuItems.push_back(item);
  AddOnboardingScreens(uiRoot, home, queue);

  BackButtonManager* back = AddBackButton({});
  // Each press does one thing and then returns: close the settings, close one popup, go home, or
  // ask to quit. From an open rooms menu, the first press goes home and a second one, with the
  // home screen open, reaches the quit request. The captured pointers are raw, so the menus have
  // to live as long as this action.
  back->BackButtonActions.push_back([back, settings, home] {
    if (settings && settings->Shown()) {
      settings->Close();
      return;
    }
    // The search runs at each press, so menus created after this action was installed are found
    // too. The home screen and the top layer are skipped, as they are not popups to be closed.
    for (Menu* menu : engine::FindObjectsOfType<Menu>(false)) {
      if (!menu->IsOpen || menu == home || dynamic_cast<StaticLayerMenu*>(menu)) continue;
      // The topmost popups of the shell close one at a time.
      if (dynamic_cast<ChangeNamePopup*>(menu) || dynamic_cast<LoginMenu*>(menu) ||
          dynamic_cast<SignupMenu*>(menu) || dynamic_cast<ForgetPasswordMenu*>(menu) ||
          dynamic_cast<DeleteAccountPopup*>(menu) || dynamic_cast<ContactUsMenu*>(menu) ||
          dynamic_cast<OneTimeMessageMenu*>(menu) || dynamic_cast<TrainingsSettingsPopup*>(menu) ||
          dynamic_cast<VizudoWelcomeMenu*>(menu)) {
        // Only one popup closes per press, the first match in the order of the search.
        menu->Close();
        return;
      }
    }
    // Reached when no listed popup was open. A section is left this way, by returning home, and is
    // not closed directly. If no top layer exists, control falls through to the quit request.
    if (home && !home->IsOpen) {
      if (auto* layer = StaticLayerMenu::Current()) {
        layer->OnClickHome();
        return;
      }
    }
    back->QuitApplication();
  });
}

}  // namespace

// Adds an effect player to the object of the given component and sets it up for coins and gems.
// The targets are named by tag, so the wallet counters need not exist yet: BuildMenuScene creates
// the wheel, which uses this, before the top layer.
ClaimEffectPlayer* AddWalletClaimEffectPlayer(engine::Component& source) {
  auto* effects = source.gameObject().AddComponent<ClaimEffectPlayer>();
  // Each currency is paired with the tag of its counter. A further currency needs a pair here and
  // a counter carrying that tag in AddStaticLayer.
  for (auto [currency, tag] :
       {std::pair{Currency::coins, kCoinsCounterTag}, std::pair{Currency::gems, kGemsCounterTag}}) {
    CurrencyEffectsSettings settings;
    settings.currency = currency;
    settings.targetTag = tag;
    effects->playableMoneyEffects.push_back(settings);
  }
  return effects;
}

// Tells the lobby logic how to make a lobby for a private room. The lobby data is shared, and the
// factory moves its pointer on to the new lobby instead of copying it.
void InstallRoomBasedLobbies() {
  Gameplay::LobbyLogic::RoomBasedLobbyFactory.Install([](std::shared_ptr<LobbyData> data) {
    return std::make_shared<RoomBasedLobby>(std::move(data));
  });
}

// The menu scene: the home screen under its persistent top layer, the sections' menus,
// the room tiers and the private rooms.
void BuildMenuScene() {
  // Installed before any screen is built, so the factory is in place by the time a user can start
  // a room game.
  InstallRoomBasedLobbies();
  engine::Transform& uiRoot = AddUIRoot();
  AddSharedMenus(uiRoot);
  GameObject::Create("RoomsManager")->AddComponent<RoomsManager>();
  HomeMenu* home = AddHomeMenu(uiRoot);
  // A child of the home screen, so it shows and hides with it.
  home->leaguesTop3Menu = AddLeaguesTop3Menu(home->transform());
  RoomTiersSelectionMenu* tiers = AddRoomTiersMenu(uiRoot);
  RoomsMenu* rooms = AddRoomsMenus(uiRoot);
  auto* tutorials = AddMenu<TutorialsMenu>(uiRoot, "TutorialsMenu", 20);
  auto* chatTopics = AddMenu<ChatTopics::UI::ChatTopicsMenu>(uiRoot, "ChatTopicsMenu", 20);
  // The element type is spelled out because the two pointers have different types, from which a
  // plain braced list could not deduce one.
  for (Menu* menu : std::initializer_list<Menu*>{tutorials, chatTopics}) {
    ui::Button* back = Button(menu->transform(), "Back", "CMN_BACK");
    back->onClick->Add(
        menu,
        [] {
          if (auto* layer = StaticLayerMenu::Current()) layer->OnClickHome();
        },
        "Back");
  }
  // Needs the home screen's buttons to exist, as it looks them up by name for the walkthrough.
  AddTutorialMenus(uiRoot, tutorials, home);
  AddVipJarMenu(uiRoot, home);
  // The lucky wheel's screen opens from its home-screen button.
  LiveEvents::UI::WheelMenu* wheel = AddWheelMenu(uiRoot);
  // This button is added to the home screen from outside, because its handler needs the wheel
  // menu, which AddHomeMenu does not have.
  ui::Button* wheelButton = Button(home->transform(), "Wheel", "MM_WHEEL");
  AddClickFeedback(*wheelButton);
  wheelButton->onClick->Add(
      wheel, [wheel] { wheel->Open(); }, "OpenWheel");
  // Has to follow the home screen, the tiers, the rooms, the tutorials and the chat topics, since
  // it registers them as sections and attaches handlers to the home buttons.
  AddStaticLayer(uiRoot, home, tiers, rooms, tutorials, chatTopics);
  AddQuestsScreens(uiRoot, home);
  AddShellScreens(uiRoot, home);
  AddArenaMenu(uiRoot, home);
  AddOfferScreens(uiRoot, home);
  AddCupsScreens(uiRoot, home);
  GameObject::Create("MainMenuObserver")->AddComponent<MainMenuObserver>();
  GameObject::Create("MenusRefCache")->AddComponent<MenusRefCache>();
}

// The disconnection scene: the connection manager sends the user here when the internet
// is gone. The network icon pulses while a check runs and turns red or green with its
// outcome; the label says that the app is trying to reconnect. The manager's messages (the
// disconnection message with its reconnect button, the reconnecting popup) come from the
// persistent popups manager.
void BuildConnectionScene() {
  engine::Transform& uiRoot = AddUIRoot();
  engine::GameObject* screen = engine::GameObject::Create("ConnectionScreen", &uiRoot);
  screen->AddComponent<ui::Panel>()->depth = 1;
  templates::AddScreenCatcher(screen->transform(), "Background", 0);
  engine::GameObject* icon = engine::GameObject::Create("NetworkIcon", &screen->transform());
  // The connection manager's own tag constant is used here, so the icon can be found by tag and no
  // pointer has to be passed between the two. The label below is tagged in the same way.
  icon->SetTag(std::string(ConnectionManager::kNetworkIconTag));
  auto* sprite = icon->AddComponent<ui::Sprite>();
  sprite->depth = 2;
  sprite->spriteName = "icon_network";
  auto* pulse = icon->AddComponent<ui::TweenColor>();
  // One pass fades the white icon to 30 percent opacity in 0.6 seconds, and PingPong then runs it
  // back, so a full pulse takes 1.2 seconds.
  pulse->from = engine::Color::white();
  pulse->to = engine::Color(1, 1, 1, 0.3f);
  pulse->duration = 0.6f;
  pulse->style = ui::Tweener::Style::PingPong;
  // Off at first, so the icon stays still until a check turns the pulse on.
  pulse->SetEnabled(false);
  ui::Label* connecting = templates::AddTermLabel(screen->transform(), "ConnectingLabel", 3);
  connecting->gameObject().SetTag(std::string(ConnectionManager::kConnectingLabelTag));
  ArabicHelper::AssignKeyToLabel(connecting, "MSG_TRYING_TO_RECONNTECT");
  engine::GameObject::Create("MenusRefCache")->AddComponent<MenusRefCache>();
}

// The maintenance scene: the back end is closed for now; there is nothing to do but wait.
void BuildMaintenanceScene() {
  // Shows one translated message over a full-screen backdrop and adds no button of its own, so the
  // screen offers no action.
  engine::Transform& uiRoot = AddUIRoot();
  engine::GameObject* screen = engine::GameObject::Create("MaintenanceScreen", &uiRoot);
  screen->AddComponent<ui::Panel>()->depth = 1;
  templates::AddScreenCatcher(screen->transform(), "Background", 0);
  ArabicHelper::AssignKeyToLabel(templates::AddTermLabel(screen->transform(), "Message", 2),
                                 "MSG_UNDER_MAINTENANCE");
  engine::GameObject::Create("MenusRefCache")->AddComponent<MenusRefCache>();
}

}  // namespace app::scenes
