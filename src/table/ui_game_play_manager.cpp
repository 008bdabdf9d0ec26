/*
 * Routes game events to the table's widgets: seats, bidding icons, score boards, popups and the
 * background. Awake collects the seats into ScenePlayers, and later calls reach a seat through
 * ScenePlayerAt by its PlayerPos. Bids, talk and projects follow one pattern, in which an enum
 * name or content string picks a sound and a bubble text. Most widgets are optional, so a call for
 * an absent one does nothing. The sawa and kaydha buttons send requests and are hidden again by
 * the request's callback.
 */
#include "table/ui_game_play_manager.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "data/enum_names.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "foundation/arabic_helper.h"
#include "match/game_data.h"
#include "match/player.h"
#include "table/bidding_popup.h"
#include "table/cheating_menu.h"
#include "table/sawa_popup.h"
#include "table/table_audio.h"
#include "table/table_requests.h"
#include "table/turn_timer.h"
#include "table/ui_end_round_results_menu.h"
#include "table/ui_mini_score_table.h"
#include "table/ui_player.h"
#include "table/ui_projects_select.h"
#include "table/win_lose_menu.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/widget.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

std::string UIGamePlayManager::BubbleKey(std::string_view name) {
  std::string key = "GP_";
  // "Kahwa" becomes "GP_KAHWA". The cast to unsigned char is needed because toupper is undefined
  // for negative char values.
  for (char c : name) key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

void UIGamePlayManager::Awake() {
  SceneSingleton<UIGamePlayManager>::Awake();
  // References already assigned are kept; the scene is searched only for the empty ones.
  if (!_cmpBiddingPopup) _cmpBiddingPopup = engine::FindObjectOfType<BiddingPopup>();
  if (!cmp_EndRoundResultsMenu)
    cmp_EndRoundResultsMenu = engine::FindObjectOfType<UIEndRoundResultsMenu>();
  if (!t_background)
    if (auto* bg = engine::GameObject::FindWithTag("tag_gameBg"))
      t_background = bg->GetComponent<ui::Texture>();
  if (auto* players = engine::GameObject::FindWithTag("tag_Players")) {
    auto& t = players->transform();
    // Child order is the seat order: child 0 must be the seat of PlayerPos value 0, and so on to
    // 3. A child without a UI_Player leaves its slot empty.
    for (int i = 0; i < 4 && i < t.childCount(); ++i)
      if (auto* seat = t.GetChild(i)->gameObject().GetComponent<UI_Player>())
        ScenePlayers[size_t(i)] = seat;
  }
  if (b_sawa)
    b_sawa->onClick->Add(
        this, [this] { ChooseSawa(); }, "ChooseSawa");
  if (b_kaydha)
    b_kaydha->onClick->Add(
        this, [this] { ChooseKaydha(); }, "ChooseKaydha");
}

UI_Player* UIGamePlayManager::ScenePlayerAt(PlayerPos pos) const {
  const auto index = EnumValueOf(pos);
  // Positions outside 0 to 3 have no seat, so callers must test the result for null.
  if (index < 0 || index > 3) return nullptr;
  return ScenePlayers[size_t(index)].get();
}

void UIGamePlayManager::PlayOrChat(const std::string& clip) {
  // PlaySFX reports whether it played the clip, so a name without a sound of its own still gets
  // the general chat sound.
  if (!TableAudio::PlaySFX(clip)) TableAudio::PlaySFX("ChatPopup");
}

// Clears what the last bidding left on the table: dealer and trump icons on each seat, the double
// factor, the closed or opened mark, and the trump sprite.
void UIGamePlayManager::ResetBiddingUIData() {
  for (auto& seat : ScenePlayers) {
    if (!seat) continue;
    seat->SetDealerIconActivity(false);
    seat->UpdateTrumpIcon(false, "");
  }
  Show(tDoubleFactor, false);
  Show(tClosedOpened, false);
  DisplayTrumpSprite(false, CardColor::None);
}

void UIGamePlayManager::DisplayDoubleFactorSprites(BiddingType type, int32_t) {
  switch (type) {
    case BiddingType::Double:
    case BiddingType::Three:
    case BiddingType::Four:
    case BiddingType::Kahwa:
    case BiddingType::Closed:
    case BiddingType::Opened:
      break;
    // Any other bid hides the whole group, including the closed or opened mark if it sits inside
    // it.
    default:
      Show(tDoubleFactor, false);
      return;
  }
  Show(tDoubleFactor, true);
  if (type == BiddingType::Closed || type == BiddingType::Opened) {
    // Closed and opened only switch their own marks; the factor label and the kahwa sprite are
    // left as the earlier bid set them.
    Show(tClosedOpened, true);
    Show(tClosed, type == BiddingType::Closed);
    Show(tOpened, type == BiddingType::Opened);
    return;
  }
  Show(tClosedOpened, false);
  const bool kahwa = type == BiddingType::Kahwa;
  if (l_doubleFactor) {
    l_doubleFactor->gameObject().SetActive(!kahwa);
    // The number is derived from the enum value less 4, so a value of 6 prints "2". Renumbering
    // BiddingType would change what players see.
    if (!kahwa) l_doubleFactor->SetText(std::to_string(EnumValueOf(type) - 4));
  }
  Show(s_kahwa, kahwa);
}

void UIGamePlayManager::DisplayDoubleFactorSprites(int32_t factor) {
  // This form takes the factor itself: 2 to 4 are printed as numbers, 5 shows the kahwa sprite,
  // and anything else hides the group.
  if (factor < 2 || factor > 5) {
    Show(tDoubleFactor, false);
    return;
  }
  Show(tDoubleFactor, true);
  Show(tClosedOpened, false);
  const bool kahwa = factor == 5;
  if (l_doubleFactor) {
    l_doubleFactor->gameObject().SetActive(!kahwa);
    if (!kahwa) l_doubleFactor->SetText(std::to_string(factor));
  }
  Show(s_kahwa, kahwa);
}

void UIGamePlayManager::DisplayTrumpSprite(bool enable, CardColor trump) {
  if (!s_trump) return;
  engine::Transform* parent = s_trump->transform().parent();
  // The parent is switched when there is one, so whatever surrounds the icon appears and
  // disappears with it.
  engine::GameObject& shown = parent ? parent->gameObject() : s_trump->gameObject();
  shown.SetActive(enable);
  if (enable)
    s_trump->spriteName = trump == CardColor::None ? "Sun" : std::string(EnumToString(trump));
}

void UIGamePlayManager::ShowDealerIcon(PlayerPos pos) {
  if (auto* seat = ScenePlayerAt(pos)) seat->SetDealerIconActivity(true);
}

void UIGamePlayManager::ShowBiddingBubble(PlayerPos pos, BiddingType bidType) {
  const std::string name(EnumToString(bidType));
  // The enum name serves twice: unchanged as the sound clip, and through BubbleKey as the bubble's
  // text key. The sound plays even if the position has no seat.
  PlayOrChat(name);
  if (auto* seat = ScenePlayerAt(pos)) {
    seat->ShowChatBubble(BubbleKey(name), false, kBubbleSeconds, false);
    // Showing the bid ends that seat's turn timer; a delayed bubble therefore stops it only when
    // it appears.
    if (seat->cmpTimer) EndTimerOnPlayer(pos);
  }
}

void UIGamePlayManager::ShowDelayedBiddingBubble(PlayerPos pos, BiddingType bidType, float delay) {
  Invoke("DelayedBiddingBubble", delay, [this, pos, bidType] { ShowBiddingBubble(pos, bidType); });
}

void UIGamePlayManager::ShowTalkBubble(PlayerPos pos, const std::string& content,
                                       const std::string& keyToAppend) {
  PlayOrChat(content);
  std::string text = content;
  // With a prefix "GP_", the content "pass" plays the clip "pass" and shows "GP_PASS". Without a
  // prefix the content itself is the text.
  if (!keyToAppend.empty()) {
    text = keyToAppend;
    for (char c : content) text += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (auto* seat = ScenePlayerAt(pos)) seat->ShowChatBubble(text, false, kBubbleSeconds, false);
}

void UIGamePlayManager::ShowProjectNameBubble(PlayerPos pos, const ProjectsList& projects) {
  if (projects.empty()) return;
  std::vector<std::string> keys;
  for (const Project& p : projects) keys.push_back(BubbleKey(EnumToString(p.Type)));
  std::string text;
  for (size_t i = 0; i < keys.size(); ++i) text += (i ? "," : "") + keys[i];
  const bool several = keys.size() >= 2;
  // Two or more projects replace the joined keys with one text built from the first two. Later
  // ones are neither shown nor sounded.
  if (several) text = ArabicHelper::GetTwoKeysAppended(keys[0], keys[1]);
  PlayOrChat(std::string(EnumToString(projects[0].Type)));
  // The second name is delayed so that it does not sound on top of the first.
  if (several)
    DisplayDelayedSound(kSecondProjectSoundDelay, std::string(EnumToString(projects[1].Type)));
  // The flag doubles as ignoreTrans: a single key still has to be translated, while the combined
  // text is shown as it is.
  if (auto* seat = ScenePlayerAt(pos)) seat->ShowChatBubble(text, several, kBubbleSeconds, false);
}

void UIGamePlayManager::DisplayDelayedSound(float delay, const std::string& soundName) {
  Invoke("DelayedSound", delay, [this, soundName] { PlayOrChat(soundName); });
}

void UIGamePlayManager::EndTimerOnPlayer(PlayerPos pos) {
  if (auto* seat = ScenePlayerAt(pos))
    if (seat->cmpTimer) seat->cmpTimer->Stop();
}

void UIGamePlayManager::EndTimerOnAllPlayers() {
  for (int i = 0; i < 4; ++i) EndTimerOnPlayer(PlayerPos(i));
}

void UIGamePlayManager::ShowRoundResultsBoard(const RoundScoreData& scoreData, int32_t pTeamIdx,
                                              bool pBidTakerTeam, bool isGameSun,
                                              int32_t doubleFactor, bool contractWon,
                                              int32_t pTeamScore, int32_t otherTeamScore) {
  // The kaydha popup is closed first, so it does not stay open with the round's results.
  if (kaydhaPopup && kaydhaPopup->IsOpen()) kaydhaPopup->Close();
  // Team 1 reads slot 1 and any other index reads slot 0; the opponents take the remaining slot.
  // The same pair picks every column below.
  const size_t ours = pTeamIdx == 1 ? 1 : 0, theirs = 1 - ours;
  if (cmp_EndRoundResultsMenu)
    cmp_EndRoundResultsMenu->ShowRoundResults(
        scoreData.Points[ours], scoreData.Points[theirs], pBidTakerTeam, isGameSun, doubleFactor,
        scoreData.Grounds[ours], scoreData.Grounds[theirs], scoreData.TeamProjects[ours],
        scoreData.TeamProjects[theirs], scoreData.RoundedSums[ours], scoreData.RoundedSums[theirs],
        scoreData.Balots[ours], scoreData.Balots[theirs], scoreData.Sums[ours],
        scoreData.Sums[theirs], !contractWon);
  // The round is over, so both stack scores go back to 0 while the team scores are brought up to
  // date.
  UpdateMiniScoresBoard(0, 0, pTeamScore, otherTeamScore);
}

void UIGamePlayManager::UpdateMiniScoresBoard(int32_t localStackScore, int32_t otherStackScore,
                                              int32_t localTeamScore, int32_t otherTeamScore) {
  if (!miniScoresTable) return;
  // Two zero team scores mean "stack only": a call with 12, 7, 0, 0 updates the stacks and leaves
  // the shown team scores alone.
  if (localTeamScore != 0 || otherTeamScore != 0)
    miniScoresTable->UpdateScoresBoard(localStackScore, otherStackScore, localTeamScore,
                                       otherTeamScore);
  else
    miniScoresTable->UpdateStackScores(localStackScore, otherStackScore);
}

void UIGamePlayManager::ShowResultScreen(
    const std::array<std::shared_ptr<Player>, 4>& orderedPlayers, std::array<int32_t, 2> scores,
    int32_t localPlayerIndex, bool amIWinner, const std::vector<RewardsList>& rewards,
    const std::vector<RewardsList>& consumes, bool hideCongratsMenu,
    std::function<void()> exitAction) {
  // The round breakdown is hidden before the final screen opens, so the two are not shown
  // together.
  if (cmp_EndRoundResultsMenu) cmp_EndRoundResultsMenu->Hide();
  if (winLoseScreen)
    winLoseScreen->DisplayResultScreen(orderedPlayers, scores, localPlayerIndex, amIWinner, rewards,
                                       consumes, hideCongratsMenu, std::move(exitAction));
}

void UIGamePlayManager::ToggleProjSelect(bool show, const ProjectsList& availProjects) {
  if (!projectSelectMenu) return;
  if (show)
    projectSelectMenu->Show(availProjects);
  else
    projectSelectMenu->Hide();
}

std::vector<int32_t> UIGamePlayManager::GetSelectedProjects() const {
  // Without a menu the selection is empty, the same as choosing no projects.
  return projectSelectMenu ? projectSelectMenu->GetSelectedProjects() : std::vector<int32_t>{};
}

void UIGamePlayManager::ShowProjectCards(PlayerPos pos, const ProjectsList& projects) {
  if (auto* seat = ScenePlayerAt(pos)) seat->ShowProjects(projects);
}

void UIGamePlayManager::CloseBidding() {
  if (_cmpBiddingPopup && _cmpBiddingPopup->IsOpen()) _cmpBiddingPopup->Close();
}

void UIGamePlayManager::UpdateBackground(int32_t index) {
  // A negative index keeps the current background.
  if (index < 0) return;
  char name[32];
  std::snprintf(name, sizeof name, "roomBg_%02d", index);
  // Index 3 gives "roomBg_03", which names both the texture and the sound clip played below.
  backgroundName = name;
  if (t_background) {
    // The name needs a texture object to live on, so an empty one is made when none is set.
    if (!t_background->mainTexture) t_background->mainTexture = std::make_shared<ui::Texture2D>();
    t_background->mainTexture->name = backgroundName;
  }
  TableAudio::PlaySFX(backgroundName);
}

void UIGamePlayManager::SetSawaButtonVisibility(bool enabled) {
  if (b_sawa) b_sawa->gameObject().SetActive(enabled);
  // The grid is laid out again after each change, so the remaining buttons close the gap.
  if (g_botRighButtons) g_botRighButtons->Reposition();
}

void UIGamePlayManager::SetKaydhaButtonVisibility(bool enabled) {
  if (b_kaydha) b_kaydha->gameObject().SetActive(enabled);
  if (g_botRighButtons) g_botRighButtons->Reposition();
}

void UIGamePlayManager::ChooseSawa() {
  // The answer may come after the table is gone, so the callback holds a handle and tests it. The
  // button is hidden by the callback, not by the press.
  engine::Ref<UIGamePlayManager> self(this);
  TableRequests::Sawa([self] {
    if (self) self->SetSawaButtonVisibility(false);
  });
}

void UIGamePlayManager::ChooseKaydha() {
  engine::Ref<UIGamePlayManager> self(this);
  // Works like ChooseSawa: the button stays until the request's callback runs, and the handle is
  // tested first.
  TableRequests::CheatCall([self] {
    if (self) self->SetKaydhaButtonVisibility(false);
  });
}

void UIGamePlayManager::ShowSawaPopup(const PlayersHandsArray& playersHands, PlayerPos sawaTakerPos,
                                      int32_t sawaTakerIndex, const PlayersPosMap& playersMap) {
  if (sawaPopup) sawaPopup->Open(playersHands, sawaTakerPos, sawaTakerIndex, playersMap);
}

void UIGamePlayManager::ShowCheatingMenu(const CheatCalledData& data, int32_t localPLayerIndex) {
  // Opening, updates and the result all go to this one popup, which ShowRoundResultsBoard closes
  // if it is still open.
  if (kaydhaPopup) kaydhaPopup->Open(data, localPLayerIndex);
}

void UIGamePlayManager::UpdateCheatingMenu(const CheatUpdateData& data, int32_t localPLayerIndex) {
  if (kaydhaPopup) kaydhaPopup->UpdateMenuForOtherPlayers(data, localPLayerIndex);
}

void UIGamePlayManager::ShowResultCheatingMenu(const CheatResultData& data) {
  if (kaydhaPopup) kaydhaPopup->ShowResult(data);
}
