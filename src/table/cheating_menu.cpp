/*
 * Runs the cheat-call screen from the opening through the choice to the result. On the caller's
 * side a tap travels from card slot to trick row to menu, which updates the step shown and sends
 * the selection out. On the other clients the received selection is written into the IsSelected
 * flags of the turn records, and the rows are redrawn from those. Open fills the trick records and
 * Close empties them; while they are empty, updates and results bring up a loading popup instead.
 */
#include "table/cheating_menu.h"

#include <algorithm>
#include <string>

#include "data/enum_names.h"
#include "engine/log.h"
#include "match/game_data.h"
#include "match/match_shell.h"
#include "table/cards_helper.h"
#include "table/table_requests.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace {

// Unset scene references are passed over, so a menu may lack any of these objects.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

// ---- one card slot

void UI_CheatCard::Start() {
  // UpdateData calls this too, as a row can be filled before the engine starts the slot. The flag
  // keeps the listener single; a second one would report each tap twice.
  if (_wired || !tog_select) return;
  _wired = true;
  tog_select->onValueChanged.AddListener(
      this, [this](bool) { HandleToggleSelected(); }, "HandleToggleSelected");
}

void UI_CheatCard::UpdateData(UI_CheatingTrickRecord* row, std::shared_ptr<::TurnRecord> record) {
  Start();
  _uiTrickRecordRef = row;
  TurnRecord = std::move(record);
  if (s_card && TurnRecord && CardsHelper::IsValidCardIndex(TurnRecord->CardIndex))
    s_card->spriteName =
        CardsHelper::CARDS_BY_INDEX[size_t(TurnRecord->CardIndex)]->GetSpriteName();
  if (tog_select) tog_select->Set(TurnRecord && TurnRecord->IsSelected, false);
}

void UI_CheatCard::HandleToggleSelected() {
  if (!TurnRecord || !_uiTrickRecordRef || !tog_select) return;
  // The flag lives on the record shared with the menu's trick list, so a later redraw shows the
  // same selection.
  TurnRecord->IsSelected = tog_select->isOn();
  _uiTrickRecordRef->OnCardToggleChanged(tog_select->isOn(), this);
}

void UI_CheatCard::SetToggleEnable(bool enabled) {
  if (tog_select) tog_select->interactable = enabled;
}

// ---- one trick row

void UI_CheatingTrickRecord::UpdateData(CheatingMenu* menu, const PlayersPosMap& playersMap,
                                        std::shared_ptr<::TrickRecord> record) {
  _cheatingMenu = menu;
  TrickRecord = std::move(record);
  SelectedTurnRecord.reset();
  // All slots are hidden first, then those of seats that played are shown again. A trick with two
  // turns so far shows two cards.
  for (auto& slot : CheatCardsMap)
    if (slot.CheatCardComponent) slot.CheatCardComponent->gameObject().SetActive(false);
  if (!TrickRecord) return;
  for (const auto& turn : TrickRecord->TurnRecords) {
    const auto seat = playersMap.find(turn->PlayerIndex);
    // A turn of a player without a seat in the map gets no slot.
    if (seat == playersMap.end()) continue;
    for (auto& slot : CheatCardsMap) {
      if (slot.PlayerPosition != seat->second || !slot.CheatCardComponent) continue;
      slot.CheatCardComponent->gameObject().SetActive(true);
      slot.CheatCardComponent->UpdateData(this, turn);
      // The selection is rebuilt from the record flags, since it was reset above.
      if (turn->IsSelected) SelectedTurnRecord = turn;
      break;
    }
  }
}

UI_CheatCard* UI_CheatingTrickRecord::CardOf(const ::TurnRecord* record) const {
  // The match is by pointer, so a copy of a record finds no slot.
  for (const auto& slot : CheatCardsMap)
    if (slot.CheatCardComponent && slot.CheatCardComponent->TurnRecord.get() == record)
      return slot.CheatCardComponent.get();
  return nullptr;
}

void UI_CheatingTrickRecord::OnCardToggleChanged(bool isSelected, UI_CheatCard* card) {
  if (isSelected) {
    // The tapped card is left out of the lock so that the player can deselect it, which frees the
    // others again.
    SetEnableAllCardsSelection(false, card);
    SelectedTurnRecord = card ? card->TurnRecord : nullptr;
  } else {
    SetEnableAllCardsSelection(true, nullptr);
    SelectedTurnRecord.reset();
  }
  // The menu is told last because it reads SelectedTurnRecord when it sends the update.
  if (_cheatingMenu) _cheatingMenu->OnCardSelectionChanged(isSelected, this);
}

void UI_CheatingTrickRecord::SetEnableAllCardsSelection(bool enabled, UI_CheatCard* excluded) {
  for (auto& slot : CheatCardsMap)
    if (slot.CheatCardComponent && slot.CheatCardComponent.get() != excluded)
      slot.CheatCardComponent->SetToggleEnable(enabled);
}

// ---- the menu

void CheatingMenu::Awake() {
  if (b_kaydha)
    b_kaydha->onClick->Add(
        this, [this] { OnClickKaydha(); }, "OnClickKaydha");
  // Choosing a rule only refreshes the step; it sends nothing by itself.
  for (auto& toggle : cheatingTypeToggles)
    if (toggle)
      toggle->onValueChanged.AddListener(
          this, [this](bool) { UpdateTrickRecordsSelectionAvailability(); }, "CheatType");
  // Lowering the flag lets the popup appear again for a later missed call.
  OnCheatingEnded.AddListener(
      this, [this] { _waitingPopup = false; }, "CheatingEnded");
  Close();
}

void CheatingMenu::ResetData() {
  _selectedTricks.clear();
  // Step 1 also disables the Kaydha button, which only step 4 enables.
  EnableStep(1);
  _cheatingData = CheatingData();
  for (auto& toggle : cheatingTypeToggles)
    if (toggle) toggle->Set(false, false);
}

void CheatingMenu::Open(const CheatCalledData& data, int32_t localPLayerIndex) {
  // The reset must come first, as it would wipe the caller index set below.
  ResetData();
  _localPlayerIndex = localPLayerIndex;
  _amICheatCaller = data.cheatCallerIndex == localPLayerIndex;
  // The list is copied but its records are shared, so flags set through a slot show up here.
  _trickRecords = data.trickRecords;
  _playersMap = data.playersMap;
  _cheatingData.CheatCallerIndex = data.cheatCallerIndex;
  Show(goPanel, true);
  Show(ChoicePhase, true);
  Show(ResultingPhase, false);
  if (choiceTimer) choiceTimer->SetText(std::to_string(data.cheatCallInterval));
  UpdateTrickRecordsData();
  UpdateTrickRecordsSelectionAvailability();
  // Watchers get every card locked. The call above does nothing for them, because it returns
  // unless the local player is the caller.
  SetEnableAllTricksSelection(_amICheatCaller, false);
  if (b_kaydha) b_kaydha->gameObject().SetActive(_amICheatCaller);
  // A timer left from an earlier call would otherwise disable the button too soon in this one.
  CancelInvoke("DisabledKaydha");
  if (_amICheatCaller)
    Invoke("DisabledKaydha", float(std::max(0, data.cheatCallInterval)),
           [this] { DisabledKaydha(); });
  Show(CheatCallerView, _amICheatCaller);
  Show(OtherPlayersView, !_amICheatCaller);
}

void CheatingMenu::UpdateTrickRecordsData() {
  // Selection changes raised while the rows are being filled are not the player's, so
  // OnCardSelectionChanged ignores them until the flag is lowered.
  _updatingRows = true;
  for (size_t i = 0; i < uiCheatingTrickRecords.size(); ++i) {
    auto* row = uiCheatingTrickRecords[i].get();
    if (!row) continue;
    // Row i shows trick i. With three played tricks, rows 0 to 2 appear and the rest are hidden.
    const bool shown =
        i < _trickRecords.size() && _trickRecords[i] && !_trickRecords[i]->TurnRecords.empty();
    row->gameObject().SetActive(shown);
    if (shown) row->UpdateData(this, _playersMap, _trickRecords[i]);
  }
  _updatingRows = false;
}

void CheatingMenu::OnCardSelectionChanged(bool selected, UI_CheatingTrickRecord* row) {
  if (_updatingRows || !row) return;
  engine::Ref<UI_CheatingTrickRecord> ref(row);
  // Removing the row before adding it keeps it in the list once and puts the latest pick at the
  // end; the live update relies on this order.
  std::erase(_selectedTricks, ref);
  if (selected) _selectedTricks.push_back(ref);
  UpdateTrickRecordsSelectionAvailability();
  SendCheatUpdateMessage();
}

void CheatingMenu::UpdateTrickRecordsSelectionAvailability() {
  // Only the caller makes choices, so watchers' steps and locks are left alone.
  if (!_amICheatCaller) return;
  std::erase_if(_selectedTricks, [](const auto& r) { return !r; });
  // Two tricks complete the card choice: the other rows are locked and the rules open up. Step 3
  // waits for a rule, and step 4 starts once one is on.
  if (_selectedTricks.size() >= 2) {
    EnableStep(GetSelectedCheatTypeIndex() >= 0 ? 4 : 3);
    SetEnableAllTricksSelection(false, true);
    SetEnableCheatingTypesSelection(true);
  } else if (_selectedTricks.size() == 1) {
    EnableStep(2);
    SetEnableCheatingTypesSelection(false);
    // The row already picked is left out, as its other cards must stay locked while one is
    // selected.
    SetEnableAllTricksSelection(true, true);
  } else {
    EnableStep(1);
    SetEnableCheatingTypesSelection(false);
    SetEnableAllTricksSelection(true, false);
  }
}

void CheatingMenu::EnableStep(int32_t step) {
  // Steps count from 1 and objects from 0, so step 3 shows only stepObjects[2].
  for (size_t i = 0; i < stepObjects.size(); ++i) Show(stepObjects[i], int32_t(i) + 1 == step);
  if (b_kaydha) b_kaydha->SetIsEnabled(step == 4);
}

void CheatingMenu::SetEnableAllTricksSelection(bool enabled, bool excludSelectedTricks) {
  for (auto& row : uiCheatingTrickRecords) {
    if (!row) continue;
    const bool selected =
        std::find(_selectedTricks.begin(), _selectedTricks.end(), row) != _selectedTricks.end();
    // Going over a selected row would also change the card that is on, and with it the way to
    // deselect it.
    if (excludSelectedTricks && selected) continue;
    row->SetEnableAllCardsSelection(enabled, nullptr);
  }
}

void CheatingMenu::SetEnableCheatingTypesSelection(bool enabled) {
  for (auto& toggle : cheatingTypeToggles)
    if (toggle) toggle->interactable = enabled;
}

int32_t CheatingMenu::GetSelectedCheatTypeIndex() const {
  // The first toggle that is on wins. Callers add 1 to get the cheat type, so toggle 2 gives type
  // 3, and the -1 for no toggle gives 0, NO_CHEAT_TYPE.
  for (size_t i = 0; i < cheatingTypeToggles.size(); ++i)
    if (cheatingTypeToggles[i] && cheatingTypeToggles[i]->isOn()) return int32_t(i);
  return -1;
}

void CheatingMenu::SendCheatUpdateMessage() {
  // Removing the last pick sends nothing.
  if (!_amICheatCaller || _selectedTricks.empty()) return;
  // The first pick supplies the accused player, trick and card; the second supplies only the proof
  // card, which stays -1 until there is one.
  const auto& first = _selectedTricks.front();
  if (!first || !first->SelectedTurnRecord || !first->TrickRecord) return;
  _cheatingData.CheatCallerIndex = _localPlayerIndex;
  _cheatingData.CheaterIndex = first->SelectedTurnRecord->PlayerIndex;
  _cheatingData.CheatTrickIndex = first->TrickRecord->TrickIndex;
  _cheatingData.CheatCardIndex = first->SelectedTurnRecord->CardIndex;
  _cheatingData.ProofCardIndex = -1;
  if (_selectedTricks.size() > 1 && _selectedTricks[1] && _selectedTricks[1]->SelectedTurnRecord)
    _cheatingData.ProofCardIndex = _selectedTricks[1]->SelectedTurnRecord->CardIndex;
  _cheatingData.CheatingType = CheatingType(GetSelectedCheatTypeIndex() + 1);
  TableRequests::CheatUpdate(_cheatingData, [] {});
}

void CheatingMenu::OnClickKaydha() {
  // Hiding the button before anything else keeps a second tap from sending the call again.
  if (b_kaydha) b_kaydha->gameObject().SetActive(false);
  std::vector<engine::Ref<UI_CheatingTrickRecord>> rows;
  for (const auto& r : _selectedTricks)
    if (r && r->SelectedTurnRecord && r->TrickRecord) rows.push_back(r);
  if (rows.empty()) return;
  // Trick order decides here, not pick order: with cards picked in trick 5 and then trick 2, the
  // card of trick 2 is the offence and that of trick 5 the proof.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return a->TrickRecord->TrickIndex < b->TrickRecord->TrickIndex;
  });
  _cheatingData.CheatCallerIndex = _localPlayerIndex;
  _cheatingData.CheaterIndex = rows.front()->SelectedTurnRecord->PlayerIndex;
  _cheatingData.CheatTrickIndex = rows.front()->TrickRecord->TrickIndex;
  _cheatingData.CheatCardIndex = rows.front()->SelectedTurnRecord->CardIndex;
  _cheatingData.ProofCardIndex = rows.size() > 1 ? rows.back()->SelectedTurnRecord->CardIndex : -1;
  _cheatingData.CheatingType = CheatingType(GetSelectedCheatTypeIndex() + 1);
  TableRequests::Kaydha(_cheatingData, [] {});
}

void CheatingMenu::ShowMissedCallLoading() {
  // Repeated updates during one missed call share a single popup, which is given OnCheatingEnded
  // as its event.
  if (_waitingPopup) return;
  _waitingPopup = true;
  MatchShell::ShowLoading(OnCheatingEnded, "CHEAT_DETECTION_HAPPENING_NOW");
}

void CheatingMenu::UpdateMenuForOtherPlayers(const CheatUpdateData& data,
                                             int32_t localPLayerIndex) {
  // No records means that this client did not see the call open, so there are no rows to mark.
  if (_trickRecords.empty()) {
    ShowMissedCallLoading();
    return;
  }
  _localPlayerIndex = localPLayerIndex;
  // The caller's own selection is already on screen and must not be overwritten by its echo.
  if (data.cheatingData.CheatCallerIndex == localPLayerIndex) return;
  _cheatingData = data.cheatingData;
  // An update without a seat map keeps the one from the opening.
  if (!data.playersMap.empty()) _playersMap = data.playersMap;
  // Each update carries the whole selection, so earlier marks are cleared before the new ones are
  // set.
  DeselectAllCards();
  // An index of -1 stands for nothing chosen. The offending card must match in both trick and
  // card.
  if (_cheatingData.CheatCardIndex != -1 && _cheatingData.CheatTrickIndex != -1)
    for (const auto& trick : _trickRecords)
      if (trick && trick->TrickIndex == _cheatingData.CheatTrickIndex)
        for (const auto& turn : trick->TurnRecords)
          if (turn->CardIndex == _cheatingData.CheatCardIndex) turn->IsSelected = true;
  // The proof comes without a trick index, so all tricks are searched and the first match is
  // marked.
  if (_cheatingData.ProofCardIndex != -1) {
    bool marked = false;
    for (const auto& trick : _trickRecords) {
      if (!trick || marked) continue;
      for (const auto& turn : trick->TurnRecords)
        if (turn->CardIndex == _cheatingData.ProofCardIndex) {
          turn->IsSelected = true;
          marked = true;
          break;
        }
    }
  }
  // Rows read the flags only when filled, so this redraw must follow the marking.
  UpdateTrickRecordsData();
  SetEnableAllTricksSelection(false, false);
  const int32_t type = EnumValueOf(_cheatingData.CheatingType);
  // The type is kept as received and may be out of range, so it is checked before it indexes the
  // four toggles. Type 3 turns on toggle 2; type 0 turns on none.
  if (type >= 1 && type <= 4 && cheatingTypeToggles[size_t(type - 1)])
    cheatingTypeToggles[size_t(type - 1)]->Set(true, false);
  if (b_kaydha) b_kaydha->gameObject().SetActive(false);
  Show(OtherPlayersView, true);
  Show(CheatCallerView, false);
}

void CheatingMenu::DeselectAllCards() {
  for (const auto& trick : _trickRecords)
    if (trick)
      for (const auto& turn : trick->TurnRecords) turn->IsSelected = false;
}

void CheatingMenu::ShowResult(const CheatResultData& data) {
  if (_trickRecords.empty()) {
    ShowMissedCallLoading();
    return;
  }
  CancelInvoke("DisabledKaydha");
  Show(ChoicePhase, false);
  Show(ResultingPhase, true);
  SetEnableAllTricksSelection(false, false);
  _cheatingData = data.cheatingData;
  // A result of 1 or more is a right call; 0 and negative numbers show the wrong one.
  const bool right = _cheatingData.CheatingResult >= 1;
  Show(RightResult, right);
  Show(WrongResult, !right);
  if (resultTimer) resultTimer->SetText(std::to_string(data.cheatResultInterval));
  if (l_resultCheatType)
    l_resultCheatType->SetText(std::string(EnumToString(_cheatingData.CheatingType)));
  // A pending close from an earlier result would cut this one short.
  CancelInvoke("Close");
  Invoke("Close", float(std::max(0, data.cheatResultInterval)), [this] { Close(); });
}

void CheatingMenu::DisabledKaydha() {
  if (b_kaydha) b_kaydha->SetIsEnabled(false);
}

void CheatingMenu::Close() {
  Show(goPanel, false);
  // Emptying the records is what makes an update arriving after this count as a missed call.
  _trickRecords.clear();
  _selectedTricks.clear();
}

bool CheatingMenu::IsOpen() const {
  // This also turns false when a parent of the panel is inactive.
  return goPanel && goPanel->activeInHierarchy();
}

bool CheatingMenu::InChoicePhase() const {
  return IsOpen() && ChoicePhase && ChoicePhase->activeInHierarchy();
}
