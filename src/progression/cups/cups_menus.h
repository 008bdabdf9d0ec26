#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/game_object.h"
#include "foundation/menu.h"
#include "progression/cups/tournament_data.h"
#include "progression/cups/tournaments_manager.h"

namespace ui {
class Button;
class Grid;
class Label;
class Sprite;
class Toggle;
}  // namespace ui
class Timer;
class UI_ProfileHolder;
namespace Leaderboards::UI {
class LeaderboardsMainMenu;
}

namespace Cups {

class TournamentDetailsMenu;

// One cup's button of the cups menu.
struct CupButtonUIData {
  CupTournamentType TournamentType = CupTournamentType::weeklyCup;
  engine::Ref<engine::GameObject> CupObject;
  engine::Ref<ui::Label> PhaseDetailLabel;
  engine::Ref<ui::Label> TimeLabel;
  engine::Ref<ui::Button> OpenTournamentButton;
  engine::Ref<engine::GameObject> Live;
  std::string TournamentID() const { return std::string(EnumToString(TournamentType)); }
};

// The home screen's cups summary: which cups run, the live mark, the countdown to the next
// play window.
class CupsConfigsLoader : public engine::Component {
 public:
  engine::Ref<engine::GameObject> live;
  engine::Ref<engine::GameObject> kelvor;
  engine::Ref<Timer> nextCupTimer;
  // The cups' tabs of the leaderboards, in cup-type order: each shows while its cup runs.
  std::vector<engine::Ref<ui::Button>> cupsLeaderboardsToggles;
  // The leaderboards whose cup boards follow the cups' phases (see tabTargetVersions).
  engine::Ref<Leaderboards::UI::LeaderboardsMainMenu> cupsLeaderboards;

  void Start() override;
  void OnDestroy() override;
  void LoadAllTournamentsConfigs();
  std::shared_ptr<TournamentData> GetCurrentTournamentInPlayPhaseIfAny() const;
  std::optional<DateTime> GetClosestTournamentPlayStart() const;
  const TournamentsList* TournamentsData() const { return _tournamentsData; }
  // The leaderboard version each cup's tab asks for: -1 the current one, -2 the previous.
  std::vector<int32_t> tabTargetVersions;

 private:
  void Show(const TournamentsList& list);
  const TournamentsList* _tournamentsData = nullptr;
};

// The cups menu: one button per running cup with its phase and date.
class TournamentsMenu : public Menu {
 public:
  engine::Ref<ui::Grid> g_cupButtons;
  std::vector<CupButtonUIData> cupsUIData;
  engine::Ref<Menu> subscriptionMenu;
  engine::Ref<TournamentDetailsMenu> detailsMenu;

  void Start() override;
  void Open() override;
  void Close() override;
  void OpenTournDetails(std::shared_ptr<TournamentData> tournData);
  void OpenLastTournDetails();
  void OnClickTourn(CupTournamentType type);
  static void UpdateUIOfTournament(const TournamentData& cup, const CupButtonUIData& ui);

 private:
  std::map<CupTournamentType, CupButtonUIData> _cupsUIDataMap;
  const TournamentsList* _tournamentsData = nullptr;
  std::shared_ptr<TournamentData> _lastOpenedTournData;
  engine::Event<> _loaded;
};

// The details of one cup: join, play, the top of its leaderboard and the user's own rank.
class TournamentDetailsMenu : public Menu {
 public:
  std::vector<engine::Ref<ui::Button>> JoinCupsButtons;
  std::vector<engine::Ref<ui::Button>> HelpButtons;
  engine::Ref<ui::Button> b_play;
  engine::Ref<engine::GameObject> goPlayStartsAt;
  engine::Ref<ui::Label> l_playTime;
  engine::Ref<engine::GameObject> goNextTournAt;
  engine::Ref<ui::Label> l_nextTourn;
  engine::Ref<UI_ProfileHolder> localProfile;
  engine::Ref<ui::Label> l_leaderboardScore;
  engine::Ref<ui::Label> l_leaderboardRank;
  std::vector<engine::Ref<ui::Label>> uiTop3Entites;
  std::vector<engine::Ref<engine::GameObject>> uiTop3Empty;
  engine::Ref<ui::Button> b_leaderboards;
  engine::Ref<ui::Label> l_title;
  engine::Ref<engine::GameObject> live;

  void Start() override;
  void UpdateData(TournamentsMenu* tournMenu, std::shared_ptr<TournamentData> tournData);
  void Open() override;
  void UpdateUI();
  bool CanAffordTournPrice();
  void OnClickJoin();
  void OnClickPlay();
  // The cup's full leaderboard in place of the cups; closing it brings back these details.
  void OnClickLeaderboards();
  static constexpr float kLeaderboardsDelay = 0.15f;
  const std::shared_ptr<TournamentData>& TournamentData_() const { return _tournamentData; }
  bool LoadingTop() const { return _loadingTop; }

 private:
  void ShowTop(const Leaderboard* top, const LeaderboardUserEntity* mine);
  engine::Ref<TournamentsMenu> _tournamentsMenuRef;
  std::shared_ptr<TournamentData> _tournamentData;
  std::shared_ptr<Leaderboard> _top3LB;
  std::shared_ptr<LeaderboardUserEntity> _myRank;
  engine::Event<> _loaded;
  bool _loadingTop = false;
  bool _joining = false;
};

// The announcement of a cup's new winner, once per cup and leaderboard version.
class CupWinnerMenu : public Menu {
 public:
  engine::Ref<CupsConfigsLoader> cupsConfigsLoader;
  engine::Ref<UI_ProfileHolder> _cupWinnerProfile;
  std::vector<engine::Ref<engine::GameObject>> cupsTitles;

  bool IsEligableToOpen() override;
  void Open() override;
  void Close() override;
  const std::shared_ptr<TournamentData>& WinnerTournament() const { return _winnerTournament; }

 private:
  bool HasNewCupWinner();
  std::shared_ptr<TournamentData> _winnerTournament;
};

// A small "i" button that opens the short explanation popup of a good, at the button.
class UI_MiniInfoButton : public engine::Component {
 public:
  std::string INFO_ID_KEY;
  engine::Ref<ui::Button> b_openInfoButton;
  bool reverse = false;

  void Start() override;
  void Open();
};

// The same for a cup.
class UI_MiniInfoButtonCup : public engine::Component {
 public:
  std::string INFO_ID_KEY;
  engine::Ref<ui::Button> b_openInfoButton;

  void Start() override;
  void Open();
};

}  // namespace Cups
