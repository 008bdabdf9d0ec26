#include "account/game_sparks_utls.h"

#include "engine/log.h"
#include "match/connection_manager.h"
#include "services/gs/client.h"
#include "services/gs/response.h"
#include "services/locator.h"

namespace GameSparksUtls {

GS::EventRequest LogEventRequestService::Create(std::string eventKey) {
  return GS::EventRequest(std::move(eventKey));
}

void LogEventRequestService::Send(const std::string& eventKey, LogEventResponseDelegate del) {
  SendRequestAndResetConnectionOnResponse(Create(eventKey), std::move(del));
}

void LogEventRequestService::Send(const GS::EventRequest& request, LogEventResponseDelegate del) {
  SendRequestAndResetConnectionOnResponse(request, std::move(del));
}

void LogEventRequestService::Send(const GS::EventRequest& request, int64_t timeoutMillis,
                                  LogEventResponseDelegate del) {
  SendRequestAndResetConnectionOnResponse(request, std::move(del), timeoutMillis);
}

void LogEventRequestService::SendRequestAndResetConnectionOnResponse(
    const GS::EventRequest& request, LogEventResponseDelegate del) {
  SendRequestAndResetConnectionOnResponse(request, std::move(del), 0);
}

void LogEventRequestService::SendRequestAndResetConnectionOnResponse(
    const GS::EventRequest& request, LogEventResponseDelegate del, int64_t timeoutMillis) {
  auto onResponse = [del = std::move(del)](const GS::Response& response) {
    ConnectionManager::ResetRequestTimeOut();
    if (del) del(response);
  };
  auto gs = services::Locator::Find<GS::Client>();
  if (!gs) {
    engine::Debug::LogWarning("GS: " + request.eventKey() + " without a client");
    onResponse(GS::Response(R"({"error":{"error":"notInitialised"}})",
                            R"({"error":"notInitialised"})", ""));
    return;
  }
  gs->Send(request, timeoutMillis, std::move(onResponse));
}

}  // namespace GameSparksUtls
