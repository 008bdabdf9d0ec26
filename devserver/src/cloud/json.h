#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace devserver::cloud {

// Objects keep their keys in insertion order, as the client reads some of them in order.
using Json = nlohmann::ordered_json;

// Readers of request fields. The Require forms throw a Malformed failure naming the field.
std::string RequireString(const Json& data, std::string_view key);
std::string OptString(const Json& data, std::string_view key, std::string fallback = {});
int64_t RequireInt(const Json& data, std::string_view key);
int64_t OptInt(const Json& data, std::string_view key, int64_t fallback);
// As above, and Malformed ("... is out of range") unless lo <= value <= hi: every integer a
// peer sends is bounded before the server does arithmetic with it.
int64_t RequireIntIn(const Json& data, std::string_view key, int64_t lo, int64_t hi);
int64_t OptIntIn(const Json& data, std::string_view key, int64_t fallback, int64_t lo, int64_t hi);
bool OptBool(const Json& data, std::string_view key, bool fallback);
// A member that clients send either as a JSON object or as the text of one. Missing or null
// gives the fallback; anything else that is not an object is Malformed.
Json ObjectOrText(const Json& data, std::string_view key, const Json& fallback);

// Parses text; nothing when it is not JSON.
std::optional<Json> ParseJson(std::string_view text);
std::string Dump(const Json& value);
// Reads a JSON file; throws std::runtime_error naming the file when missing or broken.
Json ReadJsonFile(const std::string& path);

}  // namespace devserver::cloud
