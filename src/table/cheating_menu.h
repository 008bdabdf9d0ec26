#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/event.h"
#include "engine/game_object.h"
#include "match/challenge.h"
#include "table/cheating_data.h"
#include "table/trick_record.h"

class CheatCalledData;
class CheatUpdateData;
class CheatResultData;
class CheatingMenu;
class UI_CheatingTrickRecord;
namespace ui {
class Button;
class Label;
class Sprite;
class Toggle;
}  // namespace ui

// One card slot of a trick row.
class UI_CheatCard : public engine::Component {
 public:
  std::shared_ptr<::TurnRecord> TurnRecord;
  engine::Ref<ui::Toggle> tog_select;
  engine::Ref<ui::Sprite> s_card;
  engine::Ref<UI_CheatingTrickRecord> _uiTrickRecordRef;

  void Start() override;
  void UpdateData(UI_CheatingTrickRecord* row, std::shared_ptr<::TurnRecord> record);
  void HandleToggleSelected();
  void SetToggleEnable(bool enabled);

 private:
  bool _wired = false;
};

struct CheatCardUIEntity {
  PlayerPos PlayerPosition = PlayerPos::SOUTH;
  engine::Ref<UI_CheatCard> CheatCardComponent;
};

// One trick of the round in the cheat-call menu; at most one of its cards is selected.
class UI_CheatingTrickRecord : public engine::Component {
 public:
  std::vector<CheatCardUIEntity> CheatCardsMap;
  std::shared_ptr<::TrickRecord> TrickRecord;
  std::shared_ptr<::TurnRecord> SelectedTurnRecord;
  engine::Ref<CheatingMenu> _cheatingMenu;

  void UpdateData(CheatingMenu* menu, const PlayersPosMap& playersMap,
                  std::shared_ptr<::TrickRecord> record);
  void OnCardToggleChanged(bool isSelected, UI_CheatCard* card);
  void SetEnableAllCardsSelection(bool enabled, UI_CheatCard* excluded);
  // The card slot showing a turn record, or null.
  UI_CheatCard* CardOf(const ::TurnRecord* record) const;
};

// The cheat-call (Kaydha) screen, for all three server phases: the caller picks the
// offending card and a proof card in two tricks and the rule broken; the others watch the
// caller's live selection; then everyone sees the result.
class CheatingMenu : public engine::Component {
 public:
  engine::Ref<engine::GameObject> goPanel;
  engine::Ref<engine::GameObject> ChoicePhase, ResultingPhase;
  engine::Ref<ui::Button> b_kaydha;
  // Toggle i names cheat type i + 1.
  std::array<engine::Ref<ui::Toggle>, 4> cheatingTypeToggles{};
  std::array<engine::Ref<engine::GameObject>, 4> stepObjects{};
  std::vector<engine::Ref<UI_CheatingTrickRecord>> uiCheatingTrickRecords;
  engine::Ref<ui::Label> choiceTimer, resultTimer;
  engine::Ref<engine::GameObject> RightResult, WrongResult;
  engine::Ref<ui::Label> l_resultCheatType;
  engine::Ref<engine::GameObject> OtherPlayersView, CheatCallerView;

  std::vector<std::shared_ptr<TrickRecord>> _trickRecords;
  bool _amICheatCaller = false;
  PlayersPosMap _playersMap;
  int32_t _localPlayerIndex = -1;
  std::vector<engine::Ref<UI_CheatingTrickRecord>> _selectedTricks;
  CheatingData _cheatingData;
  // Raised by the gameplay manager when the round (or the game) in which a cheat was
  // called has ended; it also releases the loading popup of a client that missed the call.
  engine::Event<> OnCheatingEnded;

  void Awake() override;
  void Open(const CheatCalledData& data, int32_t localPLayerIndex);
  void UpdateMenuForOtherPlayers(const CheatUpdateData& data, int32_t localPLayerIndex);
  void ShowResult(const CheatResultData& data);
  void Close();
  bool IsOpen() const;
  // The choice phase is shown (not the result).
  bool InChoicePhase() const;
  bool IsWaitingForCheatEnd() const { return _waitingPopup; }

  void OnClickKaydha();
  void OnCardSelectionChanged(bool selected, UI_CheatingTrickRecord* row);
  void SendCheatUpdateMessage();
  int32_t GetSelectedCheatTypeIndex() const;
  void UpdateTrickRecordsSelectionAvailability();
  void SetEnableAllTricksSelection(bool enabled, bool excludSelectedTricks);
  void SetEnableCheatingTypesSelection(bool enabled);
  void UpdateTrickRecordsData();
  void DeselectAllCards();
  void ResetData();
  void EnableStep(int32_t step);
  void DisabledKaydha();

 private:
  void ShowMissedCallLoading();
  bool _waitingPopup = false;
  bool _updatingRows = false;
};
