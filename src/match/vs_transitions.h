#pragma once

#include <cstdint>
#include <span>

#include "data/enum_names.h"

// Inputs of the versus screen's state machine: the match flow sends them with the room and
// a title as the search and the start of a match move on.
enum class VsTransitions : int32_t {
  None = 0,
  GameLoaded = 1,
  MatchSearchStarted = 2,
  MatchLocked = 3,
  DummyPlayersInited = 4,
  ReadyToClose = 5,
  JoinedMidGame = 6,
  LeaguesMatchSearchStarted = 7,
  PlayAgainPressed = 8,
};
inline constexpr EnumEntry<VsTransitions> kVsTransitionsNames[] = {
    ENUM_ENTRY(VsTransitions, None),
    ENUM_ENTRY(VsTransitions, GameLoaded),
    ENUM_ENTRY(VsTransitions, MatchSearchStarted),
    ENUM_ENTRY(VsTransitions, MatchLocked),
    ENUM_ENTRY(VsTransitions, DummyPlayersInited),
    ENUM_ENTRY(VsTransitions, ReadyToClose),
    ENUM_ENTRY(VsTransitions, JoinedMidGame),
    ENUM_ENTRY(VsTransitions, LeaguesMatchSearchStarted),
    ENUM_ENTRY(VsTransitions, PlayAgainPressed),
};
constexpr std::span<const EnumEntry<VsTransitions>> EnumEntries(VsTransitions) {
  return kVsTransitionsNames;
}
