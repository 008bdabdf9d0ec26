#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/match_enums.h"

class BCGSData;

// One card of a finished trick. The cheat-call menu marks the chosen card through
// IsSelected on the shared record.
class TurnRecord {
 public:
  TurnRecord(int32_t playerIndex, int32_t cardIndex, bool isSelected = false)
      : PlayerIndex(playerIndex), CardIndex(cardIndex), IsSelected(isSelected) {}

  int32_t PlayerIndex = 0;
  int32_t CardIndex = 0;
  bool IsSelected = false;
};

// One finished trick of the round, as a cheat call carries it. Records are shared: the
// menu's list and its rows hold the same objects.
class TrickRecord {
 public:
  TrickRecord(int32_t trickIndex, int32_t winnerIndex, CardColor askedColor,
              std::vector<std::shared_ptr<TurnRecord>> turnRecords)
      : TrickIndex(trickIndex),
        WinnerIndex(winnerIndex),
        AskedColor(askedColor),
        TurnRecords(std::move(turnRecords)) {}
  // From a trick object: "winnerIndex" (required), "baseColor" (a CardColor name; None when
  // absent) and "playersCardsRecords" ({"playerIndex", "cardIndex"} each; none when
  // absent). Throws DataError without a winner or with an unknown colour; a turn whose seat
  // or card index is out of range, or that lacks one, is left out and logged.
  TrickRecord(int32_t trickIndex, const BCGSData& data);

  int32_t TrickIndex = 0;
  int32_t WinnerIndex = 0;
  // The suit led.
  CardColor AskedColor = CardColor::None;
  std::vector<std::shared_ptr<TurnRecord>> TurnRecords;
};
