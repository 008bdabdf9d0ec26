#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "foundation/typed_events.h"

class Player;
class RewardsAnimMenu;
class User;
class UI_Player;
namespace ui {
class Button;
class Label;
class Sprite;
}  // namespace ui

// One player's row on the end-of-game screen: the player, the row's look (local or not),
// the rank points and the add-friend button.
class UI_GameResultPlayerItem : public engine::Component {
 public:
  // Sends a friend request for a user; the relationships manager installs it. The answer
  // is an error content ("ERR_101": a request exists already) or empty on success.
  using FriendRequestSender =
      std::function<void(const std::shared_ptr<User>& user,
                         std::function<void(const std::optional<std::string>& error)>)>;
  static inline FriendRequestSender SendFriendRequest;

  engine::Ref<ui::Label> l_name;
  // 0 another player, 1 the local player.
  std::array<engine::Ref<engine::GameObject>, 2> s_itemBgs{};
  engine::Ref<ui::Button> b_addFriend;
  engine::Ref<ui::Label> l_rank;
  std::shared_ptr<Player> _player;

  void Awake() override;
  void UpdateUI(std::shared_ptr<Player> player, bool isLocalPlayer, const RewardsList& rewards);
  // The local user may ask this user for friendship: the social data allows it, the row is
  // not the local player's and the user is a person or a computer player that passes for one.
  static bool IsUserAddableAsFriend(bool isLocalPlayer, const User* user);
  void OnClickAddFriend();
  void DisableAddFriendButton();
};

// The end-of-game screen: the winning and losing look of each team with its score, the
// four players with their rewards, exit and play again.
class WinLoseMenu : public engine::Component {
 public:
  static constexpr float kLeaveDelay = 0.5f;

  engine::Ref<engine::GameObject> goPanel;
  engine::Ref<engine::GameObject> goYouWon;
  engine::Ref<engine::GameObject> goYouLost;
  engine::Ref<ui::Button> b_exit;
  engine::Ref<ui::Button> b_playAgain;
  std::array<engine::Ref<UI_GameResultPlayerItem>, 4> cmp_players{};
  // Index 0: the look of the team with more points; 1 the other.
  std::array<engine::Ref<engine::GameObject>, 2> goTeam_1{}, goTeam_2{};
  std::array<engine::Ref<ui::Label>, 2> team1_scores{}, team2_scores{};
  // The rewards shown before this screen, for a win and for a loss.
  engine::Ref<RewardsAnimMenu> cmp_WinAnimMenu;
  engine::Ref<RewardsAnimMenu> cmp_LossAnimMenu;

  bool _amIWinner = false;
  std::array<std::shared_ptr<Player>, 4> _orderedPlayers{};
  int32_t _localPlayerIndex = 0;
  std::vector<RewardsList> _playersRewards;

  void Start() override;
  // Grants the local player's rewards (and a winner's consumes) through the reward
  // manager, sets the team looks and opens the screen.
  void DisplayResultScreen(const std::array<std::shared_ptr<Player>, 4>& orderedPlayers,
                           std::array<int32_t, 2> orderedScores, int32_t localPlayerIndex,
                           bool amIwinner, const std::vector<RewardsList>& playersRewards,
                           const std::vector<RewardsList>& playersConsumes, bool hideCongratsMenu,
                           std::function<void()> exitBtnDel);
  void Open();
  void Close();
  bool IsOpen() const;
  void OnClickExit();
  void OnClickPlayAgain();
  // The first leagues game ends with the host's dialogue; without it the screen exits.
  void OnClickOnboarding();
  void DelayedLeave();

 private:
  std::function<void()> _exitOverride;
};
