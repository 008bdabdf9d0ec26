#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/event.h"
#include "table/base_gameplay_manager.h"

class CardPlayOptionsMenu;
class EndGameData;
class EndGameVizudoMenu;
class Player;
class UI_BasePlayer;
class UI_DisplayVizudoDialogue;
namespace ui {
class Button;
class Widget;
}  // namespace ui

// The table of the welcome game: an ordinary online match of the older back end (the
// server deals, bids and plays for the three computer players) with a script around it.
// The opening conversation holds the deck-created completion until it ends (the next
// button cuts each line short), a Kahwa bid holds the match for the partner's comment,
// some tricks get the players' reactions, and the first game offers the card-play choice on
// the user's first turn, a skip button and the host's dialogue after the result screen. A
// replay from the tutorials menu runs the same script without the choice, the skip and the
// closing dialogue. The seats are table indices of the welcome room: the user 0, the
// partner 2, the opponents 1 and 3.
class WelcomeGamplayManager : public BaseGameplayManager {
 public:
  static constexpr const char* kLoadingScene = "LoadingScene";
  static constexpr const char* kSkipQuestion = "MSG_SURE_TO_SKIP";
  static constexpr float kFalconerLine = 4.0f;
  static constexpr float kWarriorLine = 5.0f;
  static constexpr float kWarriorWait = 4.0f;
  static constexpr float kBiddingCardPause = 1.0f;
  static constexpr float kKahwaHold = 4.0f;

  engine::Ref<UI_DisplayVizudoDialogue> _vizudoDialogue;
  engine::Ref<EndGameVizudoMenu> _endGameVizudoMenu;
  int32_t VizudoDialogeDisplayTime = 3;
  engine::Ref<ui::Widget> CantTakeSunNote;
  engine::Ref<CardPlayOptionsMenu> cardPlayOptionsMenu;
  engine::Ref<ui::Button> b_exitGame;
  engine::Ref<ui::Button> b_fullScreenNext;
  engine::Ref<ui::Button> b_skip;
  int32_t lastTricksCounter = 0;
  bool isFirstTime = false;
  int32_t _biddingCardIndex = -1;
  std::array<std::shared_ptr<Player>, 4> _players{};
  std::shared_ptr<engine::Event<>> onKahwaTaken;
  GSCompletionCallback OnDeckCreationEndedDel;
  std::string _nextCoroutine;
  bool _skipCalled = false;

  const std::shared_ptr<::EndGameData>& EndGameData() const { return _endGameData; }

  void Start() override;

  void OnDeckCreated(GSCompletionCallback done, std::shared_ptr<GameData> data) override;
  void OnBiddingUpdated(GSCompletionCallback done, std::shared_ptr<GameData> data) override;
  void OnUpForBidding(GSCompletionCallback done, std::shared_ptr<GameData> data) override;
  void OnUpForTurn(GSCompletionCallback done, std::shared_ptr<GameData> data) override;
  void OnCardTurnPlayed(GSCompletionCallback done, std::shared_ptr<GameData> data) override;
  void OnGameEnded(GSCompletionCallback done, std::shared_ptr<GameData> data) override;
  void SyncOutOfFocus() override;

  void OnClickNext();
  void OnClickSkip();
  void SetEnableNextButton(bool enable);
  void SetupNextButton(const std::string& nextCoroutine);
  void DisableExitButtonIfFirstTime();
  void DisplayEndGameVizudoDialogue();
  void ClearUnskippedParts(const std::array<std::shared_ptr<Player>, 4>& players);

  // The steps of the opening conversation, each started by name after its wait.
  void PlayVizudoConversation();
  void PlayFalconeryConversation1();
  void PlayWarriorConversation1();
  void ResumeToBidding();
  void KahwaConversationPlay(GSCompletionCallback done);
  void ActOn5thTrick();
  void ActOn7thTrick();

  // The card-play choice was offered in this game.
  bool CardPlayChoiceOffered() const { return _cardPlayChoiceOffered; }

 private:
  void StartStep(const std::string& name, float delay);
  void ReleaseDeckCreated();
  // The seat widget of a table index, through the challenge's seating.
  UI_BasePlayer* SeatOf(int32_t tableIndex) const;
  void Bubble(int32_t tableIndex, const std::string& key, float seconds);
  void HideBubble(int32_t tableIndex);
  void Expression(int32_t tableIndex, const std::string& id);
  void Throw(int32_t emoji, int32_t sender, int32_t target);
  void SetNoteShown(bool shown);

  std::shared_ptr<::EndGameData> _endGameData;
  bool _cardPlayChoiceOffered = false;
  bool _dealt = false;
};
