#pragma once

#include <cstdint>
#include <memory>

#include "store/vgood.h"
#include "store/virtual_entity.h"

// An amount of one catalogue good, as a reward grants it; the definition is the
// catalogue's own object.
class VGoodEntity : public VirtualEntity {
 public:
  VGoodEntity(std::shared_ptr<VGood> vGoodDef, int64_t amount, ::Rarity rarity, int32_t expiryMins,
              int32_t stackableExpiryMins)
      : VirtualEntity(vGoodDef ? vGoodDef->ID : std::string(), double(amount)),
        VGoodDef(std::move(vGoodDef)) {
    Rarity = rarity;
    ExpiryMins = expiryMins;
    StackableExpiryMins = stackableExpiryMins;
  }
  VGoodEntity(const VGoodEntity&) = default;
  VGoodEntity& operator=(const VGoodEntity&) = default;

  std::shared_ptr<VGood> VGoodDef;
};
