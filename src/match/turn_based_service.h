#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
// Connecting never waits: it is a chain of at most five attempts, one at a time, each
// started on the main thread and settled there (open, or failed) by a job; the real-time
// channel is checked after every attempt and a channel that is down ends the chain. What
// is sent while an attempt is in flight waits and goes out, in order, right after CONNECT.
class TurnBasedService {
 public:
  static constexpr std::string_view URL_FORMAT = "ws://{0}:{1}";
  static constexpr int kMaxConnectAttempts = 5;
  // The most operations kept while the socket connects; more are refused.
  static constexpr size_t kMaxPendingSends = 32;
  // One connect attempt's limit, kept by the socket's own timer.
  static inline double ConnectAttemptSeconds = 1.0;

  // Starts connecting and returns at once.
  TurnBasedService(std::string profileId, std::string lobbyId, RoomServerDTO serverData);
  ~TurnBasedService();
  TurnBasedService(const TurnBasedService&) = delete;
  TurnBasedService& operator=(const TurnBasedService&) = delete;

  std::string ProfileID;
  std::string LobbyID;
  RoomServerDTO ServerData;
  std::shared_ptr<services::IWebSocket> socket;
  std::string url;

  // Sends one envelope; `data` must be a JSON object's text. True when the socket took it,
  // or kept it to send once open (while an attempt is in flight).
  bool Send(std::string_view operation, std::string_view data);
  // The same with the data object itself.
  bool SendData(std::string_view operation, const Json& data);
  void CloseSocket();
  bool IsSocketAvailableAndOpen() const;
  // A connect attempt is in flight (main thread).
  bool IsConnecting() const { return _connecting; }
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
  // Starts a chain of attempts unless the socket is open or an attempt is in flight.
  void ConnectWebSocket();
  void StartConnectAttempt();
  // What a close job found: the end of an attempt whose chain goes on, the end of a chain
  // that never opened (with or without operations that waited for it), or the loss of an
  // open connection.
  enum class CloseKind { AttemptSettled, ChainFailed, ChainFailedDropping, Lost };
  // The jobs of the socket's open and close (main thread).
  void OnSocketOpened();
  CloseKind OnSocketClosed();
  // After a chain that failed or a lost connection: a running match resyncs. The service
  // may be gone when it returns.
  static void OnSocketLost(const std::shared_ptr<Shared>& shared, bool sendsDropped);
  bool SendNow(std::string_view operation, const Json& data);
  std::string Envelope(std::string_view operation, const Json& data);
  void Post(std::function<void()> job) const;

  std::shared_ptr<Shared> _shared;
  // Main thread only.
  int _connectAttempts = 0;            // attempts made by the current chain
  bool _connecting = false;            // an attempt is in flight
  bool _attemptWaitsForClose = false;  // it starts once the last connection's close came
  bool _openSeen = false;              // the socket opened and its close has not come yet
  std::vector<std::pair<std::string, Json>> _pending;  // sent while connecting
};
