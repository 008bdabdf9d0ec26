/*
 * Sends JSON requests through a transport, matches each reply to its callback by request id, and
 * passes messages pushed over a web socket to listeners. SendRequest files a pending entry that is
 * ended by the reply in Deliver, by the deadline checked in Tick, or by destruction of the client.
 * A successful authentication stores the session, tells the listeners and opens the message
 * socket, which is reopened after a delay when it closes. The state lives in a shared Impl that
 * outside callbacks hold only weakly. User code may destroy the client from inside a callback, so
 * `alive` is checked before work goes on.
 */
#include "services/gs/client.h"

#include <exception>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/main_thread.h"
#include "services/cloud/backend_common.h"
#include "services/websocket.h"

namespace GS {

using ojson = nlohmann::ordered_json;

namespace {

// A text field of a peer's object; empty when it is missing or holds anything but text
// (json::value would throw on another kind).
std::string TextOf(const ojson& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

constexpr std::string_view kLog = "GS: ";

using services::backend_common::Dump;
using services::backend_common::EngineNow;
using services::backend_common::Invoke;

// An answer the client makes up when the server's is missing or unreadable.
Response Failure(const std::string& requestId, ojson error) {
  ojson body;
  body["requestId"] = requestId;
  body["error"] = error;
  return Response(Dump(body), Dump(error), "");
}

}  // namespace

// Owned by the Client through a shared pointer. The update hook, the transport's reply and the
// socket events lock a weak pointer, so this state may outlive the Client for the length of one
// callback, with `alive` already false.
struct Client::Impl : std::enable_shared_from_this<Client::Impl> {
  std::shared_ptr<ITransport> transport;
  std::shared_ptr<engine::MainThreadQueue> queue;
  ClientSettings settings;
  bool initialized = false;
  bool alive = true;
  // Used for requests that bring no timeout of their own; kept above zero by the constructor and
  // the setter.
  double timeoutSeconds = 15;
  int64_t nextRequest = 1;
  // An empty session means not signed in: no message socket is reopened then, and IsAuthenticated
  // is false.
  std::string session, userId;

  // One request awaiting its reply. `deadline` is in engine seconds, `cancel` stays empty until
  // the transport has returned it, and `what` is only the label for the log.
  struct Pending {
    double deadline;
    ResponseCallback onResponse;
    std::function<void()> cancel;
    std::string what;
    bool authentication;
  };
  // Keyed by request id. The entry is the right to answer: once it is gone, a late or repeated
  // reply is ignored.
  std::map<std::string, Pending> pending;
  // Answers that need no server, put off to a tick so that the callback does not run inside the
  // call that asked.
  services::backend_common::LaterCalls later;

  // One registration of any kind; only the callback matching `kind` is filled in.
  struct Listener {
    int id;
    enum class Kind { Authenticated, Message, Disconnected } kind;
    std::string type, extCode;  // Message: the type; extCode empty: every code
    AuthenticatedCallback onAuthenticated;
    MessageCallback onMessage;
    DisconnectedCallback onDisconnected;
    bool removed = false;
  };
  std::vector<std::shared_ptr<Listener>> listeners;
  int nextListener = 1;

  // The message socket.
  std::shared_ptr<services::IWebSocket> socket;
  // Raised on every open and close. Socket events carry the number they were made under and are
  // dropped when it has moved on.
  uint64_t generation = 0;
  // True only after the open event has been handled, not while the socket is still connecting.
  bool socketOpen = false;
  // Engine time of the next attempt to reopen the message socket; negative when none is planned.
  double reconnectAt = -1;

  // Walks a copy that shares ownership of the listeners. One added during the walk waits for the
  // next event, and one removed during it is skipped through its flag, since the copy still holds
  // it. The walk ends as soon as a listener destroys the client.
  template <class F>
  void ForEachListener(Listener::Kind kind, F&& fn) {
    auto copy = listeners;  // listeners may add or remove listeners
    for (auto& l : copy) {
      if (l->removed || l->kind != kind) continue;
      fn(*l);
      if (!alive) return;
    }
  }

  // Runs once per engine update: overdue requests first, then put-off answers, then a due
  // reconnect. Both helpers can run user callbacks, so a false from either ends the tick at once.
  void Tick() {
    const double now = EngineNow();
    auto expired = [](const std::string& id, const Pending& p) {
      Invoke(kLog, p.onResponse, Failure(id, ojson{{"error", "timeout"}}));
    };
    if (!services::backend_common::ExpirePending(pending, now, kLog, alive, expired)) return;
    if (!later.RunDue(kLog, alive)) return;
    if (reconnectAt >= 0 && now >= reconnectAt) {
      // Cleared before opening, so one plan leads to one attempt; a further close plans the next.
      reconnectAt = -1;
      // A Disconnected listener may call Reset, and MessagesClosed still sets the time afterwards.
      // This test keeps that leftover plan from opening a socket without a session.
      if (!session.empty()) OpenMessages();
    }
  }

  // Ends a request with the transport's reply. No reply, unreadable JSON and JSON that is not an
  // object become the made-up errors "connection" and "malformed", so the callback gets a Response
  // in these cases too.
  void Deliver(const std::string& id, const Reply& reply) {
    auto it = pending.find(id);
    if (it == pending.end()) return;
    // Taken out of the map before any user code runs: the callback may send new requests, and a
    // second reply must find nothing.
    Pending p = std::move(it->second);
    pending.erase(it);
    if (!reply.answered) {
      engine::Debug::LogWarning(std::string(kLog) + p.what + ": no answer (" +
                                reply.transportError + ")");
      Invoke(kLog, p.onResponse,
             Failure(id, ojson{{"error", "connection"}, {"message", reply.transportError}}));
      return;
    }
    auto j = ojson::parse(reply.body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      engine::Debug::LogWarning(std::string(kLog) + p.what + ": malformed answer (HTTP " +
                                std::to_string(reply.httpStatus) + ")");
      Invoke(kLog, p.onResponse, Failure(id, ojson{{"error", "malformed"}}));
      return;
    }
    // Each stays empty when the field is missing or null, and empty errors are what counts as
    // success below.
    std::string errors, scriptData;
    if (auto e = j.find("error"); e != j.end() && !e->is_null()) errors = Dump(*e);
    if (auto s = j.find("scriptData"); s != j.end() && !s->is_null()) scriptData = Dump(*s);
    if (!errors.empty()) engine::Debug::Log(std::string(kLog) + p.what + " answered with errors");
    // Signing in comes before the request's own callback, which therefore already sees the session
    // and user id.
    if (p.authentication && errors.empty()) SignedIn(j);
    // An Authenticated listener may have destroyed the client; the request's callback is then not
    // called.
    if (!alive) return;
    Invoke(kLog, p.onResponse, Response(reply.body, std::move(errors), std::move(scriptData)));
  }

  // Without a text authToken nothing changes, and an earlier session stays in force. Listeners
  // hear of the sign-in before the message socket is opened.
  void SignedIn(const ojson& answer) {
    auto token = answer.find("authToken");
    if (token == answer.end() || !token->is_string()) return;
    session = token->get<std::string>();
    userId = TextOf(answer, "userId");
    engine::Debug::Log(std::string(kLog) + "signed in");
    ForEachListener(Listener::Kind::Authenticated,
                    [&](Listener& l) { Invoke(kLog, l.onAuthenticated, userId); });
    if (alive) OpenMessages();
  }

  // Ends the socket and any planned reconnect; calling it with no socket open does no harm.
  // Disconnected listeners are not told, since this close is the client's own.
  void CloseMessages() {
    // Events of the old socket may already wait in the queue. The new number makes them miss the
    // test in OpenMessages.
    ++generation;
    socketOpen = false;
    reconnectAt = -1;
    if (socket) {
      // Callbacks are taken off before Close, so this close does not come back as a dropped
      // connection.
      socket->SetCallbacks({});
      socket->Close(services::WebSocketCloseCodes::kNormal, "closed by the client");
    }
    socket.reset();
  }

  // Replaces any earlier socket with one for the current session. The transport may be absent or
  // return no socket; then nothing is opened and no retry is planned.
  void OpenMessages() {
    CloseMessages();
    socket = transport ? transport->OpenMessages(session) : nullptr;
    if (!socket) return;
    // Read after CloseMessages has raised it, so it belongs to the new socket.
    const uint64_t gen = generation;
    std::weak_ptr<Impl> weak = shared_from_this();
    // Moves each socket event to the main-thread queue and tests the generation when it runs, not
    // when it is posted. If a message of generation 3 is waiting when Reset raises the number to
    // 4, it is dropped.
    auto post = [weak, gen, q = queue](std::function<void(Impl&)> fn) {
      q->Post([weak, gen, fn = std::move(fn)] {
        if (auto self = weak.lock(); self && self->generation == gen) fn(*self);
      });
    };
    services::WebSocketCallbacks cb;
    cb.onOpen = [post] { post([](Impl& self) { self.socketOpen = true; }); };
    cb.onMessage = [post](const std::string& text) {
      post([text](Impl& self) { self.Dispatch(text); });
    };
    cb.onClose = [post](uint16_t code, const std::string& reason) {
      post([code, reason](Impl& self) { self.MessagesClosed(code, reason); });
    };
    // The callbacks are in place before Connect, so even an immediate event is not missed.
    socket->SetCallbacks(std::move(cb));
    socket->Connect();
  }

  // Handles a close the client did not ask for. Losing an open connection tells the listeners, a
  // failed attempt is only logged, and both plan a retry while signed in.
  void MessagesClosed(uint16_t code, const std::string& reason) {
    // Read before the flag is cleared; it tells a dropped connection from one that was not
    // established.
    const bool wasOpen = socketOpen;
    socket.reset();
    ++generation;
    socketOpen = false;
    if (session.empty()) return;
    const std::string why = reason.empty() ? "closed (" + std::to_string(code) + ")" : reason;
    if (wasOpen) {
      engine::Debug::LogWarning(std::string(kLog) + "message socket dropped: " + why);
      ForEachListener(Listener::Kind::Disconnected,
                      [&](Listener& l) { Invoke(kLog, l.onDisconnected, why); });
    } else {
      engine::Debug::Log(std::string(kLog) + "message socket could not connect: " + why);
    }
    // With reconnectSeconds 5, a close at engine time 100 is retried on the first tick at or after
    // 105.
    if (alive) reconnectAt = EngineNow() + settings.reconnectSeconds;
  }

  // Turns one socket text into a Message and offers it to the listeners of its type. Text that is
  // not an object with a text "type" is logged and dropped.
  void Dispatch(const std::string& text) {
    auto j = ojson::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("type") || !j["type"].is_string()) {
      engine::Debug::LogWarning(std::string(kLog) + "a message that is not a message object");
      return;
    }
    Message m;
    m.type = j["type"].get<std::string>();
    m.json = text;
    m.messageId = TextOf(j, "messageId");
    m.extCode = TextOf(j, "extCode");
    // The payload is the first of the two that is present and not null, so "data" wins over
    // "challenge"; with neither, dataJson stays as Message made it.
    for (const char* key : {"data", "challenge"}) {
      if (auto d = j.find(key); d != j.end() && !d->is_null()) {
        m.dataJson = Dump(*d);
        break;
      }
    }
    ForEachListener(Listener::Kind::Message, [&](Listener& l) {
      if (l.type != m.type) return;
      // A listener without a code takes every message of its type; one with a code needs an exact
      // match.
      if (!l.extCode.empty() && l.extCode != m.extCode) return;
      Invoke(kLog, l.onMessage, m);
    });
  }

  // Numbers start at 1, are not reused and are shared by all kinds, so RemoveListener needs only
  // the number.
  int Add(std::shared_ptr<Listener> l) {
    l->id = nextListener++;
    listeners.push_back(l);
    return l->id;
  }
};

// Only prepares the state; the transport gets its endpoint in Initialize.
Client::Client(engine::Engine& engine, std::shared_ptr<ITransport> transport,
               ClientSettings settings)
    : _impl(std::make_shared<Impl>()) {
  _impl->transport = std::move(transport);
  _impl->queue = engine.mainThreadQueue();
  // Read before the settings are moved away. A zero or negative timeout falls back to 15 seconds,
  // while Settings() goes on showing the value as given.
  _impl->timeoutSeconds = settings.timeoutSeconds > 0 ? settings.timeoutSeconds : 15;
  _impl->settings = std::move(settings);
  std::weak_ptr<Impl> weak = _impl;
  // The hook holds the state weakly and does nothing once the client is gone.
  engine.AddUpdateHook([weak] {
    if (auto impl = weak.lock()) impl->Tick();
  });
}

// Requests in flight are cancelled and their callbacks dropped without being called, as are the
// put-off answers. `alive` goes first, so a tick or delivery now running on the stack stops when
// it regains control.
Client::~Client() {
  _impl->alive = false;
  _impl->CloseMessages();
  for (auto& [id, p] : _impl->pending)
    if (p.cancel) p.cancel();
  _impl->pending.clear();
  _impl->later.Clear();
}

void Client::Initialize() {
  Initialize(_impl->settings.serverUrl, _impl->settings.secretKey);
}

// Trailing slashes are removed, so "host/api//" becomes "host/api" and a text of slashes alone
// counts as no server. That failure also ends an earlier initialisation, though the transport
// keeps the endpoint it had.
void Client::Initialize(std::string serverUrl, std::string secretKey) {
  while (!serverUrl.empty() && serverUrl.back() == '/') serverUrl.pop_back();
  if (serverUrl.empty()) {
    _impl->initialized = false;
    engine::Debug::LogError(std::string(kLog) + "cannot initialise without a server");
    return;
  }
  if (_impl->transport) _impl->transport->Configure(Endpoint{serverUrl, std::move(secretKey)});
  _impl->initialized = true;
  engine::Debug::Log(std::string(kLog) + "initialised at " + serverUrl);
}

bool Client::IsInitialized() const {
  return _impl->initialized;
}
const ClientSettings& Client::Settings() const {
  return _impl->settings;
}
double Client::DefaultTimeoutSeconds() const {
  return _impl->timeoutSeconds;
}
// Zero and negative values are ignored. Requests already sent keep the deadline worked out when
// they were sent.
void Client::SetDefaultTimeoutSeconds(double seconds) {
  if (seconds > 0) _impl->timeoutSeconds = seconds;
}

// The path all request methods share. It files the pending entry, sends the packet and leaves the
// answer to Deliver or Tick.
void Client::SendRequest(std::string_view type, const RequestData& fields, int64_t timeoutMillis,
                         ResponseCallback onResponse) {
  const std::string id = std::to_string(_impl->nextRequest++);
  std::string what = std::string(type);
  // Adds the event key to the log label, for example "event LOGIN"; the type sent to the server is
  // unaffected.
  if (type == "event" && fields.Json().contains("eventKey") &&
      fields.Json()["eventKey"].is_string())
    what += " " + fields.Json()["eventKey"].get<std::string>();
  if (!_impl->initialized || !_impl->transport) {
    engine::Debug::LogWarning(std::string(kLog) + what + ": the client is not initialised");
    // The failure is answered from a later tick, so the caller can finish its own work before the
    // callback runs.
    _impl->later.Add([id, onResponse = std::move(onResponse)] {
      Invoke(kLog, onResponse, Failure(id, ojson{{"error", "notInitialised"}}));
    });
    return;
  }
  ojson body;
  body["type"] = std::string(type);
  body["requestId"] = id;
  // The ordered JSON keeps type and requestId in front and the request's own fields behind them.
  for (const auto& [k, v] : fields.Json().items()) body[k] = v;

  Packet packet;
  packet.requestId = id;
  packet.type = std::string(type);
  packet.body = Dump(body);
  packet.session = _impl->session;
  // 2500 milliseconds become 2.5 seconds; zero or less means the client's default.
  const double timeout = timeoutMillis > 0 ? double(timeoutMillis) / 1000.0 : _impl->timeoutSeconds;
  packet.timeoutSeconds = timeout;

  Impl::Pending p;
  p.deadline = EngineNow() + timeout;
  p.onResponse = std::move(onResponse);
  p.what = what;
  // Only answers to these two types are searched for a session.
  p.authentication = type == "authentication" || type == "deviceAuthentication";
  // Filed before Send, because the transport may reply from inside that call and Deliver needs the
  // entry.
  _impl->pending.emplace(id, std::move(p));
  std::weak_ptr<Impl> weak = _impl;
  auto cancel = _impl->transport->Send(packet, [weak, id](const Reply& reply) {
    if (auto impl = weak.lock()) impl->Deliver(id, reply);
  });
  // Looked up again because the request may already be answered and erased; the cancel function is
  // then of no use and is dropped.
  if (auto it = _impl->pending.find(id); it != _impl->pending.end())
    it->second.cancel = std::move(cancel);
}

// The 0 stands for the default timeout.
void Client::Send(const EventRequest& request, ResponseCallback onResponse) {
  Send(request, 0, std::move(onResponse));
}

void Client::Send(const EventRequest& request, int64_t timeoutMillis, ResponseCallback onResponse) {
  RequestData fields;
  fields.Set("eventKey", request.eventKey());
  fields.Set("attributes", request.attributes());
  SendRequest("event", fields, timeoutMillis, std::move(onResponse));
}

void Client::Authenticate(std::string_view userName, std::string_view password,
                          const RequestData& scriptData, ResponseCallback onResponse) {
  RequestData fields;
  fields.Set("userName", userName).Set("password", password);
  // An empty object is left out of the request here; JoinChallenge sends its script data even when
  // empty.
  if (!scriptData.Empty()) fields.Set("scriptData", scriptData);
  SendRequest("authentication", fields, 0, std::move(onResponse));
}

void Client::DeviceAuthenticate(std::string_view deviceId, std::string_view deviceOS,
                                ResponseCallback onResponse) {
  RequestData fields;
  fields.Set("deviceId", deviceId).Set("deviceOS", deviceOS);
  SendRequest("deviceAuthentication", fields, 0, std::move(onResponse));
}

void Client::ListChallenges(std::string_view shortCode, std::string_view state, int32_t entryCount,
                            int32_t offset, ResponseCallback onResponse) {
  RequestData fields;
  fields.Set("shortCode", shortCode)
      .Set("state", state)
      .Set("entryCount", entryCount)
      .Set("offset", offset);
  SendRequest("listChallenge", fields, 0, std::move(onResponse));
}

void Client::JoinChallenge(std::string_view challengeInstanceId, const RequestData& scriptData,
                           ResponseCallback onResponse) {
  RequestData fields;
  fields.Set("challengeInstanceId", challengeInstanceId).Set("scriptData", scriptData);
  SendRequest("joinChallenge", fields, 0, std::move(onResponse));
}

void Client::RegisterPush(std::string_view deviceOS, std::string_view pushId,
                          ResponseCallback onResponse) {
  RequestData fields;
  fields.Set("deviceOS", deviceOS).Set("pushId", pushId);
  SendRequest("pushRegistration", fields, 0, std::move(onResponse));
}

void Client::BuyVirtualGoods(std::string_view currencyShortCode, std::string_view shortCode,
                             int32_t quantity, const RequestData& scriptData,
                             ResponseCallback onResponse) {
  RequestData fields;
  fields.Set("currencyShortCode", currencyShortCode)
      .Set("shortCode", shortCode)
      .Set("quantity", quantity);
  if (!scriptData.Empty()) fields.Set("scriptData", scriptData);
  SendRequest("buyVirtualGoods", fields, 0, std::move(onResponse));
}

void Client::GetUploadUrl(const RequestData& uploadData, ResponseCallback onResponse) {
  RequestData fields;
  fields.Set("uploadData", uploadData);
  SendRequest("getUploadUrl", fields, 0, std::move(onResponse));
}

// Tells whether a session is held; the server is not asked whether it still accepts it.
bool Client::IsAuthenticated() const {
  return !_impl->session.empty();
}
const std::string& Client::UserId() const {
  return _impl->userId;
}

// Called on each later sign-in; one that has already happened is not repeated for a new listener.
int Client::AddAuthenticatedListener(AuthenticatedCallback listener) {
  auto l = std::make_shared<Impl::Listener>();
  l->kind = Impl::Listener::Kind::Authenticated;
  l->onAuthenticated = std::move(listener);
  return _impl->Add(std::move(l));
}

// Forgets the session without telling the server or the Disconnected listeners. Listeners stay
// registered and requests in flight are still answered; new requests carry an empty session.
void Client::Reset() {
  _impl->CloseMessages();
  _impl->session.clear();
  _impl->userId.clear();
}

// The empty code subscribes to script messages of every code.
int Client::AddScriptMessageListener(MessageCallback listener) {
  return AddScriptMessageListener(std::string(), std::move(listener));
}

int Client::AddScriptMessageListener(std::string extCode, MessageCallback listener) {
  auto l = std::make_shared<Impl::Listener>();
  l->kind = Impl::Listener::Kind::Message;
  l->type = "scriptMessage";
  l->extCode = std::move(extCode);
  l->onMessage = std::move(listener);
  return _impl->Add(std::move(l));
}

// Leaves the code empty, so messages of this type arrive whatever their extCode.
int Client::AddMessageListener(std::string type, MessageCallback listener) {
  auto l = std::make_shared<Impl::Listener>();
  l->kind = Impl::Listener::Kind::Message;
  l->type = std::move(type);
  l->onMessage = std::move(listener);
  return _impl->Add(std::move(l));
}

// Called when an open message socket drops, not for a failed attempt to connect or a close made by
// Reset.
int Client::AddDisconnectedListener(DisconnectedCallback listener) {
  auto l = std::make_shared<Impl::Listener>();
  l->kind = Impl::Listener::Kind::Disconnected;
  l->onDisconnected = std::move(listener);
  return _impl->Add(std::move(l));
}

// An unknown number is ignored. The flag is set as well as the entry erased, because a walk in
// progress works on its own copy and would otherwise still call the listener.
void Client::RemoveListener(int id) {
  auto& ls = _impl->listeners;
  for (auto it = ls.begin(); it != ls.end(); ++it) {
    if ((*it)->id == id) {
      (*it)->removed = true;
      ls.erase(it);
      return;
    }
  }
}

bool Client::MessagesConnected() const {
  return _impl->socketOpen;
}

}  // namespace GS
