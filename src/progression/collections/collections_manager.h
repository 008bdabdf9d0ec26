#pragma once

#include <memory>
#include <string>

#include "data/ordered_map.h"
#include "data/vgood_category.h"
#include "foundation/custom_delegates.h"
#include "foundation/singleton.h"

class CollectionItem;

// Builds what the collections show: per category, every good of the catalogue in catalogue
// order with the local user's item of it and equips.
class CollectionsManager : public Singleton<CollectionsManager> {
 public:
  using CategoryContent = OrderedMap<std::string, std::shared_ptr<CollectionItem>>;

  OrderedMap<VGoodCategory, CategoryContent> dictCollectionContent;

  // Rebuilds the whole content and answers the category's goods at once; a category the
  // content lacks answers an error and nothing.
  void GetCollectionsContent(VGoodCategory tabCategory,
                             CustomDelegates::CollectionsErrorDelegate del);
  // The good's item of the last content (built first when there is none); null when unknown.
  std::shared_ptr<CollectionItem> GetItemByID(const std::string& vgoodID);

  void FetchVgoodsContent();

  // Once a second: a worn good whose time ran out (UTC) comes off on the phone as the back
  // end takes it off, and the category's default is worn again.
  void Start() override;
  void TakeOffExpiredEquips();
  // What a category wears when its good is taken off.
  static int32_t DefaultEquipIndex(VGoodCategory category);

 private:
  bool _built = false;
};
