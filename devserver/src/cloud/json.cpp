/*
 * Reads typed fields out of request JSON, and parses and writes JSON text. The field readers look
 * a member up through Member, directly or through one another, so they agree on what counts as
 * missing; a value of the wrong type is refused as Malformed.
 */
#include "cloud/json.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "cloud/failure.h"

namespace devserver::cloud {

namespace {

// A null value counts as missing, just like an absent key or data that is not an object. The
// pointer leads into data, so it holds only while data lives unchanged.
const Json* Member(const Json& data, std::string_view key) {
  if (!data.is_object()) return nullptr;
  auto it = data.find(key);
  if (it == data.end() || it->is_null()) return nullptr;
  return &*it;
}

}  // namespace

std::string RequireString(const Json& data, std::string_view key) {
  const Json* v = Member(data, key);
  if (!v || !v->is_string()) throw Malformed("\"" + std::string(key) + "\" must be text");
  return v->get<std::string>();
}

// The fallback is for a missing member only; a number where text belongs is still refused.
std::string OptString(const Json& data, std::string_view key, std::string fallback) {
  const Json* v = Member(data, key);
  if (!v) return fallback;
  if (!v->is_string()) throw Malformed("\"" + std::string(key) + "\" must be text");
  return v->get<std::string>();
}

// A number written with a fraction, such as 1.0, is not an integer here.
int64_t RequireInt(const Json& data, std::string_view key) {
  const Json* v = Member(data, key);
  if (!v || !v->is_number_integer()) {
    throw Malformed("\"" + std::string(key) + "\" must be an integer");
  }
  return v->get<int64_t>();
}

int64_t OptInt(const Json& data, std::string_view key, int64_t fallback) {
  const Json* v = Member(data, key);
  if (!v) return fallback;
  if (!v->is_number_integer()) throw Malformed("\"" + std::string(key) + "\" must be an integer");
  return v->get<int64_t>();
}

namespace {

// Both bounds are allowed values.
int64_t InRange(int64_t value, std::string_view key, int64_t lo, int64_t hi) {
  if (value < lo || value > hi) throw Malformed("\"" + std::string(key) + "\" is out of range");
  return value;
}

}  // namespace

int64_t RequireIntIn(const Json& data, std::string_view key, int64_t lo, int64_t hi) {
  return InRange(RequireInt(data, key), key, lo, hi);
}

// The fallback is returned without a range check, so a caller may use a value outside lo to hi,
// such as -1 with a range of 0 to 10, to tell that the field was missing.
int64_t OptIntIn(const Json& data, std::string_view key, int64_t fallback, int64_t lo, int64_t hi) {
  const Json* v = Member(data, key);
  if (!v) return fallback;
  return InRange(OptInt(data, key, fallback), key, lo, hi);
}

bool OptBool(const Json& data, std::string_view key, bool fallback) {
  const Json* v = Member(data, key);
  if (!v) return fallback;
  if (!v->is_boolean()) throw Malformed("\"" + std::string(key) + "\" must be true or false");
  return v->get<bool>();
}

// Empty text counts as missing. The text "[1]" is valid JSON but not an object, so it is refused.
Json ObjectOrText(const Json& data, std::string_view key, const Json& fallback) {
  const Json* v = Member(data, key);
  if (!v) return fallback;
  if (v->is_object()) return *v;
  if (v->is_string()) {
    const std::string& text = v->get_ref<const std::string&>();
    if (text.empty()) return fallback;
    auto parsed = ParseJson(text);
    if (parsed && parsed->is_object()) return *parsed;
  }
  throw Malformed("\"" + std::string(key) + "\" must be a JSON object");
}

// The last argument turns exceptions off, so broken text shows up as a discarded value. The text
// "null" is valid and gives a JSON null, not an empty optional.
std::optional<Json> ParseJson(std::string_view text) {
  Json value = Json::parse(text.begin(), text.end(), nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

// An indent of -1 writes everything on one line. Invalid UTF-8 is written as the replacement
// character; the library's default handler would throw.
std::string Dump(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json ReadJsonFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::stringstream buffer;
  buffer << in.rdbuf();
  auto value = ParseJson(buffer.str());
  if (!value) throw std::runtime_error(path + " is not valid JSON");
  return *value;
}

}  // namespace devserver::cloud
