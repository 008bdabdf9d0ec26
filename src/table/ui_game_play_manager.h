#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/match_enums.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "foundation/singleton.h"
#include "foundation/typed_events.h"
#include "match/challenge.h"
#include "match/round_score_data.h"

class BiddingPopup;
class CheatCalledData;
class CheatResultData;
class CheatUpdateData;
class CheatingMenu;
class Player;
class SawaPopup;
class UIEndRoundResultsMenu;
class UI_MiniScoreTable;
class UI_Player;
class UI_ProjectsSelect;
class UI_TrumpDisplayer;
class WinLoseMenu;
namespace engine {
class GameObject;
}
namespace ui {
class Button;
class Grid;
class Label;
class Sprite;
class Texture;
}  // namespace ui

// The table's heads-up display: the four seats and their bubbles, the trump, dealer and
// double-factor marks, the Sawa, cheat-call and leave buttons, the room background and the
// table's popups (bidding, projects, Sawa, cheat call, round results, mini score board, end
// of game). The gameplay manager drives it; it holds no match state. It exists only while a
// game scene is loaded, which is how the socket and the lobby logic tell that the game
// scene is up.
class UIGamePlayManager : public SceneSingleton<UIGamePlayManager> {
 public:
  static constexpr float kBubbleSeconds = 2.0f;
  static constexpr float kSecondProjectSoundDelay = 0.6f;

  // The four seat widgets, indexed by PlayerPos (SOUTH 0 to WEST 3).
  std::array<engine::Ref<UI_Player>, 4> ScenePlayers{};
  engine::Ref<engine::GameObject> tDoubleFactor;
  engine::Ref<ui::Label> l_doubleFactor;
  engine::Ref<engine::GameObject> s_kahwa;
  engine::Ref<engine::GameObject> tClosedOpened, tClosed, tOpened;
  engine::Ref<ui::Sprite> s_trump;
  engine::Ref<ui::Grid> g_botRighButtons;
  engine::Ref<ui::Button> b_sawa, b_kaydha, b_leave;
  engine::Ref<ui::Texture> t_background;
  engine::Ref<UI_MiniScoreTable> miniScoresTable;
  engine::Ref<UIEndRoundResultsMenu> cmp_EndRoundResultsMenu;
  engine::Ref<WinLoseMenu> winLoseScreen;
  engine::Ref<UI_ProjectsSelect> projectSelectMenu;
  engine::Ref<SawaPopup> sawaPopup;
  engine::Ref<CheatingMenu> kaydhaPopup;
  engine::Ref<BiddingPopup> _cmpBiddingPopup;
  engine::Ref<UI_TrumpDisplayer> trumpDisplayer;
  // The room background shown (its asset key), empty before the first.
  std::string backgroundName;

  void Awake() override;

  // The seat widget drawn at a position; null for NONE, a value outside the four seats or
  // a destroyed widget.
  UI_Player* ScenePlayerAt(PlayerPos pos) const;
  CheatingMenu* CheatingMenuOf() const { return kaydhaPopup.get(); }

  void ResetBiddingUIData();
  void DisplayDoubleFactorSprites(BiddingType type, int32_t stageNum);
  void DisplayDoubleFactorSprites(int32_t factor);
  void DisplayTrumpSprite(bool enable, CardColor trump);
  void ShowDealerIcon(PlayerPos pos);
  void ShowBiddingBubble(PlayerPos pos, BiddingType bidType);
  void ShowDelayedBiddingBubble(PlayerPos pos, BiddingType bidType, float delay);
  void ShowTalkBubble(PlayerPos pos, const std::string& content, const std::string& keyToAppend);
  // The bubble's text: one key for one project, the first two translated and joined for more.
  void ShowProjectNameBubble(PlayerPos pos, const ProjectsList& projects);
  void DisplayDelayedSound(float delay, const std::string& soundName);
  void EndTimerOnPlayer(PlayerPos pos);
  void EndTimerOnAllPlayers();
  void ShowRoundResultsBoard(const RoundScoreData& scoreData, int32_t pTeamIdx, bool pBidTakerTeam,
                             bool isGameSun, int32_t doubleFactor, bool contractWon,
                             int32_t pTeamScore, int32_t otherTeamScore);
  void UpdateMiniScoresBoard(int32_t localStackScore, int32_t otherStackScore,
                             int32_t localTeamScore, int32_t otherTeamScore);
  void ShowResultScreen(const std::array<std::shared_ptr<Player>, 4>& orderedPlayers,
                        std::array<int32_t, 2> scores, int32_t localPlayerIndex, bool amIWinner,
                        const std::vector<RewardsList>& rewards,
                        const std::vector<RewardsList>& consumes, bool hideCongratsMenu,
                        std::function<void()> exitAction);
  void ToggleProjSelect(bool show, const ProjectsList& availProjects = {});
  std::vector<int32_t> GetSelectedProjects() const;
  void ShowProjectCards(PlayerPos pos, const ProjectsList& projects);
  void CloseBidding();
  // Shows the room background "roomBg_NN" and plays its music track.
  void UpdateBackground(int32_t index);
  void SetSawaButtonVisibility(bool enabled);
  void SetKaydhaButtonVisibility(bool enabled);
  void ChooseSawa();
  void ChooseKaydha();
  void ShowSawaPopup(const PlayersHandsArray& playersHands, PlayerPos sawaTakerPos,
                     int32_t sawaTakerIndex, const PlayersPosMap& playersMap = {});
  void ShowCheatingMenu(const CheatCalledData& data, int32_t localPLayerIndex);
  void UpdateCheatingMenu(const CheatUpdateData& data, int32_t localPLayerIndex);
  void ShowResultCheatingMenu(const CheatResultData& data);

  // "GP_" + the name in capitals.
  static std::string BubbleKey(std::string_view name);

 private:
  void PlayOrChat(const std::string& clip);
};
