#include "backend_client.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include "cloud/crypto.h"

namespace devtest {

namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
namespace websocket = boost::beast::websocket;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

// Runs the context until done is set or the time is up; false on time-out.
bool RunUntil(asio::io_context& io, const bool& done, std::chrono::milliseconds timeout) {
  // A context that ran out of work in an earlier call stays stopped, and run_one_for would then
  // return at once without running a handler.
  io.restart();
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    // The wait shrinks with each handler run, so a long chain of small steps does not get a fresh
    // timeout per step.
    io.run_one_for(deadline - now);
  }
  return true;
}

}  // namespace

HttpResult HttpCall(uint16_t port, const std::string& method, const std::string& target,
                    const std::string& body, const Headers& headers) {
  HttpResult result;
  asio::io_context io;
  beast::tcp_stream stream(io);
  beast::flat_buffer buffer;
  bhttp::request<bhttp::string_body> req{bhttp::string_to_verb(method), target, 11};
  req.set(bhttp::field::host, "127.0.0.1:" + std::to_string(port));
  req.set(bhttp::field::content_type, "application/json");
  // set replaces a field of the same name, so a caller's Content-Type or Host wins over the
  // defaults above, and the last of two duplicates stays.
  for (const auto& [k, v] : headers) req.set(k, v);
  req.body() = body;
  // Content-Length is computed from the body, so this has to follow the assignment above.
  req.prepare_payload();
  bhttp::response<bhttp::string_body> res;
  bool done = false;
  beast::error_code failure;
  stream.expires_after(kWait);
  // Connect, write and read are nested so that a step starts only after the one before it
  // succeeded; the first error ends the chain and is kept in failure.
  stream.async_connect(
      tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), [&](beast::error_code ec) {
        if (ec) {
          failure = ec;
          done = true;
          return;
        }
        bhttp::async_write(stream, req, [&](beast::error_code ec2, size_t) {
          if (ec2) {
            failure = ec2;
            done = true;
            return;
          }
          bhttp::async_read(stream, buffer, res, [&](beast::error_code ec3, size_t) {
            failure = ec3;
            done = true;
          });
        });
      });
  if (!RunUntil(io, done, kWait)) {
    result.error = "timed out";
    return result;
  }
  if (failure) {
    result.error = failure.message();
    return result;
  }
  // An HTTP error is still an answer here: a 404 gives status 404 and an empty error.
  result.status = static_cast<int>(res.result_int());
  result.body = res.body();
  return result;
}

struct WsClient::Impl {
  asio::io_context io;
  // Built from io, so io must stay declared before it.
  websocket::stream<beast::tcp_stream> ws{io};
  beast::flat_buffer buffer;
  // Set after the handshake, cleared by a failed or timed-out read and by Close. A socket the
  // server has closed still counts as open until a read notices it.
  bool open = false;
  bool timed_out = false;  // the last Receive ran out of time
};

WsClient::WsClient() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because unique_ptr needs the whole type to delete it.
WsClient::~WsClient() {
  Close();
}

bool WsClient::Connect(uint16_t port, const std::string& path, const Headers& headers) {
  bool done = false;
  beast::error_code failure;
  auto& lowest = beast::get_lowest_layer(impl_->ws);
  lowest.expires_after(kWait);
  // The decorator edits the upgrade request, so it must be installed before the handshake starts.
  impl_->ws.set_option(websocket::stream_base::decorator([headers](websocket::request_type& r) {
    for (const auto& [k, v] : headers) r.set(k, v);
  }));
  lowest.async_connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port),
                       [&](beast::error_code ec) {
                         if (ec) {
                           failure = ec;
                           done = true;
                           return;
                         }
                         impl_->ws.async_handshake("127.0.0.1:" + std::to_string(port), path,
                                                   [&](beast::error_code ec2) {
                                                     failure = ec2;
                                                     done = true;
                                                   });
                       });
  if (!RunUntil(impl_->io, done, kWait) || failure) return false;
  // Lifts the deadline set for connecting; otherwise it would also cut off a read that is still
  // waiting ten seconds after Connect began.
  lowest.expires_never();
  impl_->open = true;
  return true;
}

bool WsClient::Send(const std::string& text) {
  if (!impl_->open) return false;
  bool done = false;
  beast::error_code failure;
  impl_->ws.text(true);
  impl_->ws.async_write(asio::buffer(text), [&](beast::error_code ec, size_t) {
    failure = ec;
    done = true;
  });
  return RunUntil(impl_->io, done, kWait) && !failure;
}

std::optional<std::string> WsClient::Receive(std::chrono::milliseconds timeout) {
  impl_->timed_out = false;
  if (!impl_->open) return std::nullopt;
  bool done = false;
  beast::error_code failure;
  impl_->ws.async_read(impl_->buffer, [&](beast::error_code ec, size_t) {
    failure = ec;
    done = true;
  });
  if (!RunUntil(impl_->io, done, timeout)) {
    // Abandon the read: the socket is of no further use to a test that timed out.
    beast::get_lowest_layer(impl_->ws).socket().close();
    // The cancelled read's handler writes to done and failure, which live in this frame, so it has
    // to run before the return.
    RunUntil(impl_->io, done, kWait);
    impl_->open = false;
    impl_->timed_out = true;
    return std::nullopt;
  }
  // A close by the server ends up here too, since Beast reports it as an error of the read.
  if (failure) {
    impl_->open = false;
    return std::nullopt;
  }
  std::string text = beast::buffers_to_string(impl_->buffer.data());
  // async_read appends to the buffer: without this, "ab" followed by "cd" would come back as
  // "abcd" the second time.
  impl_->buffer.consume(impl_->buffer.size());
  return text;
}

std::optional<Json> WsClient::ReceiveJson(std::chrono::milliseconds timeout) {
  auto text = Receive(timeout);
  if (!text) return std::nullopt;
  // With false as the last argument, bad text gives a discarded value instead of an exception, so
  // the caller sees nothing, just as on a time-out.
  Json value = Json::parse(*text, nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

bool WsClient::WaitClosed(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (impl_->open) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    Receive(left);  // messages before the close are dropped
    // A time-out clears open as well, so without this check the loop would end and report a close
    // that did not happen.
    if (impl_->timed_out) return false;
  }
  return true;
}

void WsClient::Close() {
  if (!impl_->open) return;
  impl_->open = false;
  // Closes the TCP socket without a web-socket close frame. The error_code overload does not
  // throw, which matters because the destructor comes through here.
  beast::error_code ec;
  beast::get_lowest_layer(impl_->ws).socket().close(ec);
}

std::string BcClient::Sign(const std::string& body) const {
  return devserver::cloud::HmacSha256Hex(secret_, body);
}

HttpResult BcClient::Post(const std::string& body, const std::string& signature) {
  return HttpCall(port_, "POST", "/bc/dispatch", body, {{"X-Signature", signature}});
}

Json BcClient::Call(const std::string& service, const std::string& operation, const Json& data) {
  Json request = {{"appId", app_id_}, {"appVersion", "1.0.0"}};
  if (!session_id.empty()) request["sessionId"] = session_id;
  request["service"] = service;
  request["operation"] = operation;
  request["data"] = data;
  // Serialized once, because the signature covers these exact bytes and the same string must be
  // sent.
  const std::string body = request.dump();
  HttpResult r = Post(body, Sign(body));
  // Status 0 marks an answer made up here, so a test comparing with 200 fails and its dump shows
  // the transport error.
  if (r.status != 200) return {{"status", 0}, {"transport", r.error}};
  Json answer = Json::parse(r.body, nullptr, false);
  if (answer.is_discarded()) return {{"status", 0}, {"transport", "not JSON"}};
  return answer;
}

Json BcClient::Authenticate(const Json& data) {
  Json answer = Call("authentication", "AUTHENTICATE", data);
  // A refused sign-in leaves the earlier session and profile ids in place; the whole answer is
  // returned either way.
  if (answer.value("status", 0) == 200) {
    session_id = answer["data"]["sessionId"].get<std::string>();
    profile_id = answer["data"]["profileId"].get<std::string>();
  }
  return answer;
}

Json BcClient::Anonymous(const std::string& anonymousId, const std::string& profile,
                         bool forceCreate) {
  return Authenticate({{"type", "Anonymous"},
                       {"externalId", anonymousId},
                       {"authenticationToken", ""},
                       {"anonymousId", anonymousId},
                       {"profileId", profile},
                       {"forceCreate", forceCreate}});
}

Json BcClient::Email(const std::string& email, const std::string& password, bool forceCreate) {
  return Authenticate({{"type", "Email"},
                       {"externalId", email},
                       {"authenticationToken", password},
                       {"profileId", ""},
                       {"forceCreate", forceCreate}});
}

Json BcClient::RunScript(const std::string& path, const Json& args) {
  return Call("script", "RUN", {{"scriptName", path}, {"scriptData", args}});
}

int ReasonOf(const Json& answer) {
  // Gives 0 when there is no reason_code, as in the transport failures made by Call.
  return answer.value("reason_code", 0);
}

}  // namespace devtest
