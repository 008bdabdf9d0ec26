#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Component;
class Transform;
}  // namespace engine
class BackButtonManager;
class ClaimEffectPlayer;
class SettingsPopup;
class StoreMenu;
class QuestsMenu;
class HomeMenu;
class Menu;
class RewardsAnimMenu;
class HomeMenu;
class Menu;
class LootBoxesMenu;
namespace LiveEvents::UI {
class WheelMenu;
}
class PriorityMenusDisplayer;

class AvatarsLoader;
class UI_Frame;
class UI_RoomBgsOptions;
class UI_HandPointer;
class UI_RightPopupAnim;
class UI_HelperDialogue;
namespace engine {
class GameObject;
}
namespace ui {
class Button;
class InputField;
class Toggle;
}  // namespace ui

namespace app::scenes {

// The tags of the top layer's coins and gems counters, where claimed coins and gems fly.
inline constexpr const char* kCoinsCounterTag = "tag_coinsCounter";
inline constexpr const char* kGemsCounterTag = "tag_gemsCounter";
// A claim effect player on `source` whose claimed coins and gems fly to those counters.
ClaimEffectPlayer* AddWalletClaimEffectPlayer(engine::Component& source);
// The avatar atlas of the local content, by its catalogue id.
inline constexpr std::string_view kAvatarsAtlasGuid = "6c1f0e2d3b4a49587a6b5c4d3e2f1a0b";
// Gives the loader its avatars and atlases, and installs the hooks through which the avatar
// widgets and the seats load them.
void InstallAvatars(AvatarsLoader& avatars);

// What the first scene's managers are given (the editor's settings of the first scene).
struct InitSceneSettings {
  // The configuration server (the local server in development).
  std::string remoteConfigServerUrl;
  // The remote configuration's environment; empty: live.
  std::string remoteConfigEnvId;
  float remoteConfigTimeOutSeconds = 15;
  bool addressablesLogs = true;
  // The language the user interface starts in: English, else Arabic.
  bool isEnglishDefault = false;
};
// The settings the first scene is built with; the program sets them before loading it.
InitSceneSettings& Settings();

// Registers the builder of every scene the client loads, by name and build index.
void RegisterAll();

// One builder per scene.
void BuildInitScene();
void BuildLoadingScene();
void BuildGameScene();
// The arena, leagues and cup tables: the game scene with their own gameplay manager.
void BuildArenaGameScene();
void BuildLeaguesGameScene();
void BuildCupGameScene();
// The welcome game's table (welcome_game_scene.cpp).
void BuildWelcomeGameScene();
// The main menu's onboarding screens, the home ones queued on the home screen
// (onboarding_screens.cpp).
void AddOnboardingScreens(engine::Transform& uiRoot, HomeMenu* home, PriorityMenusDisplayer* queue);
void BuildMenuScene();
// The tutorial scene: the table of a match, without a match, with the lessons laid over it.
void BuildTutorialScene();
// The table's objects (camera, cards, HUD, seats, popups); `addGameplay` places the
// scene's gameplay manager and back key.
void BuildTableScene(const std::function<void()>& addGameplay);
void BuildMaintenanceScene();
void BuildConnectionScene();

// The quests menu and its way in on the home screen.
QuestsMenu* AddQuestsScreens(engine::Transform& uiRoot, HomeMenu* home);
// The canvas-toolkit home screen and top layer.
void BuildMenuSceneUGUI();
// The device status bar of every scene (the first scene adds it).
void AddStatusBars();
// Button behaviours the scenes put on their buttons and lists.
void AddClickFeedback(ui::Button& button);
void AddBackgroundsCarousel(UI_RoomBgsOptions& backgrounds, int count);
void AddInviteCountdown(ui::Button& invite);
// The button is enabled only while the field holds text that does not start with a blank.
void AddEnableWhileText(ui::InputField& input, ui::Button& button);
// The slide of a side panel, over the position tween of the panel's object.
UI_RightPopupAnim* AddSidePanelSlide(engine::GameObject& panel);
// The walkthroughs' pointing hand (hidden until shown, then pressing) and the guide's line.
UI_HandPointer* AddHandPointer(engine::Transform& parent, const std::string& name, int depth);
UI_HelperDialogue* AddHelperDialogue(engine::Transform& parent, const std::string& name, int depth);
void AddPostClickLoading(ui::Button& button, engine::GameObject& indicator);
void AddLoadingSweep(engine::GameObject& indicator);
void AddToggleLook(ui::Toggle& toggle);
// Sizes a seat's frame by the frame it shows.
void AddFrameSizes(UI_Frame& frame, int pictureSize);

// The versus screen, one for the whole app (the first scene adds it).
void AddVsScreen();

// Lets the lobby logic make private rooms' lobbies (the menu scene installs it).
void InstallRoomBasedLobbies();
// The cups menus, the home screen's cups button and summary, the winner announcement.
void AddCupsScreens(engine::Transform& uiRoot, HomeMenu* home);

// The first scene's managers of the back end, the sign-in road and the store.
void AddSignInManagers();

// The menus every scene with a menu cache holds that the shell's managers look up: the
// rating prompt and its feedback form, and the developer options.
void AddSharedMenus(engine::Transform& uiRoot);
// The persistent managers of settings, sound and reports (the first scene adds them).
void AddShellManagers();
// The scene's back key with its actions, in order.
BackButtonManager* AddBackButton(std::vector<std::function<void()>> actions);
// The login, sign-up, recovery and first-welcome menus; with `linkGuest` the sign-up form
// gives the signed-in guest an e-mail identity instead of making a new account (and the
// first-welcome menu is left out).
void AddAccountMenus(engine::Transform& uiRoot, bool linkGuest);
// The settings popup with the user policy and the training settings.
SettingsPopup* AddSettingsMenus(engine::Transform& uiRoot);
// The rename, delete-account and contact-us popups.
void AddAccountPopups(engine::Transform& uiRoot);
// A scene's UI root with its screen-wide input blocker.
// The store with its tabs and count popup (menu scene).
StoreMenu* AddStoreMenu(engine::Transform& uiRoot);
// The collections with their info popups (menu scene); `newMark` is the badge of the
// button that opens them.
Menu* AddCollectionsMenu(engine::Transform& uiRoot, engine::GameObject* newMark);
// The "new" badge of the button that opens the collections.
void AddCollectionsBadge(Menu* collections, ui::Button* button);
// The VIP jar and its open button on the home screen, with the VIP information menu it
// leads to and the one-time unlock menu of the VIP locks (menu scene).
void AddVipJarMenu(engine::Transform& uiRoot, HomeMenu* home);
// A lock over VIP-only content: the way to the VIP information, or, while the "vipUnlock"
// advertisement has uses, to the one-time unlock, which takes the lock away.
engine::GameObject* AddVipLock(engine::Transform& parent, int depth);
// The offers (menu scene): their manager, the offers menu and its button on the home
// screen, the offer and live-event posters and the low-money popup.
void AddOfferScreens(engine::Transform& uiRoot, HomeMenu* home);
// The rewards menu of the end of a match (game scenes).
RewardsAnimMenu* AddRewardsAnimMenu(engine::Transform& root, const std::string& name, bool win);
// The loot boxes menu with its reveal templates, and the spin wheel's screen (menu scene).
LootBoxesMenu* AddLootBoxesMenu(engine::Transform& uiRoot);
LiveEvents::UI::WheelMenu* AddWheelMenu(engine::Transform& uiRoot);
// The reward views of the reward lists (installed by the first scene).
void InstallRewardViews();

engine::Transform& AddUIRoot(const std::string& name = "UI Root");
// The leagues screen with its energy recharge popup, and the leaderboards screen (menu
// scene); the promotion popup templates, one per league rank.
Menu* AddLeaguesMenu(engine::Transform& uiRoot);
Menu* AddLeaderboardsMenu(engine::Transform& uiRoot);
// The leagues' top three panel of the home screen.
Menu* AddLeaguesTop3Menu(engine::Transform& home);
void RegisterLeaguePromotionTemplates();

}  // namespace app::scenes
