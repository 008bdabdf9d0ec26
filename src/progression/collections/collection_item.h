#pragma once

#include <cstdint>
#include <memory>
#include <string>

class Equips;
class InventoryItem;
class VGood;

// How far the shards of a good are collected: "avatar_05" has the shard id "avatarShard_05".
class ShardInfo {
 public:
  ShardInfo() = default;
  // `collected` is held to the range 0..`max`.
  ShardInfo(const std::string& vgoodId, int32_t collected, int32_t max);

  std::string ShardID;
  int32_t CollectedNumber = 0;
  int32_t MaxCollectNumber = 0;
};

// One good of the catalogue as the collections show it: the good, the local user's item of
// it (null when none is owned) and what the user wears.
class CollectionItem {
 public:
  CollectionItem(std::shared_ptr<VGood> vgood, std::shared_ptr<InventoryItem> item,
                 std::shared_ptr<::Equips> equips);

  std::shared_ptr<VGood> VGoodRef;
  std::shared_ptr<InventoryItem> InventoryItemRef;
  std::shared_ptr<::Equips> Equips;
  ::ShardInfo ShardInfo;

  bool IsEquipped() const;
  bool IsUnlocked() const;
  // A shard good not yet unlocked (owned in part, or not owned at all).
  bool IsLocked() const;
  int32_t NumOwned() const;
};
