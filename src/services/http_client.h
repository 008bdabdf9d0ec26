#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/routine.h"

namespace engine {
class Engine;
}

namespace services {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method = "GET";  // GET, POST, PUT, DELETE, HEAD, PATCH
  std::string url;             // http:// or https:// only
  HttpHeaders headers;
  std::string body;
  // Whole transfer, measured on the engine's real-time clock; 0 or less: no limit.
  double timeoutSeconds = 30;
  // When set, the body is written to this file instead of `HttpResponse::body`. It is
  // written next to it first and moved into place only when the whole body arrived with
  // a success status, so a failed or cancelled download never leaves a partial file.
  std::string downloadPath;
  // The transfer fails once more body bytes than this arrive; 0 or less: no limit.
  int64_t maxBodyBytes = 0;
  bool followRedirects = true;

  static HttpRequest Get(std::string url) {
    HttpRequest r;
    r.url = std::move(url);
    return r;
  }
  static HttpRequest Post(std::string url, std::string body, std::string contentType) {
    HttpRequest r;
    r.method = "POST";
    r.url = std::move(url);
    r.body = std::move(body);
    r.headers.emplace_back("Content-Type", std::move(contentType));
    return r;
  }
};

enum class HttpResult {
  InProgress,
  Success,          // a response with a 2xx status
  ConnectionError,  // no usable response: `webError` says why
  ProtocolError,    // a response with another status
  Cancelled,
};

// The web errors a transfer reports. Callers test some of them by their text.
namespace HttpErrors {
inline constexpr std::string_view kCannotResolve = "Cannot resolve destination host";
inline constexpr std::string_view kCannotConnect = "Cannot connect to destination host";
inline constexpr std::string_view kTimeout = "Request timeout";
inline constexpr std::string_view kTls = "Unable to complete SSL connection";
inline constexpr std::string_view kAborted = "Request aborted";
// No room left on the device for a download, named as the content code expects it.
inline constexpr std::string_view kNoSpace = "Out of memory";
inline constexpr std::string_view kWriteFailed = "Failed to write data";
inline constexpr std::string_view kTooLarge = "Response body too large";
inline constexpr std::string_view kBadUrl = "Malformed URL";
inline constexpr std::string_view kUnsupportedProtocol = "Unsupported protocol";
inline constexpr std::string_view kTooManyRedirects = "Redirect limit exceeded";
inline constexpr std::string_view kReceiveFailed = "Failed to receive data";
inline constexpr std::string_view kSendFailed = "Failed to send data";
inline constexpr std::string_view kNoResponse = "Received no data in response";
}  // namespace HttpErrors

struct HttpResponse {
  HttpResult result = HttpResult::InProgress;
  int64_t status = 0;       // the HTTP status; 0 when no response arrived
  std::string webError;     // the transport error; empty when the whole answer arrived
  std::string errorDetail;  // the transport's own wording, for logs
  HttpHeaders headers;
  std::string body;      // empty for downloads to a file
  std::string filePath;  // the downloaded file on success
  int64_t bytesReceived = 0;

  bool ok() const { return result == HttpResult::Success; }
  // The web error, else "HTTP <status>" for a non-2xx response, else empty.
  std::string ErrorText() const;
  // The value of a response header, compared without regard to case; empty when absent.
  std::string Header(std::string_view name) const;
};

struct HttpProgress {
  int64_t downloadedBytes = 0;
  int64_t totalBytes = -1;  // -1 while unknown
  int64_t uploadedBytes = 0;
  // The completed fraction of the download: 0 while the size is unknown, 1 once done.
  float fraction = 0;
};

struct HttpCallbacks {
  std::function<void(const HttpProgress&)> onProgress;
  std::function<void(const HttpResponse&)> onComplete;
};

// One transfer, as the main thread sees it: every field changes and every callback runs
// on the main thread, during the frame loop, never inside the call that started it.
class HttpOperation {
 public:
  HttpOperation(uint64_t id, HttpRequest request, HttpCallbacks callbacks);

  uint64_t id() const { return _id; }
  const HttpRequest& request() const { return _request; }
  bool isDone() const { return _done; }
  const HttpProgress& progress() const { return _progress; }
  float downloadProgress() const { return _progress.fraction; }
  // Meaningful once done.
  const HttpResponse& response() const { return _response; }
  // Resolves with the response (never fails: failures are in the response).
  engine::Future<HttpResponse> completion() const { return _completion; }

  // Stops the transfer; the completion (result Cancelled) follows in a later frame.
  // Nothing happens once the operation is done.
  void Cancel();

  // ---- for the client that runs the transfer
  void SetCanceller(std::function<void(HttpOperation&)> canceller) {
    _canceller = std::move(canceller);
  }
  // Records progress and raises onProgress when it changed.
  void ReportProgress(const HttpProgress& progress);
  // Marks the operation done, raises onComplete and resolves the completion. Once only.
  void Finish(HttpResponse response);

 private:
  uint64_t _id;
  HttpRequest _request;
  HttpCallbacks _callbacks;
  bool _done = false;
  HttpProgress _progress;
  HttpResponse _response;
  engine::Future<HttpResponse> _completion;
  std::function<void(HttpOperation&)> _canceller;
};

inline engine::Future<HttpResponse>::Awaiter operator co_await(
    const std::shared_ptr<HttpOperation>& op) {
  return op->completion().operator co_await();
}

// The HTTP client every part of the client reaches through services::Locator.
class IHttpClient {
 public:
  virtual ~IHttpClient() = default;
  // Starts a transfer. Must be called on the main thread.
  virtual std::shared_ptr<HttpOperation> Send(HttpRequest request,
                                              HttpCallbacks callbacks = {}) = 0;
  // Runs one transfer to its end on the calling thread, blocking it; for the few callers
  // that must wait. Callbacks of `Send` are not involved.
  virtual HttpResponse Perform(const HttpRequest& request) = 0;
};

// HTTP over libcurl. Transfers run inside the frame loop: each frame the client moves
// every transfer on as far as it can without blocking, then raises progress and
// completions, all on the main thread. TLS peers are always verified. Transfers still
// running when the client is destroyed stop without a completion.
class CurlHttpClient final : public IHttpClient {
 public:
  struct Options {
    // Trusted certificate authorities instead of the system's (for example a test CA).
    std::string caFile;
    std::string caPath;
    std::string userAgent = "BalootClient/1.0";
    double connectTimeoutSeconds = 15;  // for Perform; Send uses the request's own limit
  };

  // Joins the frame loop of `engine`; the client may outlive the engine and vice versa.
  CurlHttpClient(engine::Engine& engine, Options options);
  explicit CurlHttpClient(engine::Engine& engine);
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  std::shared_ptr<HttpOperation> Send(HttpRequest request, HttpCallbacks callbacks = {}) override;
  HttpResponse Perform(const HttpRequest& request) override;

  // One step of the transfers (the frame loop calls it).
  void Poll();
  // Blocks until some transfer has socket activity or `milliseconds` pass. For callers
  // that step frames by hand and wait for a real peer.
  void WaitForActivity(int milliseconds);
  size_t ActiveCount() const;

 private:
  struct Impl;
  std::shared_ptr<Impl> _impl;
};

}  // namespace services
