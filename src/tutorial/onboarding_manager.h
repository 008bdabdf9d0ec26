#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/enum_names.h"
#include "engine/game_object.h"
#include "foundation/menu.h"
#include "foundation/singleton.h"

class HomeMenu;
class UI_HandPointer;
class UI_HelperDialogue;
namespace ui {
class Button;
class Label;
}  // namespace ui

namespace Onboarding {

enum class OnboardingType : int32_t { TutPart1 = 0, TutPart2 = 1, TutPart3 = 2, TutsEnded = 3 };

// The tutorial-onboarding progress flags, each kept under its preference key; read once
// when the loader is made and written through the preferences store on every change.
class OnboardingLoader {
 public:
  struct OnboardingSetting {
    std::string DBKey;
    OnboardingType Type = OnboardingType::TutPart1;
    int32_t CurrentPrgoress = 0;
    int32_t MaxProgress = 1;
    bool IsComplete() const { return CurrentPrgoress == MaxProgress; }
    void SaveValue() const;
    int32_t StoredValue() const;
  };

  OnboardingLoader() { InitSettings(); }
  void InitSettings();
  const OnboardingSetting& LoadSettings(OnboardingType type);
  // The progress, at most the maximum; every setting is saved.
  void ChangeSettings(OnboardingType type, int32_t progress);
  void SaveSettings() const;

 private:
  std::map<OnboardingType, OnboardingSetting> _settings;
};

// A stored stage number ("onboardingStageNum").
class OnboardingStageTracker {
 public:
  static constexpr std::string_view kKey = "onboardingStageNum";
  static OnboardingStageTracker& Instance();
  int32_t GetCurrentStage() const;
  void SaveStageProgress(int32_t stageNum);
};

// One prepared advice screen: the helper's text, a pointing hand and its action buttons.
class MMTutsScreen : public Menu {
 public:
  using ActionList = std::vector<std::function<void()>>;
  engine::Ref<engine::GameObject> goHappyHelper;
  engine::Ref<UI_HandPointer> _handPointer;
  engine::Ref<UI_HelperDialogue> _helperDialogue;
  std::vector<engine::Ref<ui::Button>> b_actions;
  float _happyHelperOpenDelay = 1;
  float _handPointerDelay = 1;

  void Start() override;
  // The first opening wires the buttons (button i runs action list i, then closes the
  // screen and the displayer); later openings keep that wiring.
  void Open(class MMTutsScreensDisplayer* displayer, const std::string& dialogueContent,
            const std::vector<ActionList>& buttonsActions);
  void DisplayHappyHelper();
  bool ButtonsAssigned() const { return _buttonsAssigned; }

 private:
  bool _buttonsAssigned = false;
  engine::Ref<Menu> _parentMenu;
};

// Shows one of its advice screens over an optional dimmed background.
class MMTutsScreensDisplayer : public Menu {
 public:
  engine::Ref<engine::GameObject> goTransBG;
  std::vector<engine::Ref<MMTutsScreen>> tutsScreens;

  void Open(int32_t screenIndex, const std::string& dialogueContent, bool hideTransBg,
            const std::vector<MMTutsScreen::ActionList>& buttonsActions);
  using Menu::Open;
};

// The main-menu scene's manager of the advice screens between the lessons.
class OnboardingManager : public SceneSingleton<OnboardingManager> {
 public:
  static constexpr std::string_view kAdviceKey = "TUT_ADVICE_0";
  static constexpr std::string_view kCongratsKey = "TUT_COMPLETED_CONGRATS";
  engine::Ref<MMTutsScreensDisplayer> cmp_tutsScreensDisplayer;

  void Start() override;
  // After lesson i - 1: screen i - 1 offers lesson i, or the home screen.
  void DisplayOnboardingTutPart(int32_t tutPartIndex);
  // After the last lesson: the congratulations, without the dimmed background.
  void DisplayOnboardingTutEnd();
  void InitHomeMenuListener();
  OnboardingLoader& Loader() { return *_onboardingLoader; }

 private:
  std::unique_ptr<OnboardingLoader> _onboardingLoader;
  engine::Ref<HomeMenu> _homeMenu;
};

}  // namespace Onboarding
