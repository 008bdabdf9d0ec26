/*
 * Ends a finished game: grants the local player's payout, fills in the scores, shows the rewards
 * menu when there is one, and then opens the panel with the players' rows. DisplayResultScreen
 * stores the players and rewards that Open later hands to the rows, so it has to run before Open.
 * The exit and play-again buttons both end in the table's LeaveFinishedGame, unless the caller
 * passed an exit action of its own. Rewards are granted as part of displaying, so the same result
 * must be displayed only once.
 */
#include "table/win_lose_menu.h"

#include <string>

#include "account/local_user_loader.h"
#include "account/misc_data.h"
#include "account/social_data.h"
#include "account/statistics.h"
#include "account/user.h"
#include "engine/log.h"
#include "foundation/error.h"
#include "match/base_challenge_processor.h"
#include "match/challenge.h"
#include "match/challenge_manager.h"
#include "match/lobby_logic.h"
#include "match/match_shell.h"
#include "match/player.h"
#include "match/room_info.h"
#include "progression/reward_manager.h"
#include "progression/rewards_anim_menu.h"
#include "store/ads/ads_data_set.h"
#include "table/base_gameplay_manager.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// Any missing link yields 0, the same value as a real ticket index of 0.
int32_t LobbyTicketIndex() {
  auto* logic = Gameplay::LobbyLogic::Instance();
  if (!logic || !logic->LobbyInstance || !logic->LobbyInstance->InstanceData) return 0;
  return logic->LobbyInstance->InstanceData->TicketIndex;
}

}  // namespace

// ---- one player's row

void UI_GameResultPlayerItem::Awake() {
  if (b_addFriend)
    b_addFriend->onClick->Add(
        this, [this] { OnClickAddFriend(); }, "AddFriend");
}

// Refused for the local player, a missing user, the two AI types tested here, and while the local
// social data is not loaded; otherwise the social data decides by user ID.
bool UI_GameResultPlayerItem::IsUserAddableAsFriend(bool isLocalPlayer, const User* user) {
  if (isLocalPlayer || !user) return false;
  if (user->AIType == AITypes::aiBots || user->AIType == AITypes::aiSpecial) return false;
  const auto& local = LocalUserLoader::User;
  if (!local || !local->SocialData) return false;
  return local->SocialData->CanAddUser(user->ID);
}

// A null player or user leaves the name and rank blank. Another player's rewards are applied on
// each call, so a second call for the same result would add them again.
void UI_GameResultPlayerItem::UpdateUI(std::shared_ptr<Player> player, bool isLocalPlayer,
                                       const RewardsList& rewards) {
  _player = std::move(player);
  User* user = _player ? _player->User.get() : nullptr;
  if (l_name) l_name->SetText(user ? user->Name : "");
  Show(s_itemBgs[0], !isLocalPlayer);
  Show(s_itemBgs[1], isLocalPlayer);
  if (b_addFriend) b_addFriend->gameObject().SetActive(IsUserAddableAsFriend(isLocalPlayer, user));
  // The local player's rewards were granted by the screen; another player's are applied to
  // that player's own copy so that its figures show the result.
  if (!isLocalPlayer && _player && _player->User && !rewards.empty())
    RewardManager::Reward(rewards, _player->User);
  // Written after the rewards above, so the points just applied are included.
  if (l_rank) l_rank->SetText(user && user->Stats ? std::to_string(user->Stats->RankPoints) : "");
}

void UI_GameResultPlayerItem::OnClickAddFriend() {
  if (!_player || !_player->User) return;
  if (!SendFriendRequest) {
    engine::Debug::LogWarning("No relationships manager takes friend requests");
    return;
  }
  // The answer may come after this row is destroyed; the reference then reads as null and the
  // answer is dropped.
  engine::Ref<UI_GameResultPlayerItem> self(this);
  SendFriendRequest(_player->User, [self](const std::optional<std::string>& error) {
    if (!self) return;
    if (!error) {
      MatchShell::ShowMessage("MSG_FRIEND_REQUEST_SENT");
      self->DisableAddFriendButton();
      return;
    }
    MatchShell::ShowError(Error(ErrorType::VantrelError, *error));
    // Of the errors, just this one also disables the button; after others the request can be sent
    // again.
    if (*error == "ERR_101") self->DisableAddFriendButton();
  });
}

void UI_GameResultPlayerItem::DisableAddFriendButton() {
  if (!b_addFriend) return;
  b_addFriend->SetIsEnabled(false);
  auto& t = b_addFriend->transform();
  if (t.childCount() > 0)
    if (auto* sprite = t.GetChild(0)->gameObject().GetComponent<ui::Sprite>())
      sprite->spriteName = "Friends_21";
}

// ---- the screen

void WinLoseMenu::Start() {
  auto* processor = BaseChallengeProcessor::Instance();
  auto challenge = processor ? processor->GetChallenge() : nullptr;
  // Needs the challenge and its room info to be known by now; without either, the plain exit is
  // wired.
  const bool firstLeaguesGame = challenge && challenge->RoomInfo() &&
                                challenge->RoomInfo()->IsFirstGame() &&
                                challenge->Type == GameType::leagues;
  if (b_exit)
    b_exit->onClick->Set(firstLeaguesGame ? std::function<void()>([this] { OnClickOnboarding(); })
                                          : std::function<void()>([this] { OnClickExit(); }),
                         "Exit");
  if (b_playAgain) b_playAgain->onClick->Set([this] { OnClickPlayAgain(); }, "PlayAgain");
}

void WinLoseMenu::DisplayResultScreen(const std::array<std::shared_ptr<Player>, 4>& orderedPlayers,
                                      std::array<int32_t, 2> orderedScores,
                                      int32_t localPlayerIndex, bool amIwinner,
                                      const std::vector<RewardsList>& playersRewards,
                                      const std::vector<RewardsList>& playersConsumes,
                                      bool hideCongratsMenu, std::function<void()> exitBtnDel) {
  _amIWinner = amIwinner;
  _orderedPlayers = orderedPlayers;
  _localPlayerIndex = localPlayerIndex;
  _playersRewards = playersRewards;
  if (exitBtnDel && b_exit) {
    engine::Ref<WinLoseMenu> self(this);
    // Takes the place of the exit handler wired in Start. The action runs first and could destroy
    // this screen, which is why the reference is tested before closing.
    b_exit->onClick->Set(
        [self, exitBtnDel] {
          exitBtnDel();
          if (self) self->Close();
        },
        "Exit");
  }
  // The local player's payout; a winner's entry price is taken too. Indexes a server
  // sends outside its lists grant nothing.
  const auto local = size_t(localPlayerIndex);
  // Granted before the panel opens, because the rows do not grant the local player's rewards
  // themselves.
  if (localPlayerIndex >= 0 && local < playersRewards.size() && !playersRewards[local].empty())
    RewardManager::Reward(playersRewards[local], nullptr);
  if (amIwinner && localPlayerIndex >= 0 && local < playersConsumes.size() &&
      !playersConsumes[local].empty())
    RewardManager::Consume(playersConsumes[local]);

  // The comparison is strict, so a tie such as 100 to 100 shows team 2 in front. In each pair the
  // first object is for the leading team and the second for the trailing one.
  const bool team1Ahead = orderedScores[1] < orderedScores[0];
  Show(goTeam_1[0], team1Ahead);
  Show(goTeam_1[1], !team1Ahead);
  Show(goTeam_2[0], !team1Ahead);
  Show(goTeam_2[1], team1Ahead);
  for (auto& label : team1_scores)
    if (label) label->SetText(std::to_string(orderedScores[0]));
  for (auto& label : team2_scores)
    if (label) label->SetText(std::to_string(orderedScores[1]));
  Show(goYouWon, amIwinner);
  Show(goYouLost, !amIwinner);
  // The rewards first, then this screen; without a rewards menu this screen at once.
  RewardsAnimMenu* rewardsMenu = (amIwinner ? cmp_WinAnimMenu : cmp_LossAnimMenu).get();
  if (hideCongratsMenu || !rewardsMenu) {
    Open();
    return;
  }
  static const RewardsList kNone;
  const RewardsList& mine =
      localPlayerIndex >= 0 && local < playersRewards.size() ? playersRewards[local] : kNone;
  std::shared_ptr<User> partner;
  bool doubleByAds = false;
  if (amIwinner) {
    // Partners sit two seats apart: local seat 3 gives (3 + 2) % 4 = 1. The match goes by
    // SeatIndex, not by position in the array, and an empty seat leaves the partner null.
    const int32_t partnerIndex = (localPlayerIndex + 2) % 4;
    for (const auto& player : orderedPlayers)
      if (player && player->SeatIndex == partnerIndex) partner = player->User;
    auto* processor = BaseChallengeProcessor::Instance();
    auto challenge = processor ? processor->GetChallenge() : nullptr;
    const auto& user = LocalUserLoader::User;
    // The ad offer is limited to winners in a leagues room whose ad data allows it; any missing
    // piece means no offer.
    doubleByAds = challenge && challenge->RoomInfo() &&
                  challenge->RoomInfo()->GameType == GameType::leagues && user && user->MiscData &&
                  user->MiscData->AdsDataSet &&
                  user->MiscData->AdsDataSet->CanUseAd(RewardsAnimMenu::kDoubleRankPointsAd);
  }
  rewardsMenu->InitPopupData(mine, partner, doubleByAds);
  engine::Ref<WinLoseMenu> self(this);
  // The panel opens from the rewards menu's continue callback; if this screen was destroyed
  // meanwhile, nothing happens.
  rewardsMenu->onContinue = [self] {
    if (self) self->Open();
  };
  rewardsMenu->Open();
}

void WinLoseMenu::Open() {
  Show(goPanel, true);
  for (size_t i = 0; i < cmp_players.size(); ++i) {
    if (!cmp_players[i]) continue;
    const auto& player = _orderedPlayers[i];
    const bool local = player && player->SeatIndex == _localPlayerIndex;
    static const RewardsList kNone;
    cmp_players[i]->UpdateUI(player, local,
                             i < _playersRewards.size() ? _playersRewards[i] : kNone);
  }
}

void WinLoseMenu::Close() {
  Show(goPanel, false);
}

bool WinLoseMenu::IsOpen() const {
  return goPanel && goPanel->activeInHierarchy();
}

void WinLoseMenu::OnClickExit() {
  // The result is reported at once, while leaving waits kLeaveDelay, so the report goes ahead of
  // the departure.
  if (auto* manager = ChallengeManager::Instance()) manager->ReportLeaveFinishedGame(_amIWinner);
  Invoke("DelayedLeave", kLeaveDelay, [this] { DelayedLeave(); });
}

void WinLoseMenu::DelayedLeave() {
  if (auto* table = BaseGameplayManager::Instance()) table->LeaveFinishedGame(_amIWinner);
}

void WinLoseMenu::OnClickPlayAgain() {
  // Event and flag are set before the table is left; unlike the exit, this path has no delay and
  // no call to ReportLeaveFinishedGame.
  if (auto* manager = ChallengeManager::Instance()) {
    manager->OnPlayAgainClicked.Invoke(GameType::playNow);
    manager->PlayAgainFlag = LobbyTicketIndex();
  }
  MatchShell::UpdateVsScreen(VsTransitions::PlayAgainPressed);
  if (auto* table = BaseGameplayManager::Instance()) table->LeaveFinishedGame(_amIWinner);
}

void WinLoseMenu::OnClickOnboarding() {
  engine::Debug::Log("The first leagues game ends without the host's dialogue");
  OnClickExit();
}
