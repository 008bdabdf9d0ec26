#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "match/room_server_dto.h"
#include "services/json.h"

class BCGSData;
class ChallengeJobsQueue;
class GSData;
namespace services {
class IWebSocket;
}

// The client of one match's game room server: one web socket, the player's operations in
// a fixed envelope {"service","op","profileId","lobbyId","data"}, the server's events
// handed to the main thread through the challenge manager's job queue. The socket's own
// thread only parses a received text and queues work; everything that touches match state
// runs in those jobs.
//
// Connecting blocks the calling thread for at most five short attempts.
class TurnBasedService {
 public:
  static constexpr std::string_view URL_FORMAT = "ws://{0}:{1}";
  static constexpr int kMaxConnectAttempts = 5;
  // One connect attempt's limit: the frame loop waits for it.
  static inline double ConnectAttemptSeconds = 1.0;

  // Connects at once, on the caller's thread.
  TurnBasedService(std::string profileId, std::string lobbyId, RoomServerDTO serverData);
  ~TurnBasedService();
  TurnBasedService(const TurnBasedService&) = delete;
  TurnBasedService& operator=(const TurnBasedService&) = delete;

  std::string ProfileID;
  std::string LobbyID;
  RoomServerDTO ServerData;
  std::shared_ptr<services::IWebSocket> socket;
  std::string url;

  // Sends one envelope; `data` must be a JSON object's text. True when the socket took it.
  bool Send(std::string_view operation, std::string_view data);
  // The same with the data object itself.
  bool SendData(std::string_view operation, const Json& data);
  void CloseSocket();
  bool IsSocketAvailableAndOpen() const;
  void ForceStopRoom();

  // True only when the message had no "event" key. Queues the event's own job (for the
  // events handled here) and then the processor's.
  bool ValidateAndHandleReceieveMessage(const BCGSData& data);

  // The handlers of the events handled here (main thread).
  static void OnMsgEmojiRecieved(const GSData& data);
  static void OnMsgExpressionRecieved(const GSData& data);
  static void OnReceivedGameState(const GSData& gameState);

  // The address a room server is reached at: the address's own scheme when it names one
  // ("wss://host" gives wss://host:port), else ws://.
  static std::string MakeUrl(const RoomServerDTO& serverData);

  // A closed socket is kept a few frames, so that what was sent just before (LEAVE_GAME)
  // goes out, then closed, and let go once its closing handshake is done. Main thread.
  static void ReleaseClosedSockets(bool all);
  static size_t LingeringSocketCount();

  // The part the socket's callbacks share (defined in the source).
  struct Shared;

 private:
  void CreateNewWebSocket();
  void AddListenersToSocket();
  void ConnectWebSocket();
  void Post(std::function<void()> job) const;

  std::shared_ptr<Shared> _shared;
};
