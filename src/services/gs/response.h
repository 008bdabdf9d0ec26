#pragma once

#include <string>
#include <utility>

namespace GS {

// The answer to a request of the older back end: an errors object (none on success) and
// a script-data object, with the rest of the answer (the fields of the request's type).
// The client's own failures are errors too: {"error":"timeout"} when no answer came in
// time, {"error":"connection","message":...} when the server could not be reached,
// {"error":"malformed"} when the answer could not be read. The objects are handed on as
// JSON text; data/gs_data.h reads them as data objects.
class Response {
 public:
  Response() = default;
  Response(std::string json, std::string errorsJson, std::string scriptDataJson)
      : _json(std::move(json)),
        _errors(std::move(errorsJson)),
        _scriptData(std::move(scriptDataJson)) {}

  bool HasErrors() const { return !_errors.empty(); }
  // JSON texts; empty when the answer has no such object.
  const std::string& ErrorsJson() const { return _errors; }
  const std::string& ScriptDataJson() const { return _scriptData; }
  // The whole answer.
  const std::string& JSON() const { return _json; }

 private:
  std::string _json;
  std::string _errors;
  std::string _scriptData;
};

// A message the older back end pushed (docs/backend-protocol.md 2.2).
struct Message {
  std::string type;  // "scriptMessage", "challengeDrawn", "uploadComplete", ...
  std::string messageId;
  std::string extCode;   // script messages: the extension code
  std::string dataJson;  // script messages: "data"; challenge messages: "challenge"
  std::string json;      // the whole message
};

}  // namespace GS
