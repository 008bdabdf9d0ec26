/*
 * Takes the user into a lesson and back to the menu, then claims the lesson's reward from the back
 * end. LoadTutorial records the lesson and schedules the scene; once the user is back, one of
 * several events runs ProcessTrainingTutComplete, which sends the claim and grants the rewards on
 * confirmation. currentSelectedTutorial carries the lesson through all of this, with -1 for none,
 * and two flags keep a second claim from starting meanwhile. A copy of the claim in PlayerPrefs
 * lets a later run send it again. The last methods arrange the welcome game, using a flag of their
 * own against double requests.
 */
#include "tutorial/tutorial_manager.h"

#include <string>

#include "account/local_user_loader.h"
#include "account/statistics.h"
#include "account/user.h"
#include "data/bcgs_data.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "foundation/default_loading_screen.h"
#include "foundation/general_events_holder.h"
#include "foundation/home_menu.h"
#include "foundation/popups_manager.h"
#include "match/challenge_manager.h"
#include "match/connection_manager.h"
#include "match/vs_menu.h"
#include "progression/reward.h"
#include "progression/reward_manager.h"
#include "progression/stats_entity.h"
#include "services/braincloud/client.h"
#include "services/locator.h"
#include "tutorial/onboarding_manager.h"
#include "tutorial/tutorial_helper.h"
#include "tutorial/tutorial_proccessor.h"

#include <nlohmann/json.hpp>

// The main menu event may fire with no lesson played; ProcessTrainingTutComplete then returns at
// once because currentSelectedTutorial is -1.
void TutorialManager::Start() {
  if (auto* events = GeneralEventsHolder::Instance())
    events->OnMainMenuSceneStarted.AddListener(this, &TutorialManager::ProcessTrainingTutComplete,
                                               "ProcessTrainingTutComplete");
  // A claim an earlier run left pending goes out again once the user data is here.
  LocalUserLoader::OnUserDataReloaded.AddListener(this, &TutorialManager::CheckForNonClaimed,
                                                  "CheckForNonClaimed");
  LocalUserLoader::OnLogOut.AddListener(this, &TutorialManager::ResetTutTempData,
                                        "ResetTutTempData");
  // After a lost connection, this component's handlers for the return to the menu are dropped, so
  // that event no longer starts a claim.
  if (auto* connection = ConnectionManager::Instance())
    connection->OnInternetDisconnected.AddListener(
        this, [this] { OnMenuSceneLoadedAfterTut.RemoveListenersOf(this); }, "UnbindAfterTut");
}

// These two events are static and outlive this component, so handlers left on them would point at
// a destroyed object. RemoveListenersOf also covers the handlers that LoadTutorial and
// PrepareMainMenuTutorial add later.
void TutorialManager::OnDestroy() {
  LocalUserLoader::OnUserDataReloaded.RemoveListenersOf(this);
  LocalUserLoader::OnLogOut.RemoveListenersOf(this);
}

// Lessons are numbered 0 to 3 here. A number outside that range is logged and leaves the current
// selection and listeners as they were.
void TutorialManager::LoadTutorial(int32_t tutorialNumber, bool welcomeLoad) {
  if (tutorialNumber < 0 || tutorialNumber > 3) {
    engine::Debug::LogError("There is no lesson " + std::to_string(tutorialNumber));
    return;
  }
  // Handlers from an earlier start are removed first, so starting lessons repeatedly does not
  // stack up registrations.
  OnMenuSceneLoadedAfterTut.RemoveAllListeners();
  LocalUserLoader::OnUserDataReloaded.RemoveListener(this,
                                                     &TutorialManager::ProcessTrainingTutComplete);
  // A welcome load ties completion to the next user data reload, and an ordinary one to the menu
  // scene loaded after the lesson.
  if (welcomeLoad)
    LocalUserLoader::OnUserDataReloaded.AddListener(
        this, &TutorialManager::ProcessTrainingTutComplete, "ProcessTrainingTutComplete");
  else
    OnMenuSceneLoadedAfterTut.AddListener(this, &TutorialManager::ProcessTrainingTutComplete,
                                          "ProcessTrainingTutComplete");
  isWelcomeLoad = welcomeLoad;
  currentSelectedTutorial = tutorialNumber;
  if (auto* vs = VsMenu::Instance()) {
    // A screen that closed after an earlier game first goes back to its resting state.
    if (vs->CurrentState() == VsStateId::Closing) vs->UpdateState(VsTransitions::ReadyToClose);
    vs->UpdateState(VsTransitions::GameLoaded, TutorialHelper::TutRoomInfo(),
                    std::string(kVsTitle));
  }
  // The scene load waits for the delay, while OnTutorialStarted fires right away, so its listeners
  // run before the lesson scene exists.
  Invoke("ResumeLoadingTutScene", kSceneLoadDelay, [this] { ResumeLoadingTutScene(); });
  OnTutorialStarted.Invoke(currentSelectedTutorial);
}

// The scene is looked up first because the result of LoadSceneAsync is dereferenced without a
// check.
void TutorialManager::ResumeLoadingTutScene() {
  if (!engine::SceneManager::HasScene(kTutorialScene)) {
    engine::Debug::LogError("The app has no scene " + std::string(kTutorialScene));
    return;
  }
  engine::SceneManager::LoadSceneAsync(kTutorialScene)->priority = 100;
}

// Passes on the lesson that LoadTutorial stored, so the selection must survive the scene change.
void TutorialManager::InitTutorialContent() {
  if (auto* processor = TutorialProccessor::Instance())
    processor->StartTutorial(currentSelectedTutorial);
}

// Only returns to the menu. The selection is kept on purpose of the claim:
// ProcessTrainingTutComplete needs it once the menu is up.
void TutorialManager::CompleteTutorial() {
  if (auto* loading = DefaultLoadingScreen::Instance())
    loading->Display(std::string(kMenuScene), kBackToMenuDelay);
  else
    engine::SceneManager::LoadScene(kMenuScene);
}

// Leaves without a claim. The selection must be cleared before the menu loads, or the menu's start
// event would treat the lesson as completed.
void TutorialManager::LeaveTutorial() {
  OnMenuSceneLoadedAfterTut.RemoveAllListeners();
  LocalUserLoader::OnUserDataReloaded.RemoveListener(this,
                                                     &TutorialManager::ProcessTrainingTutComplete);
  currentSelectedTutorial = -1;
  if (auto* vs = VsMenu::Instance()) vs->UpdateState(VsTransitions::ReadyToClose, nullptr, "");
  CompleteTutorial();
}

void TutorialManager::ProcessTrainingTutComplete() {
  // Of the triggers (the menu scene's start, fresh statistics, the user data of a start
  // with a claim kept), only the first processes a lesson; the others find it under way
  // until the reward is confirmed.
  if (currentSelectedTutorial == -1 || _requestInFlight || _awaitingConfirm) return;
  LocalUserLoader::OnFirstTimeOpenFinished();
  OnMenuSceneLoadedAfterTut.RemoveAllListeners();
  LocalUserLoader::OnUserDataReloaded.RemoveListener(this,
                                                     &TutorialManager::ProcessTrainingTutComplete);
  // Copied because the answer arrives through a callback, and the member may have changed by then.
  const int32_t lesson = currentSelectedTutorial;
  OnTutorialCompleted.Invoke(lesson);
  OpenTutorialMenu();
  const auto& user = LocalUserLoader::User;
  // Without a user or statistics this is -1, so even lesson 0 counts as new. With 1 as the last
  // completed lesson, lesson 2 is claimed and lesson 1 is a replay.
  const int32_t last = user && user->Stats ? user->Stats->LastTutCompleted : -1;
  if (last < lesson) {
    // Saved before the request goes out, so the claim survives if the app closes before the
    // answer. It writes currentSelectedTutorial, which must still hold the lesson here.
    SaveLastProgressInTuts(false);
    // Must be set before the call: without a back-end client the delegate runs inside
    // Req_TutorialComplete and clears the flag, and setting it afterwards would block later
    // claims.
    _requestInFlight = true;
    Req_TutorialComplete(lesson, [this, lesson](const CustomDelegates::ErrorResult& error,
                                                const RewardsList& rewards) {
      OnCompletionAnswer(lesson, error, rewards);
    });
  } else {
    // A lesson played again earns nothing; a claim kept for it is settled.
    currentSelectedTutorial = -1;
    SaveLastProgressInTuts(true);
  }
}

// Handles both outcomes of the claim. After an error the selection is kept as well, so the next
// trigger gets past the guard in ProcessTrainingTutComplete.
void TutorialManager::OnCompletionAnswer(int32_t lesson, const CustomDelegates::ErrorResult& error,
                                         const RewardsList& rewards) {
  _requestInFlight = false;
  // The claim stays pending: the next start of the menu scene sends it again.
  if (error) return;
  // Takes over from _requestInFlight while the congratulations popup is open, so a trigger in that
  // time cannot send the claim again.
  _awaitingConfirm = true;
  OnNewTutorialFinished.Invoke();
  // The rewards are captured by value because the popup may call this long after the answer's own
  // list is gone. The saved claim is settled only here, so closing the app with the popup open
  // leaves it stored.
  auto confirm = [this, lesson, rewards] {
    _awaitingConfirm = false;
    SaveLastProgressInTuts(true);
    RewardManager::Reward(rewards, nullptr);
    // The lastTutCompleted entry is granted separately, so it is applied even when the back end's
    // list is empty.
    RewardManager::Reward(std::make_shared<::Reward>(
                              std::make_shared<StatsEntity>(StatsCategory::lastTutCompleted, 1, 0)),
                          nullptr);
    // DisplayNextTutorialDialogue reads the member rather than taking a parameter, so the lesson
    // is put back first and cleared once the listeners have run.
    currentSelectedTutorial = lesson;
    DisplayNextTutorialDialogue();
    OnTutorialFirstTimeCompleted.Invoke(lesson);
    currentSelectedTutorial = -1;
  };
  // Without a popup manager the confirmation runs at once, so the rewards are still granted.
  if (auto* popups = PopupsManager::Instance())
    popups->ShowCongrats(RewardsCongratsType::BigCongrats, rewards, confirm, 0);
  else
    confirm();
}

// Reports through `del` on each path: a missing client, an answer or a failure. The missing-client
// case calls it before this method returns, so callers must set their state first.
void TutorialManager::Req_TutorialComplete(int32_t tutorialIndex,
                                           CustomDelegates::RewardsErrorDelegate del) {
  // An empty delegate is replaced by one that does nothing, which spares the paths below a check.
  if (!del) del = [](const CustomDelegates::ErrorResult&, const RewardsList&) {};
  auto client = services::Locator::Find<BrainCloud::Client>();
  if (!client) return del(Error(ErrorType::BrainCloud, "no back-end client"), {});
  nlohmann::json args = nlohmann::json::object();
  // Sent as text: lesson 2 goes out as "2".
  args["tutorialIndex"] = std::to_string(tutorialIndex);
  client->scripts().Run(
      std::string(kCompleteScript), args,
      [del](const std::string& response) {
        RewardsList rewards;
        try {
          // Walks data, response and reward in turn; a null at any level ends in an empty reward
          // list.
          std::shared_ptr<BCGSData> data = BCGSData(response).GetBCGSData("data");
          std::shared_ptr<BCGSData> result = data ? data->GetBCGSData("response") : nullptr;
          std::shared_ptr<BCGSData> reward = result ? result->GetBCGSData("reward") : nullptr;
          // An answer without a reward completes the lesson with nothing to grant.
          if (reward) rewards.push_back(std::make_shared<Reward>(*reward));
        } catch (const std::exception& e) {
          engine::Debug::LogWarning(std::string("The lesson's reward cannot be read: ") + e.what());
        }
        // Outside the try block, so an exception thrown by the delegate is not logged as an
        // unreadable reward. An answer that could not be read also ends here, as a success with no
        // rewards.
        del(std::nullopt, rewards);
      },
      [del](int status, int reasonCode, const std::string& error) {
        engine::Debug::LogWarning("Failed | " + std::to_string(status) + "  " +
                                  std::to_string(reasonCode) + "  " + error);
        del(Error(status, reasonCode, error), {});
      });
}

// Stores -1 when claimed, else the current selection, so a call with false must come while
// currentSelectedTutorial still holds the lesson.
void TutorialManager::SaveLastProgressInTuts(bool claimed) {
  engine::PlayerPrefs::SetInt(PPKEY_PENDING_TUT_CLAIM, claimed ? -1 : currentSelectedTutorial);
}

// Runs on each user data reload. A missing key reads as -1 and ends here; a stored 2 selects
// lesson 2 and goes through the same completion path as a lesson just played.
void TutorialManager::CheckForNonClaimed() {
  const int32_t pending = engine::PlayerPrefs::GetInt(PPKEY_PENDING_TUT_CLAIM, -1);
  if (pending < 0 || pending > 3) return;
  currentSelectedTutorial = pending;
  ProcessTrainingTutComplete();
}

// The key is the same for every user, so a claim left at log-out would otherwise be picked up when
// the next user's data loads.
void TutorialManager::ResetTutTempData() {
  engine::PlayerPrefs::SetInt(PPKEY_PENDING_TUT_CLAIM, -1);
}

void TutorialManager::OpenTutorialMenu() {
  if (auto* layer = StaticLayerMenu::Current()) layer->OnClickMenuToggle("SinglePlay");
}

// Lessons 0 to 2 lead to the part that follows, so lesson 1 shows part 2, and lesson 3 shows the
// end instead. The caller must have set currentSelectedTutorial.
void TutorialManager::DisplayNextTutorialDialogue() {
  auto* onboarding = Onboarding::OnboardingManager::Instance();
  if (!onboarding) return;
  if (currentSelectedTutorial > 2)
    onboarding->DisplayOnboardingTutEnd();
  else
    onboarding->DisplayOnboardingTutPart(currentSelectedTutorial + 1);
}

// A missing key reads as 0, so the game counts as the first until SaveWelcomeGameProgress stores
// 1.
bool TutorialManager::IsFirstTimeVizudoGame() {
  return engine::PlayerPrefs::GetInt(PPKEY_PLAYED_WELCOME_GAME, 0) != 1;
}

void TutorialManager::SaveWelcomeGameProgress() {
  engine::PlayerPrefs::SetInt(PPKEY_PLAYED_WELCOME_GAME, 1);
}

void TutorialManager::Req_CreateVizudoGame() {
  // One creation at a time: a second press while one is on its way asks nothing more.
  if (_vizudoGameRequested) return;
  _vizudoGameRequested = true;
  // The component may be destroyed during the delay, so the callback holds a Ref and tests it
  // before use.
  engine::Ref<TutorialManager> self(this);
  Invoke("DelayedVizudoGameCreate", kVizudoGameCreateDelay, [self] {
    if (self) self->DelayedVizudoGameCreate();
  });
}

void TutorialManager::DelayedVizudoGameCreate() {
  auto* challenges = ChallengeManager::Instance();
  if (!challenges) {
    // Cleared so that a later press can try again; otherwise the guard in Req_CreateVizudoGame
    // would refuse it.
    _vizudoGameRequested = false;
    engine::Debug::LogWarning("No challenge manager to create the welcome game");
    return;
  }
  engine::Ref<TutorialManager> self(this);
  // Once this callback runs, further requests are allowed again, but the ready event no longer
  // triggers one. The manager is fetched anew because the earlier pointer may be stale by then.
  challenges->Req_CreateWelcomeGame([self] {
    if (!self) return;
    self->_vizudoGameRequested = false;
    if (auto* manager = ChallengeManager::Instance())
      manager->OnVizudoGameReadyToBeCreated.RemoveListener(self.get(),
                                                           &TutorialManager::Req_CreateVizudoGame);
  });
}

// Removing before adding leaves one registration however often this is called. The flag arms the
// handler for a single reload.
void TutorialManager::PrepareMainMenuTutorial() {
  LocalUserLoader::OnUserDataReloaded.RemoveListener(this,
                                                     &TutorialManager::AddCreateVizudoGameListener);
  LocalUserLoader::OnUserDataReloaded.AddListener(
      this, &TutorialManager::AddCreateVizudoGameListener, "AddCreateVizudoGameListener");
  _hitNoFlag = true;
}

void TutorialManager::AddCreateVizudoGameListener() {
  if (!_hitNoFlag) return;
  // Cleared on first use, so later reloads do nothing until PrepareMainMenuTutorial arms it again,
  // even though the handler stays registered.
  _hitNoFlag = false;
  if (auto* manager = ChallengeManager::Instance()) {
    manager->OnVizudoGameReadyToBeCreated.RemoveListener(this,
                                                         &TutorialManager::Req_CreateVizudoGame);
    manager->OnVizudoGameReadyToBeCreated.AddListener(this, &TutorialManager::Req_CreateVizudoGame,
                                                      "Req_CreateVizudoGame");
  }
}
