#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Transform;
}
class BackButtonManager;
class SettingsPopup;
class StoreMenu;
class Menu;
class RewardsAnimMenu;

class AvatarsLoader;
class UI_Frame;
class UI_RoomBgsOptions;
namespace engine {
class GameObject;
}
namespace ui {
class Button;
class Toggle;
}  // namespace ui

namespace app::scenes {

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
void BuildMenuScene();
// The tutorial scene: the table of a match, without a match, with the lessons laid over it.
void BuildTutorialScene();
// The table's objects (camera, cards, HUD, seats, popups); `addGameplay` places the
// scene's gameplay manager and back key.
void BuildTableScene(const std::function<void()>& addGameplay);
void BuildMaintenanceScene();
void BuildConnectionScene();

// The canvas-toolkit home screen and top layer.
void BuildMenuSceneUGUI();
// The device status bar of every scene (the first scene adds it).
void AddStatusBars();
// Button behaviours the scenes put on their buttons and lists.
void AddClickFeedback(ui::Button& button);
void AddBackgroundsCarousel(UI_RoomBgsOptions& backgrounds, int count);
void AddInviteCountdown(ui::Button& invite);
void AddPostClickLoading(ui::Button& button, engine::GameObject& indicator);
void AddLoadingSweep(engine::GameObject& indicator);
void AddToggleLook(ui::Toggle& toggle);
// Sizes a seat's frame by the frame it shows.
void AddFrameSizes(UI_Frame& frame, int pictureSize);

// The versus screen, one for the whole app (the first scene adds it).
void AddVsScreen();

// Lets the lobby logic make private rooms' lobbies (the menu scene installs it).
void InstallRoomBasedLobbies();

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
// The rewards menu of the end of a match (game scenes).
RewardsAnimMenu* AddRewardsAnimMenu(engine::Transform& root, const std::string& name, bool win);
// The reward views of the reward lists (installed by the first scene).
void InstallRewardViews();

engine::Transform& AddUIRoot(const std::string& name = "UI Root");
// The leagues screen with its energy recharge popup, and the leaderboards screen (menu
// scene); the promotion popup templates, one per league rank.
Menu* AddLeaguesMenu(engine::Transform& uiRoot);
Menu* AddLeaderboardsMenu(engine::Transform& uiRoot);
void RegisterLeaguePromotionTemplates();

}  // namespace app::scenes
