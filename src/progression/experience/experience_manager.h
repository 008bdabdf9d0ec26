#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/singleton.h"
#include "foundation/typed_events.h"

// Experience turned into levels: the level rises on the phone as soon as experience grows
// (one level-up event per level gained), and the next time the home menu opens the money of
// the levels gained is granted once and shown in the level-up popup. What each level pays
// comes from the newer back end's experience-levels metadata, read once per run.
class ExperienceManager : public Singleton<ExperienceManager> {
 public:
  // Raised once per level gained, lowest first, with the new level and the local user's
  // wallet balances themselves (not a copy).
  PlayerLevelBalanceDictUE OnPlayerLeveledUp;

  // The level last shown to the user; -1 = none recorded (after every sign-in).
  int32_t latestLevel = -1;
  // Entry i: what reaching level i + 1 pays. Empty until the metadata was read once.
  std::optional<std::vector<RewardsList>> levelsDataCache;

  // Total experience at which `level` is reached: (0.4 L^3 + 0.8 L^2 + 10 L) / 2, rounded
  // half to even. Levels below 0 need 0.
  static int32_t ExpNeededForLevel(int32_t level);

  void Start() override;
  void OnDestroy() override;

  // Raises the local user's level to match its experience; never lowers it.
  void UpdateLocalUserLevel();
  bool CheckUserLeveledUp(int32_t currLevel) const;
  void ProcessPlayerLevelUp();
  void RequestLevelsMetaData();
  // Fills the cache from {"data": {"xp_levels": [...]}} when it is still empty.
  void UpdateExpLevelsCache(const std::string& json);
  void ShowPlayerLevelUp();
  void UpdateLatestLevel();

 private:
  void OnHomeMenuOpened();
  bool _requesting = false;
};
