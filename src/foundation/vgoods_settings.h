#pragma once

#include <string>
#include <vector>

#include "engine/scene_manager.h"

struct StoreItemsPrefabsMapItem {
  std::string NameInProject;
  std::string VgoodPrefabID;
  // The store item view (its root carries the item's UI_VirtualEntity).
  engine::Prefab Prefab;
};

// The store-item templates by template id.
class VgoodsSettings {
 public:
  std::vector<StoreItemsPrefabsMapItem> StoreItemsMap;

  // The template of the first entry with that id (exact case), or null.
  const engine::Prefab* GetPrefabByID(const std::string& id) const {
    for (const auto& item : StoreItemsMap)
      if (item.VgoodPrefabID == id) return &item.Prefab;
    return nullptr;
  }
};
