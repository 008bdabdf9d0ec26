#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/bcgs_data.h"
#include "services/gs/response.h"

// The older back end's data object: a string-keyed map with typed getters, the form in
// which that back end's answers and messages are read. It is a data bag (BCGSData) over
// the same kind of map, so the newer back end's JSON reaches the same converters by
// handing a bag's map to one of these.
//
// The older back end's client hands answers and messages on as JSON text; the functions
// at the end of this file read them as data objects.
class GSData : public BCGSData {
 public:
  GSData() = default;
  explicit GSData(std::string_view jsonString) : BCGSData(jsonString) {}
  explicit GSData(const std::string& jsonString) : BCGSData(std::string_view(jsonString)) {}
  // Over the given map itself (shared, not copied); an empty pointer gives a bag with no map.
  explicit GSData(std::shared_ptr<BCGSMap> data) { SetBaseData(std::move(data)); }
  // Over the bag's map itself.
  explicit GSData(const BCGSData& bag) : GSData(bag.BaseData()) {}

  // A nested object; null when the key is missing or holds no object.
  std::shared_ptr<GSData> GetGSData(std::string_view name) const {
    const BCGSValue* v = Find(name);
    if (!v) return nullptr;
    if (auto map = v->AsMap()) return std::make_shared<GSData>(map);
    if (auto bag = v->Get<std::shared_ptr<BCGSData>>(); bag && *bag)
      return std::make_shared<GSData>((*bag)->BaseData());
    return nullptr;
  }

  // The objects of a list, in order (elements that are not objects are left out); null
  // when the key is missing or holds no list.
  std::shared_ptr<std::vector<std::shared_ptr<GSData>>> GetGSDataList(std::string_view name) const {
    const BCGSValue* v = Find(name);
    if (!v) return nullptr;
    auto out = std::make_shared<std::vector<std::shared_ptr<GSData>>>();
    if (auto list = v->AsList()) {
      for (const auto& item : *list)
        if (auto map = item.AsMap()) out->push_back(std::make_shared<GSData>(map));
      return out;
    }
    if (auto bags = v->Get<std::shared_ptr<std::vector<std::shared_ptr<BCGSData>>>>();
        bags && *bags) {
      for (const auto& bag : **bags)
        if (bag) out->push_back(std::make_shared<GSData>(bag->BaseData()));
      return out;
    }
    return nullptr;
  }

  // A list of texts, read lists included; null when the key is missing, holds no list,
  // or the list holds anything but texts.
  std::shared_ptr<std::vector<std::string>> GetStringList(std::string_view name) const {
    if (auto typed = BCGSData::GetStringList(name)) return typed;
    const BCGSValue* v = Find(name);
    auto list = v ? v->AsList() : nullptr;
    if (!list) return nullptr;
    auto out = std::make_shared<std::vector<std::string>>();
    for (const auto& item : *list) {
      const std::string* s = item.AsString();
      if (!s) return nullptr;
      out->push_back(*s);
    }
    return out;
  }
};

namespace GS {

// An answer's errors object; null on success.
inline std::shared_ptr<GSData> Errors(const Response& response) {
  return response.ErrorsJson().empty() ? nullptr : std::make_shared<GSData>(response.ErrorsJson());
}
// An answer's script-data object; null when absent.
inline std::shared_ptr<GSData> ScriptData(const Response& response) {
  return response.ScriptDataJson().empty() ? nullptr
                                           : std::make_shared<GSData>(response.ScriptDataJson());
}
// The whole answer.
inline GSData Body(const Response& response) {
  return GSData(response.JSON());
}

// A message's "data" (or "challenge"); null when absent.
inline std::shared_ptr<GSData> Data(const Message& message) {
  return message.dataJson.empty() ? nullptr : std::make_shared<GSData>(message.dataJson);
}
// The whole message.
inline GSData Body(const Message& message) {
  return GSData(message.json);
}

}  // namespace GS
