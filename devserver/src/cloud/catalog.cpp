/*
 * Reads the item and product lists once, checking ids and categories on the way in, so that later
 * lookups can use those fields without testing them again.
 */
#include "cloud/catalog.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "cloud/paging.h"

namespace devserver::cloud {

namespace {

std::vector<Json> ReadList(const std::string& path, const char* idKey) {
  std::vector<Json> out;
  // A missing file means an empty list; one that is not an array, or has a bad entry, throws out
  // of the constructor.
  if (!std::filesystem::exists(path)) return out;
  const Json doc = ReadJsonFile(path);
  if (!doc.is_array()) throw std::runtime_error(path + ": must be a JSON array");
  std::set<std::string> seen;
  for (const Json& item : doc) {
    if (!item.is_object() || !item.contains(idKey) || !item[idKey].is_string() ||
        !item.contains("category") || !item["category"].is_string()) {
      throw std::runtime_error(path + ": every entry needs \"" + idKey + "\" and \"category\"");
    }
    if (!seen.insert(item[idKey].get<std::string>()).second) {
      throw std::runtime_error(path + ": " + item[idKey].get<std::string>() + " is listed twice");
    }
    out.push_back(item);
  }
  return out;
}

}  // namespace

int IndexOfGoodId(const std::string& defId) {
  const size_t us = defId.find('_');
  if (us == std::string::npos || us + 1 >= defId.size()) return -1;
  int value = 0;
  for (size_t i = us + 1; i < defId.size() && defId[i] != '_'; ++i) {
    // The bound is tested before multiplying, so the largest result is 100000000 * 10 + 9 =
    // 1000000009, which fits a 32-bit int. A second "_" ends the number: "avatar_12_x" gives 12.
    if (defId[i] < '0' || defId[i] > '9' || value > 100000000) return -1;
    value = value * 10 + (defId[i] - '0');
  }
  return value;
}

Catalog::Catalog(const std::string& folder)
    : items_(ReadList(folder + "/items.json", "defId")),
      products_(ReadList(folder + "/products.json", "itemId")) {}

// The pointer leads into items_, so it must not outlive the catalog.
const Json* Catalog::FindItem(const std::string& defId) const {
  for (const Json& item : items_) {
    if (item["defId"].get_ref<const std::string&>() == defId) return &item;
  }
  return nullptr;
}

std::string Catalog::CategoryOf(const std::string& defId) const {
  const Json* item = FindItem(defId);
  return item ? (*item)["category"].get<std::string>() : std::string();
}

Json Catalog::ItemsPage(const Json& context, int defaultRowsPerPage) const {
  return PageOf(items_, context, defaultRowsPerPage);
}

}  // namespace devserver::cloud
