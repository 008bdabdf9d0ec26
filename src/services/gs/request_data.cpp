#include "services/gs/request_data.h"

#include <nlohmann/json.hpp>

namespace GS {

using ojson = nlohmann::ordered_json;

RequestData::RequestData() : data_(std::make_unique<ojson>(ojson::object())) {}
RequestData::~RequestData() = default;
RequestData::RequestData(const RequestData& other) : data_(std::make_unique<ojson>(*other.data_)) {}
RequestData& RequestData::operator=(const RequestData& other) {
  if (this != &other) *data_ = *other.data_;
  return *this;
}
RequestData::RequestData(RequestData&& other) noexcept : RequestData() {
  std::swap(data_, other.data_);
}
RequestData& RequestData::operator=(RequestData&& other) noexcept {
  std::swap(data_, other.data_);
  return *this;
}

RequestData& RequestData::Set(std::string_view key, std::string_view text) {
  (*data_)[std::string(key)] = std::string(text);
  return *this;
}
RequestData& RequestData::Set(std::string_view key, int32_t number) {
  (*data_)[std::string(key)] = number;
  return *this;
}
RequestData& RequestData::Set(std::string_view key, int64_t number) {
  (*data_)[std::string(key)] = number;
  return *this;
}
RequestData& RequestData::Set(std::string_view key, double number) {
  (*data_)[std::string(key)] = number;
  return *this;
}
RequestData& RequestData::Set(std::string_view key, bool value) {
  (*data_)[std::string(key)] = value;
  return *this;
}
RequestData& RequestData::Set(std::string_view key, const std::vector<std::string>& texts) {
  (*data_)[std::string(key)] = texts;
  return *this;
}
RequestData& RequestData::Set(std::string_view key, const std::vector<int32_t>& numbers) {
  (*data_)[std::string(key)] = numbers;
  return *this;
}
RequestData& RequestData::Set(std::string_view key, const RequestData& object) {
  (*data_)[std::string(key)] = *object.data_;
  return *this;
}
RequestData& RequestData::SetJson(std::string_view key, std::string_view json) {
  auto v = ojson::parse(json, nullptr, false);
  (*data_)[std::string(key)] = v.is_discarded() ? ojson() : std::move(v);
  return *this;
}
RequestData& RequestData::SetNull(std::string_view key) {
  (*data_)[std::string(key)] = nullptr;
  return *this;
}

bool RequestData::Empty() const {
  return data_->empty();
}
bool RequestData::Contains(std::string_view key) const {
  return data_->contains(std::string(key));
}
std::string RequestData::JSON() const {
  return data_->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
const nlohmann::ordered_json& RequestData::Json() const {
  return *data_;
}

}  // namespace GS
