/*
 * Handles the welcome game's invitation, the choice between tapping and dragging cards, and the
 * host's timed speech bubble. The two menus bind their buttons in Start and pass the result on:
 * the invitation to the tutorial manager or the walkthrough, the choice to the settings and then
 * to the callback given to Display. The bubble works through two named timers that set its panel's
 * alpha.
 */
#include "tutorial/vizudo_welcome_menu.h"

#include "account/local_user_loader.h"
#include "account/statistics.h"
#include "account/user.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "foundation/settings_manager.h"
#include "tutorial/helper_dialogue_menu.h"
#include "tutorial/tutorial_manager.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace {

// M is deduced from both the menu and the method pointer, so the method must be declared in the
// menu's own class; one inherited from a base would not deduce. An unset button is skipped.
template <class M>
void Bind(const engine::Ref<ui::Button>& button, M* menu, void (M::*fn)(), const char* name) {
  if (button)
    button->onClick->Add(
        menu, [menu, fn] { (menu->*fn)(); }, name);
}

}  // namespace

// ---------------------------------------------------------------- the welcome menu

void VizudoWelcomeMenu::Start() {
  Bind(b_startWelcomeGame, this, &VizudoWelcomeMenu::OnClickStartWelcomeGame,
       "OnClickStartWelcomeGame");
  Bind(b_closeFromAnyWhere, this, &VizudoWelcomeMenu::OnClickLater, "OnClickLater");
}

bool VizudoWelcomeMenu::IsEligableToOpen() {
  const auto& user = LocalUserLoader::User;
  // The server counts the welcome games of the account: a reinstall, whose first opening
  // starts again, does not offer it once more.
  return !user || !user->Stats || user->Stats->WelcomeGames <= 0;
}

void VizudoWelcomeMenu::OnClickStartWelcomeGame() {
  Close();
  CallCreateVizudoGame();
}

void VizudoWelcomeMenu::OnClickLater() {
  if (auto* tutorials = TutorialManager::Instance()) tutorials->PrepareMainMenuTutorial();
  if (auto* walkthrough = TutMainMenuScenario::Instance())
    walkthrough->StartTutorial();
  else
    engine::Debug::LogWarning("No main-menu walkthrough after the welcome game was put off");
}

void VizudoWelcomeMenu::CallCreateVizudoGame() {
  if (auto* tutorials = TutorialManager::Instance())
    tutorials->Req_CreateVizudoGame();
  else
    engine::Debug::LogWarning("No tutorial manager to create the welcome game");
}

// ---------------------------------------------------------------- the card-play choice

void CardPlayOptionsMenu::Start() {
  Bind(b_cardTapOption, this, &CardPlayOptionsMenu::OnClickTap, "OnClickTap");
  Bind(b_cardDragOption, this, &CardPlayOptionsMenu::OnClickDrag, "OnClickDrag");
}

void CardPlayOptionsMenu::Display(std::function<void()> callback) {
  // Replaces a callback that is still stored; the earlier one is then not called.
  choiceMadeDel = std::move(callback);
  Open();
}

void CardPlayOptionsMenu::OnClickTap() {
  Choose(static_cast<int32_t>(CardPlayController::Tabbing));
}

void CardPlayOptionsMenu::OnClickDrag() {
  Choose(static_cast<int32_t>(CardPlayController::Dragging));
}

void CardPlayOptionsMenu::Choose(int32_t controller) {
  // A second press before the menu has closed chooses nothing more.
  if (!IsOpen) return;
  if (auto* settings = SettingsManager::Instance())
    settings->UpdateCardPlaySetting(static_cast<CardPlayController>(controller));
  else
    engine::PlayerPrefs::SetInt(SettingsManager::CARD_CONT_KEY, controller);
  // The setting is stored before this event, so a listener that reads the preference finds the new
  // choice.
  if (auto* tutorials = TutorialManager::Instance())
    tutorials->OnCardPlayOptionChoosed.Invoke(controller);
  // The callback is taken out before the menu closes and called last. It can therefore call
  // Display again without its new callback being cleared or the menu being closed behind it.
  std::function<void()> chosen = std::move(choiceMadeDel);
  choiceMadeDel = nullptr;
  Close();
  if (chosen) chosen();
}

// ---------------------------------------------------------------- the host's bubble

void UI_DisplayVizudoDialogue::Awake() {
  if (!panel) panel = gameObject().GetComponent<ui::Panel>();
  if (panel) panel->alpha = 0;
}

void UI_DisplayVizudoDialogue::SetShown(bool shown) {
  _shown = shown;
  if (panel) panel->alpha = shown ? 1.0f : 0.0f;
}

void UI_DisplayVizudoDialogue::Display(int32_t seconds, float afterDelay) {
  // Drops the timers of an earlier Display or Close, which could otherwise hide the new bubble too
  // early.
  CancelInvoke();
  engine::Ref<UI_DisplayVizudoDialogue> self(this);
  Invoke(OPEN_ANIMATION, afterDelay, [self] {
    if (self) self->SetShown(true);
  });
  // Display(5, 1) shows the bubble at 1 s and hides it at 1 + 0.2 + 5 + 0.2 = 6.4 s. The alpha
  // switches in one step, and kFade only lengthens the wait.
  Invoke(CLOSE_ANIMATION, afterDelay + kFade + float(seconds) + kFade, [self] {
    if (self) self->SetShown(false);
  });
}

void UI_DisplayVizudoDialogue::Close() {
  // Also cancels an opening that has not happened yet, so a bubble closed during its delay stays
  // hidden.
  CancelInvoke();
  engine::Ref<UI_DisplayVizudoDialogue> self(this);
  Invoke(CLOSE_ANIMATION, kFade, [self] {
    if (self) self->SetShown(false);
  });
}
