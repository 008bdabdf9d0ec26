// The leagues' screens of the menu scene: the leagues screen with its energy widget and
// recharge popup, the leaderboards screen with its category and league-rank tabs, and the
// promotion popup templates (one per rank) the leagues manager instantiates.
#include <string>

#include "app/scenes/scenes.h"
#include "app/templates/templates.h"
#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "foundation/arabic_helper.h"
#include "foundation/home_menu.h"
#include "foundation/timer.h"
#include "progression/claim_effects/claim_effect_player.h"
#include "progression/leaderboards/leaderboards_menu.h"
#include "progression/leagues/league_promotion_popup.h"
#include "progression/leagues/leagues_menu.h"
#include "progression/leagues/rank_rewards_menu.h"
#include "social/profile/ui_avatar.h"
#include "social/profile/ui_avatar_and_picture_with_frame.h"
#include "social/profile/ui_frame.h"
#include "social/profile/ui_profile_holder.h"
#include "social/profile/ui_texture_display_resizer.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/widget.h"

namespace app::scenes {

namespace {

using engine::GameObject;
using engine::Transform;

GameObject* Object(const std::string& name, Transform& parent) {
  return GameObject::Create(name, &parent);
}

// The background catcher has depth 0, below the default depths of the text, pictures and buttons
// added later, so it stays behind them. The menu component goes on last and is returned with its
// fields still unset; the caller has to fill them.
template <class M>
M* AddMenu(Transform& parent, const std::string& name, int depth) {
  GameObject* g = Object(name, parent);
  g->AddComponent<ui::Panel>()->depth = depth;
  templates::AddScreenCatcher(g->transform(), "Background", 0);
  return g->AddComponent<M>();
}

// An empty key skips the key assignment and leaves the label as AddButton made it. AddButton hands
// the label back through the pointer argument, so it must run before the key is assigned.
ui::Button* Button(Transform& parent, const std::string& name, const std::string& key,
                   int depth = 10) {
  ui::Label* label = nullptr;
  ui::Button* button = templates::AddButton(parent, name, depth, &label);
  if (!key.empty()) ArabicHelper::AssignKeyToLabel(label, key);
  return button;
}

ui::Label* Text(Transform& parent, const std::string& name, int depth = 5) {
  return templates::AddPlainLabel(parent, name, depth);
}

ui::Sprite* Picture(Transform& parent, const std::string& name, int depth = 4) {
  auto* sprite = Object(name, parent)->AddComponent<ui::Sprite>();
  sprite->depth = depth;
  return sprite;
}

// The user's avatar in its frame, or the user's picture once downloaded.
UI_AvatarAndPictureWithFrame* AddPicture(Transform& parent) {
  // Avatar, frame and photo are siblings under one object. The avatar side is active from the
  // start and the photo side is hidden, so the avatar shows until a picture takes over.
  GameObject* g = Object("AvatarAndPicture", parent);
  auto* picture = g->AddComponent<UI_AvatarAndPictureWithFrame>();
  GameObject* avatar = Object("Avatar", g->transform());
  avatar->AddComponent<ui::Sprite>()->SetDimensions(96, 96);
  picture->uiAvatar = avatar->AddComponent<UI_Avatar>();
  // Matches the 96 by 96 sprite above and the photo's maximum size below; change the three
  // together or avatar and photo will differ in size.
  picture->uiAvatar->customAvatarHight = 96;
  picture->Avatar = avatar;
  GameObject* frame = Object("Frame", g->transform());
  auto* uiFrame = frame->AddComponent<UI_Frame>();
  uiFrame->s_mainFrame = frame->AddComponent<ui::Sprite>();
  picture->uiFrame = uiFrame;
  GameObject* photo = Object("ProfilePic", g->transform());
  GameObject* box = Object("Photo", photo->transform());
  auto* resizer = box->AddComponent<Social::Photos::UI_TextureDisplayResizer>();
  resizer->t_photo = box->AddComponent<ui::Texture>();
  resizer->maxDimensions = {96, 96};
  resizer->fitInSize = false;
  // Hidden until there is a picture to show.
  photo->SetActive(false);
  picture->ProfilePic = photo;
  picture->profilePicResizer = resizer;
  // Other users' pictures are for VIP users.
  GameObject* lock = AddVipLock(photo->transform(), 8);
  // The lock hangs under the photo object but has its own inactive flag, so showing the photo does
  // not by itself show the lock.
  lock->SetActive(false);
  picture->vipLock = lock;
  return picture;
}

// Shared by the leaderboard places and the promotion popup, so a change to its parts shows up in
// both.
UI_ProfileHolder* Holder(Transform& parent, const std::string& name) {
  GameObject* g = Object(name, parent);
  auto* holder = g->AddComponent<UI_ProfileHolder>();
  holder->uiAvatarAndPictureWithFrame = AddPicture(g->transform());
  holder->l_playerName = Text(g->transform(), "Name", 6);
  holder->l_expLevel = Text(g->transform(), "Level", 6);
  return holder;
}

// Builds one leaderboard entry with rank, profile, points and a selection background. It serves
// the podium, the user's own row and the home top three, and marks them all as special. The
// background is left active here, so its visibility is up to the entity.
Leaderboards::UI::UI_LeaderboardUserEntity* Place(Transform& parent, const std::string& name) {
  GameObject* g = Object(name, parent);
  auto* entity = g->AddComponent<Leaderboards::UI::UI_LeaderboardUserEntity>();
  entity->isSpecial = true;
  entity->l_rank = Text(g->transform(), "Rank");
  entity->_profile = Holder(g->transform(), "Profile");
  entity->l_points = Text(g->transform(), "Points");
  GameObject* selected = Object("SelectedBg", g->transform());
  selected->AddComponent<ui::Sprite>();
  entity->goSelectedBg = selected;
  return entity;
}

// Sits at depth 26, above the leagues menu at 20 and the rank rewards menu at 24. The claim effect
// player lives on the recharge button's own object, and the popup keeps a reference to it for use
// when energy is granted.
Leagues::UI::EnergyRechargePopup* AddEnergyRechargePopup(Transform& uiRoot) {
  auto* popup = AddMenu<Leagues::UI::EnergyRechargePopup>(uiRoot, "EnergyRechargePopup", 26);
  Transform& t = popup->transform();
  templates::AddTermLabel(t, "Title", 5)->term = "MM_LEAGUES_RECHARGE";
  popup->l_price = Text(t, "Price");
  popup->rechargeButton = Button(t, "Recharge", "MM_LEAGUES_RECHARGE");
  auto* effects = popup->rechargeButton->gameObject().AddComponent<ClaimEffectPlayer>();
  CurrencyEffectsSettings energy;
  energy.currency = Currency::energy;
  // Must equal the tag that AddLeaguesMenu puts on the current energy label; this string is the
  // link between the effect and the counter it aims at.
  energy.targetTag = "tag_energyCounter";
  effects->playableMoneyEffects.push_back(energy);
  popup->energyClaimEffectPlayer = effects;
  // The handler captures the popup as a raw pointer. The button is a descendant of the popup, and
  // the popup is also passed as the listener's owner.
  Button(t, "Close", "CMN_CLOSE")
      ->onClick->Add(
          popup, [popup] { popup->Close(); }, "Close");
  return popup;
}

// Fills a root object supplied by the prefab system instead of creating one, so it adds the panel
// and the catcher itself and does not go through AddMenu. It runs once for each popup instance,
// with the rank fixed at registration.
void BuildPromotionPopup(GameObject& root, Leagues::LeagueRankType rank) {
  root.AddComponent<ui::Panel>()->depth = 45;
  templates::AddScreenCatcher(root.transform(), "Background", 0);
  auto* popup = root.AddComponent<Leagues::UI::LeaguePromotionPopup>();
  templates::AddTermLabel(root.transform(), "Title", 5)->term = "MM_LEAGUE_PROMOTED";
  std::string upper(EnumToString(rank));
  // The cast to unsigned char is needed because toupper is undefined for negative char values. A
  // rank called "gold" would give the key "MM_RANK_GOLD".
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  ui::Label* name = templates::AddTermLabel(root.transform(), "RankName", 6);
  ArabicHelper::AssignKeyToLabel(name, "MM_RANK_" + upper);
  popup->l_rankName = name;
  // The badge sprite uses the rank name in its original case, unlike the text key above. Atlas
  // sprite names and translation keys therefore follow different rules.
  Picture(root.transform(), "RankBadge")->spriteName = std::string(EnumToString(rank));
  popup->profile = Holder(root.transform(), "Profile");
  popup->b_nextButton = Button(root.transform(), "Next", "LGN_CONTINUE");
}

// Builds two parallel sets from one loop: a visible row for each rank under Ranks, and a hidden
// reward grid of the same name under SelectedRank. The popup hangs from the UI root and not from
// the leagues menu, so it is independent of that menu's active state.
Leagues::UI::RankRewardsMenu* AddRankRewardsMenu(Transform& uiRoot) {
  auto* menu = AddMenu<Leagues::UI::RankRewardsMenu>(uiRoot, "RankRewardsMenu", 24);
  Transform& t = menu->transform();
  templates::AddTermLabel(t, "Title", 5)->term = "MM_RANK_REWARDS";
  Button(t, "Close", "CMN_CLOSE")
      ->onClick->Add(
          menu, [menu] { menu->Close(); }, "Close");
  GameObject* ranks = Object("Ranks", t);
  GameObject* detail = Object("SelectedRank", t);
  auto* selected = detail->AddComponent<Leagues::UI::UI_SelectedRankReward>();
  for (const auto& entry : Leagues::kLeagueRankTypeEntries) {
    // Skipping none keeps the rows and rewardsGrids in step, but a grid's position then counts
    // only real ranks. If none came first in the table, the second entry would own grid 0, so the
    // enum value cannot be used blindly as an index.
    if (entry.value == Leagues::LeagueRankType::none) continue;
    GameObject* row = Object(std::string(entry.name), ranks->transform());
    auto* rank = row->AddComponent<Leagues::UI::UI_LeagueRank>();
    Picture(row->transform(), "Badge")->spriteName = std::string(entry.name);
    rank->l_fromToRank = Text(row->transform(), "FromTo");
    GameObject* rewards = Object("Rewards", row->transform());
    auto* rewardsGrid = rewards->AddComponent<ui::Grid>();
    rewardsGrid->cellWidth = 120;
    rewardsGrid->cellHeight = 120;
    // The row's grid starts empty; the row gets this container and the reward template from which
    // its items can be made.
    rank->g_rewards = &rewards->transform();
    rank->rewardTemplate = templates::RewardItemPrefab();
    GameObject* grid = Object(std::string(entry.name), detail->transform());
    // All detail grids start hidden, so no rank's rewards show until one is selected.
    grid->SetActive(false);
    selected->rewardsGrids.emplace_back(grid);
  }
  menu->g_ranks = &ranks->transform();
  menu->selectedRankReward = selected;
  return menu;
}

}  // namespace

// Registers one prefab for each real rank. A rank named "gold" would get the key
// "LeaguePromotionPopup_gold", and whoever instantiates the popup must compose the same key.
// Nothing is built here; the builder runs when the prefab is instantiated.
void RegisterLeaguePromotionTemplates() {
  for (const auto& entry : Leagues::kLeagueRankTypeEntries) {
    if (entry.value == Leagues::LeagueRankType::none) continue;
    // Copied into a local and captured by value, because the builder runs long after this loop has
    // ended.
    const Leagues::LeagueRankType rank = entry.value;
    const std::string key = "LeaguePromotionPopup_" + std::string(entry.name);
    engine::Prefabs::Register(
        key, engine::Prefab{key, [rank](GameObject& root) { BuildPromotionPopup(root, rank); }});
  }
}

// Builds the leagues screen at depth 20, then adds the recharge popup and the rank rewards menu
// beside it under the UI root. The root is tagged only when it has no tag or just "Untagged", so a
// tag set earlier is kept. Returns the menu with its references filled.
Menu* AddLeaguesMenu(Transform& uiRoot) {
  // Popups and claim effects are placed under the main UI root, found by its tag.
  if (uiRoot.gameObject().tag().empty() || uiRoot.gameObject().CompareTag("Untagged"))
    uiRoot.gameObject().SetTag("tag_MainUIRoot");
  auto* menu = AddMenu<Leagues::UI::LeaguesMenu>(uiRoot, "LeaguesMenu", 20);
  Transform& t = menu->transform();
  templates::AddTermLabel(t, "Title", 5)->term = "MM_LEAGUES";
  menu->b_home = Button(t, "Back", "CMN_BACK");
  // The handler looks up the current layer at click time and captures nothing. When there is no
  // current layer the click does nothing.
  menu->b_home->onClick->Add(
      menu,
      [] {
        if (auto* layer = StaticLayerMenu::Current()) layer->OnClickHome();
      },
      "Back");
  menu->s_playerRank = Picture(t, "PlayerRank");
  menu->l_playerRank = templates::AddTermLabel(t, "RankName", 5);
  menu->l_currentRankPoints = Text(t, "RankPoints");
  menu->l_nextRankPoints = Text(t, "NextRankPoints");
  menu->s_fromRankSmall = Picture(t, "FromRank");
  menu->s_toRankSmall = Picture(t, "ToRank");
  GameObject* bar = Object("RankProgress", t);
  bar->AddComponent<ui::Sprite>()->depth = 3;
  menu->pb_rankProgress = bar->AddComponent<ui::ProgressBar>();
  menu->l_numberOfGames = Text(t, "Games");
  menu->l_endsIn = templates::AddTermLabel(t, "EndsIn", 5, true);

  GameObject* energy = Object("Energy", t);
  auto* widget = energy->AddComponent<Leagues::UI::UI_Energy>();
  widget->l_currentEnergy = Text(energy->transform(), "Current");
  widget->l_currentEnergy->gameObject().AddComponent<UI_LabelCounterEffect>();
  // Pairs with the recharge popup's effect target. The tag goes on the label's own object, next to
  // the counter effect, so both are found together.
  widget->l_currentEnergy->gameObject().SetTag("tag_energyCounter");
  widget->l_maxEnergy = Text(energy->transform(), "Max");
  GameObject* timer = Object("Timer", energy->transform());
  // The timer component gets a label on a child object, and the widget keeps the timer and not the
  // label.
  auto* countdown = timer->AddComponent<Timer>();
  countdown->l_timer = Text(timer->transform(), "Time");
  widget->energyTimer = countdown;
  menu->enegry = widget;

  menu->b_startGame = Button(t, "Play", "MM_PLAY_LEAGUES");
  menu->b_leaderboards = Button(t, "Leaderboards", "MM_LEADERBOARDS");
  menu->b_recharge = Button(t, "Recharge", "MM_LEAGUES_RECHARGE");
  // The claim button lives inside this wrapper, so switching goClaimGift shows or hides the button
  // with it. The wrapper starts hidden below, once the button and its effect player are wired.
  GameObject* gift = Object("ClaimGift", t);
  menu->b_claimGift = Button(gift->transform(), "Claim", "CMN_CLAIM");
  menu->goClaimGift = gift;
  menu->giftClaimEffectPlayer = AddWalletClaimEffectPlayer(*menu->b_claimGift);
  gift->SetActive(false);
  // Parented to the UI root and not to this menu, so the popup is a sibling with its own panel.
  menu->energyRechargePopup = AddEnergyRechargePopup(uiRoot);
  menu->b_rankRewards = Button(t, "RankRewards", "MM_RANK_REWARDS");
  menu->rankRewardsMenu = AddRankRewardsMenu(uiRoot);
  return menu;
}

// Builds the leaderboards screen: a row of category buttons, a row of rank buttons and a single
// page that both rows share. The menu panel is at depth 22 and the page at 23, which keeps the
// page above the menu's background.
Menu* AddLeaderboardsMenu(Transform& uiRoot) {
  using Leaderboards::LeaderboardCategory;
  auto* menu = AddMenu<Leaderboards::UI::LeaderboardsMainMenu>(uiRoot, "LeaderboardsMainMenu", 22);
  Transform& t = menu->transform();
  templates::AddTermLabel(t, "Title", 5)->term = "MM_LEADERBOARDS";
  Button(t, "Close", "CMN_CLOSE")
      ->onClick->Add(
          menu, [menu] { menu->Close(); }, "Close");
  GameObject* categories = Object("Categories", t);
  // The list order is the order of the buttons, and each button is stored with its category so a
  // click can be matched to it. The enum text is appended to "LB_CAT_" without a change of case,
  // so a renamed category needs a new translation key.
  for (LeaderboardCategory c :
       {LeaderboardCategory::highestRankPoints, LeaderboardCategory::highestExpPoints,
        LeaderboardCategory::richestWithCoins, LeaderboardCategory::mostGenerous,
        LeaderboardCategory::highestWeeklyCupPoints, LeaderboardCategory::highestMonthlyCupPoints,
        LeaderboardCategory::highestKelvorCupPoints}) {
    const std::string name(EnumToString(c));
    menu->categoryButtons.emplace_back(c, Button(categories->transform(), name, "LB_CAT_" + name));
  }
  GameObject* pages = Object("LeaguePages", t);
  // One button for each real rank, stored with its rank value. The object keeps the table's name
  // while the key is upper-cased, the same rule the promotion popup uses, so both share the
  // "MM_RANK_" texts.
  for (const auto& entry : Leagues::kLeagueRankTypeEntries) {
    if (entry.value == Leagues::LeagueRankType::none) continue;
    std::string upper(entry.name);
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    menu->pageButtons.emplace_back(
        entry.value, Button(pages->transform(), std::string(entry.name), "MM_RANK_" + upper));
  }
  // The whole row is kept so that the rank buttons can be shown or hidden as one.
  menu->pagesRow = pages;

  GameObject* pageObject = Object("Page", t);
  pageObject->AddComponent<ui::Panel>()->depth = 23;
  auto* page = pageObject->AddComponent<Leaderboards::UI::LeaderboardResetTypeTab>();
  Transform& p = pageObject->transform();
  page->l_resetTimer = Text(p, "ResetTimer");
  // Empty, Loading and Failed are separate objects that all start hidden, so the page opens in
  // none of these states and whoever drives it switches on the one that applies.
  GameObject* empty = Object("Empty", p);
  templates::AddTermLabel(empty->transform(), "Text", 5)->term = "LB_EMPTY";
  empty->SetActive(false);
  page->_emptyLB = empty;
  GameObject* loading = Object("Loading", p);
  templates::AddTermLabel(loading->transform(), "Text", 5)->term = "CMN_LOADING";
  loading->SetActive(false);
  page->_loading = loading;
  GameObject* failed = Object("Failed", p);
  templates::AddTermLabel(failed->transform(), "Text", 5)->term = "LB_FAILED";
  // The retry button sits inside the Failed object, so it is reachable only while the failure
  // message is shown.
  page->b_retry = Button(failed->transform(), "Retry", "CMN_RETRY");
  failed->SetActive(false);
  page->_failed = failed;
  GameObject* podium = Object("Podium", p);
  // Slot k holds the place named k + 1: slot 0 is "Place_1" and slot 2 is "Place_3". The array
  // needs room for at least three entries.
  for (size_t k = 0; k < 3; ++k)
    page->_topUsersUIEntities[k] = Place(podium->transform(), "Place_" + std::to_string(k + 1));
  page->_topPlayers = podium;
  // This container starts empty, as the ordinary rows are not created here. The stored pointer
  // refers to the object's own transform and stays valid as long as that object does.
  page->g_usersEnities = &Object("Rows", p)->transform();
  page->_myEntity = Place(p, "MyRow");
  menu->page = page;
  return menu;
}

// Sits inside the home screen at panel depth 3. It does not use AddMenu, so it has no background
// catcher of its own to cover the rest of home. The entries come from the same builder as the
// podium, and the loading and failed objects again start hidden.
Menu* AddLeaguesTop3Menu(Transform& home) {
  GameObject* g = Object("LeaguesTop3Menu", home);
  g->AddComponent<ui::Panel>()->depth = 3;
  auto* menu = g->AddComponent<Leaderboards::UI::LeaderboardLeaguesTop3Menu>();
  Transform& t = g->transform();
  templates::AddTermLabel(t, "Title", 5)->term = "LB_LEAGUES_TOP3";
  // Entries are appended in place order, so position 0 is first place. The three exist from the
  // start, whether or not there are users to fill them.
  for (size_t k = 0; k < 3; ++k)
    menu->top3UserEntities.emplace_back(Place(t, "Place_" + std::to_string(k + 1)));
  GameObject* loading = Object("Loading", t);
  templates::AddTermLabel(loading->transform(), "Text", 5)->term = "CMN_LOADING";
  loading->SetActive(false);
  menu->loading = loading;
  GameObject* failed = Object("Failed", t);
  templates::AddTermLabel(failed->transform(), "Text", 5)->term = "LB_FAILED";
  menu->b_retry = Button(failed->transform(), "Retry", "CMN_RETRY");
  failed->SetActive(false);
  menu->failed = failed;
  return menu;
}

}  // namespace app::scenes
