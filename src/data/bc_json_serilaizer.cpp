/*
 * Turns a BCGSMap into compact JSON text in two steps: the value tree is first rebuilt as an
 * nlohmann ordered_json document, which is then dumped. MapOf and ArrayOf recurse through ToJson,
 * which picks the JSON form by the value's kind and carries the nesting depth down. Values JSON
 * cannot hold, such as NaN, become null instead of failing the call.
 */
#include "data/bc_json_serilaizer.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include "services/json.h"

namespace Utilities::Json {

namespace {

using Json = nlohmann::ordered_json;

Json ToJson(const BCGSValue& value, int depth);

template <class T>
Json ArrayOf(const std::vector<T>& list, int depth) {
  Json out = Json::array();
  for (const auto& item : list) {
    // A vector<bool> hands out proxy objects, so the element is cast to a plain bool. Other types
    // go through BCGSValue, where a null bag pointer turns into null.
    if constexpr (std::is_same_v<T, bool>)
      out.push_back(static_cast<bool>(item));
    else
      out.push_back(ToJson(BCGSValue(item), depth + 1));
  }
  return out;
}

Json MapOf(const BCGSMap& map, int depth) {
  Json out = Json::object();
  for (const auto& [key, value] : map) out[key] = ToJson(value, depth + 1);
  return out;
}

Json ToJson(const BCGSValue& value, int depth) {
  // Only code builds these maps; a map that holds itself is cut off rather than followed.
  if (depth > BCGSJson::Parser::MaxDepth) return nullptr;
  using Kind = BCGSValue::Kind;
  switch (value.kind()) {
    case Kind::Null:
      return nullptr;
    case Kind::String:
      return *value.AsString();
    case Kind::Bool:
      return *value.Get<bool>();
    case Kind::Double: {
      double d = *value.Get<double>();
      if (!std::isfinite(d)) return nullptr;  // JSON has no NaN or infinities
      // Whole doubles go out as integers: 3.0 is written as 3. Below 9e15 a double holds whole
      // numbers exactly, so the cast loses no digits.
      if (d == std::trunc(d) && std::fabs(d) < 9e15) return static_cast<int64_t>(d);
      return d;
    }
    case Kind::Float: {
      float f = *value.Get<float>();
      if (!std::isfinite(f)) return nullptr;
      if (f == std::trunc(f) && std::fabs(f) < 9e15f) return static_cast<int64_t>(f);
      return static_cast<double>(f);
    }
    case Kind::Int32:
      return *value.Get<int32_t>();
    case Kind::Int64:
      return *value.Get<int64_t>();
    case Kind::Map:
      return MapOf(*value.AsMap(), depth);
    case Kind::List:
      return ArrayOf(*value.AsList(), depth);
    case Kind::Bag: {
      auto map = (*value.Get<std::shared_ptr<BCGSData>>())->BaseData();
      return map ? MapOf(*map, depth) : Json(nullptr);
    }
    case Kind::Enum: {
      const auto& e = *value.Get<BCGSEnumMember>();
      return e.name.empty() ? std::to_string(e.value) : e.name;
    }
    case Kind::Char:
    case Kind::Date: {
      // One-character and date texts, as the bag writes them.
      Json text = Json::parse(BCGSJson::To(value), nullptr, false);
      // The parse above took off the quotes and escapes that BCGSJson::To had put on; without it
      // dump would quote the text a second time.
      return text.is_discarded() ? Json(nullptr) : text;
    }
    case Kind::IntList:
      return ArrayOf(**value.Get<std::shared_ptr<std::vector<int32_t>>>(), depth);
    case Kind::LongList:
      return ArrayOf(**value.Get<std::shared_ptr<std::vector<int64_t>>>(), depth);
    case Kind::FloatList:
      return ArrayOf(**value.Get<std::shared_ptr<std::vector<float>>>(), depth);
    case Kind::DoubleList:
      return ArrayOf(**value.Get<std::shared_ptr<std::vector<double>>>(), depth);
    case Kind::StringList:
      return ArrayOf(**value.Get<std::shared_ptr<std::vector<std::string>>>(), depth);
    case Kind::BoolList:
      return ArrayOf(**value.Get<std::shared_ptr<std::vector<bool>>>(), depth);
    case Kind::BagList:
      return ArrayOf(**value.Get<std::shared_ptr<std::vector<std::shared_ptr<BCGSData>>>>(), depth);
  }
  return nullptr;
}

}  // namespace

std::string BCJsonSerilaizer::Serialize(const BCGSMap& jsonScriptData) {
  // Indent -1 keeps the text on one line, false leaves non-ASCII text unescaped, and the replace
  // handler writes U+FFFD for bad UTF-8 where the default handler would throw.
  return MapOf(jsonScriptData, 0).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace Utilities::Json
