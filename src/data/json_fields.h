#pragma once

// Field readers over Json for the model's JSON constructors. Included by .cpp
// files only: it pulls in the whole JSON library.

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "data/data_error.h"
#include "data/enum_names.h"
#include "services/json.h"

namespace jsonfields {

inline bool Has(const Json& j, std::string_view key) {
  return j.is_object() && j.contains(key);
}

// The value under a key that must be present (it may hold null).
inline const Json& Require(const Json& j, std::string_view key) {
  if (!j.is_object()) throw DataError("expected an object holding \"" + std::string(key) + "\"");
  auto it = j.find(key);
  if (it == j.end()) throw DataError("missing key \"" + std::string(key) + "\"");
  return *it;
}

// The text of a value for the data bag's reader; text that is not valid UTF-8 is replaced
// rather than thrown on.
inline std::string ToText(const Json& j) {
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A whole number from a JSON number (integers as sent, doubles truncated toward zero as
// the back ends' readers do); empty for anything else or a value outside int64.
inline std::optional<int64_t> AsInt64(const Json& v) {
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number_unsigned()) {
    auto u = v.get<uint64_t>();
    if (u > uint64_t(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return int64_t(u);
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    if (!std::isfinite(d) || d >= 9.2e18 || d <= -9.2e18) return std::nullopt;
    return int64_t(std::trunc(d));
  }
  return std::nullopt;
}

inline std::optional<int32_t> AsInt32(const Json& v) {
  auto n = AsInt64(v);
  if (!n || *n < std::numeric_limits<int32_t>::min() || *n > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return int32_t(*n);
}

inline int64_t RequireInt64(const Json& j, std::string_view key) {
  auto n = AsInt64(Require(j, key));
  if (!n) throw DataError("\"" + std::string(key) + "\" is not a whole number");
  return *n;
}

inline int32_t RequireInt32(const Json& j, std::string_view key) {
  auto n = AsInt32(Require(j, key));
  if (!n) throw DataError("\"" + std::string(key) + "\" is not a 32-bit whole number");
  return *n;
}

// An optional number: the default when the key is missing or null; a present value that is
// not a number is an error.
inline int32_t OptInt32(const Json& j, std::string_view key, int32_t fallback) {
  if (!Has(j, key) || j.at(key).is_null()) return fallback;
  auto n = AsInt32(j.at(key));
  if (!n) throw DataError("\"" + std::string(key) + "\" is not a 32-bit whole number");
  return *n;
}

inline std::string RequireString(const Json& j, std::string_view key) {
  const auto& v = Require(j, key);
  if (!v.is_string()) throw DataError("\"" + std::string(key) + "\" is not a text");
  return v.get<std::string>();
}

inline std::optional<std::string> OptString(const Json& j, std::string_view key) {
  if (!Has(j, key)) return std::nullopt;
  const auto& v = j.at(key);
  if (!v.is_string()) return std::nullopt;
  return v.get<std::string>();
}

inline bool RequireBool(const Json& j, std::string_view key) {
  const auto& v = Require(j, key);
  if (!v.is_boolean()) throw DataError("\"" + std::string(key) + "\" is not a boolean");
  return v.get<bool>();
}

// The member with exactly this name; an unknown name is an error.
template <NamedEnum E>
E ParseMember(std::string_view name, std::string_view what) {
  auto e = EnumParse<E>(name);
  if (!e) throw DataError("\"" + std::string(name) + "\" is not a member of " + std::string(what));
  return *e;
}

}  // namespace jsonfields
