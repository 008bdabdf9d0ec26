#pragma once

#include <string>
#include <vector>

#include "cloud/json.h"

namespace devserver::cloud {

// The virtual goods on sale: the item catalogue (game-currency goods) and the app store's
// sales inventory (real-money products), both read from the seed folder at start.
class Catalog {
 public:
  // Reads <folder>/items.json and <folder>/products.json (each a JSON array); throws
  // std::runtime_error when an item lacks "defId", "category" or repeats an id.
  explicit Catalog(const std::string& folder);
  Catalog() = default;

  // An item of the catalogue by its "defId", or nullptr.
  const Json* FindItem(const std::string& defId) const;
  // The item's "category", empty when unknown.
  std::string CategoryOf(const std::string& defId) const;
  const std::vector<Json>& items() const { return items_; }
  const std::vector<Json>& products() const { return products_; }

  // One page of the item catalogue (see PageOf).
  Json ItemsPage(const Json& context, int defaultRowsPerPage) const;

 private:
  std::vector<Json> items_;
  std::vector<Json> products_;
};

// The number after the first "_" of a good id ("avatar_05" gives 5), or -1.
int IndexOfGoodId(const std::string& defId);

}  // namespace devserver::cloud
