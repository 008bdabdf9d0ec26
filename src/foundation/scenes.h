/*
 * Gives the app's scenes fixed numbers and a table of their names, which enum code can reach
 * through the EnumEntries overload.
 */
#pragma once

#include <cstdint>
#include <span>

#include "data/enum_names.h"

// The scenes of the app; each member's name is the scene's name and its value the build index.
enum class Scenes : int32_t {
  // The numbers must match the scene order of the build, and a new scene needs a line both here
  // and in the name table.
  InitScene = 0,
  LoadingScene = 1,
  ConnectionScene = 2,
  MenuScene = 3,
  GameScene = 4,
  TutorialScene = 5,
  WelcomeGameScene = 6,
  ArenaGameScene = 7,
  LeaguesGameScene = 8,
  CupGameScene = 9,
  MenuSceneUGUI = 10,
  MaintenanceScene = 11,
  MiniGame_FingerSoccer = 12,
};
inline constexpr EnumEntry<Scenes> kScenesNames[] = {
    ENUM_ENTRY(Scenes, InitScene),
    ENUM_ENTRY(Scenes, LoadingScene),
    ENUM_ENTRY(Scenes, ConnectionScene),
    ENUM_ENTRY(Scenes, MenuScene),
    ENUM_ENTRY(Scenes, GameScene),
    ENUM_ENTRY(Scenes, TutorialScene),
    ENUM_ENTRY(Scenes, WelcomeGameScene),
    ENUM_ENTRY(Scenes, ArenaGameScene),
    ENUM_ENTRY(Scenes, LeaguesGameScene),
    ENUM_ENTRY(Scenes, CupGameScene),
    ENUM_ENTRY(Scenes, MenuSceneUGUI),
    ENUM_ENTRY(Scenes, MaintenanceScene),
    ENUM_ENTRY(Scenes, MiniGame_FingerSoccer),
};
// The argument's value is ignored; its type alone selects this table among the overloads.
constexpr std::span<const EnumEntry<Scenes>> EnumEntries(Scenes) {
  return kScenesNames;
}
