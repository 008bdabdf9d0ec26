/*
 * Keeps the tutorial progress in the preferences store and puts up the advice screens shown
 * between lessons. A caller asks OnboardingManager for a screen; it builds the button actions and
 * passes them to the displayer, which opens itself and then the chosen screen with itself as
 * parent. A tapped button runs its actions, then closes the screen and the displayer. The progress
 * flags and the stage number are stored independently of each other.
 */
#include "tutorial/onboarding_manager.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/prefs.h"
#include "foundation/home_menu.h"
#include "foundation/menus_ref_cache.h"
#include "foundation/scene_widgets.h"
#include "foundation/tween_widgets.h"
#include "tutorial/tutorials_menu.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace Onboarding {

// Stores the completed share as a whole number: with the maximum of 1 set by InitSettings, 0 / 1
// stores 0 and 1 / 1 stores 1. A maximum of 0 stores 0 instead of dividing by it.
void OnboardingLoader::OnboardingSetting::SaveValue() const {
  engine::PlayerPrefs::SetInt(DBKey, MaxProgress > 0 ? CurrentPrgoress / MaxProgress : 0);
}

int32_t OnboardingLoader::OnboardingSetting::StoredValue() const {
  return engine::PlayerPrefs::GetInt(DBKey, 0);
}

// Rebuilds the map from the store, so a reference returned earlier by LoadSettings does not
// survive a call.
void OnboardingLoader::InitSettings() {
  _settings.clear();
  const std::pair<OnboardingType, const char*> keys[] = {
      {OnboardingType::TutPart1, "onboarding_tutPart1"},
      {OnboardingType::TutPart2, "onboarding_tutPart2"},
      {OnboardingType::TutPart3, "onboarding_tutPart3"},
      {OnboardingType::TutsEnded, "onboarding_tutsEnded"},
  };
  for (const auto& [type, key] : keys) {
    OnboardingSetting s;
    s.DBKey = key;
    s.Type = type;
    s.MaxProgress = 1;
    // A stored value outside 0 to the maximum (a damaged store) reads as the nearest bound.
    s.CurrentPrgoress = std::clamp(engine::PlayerPrefs::GetInt(key, 0), 0, s.MaxProgress);
    _settings[type] = s;
  }
}

const OnboardingLoader::OnboardingSetting& OnboardingLoader::LoadSettings(OnboardingType type) {
  if (_settings.empty()) InitSettings();
  return _settings[type];
}

// Progress out of range is clamped, not refused: with the maximum of 1, 5 becomes 1 and -2 becomes
// 0.
void OnboardingLoader::ChangeSettings(OnboardingType type, int32_t progress) {
  if (_settings.empty()) InitSettings();
  OnboardingSetting& s = _settings[type];
  s.CurrentPrgoress = std::clamp(progress, 0, s.MaxProgress);
  SaveSettings();
}

void OnboardingLoader::SaveSettings() const {
  for (const auto& [type, setting] : _settings) setting.SaveValue();
}

OnboardingStageTracker& OnboardingStageTracker::Instance() {
  static OnboardingStageTracker tracker;
  return tracker;
}

int32_t OnboardingStageTracker::GetCurrentStage() const {
  return engine::PlayerPrefs::GetInt(kKey, 0);
}

void OnboardingStageTracker::SaveStageProgress(int32_t stageNum) {
  engine::PlayerPrefs::SetInt(kKey, stageNum);
}

void MMTutsScreen::Start() {
  if (engine::GameObject* helper = goHappyHelper.get()) helper->SetActive(false);
}

void MMTutsScreen::Open(MMTutsScreensDisplayer* displayer, const std::string& dialogueContent,
                        const std::vector<ActionList>& buttonsActions) {
  _parentMenu = engine::Ref<Menu>(displayer);
  Menu::Open();
  // The flag is set whichever branch runs, so an opening without actions also fixes the wiring for
  // good. Wiring again on every opening would add a second listener, and one tap would run its
  // actions twice.
  if (!_buttonsAssigned) {
    _buttonsAssigned = true;
    engine::Ref<Menu> parent = _parentMenu;
    if (!buttonsActions.empty()) {
      // The shorter list sets the count: three buttons with two action lists leave the third
      // unwired.
      for (size_t i = 0; i < b_actions.size() && i < buttonsActions.size(); ++i) {
        ui::Button* button = b_actions[i].get();
        if (!button) continue;
        const ActionList actions = buttonsActions[i];
        button->onClick->Add(
            this,
            [this, actions, parent] {
              for (const auto& action : actions)
                if (action) action();
              Close();
              if (Menu* p = parent.get()) p->Close();
            },
            "Action");
      }
    } else if (ui::Button* close = b_closeFromAnyWhere.get()) {
      close->onClick->Add(
          this,
          [parent] {
            if (Menu* p = parent.get()) p->Close();
          },
          "CloseDisplayer");
    }
  }
  if (UI_HelperDialogue* text = _helperDialogue.get()) text->Display(dialogueContent);
  Invoke("DisplayHappyHelper", _happyHelperOpenDelay, [this] { DisplayHappyHelper(); });
  if (UI_HandPointer* hand = _handPointer.get()) hand->Display(_handPointerDelay);
}

void MMTutsScreen::DisplayHappyHelper() {
  if (engine::GameObject* helper = goHappyHelper.get()) helper->SetActive(true);
}

void MMTutsScreensDisplayer::Open(int32_t screenIndex, const std::string& dialogueContent,
                                  bool hideTransBg,
                                  const std::vector<MMTutsScreen::ActionList>& buttonsActions) {
  // Checked before Menu::Open, so a bad index leaves the displayer as it was rather than open with
  // no screen.
  if (screenIndex < 0 || screenIndex >= int32_t(tutsScreens.size()) ||
      !tutsScreens[size_t(screenIndex)]) {
    engine::Debug::LogError("There is no advice screen " + std::to_string(screenIndex));
    return;
  }
  Menu::Open();
  if (engine::GameObject* bg = goTransBG.get()) bg->SetActive(!hideTransBg);
  tutsScreens[size_t(screenIndex)]->Open(this, dialogueContent, buttonsActions);
}

// Loader() dereferences what is made here, so it may be called only once this has run.
void OnboardingManager::Start() {
  _onboardingLoader = std::make_unique<OnboardingLoader>();
  Invoke("InitHomeMenuListener", 1.0f, [this] { InitHomeMenuListener(); });
}

void OnboardingManager::InitHomeMenuListener() {
  if (!_homeMenu) _homeMenu = engine::Ref<HomeMenu>(MenusRefCache::GetMenu<HomeMenu>());
}

// Parts count from 1 and screens from 0, so part 2 opens screen 1. A part gets the same screen on
// every call, which matters because the screen keeps the actions of its first opening,
// tutPartIndex included.
void OnboardingManager::DisplayOnboardingTutPart(int32_t tutPartIndex) {
  MMTutsScreensDisplayer* displayer = cmp_tutsScreensDisplayer.get();
  if (!displayer || tutPartIndex < 1 || tutPartIndex > 3) return;
  // The lesson starts by executing the click of its own button in the tutorials menu, which is
  // looked up on the tap and not when the screen opens.
  MMTutsScreen::ActionList startNext = {[tutPartIndex] {
    auto* tutorials = MenusRefCache::GetMenu<TutorialsMenu>();
    if (!tutorials) return;
    if (engine::GameObject* item = tutorials->GetTutGridItem(tutPartIndex))
      if (auto* button = item->GetComponentInChildren<ui::Button>(true)) button->onClick->Execute();
  }};
  MMTutsScreen::ActionList goHome = {[] {
    if (auto* layer = StaticLayerMenu::Current()) layer->OnClickHome();
  }};
  displayer->Open(tutPartIndex - 1, std::string(kAdviceKey), false, {startNext, goHome});
}

// Screen 3 gets no actions, so MMTutsScreen::Open wires its close button to close the displayer.
void OnboardingManager::DisplayOnboardingTutEnd() {
  if (MMTutsScreensDisplayer* displayer = cmp_tutsScreensDisplayer.get())
    displayer->Open(3, std::string(kCongratsKey), true, {});
}

}  // namespace Onboarding
