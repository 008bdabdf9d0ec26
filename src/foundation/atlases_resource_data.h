#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/routine.h"
#include "foundation/asset_types.h"
#include "services/content_store.h"

struct AtlasDTO {
  std::string Name;
  services::AssetReference AtlasRef;
};

// A set of atlases searched in order for the one that holds a sprite; atlases load on
// first need and stay cached with the set.
class AtlasesResourceData {
 public:
  std::vector<AtlasDTO> atlasesRef;
  // Parallel to atlasesRef: slot i holds the loaded atlas of element i, or nothing.
  std::vector<std::shared_ptr<UIAtlas>> loadedNGUIAtlases;

  // The first atlas of the set that holds `spriteName`, or null (with a warning) when none
  // does. An atlas that cannot be loaded fails the search (its slot stays empty, so the
  // next search tries it again).
  engine::Task<std::shared_ptr<UIAtlas>> LoadNGUIAtlas(std::string spriteName);
};
