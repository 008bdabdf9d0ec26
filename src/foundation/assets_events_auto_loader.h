#pragma once

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/routine.h"
#include "foundation/singleton.h"

namespace AssetsLoading {

// The content keys to fetch in the background after start-up.
class AutoLoadAssetsNames : public engine::Component {
 public:
  std::vector<std::string> AssetsNames;
};

// Fetches the listed keys one after another after start-up, and the equipped room
// background whenever the equips change.
class AssetsEventsAutoLoader : public Singleton<AssetsEventsAutoLoader> {
 public:
  engine::Ref<AutoLoadAssetsNames> autoLoadAssetsNamesRef;

  void Start() override;
  void RegisterEvents();
  engine::Task<void> AsyncDownloadAllAutoAssets();
  engine::Task<void> DownloadEquippedAssets();
  engine::Task<void> AsyncDownloadAsset(std::string assetName, bool showDownloadBar);

  // "roomBg_" and the index with at least two digits.
  static std::string EquippedRoomBgKey(int32_t roomBgIndex);
};

}  // namespace AssetsLoading
