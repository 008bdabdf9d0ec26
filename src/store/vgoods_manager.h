#pragma once

#include <memory>

#include "store/vgoods_set.h"

// Owner of the loaded catalogue, reached by the whole app. Only the catalogue is here so
// far; loading, purchases and the store events join it with the store flow.
class VGoodsManager {
 public:
  static inline std::shared_ptr<VGoodsSet> VGoodsDefs;
};

// The catalogue to look goods up in: the given one, else the manager's (null before load).
inline const VGoodsSet* CatalogueOr(const VGoodsSet* catalogue) {
  return catalogue ? catalogue : VGoodsManager::VGoodsDefs.get();
}
