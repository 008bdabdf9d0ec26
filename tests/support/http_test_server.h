#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testing_support {

struct TestHttpRequest {
  std::string method;
  std::string target;  // as sent, query included
  std::string path;    // the target without its query
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // A request header, compared without regard to case; empty when absent.
  std::string Header(std::string_view name) const;
};

struct TestHttpResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // Sends nothing until ReleaseHeld: a server that does not answer in time. Registering a
  // held answer with Handle holds again after an earlier release.
  bool hold = false;
  // Sends the headers and this many body bytes, then the rest after ReleaseHeld.
  size_t pauseAfterBytes = std::string::npos;
  // Closes the connection without an answer.
  bool dropConnection = false;

  static TestHttpResponse Text(std::string body, int status = 200) {
    TestHttpResponse r;
    r.status = status;
    r.body = std::move(body);
    r.headers.emplace_back("Content-Type", "text/plain");
    return r;
  }
};

// An HTTP/1.1 server on an ephemeral loopback port, for tests: handlers by exact path,
// every request recorded, optional TLS with the test certificates. One connection serves
// one request. Handlers run on the server's own thread.
class HttpTestServer {
 public:
  using Handler = std::function<TestHttpResponse(const TestHttpRequest&)>;
  struct Options {
    bool tls = false;
  };

  HttpTestServer();
  explicit HttpTestServer(Options options);
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  uint16_t port() const;
  // "http://127.0.0.1:PORT" + path (https with TLS); `host` replaces the address.
  std::string Url(std::string_view path, std::string_view host = "127.0.0.1") const;

  // Unknown paths answer 404.
  void Handle(std::string path, Handler handler);
  void Handle(std::string path, TestHttpResponse fixed);

  std::vector<TestHttpRequest> Requests() const;
  size_t RequestCount(std::string_view path) const;
  // Blocks until `count` requests in all have arrived or `seconds` pass.
  bool WaitForRequests(size_t count, double seconds = 10);
  // Lets every held or paused answer go on, and from then on no answer waits.
  void ReleaseHeld();

  struct Impl;  // the server's insides, shared with its connections

 private:
  std::unique_ptr<Impl> _impl;
};

}  // namespace testing_support
