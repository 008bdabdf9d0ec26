/*
 * Runs the host's dialogue as a small state machine held in _step, where the click handlers return
 * early unless the dialogue is at their own step. Open picks the branch: step 1 goes through
 * naming (step 0 with _naming set) to the welcome at 2 and the reward at 3, while step 11 is a
 * single welcome-back note. Both branches meet in Finish, which acts once, ends the onboarding,
 * closes the menu and leaves the table. Absent popups and labels are stepped over, so the dialogue
 * still reaches its end without them.
 */
#include "tutorial/end_game_vizudo_menu.h"

#include "account/account_popups.h"
#include "account/inventory.h"
#include "account/local_user_loader.h"
#include "account/statistics.h"
#include "account/user.h"
#include "engine/log.h"
#include "foundation/arabic_helper.h"
#include "match/end_game_data.h"
#include "progression/reward.h"
#include "progression/rewards_anim_menu.h"
#include "store/virtual_entity.h"
#include "table/base_gameplay_manager.h"
#include "table/win_lose_menu.h"
#include "tutorial/onboarding_listners.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/welcome_gamplay_manager.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace {

// A button that is not set in the scene is skipped, so a layout may leave some of them out. The
// menu is also passed as the listener's owner.
template <class M>
void Bind(const engine::Ref<ui::Button>& button, M* menu, void (M::*fn)(), const char* name) {
  if (button)
    button->onClick->Add(
        menu, [menu, fn] { (menu->*fn)(); }, name);
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// Empty when no user is loaded, so the welcome texts still receive their one variant.
std::string UserName() {
  return LocalUserLoader::User ? LocalUserLoader::User->Name : std::string();
}

}  // namespace

void EndGameVizudoMenu::Start() {
  Bind(b_fullScreenNextPart1, this, &EndGameVizudoMenu::OnClickedNextPart1, "OnClickedNextPart1");
  Bind(b_fullScreenNextPart2, this, &EndGameVizudoMenu::OnClickedNextPart2, "OnClickedNextPart2");
  Bind(b_fullScreenNextPart3, this, &EndGameVizudoMenu::OnClickedNextPart3, "OnClickedNextPart3");
  Bind(b_fullScreenNextPart11, this, &EndGameVizudoMenu::OnClickedNextPart11,
       "OnClickedNextPart11");
  Bind(b_alreadyOldUser, this, &EndGameVizudoMenu::OnClickAlreadyOldUser, "OnClickAlreadyOldUser");
  Bind(b_later, this, &EndGameVizudoMenu::OnClickLater, "OnClickLater");
  // The change-name popup of the onboarding asks for the gender and announces its success.
  if (auto* onboarding = Onboarding::OnboardingListners::Instance())
    onboarding->OnVizudoGameNameChanged.AddListener(
        this, &EndGameVizudoMenu::OnChangedNameSucceffully, "OnChangedNameSucceffully");
  if (gameCongratsMenu) {
    // The callback is stored in another menu, so it holds a checked reference instead of a bare
    // this.
    engine::Ref<EndGameVizudoMenu> self(this);
    // Continuing from the reward menu and pressing the full-screen button end in the same handler;
    // its step check lets the first one through and drops the second.
    gameCongratsMenu->onContinue = [self] {
      if (self) self->OnClickedNextPart3();
    };
  }
  // Opened before its first frame, the menu keeps the step it opened on.
  if (_step == 0) ShowStep(0);
}

// The event belongs to a shared object, so this menu's listener has to be taken off before the
// menu is gone.
void EndGameVizudoMenu::OnDestroy() {
  if (auto* onboarding = Onboarding::OnboardingListners::Instance())
    onboarding->OnVizudoGameNameChanged.RemoveListenersOf(this);
}

// Steps 0 and 3 match none of the three panels and so hide them all; the reward of step 3 is shown
// by its own menu.
void EndGameVizudoMenu::ShowStep(int step) {
  _step = step;
  Show(dialoguePart1, step == 1);
  Show(dialoguePart2, step == 2);
  Show(dialoguePart11, step == 11);
  // During naming the step is 0 but the later button must stay, so _naming has to be set or
  // cleared before ShowStep is called.
  if (b_later) b_later->gameObject().SetActive(step == 1 || _naming);
}

void EndGameVizudoMenu::Open() {
  if (auto* table = BaseGameplayManager::Instance()) table->DisableOutOfFocus = true;
  // The result screen is closed first, so that the dialogue does not open over it.
  if (openAfterWinLoseMenu && winLoseMenu && winLoseMenu->IsOpen()) winLoseMenu->Close();
  Show(t_vizudoCharacter, true);
  Menu::Open();
  OpenDialougue();
}

void EndGameVizudoMenu::OpenDialougue() {
  const auto& user = LocalUserLoader::User;
  // A missing user or inventory counts as having no ticket and leads to step 11.
  if (user && user->Inventory && user->Inventory->OwnsAny(kRenameTicket)) {
    if (l_dialoguePart1Note)
      ArabicHelper::AssignKeyToLabel(l_dialoguePart1Note.get(), dialoguePart1TextKey);
    ShowStep(1);
  } else {
    if (l_welcomeBackNote)
      ArabicHelper::AssignKeyToLabel(l_welcomeBackNote.get(), dialoguePart11TextKey,
                                     ArabicHelper::Variants{UserName()});
    ShowStep(11);
  }
}

void EndGameVizudoMenu::OnClickedNextPart1() {
  if (_step != 1) return;
  // Set before ShowStep(0), which reads it to keep the later button visible.
  _naming = true;
  ShowStep(0);
  if (changeNameMenu) {
    // Has to be set before the popup opens, since the onboarding wants the gender asked together
    // with the name.
    changeNameMenu->enableGenederSelection = true;
    changeNameMenu->Open();
  } else {
    engine::Debug::LogWarning("No change-name popup in the host's dialogue; naming is skipped");
    // Goes on as if the name had been changed; _naming is still set, so the check there passes
    // although the step is 0.
    OnChangedNameSucceffully();
  }
}

void EndGameVizudoMenu::OnChangedNameSucceffully() {
  // The event comes from a shared object and may arrive at another moment. It counts at step 1 or
  // while naming, so a second one, arriving at step 2, changes nothing.
  if ((_step != 1 && !_naming) || _finished) return;
  // Cleared before ShowStep(2), or the later button would stay on the welcome.
  _naming = false;
  LocalUserLoader::OnFirstTimeOpenFinished();
  if (l_welcomeNote)
    ArabicHelper::AssignKeyToLabel(l_welcomeNote.get(), dialoguePart2TextKey,
                                   ArabicHelper::Variants{UserName()});
  ShowStep(2);
}

// Putting the name off takes the same path as a successful change, so the user is welcomed under
// the present name.
void EndGameVizudoMenu::OnClickLater() {
  if (_step != 1 && !_naming) return;
  if (auto* onboarding = Onboarding::OnboardingListners::Instance())
    onboarding->OnVizudoGameLaterClicked.Invoke();
  OnChangedNameSucceffully();
  // By now the step is 2 and _naming is false, so a name change announced during the closing is
  // ignored.
  if (changeNameMenu && changeNameMenu->IsOpen) changeNameMenu->Close();
}

void EndGameVizudoMenu::OnClickedNextPart2() {
  if (_step != 2) return;
  Show(t_vizudoCharacter, false);
  // This setting leaves the reward out and ends the dialogue straight from step 2.
  if (redirectToMainMenu) {
    ShowStep(0);
    Finish();
    return;
  }
  // Stays empty when the table is not the welcome game's or has no end data; otherwise it takes
  // the first player's list.
  RewardsList rewards;
  if (auto* table = dynamic_cast<WelcomeGamplayManager*>(BaseGameplayManager::Instance()))
    if (const auto& data = table->EndGameData(); data && !data->PlayersRewards.empty())
      rewards = data->PlayersRewards.front();
  // The host shows the welcome game's money reward as its round figure.
  if (!rewards.empty() && rewards.front() && rewards.front()->Type == RewardType::money &&
      rewards.front()->Entity)
    rewards.front()->Entity->Amount = kShownMoneyReward;
  // Comes before the reward is opened or passed over, because OnClickedNextPart3 does nothing
  // unless the step is 3.
  ShowStep(3);
  if (gameCongratsMenu) {
    gameCongratsMenu->InitPopupData(rewards, nullptr, false);
    gameCongratsMenu->Open();
  } else {
    OnClickedNextPart3();
  }
}

void EndGameVizudoMenu::OnClickedNextPart3() {
  if (_step != 3) return;
  if (gameCongratsMenu && gameCongratsMenu->IsOpen) gameCongratsMenu->Close();
  ShowStep(0);
  Finish();
}

void EndGameVizudoMenu::OnClickedNextPart11() {
  if (_step != 11) return;
  ShowStep(0);
  Finish();
}

void EndGameVizudoMenu::Finish() {
  if (_finished) return;
  // Set before the calls below, so that a callback leading back here returns at once.
  _finished = true;
  EndVizudoOnboarding();
  Close();
  // The welcome game is over: the table is left for the home screen.
  if (auto* table = BaseGameplayManager::Instance()) table->LeaveFinishedGame(true);
}

// Static, so the onboarding can be ended without this menu. A WelcomeGames count of 0 becomes 1,
// while a count of 3 stays as it is.
void EndGameVizudoMenu::EndVizudoOnboarding() {
  // Takes off the listener that OnClickAlreadyOldUser adds; from here on, a login no longer
  // updates the onboarding.
  if (auto* loader = LocalUserLoader::Instance())
    LocalUserLoader::LEGACY_UserLoggedIn.RemoveListener(
        loader, &LocalUserLoader::UpdateOnboardingAfterOldUserLogin);
  // The naming branch has already called this, but the welcome-back branch reaches it here for the
  // first time.
  LocalUserLoader::OnFirstTimeOpenFinished();
  TutorialManager::SaveWelcomeGameProgress();
  // The server has counted the game; the phone's copy of the statistics counts it too, so
  // that the home screen does not offer it again before the next reload.
  if (const auto& user = LocalUserLoader::User;
      user && user->Stats && user->Stats->WelcomeGames < 1)
    user->Stats->WelcomeGames = 1;
  if (auto* onboarding = Onboarding::OnboardingListners::Instance())
    onboarding->OnVizudoGameRewardClaimed.Invoke();
}

// The login itself happens elsewhere; this arranges for the loader to update the onboarding once
// it succeeds. The listener lasts until EndVizudoOnboarding.
void EndGameVizudoMenu::OnClickAlreadyOldUser() {
  if (auto* loader = LocalUserLoader::Instance())
    LocalUserLoader::LEGACY_UserLoggedIn.AddListener(
        loader, &LocalUserLoader::UpdateOnboardingAfterOldUserLogin,
        "UpdateOnboardingAfterOldUserLogin");
}

void EndGameVizudoMenu::ReportProfilePhotoUploaded() {
  if (auto* onboarding = Onboarding::OnboardingListners::Instance())
    onboarding->OnVizudoGameProfilePictureAdded.Invoke();
}
