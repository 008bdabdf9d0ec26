#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "services/gs/request_data.h"

namespace GS {
class Response;
}

namespace GameSparksUtls {

using LogEventResponseDelegate = std::function<void(const GS::Response& response)>;

// Sends the older back end's named events. Whatever the answer (a failure or the client's
// own time-out included), the connection manager's request time-out is reset first and then
// the delegate gets the answer, once, on the main thread. Without a client of the older back
// end the delegate is answered at once with {"error": "notInitialised"}.
class LogEventRequestService {
 public:
  static GS::EventRequest Create(std::string eventKey);
  static void Send(const std::string& eventKey, LogEventResponseDelegate del);
  static void Send(const GS::EventRequest& request, LogEventResponseDelegate del);
  static void Send(const GS::EventRequest& request, int64_t timeoutMillis,
                   LogEventResponseDelegate del);
  static void SendRequestAndResetConnectionOnResponse(const GS::EventRequest& request,
                                                      LogEventResponseDelegate del);
  static void SendRequestAndResetConnectionOnResponse(const GS::EventRequest& request,
                                                      LogEventResponseDelegate del,
                                                      int64_t timeoutMillis);
};

}  // namespace GameSparksUtls
