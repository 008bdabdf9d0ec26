/*
 * Runs a scripted lesson on the game table, one numbered step at a time. RunStep starts a
 * coroutine over the step's actions; Perform handles the waits and hands the other actions to Do,
 * which matches each op by name and drives the overlay elements, the hands and the HUD. While
 * proccessingStep is set, RunStep refuses another step. A list without an awaiting action ends its
 * own step; otherwise the action, or the card or choice callbacks it wires, must see to that.
 * Moving on is requested through the TutorialProccessor events.
 */
#include "tutorial/tut_scenario.h"

#include <algorithm>

#include "data/enum_names.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "foundation/game_helper.h"
#include "match/game_data.h"
#include "match/player.h"
#include "match/project.h"
#include "match/vs_menu.h"
#include "table/bidding_popup.h"
#include "table/card_play_controller.h"
#include "table/hand.h"
#include "table/player_card_controller.h"
#include "table/scene_general_manager.h"
#include "table/table_audio.h"
#include "table/ui_f_emojie.h"
#include "table/ui_game_play_manager.h"
#include "table/ui_player.h"
#include "table/ui_trump_displayer.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_proccessor.h"

namespace {

const std::array<std::shared_ptr<Player>, 4>& Players() {
  return TutorialHelper::Tut_Players();
}

// Seats run from 0 to 3, seat 0 being the user; another number gives null, which callers must
// test.
Hand* HandOf(int32_t seat) {
  if (seat < 0 || seat > 3) return nullptr;
  return Players()[size_t(seat)]->HandComp.get();
}

// These actions take charge of ending the step and Perform leaves it to them, so a new op whose
// name starts with "await" must see to the ending itself.
bool IsAwait(const std::string& op) {
  return op.rfind("await", 0) == 0 || op == "done";
}

}  // namespace

void Tut_Scenario::Start() {
  if (!cmp_biddingPopup) cmp_biddingPopup = engine::FindObjectOfType<BiddingPopup>(true);
  // A count already set is kept; 0 means it is taken from the script. RunStep indexes the script's
  // steps up to this count, so it must not exceed them.
  if (script && totalStepsNumber == 0) totalStepsNumber = script->totalStepsNumber();
}

Hand* Tut_Scenario::UserHand() {
  return HandOf(0);
}

// The five fixed names are matched first, so an entry of the same name in elements is not reached.
// Null means an unknown name or an empty reference.
TutElement* Tut_Scenario::Element(const std::string& name) const {
  if (name == "short") return tutDialogue.get();
  if (name == "long") return tutDialogueLong.get();
  if (name == "third") return tutDialogueThird.get();
  if (name == "next") return tutFullScreenNextBtn.get();
  if (name == "bg") return tutTransBg.get();
  auto it = elements.find(name);
  return it == elements.end() ? nullptr : it->second.get();
}

// Steps count from 1: with twelve steps, 1 runs steps[0] and 13 ends the training. The manager is
// told of the number first, including the one past the end.
void Tut_Scenario::RunStep(int32_t stepNum) {
  if (proccessingStep) {
    engine::Debug::Log("Last tut step is still under proccessing");
    return;
  }
  if (auto* manager = TutorialManager::Instance()) manager->HandleTutStep(stepNum);
  if (stepNum > totalStepsNumber) {
    DisplayTutEnd();
    return;
  }
  if (!script || stepNum < 1) return;
  // Set before the coroutine starts, so a RunStep that its actions lead to is already refused.
  proccessingStep = true;
  StartCoroutine(Perform(script->steps[size_t(stepNum - 1)].actions, true),
                 "Step_" + std::to_string(stepNum));
}

void Tut_Scenario::DisplayTutEnd() {
  if (auto* processor = TutorialProccessor::Instance()) processor->OnTrainingEnded.Invoke();
}

void Tut_Scenario::InitGameScenarioData(const DeckCreatedData& deckData) {
  GameHelper::SetPlayersData(std::span<const std::shared_ptr<Player>>(deckData.players),
                             deckData.playersMap);
  GameHelper::ResetCardsData(deckData.players);
  if (auto* hud = UIGamePlayManager::Instance()) hud->ResetBiddingUIData();
}

void Tut_Scenario::CloseVs() {
  if (auto* vs = VsMenu::Instance()) vs->UpdateState(VsTransitions::ReadyToClose, nullptr, "");
}

// Deals in two rounds, 0 and 3 and then 3 and 2, which makes five cards a hand; the second starts
// from the callback of the first. The deck is copied into shared ownership because the caller's
// deckData may be gone when that callback runs.
void Tut_Scenario::DistributeBiddingCards(const DeckCreatedData& deckData) {
  auto* cards = SceneGeneralManager::Instance();
  if (!cards) return;
  auto deck = std::make_shared<DeckCreatedData>(deckData);
  cards->DistributeCards(deck->players, deck->playersHand, 0, 3, false, deck->nextBidderIndex,
                         [deck] {
                           if (auto* again = SceneGeneralManager::Instance())
                             again->DistributeCards(deck->players, deck->playersHand, 3, 2, false,
                                                    deck->nextBidderIndex, nullptr);
                         });
}

// The bidder and the taker of the bidding card are passed separately and may be different seats.
// An index outside 0 to 3 skips only its own part. The bidding card is sent to its taker before
// the remaining cards are dealt.
void Tut_Scenario::DefineBiddingDistributeRemainingCards(
    CardColor trump, int32_t bidderIndex, PlayerPos bidderPos, int32_t bidCardTakerIndex,
    const std::array<std::vector<int32_t>, 4>& hands) {
  const auto& players = Players();
  if (bidderIndex >= 0 && bidderIndex < 4)
    if (UI_Player* seat = players[size_t(bidderIndex)]->UiComponent.get())
      seat->UpdateTrumpIcon(true, std::string(EnumToString(trump)));
  if (auto* hud = UIGamePlayManager::Instance())
    if (UI_TrumpDisplayer* displayer = hud->trumpDisplayer.get())
      displayer->PlayAnimation(trump, bidderPos);
  auto* cards = SceneGeneralManager::Instance();
  if (!cards) return;
  if (bidCardTakerIndex >= 0 && bidCardTakerIndex < 4)
    if (UI_Player* taker = players[size_t(bidCardTakerIndex)]->UiComponent.get())
      if (engine::Transform* at = taker->tPlayerHand.get())
        cards->MoveBiddingCardToPlayer(at->position());
  cards->DistributeCards(players, hands, -1, -1, true, 1, nullptr);
}

// The sound marks the user's own win, seat 0; other seats take the trick without it.
void Tut_Scenario::WinTrickForPlayer(int32_t playerIndex) {
  GameHelper::GiveTrickToWinner(Players(), playerIndex, false, nullptr);
  if (playerIndex == 0) TableAudio::PlaySFX("TrickWin");
}

// Clears every listener of the card, so one wired by an earlier step cannot answer a tap along
// with the new one.
void Tut_Scenario::RemoveHandCardsListeners(int32_t index) {
  Hand* hand = UserHand();
  engine::GameObject* card = hand ? hand->GetCardObjectByIndex(index) : nullptr;
  if (auto* input = card ? card->GetComponent<PlayerCardController>() : nullptr)
    input->OnCardSelectedForPlay.RemoveAllListeners();
}

// The third dialogue box and the elements of the lesson's own list are left as they are.
void Tut_Scenario::HideAll() {
  for (const char* name : {"short", "long", "next", "bg"})
    if (TutElement* element = Element(name)) element->Hide();
}

engine::Routine Tut_Scenario::ResumePlayRightCard(int32_t index) {
  co_await engine::WaitForSeconds(kRightCardResume);
  if (Hand* hand = UserHand()) {
    // A re-enabling still due from a refused card is called off: the choice is over.
    hand->DisablePlayerToPlay();
    hand->PutCardOnTable(index, true);
  }
  // Cleared before the event, since a listener that calls RunStep at once would otherwise be
  // refused.
  proccessingStep = false;
  if (auto* processor = TutorialProccessor::Instance()) processor->OnTutorialNextReady.Invoke();
}

// A branch runs inside a step that is already open and does not end it by itself: its list needs a
// "done" or an awaiting action for that.
engine::Routine Tut_Scenario::Branch(std::vector<TutAction> actions) {
  co_await Perform(std::move(actions), false);
}

// The list is taken by value so that the coroutine owns it across its waits. For example, show,
// wait, say ends the step after the text, while say, awaitCards leaves it open for the card
// callbacks.
engine::Routine Tut_Scenario::Perform(std::vector<TutAction> actions, bool endsStep) {
  bool awaits = false;
  for (const TutAction& action : actions) {
    // Handled here because Do is an ordinary function and cannot suspend; given a wait, it returns
    // false.
    if (action.op == "wait") {
      co_await engine::WaitForSeconds(action.seconds);
      continue;
    }
    if (IsAwait(action.op)) awaits = true;
    if (!Do(action))
      engine::Debug::LogWarning("The lesson has an action it cannot run: " + action.op);
  }
  if (endsStep && !awaits) EndStepProcess();
}

// False means that the op is unknown or lacks something it insists on. Some ops skip a missing
// object and still return true, so true does not prove that anything changed on screen.
bool Tut_Scenario::Do(const TutAction& a) {
  auto* hud = UIGamePlayManager::Instance();
  const auto& players = Players();
  auto seatPos = [](int32_t seat) { return PlayerPos(seat); };
  if (a.op == "show" || a.op == "hide") {
    for (const std::string& name : a.names) {
      TutElement* element = Element(name);
      if (!element) {
        engine::Debug::LogWarning("The lesson has no element " + name);
        continue;
      }
      a.op == "show" ? element->Show() : element->Hide();
    }
    return true;
  }
  // The text is set even when show is false, so a box already on screen can change its words in
  // place.
  if (a.op == "say") {
    auto* box = dynamic_cast<TutDialogue*>(Element(a.box.empty() ? "short" : a.box));
    if (!box) return false;
    box->InitContent(a.key, a.arrow);
    if (a.show) box->Show();
    return true;
  }
  if (a.op == "arrow") {
    auto* box = dynamic_cast<TutDialogue*>(Element(a.key.empty() ? "short" : a.key));
    if (box) box->EnableNext();
    return box != nullptr;
  }
  if (a.op == "setup") {
    if (script) InitGameScenarioData(*TutorialHelper::DeckData(*script));
    return true;
  }
  if (a.op == "closeVs") return CloseVs(), true;
  if (a.op == "dealFirst") {
    if (script) DistributeBiddingCards(*TutorialHelper::DeckData(*script));
    return true;
  }
  if (a.op == "bidCard") {
    if (auto* cards = SceneGeneralManager::Instance()) cards->SetBiddingCard(a.value);
    return true;
  }
  if (a.op == "popup") {
    if (BiddingPopup* popup = cmp_biddingPopup.get()) popup->Open(a.names, a.text);
    return true;
  }
  if (a.op == "closePopup") {
    if (BiddingPopup* popup = cmp_biddingPopup.get()) popup->Close();
    return true;
  }
  if (a.op == "middleColors") {
    if (BiddingPopup* popup = cmp_biddingPopup.get()) popup->ShowMiddleColors();
    return true;
  }
  if (a.op == "closeHukumTany") {
    if (BiddingPopup* popup = cmp_biddingPopup.get()) popup->CloseHukumTany();
    return true;
  }
  if (a.op == "bubble") {
    auto bid = EnumParse<BiddingType>(a.key);
    if (!bid || !hud) return false;
    hud->ShowBiddingBubble(seatPos(a.seat), *bid);
    return true;
  }
  if (a.op == "defineBid") {
    auto trump = EnumParse<CardColor>(a.key);
    if (!trump || !script || a.seat < 0 || a.value < 0 || a.value > 3) return false;
    DefineBiddingDistributeRemainingCards(*trump, a.seat, seatPos(a.seat), a.value, script->handP2);
    return true;
  }
  if (a.op == "play") {
    Hand* hand = HandOf(a.seat);
    if (!hand) return false;
    hand->PutCardOnTable(a.pos, a.seat == 0);
    return true;
  }
  if (a.op == "trick") return WinTrickForPlayer(a.value), true;
  if (a.op == "sound") return TableAudio::PlaySFX(a.key), true;
  if (a.op == "score") {
    if (!hud || a.ints.size() != 4) return false;
    hud->UpdateMiniScoresBoard(a.ints[0], a.ints[1], a.ints[2], a.ints[3]);
    return true;
  }
  if (a.op == "highlight" || a.op == "unhighlight") {
    for (int32_t seat : a.ints)
      if (seat >= 0 && seat < 4)
        if (TutAvatar* avatar = tutAvatars[size_t(seat)].get())
          a.op == "highlight" ? avatar->Highlight() : avatar->Unhighlight();
    return true;
  }
  if (a.op == "face") {
    if (a.seat < 0) return false;
    if (UI_Player* seat = players[size_t(a.seat)]->UiComponent.get())
      if (UI_fEmojie* face = seat->cmp_fEmojie.get()) face->Display(a.key, OnEndEmoji);
    return true;
  }
  if (a.op == "endFace") return OnEndEmoji.Invoke(), true;
  if (a.op == "talk") {
    if (hud && a.seat >= 0) hud->ShowTalkBubble(seatPos(a.seat), a.text, "");
    return hud != nullptr;
  }
  if (a.op == "projectBubble" || a.op == "showProjects") {
    auto type = EnumParse<ProjectType>(a.key);
    if (!hud || !type || a.seat < 0) return false;
    ProjectsList projects{Project(*type, a.ints)};
    a.op == "projectBubble" ? hud->ShowProjectNameBubble(seatPos(a.seat), projects)
                            : hud->ShowProjectCards(seatPos(a.seat), projects);
    return true;
  }
  // Takes exactly eight numbers: three pairs for points, sums and rounded sums, then two passed
  // straight to the board.
  if (a.op == "roundResults") {
    // The lesson's fixed round: the user's team first.
    if (!hud || a.ints.size() != 8) return false;
    RoundScoreData score;
    score.Points = {a.ints[0], a.ints[1]};
    score.Sums = {a.ints[2], a.ints[3]};
    score.RoundedSums = {a.ints[4], a.ints[5]};
    score.TeamProjects[0] = {Project(ProjectType::Fifty, {8, 13, 14, 15})};
    score.ContractResultWon = true;
    hud->ShowRoundResultsBoard(score, 0, true, true, 1, true, a.ints[6], a.ints[7]);
    return true;
  }
  if (a.op == "phase2") {
    auto* explain = dynamic_cast<TutProjectsExplain*>(Element(a.key));
    if (explain) explain->ShowPhase2();
    return explain != nullptr;
  }
  if (a.op == "handPointerOff") {
    auto* pointer = dynamic_cast<TutCardsOrderBtn*>(Element(a.key));
    if (pointer) pointer->DisableHandPointer();
    return pointer != nullptr;
  }
  // The two charts share no base that has DisableClose, so both casts are tried; a name that fits
  // neither goes unreported.
  if (a.op == "disableClose") {
    if (auto* chart = dynamic_cast<TutCardsOrder*>(Element(a.key))) chart->DisableClose();
    if (auto* chart = dynamic_cast<TutCardsHukkumOrder*>(Element(a.key))) chart->DisableClose();
    return true;
  }
  if (a.op == "choicesOff" || a.op == "choicesOn") {
    auto* choice = dynamic_cast<TutChoice*>(Element(a.key));
    if (choice) choice->EnableChoices(a.op == "choicesOn");
    return choice != nullptr;
  }
  // A key other than "Dragging" selects Tabbing. The setting is updated before the listeners are
  // told.
  if (a.op == "cardPlay") {
    const auto style =
        a.key == "Dragging" ? CardPlayController::Dragging : CardPlayController::Tabbing;
    CardPlaySetting::UpdateCardPlaySetting(style);
    if (auto* manager = TutorialManager::Instance())
      manager->OnCardPlayOptionChoosed.Invoke(int32_t(style));
    return true;
  }
  // IsAwait counts this op too, which keeps Perform from ending the same step a second time.
  if (a.op == "done") return EndStepProcess(), true;
  // Raises the event but leaves proccessingStep alone, unlike ResumePlayRightCard, so a listener
  // that calls RunStep is refused while the step is still open.
  if (a.op == "nextReady") {
    if (auto* processor = TutorialProccessor::Instance()) processor->OnTutorialNextReady.Invoke();
    return true;
  }
  if (a.op == "jump") {
    if (auto* processor = TutorialProccessor::Instance())
      processor->OnTutorialJumpToStep.Invoke(a.value);
    return true;
  }
  // The step is ended at once, not on the tap: the tap only has to ask for the next step.
  if (a.op == "awaitNext") {
    if (TutElement* next = Element("next")) next->Show();
    EndStepProcess();
    return true;
  }
  if (a.op == "awaitPointer") {
    TutElement* pointer = Element(a.key);
    if (!pointer) return false;
    pointer->Show();
    EndStepProcess();
    return true;
  }
  if (a.op == "awaitCards") return CardChoice(a), true;
  if (a.op == "awaitChoice") return Choice(a), true;
  return false;
}

// Wires the listed cards for one decision: with ints 1 and 4 and right 4, card 4 carries the
// lesson on and card 1 is refused. Cards that are not listed get no listener here, and the
// available cards are set before the hand is enabled.
void Tut_Scenario::CardChoice(const TutAction& a) {
  Hand* hand = UserHand();
  if (!hand) return;
  hand->turnAvailCards = a.ints;
  hand->EnablePlayerToPlay();
  engine::Ref<Tut_Scenario> self(this);
  const int32_t right = a.right;
  // Copies, because the action belongs to a list that may be gone when a card is tapped.
  const std::vector<TutAction> onRight = a.onRight, onWrong = a.onWrong;
  for (int32_t pos : a.ints) {
    RemoveHandCardsListeners(pos);
    engine::GameObject* card = hand->GetCardObjectByIndex(pos);
    auto* input = card ? card->GetComponent<PlayerCardController>() : nullptr;
    if (!input) continue;
    if (pos == right) {
      input->OnCardSelectedForPlay.AddListener(
          this,
          [self, onRight](int32_t position) {
            Tut_Scenario* lesson = self.get();
            Hand* user = UserHand();
            if (!lesson || !user) return;
            user->AttemptPutCardOnTable(position);
            // Run straight through Do, in one go, so a wait in this list does not pause; the pause
            // comes from ResumePlayRightCard.
            for (const TutAction& action : onRight) lesson->Do(action);
            lesson->StartCoroutine(lesson->ResumePlayRightCard(position), "ResumePlayRightCard");
          },
          "RightCard");
    } else {
      input->OnCardSelectedForPlay.AddListener(
          this,
          [self, onWrong](int32_t position) {
            Tut_Scenario* lesson = self.get();
            Hand* user = UserHand();
            if (!lesson || !user) return;
            // The card is attempted and then failed. The step stays open and the listeners stay in
            // place, so a wrong card does not use up the choice.
            user->AttemptPutCardOnTable(position);
            user->FailPutCardOnTable();
            // The counter is shared with Choice, so each branch gets its own coroutine name: a
            // wrong card and then a choice give Wrong_1 and Choice_2.
            lesson->StartCoroutine(lesson->Branch(onWrong),
                                   "Wrong_" + std::to_string(++lesson->_branches));
          },
          "WrongCard");
    }
  }
}

void Tut_Scenario::Choice(const TutAction& a) {
  auto* choice = dynamic_cast<TutChoice*>(Element(a.key));
  if (!choice) {
    engine::Debug::LogWarning("The lesson has no choice " + a.key);
    // Without the element no tap can come, so the step is ended here rather than left waiting.
    EndStepProcess();
    return;
  }
  choice->Show();
  engine::Ref<Tut_Scenario> self(this);
  const auto branches = a.branches;
  choice->InitContent(
      [self, branches](const std::string& branch) {
        Tut_Scenario* lesson = self.get();
        if (!lesson) return;
        auto it = branches.find(branch);
        // A button whose branch the action does not list starts nothing, and the step goes on
        // waiting.
        if (it == branches.end()) return;
        lesson->StartCoroutine(lesson->Branch(it->second),
                               "Choice_" + std::to_string(++lesson->_branches));
      },
      true);
}
