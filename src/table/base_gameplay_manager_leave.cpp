// Leaving the table, kicks, the idle warning, focus and the table's resynchronisation.
#include <algorithm>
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
#include "match/gameplay_data.h"
#include "match/lobby_logic.h"
#include "match/match_shell.h"
#include "match/player.h"
#include "match/room_info.h"
#include "match/room_ticket_dto.h"
#include "progression/reward.h"
#include "progression/reward_manager.h"
#include "store/money_entity.h"
#include "table/base_gameplay_manager.h"
#include "table/bidding_popup.h"
#include "table/hand.h"
#include "table/scene_general_manager.h"
#include "table/table_requests.h"
#include "table/ui_game_play_manager.h"
#include "table/ui_player.h"

// Tried first by Ask below: whatever is installed here receives the key, the line count and the
// answer callback in place of the popups manager.
services::Hook<void(const std::string&, int32_t, std::function<void(bool)>)>
    BaseGameplayManager::AskQuestion{"BaseGameplayManager::AskQuestion", {}, true};

namespace {

// Names the delayed removal, so that CancelInvoke and Invoke in ConfirmedLeave refer to the same
// pending call.
constexpr const char* kRemoveCall = "Req_RemoveUserAction";

// Puts a yes/no question to the installed hook, or else to the popups manager. With neither
// present the answer callback is not called at all, so a caller must not count on getting a reply.
void Ask(const std::string& key, int32_t lines, std::function<void(bool)> answer) {
  if (BaseGameplayManager::AskQuestion.IsInstalled()) {
    BaseGameplayManager::AskQuestion(key, lines, std::move(answer));
    return;
  }
  if (auto* popups = PopupsManager::Instance()) {
    popups->ShowQuestion(key, std::move(answer), lines);
    return;
  }
  engine::Debug::LogWarning("No question popup to ask \"" + key + "\"; the table stays");
}

}  // namespace

// Only a playNow match gets the warning of its own; other types, and a table with no challenge,
// get the general question. A subclass can override the key without touching LeaveGame.
std::string BaseGameplayManager::LeaveQuestion() const {
  auto challenge = CurrentChallenge();
  return challenge && challenge->Type == GameType::playNow ? "MSG_LEAVE_PLAYER_NOW_WARNING"
                                                           : "MSG_LEAVE_THE_ROOM_SURE";
}

void BaseGameplayManager::LeaveGame() {
  // The answer may come after the scene has gone, so the callback holds a Ref and tests it before
  // touching the table.
  engine::Ref<BaseGameplayManager> self(this);
  Ask(LeaveQuestion(), 32, [self](bool confirmed) {
    if (self && confirmed) self->ConfirmedLeave();
  });
}

// Runs the immediate effects of a leave at once and puts off only the removal request. The idle
// timer is stopped first so that it can't fire during the wait.
void BaseGameplayManager::ConfirmedLeave() {
  CancelIdleTimer();
  // The wait grows by a tenth of a second per seat: seat 0 waits 0.1 s and seat 3 waits 0.4 s, so
  // players who confirm together send their requests apart. A negative index counts as seat 0.
  const float delay = float(std::max(0, LocalIndex())) / 10.0f + 0.1f;
  OnLeaveConfirmed();
  // Dropping a pending call first means that confirming twice restarts the wait and still sends a
  // single removal.
  CancelInvoke(kRemoveCall);
  Invoke(kRemoveCall, delay, [this] { Req_RemoveUserAction(); });
}

// Raises OnGameLeft for whatever type is being left, then charges the entry price for playNow and
// quickPlayNow only. Without a challenge the type falls back to playNow, and without the lobby
// logic the tier falls back to 0.
void BaseGameplayManager::OnLeaveConfirmed() {
  auto challenge = CurrentChallenge();
  const GameType type = challenge ? challenge->Type : GameType::playNow;
  const int32_t tier = Gameplay::LobbyLogic::Instance() ? LobbyTicketIndex() : 0;
  auto* manager = ChallengeManager::Instance();
  if (manager) manager->OnGameLeft.Invoke(type, RoomTier(tier));
  if (!manager || (type != GameType::playNow && type != GameType::quickPlayNow)) return;
  // The table's entry price is forfeited.
  for (const RoomTicketDTO& ticket : manager->RoomsTicketsDataCache) {
    // A ticket has to match both type and tier and carry a cost. The loop stops at the first such
    // ticket, so one leave consumes one price at most.
    if (ticket.GameType != type || ticket.Index != tier || !ticket.Cost) continue;
    auto money = std::make_shared<MoneyEntity>(ticket.Cost->Money);
    RewardManager::Consume(std::make_shared<Reward>(money));
    break;
  }
}

void BaseGameplayManager::Req_RemoveUserAction() {
  ProcceedRemoveRquest();
}

// Shared by the confirmed leave, the finished game and the resync of a finished match. It starts
// the loading screen, then sends the removal request, whose answer releases the menu through the
// removed event.
void BaseGameplayManager::ProcceedRemoveRquest() {
  auto* manager = ChallengeManager::Instance();
  if (!manager) {
    engine::Debug::LogWarning("No challenge manager to take the user off the table");
    return;
  }
  // The menu loads once the removal has been answered.
  auto removed = std::make_shared<engine::Event<>>();
  // The manager gets a raw pointer here, and the answer callback below shares ownership so that
  // the event outlives this method. It is handed over before the request goes out, so even an
  // immediate answer finds it in place.
  manager->LoadMainMenuWithLoadingScreen(removed.get());
  engine::Ref<BaseGameplayManager> self(this);
  // A missing seat record or user gives an empty id, and the request is still sent.
  const std::string userId = LocalPlayer && LocalPlayer->User ? LocalPlayer->User->ID : "";
  manager->Req_RemoveUser(userId, [self, removed](const std::optional<Error>& error) {
    // Raised on success and on failure alike, so listeners can end their waiting state either way.
    // Only success goes on to raise the removed event; an error is logged and shown instead.
    if (self) self->endLeaveLoading.Invoke();
    if (!error) {
      removed->Invoke();
      return;
    }
    engine::Debug::LogError("The user could not be taken off the table: " + error->Content);
    MatchShell::ShowError(*error);
  });
}

void BaseGameplayManager::LeaveFinishedGame(bool) {
  ProcceedRemoveRquest();
}

// Goes to the menu without a removal request, so there is no event to wait for and null is passed.
void BaseGameplayManager::ForceLeaveGame() {
  if (auto* manager = ChallengeManager::Instance()) manager->LoadMainMenuWithLoadingScreen(nullptr);
}

void BaseGameplayManager::WarnAFKPlayer() {
  auto challenge = CurrentChallenge();
  // The warning makes sense only while cards are being played; in bidding or after the end nothing
  // is locked.
  if (!challenge || challenge->Status != ChallengeStatus::Playing) return;
  if (LocalPlayer && LocalPlayer->HandComp) LocalPlayer->HandComp->DisablePlayerToPlay();
  if (auto* hud = UIGamePlayManager::Instance()) hud->SetSawaButtonVisibility(false);
  // The developer option silences the message only: the hand is already locked, and OnAfkWarning
  // is still raised below.
  if (!Testing::DevOptionsMenu::Load().DisableAfkKick) {
    if (auto* popups = PopupsManager::Instance())
      popups->ShowMessage("MSG_AFK_KICK_WARNING", -1, 0);
    else
      MatchShell::ShowMessage("MSG_AFK_KICK_WARNING");
  }
  if (auto* manager = ChallengeManager::Instance()) manager->OnAfkWarning.Invoke();
}

// ---- focus

void BaseGameplayManager::OnApplicationFocus(bool focused) {
  const float now = engine::Time::realtimeSinceStartup();
  if (!focused) {
    outOfFocusTime = now;
    return;
  }
  // Gaining focus with no recorded loss does nothing. The limit itself is still tolerated: 10.0 s
  // away keeps the table, 10.1 s leaves it.
  if (!outOfFocusTime || now - *outOfFocusTime <= kOutOfFocusLimit) return;
  SyncOutOfFocus();
  if (auto* manager = ChallengeManager::Instance())
    manager->OnGameResyncCalled.Invoke(ResyncReason::OutOfFocus);
}

void BaseGameplayManager::SyncOutOfFocus() {
  if (DisableOutOfFocus) return;
  TestOutOfFocus();
}

void BaseGameplayManager::TestOutOfFocus() {
  engine::SceneManager::LoadScene(kMenuScene);
}

void BaseGameplayManager::ForceResync() {
  TableRequests::AskForResync(true);
}

// ---- resynchronisation

void BaseGameplayManager::SyncGameState() {
  engine::Debug::Log("The table rebuilds itself from the synced match");
  auto challenge = CurrentChallenge();
  int32_t bg = challenge && challenge->RoomInfo() ? challenge->RoomInfo()->BackgroundIndex : -1;
  if (challenge && challenge->Type == GameType::playNow && LocalUserLoader::User &&
      LocalUserLoader::User->Equips)
    bg = LocalUserLoader::User->Equips->RoomBgIndex;
  // An index of -1 means that neither the room nor the local user's equips supplied a background.
  // In playNow the user's own equipped background wins over the room's.
  UpdateBgAndSoundTrack(bg);
  // The rebuild dereferences the local player and works on the seated players, so a snapshot
  // lacking them takes the focus-loss route instead.
  if (!challenge || !challenge->Players[0] || !challenge->LocalPlayer) {
    SyncOutOfFocus();
    return;
  }
  // Every path below hands the table back, so the queue never stays frozen.
  auto handBack = [] {
    if (auto* p = BaseChallengeProcessor::Instance()) p->CallOnGameCanStart(true);
  };
  // The seat record is taken again from the synced challenge, since one held from before the
  // resync could be stale. The challenge's own local player stands in when the seat lookup finds
  // nothing.
  LocalPlayer = challenge->PlayerAt(challenge->LocalPlayer->SeatIndex);
  if (!LocalPlayer) LocalPlayer = challenge->LocalPlayer;
  GameHelper::SetPlayersData(challenge->Players, challenge->PlayersMap);
  GameHelper::ResetCardsData(challenge->Players);
  auto* cards = SceneGeneralManager::Instance();
  // Old card objects must go before DistributeCards runs below, or the new hands would be dealt on
  // top of them.
  if (cards) cards->RemoveCardsChildren();
  auto* hud = UIGamePlayManager::Instance();
  if (hud) {
    hud->ResetBiddingUIData();
    hud->SetSawaButtonVisibility(false);
    hud->SetKaydhaButtonVisibility(false);
  }
  // Cleared for all states, then set again below if the snapshot is still in its cheating phase.
  cheatingDetected = false;

  // The running countdown restarts at half the play speed, in whole numbers: the fallback of 10
  // gives 5, and 7 would give 3. Only the first counting player's widget is started.
  const int32_t playSpeed = challenge->RoomInfo() ? challenge->RoomInfo()->PlaySpeed : 10;
  if (!challenge->CountingPlayerIndexes.empty() && hud) {
    const int32_t first = challenge->CountingPlayerIndexes.front();
    const auto seat = challenge->PlayersMap.find(first);
    if (seat != challenge->PlayersMap.end())
      if (UI_Player* widget = hud->ScenePlayerAt(seat->second))
        widget->CountTurnTimer(playSpeed / 2, first == LocalIndex());
  }

  switch (challenge->Status) {
    case ChallengeStatus::Finished:
      engine::Debug::Log("The synced match is finished");
      CloseVsScreen();
      // The queue is released before the removal request, so it doesn't wait on the server's
      // answer.
      handBack();
      ProcceedRemoveRquest();
      return;
    case ChallengeStatus::Playing: {
      // No cards are dealt in this phase. The flag makes the table pass over counter, turn and
      // card events until the round ends.
      if (challenge->InCheatingPhase) {
        cheatingDetected = true;
        handBack();
        return;
      }
      auto gameplay = challenge->GameplayData;
      if (hud && gameplay) {
        hud->DisplayDoubleFactorSprites(gameplay->DoubleFactor);
        // Scores are shown from the local side: with our team at 1, ours is StackScores[1] and
        // theirs is StackScores[0]. A player found in no team is treated as team 0 so that the
        // index stays valid.
        const int32_t ours =
            std::max(0, GameHelper::GetTeamIndexOfPlayerIndex(LocalIndex(), challenge->Teams));
        const auto totals = Team::GetScores(LocalIndex(), challenge->Teams);
        hud->UpdateMiniScoresBoard(gameplay->StackScores[size_t(ours)],
                                   gameplay->StackScores[size_t(1 - ours)], totals[0], totals[1]);
        const auto taker = challenge->PlayersMap.find(gameplay->BidCardTaker);
        if (taker != challenge->PlayersMap.end())
          if (UI_Player* widget = hud->ScenePlayerAt(taker->second))
            widget->UpdateTrumpIcon(true, std::string(EnumToString(gameplay->Trump)));
        hud->DisplayTrumpSprite(true, gameplay->Trump);
      }
      if (!cards) {
        handBack();
        return;
      }
      // Cards already on the table are placed before the hands are dealt.
      if (gameplay) cards->SyncTableWithCards(gameplay->TableByOrder, challenge->Players);
      const int32_t from =
          challenge->CountingPlayerIndexes.empty() ? 0 : challenge->CountingPlayerIndexes.front();
      engine::Ref<BaseGameplayManager> self(this);
      // The prompt that came with the state is not replayed: a turn of the local player
      // that is still open is offered again from the snapshot.
      const bool myTurn = std::find(challenge->CountingPlayerIndexes.begin(),
                                    challenge->CountingPlayerIndexes.end(),
                                    LocalIndex()) != challenge->CountingPlayerIndexes.end() &&
                          !challenge->AvailableCards.empty();
      // Copied, like myTurn, because the deal finishes later and the challenge may have moved on
      // by then.
      const std::vector<int32_t> available = challenge->AvailableCards;
      cards->DistributeCards(
          challenge->Players, challenge->PlayersHands, -1, -1, true, from,
          [self, handBack, myTurn, available] {
            engine::Debug::Log("The synced hands are dealt");
            Hand* hand = self && self->LocalPlayer ? self->LocalPlayer->HandComp.get() : nullptr;
            if (hand) {
              hand->EnablePlayerToSelect();
              if (myTurn) {
                // The playable cards are set before play is enabled, so the hand doesn't open with
                // the choices of an earlier turn.
                hand->turnAvailCards = available;
                hand->EnablePlayerToPlay();
              }
            }
            // Released only when the deal is done; replayed events would otherwise act on hands
            // that are still being filled. This runs even if the table or the hand has gone.
            handBack();
          });
      return;
    }
    case ChallengeStatus::Bidding: {
      auto bidding = challenge->BiddingData;
      if (hud && bidding) {
        hud->DisplayDoubleFactorSprites(
            challenge->GameplayData ? challenge->GameplayData->DoubleFactor : 1);
        const auto dealer = challenge->PlayersMap.find(bidding->DealerIndex);
        if (dealer != challenge->PlayersMap.end()) hud->ShowDealerIcon(dealer->second);
      }
      if (!cards) {
        handBack();
        return;
      }
      if (bidding) cards->SetBiddingCard(bidding->BiddingCardIndex);
      const int32_t from =
          challenge->CountingPlayerIndexes.empty() ? 0 : challenge->CountingPlayerIndexes.front();
      // The bid is offered again only if the local player is among those counting and the snapshot
      // lists options for it.
      const bool myBid = std::find(challenge->CountingPlayerIndexes.begin(),
                                   challenge->CountingPlayerIndexes.end(),
                                   LocalIndex()) != challenge->CountingPlayerIndexes.end() &&
                         bidding && !bidding->AvailableOptions.empty();
      // The fallbacks for stage and options only keep the capture valid: without bidding data
      // myBid is false and the popup stays closed.
      const int32_t stage = bidding ? bidding->StageNumber : 1;
      const std::vector<std::string> options =
          bidding ? bidding->AvailableOptions : std::vector<std::string>{};
      cards->DistributeCards(challenge->Players, challenge->PlayersHands, 0, 5, true, from,
                             [handBack, myBid, stage, options] {
                               engine::Debug::Log("The synced hands are dealt");
                               // The HUD is looked up afresh because it may have gone while the
                               // cards were being dealt. The popup opens before the queue is
                               // released.
                               if (auto* hud = UIGamePlayManager::Instance();
                                   myBid && hud && hud->_cmpBiddingPopup)
                                 hud->_cmpBiddingPopup->Open(stage, options, "", false);
                               handBack();
                             });
      return;
    }
    default:
      // Initing, or a status the table has nothing to show for: the replay starts.
      handBack();
      return;
  }
}
