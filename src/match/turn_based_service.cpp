/*
 * Keeps one room-server socket connected and turns what it reports into main-thread jobs. The
 * socket's callbacks hold a weak handle to a shared state block, so they may outlive the service,
 * and a job that needs the service checks that block's owner and closed flag first.
 * ConnectWebSocket begins a chain of attempts, the open and close jobs settle them, and a lost
 * connection ends in OnSocketLost, which may have the lobby logic resync. Received texts pass
 * through Dispatch, which queues an event's own handler and then the challenge processor's.
 * Closing moves the socket to a static list that ReleaseClosedSockets works off.
 */
#include "match/turn_based_service.h"

#include <atomic>
#include <mutex>
#include <nlohmann/json.hpp>

#include "account/json_data_fetcher.h"
#include "account/local_user_loader.h"
#include "account/rtt_service_handler.h"
#include "account/user.h"
#include "data/bcgs_data.h"
#include "data/data_error.h"
#include "data/gs_data.h"
#include "engine/log.h"
#include "engine/main_thread.h"
#include "engine/time.h"
#include "match/base_challenge_processor.h"
#include "match/challenge.h"
#include "match/challenge_manager.h"
#include "match/connection_manager.h"
#include "match/lobby_logic.h"
#include "match/match_shell.h"
#include "match/room_info.h"
#include "services/locator.h"
#include "services/websocket.h"
#include "table/t_emojies_manager.h"
#include "table/ui_game_play_manager.h"

// What the socket's callbacks share with the service. The socket thread reads only the
// constant parts and the closed flag; `owner` is read and cleared on the main thread only.
struct TurnBasedService::Shared {
  // Copied from the service before the callbacks are attached, so the socket thread can log it
  // without reaching for the owner.
  std::string url;
  // Atomic because the main thread sets it while the socket thread may be reading it. It is not
  // cleared again, so a closed service stays closed.
  std::atomic<bool> closed{false};
  // Weak: queued jobs hold this state, so a strong handle would keep the queue alive.
  std::weak_ptr<ChallengeJobsQueue> jobs;
  // The way to the main thread for a service built while no challenge manager existed.
  std::shared_ptr<engine::MainThreadQueue> mainQueue;
  // Cleared by the destructor. A job can run after the service is gone, so it must test this
  // pointer before using it.
  TurnBasedService* owner = nullptr;
  bool hadJobs = false;  // the manager's queue was given; once it is gone, work is dropped

  // Picks the queue at the moment of posting: the manager's while it lives, else the engine's main
  // queue, but that one just for a service that was given no manager's queue at construction.
  void Post(std::function<void()> job) const {
    if (auto queue = jobs.lock())
      queue->Add(std::move(job));
    else if (jobs.expired() && mainQueue && !hadJobs)
      mainQueue->Post(std::move(job));
  }
};

namespace {

// What waits for the attempt that was in flight when the service closed (CONNECT first):
// sent by whichever thread sees the socket open first, the socket's own (its open callback)
// or the main thread (before it closes the socket).
struct AfterOpen {
  // Guards texts, which the open callback and ReleaseClosedSockets can reach at the same time from
  // two threads.
  std::mutex mutex;
  std::vector<std::string> texts;

  // Whoever comes first with the socket open sends the lot and clears it under the lock, so the
  // second caller finds nothing and no text goes out twice. While the socket is not open the texts
  // stay for a later call.
  void SendIfOpen(services::IWebSocket& socket) {
    std::lock_guard<std::mutex> lock(mutex);
    if (texts.empty() || socket.ReadyState() != services::WebSocketState::Open) return;
    for (auto& text : texts) socket.Send(std::move(text));
    texts.clear();
  }
};

// A socket whose service has let go of it, together with the frames that bound the rest of its
// life.
struct Lingering {
  std::shared_ptr<services::IWebSocket> socket;
  // Null when nothing waits; the socket closes once that attempt has settled.
  std::shared_ptr<AfterOpen> afterOpen;
  // Earliest frame for the Close call. The next field is the frame at which the entry is dropped
  // even if the handshake has not finished.
  int64_t closeAtFrame = 0;
  int64_t releaseAfterFrame = 0;
  // Makes sure Close is called once, although ReleaseClosedSockets visits the entry again on later
  // calls.
  bool closing = false;
};
// A function-local static, built on first use and independent of any service, because a service's
// destructor adds its socket here. It has no lock, so it belongs to the main thread.
std::vector<Lingering>& LingeringSockets() {
  static std::vector<Lingering> sockets;
  return sockets;
}
// A closed socket is kept until its close handshake is over (or for a while at most), so
// dropping it never waits on its thread in the middle of a frame.
constexpr int64_t kCloseAfterFrames = 0;
// About ten seconds at 60 frames a second.
constexpr int64_t kLingerFrames = 600;

// Handlers of this event may close or delete the service, so a caller must recheck the shared
// state before it touches a member again.
void RaiseRequestTimeOut() {
  if (auto* cm = ConnectionManager::Instance()) cm->legacyOnRequestTimeOut.Invoke();
}

// The events handled here before the processor sees them.
enum class OwnEvent { None, GameInited, YouWereKicked, Emoji, Expression, GameState, TestResponse };

// Exact, case-sensitive match. A name not listed gives None, which leaves the message to the
// processor alone.
OwnEvent OwnEventOf(std::string_view name) {
  if (name == "GameInited") return OwnEvent::GameInited;
  if (name == "YouWereKicked") return OwnEvent::YouWereKicked;
  if (name == "receivedTEmoji") return OwnEvent::Emoji;
  if (name == "receivedExpression") return OwnEvent::Expression;
  if (name == "GAME_STATE_RECEIVED") return OwnEvent::GameState;
  if (name == "TEST_CONNECTION_RESPONSE") return OwnEvent::TestResponse;
  return OwnEvent::None;
}

// Runs as a queued job, so the manager is looked up here and may be gone by then. A missing
// challengeID is passed on as an empty string.
void OnGameInited(const GSData& data) {
  auto* manager = ChallengeManager::Instance();
  if (!manager) return;
  auto roomInfo = data.GetBCGSData("roomInfo");
  if (!roomInfo) {
    engine::Debug::LogError("Vantrel S2S GameInited without a room");
    return;
  }
  // A room that cannot be read throws DataError; catching it here ends this job with a log line
  // instead of letting the exception escape into the queue that runs it.
  try {
    auto room =
        JSONDataFetcher::JSONToRoomProp(*roomInfo, data.GetString("challengeID").value_or(""));
    manager->OnRoomAssigned(0, room);
  } catch (const DataError& e) {
    engine::Debug::LogError(std::string("Vantrel S2S GameInited room unreadable: ") + e.what());
  }
}

// Queues the jobs of one received message; any thread.
bool Dispatch(const std::shared_ptr<TurnBasedService::Shared>& shared, const BCGSData& data) {
  auto name = data.GetString("event");
  if (!name) {
    engine::Debug::Log("the message json data doesn't have an event key in it");
    return true;
  }
  // The jobs run after the caller's data has gone out of scope, so they share ownership of one
  // message object.
  auto message = std::make_shared<GSData>(data.BaseData());
  switch (OwnEventOf(*name)) {
    case OwnEvent::GameInited:
      shared->Post([message] { OnGameInited(*message); });
      break;
    case OwnEvent::YouWereKicked:
      shared->Post([] {
        if (auto* manager = ChallengeManager::Instance()) manager->OnPlayerKickedFromRoom();
      });
      break;
    case OwnEvent::Emoji:
      shared->Post([message] { TurnBasedService::OnMsgEmojiRecieved(*message); });
      break;
    case OwnEvent::Expression:
      shared->Post([message] { TurnBasedService::OnMsgExpressionRecieved(*message); });
      break;
    case OwnEvent::GameState:
      shared->Post([message] { TurnBasedService::OnReceivedGameState(*message); });
      break;
    case OwnEvent::TestResponse:
      shared->Post([] { engine::Debug::Log("Test Connection response received"); });
      break;
    case OwnEvent::None:
      break;
  }
  // Queued second, so the event's own job comes first. The processor is looked up when this job
  // runs, which means one put in place in the meantime receives the message.
  shared->Post([message] {
    if (auto* processor = ChallengeManager::Processor()) processor->OnScriptMessageBC(*message);
  });
  return false;
}

}  // namespace

// The shared block is filled in completely before the callbacks are attached and the first attempt
// starts, since from then on the socket's thread may read it.
TurnBasedService::TurnBasedService(std::string profileId, std::string lobbyId,
                                   RoomServerDTO serverData)
    : ProfileID(std::move(profileId)),
      LobbyID(std::move(lobbyId)),
      ServerData(std::move(serverData)),
      _shared(std::make_shared<Shared>()) {
  _shared->owner = this;
  if (auto* manager = ChallengeManager::Instance()) {
    _shared->jobs = manager->jobsQueue;
    // Remembered because a weak handle that has expired looks the same as one that was never set,
    // and Post treats the two cases differently.
    _shared->hadJobs = true;
  }
  _shared->mainQueue = engine::MainThread::Queue();
  CreateNewWebSocket();
  AddListenersToSocket();
  ConnectWebSocket();
}

// The owner is cleared first so that jobs still queued skip this object. CloseSocket then passes
// the socket on instead of waiting for its handshake.
TurnBasedService::~TurnBasedService() {
  _shared->owner = nullptr;
  CloseSocket();
}

std::string TurnBasedService::MakeUrl(const RoomServerDTO& serverData) {
  const std::string& address = serverData.IPAddress;
  if (address.find("://") != std::string::npos) return address + ":" + serverData.Port;
  return "ws://" + address + ":" + serverData.Port;
}

void TurnBasedService::Post(std::function<void()> job) const {
  _shared->Post(std::move(job));
}

// Without a factory the socket stays null: the service still exists, but connecting does nothing
// and sends are refused.
void TurnBasedService::CreateNewWebSocket() {
  url = MakeUrl(ServerData);
  _shared->url = url;
  auto factory = services::Locator::Find<services::IWebSocketFactory>();
  if (!factory) {
    engine::Debug::LogError("Vantrel S2S: no web-socket service");
    return;
  }
  services::WebSocketOptions options;
  // Read once per socket, so a later change of ConnectAttemptSeconds does not reach a socket that
  // already exists.
  options.connectTimeoutSeconds = ConnectAttemptSeconds;
  socket = factory->Create(url, std::move(options));
}

// The callbacks capture the shared block weakly and never the service itself, so the socket keeps
// neither alive, and a callback that comes too late simply returns.
void TurnBasedService::AddListenersToSocket() {
  if (!socket) return;
  std::weak_ptr<Shared> weak = _shared;
  services::WebSocketCallbacks callbacks;
  callbacks.onOpen = [weak] {
    auto shared = weak.lock();
    if (!shared || shared->closed) return;
    engine::Debug::Log("Vantrel S2S Socket Opened..");
    // CONNECT goes out from the main thread, like every other operation.
    shared->Post([shared] {
      // Checked again inside the job: the service may have been closed or destroyed between the
      // posting and now.
      if (shared->owner && !shared->closed) shared->owner->OnSocketOpened();
    });
  };
  callbacks.onMessage = [weak](const std::string& text) {
    auto shared = weak.lock();
    if (!shared || shared->closed) return;
    std::string error;
    auto data = BCGSData::TryParse(text, &error);
    if (!data) {
      engine::Debug::LogError("Vantrel S2S message from " + shared->url + " is not JSON (" +
                              std::to_string(text.size()) + " bytes): " + error);
      // Asks for a connection after an unreadable text. ConnectWebSocket returns at once while the
      // socket is open or an attempt is in flight, so a chain starts just when the connection is
      // already down.
      shared->Post([shared] {
        if (shared->owner && !shared->closed) shared->owner->ConnectWebSocket();
      });
      return;
    }
    engine::Debug::Log("<color=green> Message receieved from--> " + shared->url + " event--> " +
                       data->GetString("event").value_or("(none)") + " (" +
                       std::to_string(text.size()) + " bytes) </color>");
    Dispatch(shared, *data);
  };
  callbacks.onError = [](const std::string& message) {
    engine::Debug::LogWarning("Vantrel S2S Socket Error: " + message);
  };
  // Runs for a failed attempt as well as for a lost connection. OnSocketClosed has to tell them
  // apart on the main thread, because the connection state lives there.
  callbacks.onClose = [weak](uint16_t, const std::string& reason) {
    auto shared = weak.lock();
    if (!shared) return;
    engine::Debug::Log("Vantrel S2S Socket Closed : " + reason);
    shared->Post([shared] {
      // The client's own close sets this flag first, so a close report already queued at that
      // moment does not set off a resync.
      if (shared->closed) return;
      const CloseKind kind = shared->owner ? shared->owner->OnSocketClosed() : CloseKind::Lost;
      // AttemptSettled means the next attempt is already under way, so there is nothing to recover
      // yet.
      if (kind != CloseKind::AttemptSettled)
        OnSocketLost(shared, kind == CloseKind::ChainFailedDropping);
    });
  };
  socket->SetCallbacks(std::move(callbacks));
}

// Static, and keyed on the shared block instead of a service pointer, because a resync may replace
// the service while this runs. Comparing blocks also shows whether the lobby logic still uses the
// service that lost its socket.
void TurnBasedService::OnSocketLost(const std::shared_ptr<Shared>& shared, bool sendsDropped) {
  // Only the peer or the network closes a socket that still has these callbacks (the
  // client's own close puts quiet ones in their place), or a chain of attempts ended
  // without a connection: a running match reconnects and resyncs at once, or as soon as
  // the real-time channel is back.
  if (shared->closed) return;
  auto* lobbyLogic = Gameplay::LobbyLogic::Instance();
  // True just when the awaited state was to come through this same service; the late close of a
  // replaced one must not disturb the resync of its successor.
  const bool resyncing = lobbyLogic && lobbyLogic->AwaitingGameState() &&
                         lobbyLogic->TurnBasedService &&
                         lobbyLogic->TurnBasedService->_shared == shared;
  const bool inGameScene = UIGamePlayManager::Instance() != nullptr;
  // Lost again while a resync waits for the state (the challenge is cleaned up
  // meanwhile): the resync starts over.
  if (inGameScene && resyncing && lobbyLogic->MayRetryResync()) {
    engine::Debug::Log("Vantrel S2S socket closed before the game state came, resyncing again");
    // A resync needs the real-time channel. With it up the resync starts now, otherwise it is put
    // off until the channel reconnects.
    if (BrainCloud::RTTServiceHandler::IsConnected())
      lobbyLogic->Resync(false);
    else
      lobbyLogic->ListenToRTTReconnectToResync();
    return;
  }
  // The resync's ask for the state waited for a socket that never opened: given up, as
  // when the ask cannot be sent.
  if (resyncing && sendsDropped) {
    lobbyLogic->GiveUpResync();
    return;
  }
  // From here on the case is a match on screen with no resync restarted or given up above.
  if (!inGameScene) return;
  auto* manager = ChallengeManager::Instance();
  auto challenge = manager ? manager->CurrentChallenge() : nullptr;
  if (!manager || !manager->IsPlayerInsideChallenge() || !challenge ||
      challenge->Status == ChallengeStatus::Finished)
    return;
  // Another service has taken over, or none is in use, so this loss no longer concerns the match.
  if (!lobbyLogic || !lobbyLogic->TurnBasedService ||
      lobbyLogic->TurnBasedService->_shared != shared)
    return;
  if (BrainCloud::RTTServiceHandler::IsConnected()) {
    engine::Debug::Log("Vantrel S2S socket closed inside the game scene, resyncing now");
    lobbyLogic->Resync(false);
  } else {
    engine::Debug::Log(
        "Vantrel S2S socket closed inside the game scene, trying to connect RTT then the "
        "socket");
    lobbyLogic->ListenToRTTReconnectToResync();
  }
}

void TurnBasedService::ConnectWebSocket() {
  if (!socket || _connecting) return;  // an attempt in flight goes on with its chain
  engine::Debug::Log("attempting connect vantrel S2S socket : " + url);
  if (socket->ReadyState() == services::WebSocketState::Open) {
    engine::Debug::Log("Vantrel S2S ready state : " +
                       std::string(services::WebSocketStateName(socket->ReadyState())));
    return;
  }
  // Reset here and not in StartConnectAttempt, so the limit counts the attempts of one whole
  // chain.
  _connectAttempts = 0;
  StartConnectAttempt();
}

// Needs a non-null socket, which both callers have checked. The flag is set before Connect, so
// sends made from now on wait in _pending.
void TurnBasedService::StartConnectAttempt() {
  _connecting = true;
  ++_connectAttempts;
  // A socket still closing cannot connect: the attempt starts once its close has come.
  _attemptWaitsForClose = socket->ReadyState() == services::WebSocketState::Closing;
  if (!_attemptWaitsForClose) socket->Connect();
}

// Settles the attempt, then sends CONNECT and after it whatever waited. Several calls in here can
// end the service, which is why a local copy of the shared block is kept and checked after them.
void TurnBasedService::OnSocketOpened() {
  // From now on the next close counts as the loss of a connection and not as a failed attempt.
  _openSeen = true;
  const bool settled = _connecting;
  _connecting = false;
  if (settled) {
    engine::Debug::Log("Vantrel S2S ready state : " +
                       std::string(services::WebSocketStateName(socket->ReadyState())));
    // The real-time check follows every attempt, one that opened too.
    auto shared = _shared;
    // With the channel down the event is raised, and its handlers may have removed this service by
    // the time the next line runs.
    if (!BrainCloud::RTTServiceHandler::IsConnected()) RaiseRequestTimeOut();
    if (shared->owner != this || shared->closed || !socket) return;
  }
  auto shared = _shared;
  // Taken out of the member first, because a failed send below can start a new chain, and what
  // that chain should carry is then put back into _pending.
  auto pending = std::move(_pending);
  _pending.clear();
  // The room server gets CONNECT before other operations. On failure SendNow has already started a
  // new chain or raised the time-out event.
  if (!SendNow("CONNECT", Json{{"passcode", ServerData.PassCode}})) {
    if (shared->owner != this || shared->closed) return;
    // A new chain started by the failure takes them along; without one they are dropped.
    if (_connecting)
      _pending = std::move(pending);
    else if (!pending.empty())
      engine::Debug::LogWarning("Vantrel S2S: " + std::to_string(pending.size()) +
                                " operations dropped with CONNECT");
    return;
  }
  // With A, B and C waiting and B failing, A has gone out, B is lost, and C is kept for the next
  // CONNECT if a new chain began, else dropped with it.
  for (size_t i = 0; i < pending.size(); ++i) {
    const bool sent = SendNow(pending[i].first, pending[i].second);
    if (shared->owner != this || shared->closed) return;
    if (!sent) {
      // The failed one is lost like any failed send; a new chain takes the rest along.
      if (_connecting)
        _pending.assign(std::make_move_iterator(pending.begin() + i + 1),
                        std::make_move_iterator(pending.end()));
      return;
    }
  }
}

// Sorts a close by what came before it: an open connection, an attempt in flight, or neither. The
// order of the tests matters, since an attempt may already be waiting while the old connection's
// close is still on its way.
TurnBasedService::CloseKind TurnBasedService::OnSocketClosed() {
  if (_openSeen) {
    // The open connection's own close; an attempt started since then settles by itself.
    _openSeen = false;
    // The close this attempt was waiting for has now arrived, so the Connect that
    // StartConnectAttempt held back can be made.
    if (_connecting && _attemptWaitsForClose) {
      _attemptWaitsForClose = false;
      socket->Connect();
    }
    return CloseKind::Lost;
  }
  if (!_connecting) return CloseKind::Lost;
  _connecting = false;
  const bool realTime = BrainCloud::RTTServiceHandler::IsConnected();
  // With a limit of 5, the failures of attempts 1 to 4 each start another and the fifth ends the
  // chain. A real-time channel that is down ends it after whichever attempt finds it so.
  if (realTime && socket && _connectAttempts < kMaxConnectAttempts) {
    StartConnectAttempt();
    return CloseKind::AttemptSettled;
  }
  engine::Debug::Log("Vantrel S2S ready state : " +
                     std::string(services::WebSocketStateName(
                         socket ? socket->ReadyState() : services::WebSocketState::Closed)));
  // Noted before the list is cleared, since the returned kind depends on it.
  const bool dropping = !_pending.empty();
  if (dropping) {
    engine::Debug::LogWarning("Vantrel S2S: the socket did not open, " +
                              std::to_string(_pending.size()) + " operations dropped");
    _pending.clear();
  }
  // Raised after the state is settled. Its handlers may delete the service, so from here on just
  // local values are read.
  if (!realTime) RaiseRequestTimeOut();
  return dropping ? CloseKind::ChainFailedDropping : CloseKind::ChainFailed;
}

// The last parse argument turns exceptions off: malformed text yields a discarded value, which is
// refused here along with arrays, strings and numbers.
bool TurnBasedService::Send(std::string_view operation, std::string_view data) {
  Json parsed = Json::parse(data.begin(), data.end(), nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    engine::Debug::LogError("Vantrel S2S " + std::string(operation) +
                            ": data is not a JSON object");
    return false;
  }
  return SendData(operation, parsed);
}

bool TurnBasedService::SendData(std::string_view operation, const Json& data) {
  if (!socket) {
    engine::Debug::Log("can't send any messages, socket is null!");
    return false;
  }
  // While an attempt is in flight true means accepted, not sent. With a limit of 32, the 33rd
  // waiting operation is refused and the earlier ones stay.
  if (_connecting) {
    // Goes out after CONNECT once the attempt opens; dropped if the chain never does.
    if (_pending.size() >= kMaxPendingSends) {
      engine::Debug::LogError("Vantrel S2S could not send " + std::string(operation) +
                              ": too many operations wait for the socket");
      return false;
    }
    engine::Debug::Log("Vantrel S2S " + std::string(operation) + " waits for the socket to open");
    // The data is copied, since the caller's object need not live until the socket opens.
    _pending.emplace_back(std::string(operation), data);
    return true;
  }
  // With no attempt in flight the send is tried even on a closed socket. Its failure may start a
  // new chain, but this operation is not kept for it.
  return SendNow(operation, data);
}

// An empty profile id is filled in from the local user at the first envelope made once that user
// is loaded, and is kept after that.
std::string TurnBasedService::Envelope(std::string_view operation, const Json& data) {
  if (ProfileID.empty() && LocalUserLoader::User) ProfileID = LocalUserLoader::User->ID;
  Json envelope = Json::object();
  envelope["service"] = "TurnBased";
  envelope["op"] = std::string(operation);
  envelope["profileId"] = ProfileID;
  envelope["lobbyId"] = LobbyID;
  envelope["data"] = data;
  // The replace handler swaps invalid UTF-8 for the replacement character; the default handler
  // would throw on it.
  return envelope.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool TurnBasedService::SendNow(std::string_view operation, const Json& data) {
  std::string text = Envelope(operation, data);
  // Taken before the move below, after which the text's length can no longer be relied on.
  const size_t size = text.size();
  if (socket->Send(std::move(text))) {
    engine::Debug::Log("Vantrel S2S sent " + std::string(operation) + " (" + std::to_string(size) +
                       " bytes)");
    return true;
  }
  engine::Debug::LogError("Vantrel S2S could not send " + std::string(operation));
  // Tries to recover but does not resend. The time-out event may delete the service, so nothing of
  // it is touched afterwards.
  if (BrainCloud::RTTServiceHandler::IsConnected())
    ConnectWebSocket();
  else
    RaiseRequestTimeOut();
  return false;
}

// Can be called twice, as when an explicit close is followed by the destructor: the second call
// finds no socket and returns. The closed flag goes up first, so callbacks and queued jobs stop
// acting for the service.
void TurnBasedService::CloseSocket() {
  _shared->closed = true;
  // What waited for the attempt in flight (LEAVE_GAME just before the close, say) still
  // goes out if that attempt opens.
  std::shared_ptr<AfterOpen> afterOpen;
  if (socket && _connecting && !_pending.empty()) {
    afterOpen = std::make_shared<AfterOpen>();
    // The envelopes are built now because the service, with its ids and pass code, may be gone
    // when the socket opens. CONNECT stays in front.
    afterOpen->texts.push_back(Envelope("CONNECT", Json{{"passcode", ServerData.PassCode}}));
    for (const auto& [operation, data] : _pending)
      afterOpen->texts.push_back(Envelope(operation, data));
    engine::Debug::Log("Vantrel S2S: " + std::to_string(_pending.size()) +
                       " operations go out if the closing socket opens");
  }
  _connecting = false;
  _attemptWaitsForClose = false;
  _pending.clear();
  if (!socket) return;
  auto closing = std::move(socket);
  socket.reset();
  services::WebSocketCallbacks quiet;
  if (afterOpen) {
    // Weak because the callback is stored in the socket itself; a strong handle would be a cycle
    // that keeps the socket alive.
    std::weak_ptr<services::IWebSocket> weakSocket = closing;
    quiet.onOpen = [weakSocket, afterOpen] {
      if (auto s = weakSocket.lock()) afterOpen->SendIfOpen(*s);
    };
  }
  quiet.onClose = [](uint16_t, const std::string& reason) {
    engine::Debug::Log("Vantrel S2S Socket Closed : " + reason);
  };
  // Replaces the service's callbacks, so the close made later by ReleaseClosedSockets is logged
  // and not taken for a loss.
  closing->SetCallbacks(std::move(quiet));
  // A socket handed over at frame 1000 may be closed from frame 1000 on and is dropped at frame
  // 1600 at the latest, provided ReleaseClosedSockets keeps being called.
  const int64_t frame = engine::Time::frameCount();
  LingeringSockets().push_back(
      {std::move(closing), std::move(afterOpen), frame + kCloseAfterFrames, frame + kLingerFrames});
}

// Has to be called repeatedly, as one pass starts a close and a later one finds it finished.
// Passing all drops the entries at the end of this pass, whatever their state.
void TurnBasedService::ReleaseClosedSockets(bool all) {
  auto& sockets = LingeringSockets();
  const int64_t frame = engine::Time::frameCount();
  for (auto& l : sockets) {
    if (l.afterOpen) {
      // The attempt has not settled, so closing now would lose the waiting texts. The frame limit
      // below still applies to this entry.
      if (l.socket->ReadyState() == services::WebSocketState::Connecting) continue;
      // The socket may be open before its open callback has run, so the texts are tried here too,
      // ahead of the Close below.
      l.afterOpen->SendIfOpen(*l.socket);
      l.afterOpen.reset();
    }
    if (!l.closing && frame >= l.closeAtFrame) {
      l.closing = true;
      l.socket->Close();
    }
  }
  std::erase_if(sockets, [&](const Lingering& l) {
    return all || frame >= l.releaseAfterFrame ||
           (l.closing && l.socket->ReadyState() == services::WebSocketState::Closed);
  });
}

size_t TurnBasedService::LingeringSocketCount() {
  return LingeringSockets().size();
}

// Open describes the socket alone: CONNECT goes out in a later job, so it may not have been sent
// yet.
bool TurnBasedService::IsSocketAvailableAndOpen() const {
  return socket && socket->ReadyState() == services::WebSocketState::Open;
}

void TurnBasedService::ForceStopRoom() {
  SendData("FORCE_STOP_ROOM", Json::object());
}

// Takes the same path as a text from the socket, so the handlers are queued and have not run when
// this returns.
bool TurnBasedService::ValidateAndHandleReceieveMessage(const BCGSData& data) {
  return Dispatch(_shared, data);
}

// All three indexes must be present and readable as integers; otherwise the emoji is dropped with
// a warning.
void TurnBasedService::OnMsgEmojiRecieved(const GSData& data) {
  auto emoji = data.GetInt("emojiIndex");
  auto sender = data.GetInt("senderIndex");
  auto target = data.GetInt("targetIndex");
  if (!data.ContainsKey("emojiIndex") || !data.ContainsKey("senderIndex") ||
      !data.ContainsKey("targetIndex") || !emoji || !sender || !target) {
    engine::Debug::LogWarning("Vantrel S2S thrown emoji without its indexes, dropped");
    return;
  }
  if (auto* emojis = TEmojiesManager::Instance())
    emojis->CheckEmojiQueue(*emoji, *sender, *target, -1);
}

void TurnBasedService::OnMsgExpressionRecieved(const GSData& data) {
  auto id = data.GetString("expressionID");
  auto sender = data.GetInt("senderIndex");
  if (!id || !data.ContainsKey("senderIndex") || !sender) {
    engine::Debug::LogWarning("Vantrel S2S expression without its id or sender, dropped");
    return;
  }
  if (auto* manager = ChallengeManager::Instance())
    manager->ExpressionReceived.Invoke(*id, *sender);
}

// Takes the answer to a resync: tells the lobby logic it has come, rebuilds the challenge, then
// shows the loading screen and loads the scene.
void TurnBasedService::OnReceivedGameState(const GSData& gameState) {
  auto* lobbyLogic = Gameplay::LobbyLogic::Instance();
  if (lobbyLogic) {
    // Done before anything that can return early, so the pending resume call does not fire once
    // the state has arrived.
    lobbyLogic->CancelInvoke("ResumeResync");
    lobbyLogic->OnGameStateReceived();
  }
  auto* manager = ChallengeManager::Instance();
  if (!manager) return;
  auto challenge = manager->FetchResyncedChallenge(gameState);
  if (!challenge) return;
  // The match ended while the player was away: leave the room and clean up without loading the
  // scene. The leave is sent before the cleanup.
  if (challenge->Status == ChallengeStatus::Finished) {
    if (lobbyLogic) lobbyLogic->SendLeaveGame(false, true);
    manager->CleanUpChallnenge();
    return;
  }
  MatchShell::UpdateVsScreen(VsTransitions::GameLoaded, challenge->RoomInfo(),
                             "VS_TITLE_" + std::string(EnumToString(challenge->Type)));
  if (challenge->Status != ChallengeStatus::Bidding &&
      challenge->Status != ChallengeStatus::Playing && challenge->Type == GameType::leagues)
    MatchShell::ResetLeaguesMatchmaking();
  // Comes last, once the versus screen has been told of the loaded game.
  manager->LoadGameScene();
}
