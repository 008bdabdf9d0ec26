/*
 * Turns match events into what the table shows, and the local player's card choice into a request.
 * Start subscribes to the challenge processor, which hands each handler a record and a completion
 * callback; the handler has to see that callback called once, with the seconds to hold, for the
 * queue to move on. State shared between handlers is the local player taken from the game-start
 * record, the flag that silences turn events during a cheat call, and a single idle timer. In the
 * other direction, a card selected in the south hand runs PlayCard, which sends the request and
 * moves the card without waiting for an answer.
 */
#include "table/base_gameplay_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "account/equips.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "data/enum_names.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "extras/dev_options_menu.h"
#include "foundation/game_helper.h"
#include "foundation/popups_manager.h"
#include "match/base_challenge_processor.h"
#include "match/bidding_data.h"
#include "match/challenge.h"
#include "match/challenge_manager.h"
#include "match/game_data.h"
#include "match/gameplay_data.h"
#include "match/lobby_logic.h"
#include "match/match_shell.h"
#include "match/player.h"
#include "match/room_info.h"
#include "progression/reward.h"
#include "progression/reward_manager.h"
#include "table/bidding_popup.h"
#include "table/cheating_menu.h"
#include "table/hand.h"
#include "table/player_card_controller.h"
#include "table/scene_general_manager.h"
#include "table/table_audio.h"
#include "table/table_requests.h"
#include "table/ui_game_play_manager.h"
#include "table/ui_player.h"
#include "table/ui_trump_displayer.h"
#include "ui/controls.h"

namespace {

// The key under which the timer is both scheduled and cancelled; the two calls have to use the
// same one.
constexpr const char* kIdleTimer = "WarnAFKPlayer";

UIGamePlayManager* Hud() {
  return UIGamePlayManager::Instance();
}

// The screen seat of a table index through a record's map; none when the map lacks it.
std::optional<PlayerPos> SeatOf(const PlayersPosMap& map, int32_t index) {
  const auto it = map.find(index);
  if (it == map.end()) return std::nullopt;
  return it->second;
}

// Gives null both for a null record and for one of another type, so a handler needs a single check
// before it reads the record, and still owes the completion call when the check fails.
template <class T>
std::shared_ptr<T> As(const std::shared_ptr<GameData>& data) {
  return std::dynamic_pointer_cast<T>(data);
}

}  // namespace

// ---- scene start and end

void BaseGameplayManager::Awake() {
  SceneSingleton<BaseGameplayManager>::Awake();
}

void BaseGameplayManager::Start() {
  // Only the registered instance may subscribe: a second copy would handle each event again and
  // complete it twice.
  if (!IsInstance()) return;
  // Cards are made later, while dealing, so the hand announces each one and it is wired to
  // PlayCard then.
  if (auto* south = engine::GameObject::FindWithTag(Hand::kSouthHandTag))
    if (auto* hand = south->GetComponent<Hand>())
      hand->OnCardCreated.AddListener(this, &BaseGameplayManager::OnSouthHandCardCreated,
                                      "OnSouthHandCardCreated");
  if (auto* manager = ChallengeManager::Instance()) {
    manager->RoomInfoUpdated.AddListener(this, &BaseGameplayManager::UpdateRoomInfo,
                                         "UpdateRoomInfo");
    manager->YouWereKicked.AddListener(
        this, [this] { ForceLeaveGame(); }, "ForceLeaveGame");
    manager->ForceLeaveGame.AddListener(
        this, [this] { ForceLeaveGame(); }, "ForceLeaveGame");
  }
  if (auto* hud = Hud(); hud && hud->b_leave)
    hud->b_leave->onClick->Add(
        this, [this] { LeaveGame(); }, "LeaveGame");
  // Subscribing comes before the call that lets the game start, so that events raised by that call
  // already find their handlers.
  if (auto* processor = BaseChallengeProcessor::Instance()) {
    Subscribe(*processor);
    processor->CallOnGameCanStart(false);
  }
}

void BaseGameplayManager::OnDestroy() {
  Unsubscribe();
  // These listeners capture this object, so they have to go before it does; the manager may still
  // raise events afterwards.
  if (auto* manager = ChallengeManager::Instance()) {
    manager->RoomInfoUpdated.RemoveListenersOf(this);
    manager->YouWereKicked.RemoveListenersOf(this);
    manager->ForceLeaveGame.RemoveListenersOf(this);
  }
}

void BaseGameplayManager::Subscribe(BaseChallengeProcessor& p) {
  // Subscribing again to the same processor changes nothing; without this check each handler would
  // be replaced for no gain. A different processor first loses the old listeners, so events come
  // from one processor at a time.
  if (_subscribed.get() == &p) return;
  Unsubscribe();
  _subscribed = &p;
  using M = BaseGameplayManager;
  // Each registration has a twin in Unsubscribe with the same method and name. A handler added
  // here has to be added there too, or it stays attached to the old processor.
  p.ueGameStarted.AddListener(this, &M::OnGameStarted, "OnGameStarted");
  p.ueDeckCreated.AddListener(this, &M::OnDeckCreated, "OnDeckCreated");
  p.ueBiddingUpdated.AddListener(this, &M::OnBiddingUpdated, "OnBiddingUpdated");
  p.ueCounterOnPlayer.AddListener(this, &M::OnCounterOnPlayer, "OnCounterOnPlayer");
  p.ueUpForBidding.AddListener(this, &M::OnUpForBidding, "OnUpForBidding");
  p.ueGameRoundStarted.AddListener(this, &M::OnGameRoundStarted, "OnGameRoundStarted");
  p.ueUpForTurn.AddListener(this, &M::OnUpForTurn, "OnUpForTurn");
  p.ueCardTurnPlayed.AddListener(this, &M::OnCardTurnPlayed, "OnCardTurnPlayed");
  p.ueTrickEnded.AddListener(this, &M::OnTrickEnded, "OnTrickEnded");
  p.ueRoundFinished.AddListener(this, &M::OnRoundFinished, "OnRoundFinished");
  p.ueGameEnded.AddListener(this, &M::OnGameEnded, "OnGameEnded");
  p.ueSawaTaken.AddListener(this, &M::OnSawaTaken, "OnSawaTaken");
  p.ueCheatCalled.AddListener(this, &M::OnCheatCalled, "OnCheatCalled");
  p.ueCheatUpdated.AddListener(this, &M::OnCheatUpdated, "OnCheatUpdated");
  p.ueCheatResult.AddListener(this, &M::OnCheatResult, "OnCheatResult");
}

void BaseGameplayManager::Unsubscribe() {
  BaseChallengeProcessor* p = _subscribed.get();
  // The reference is cleared before the null check, so the object counts as unsubscribed on both
  // paths and a second call does nothing.
  _subscribed = nullptr;
  if (!p) return;
  using M = BaseGameplayManager;
  p->ueGameStarted.RemoveListener(this, &M::OnGameStarted, "OnGameStarted");
  p->ueDeckCreated.RemoveListener(this, &M::OnDeckCreated, "OnDeckCreated");
  p->ueBiddingUpdated.RemoveListener(this, &M::OnBiddingUpdated, "OnBiddingUpdated");
  p->ueCounterOnPlayer.RemoveListener(this, &M::OnCounterOnPlayer, "OnCounterOnPlayer");
  p->ueUpForBidding.RemoveListener(this, &M::OnUpForBidding, "OnUpForBidding");
  p->ueGameRoundStarted.RemoveListener(this, &M::OnGameRoundStarted, "OnGameRoundStarted");
  p->ueUpForTurn.RemoveListener(this, &M::OnUpForTurn, "OnUpForTurn");
  p->ueCardTurnPlayed.RemoveListener(this, &M::OnCardTurnPlayed, "OnCardTurnPlayed");
  p->ueTrickEnded.RemoveListener(this, &M::OnTrickEnded, "OnTrickEnded");
  p->ueRoundFinished.RemoveListener(this, &M::OnRoundFinished, "OnRoundFinished");
  p->ueGameEnded.RemoveListener(this, &M::OnGameEnded, "OnGameEnded");
  p->ueSawaTaken.RemoveListener(this, &M::OnSawaTaken, "OnSawaTaken");
  p->ueCheatCalled.RemoveListener(this, &M::OnCheatCalled, "OnCheatCalled");
  p->ueCheatUpdated.RemoveListener(this, &M::OnCheatUpdated, "OnCheatUpdated");
  p->ueCheatResult.RemoveListener(this, &M::OnCheatResult, "OnCheatResult");
}

// ---- helpers

std::shared_ptr<Challenge> BaseGameplayManager::CurrentChallenge() const {
  if (auto* processor = BaseChallengeProcessor::Instance()) return processor->GetChallenge();
  return nullptr;
}

int32_t BaseGameplayManager::LocalIndex() const {
  // Without a local player the answer is -1, which equals none of the seats 0 to 3, so comparisons
  // with a seat's index simply fail.
  return LocalPlayer ? LocalPlayer->SeatIndex : -1;
}

int32_t BaseGameplayManager::LobbyTicketIndex() {
  auto* logic = Gameplay::LobbyLogic::Instance();
  // Any missing link from the lobby down to its instance data gives ticket index 0, so callers can
  // pass the result to RoomTier without checking.
  if (!logic || !logic->LobbyInstance || !logic->LobbyInstance->InstanceData) return 0;
  return logic->LobbyInstance->InstanceData->TicketIndex;
}

// Many handlers call this first, because a client may join at any stage and whichever event
// reaches it first has to ask for the screen to close.
void BaseGameplayManager::CloseVsScreen() {
  MatchShell::UpdateVsScreen(VsTransitions::ReadyToClose);
}

void BaseGameplayManager::ArmIdleTimer(float timeSecondsLeft) {
  // Dropping the pending timer first keeps at most one warning scheduled, counted from the latest
  // turn.
  CancelIdleTimer();
  // Whole seconds plus one, so the warning comes just after the time runs out: 9.7 left waits 10,
  // 10 left waits 11, and zero or a negative value waits 1.
  const float wait = std::trunc(std::max(0.0f, timeSecondsLeft)) + 1;
  Invoke(kIdleTimer, wait, [this] { WarnAFKPlayer(); });
}

void BaseGameplayManager::CancelIdleTimer() {
  CancelInvoke(kIdleTimer);
}

// ---- match events

void BaseGameplayManager::OnGameStarted(GSCompletionCallback done, std::shared_ptr<GameData> data) {
  CloseVsScreen();
  auto record = As<GameStartedData>(data);
  if (record) {
    // Later handlers take the local seat, team and hand from here; until this record arrives
    // LocalIndex gives -1.
    LocalPlayer = record->localPlayer;
    auto challenge = CurrentChallenge();
    int32_t bg = record->BackgroundIndex;
    // In a playNow game the player's own equipped room background replaces the one in the record;
    // in other types, or when no equipment is loaded, the record's index stays.
    if (challenge && challenge->Type == GameType::playNow && LocalUserLoader::User &&
        LocalUserLoader::User->Equips)
      bg = LocalUserLoader::User->Equips->RoomBgIndex;
    UpdateBgAndSoundTrack(bg);
    const auto scores = Team::GetScores(LocalIndex(), record->teams);
    if (auto* hud = Hud()) hud->UpdateMiniScoresBoard(0, 0, scores[0], scores[1]);
  }
  done(0);
}

void BaseGameplayManager::OnDeckCreated(GSCompletionCallback done, std::shared_ptr<GameData> data) {
  // A new deck ends any cheat call left over from the round before, so that turn events are shown
  // again.
  cheatingDetected = false;
  CloseVsScreen();
  auto record = As<DeckCreatedData>(data);
  auto* cards = SceneGeneralManager::Instance();
  if (!record || !cards) {
    done(0);
    return;
  }
  // The players' card data and the card objects of the last round are cleared before dealing, or
  // the new cards would join the old ones.
  GameHelper::ResetCardsData(record->players);
  cards->RemoveCardsChildren();
  auto* hud = Hud();
  if (hud) {
    hud->ResetBiddingUIData();
    if (auto dealer = SeatOf(record->playersMap, record->dealerIndex)) {
      hud->ShowDealerIcon(*dealer);
      hud->ShowBiddingBubble(*dealer, BiddingType::First);
    }
  }
  // Dealing finishes later, when the scene may already be gone, so the callback holds a reference
  // it can test instead of a bare this.
  engine::Ref<BaseGameplayManager> self(this);
  // The first five cards are dealt in two steps: three from position 0, then two from position 3.
  // The second step starts in the completion of the first, and the bidding card is set only after
  // both.
  cards->DistributeCards(record->players, record->playersHand, 0, 3, false, record->nextBidderIndex,
                         [self, record, done] {
                           // The scene manager is looked up again because the pointer from before
                           // the deal may no longer be valid. If it or this object is gone, the
                           // event is still completed so the queue does not wait for a deal that
                           // cannot go on.
                           auto* cards = SceneGeneralManager::Instance();
                           if (!self || !cards) {
                             done(0);
                             return;
                           }
                           cards->DistributeCards(
                               record->players, record->playersHand, 3, 2, false,
                               record->nextBidderIndex, [record, done] {
                                 if (auto* cards = SceneGeneralManager::Instance())
                                   cards->SetBiddingCard(record->biddingCardIndex);
                                 done(0);
                               });
                         });
  if (hud) hud->SetKaydhaButtonVisibility(false);
}

void BaseGameplayManager::OnBiddingUpdated(GSCompletionCallback done,
                                           std::shared_ptr<GameData> data) {
  CloseVsScreen();
  auto record = As<BidUpdatedData>(data);
  if (!record || record->playersMap.empty()) {
    done(0);
    return;
  }
  auto* hud = Hud();
  const auto bidder = SeatOf(record->playersMap, record->bidderIndex);
  if (hud && bidder) {
    BiddingType shown = record->bidType;
    // A named colour is a more exact bid than the bid type, so it takes over the bubble when its
    // name parses as a BiddingType. An empty string, "None" or an unknown name leaves the bid type
    // shown.
    if (record->hukumColor != "None" && !record->hukumColor.empty())
      if (auto colour = EnumParse<BiddingType>(record->hukumColor)) shown = *colour;
    hud->ShowBiddingBubble(*bidder, shown);
    hud->DisplayDoubleFactorSprites(record->bidType, record->stageNum);
    hud->EndTimerOnPlayer(*bidder);
    // In stage 4 a bid other than Pass also answers for the teammate, so both timers end; after a
    // Pass the teammate's timer keeps running.
    if (record->stageNum == 4 && record->bidType != BiddingType::Pass)
      if (auto partner =
              SeatOf(record->playersMap, GameHelper::GetTeammateIndex(record->bidderIndex)))
        hud->EndTimerOnPlayer(*partner);
  }
  // The bid came back from the match, so the local popup closes here however the bid was made, and
  // listeners elsewhere learn of it.
  if (record->bidderIndex == LocalIndex()) {
    if (hud) hud->CloseBidding();
    if (auto* manager = ChallengeManager::Instance())
      manager->OnLocalPlayerBidTaken.Invoke(record->bidType);
  }
  // A Pass by the dealer in stage 1 leads to the Second bubble on that same seat. It is delayed
  // because the seat has just been given its Pass bubble.
  if (hud && bidder && record->stageNum == 1 && record->bidderIndex == record->dealerIndex &&
      record->bidType == BiddingType::Pass)
    hud->ShowDelayedBiddingBubble(*bidder, BiddingType::Second, kSecondBubbleDelay);
  done(0);
  CancelIdleTimer();
}

// Also called by OnUpForBidding and OnUpForTurn, which hand over their completion callback. Every
// path here calls it once, even for a null record, so those callers must not call it again.
void BaseGameplayManager::OnCounterOnPlayer(GSCompletionCallback done,
                                            std::shared_ptr<GameData> data) {
  if (cheatingDetected) {
    done(0);
    return;
  }
  auto record = As<CounterOnPlayerData>(data);
  auto* hud = Hud();
  if (record && hud) {
    if (record->status != ChallengeStatus::Playing && record->stageNum == 4 &&
        hud->_cmpBiddingPopup) {
      // The double factor is turned into a bid type by an offset of 4: a nextDoubleFactor of 2
      // gives the BiddingType of value 6, whose name goes to the popup. Reordering that enum would
      // break this.
      const auto doubleType = BiddingType(record->nextDoubleFactor + 4);
      hud->_cmpBiddingPopup->Open(4, {}, std::string(EnumToString(doubleType)),
                                  record->openedClosedQuestion);
    }
    // All four seats are visited, so a seat missing from the counter list has its old timer
    // stopped, not left running. Seats absent from the map are passed over.
    for (int32_t i = 0; i < 4; ++i) {
      const auto seat = SeatOf(record->playersMap, i);
      if (!seat) continue;
      UI_Player* widget = hud->ScenePlayerAt(*seat);
      const bool counting =
          std::find(record->playersWithCounter.begin(), record->playersWithCounter.end(), i) !=
          record->playersWithCounter.end();
      // The time is rounded up for display, so 4.2 seconds shows as 5, and a negative rest counts
      // as 0.
      if (counting && widget)
        widget->CountTurnTimer(int32_t(std::ceil(std::max(0.0f, record->timeSecondsLeft))), false);
      else
        hud->EndTimerOnPlayer(*seat);
    }
  }
  done(0);
}

void BaseGameplayManager::OnUpForBidding(GSCompletionCallback done,
                                         std::shared_ptr<GameData> data) {
  auto record = As<UpForBidData>(data);
  if (!record) {
    done(0);
    return;
  }
  // The completion call is made inside, also when counterData is null, so nothing below may call
  // done.
  OnCounterOnPlayer(done, record->counterData);
  // Without counter data the popup opens as stage 1 with the question flag off.
  if (auto* hud = Hud(); hud && hud->_cmpBiddingPopup)
    hud->_cmpBiddingPopup->Open(record->counterData ? record->counterData->stageNum : 1,
                                record->availableOptions, "",
                                record->counterData && record->counterData->openedClosedQuestion);
  ArmIdleTimer(record->counterData ? record->counterData->timeSecondsLeft : 0);
}

void BaseGameplayManager::OnGameRoundStarted(GSCompletionCallback done,
                                             std::shared_ptr<GameData> data) {
  auto record = As<RoundStartedData>(data);
  auto* cards = SceneGeneralManager::Instance();
  if (!record || !cards) {
    done(0);
    return;
  }
  auto* hud = Hud();
  if (hud) {
    hud->DisplayTrumpSprite(true, record->trump);
    if (hud->trumpDisplayer)
      if (auto seat = SeatOf(record->playersMap, record->gameMainBidder))
        hud->trumpDisplayer->PlayAnimation(record->trump, *seat);
    hud->DisplayDoubleFactorSprites(record->doubleFactor);
    hud->CloseBidding();
    // The taker's trump icon is set and the face-up bidding card sent to that hand before the
    // remaining cards are dealt, so the card is on its way when the deal begins.
    if (auto seat = SeatOf(record->playersMap, record->bidCardTaker))
      if (UI_Player* widget = hud->ScenePlayerAt(*seat)) {
        widget->UpdateTrumpIcon(true, std::string(EnumToString(record->trump)));
        if (widget->tPlayerHand) cards->MoveBiddingCardToPlayer(widget->tPlayerHand->position());
      }
  }
  engine::Ref<BaseGameplayManager> self(this);
  // Selecting cards and declaring projects are enabled only when this deal has finished. The event
  // completes even if the table is gone by then; only the updates to it are skipped.
  cards->DistributeCards(record->players, record->hands, -1, -1, true, record->nextBidderIndex,
                         [self, record, done] {
                           if (self) {
                             if (self->LocalPlayer && self->LocalPlayer->HandComp)
                               self->LocalPlayer->HandComp->EnablePlayerToSelect();
                             if (auto* hud = Hud())
                               hud->ToggleProjSelect(true, record->availableProjects);
                           }
                           done(0);
                         });
}

void BaseGameplayManager::OnUpForTurn(GSCompletionCallback done, std::shared_ptr<GameData> data) {
  // During a cheat call a turn is completed at once and shown nowhere, so the hand stays locked
  // and no timer starts.
  if (cheatingDetected) {
    done(0);
    return;
  }
  auto record = As<UpForTurnData>(data);
  if (!record) {
    done(0);
    return;
  }
  Hand* hand = LocalPlayer ? LocalPlayer->HandComp.get() : nullptr;
  // The permitted cards are stored before play is enabled below; the other way round, the hand
  // could accept a card judged by the last turn's list.
  if (hand) hand->turnAvailCards = record->availableCards;
  if (auto* hud = Hud()) hud->SetSawaButtonVisibility(record->sawaAvailable);
  // Completes the event as well, so this handler does not call done after it.
  OnCounterOnPlayer(done, record->counterData);
  if (hand) hand->EnablePlayerToPlay();
  ArmIdleTimer(record->counterData ? record->counterData->timeSecondsLeft : 0);
}

void BaseGameplayManager::OnCardTurnPlayed(GSCompletionCallback done,
                                           std::shared_ptr<GameData> data) {
  if (cheatingDetected) {
    done(0);
    return;
  }
  CloseVsScreen();
  auto* hud = Hud();
  if (hud) hud->SetSawaButtonVisibility(false);
  auto record = As<CardPlayedData>(data);
  // An index outside 0 to 3 gives a null player instead of reading past the array. The conditional
  // yields a temporary, whose life the const reference extends to the end of the function.
  const auto& player = record && record->turnPlayer >= 0 && record->turnPlayer < 4
                           ? record->players[size_t(record->turnPlayer)]
                           : nullptr;
  Hand* hand = player ? player->HandComp.get() : nullptr;
  if (!hand) {
    done(0);
    return;
  }
  const bool local = record->turnPlayer == LocalIndex();
  // For the local player PlayCard may already have moved this card, so the hand is told whether
  // the card is its own.
  hand->PutCardOnTable(record->cardHandIndex, local);
  if (local) {
    if (hud) hud->ToggleProjSelect(false);
    // After the local card the hand goes back to selecting only, until the next OnUpForTurn
    // enables play.
    hand->EnablePlayerToSelect();
  }
  const auto seat = SeatOf(record->playersMap, record->turnPlayer);
  if (hud && seat) {
    hud->EndTimerOnPlayer(*seat);
    // Projects are shown in two steps: their names with the card played at trick count 0, their
    // cards at trick count 1. The local player's projects are also announced to the rest of the
    // app, in the first step only, so they are not counted twice.
    if (!record->projects.empty()) {
      if (record->tricksCounter == 1) hud->ShowProjectCards(*seat, record->projects);
      if (record->tricksCounter == 0) {
        if (local) {
          if (auto* manager = ChallengeManager::Instance())
            manager->InvokeOnLocalPlayerProjectsTaken(record->projects);
          CallProjectsAcceptedEvents(record->projects);
        }
        hud->ShowProjectNameBubble(*seat, record->projects);
      }
    }
    // One talk bubble per card: Baloot wins when the record has both flags.
    if (record->hasBaloot)
      hud->ShowTalkBubble(*seat, "Baloot", "GP_");
    else if (record->hasEkka)
      hud->ShowTalkBubble(*seat, "Ekka", "GP_");
  }
  // The card that completes the table uses its own hold time, so that all the cards can be seen
  // before the next event clears them.
  done(record->isLastTableCard ? kLastCardHold : kCardHold);
  CancelIdleTimer();
  auto challenge = CurrentChallenge();
  const bool freePlay =
      challenge && challenge->RoomInfo() && challenge->RoomInfo()->IsFreePlay == 1;
  // The button shows only in free play and while the trick count is 1 to 6; at 0 or 7 it is
  // hidden, as it is in other rooms.
  if (hud)
    hud->SetKaydhaButtonVisibility(freePlay && record->tricksCounter >= 1 &&
                                   record->tricksCounter <= 6);
}

void BaseGameplayManager::OnTrickEnded(GSCompletionCallback done, std::shared_ptr<GameData> data) {
  auto record = As<TrickEndedData>(data);
  if (!record) {
    done(0);
    return;
  }
  // The hand-over reports its end whichever seats have a card on the table (and at once
  // when none has), so the queue always moves on.
  GameHelper::GiveTrickToWinner(record->players, record->trickWinner, record->sawaTaken,
                                [done] { done(0); });
  // The sound is for the player who took the trick, not for a teammate.
  if (record->trickWinner == LocalIndex()) TableAudio::PlaySFX("TrickWin");
  const int32_t ours = GameHelper::GetTeamIndexOfPlayerIndex(LocalIndex(), record->teams);
  // The board takes our score first. If our team has index 1, o is 1 and the scores go in as [1],
  // [0]; any other index, including a player not found, is treated as team 0.
  const size_t o = ours == 1 ? 1 : 0;
  if (auto* hud = Hud())
    hud->UpdateMiniScoresBoard(record->stackScores[o], record->stackScores[1 - o], 0, 0);
}

void BaseGameplayManager::OnRoundFinished(GSCompletionCallback done,
                                          std::shared_ptr<GameData> data) {
  auto* hud = Hud();
  // The round's end also ends a cheat call: the popup is told first, then the flag is cleared so
  // that the next round's turns are shown.
  if (cheatingDetected) {
    if (hud && hud->kaydhaPopup) hud->kaydhaPopup->OnCheatingEnded.Invoke();
    cheatingDetected = false;
  }
  auto record = As<RoundFinishedData>(data);
  if (!record) {
    done(0);
    return;
  }
  const std::string localTeam = LocalPlayer ? LocalPlayer->TeamID : "";
  const std::string takerTeam =
      GameHelper::GetTeamIdOfPlayerIndex(record->bidCardTaker, record->teams);
  const bool won = record->roundScoreData.ContractResultWon;
  TableAudio::PlaySFX(!won && localTeam != takerTeam ? "LoseRound" : "WinRound");
  // A player found in no team would give a negative index, so the board falls back to team 0.
  const int32_t ours =
      std::max(0, GameHelper::GetTeamIndexOfPlayerIndex(LocalIndex(), record->teams));
  const auto scores = Team::GetScores(LocalIndex(), record->teams);
  if (hud)
    hud->ShowRoundResultsBoard(record->roundScoreData, ours, localTeam == takerTeam,
                               record->trump == CardColor::None, record->doubleFactor, won,
                               scores[0], scores[1]);
  NoteRoundShown(*record);
  // A round missed while away that a newer missed one follows stays a moment to be seen.
  done(record->missedRound ? std::max(0.0f, record->holdSeconds) : 0.0f);
}

// Records the round as shown under its challenge and round number, for both a finished round and a
// finished game. If either singleton is gone, nothing is noted.
void BaseGameplayManager::NoteRoundShown(const RoundFinishedData& record) {
  auto* manager = ChallengeManager::Instance();
  auto* processor = BaseChallengeProcessor::Instance();
  if (manager && processor) manager->NoteRoundShown(processor->ChallengeID(), record.roundNumber);
}

void BaseGameplayManager::OnGameEnded(GSCompletionCallback done, std::shared_ptr<GameData> data) {
  auto* hud = Hud();
  // A game that ends during a cheat call ends the call too: a client that missed it is
  // waiting behind the loading popup.
  if (hud && hud->kaydhaPopup && (cheatingDetected || hud->kaydhaPopup->IsWaitingForCheatEnd()))
    hud->kaydhaPopup->OnCheatingEnded.Invoke();
  cheatingDetected = false;
  CancelIdleTimer();
  auto record = As<RoundFinishedData>(data);
  if (!record) {
    done(0);
    return;
  }
  NoteRoundShown(*record);
  const auto scores = Team::GetScores(LocalIndex(), record->teams);
  // Without end data or a local player the game counts as not won, both on the result screen and
  // for the listeners of OnGameEnd.
  const bool won = record->endGameData && LocalPlayer &&
                   record->endGameData->WinnerTeamID == LocalPlayer->TeamID;
  if (hud) {
    hud->UpdateMiniScoresBoard(0, 0, scores[0], scores[1]);
    // An empty list stands in for rewards and consumes when the record has no end data; being
    // static, it outlives the call.
    static const std::vector<RewardsList> kNone;
    hud->ShowResultScreen(
        record->players, {record->teams[0].Score, record->teams[1].Score}, LocalIndex(), won,
        record->endGameData ? record->endGameData->PlayersRewards : kNone,
        record->endGameData ? record->endGameData->PlayersConsumes : kNone, false, {});
  }
  // Raised after the result screen has been asked for; without end data the type is reported as
  // playNow.
  if (auto* manager = ChallengeManager::Instance())
    manager->OnGameEnd.Invoke(
        record->endGameData ? record->endGameData->GameType : GameType::playNow,
        RoomTier(LobbyTicketIndex()), won);
  done(0);
}

void BaseGameplayManager::OnSawaTaken(GSCompletionCallback done, std::shared_ptr<GameData> data) {
  CloseVsScreen();
  auto* hud = Hud();
  if (hud) hud->SetSawaButtonVisibility(false);
  auto record = As<SawaTakenData>(data);
  if (record && hud) {
    if (auto seat = SeatOf(record->playersMap, record->sawaTakerIndex)) {
      hud->EndTimerOnPlayer(*seat);
      hud->ShowSawaPopup(record->playersHand, *seat, record->sawaTakerIndex, record->playersMap);
    }
  }
  // The round is settled by the sawa, so the hand is locked and the idle warning dropped even when
  // the record could not be read.
  if (LocalPlayer && LocalPlayer->HandComp) LocalPlayer->HandComp->DisablePlayerToPlay();
  CancelIdleTimer();
  done(kSawaHold);
}

void BaseGameplayManager::OnCheatCalled(GSCompletionCallback done, std::shared_ptr<GameData> data) {
  // From here on counter, turn and card events complete at once without being shown. The flag
  // falls with a new deck, a finished round or the end of the game.
  cheatingDetected = true;
  CloseVsScreen();
  auto* hud = Hud();
  auto record = As<CheatCalledData>(data);
  if (hud) {
    hud->SetKaydhaButtonVisibility(false);
    if (record) hud->ShowCheatingMenu(*record, LocalIndex());
  }
  if (LocalPlayer && LocalPlayer->HandComp) LocalPlayer->HandComp->DisablePlayerToPlay();
  CancelIdleTimer();
  // Counter events are ignored while the flag is set, so running timers would otherwise have
  // nothing to stop them.
  if (hud) hud->EndTimerOnAllPlayers();
  // The queue waits as long as the record asks; a negative interval counts as 0, and an unreadable
  // record holds nothing up.
  done(record ? float(std::max(0, record->cheatCallInterval)) : 0.0f);
}

void BaseGameplayManager::OnCheatUpdated(GSCompletionCallback done,
                                         std::shared_ptr<GameData> data) {
  // Set here and in OnCheatResult as well, so that a client that missed the call still stops
  // showing turns.
  cheatingDetected = true;
  CloseVsScreen();
  if (auto record = As<CheatUpdateData>(data))
    if (auto* hud = Hud()) hud->UpdateCheatingMenu(*record, LocalIndex());
  done(0);
}

void BaseGameplayManager::OnCheatResult(GSCompletionCallback done, std::shared_ptr<GameData> data) {
  cheatingDetected = true;
  CloseVsScreen();
  auto record = As<CheatResultData>(data);
  if (record)
    if (auto* hud = Hud()) hud->ShowResultCheatingMenu(*record);
  done(record ? float(std::max(0, record->cheatResultInterval)) : 0.0f);
}

// ---- the local player's card

std::vector<int32_t> BaseGameplayManager::SelectedProjects() const {
  if (auto* hud = Hud()) return hud->GetSelectedProjects();
  return {};
}

void BaseGameplayManager::PlayCard(int32_t cardHandIndex) {
  CardPlayerd.Invoke();
  // The choice is read before the selector is switched off, since hiding it may clear what was
  // selected.
  const std::vector<int32_t> projects = SelectedProjects();
  if (auto* hud = Hud()) hud->ToggleProjSelect(false);
  // The request goes out with an empty completion: the card moves at once, and the match's own
  // event later reaches OnCardTurnPlayed.
  TableRequests::PlayCard(cardHandIndex, projects, [] {});
  Hand* hand = LocalPlayer ? LocalPlayer->HandComp.get() : nullptr;
  // Before a game-start record has set the local player, the hand is found by its scene tag
  // instead.
  if (!hand)
    if (auto* south = engine::GameObject::FindWithTag(Hand::kSouthHandTag))
      hand = south->GetComponent<Hand>();
  CancelIdleTimer();
  if (!hand) {
    engine::Debug::LogWarning("The local player has no hand to play from");
    return;
  }
  hand->AttemptPutCardOnTable(cardHandIndex);
}

void BaseGameplayManager::OnSouthHandCardCreated(engine::GameObject* cardObject) {
  auto* input = cardObject ? cardObject->GetComponent<PlayerCardController>() : nullptr;
  if (!input) return;
  // Clearing first keeps one PlayCard per card object; if the same object were announced twice, a
  // single selection would otherwise send two requests. It also removes listeners added by others.
  input->OnCardSelectedForPlay.RemoveAllListeners();
  input->OnCardSelectedForPlay.AddListener(this, &BaseGameplayManager::PlayCard, "PlayCard");
}

void BaseGameplayManager::UpdateRoomInfo(GameType, std::shared_ptr<RoomInfo>) {
  // The event's own arguments are ignored in favour of the processor's present challenge. With no
  // seat map yet, players cannot be placed, so nothing is done.
  auto challenge = CurrentChallenge();
  if (!challenge || challenge->PlayersMap.empty()) return;
  GameHelper::SetPlayersData(challenge->Players, challenge->PlayersMap);
}

void BaseGameplayManager::CallProjectsAcceptedEvents(const ProjectsList& projects) {
  auto challenge = CurrentChallenge();
  auto* manager = ChallengeManager::Instance();
  if (!manager) return;
  // Missing room information is reported as a playNow game that is not the first one.
  const GameType type =
      challenge && challenge->RoomInfo() ? challenge->RoomInfo()->GameType : GameType::playNow;
  const bool first = challenge && challenge->RoomInfo() && challenge->RoomInfo()->IsFirstGame();
  manager->OnProjectsAccepted.Invoke(type, RoomTier(LobbyTicketIndex()), projects, first);
}

void BaseGameplayManager::UpdateBgAndSoundTrack(int32_t bgIndex) {
  // A negative index means no background is given, and the present one stays.
  if (bgIndex < 0) return;
  if (auto* hud = Hud()) hud->UpdateBackground(bgIndex);
}
