/*
 * Plays the welcome game's script over the normal table: each handler adds its remarks, then
 * leaves the record to the base class. The end of the deal is held back while the opening
 * conversation runs, and ReleaseDeckCreated lets the table go on. Conversation steps are named
 * timers that a tap can bring forward. A confirmed skip sets _skipCalled, after which bidding and
 * turn records are answered at once without being played. isFirstTime selects the skip button, the
 * card-play choice and the closing dialogue.
 */
#include "tutorial/welcome_gamplay_manager.h"

#include <algorithm>

#include "account/local_user_loader.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "foundation/audio_sound_manager.h"
#include "foundation/popups_manager.h"
#include "match/base_challenge_processor.h"
#include "match/challenge.h"
#include "match/challenge_gs_requests.h"
#include "match/challenge_manager.h"
#include "match/end_game_data.h"
#include "match/game_data.h"
#include "match/player.h"
#include "match/team.h"
#include "table/expressions_manager.h"
#include "table/hand.h"
#include "table/scene_general_manager.h"
#include "table/t_emojies_manager.h"
#include "table/ui_base_player.h"
#include "table/ui_game_play_manager.h"
#include "table/ui_player.h"
#include "tutorial/end_game_vizudo_menu.h"
#include "tutorial/onboarding_listners.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/vizudo_welcome_menu.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace {

// Each step name is at once the timer's name, the value kept in _nextCoroutine and the key
// StartStep compares. A new step needs a constant here and a branch there.
constexpr const char* kFalconerStep = "PlayFalconeryConversation1";
constexpr const char* kWarriorStep = "PlayWarriorConversation1";
constexpr const char* kResumeStep = "ResumeToBidding";
constexpr const char* kShowBiddingCard = "ShowBiddingCard";
// Table indices the script is written for: the user must sit at 0 for the remarks to appear on the
// right seats.
constexpr int32_t kUser = 0;
constexpr int32_t kWarrior = 1;
constexpr int32_t kFalconer = 2;
constexpr int32_t kOtherWarrior = 3;
constexpr int32_t kCantTakeSunStage = 3;

// Gives null both for empty data and for a record of another type, so one test in a handler covers
// the two cases.
template <class T>
std::shared_ptr<T> As(const std::shared_ptr<GameData>& data) {
  return std::dynamic_pointer_cast<T>(data);
}

void SetShown(const engine::Ref<ui::Button>& button, bool shown) {
  if (button) button->gameObject().SetActive(shown);
}

}  // namespace

void WelcomeGamplayManager::Start() {
  BaseGameplayManager::Start();
  // Read before DisableExitButtonIfFirstTime, which depends on it; the later handlers use this
  // stored value.
  isFirstTime = TutorialManager::IsFirstTimeVizudoGame();
  DisableExitButtonIfFirstTime();
  SetEnableNextButton(false);
  SetNoteShown(false);
  engine::Ref<WelcomeGamplayManager> self(this);
  if (b_fullScreenNext)
    b_fullScreenNext->onClick->Add(
        this,
        [self] {
          if (self) self->OnClickNext();
        },
        "OnClickNext");
  if (b_skip)
    b_skip->onClick->Add(
        this,
        [self] {
          if (self) self->OnClickSkip();
        },
        "OnClickSkip");
}

// The two buttons exclude each other: a first welcome game offers the skip, a repeated one the
// exit.
void WelcomeGamplayManager::DisableExitButtonIfFirstTime() {
  SetShown(b_exitGame, !isFirstTime);
  SetShown(b_skip, isFirstTime);
}

void WelcomeGamplayManager::SetEnableNextButton(bool enable) {
  SetShown(b_fullScreenNext, enable);
}

void WelcomeGamplayManager::SetupNextButton(const std::string& nextCoroutine) {
  SetEnableNextButton(true);
  _nextCoroutine = nextCoroutine;
}

void WelcomeGamplayManager::SetNoteShown(bool shown) {
  if (CantTakeSunNote) CantTakeSunNote->SetAlpha(shown ? 1.0f : 0.0f);
}

// Goes from the table index to the player in the challenge's map, and from there to the HUD's
// seat. Null when the HUD, the challenge or the player is absent; the bubble methods then do
// nothing.
UI_BasePlayer* WelcomeGamplayManager::SeatOf(int32_t tableIndex) const {
  auto* hud = UIGamePlayManager::Instance();
  auto challenge = CurrentChallenge();
  if (!hud || !challenge) return nullptr;
  const auto it = challenge->PlayersMap.find(tableIndex);
  if (it == challenge->PlayersMap.end()) return nullptr;
  return hud->ScenePlayerAt(it->second);
}

void WelcomeGamplayManager::Bubble(int32_t tableIndex, const std::string& key, float seconds) {
  if (UI_BasePlayer* seat = SeatOf(tableIndex)) seat->ShowChatBubble(key, false, seconds, false);
}

void WelcomeGamplayManager::HideBubble(int32_t tableIndex) {
  if (UI_BasePlayer* seat = SeatOf(tableIndex)) seat->HideChatBubble();
}

void WelcomeGamplayManager::Expression(int32_t tableIndex, const std::string& id) {
  if (auto* expressions = ExpressionsManager::Instance())
    expressions->DisplayExpression(id, tableIndex);
}

void WelcomeGamplayManager::Throw(int32_t emoji, int32_t sender, int32_t target) {
  if (auto* emojis = TEmojiesManager::Instance())
    emojis->CheckEmojiQueue(emoji, sender, target, sender);
}

// ---------------------------------------------------------------- the deal and the opening

void WelcomeGamplayManager::OnDeckCreated(GSCompletionCallback done,
                                          std::shared_ptr<GameData> data) {
  auto record = As<DeckCreatedData>(data);
  // After a skip the deal still runs through the base, with the table's own callback and no
  // conversation.
  if (!record || _skipCalled) {
    BaseGameplayManager::OnDeckCreated(std::move(done), std::move(data));
    return;
  }
  // The deal is the table's own; its end is kept until the opening conversation is over.
  engine::Ref<WelcomeGamplayManager> self(this);
  BaseGameplayManager::OnDeckCreated(
      [self, done, record](float delay) {
        // Tested when the deal ends, because a skip can be confirmed while cards are still being
        // dealt. _dealt keeps a later deal from starting the conversation again; in each of these
        // cases the deal's end passes straight through with its delay.
        if (!self || self->_skipCalled || self->_dealt) {
          done(delay);
          return;
        }
        self->_dealt = true;
        self->OnDeckCreationEndedDel = done;
        self->_biddingCardIndex = record->biddingCardIndex;
        // ClearUnskippedParts reads the first of these players to tell whether speech bubbles may
        // be up.
        self->_players = record->players;
        // The bidding card waits for the end of the conversation.
        if (auto* cards = SceneGeneralManager::Instance())
          if (auto* card = cards->goBidCard.get()) card->SetActive(false);
        self->PlayVizudoConversation();
      },
      data);
}

// The name picks the method when the timer fires and lets CancelInvoke find the timer before that.
// A name without a branch does nothing.
void WelcomeGamplayManager::StartStep(const std::string& name, float delay) {
  engine::Ref<WelcomeGamplayManager> self(this);
  Invoke(name, delay, [self, name] {
    if (!self) return;
    if (name == kFalconerStep)
      self->PlayFalconeryConversation1();
    else if (name == kWarriorStep)
      self->PlayWarriorConversation1();
    else if (name == kResumeStep)
      self->ResumeToBidding();
  });
}

void WelcomeGamplayManager::PlayVizudoConversation() {
  // Every step of the conversation arms its successor twice, through the button and through a
  // timer of the same name. Whichever comes first runs it: a tap cancels the timer, and a timed
  // step points the button at the step after it.
  SetupNextButton(kFalconerStep);
  AudioSoundManager::PlaySFX("VizudoLine1");
  if (_vizudoDialogue) _vizudoDialogue->Display(VizudoDialogeDisplayTime, 0);
  StartStep(kFalconerStep, float(VizudoDialogeDisplayTime));
}

void WelcomeGamplayManager::PlayFalconeryConversation1() {
  // A tap can start this step while the host's bubble is still up, so it is closed here and not
  // left to its own timer.
  if (_vizudoDialogue) _vizudoDialogue->Close();
  SetupNextButton(kWarriorStep);
  Expression(kFalconer, "fEmojie_00");
  Bubble(kFalconer, "WTUT_PLAYER_COMMENT_1", kFalconerLine);
  AudioSoundManager::PlaySFX("FalconaryLine1");
  StartStep(kWarriorStep, kFalconerLine);
}

void WelcomeGamplayManager::PlayWarriorConversation1() {
  HideBubble(kFalconer);
  SetupNextButton(kResumeStep);
  Expression(kWarrior, "fEmojie_00");
  Bubble(kWarrior, "WTUT_PLAYER_COMMENT_2", kWarriorLine);
  AudioSoundManager::PlaySFX("WarriorLine1");
  StartStep(kResumeStep, kWarriorWait);
}

void WelcomeGamplayManager::ResumeToBidding() {
  // The conversation is over: with the button hidden and the name cleared, a late tap finds no
  // step to run.
  SetEnableNextButton(false);
  _nextCoroutine.clear();
  HideBubble(kWarrior);
  // A fresh event object, so listeners added to an earlier one are not carried over.
  // KahwaConversationPlay tests the pointer before use.
  onKahwaTaken = std::make_shared<engine::Event<>>();
  Expression(kUser, "fEmojie_01");
  engine::Ref<WelcomeGamplayManager> self(this);
  // The card is shown before the deal's end is released, so the bidding that follows finds it on
  // the table. This timer is not in _nextCoroutine and has to be cancelled by its own name.
  Invoke(kShowBiddingCard, kBiddingCardPause, [self] {
    if (!self) return;
    if (auto* cards = SceneGeneralManager::Instance())
      if (auto* card = cards->goBidCard.get()) card->SetActive(true);
    self->ReleaseDeckCreated();
  });
}

void WelcomeGamplayManager::ReleaseDeckCreated() {
  // Released once, by whichever of the conversation's end and the skip comes first.
  GSCompletionCallback done = std::move(OnDeckCreationEndedDel);
  // Emptied before the call, so a call that leads back here finds nothing to release. The delay
  // reported by the deal is not kept; 0 is passed on.
  OnDeckCreationEndedDel = nullptr;
  if (done) done(0);
}

void WelcomeGamplayManager::OnClickNext() {
  SetEnableNextButton(false);
  if (_nextCoroutine.empty()) return;
  // Copied because the member is cleared before the name is used. The button was hidden first, and
  // the step that now starts shows it again if another one follows.
  const std::string step = _nextCoroutine;
  _nextCoroutine.clear();
  CancelInvoke(step);
  StartStep(step, 0);
}

// ---------------------------------------------------------------- bidding

void WelcomeGamplayManager::OnUpForBidding(GSCompletionCallback done,
                                           std::shared_ptr<GameData> data) {
  auto record = As<UpForBidData>(data);
  if (_skipCalled || !record) {
    done(0);
    return;
  }
  // The record is shared, so the restriction goes into a copy: a stage 3 record that arrives with
  // several options reaches the base with "Pass" alone. The note shown here stays until the user's
  // own bid arrives in OnBiddingUpdated.
  if (record->counterData && record->counterData->stageNum == kCantTakeSunStage) {
    // At this stage the user may only pass; the others keep the record as it came.
    auto passOnly = std::make_shared<UpForBidData>(*record);
    passOnly->availableOptions = {"Pass"};
    record = passOnly;
    SetNoteShown(true);
  }
  BaseGameplayManager::OnUpForBidding(std::move(done), record);
  // Comes after the base call, so that an idle timer started there is stopped too.
  CancelIdleTimer();
}

void WelcomeGamplayManager::OnBiddingUpdated(GSCompletionCallback done,
                                             std::shared_ptr<GameData> data) {
  auto record = As<BidUpdatedData>(data);
  if (_skipCalled || !record) {
    done(0);
    return;
  }
  if (record->bidderIndex == LocalIndex()) SetNoteShown(false);
  // Only a Kahwa bid with a filled players map gets the conversation; other bids go directly to
  // the base.
  if (record->bidType != BiddingType::Kahwa || record->playersMap.empty()) {
    BaseGameplayManager::OnBiddingUpdated(std::move(done), std::move(data));
    return;
  }
  Bubble(kFalconer, "WTUT_PLAYER_COMMENT_3", 3.5f);
  Expression(kFalconer, "fEmojie_05");
  AudioSoundManager::PlaySFX("FalconaryLine2");
  // The base gets an empty callback because KahwaConversationPlay passes the real one on after its
  // pause. Giving it to both would report the record as finished twice.
  BaseGameplayManager::OnBiddingUpdated([](float) {}, std::move(data));
  KahwaConversationPlay(std::move(done));
}

void WelcomeGamplayManager::KahwaConversationPlay(GSCompletionCallback done) {
  engine::Ref<WelcomeGamplayManager> self(this);
  Invoke("KahwaConversationPlay", kKahwaHold, [self, done] {
    if (self) {
      if (self->onKahwaTaken) self->onKahwaTaken->Invoke();
      self->Expression(kUser, "fEmojie_04");
    }
    // Called even when the manager is gone, so the record is still completed.
    done(0);
  });
}

// ---------------------------------------------------------------- play

void WelcomeGamplayManager::OnUpForTurn(GSCompletionCallback done, std::shared_ptr<GameData> data) {
  if (_skipCalled) {
    done(0);
    return;
  }
  // Offered once, on the user's first turn of a first welcome game.
  if (isFirstTime && lastTricksCounter == 0 && !_cardPlayChoiceOffered && cardPlayOptionsMenu) {
    _cardPlayChoiceOffered = true;
    engine::Ref<WelcomeGamplayManager> self(this);
    // The turn waits for the choice: the base handler runs only from this callback, when the
    // card-play setting is already stored. The callback keeps copies of done and data, since this
    // method returns at once.
    cardPlayOptionsMenu->Display([self, done, data] {
      if (!self) {
        done(0);
        return;
      }
      self->BaseGameplayManager::OnUpForTurn(done, data);
      self->CancelIdleTimer();
    });
    return;
  }
  BaseGameplayManager::OnUpForTurn(std::move(done), std::move(data));
  CancelIdleTimer();
}

void WelcomeGamplayManager::OnCardTurnPlayed(GSCompletionCallback done,
                                             std::shared_ptr<GameData> data) {
  auto record = As<CardPlayedData>(data);
  if (_skipCalled || !record) {
    done(0);
    return;
  }
  BaseGameplayManager::OnCardTurnPlayed(std::move(done), data);
  // Stored after the base has handled the card; OnUpForTurn reads it to recognise the first trick.
  lastTricksCounter = record->tricksCounter;
  // The counter starts from 0, so 4 is the fifth trick and 6 the seventh. Most remarks wait for a
  // certain seat's card, the seventh trick's for the last card on the table.
  switch (record->tricksCounter) {
    case 2:
      if (record->turnPlayer == kWarrior) Throw(9, kWarrior, kUser);
      break;
    case 4:
      if (record->turnPlayer == kFalconer) ActOn5thTrick();
      break;
    case 6:
      if (record->isLastTableCard) ActOn7thTrick();
      break;
    case 7:
      if (record->turnPlayer == kFalconer) {
        Expression(kFalconer, "fEmojie_00");
        // From the falconer's card in the eighth trick on, the skip is no longer offered.
        SetShown(b_skip, false);
      }
      break;
    default:
      break;
  }
}

// Runs on a timeline from the falconer's card: the warrior throws at once, the falconer answers at
// 3 s, and the user's expression follows at 5.5 s, 2.5 s after the answer.
void WelcomeGamplayManager::ActOn5thTrick() {
  Throw(8, kWarrior, kFalconer);
  engine::Ref<WelcomeGamplayManager> self(this);
  Invoke("ActOn5thTrick.answer", 3.0f, [self] {
    if (self) self->Throw(21, kFalconer, kWarrior);
  });
  Invoke("ActOn5thTrick.smile", 5.5f, [self] {
    if (self) self->Expression(kUser, "fEmojie_00");
  });
}

void WelcomeGamplayManager::ActOn7thTrick() {
  Expression(kOtherWarrior, "fEmojie_03");
  engine::Ref<WelcomeGamplayManager> self(this);
  Invoke("ActOn7thTrick", 1.0f, [self] {
    if (self) self->Expression(kWarrior, "fEmojie_04");
  });
}

// ---------------------------------------------------------------- the end

void WelcomeGamplayManager::OnGameEnded(GSCompletionCallback done, std::shared_ptr<GameData> data) {
  // _skipCalled is not tested in this handler, so the result screen also appears after a skip.
  CancelIdleTimer();
  auto record = As<RoundFinishedData>(data);
  if (!record) {
    done(0);
    return;
  }
  _endGameData = record->endGameData;
  const auto scores = Team::GetScores(LocalIndex(), record->teams);
  if (auto* hud = UIGamePlayManager::Instance()) {
    hud->UpdateMiniScoresBoard(0, 0, scores[0], scores[1]);
    static const std::vector<RewardsList> kNone;
    std::function<void()> exit;
    // For a repeated game the exit callback stays empty; for a first one, leaving the result
    // screen leads to the host's closing dialogue.
    if (isFirstTime) {
      engine::Ref<WelcomeGamplayManager> self(this);
      exit = [self] {
        if (self) self->DisplayEndGameVizudoDialogue();
      };
    }
    // The welcome game always ends with the user's team as the winner.
    hud->ShowResultScreen(record->players, {record->teams[0].Score, record->teams[1].Score},
                          LocalIndex(), true, _endGameData ? _endGameData->PlayersRewards : kNone,
                          _endGameData ? _endGameData->PlayersConsumes : kNone, isFirstTime,
                          std::move(exit));
  }
  if (auto* manager = ChallengeManager::Instance())
    manager->OnGameEnd.Invoke(_endGameData ? _endGameData->GameType : GameType::prologue,
                              RoomTier::none, true);
  // Not called for a first welcome game, whose closing dialogue is still to come at this point.
  if (!isFirstTime) LocalUserLoader::OnFirstTimeOpenFinished();
  done(0);
}

void WelcomeGamplayManager::DisplayEndGameVizudoDialogue() {
  if (auto* onboarding = Onboarding::OnboardingListners::Instance())
    onboarding->OnVizudoGameFinishClicked.Invoke();
  if (_endGameVizudoMenu) _endGameVizudoMenu->Open();
}

// ---------------------------------------------------------------- skip and focus

void WelcomeGamplayManager::OnClickSkip() {
  engine::Ref<WelcomeGamplayManager> self(this);
  auto answer = [self](bool sure) {
    // The question is answered later, so the manager and the flag are tested again: a refusal, or
    // a skip already carried out, sends nothing.
    if (!self || !sure || self->_skipCalled) return;
    auto* processor = BaseChallengeProcessor::Instance();
    const std::string challengeID = processor ? processor->ChallengeID() : std::string();
    ChallengeGSRequests::GSReq_SkipWelcomeGame(
        challengeID, [self](const CustomDelegates::ErrorResult& error) {
          if (!self) return;
          // Whatever the answer, the table goes on without the script.
          if (error) engine::Debug::LogWarning("The welcome game's skip was refused");
          // Set before the clean-up, because releasing the deal there can let the table continue
          // at once, and the handlers must already see the skip.
          self->_skipCalled = true;
          auto challenge = self->CurrentChallenge();
          std::array<std::shared_ptr<Player>, 4> players{};
          if (challenge) players = challenge->Players;
          self->ClearUnskippedParts(players);
          if (auto* onboarding = Onboarding::OnboardingListners::Instance())
            onboarding->OnVizudoGameSkipped.Invoke();
        });
  };
  if (AskQuestion.IsInstalled()) {
    AskQuestion(kSkipQuestion, -1, std::move(answer));
  } else if (auto* popups = PopupsManager::Instance()) {
    popups->ShowQuestion(kSkipQuestion, std::move(answer), -1, nullptr, false);
  } else {
    engine::Debug::LogWarning("No question popup to ask whether to skip the welcome game");
  }
}

// Takes down whatever the script may have left at any stage, so each part has to cope with being
// absent. Releasing the deal comes last: the table moves on only when the bubbles, timers, bidding
// and cards are cleared.
void WelcomeGamplayManager::ClearUnskippedParts(
    const std::array<std::shared_ptr<Player>, 4>& players) {
  if (_vizudoDialogue) _vizudoDialogue->Close();
  if (_players[0]) {
    HideBubble(kFalconer);
    HideBubble(kWarrior);
  }
  SetEnableNextButton(false);
  // The pending step and its timer share a name. For a skip during the falconer's line this
  // cancels the warrior's step, and ReleaseDeckCreated then ends the deal in place of the
  // conversation.
  if (!_nextCoroutine.empty()) CancelInvoke(_nextCoroutine);
  _nextCoroutine.clear();
  CancelInvoke(kShowBiddingCard);
  SetNoteShown(false);
  auto* hud = UIGamePlayManager::Instance();
  if (hud) {
    hud->CloseBidding();
    hud->EndTimerOnPlayer(PlayerPos::SOUTH);
  }
  CancelIdleTimer();
  for (const auto& player : players) {
    if (!player || !player->HandComp) continue;
    player->HandComp->DestroyAllCards();
  }
  if (auto* cards = SceneGeneralManager::Instance()) {
    cards->RemoveCardsChildren();
    // Moved far off the table and not deactivated, so activating the card later does not by itself
    // bring it back into view.
    if (auto* card = cards->goBidCard.get()) card->transform().SetPosition({5000, 5000, 0});
  }
  if (cardPlayOptionsMenu && cardPlayOptionsMenu->IsOpen) cardPlayOptionsMenu->Close();
  if (hud) hud->ToggleProjSelect(false);
  ReleaseDeckCreated();
}

void WelcomeGamplayManager::SyncOutOfFocus() {
  if (!isFirstTime) {
    BaseGameplayManager::SyncOutOfFocus();
    return;
  }
  // Applies to a first welcome game only; a repeated one has already gone to the base handling.
  if (DisableOutOfFocus) return;
  // A first welcome game is not resynchronised: the app starts again from the sign-in.
  if (auto* manager = ChallengeManager::Instance()) manager->CleanUpChallnenge();
  engine::SceneManager::LoadScene(kLoadingScene);
}
