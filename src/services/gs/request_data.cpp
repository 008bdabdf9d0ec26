/*
 * Holds an ordered JSON object behind a pointer, which lets the header manage with the library's
 * forward declarations. The setters write into that object and return *this for chaining. Each
 * constructor allocates an object and moves only swap pointers, so _data is never null and the
 * methods dereference it without a check.
 */
#include "services/gs/request_data.h"

#include <nlohmann/json.hpp>

namespace GS {

using ojson = nlohmann::ordered_json;

RequestData::RequestData() : _data(std::make_unique<ojson>(ojson::object())) {}
// Defined here because unique_ptr needs the complete JSON type to delete it.
RequestData::~RequestData() = default;
RequestData::RequestData(const RequestData& other) : _data(std::make_unique<ojson>(*other._data)) {}
RequestData& RequestData::operator=(const RequestData& other) {
  if (this != &other) *_data = *other._data;
  return *this;
}
// The delegated constructor provides an empty object to swap in, so the source ends up empty but
// still usable.
RequestData::RequestData(RequestData&& other) noexcept : RequestData() {
  std::swap(_data, other._data);
}
// The source is left with this object's former content, not emptied.
RequestData& RequestData::operator=(RequestData&& other) noexcept {
  std::swap(_data, other._data);
  return *this;
}

RequestData& RequestData::Set(std::string_view key, std::string_view text) {
  (*_data)[std::string(key)] = std::string(text);
  return *this;
}
RequestData& RequestData::Set(std::string_view key, int32_t number) {
  (*_data)[std::string(key)] = number;
  return *this;
}
RequestData& RequestData::Set(std::string_view key, int64_t number) {
  (*_data)[std::string(key)] = number;
  return *this;
}
RequestData& RequestData::Set(std::string_view key, double number) {
  (*_data)[std::string(key)] = number;
  return *this;
}
RequestData& RequestData::Set(std::string_view key, bool value) {
  (*_data)[std::string(key)] = value;
  return *this;
}
RequestData& RequestData::Set(std::string_view key, const std::vector<std::string>& texts) {
  (*_data)[std::string(key)] = texts;
  return *this;
}
RequestData& RequestData::Set(std::string_view key, const std::vector<int32_t>& numbers) {
  (*_data)[std::string(key)] = numbers;
  return *this;
}
// Stores a copy, so later changes to the argument don't show here.
RequestData& RequestData::Set(std::string_view key, const RequestData& object) {
  (*_data)[std::string(key)] = *object._data;
  return *this;
}
RequestData& RequestData::SetJson(std::string_view key, std::string_view json) {
  auto v = ojson::parse(json, nullptr, false);
  (*_data)[std::string(key)] = v.is_discarded() ? ojson() : std::move(v);
  return *this;
}
RequestData& RequestData::SetNull(std::string_view key) {
  (*_data)[std::string(key)] = nullptr;
  return *this;
}

bool RequestData::Empty() const {
  return _data->empty();
}
bool RequestData::Contains(std::string_view key) const {
  return _data->contains(std::string(key));
}
// Indent -1 gives compact text on one line. The replace handler turns invalid UTF-8 into the
// replacement character, where the default handler would throw.
std::string RequestData::JSON() const {
  return _data->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
const nlohmann::ordered_json& RequestData::Json() const {
  return *_data;
}

}  // namespace GS
