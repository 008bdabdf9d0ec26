#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/routine.h"
#include "foundation/menu.h"
#include "progression/leaderboards/leaderboard.h"

class UI_ProfileHolder;
namespace ui {
class Button;
class Label;
}  // namespace ui

namespace Leaderboards::UI {

// One shown row: the user as a compact profile, the rank and the points; the user's own
// row has its own background.
class UI_LeaderboardUserEntity : public engine::Component {
 public:
  bool isSpecial = false;
  engine::Ref<UI_ProfileHolder> _profile;
  engine::Ref<ui::Label> l_rank;
  engine::Ref<ui::Label> l_points;
  engine::Ref<engine::GameObject> goSelectedBg;
  engine::Ref<engine::GameObject> goDefaultBg;

  void UpdateData(const std::shared_ptr<LeaderboardUserEntity>& entity);
  bool IsTop3() const { return _leaderboardEntity && _leaderboardEntity->Rank < 4; }
  const std::shared_ptr<LeaderboardUserEntity>& Entity() const { return _leaderboardEntity; }

 private:
  std::shared_ptr<LeaderboardUserEntity> _leaderboardEntity;
};

// One board page: its reset countdown, the podium of the top three, the rows, and either
// an empty note, a loading indicator, or a failure with a retry button.
class LeaderboardResetTypeTab : public Menu {
 public:
  LeaderboardCategory category = LeaderboardCategory::highestRankPoints;
  LeagueRankType leagueType = LeagueRankType::none;
  int32_t TargetVersion = -1;

  engine::Ref<engine::GameObject> _emptyLB;
  engine::Ref<engine::GameObject> _topPlayers;
  engine::Ref<engine::GameObject> _loading;
  engine::Ref<engine::GameObject> _failed;
  engine::Ref<ui::Button> b_retry;
  engine::Ref<ui::Label> l_resetTimer;
  engine::Ref<engine::Transform> g_usersEnities;
  std::array<engine::Ref<UI_LeaderboardUserEntity>, 3> _topUsersUIEntities;
  engine::Ref<UI_LeaderboardUserEntity> _myEntity;

  void Awake() override;
  void Open() override;
  void LoadBoard();
  void UpdateData(const std::shared_ptr<Leaderboard>& board);

  const std::shared_ptr<Leaderboard>& Board() const { return _board; }
  // The row widgets of the list, in order, recycled between refreshes.
  const std::vector<engine::Ref<UI_LeaderboardUserEntity>>& Rows() const { return _rows; }
  bool IsLoading() const { return _requesting; }

 private:
  UI_LeaderboardUserEntity* RowAt(size_t index);
  std::shared_ptr<Leaderboard> _board;
  std::vector<engine::Ref<UI_LeaderboardUserEntity>> _rows;
  bool _requesting = false;
};

// The leaderboards screen: a tab per category and, for the leagues category, a page per
// league rank. Closing it marks every cached board stale, so the next opening fetches.
class LeaderboardsMainMenu : public Menu {
 public:
  LeaderboardCategory lastOpenedCategory = LeaderboardCategory::highestRankPoints;
  LeagueRankType lastOpenedLeagueRank = LeagueRankType::none;
  std::vector<std::pair<LeaderboardCategory, engine::Ref<ui::Button>>> categoryButtons;
  std::vector<std::pair<LeagueRankType, engine::Ref<ui::Button>>> pageButtons;
  engine::Ref<LeaderboardResetTypeTab> page;
  engine::Ref<engine::GameObject> pagesRow;
  // The version a category's board is asked in (absent: the current one, -1); the cups'
  // boards show their last finished cycle outside the play window.
  std::map<LeaderboardCategory, int32_t> categoryVersions;

  void Start() override;
  void Open() override;
  // Opens on that category.
  void Open(LeaderboardCategory category);
  void Close() override;
  void OpenCategory(LeaderboardCategory category);
  void OpenLeaguePage(LeagueRankType rank);
};

// The leagues' overall top three, on the home screen: loaded a few seconds after opening.
// A failed load shows the failure with a retry button (when the panel has them).
class LeaderboardLeaguesTop3Menu : public Menu {
 public:
  std::vector<engine::Ref<UI_LeaderboardUserEntity>> top3UserEntities;
  int32_t loadDelay = 3;
  engine::Ref<engine::GameObject> loading;
  engine::Ref<engine::GameObject> failed;
  engine::Ref<ui::Button> b_retry;

  void Awake() override;
  void Open() override;
  void Close() override;
  void ShowLoading(bool enabled);
  void RequestTop3();

 private:
  engine::Routine RequestLater();
};

}  // namespace Leaderboards::UI
