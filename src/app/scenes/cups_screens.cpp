/*
 * Builds the objects of the cups section and wires their references and click handlers.
 * AddCupsScreens makes the cups menu first, then the details menu, since the Back buttons are
 * added to both. With a home menu it goes on to the cups button, the summary with its config
 * loader, and the winner announcement, which needs that loader. The per-cup lists are filled by
 * walking the same enum table, so one index means the same cup in each of them.
 */
#include <string>

#include "app/scenes/scenes.h"
#include "app/templates/templates.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "foundation/arabic_helper.h"
#include "foundation/home_menu.h"
#include "foundation/priority_menus_displayer.h"
#include "foundation/timer.h"
#include "progression/cups/cups_menus.h"
#include "progression/leaderboards/leaderboards_menu.h"
#include "social/profile/ui_profile_holder.h"
#include "tutorial/onboarding_home_menu.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/widget.h"

namespace app::scenes {

namespace {

using engine::GameObject;
using engine::Transform;
using namespace Cups;

GameObject* Object(const std::string& name, Transform& parent) {
  return GameObject::Create(name, &parent);
}

// AddButton hands the new label back through its last argument, and the key is then put on it. An
// empty key leaves the label without a term.
ui::Button* Button(Transform& parent, const std::string& name, const std::string& key,
                   int depth = 10) {
  ui::Label* label = nullptr;
  ui::Button* button = templates::AddButton(parent, name, depth, &label);
  if (!key.empty()) ArabicHelper::AssignKeyToLabel(label, key);
  return button;
}

// Gives a menu its own panel at the given depth and a background catcher, then adds the component
// M last, when both already exist. The caller gets M and goes on filling its fields.
template <class M>
M* AddCupMenu(Transform& parent, const std::string& name, int depth) {
  GameObject* g = Object(name, parent);
  g->AddComponent<ui::Panel>()->depth = depth;
  templates::AddScreenCatcher(g->transform(), "Background", 0);
  return g->AddComponent<M>();
}

// A mark that only shows or hides (the live mark, the third cup's mark).
GameObject* Mark(Transform& parent, const std::string& name) {
  GameObject* g = Object(name, parent);
  // 12 ranks above the default depth of 10 that Button uses, so a mark sits over a button beside
  // it.
  g->AddComponent<ui::Sprite>()->depth = 12;
  return g;
}

// Sets up a holder with a name label and nothing else; no picture or frame is attached to it.
UI_ProfileHolder* Profile(Transform& parent, const std::string& name) {
  GameObject* g = Object(name, parent);
  auto* holder = g->AddComponent<UI_ProfileHolder>();
  holder->l_playerName = templates::AddPlainLabel(g->transform(), "Name", 6);
  return holder;
}

// Fills the details menu, one part at a time. Depth 22 puts it above the cups menu (20) and its
// list (21).
TournamentDetailsMenu* AddDetailsMenu(Transform& uiRoot) {
  auto* details = AddCupMenu<TournamentDetailsMenu>(uiRoot, "TournamentDetailsMenu", 22);
  Transform& t = details->transform();
  details->l_title = templates::AddTermLabel(t, "Title", 5);
  details->live = Mark(t, "Live");
  for (const auto& entry : EnumTable<CupTournamentType>()) {
    const std::string name(entry.name);
    // Join and help buttons are appended in the same pass, so JoinCupsButtons[i] and
    // HelpButtons[i] belong to the same cup.
    details->JoinCupsButtons.emplace_back(Button(t, "Join_" + name, "CUPS_JOIN"));
    ui::Button* help = Button(t, "Help_" + name, "CUPS_HELP");
    auto* info = help->gameObject().AddComponent<UI_MiniInfoButtonCup>();
    // The cup's enum name is the info key, so renaming an enum member changes the key as well.
    info->INFO_ID_KEY = name;
    info->b_openInfoButton = help;
    details->HelpButtons.emplace_back(help);
  }
  details->b_play = Button(t, "Play", "MM_PLAY");
  // Caption and time share one parent, so hiding goPlayStartsAt hides both. NextTournAt below is
  // built the same way.
  GameObject* playStarts = Object("PlayStartsAt", t);
  ArabicHelper::AssignKeyToLabel(templates::AddTermLabel(playStarts->transform(), "Caption", 5),
                                 "PLAY_STARTS_AT");
  details->goPlayStartsAt = playStarts;
  details->l_playTime = templates::AddPlainLabel(playStarts->transform(), "Time", 5);
  GameObject* next = Object("NextTournAt", t);
  ArabicHelper::AssignKeyToLabel(templates::AddTermLabel(next->transform(), "Caption", 5),
                                 "NEXT_CUP_AT");
  details->goNextTournAt = next;
  details->l_nextTourn = templates::AddPlainLabel(next->transform(), "Time", 5);
  details->localProfile = Profile(t, "LocalProfile");
  details->l_leaderboardScore = templates::AddPlainLabel(t, "Score", 5);
  details->l_leaderboardRank = templates::AddPlainLabel(t, "Rank", 5);
  GameObject* top = Object("Top3", t);
  // Places count from 1 but the lists from 0: Place_1 is uiTop3Entites[0] and uiTop3Empty[0].
  for (int place = 1; place <= 3; ++place) {
    GameObject* slot = Object("Place_" + std::to_string(place), top->transform());
    details->uiTop3Entites.emplace_back(templates::AddPlainLabel(slot->transform(), "Entry", 5));
    // The empty text is a sibling of the entry label, so one can be shown while the other is
    // hidden.
    GameObject* empty = Object("Empty", slot->transform());
    ArabicHelper::AssignKeyToLabel(templates::AddTermLabel(empty->transform(), "Text", 5),
                                   "CUPS_NO_ENTRY");
    details->uiTop3Empty.emplace_back(empty);
  }
  details->b_leaderboards = Button(t, "Leaderboards", "MM_LEADERBOARDS");
  return details;
}

}  // namespace

// The cups: the home screen's cups button and summary (live mark, countdown to the next
// play window), the cups menu with one button per cup, a cup's details, and the winner
// announcement in the home screen's queue.
void AddCupsScreens(Transform& uiRoot, HomeMenu* home) {
  auto* menu = AddCupMenu<TournamentsMenu>(uiRoot, "TournamentsMenu", 20);
  Transform& t = menu->transform();
  ArabicHelper::AssignKeyToLabel(templates::AddTermLabel(t, "Title", 5), "MM_CUPS");
  GameObject* list = Object("CupsList", t);
  list->AddComponent<ui::Panel>()->depth = 21;
  auto* subscription = list->AddComponent<Menu>();
  menu->subscriptionMenu = subscription;
  GameObject* grid = Object("Grid", list->transform());
  menu->g_cupButtons = grid->AddComponent<ui::Grid>();
  for (const auto& entry : EnumTable<CupTournamentType>()) {
    // A fresh record for each cup. push_back stores a copy, so every field has to be set before
    // it.
    CupButtonUIData data;
    data.TournamentType = entry.value;
    GameObject* cup = Object(std::string(entry.name), grid->transform());
    data.CupObject = cup;
    data.OpenTournamentButton =
        Button(cup->transform(), "Open", "TOURNAMENT_TITLE_" + std::string(entry.name));
    data.PhaseDetailLabel = templates::AddTermLabel(cup->transform(), "Phase", 5);
    ArabicHelper::AssignKeyToLabel(data.PhaseDetailLabel.get(), "JOIN_STARTS_AT");
    data.TimeLabel = templates::AddPlainLabel(cup->transform(), "Time", 5);
    data.Live = Mark(cup->transform(), "Live");
    menu->cupsUIData.push_back(data);
  }
  // Must come before the loop below, which dereferences detailsMenu to place its Back button.
  menu->detailsMenu = AddDetailsMenu(uiRoot);
  // Back, from the list or the details: the cups close and the home screen opens again
  // (which loads the cups' summary again).
  for (Menu* owner : std::initializer_list<Menu*>{menu, menu->detailsMenu.get()}) {
    ui::Button* back = Button(owner->transform(), "Back", "CMN_BACK");
    // Both handlers close the cups menu itself, whichever menu holds the button. The static layer
    // is looked up at the click, and when there is none the cups just close.
    back->onClick->Add(
        owner,
        [menu] {
          menu->Close();
          if (auto* layer = StaticLayerMenu::Current()) layer->OnClickHome();
        },
        "Back");
  }

  // Without a home menu the work ends here: no cups button, no summary and no winner announcement
  // are made.
  if (!home) return;
  Transform& h = home->transform();
  ui::Button* open = Button(h, "Cups", "MM_CUPS");
  AddClickFeedback(*open);
  // The cups take the screen from the home menu, as the other sections do.
  // The first time the cups open, the cups onboarding shows over them (once).
  engine::Ref<Onboarding::OnboardingTornaments> onboarding(
      engine::FindObjectOfType<Onboarding::OnboardingTornaments>(true));
  open->onClick->Add(
      menu,
      [menu, home, onboarding] {
        // Home closes before the cups open, so the two are not open together.
        if (home->IsOpen) home->Close();
        menu->Open();
        // The onboarding was looked up once while building. An empty reference skips it; otherwise
        // it opens after the cups, and only if it is closed and says it is eligible.
        if (onboarding && !onboarding->IsOpen && onboarding->IsEligableToOpen()) onboarding->Open();
      },
      "OpenCups");
  // The loader sits on the summary object and gets its marks and timer from that object's
  // children.
  GameObject* summary = Object("CupsSummary", h);
  auto* loader = summary->AddComponent<CupsConfigsLoader>();
  loader->live = Mark(summary->transform(), "Live");
  loader->kelvor = Mark(summary->transform(), "KelvorCup");
  GameObject* clock = Object("NextCupTimer", summary->transform());
  auto* timer = clock->AddComponent<Timer>();
  timer->DisplayType = TimerDisplayType::DdHhMmSs;
  timer->l_timer = templates::AddPlainLabel(clock->transform(), "Label", 5);
  loader->nextCupTimer = timer;
  // The cups' tabs of the leaderboards show while their cups run, and their boards follow
  // the cups' phases.
  if (auto* board = engine::FindObjectOfType<Leaderboards::UI::LeaderboardsMainMenu>(true)) {
    loader->cupsLeaderboards = board;
    using Leaderboards::LeaderboardCategory;
    // In cup-type order.
    for (LeaderboardCategory category :
         {LeaderboardCategory::highestWeeklyCupPoints, LeaderboardCategory::highestMonthlyCupPoints,
          LeaderboardCategory::highestKelvorCupPoints}) {
      // Starts empty for each category and is pushed even when no tab matches, which keeps the
      // positions in cup order. If the monthly tab is absent, the list is weekly, empty, Kelvor,
      // and Kelvor stays at index 2.
      engine::Ref<ui::Button> tab;
      for (const auto& [c, button] : board->categoryButtons)
        if (c == category) tab = button;
      loader->cupsLeaderboardsToggles.push_back(tab);
    }
  }

  // Depth 34 ranks above the cups menus, which use 20 to 22.
  auto* winner = AddCupMenu<CupWinnerMenu>(uiRoot, "CupWinnerMenu", 34);
  winner->cupsConfigsLoader = loader;
  ArabicHelper::AssignKeyToLabel(templates::AddTermLabel(winner->transform(), "Caption", 5),
                                 "CUPS_WINNER_ANNOUNCE");
  winner->_cupWinnerProfile = Profile(winner->transform(), "Winner");
  // One title object per cup in enum order, so cupsTitles can be indexed like the other cup lists.
  for (const auto& entry : EnumTable<CupTournamentType>()) {
    GameObject* title = Object("Title_" + std::string(entry.name), winner->transform());
    ArabicHelper::AssignKeyToLabel(templates::AddTermLabel(title->transform(), "Text", 5),
                                   "TOURNAMENT_TITLE_" + std::string(entry.name));
    winner->cupsTitles.emplace_back(title);
  }
  winner->b_closeFromAnyWhere = Button(winner->transform(), "Close", "CMN_CLOSE");
  // The announcement joins the home screen's queue only if a displayer exists at this moment;
  // otherwise the menu is built but not queued.
  if (auto* queue = engine::FindObjectOfType<PriorityMenusDisplayer>()) {
    MenuPriorityItem item;
    item.Key = "cupWinner";
    item.MenuComponent = engine::Ref<Menu>(winner);
    queue->MenuItems.push_back(item);
  }
}

}  // namespace app::scenes
