/*
 * Builds the first scene entirely in code, creating each game object, adding its components and
 * filling their fields by hand. The helpers each build one object or subtree and return it or hang
 * it on a component field, while the public builder runs them in sequence and copies values from
 * the shared settings into the managers. The avatar setup also installs two global hooks that look
 * up the current loader each time they run. The UI root has to exist before the logo screen, which
 * is parented to it.
 */
#include <memory>
#include <stdexcept>
#include <string>

#include "account/game_settings.h"
#include "app/scenes/match_managers.h"
#include "app/scenes/scenes.h"
#include "app/templates/templates.h"
#include "engine/game_object.h"
#include "foundation/assets_downloader.h"
#include "foundation/assets_events_auto_loader.h"
#include "foundation/avatars_loader.h"
#include "foundation/default_loading_screen.h"
#include "foundation/first_loading_popups.h"
#include "foundation/general_events_holder.h"
#include "foundation/languages_manager.h"
#include "foundation/logo_loading_menu.h"
#include "foundation/menus_ref_cache.h"
#include "foundation/popups_manager.h"
#include "foundation/scene_smooth_loader.h"
#include "foundation/splash_events_holder.h"
#include "foundation/ui_download_progress_bar.h"
#include "foundation/ui_game_logo.h"
#include "foundation/ui_progress_bar_fill_animator.h"
#include "progression/claim_effects/claim_effect_player.h"
#include "social/photos/photos_cache.h"
#include "social/profile/ui_avatar.h"
#include "table/ui_base_player.h"
#include "tutorial/tutorial_manager.h"
#include "ui/animator.h"
#include "ui/atlas.h"
#include "ui/controls.h"
#include "ui/tweener.h"
#include "ui/widget.h"

namespace app::scenes {

namespace {

using engine::GameObject;

// The object has no parent, so it sits at the top of the scene. Fields are filled by the caller
// after this returns, so the component cannot see them while AddComponent is still running.
template <class M>
M* Manager(const std::string& name) {
  return GameObject::Create(name)->AddComponent<M>();
}

PopupsManager::PopupUIData PopupData(PopupType type, const std::string& key) {
  PopupsManager::PopupUIData data;
  data.Type = type;
  data._popupAssetRef = services::AssetReference(key);
  return data;
}

// Starts in Intro and moves to Outro on the "close" trigger; that transition names no source
// state. Each call makes a fresh controller, so the two logos share no state.
std::shared_ptr<ui::AnimatorController> LogoController() {
  auto c = std::make_shared<ui::AnimatorController>();
  c->clips = {{"Intro", 1.0f, false, {}}, {"Outro", 1.0f, false, {}}};
  c->states = {{"Intro", "Intro"}, {"Outro", "Outro"}};
  c->parameters = {{"close", ui::AnimatorParameterType::Trigger}};
  c->transitions = {{"", "Outro", {{ui::ConditionMode::If, "close"}}}};
  c->defaultState = "Intro";
  return c;
}

// Idle is the default state and Challenge is entered through the trigger. The parameter and the
// condition must carry the same string, "challange", and so must any code that fires it.
std::shared_ptr<ui::AnimatorController> CharactersController() {
  auto c = std::make_shared<ui::AnimatorController>();
  c->clips = {{"Idle", 1.0f, true, {}}, {"Challenge", 1.5f, false, {}}};
  c->states = {{"Idle", "Idle"}, {"Challenge", "Challenge"}};
  c->parameters = {{"challange", ui::AnimatorParameterType::Trigger}};
  c->transitions = {{"", "Challenge", {{ui::ConditionMode::If, "challange"}}}};
  c->defaultState = "Idle";
  return c;
}

// Builds the logos, tips, loading bar and characters under one panel. The order of the name list
// is the order of entries in _gameLogo: GameLogo first, StudioLogo second.
void AddLogoScreen(engine::Transform& uiRoot) {
  GameObject* screen = GameObject::Create("LogoLoadingScreen", &uiRoot);
  screen->AddComponent<ui::Panel>()->depth = 10;
  auto* menu = screen->AddComponent<LogoLoadingMenu>();
  for (const char* name : {"GameLogo", "StudioLogo"}) {
    GameObject* logo = GameObject::Create(name, &screen->transform());
    logo->AddComponent<ui::Sprite>()->depth = 2;
    auto* animator = logo->AddComponent<ui::Animator>();
    animator->controller = LogoController();
    auto* gameLogo = logo->AddComponent<UI_GameLogo>();
    gameLogo->animLogo = animator;
    menu->_gameLogo.push_back(gameLogo);
  }
  menu->l_tips = templates::AddTermLabel(screen->transform(), "Tips", 3);
  // Tips start fully transparent, so the label is present but not seen until something raises its
  // alpha.
  menu->l_tips->SetAlpha(0);
  GameObject* bar = GameObject::Create("LoadingBar", &screen->transform());
  bar->AddComponent<ui::Sprite>()->depth = 1;
  auto* slider = bar->AddComponent<ui::Slider>();
  // The fill animator sits on the slider's own object and drives it through pb_progressBar. The
  // menu keeps the animator, not the slider, so progress goes through the animator.
  auto* fill = bar->AddComponent<UI_ProgressBarFillAnimator>();
  fill->pb_progressBar = slider;
  menu->logoLoadingBar = fill;
  GameObject* characters = GameObject::Create("SplashCharacters", &screen->transform());
  characters->AddComponent<ui::Sprite>()->depth = 1;
  characters->AddComponent<ui::Animator>()->controller = CharactersController();
  characters->AddComponent<SplashCharactersPlayer>();
}

// A separate root object, not a child of the UI root. Its panel depth of 85 falls between the logo
// screen's 10 and the loading overlay's 95; keep that order when changing any of them.
void AddDownloadBar() {
  GameObject* g = GameObject::Create("DownloadProgressBar");
  auto* panel = g->AddComponent<ui::Panel>();
  panel->depth = 85;
  auto* bar = g->AddComponent<UI_DownloadProgressBar>();
  bar->p_DownloadProgress = panel;
  GameObject* slider = GameObject::Create("Slider", &g->transform());
  slider->AddComponent<ui::Sprite>()->depth = 1;
  bar->downloadSlider = slider->AddComponent<ui::ProgressBar>();
  bar->l_downloadProgressBig = templates::AddPlainLabel(g->transform(), "ProgressBig", 2);
  bar->l_downloadProgressSmall = templates::AddPlainLabel(g->transform(), "ProgressSmall", 2);
}

void AddLoadingOverlay() {
  GameObject* g = GameObject::Create("DefaultLoadingScreen");
  auto* panel = g->AddComponent<ui::Panel>();
  panel->depth = 95;
  // The overlay starts invisible, matching the tween's start value of 0, so enabling the fade
  // causes no jump.
  panel->alpha = 0;
  auto* fade = g->AddComponent<ui::TweenAlpha>();
  fade->from = 0;
  fade->to = 1;
  fade->duration = 0.3f;
  // Disabled here so that the fade waits for an explicit start instead of running as the scene is
  // built.
  fade->SetEnabled(false);
  templates::AddScreenCatcher(g->transform(), "Background", 0);
  auto* screen = g->AddComponent<DefaultLoadingScreen>();
  screen->l_tips = templates::AddTermLabel(g->transform(), "Tips", 3);
}

}  // namespace

// Clearing first means a second call rebuilds the list instead of doubling it. Each entry's index
// equals its position: position 2 holds "AnimatedAvatar_2", index 2 and the asset key for 2.
// AvatarsAtlasesData is dereferenced, so it must be set before this runs.
void InstallAvatars(AvatarsLoader& avatars) {
  avatars.avatarsData.clear();
  for (int index = 0; index < templates::kAnimatedAvatars; ++index)
    avatars.avatarsData.push_back({"AnimatedAvatar_" + std::to_string(index), index,
                                   services::AssetReference(templates::AnimatedAvatarKey(index))});
  avatars.AvatarsAtlasesData->atlasesRef = {
      {"avatars_00", services::AssetReference(std::string(kAvatarsAtlasGuid))}};
  // The avatar widgets and the seats ask whichever loader is there when they draw.
  UI_Avatar::LoadAvatarAtlas.Install([](const std::string& spriteName) {
    // The loader is looked up on each call and not captured, so the hook never holds a pointer to
    // an old one. With no loader the caller gets a failed future, not an exception.
    auto* loader = AvatarsLoader::Instance();
    if (!loader) return engine::Future<std::shared_ptr<ui::Atlas>>::Failed("no avatars loader");
    return engine::Spawn(loader->LoadNGUIAtlas(spriteName));
  });
  UI_BasePlayer::CreateAnimatedAvatar.Install(
      [](engine::Ref<engine::Transform> parent,
         int32_t avatarIndex) -> engine::Task<UI_AnimatedAvatar*> {
        // This lambda is a coroutine, so the throw below travels through the task. The parent and
        // index are taken by value and therefore live in the coroutine frame across the await.
        auto* loader = AvatarsLoader::Instance();
        if (!loader) throw std::runtime_error("no avatars loader");
        co_return co_await loader->CreateAnimatedAvatar(parent, avatarIndex);
      });
}

// The first scene: the persistent managers, the first popups and the logo screen.
void BuildInitScene() {
  // The same settings object supplies the language default, the downloader's log flag and the
  // remote config values further down.
  const InitSceneSettings& settings = Settings();
  Manager<LanguagesManager>("LanguagesManager")->IsEnglishDefault = settings.isEnglishDefault;
  Manager<GeneralEventsHolder>("GeneralEventsHolder");
  Manager<SplashEventsHolder>("SplashEventsHolder");

  auto* downloader = Manager<AssetsLoading::AssetsDownloader>("AssetsDownloader");
  downloader->EnableAddressalogs = settings.addressablesLogs;
  downloader->preloadOnStart = true;

  auto* popups = Manager<PopupsManager>("PopupsManager");
  // Types without a template get no entry, so the manager's list holds just the popups that can be
  // built.
  for (const auto& entry : kPopupTypeNames)
    if (templates::HasPopupTemplate(entry.value))
      popups->_popupsUIData.push_back(PopupData(entry.value, templates::PopupKey(entry.value)));

  // Holds its own list of two popups with first-scene keys, separate from the PopupsManager list
  // above.
  auto* first = Manager<FirstLoadingPopups>("FirstLoadingPopups");
  for (PopupType type : {PopupType::ForcedMsg, PopupType::Loading})
    first->_popupsUIData.push_back(PopupData(type, templates::FirstScenePopupKey(type)));

  auto* loader = Manager<SceneSmoothLoader>("SceneSmoothLoader");
  GameObject* bar = GameObject::Create("ProgressBar", &loader->transform());
  bar->AddComponent<ui::Sprite>();
  loader->progressBar = bar->AddComponent<ui::ProgressBar>();

  AddLoadingOverlay();
  AddDownloadBar();
  Manager<TutorialManager>("TutorialManager");
  Manager<Social::Photos::PhotosCache>("PhotosCache");
  Manager<EffectsRef>("EffectsRef");
  InstallAvatars(*Manager<AvatarsLoader>("AvatarsLoader"));
  InstallRewardViews();
  // The names component is added to the auto loader's own object, so the two live and die
  // together.
  auto* autoLoader = Manager<AssetsLoading::AssetsEventsAutoLoader>("AssetsEventsAutoLoader");
  autoLoader->autoLoadAssetsNamesRef =
      autoLoader->gameObject().AddComponent<AssetsLoading::AutoLoadAssetsNames>();

  AddShellManagers();
  AddSignInManagers();
  AddMatchManagers();
  AddVsScreen();
  AddStatusBars();

  // Must come before AddLogoScreen, which creates its objects under this transform.
  engine::Transform& uiRoot = AddUIRoot();
  AddLogoScreen(uiRoot);

  auto* gameSettings = Manager<GameSettings>("GameSettings");
  gameSettings->remoteConfigServerUrl = settings.remoteConfigServerUrl;
  gameSettings->RemoteConfigEnvID = settings.remoteConfigEnvId;
  gameSettings->remoteConfigTimeOutSeconds = settings.remoteConfigTimeOutSeconds;

  GameObject::Create("MenusRefCache")->AddComponent<MenusRefCache>();
}

}  // namespace app::scenes
