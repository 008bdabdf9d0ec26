#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace GS {

// A string-keyed object that travels as a nested JSON object (an attribute value, or the
// script data of a request), keys in the order first set; setting a key again replaces
// its value in place.
class RequestData {
 public:
  RequestData();
  ~RequestData();
  RequestData(const RequestData& other);
  RequestData& operator=(const RequestData& other);
  RequestData(RequestData&&) noexcept;
  RequestData& operator=(RequestData&&) noexcept;

  RequestData& Set(std::string_view key, std::string_view text);
  RequestData& Set(std::string_view key, const char* text) {
    return Set(key, std::string_view(text ? text : ""));
  }
  RequestData& Set(std::string_view key, const std::string& text) {
    return Set(key, std::string_view(text));
  }
  RequestData& Set(std::string_view key, int32_t number);
  RequestData& Set(std::string_view key, int64_t number);
  RequestData& Set(std::string_view key, double number);
  RequestData& Set(std::string_view key, bool value);
  RequestData& Set(std::string_view key, const std::vector<std::string>& texts);
  RequestData& Set(std::string_view key, const std::vector<int32_t>& numbers);
  RequestData& Set(std::string_view key, const RequestData& object);
  // A JSON text read as a value (null when it is not JSON).
  RequestData& SetJson(std::string_view key, std::string_view json);
  RequestData& SetNull(std::string_view key);

  bool Empty() const;
  bool Contains(std::string_view key) const;
  std::string JSON() const;
  const nlohmann::ordered_json& Json() const;

 private:
  std::unique_ptr<nlohmann::ordered_json> _data;
};

// A named event: an event key and its attributes, each a text, a 32-bit integer, a list
// of texts, a list of 32-bit integers or an object.
class EventRequest {
 public:
  explicit EventRequest(std::string eventKey) : _eventKey(std::move(eventKey)) {}

  EventRequest& Set(std::string_view name, std::string_view text) {
    _attributes.Set(name, text);
    return *this;
  }
  EventRequest& Set(std::string_view name, const char* text) {
    _attributes.Set(name, text);
    return *this;
  }
  EventRequest& Set(std::string_view name, const std::string& text) {
    _attributes.Set(name, text);
    return *this;
  }
  EventRequest& Set(std::string_view name, int32_t number) {
    _attributes.Set(name, number);
    return *this;
  }
  EventRequest& Set(std::string_view name, const std::vector<std::string>& texts) {
    _attributes.Set(name, texts);
    return *this;
  }
  EventRequest& Set(std::string_view name, const std::vector<int32_t>& numbers) {
    _attributes.Set(name, numbers);
    return *this;
  }
  EventRequest& Set(std::string_view name, const RequestData& object) {
    _attributes.Set(name, object);
    return *this;
  }

  // A value given as JSON text (a list of objects, ...).
  EventRequest& SetJson(std::string_view name, std::string_view json) {
    _attributes.SetJson(name, json);
    return *this;
  }

  const std::string& eventKey() const { return _eventKey; }
  const RequestData& attributes() const { return _attributes; }

 private:
  std::string _eventKey;
  RequestData _attributes;
};

}  // namespace GS
