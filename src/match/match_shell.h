#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/event.h"
#include "foundation/error.h"
#include "match/vs_transitions.h"
#include "services/json.h"

class RoomInfo;

// What the match flow asks of the screens and managers around it: popups, the versus
// screen, the home screen's play buttons, the leagues manager, the onboarding, the
// developer options and the loading screens. Each call goes to the manager that does it
// (the popups manager, the onboarding, the developer options, the loading screens) when
// that manager is present, and writes a log line either way; an installed hook takes the
// call's place (the screens that have no manager yet, headless runs, tests). Every call
// is made on the main thread. Each hook is in services::HookRegistry as
// "MatchShell::<member>".
namespace MatchShell {

struct Hooks {
  std::function<void(const Error& error)> showError;
  std::function<void(const std::string& key)> showMessage;
  std::function<void(const std::string& content, const std::string& buttonContent,
                     std::function<void()> action, bool enableClose)>
      showForcedMessage;
  // The event must outlive the popup; the popup completes it.
  std::function<void(engine::Event<>& onComplete, const std::string& content)> showLoading;
  std::function<void(VsTransitions transition, std::shared_ptr<RoomInfo> room,
                     const std::string& title)>
      updateVsScreen;
  std::function<void(bool enable)> setEnablePlayButtons;
  // The leagues manager forgets its pending second matchmaking attempt.
  std::function<void()> resetLeaguesMatchmaking;
  std::function<void(const Json& leaguesData)> setLeaguesData;
  std::function<void(const Json& aiUsers)> setAIUsersJson;
  std::function<void(bool endFromHomeMenu)> endHomeOnboarding;
  // The developer options' fast forced play switch.
  std::function<bool()> devFastForcePlay;
  // The developer options a tester's lobby carries ({"forceAhwa", "deck", "fastAIPlay",
  // "fastForcePlay", "disableAfkKick", "testGameRewards"}).
  std::function<Json()> devOptionsObject;
  std::function<void()> endLogoLoadingScreen;
  std::function<void(const std::string& scene, float delay, engine::Event<>* onSceneReadyToLoad)>
      showLoadingScreen;
  std::function<void(std::string_view text, bool isError)> onScreenDebugLog;
};

void Install(Hooks hooks);
Hooks& Installed();
void Reset();

void ShowError(const Error& error);
void ShowMessage(const std::string& key);
void ShowForcedMessage(const std::string& content, const std::string& buttonContent,
                       std::function<void()> action, bool enableClose);
void ShowLoading(engine::Event<>& onComplete, const std::string& content);
void UpdateVsScreen(VsTransitions transition, std::shared_ptr<RoomInfo> room = nullptr,
                    const std::string& title = {});
void SetEnablePlayButtons(bool enable);
void ResetLeaguesMatchmaking();
void SetLeaguesData(const Json& leaguesData);
void SetAIUsersJson(const Json& aiUsers);
void EndHomeOnboarding(bool endFromHomeMenu);
bool DevFastForcePlay();
Json DevOptionsObject();
void EndLogoLoadingScreen();
void ShowLoadingScreen(const std::string& scene, float delay, engine::Event<>* onSceneReadyToLoad);
// Also written to the log.
void OnScreenDebugLog(std::string_view text, bool isError = false);

}  // namespace MatchShell
