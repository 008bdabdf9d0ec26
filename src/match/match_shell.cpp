/*
 * Routes each request of the match flow to an installed hook or, where there is none, to the
 * manager that does the work. One process-wide Hooks object holds the replacements and is read
 * anew at every call, so a hook that is swapped counts from the next call on. The calls that show
 * or change something write their log line first, so a run without screens still leaves a trace of
 * what was asked. During static initialization each hook is also entered in
 * services::HookRegistry, which can then test it and clear it by name.
 */
#include "match/match_shell.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "extras/dev_options_menu.h"
#include "foundation/default_loading_screen.h"
#include "foundation/home_menu.h"
#include "foundation/logo_loading_menu.h"
#include "foundation/popups_manager.h"
#include "match/vs_menu.h"
#include "services/hook.h"
#include "tutorial/onboarding_home_menu.h"

namespace MatchShell {
namespace {

// Built on the first call, so the registration below and static initializers elsewhere get a
// constructed object whatever order they run in.
Hooks& Storage() {
  static Hooks hooks;
  return hooks;
}

void Note(std::string_view what) {
  engine::Debug::Log(std::string("Match shell: ") + std::string(what));
}

// Each hook in the registry of all hooks; `optional` where the call reaches the manager
// that does the work when nothing is installed.
template <class F>
void Register(const char* name, F Hooks::*member, bool optional) {
  // The lambdas keep only the member pointer and go through Storage() when called, so they see the
  // hooks of that moment. Install and Reset assign to the object in place, which keeps the address
  // given here valid.
  services::HookRegistry::Add({&Storage(), std::string("MatchShell::") + name, optional,
                               [member] { return static_cast<bool>(Storage().*member); },
                               [member] { Storage().*member = nullptr; }});
}

// The variable exists so that its initializer runs before main code needs the registry. A new
// member of Hooks needs its own line here, with the name spelled out, or the registry does not
// know it.
[[maybe_unused]] const bool registered = [] {
  Register("showError", &Hooks::showError, true);
  Register("showMessage", &Hooks::showMessage, true);
  Register("showForcedMessage", &Hooks::showForcedMessage, true);
  Register("showLoading", &Hooks::showLoading, true);
  Register("updateVsScreen", &Hooks::updateVsScreen, false);
  Register("setEnablePlayButtons", &Hooks::setEnablePlayButtons, false);
  Register("resetLeaguesMatchmaking", &Hooks::resetLeaguesMatchmaking, false);
  Register("setLeaguesData", &Hooks::setLeaguesData, false);
  Register("setAIUsersJson", &Hooks::setAIUsersJson, false);
  Register("endHomeOnboarding", &Hooks::endHomeOnboarding, true);
  Register("devFastForcePlay", &Hooks::devFastForcePlay, true);
  Register("devOptionsObject", &Hooks::devOptionsObject, true);
  Register("endLogoLoadingScreen", &Hooks::endLogoLoadingScreen, true);
  Register("showLoadingScreen", &Hooks::showLoadingScreen, true);
  // The log line is written either way; an installed hook also shows it on screen.
  Register("onScreenDebugLog", &Hooks::onScreenDebugLog, true);
  return true;
}();

}  // namespace

// Replaces the whole set: members left empty in the argument also clear the hooks installed
// before.
void Install(Hooks hooks) {
  Storage() = std::move(hooks);
}
// Gives the live object, so assigning to one member changes that hook and leaves the others.
Hooks& Installed() {
  return Storage();
}
void Reset() {
  Storage() = Hooks{};
}

void ShowError(const Error& error) {
  Note("error popup " + error.Content);
  // Without a hook and without a popups manager, the log line is all that happens.
  if (Storage().showError)
    Storage().showError(error);
  else if (auto* popups = PopupsManager::Instance())
    popups->ShowError(error);
}

void ShowMessage(const std::string& key) {
  Note("message popup " + key);
  if (Storage().showMessage)
    Storage().showMessage(key);
  else if (auto* popups = PopupsManager::Instance())
    popups->ShowMessage(key);
}

void ShowForcedMessage(const std::string& content, const std::string& buttonContent,
                       std::function<void()> action, bool enableClose) {
  Note("forced message " + content + " / " + buttonContent);
  // Only one branch runs, so action is moved once. When there is neither hook nor manager, it is
  // dropped without being called.
  if (Storage().showForcedMessage)
    Storage().showForcedMessage(content, buttonContent, std::move(action), enableClose);
  else if (auto* popups = PopupsManager::Instance())
    popups->ShowForcedMessage(content, buttonContent, std::move(action), enableClose);
}

void ShowLoading(engine::Event<>& onComplete, const std::string& content) {
  Note("loading popup " + content);
  if (Storage().showLoading)
    Storage().showLoading(onComplete, content);
  else if (auto* popups = PopupsManager::Instance())
    popups->ShowLoading(onComplete, content);
}

void UpdateVsScreen(VsTransitions transition, std::shared_ptr<RoomInfo> room,
                    const std::string& title) {
  Note("versus screen " + std::string(EnumToString(transition)) +
       (title.empty() ? std::string() : " " + title));
  if (Storage().updateVsScreen)
    Storage().updateVsScreen(transition, std::move(room), title);
  else if (auto* vs = VsMenu::Instance())
    vs->UpdateState(transition, std::move(room), title);
}

void SetEnablePlayButtons(bool enable) {
  Note(enable ? "play buttons enabled" : "play buttons disabled");
  // The home menu is reached through the current static layer. If either is missing, the request
  // is only logged and not kept for later.
  if (Storage().setEnablePlayButtons)
    Storage().setEnablePlayButtons(enable);
  else if (auto* layer = StaticLayerMenu::Current(); layer && layer->homeMenu)
    layer->homeMenu->SetEnablePlayButtons(enable);
}

// This call and the two after it have no manager to fall back on: without a hook only the log line
// is written.
void ResetLeaguesMatchmaking() {
  Note("leagues matchmaking reset");
  if (Storage().resetLeaguesMatchmaking) Storage().resetLeaguesMatchmaking();
}

void SetLeaguesData(const Json& leaguesData) {
  Note("leagues data given");
  if (Storage().setLeaguesData) Storage().setLeaguesData(leaguesData);
}

void SetAIUsersJson(const Json& aiUsers) {
  Note("AI users given");
  if (Storage().setAIUsersJson) Storage().setAIUsersJson(aiUsers);
}

void EndHomeOnboarding(bool endFromHomeMenu) {
  Note(endFromHomeMenu ? "home onboarding ended from the home menu" : "home onboarding ended");
  if (Storage().endHomeOnboarding)
    Storage().endHomeOnboarding(endFromHomeMenu);
  else
    Onboarding::OnboardingHomeMenu::EndTutorial(endFromHomeMenu);
}

bool DevFastForcePlay() {
  // Not logged, because PriorityMsgsQueue asks this for every message it is given. The options are
  // not kept here, so each call asks for them again.
  return Storage().devFastForcePlay ? Storage().devFastForcePlay()
                                    : Testing::DevOptionsMenu::Load().FastForcePlay;
}

Json DevOptionsObject() {
  if (Storage().devOptionsObject) return Storage().devOptionsObject();
  // One Load() feeds all the values, so they belong to the same state of the options. The
  // fastForcePlay value comes from there too, not from the devFastForcePlay hook.
  const Testing::DevOptions o = Testing::DevOptionsMenu::Load();
  return Json{{"forceAhwa", o.ForceAhwa},           {"deck", o.GameDeckName},
              {"fastAIPlay", o.FastAIPlay},         {"fastForcePlay", o.FastForcePlay},
              {"disableAfkKick", o.DisableAfkKick}, {"testGameRewards", o.TestGameRewards}};
}

void EndLogoLoadingScreen() {
  Note("logo loading screen ended");
  if (Storage().endLogoLoadingScreen)
    Storage().endLogoLoadingScreen();
  else if (auto* logo = LogoLoadingMenu::Find())
    logo->EndLoading();
}

void ShowLoadingScreen(const std::string& scene, float delay, engine::Event<>* onSceneReadyToLoad) {
  Note("loading screen for " + scene);
  // The event pointer is handed on as it is, null included.
  if (Storage().showLoadingScreen)
    Storage().showLoadingScreen(scene, delay, onSceneReadyToLoad);
  else if (auto* screen = DefaultLoadingScreen::Instance())
    screen->Display(scene, delay, onSceneReadyToLoad);
}

void OnScreenDebugLog(std::string_view text, bool isError) {
  if (isError)
    engine::Debug::LogError(text);
  else
    engine::Debug::Log(text);
  // Comes after the log, so the text is already written if the hook throws.
  if (Storage().onScreenDebugLog) Storage().onScreenDebugLog(text, isError);
}

}  // namespace MatchShell
