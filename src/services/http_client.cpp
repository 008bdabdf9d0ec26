/*
 * Runs HTTP transfers over libcurl, either side by side on a multi handle stepped by the engine's
 * update hook, or one at a time while the caller blocks. Send sets up a Transfer and parks it in
 * `active`; Poll moves the sockets on while libcurl's callbacks fill the Transfer with headers,
 * body and counts. A transfer that ends, times out, is cancelled or cannot start leaves a response
 * in `finished`, and the end of Poll passes it to HttpOperation::Finish, so completions do not run
 * inside Send or Cancel. These lists have no lock and belong to one thread.
 */
#include "services/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

#include "engine/engine.h"
#include "engine/log.h"

namespace services {

namespace {

// Folds just A to Z, whatever the locale; other bytes must match exactly.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// libcurl hands over header lines with their line ending, so CR and LF go as well as blanks. Blank
// input gives an empty string.
std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n'))
    --e;
  return std::string(s.substr(b, e - b));
}

// libcurl's global setup must come before its other calls; call_once makes a second client, even
// on another thread, wait for the first one's setup.
void EnsureCurlInitialised() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

double EngineNow() {
  if (!engine::Engine::HasCurrent()) return 0;
  return engine::Engine::Current().timeState().realtime;
}

// Turns libcurl's codes into the fixed texts that callers compare. Codes not listed fall through
// to libcurl's own wording.
std::string_view WebErrorFor(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return HttpErrors::kCannotResolve;
    case CURLE_COULDNT_CONNECT:
      return HttpErrors::kCannotConnect;
    case CURLE_OPERATION_TIMEDOUT:
      return HttpErrors::kTimeout;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED:
      return HttpErrors::kTls;
    case CURLE_URL_MALFORMAT:
      return HttpErrors::kBadUrl;
    case CURLE_UNSUPPORTED_PROTOCOL:
      return HttpErrors::kUnsupportedProtocol;
    case CURLE_TOO_MANY_REDIRECTS:
      return HttpErrors::kTooManyRedirects;
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
      return HttpErrors::kReceiveFailed;
    case CURLE_SEND_ERROR:
      return HttpErrors::kSendFailed;
    case CURLE_GOT_NOTHING:
      return HttpErrors::kNoResponse;
    case CURLE_WRITE_ERROR:
      return HttpErrors::kWriteFailed;
    case CURLE_OUT_OF_MEMORY:
      return HttpErrors::kNoSpace;
    case CURLE_ABORTED_BY_CALLBACK:
      return HttpErrors::kAborted;
    default:
      return curl_easy_strerror(code);
  }
}

// A full disk and an exceeded quota both count as no space; another error, such as a denied
// permission, is a plain write failure.
std::string_view WriteErrorFor(int error) {
  return error == ENOSPC || error == EDQUOT ? HttpErrors::kNoSpace : HttpErrors::kWriteFailed;
}

// One transfer's libcurl state. Its address is handed to libcurl's callbacks.
struct Transfer {
  // Shared, so the request that OnBody reads stays alive even when the caller has dropped its
  // operation.
  std::shared_ptr<HttpOperation> op;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  std::string body;
  HttpHeaders headers;
  FILE* file = nullptr;
  std::string tempPath;
  // Body bytes accepted by OnBody; the bytes of an error page are not counted.
  int64_t received = 0;
  int64_t total = -1;
  int64_t uploaded = 0;
  // Set by the callbacks and cleared by Poll, so many chunks within one step give one progress
  // report.
  bool progressDirty = false;
  double deadline = 0;       // engine real time; 0: none
  std::string writeFailure;  // set when our write callback refused data

  // The easy handle goes first because it still refers to the header list and the error buffer.
  // The file is closed before its temporary name is removed; after a successful rename that name
  // is empty and the download stays.
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headerList) curl_slist_free_all(headerList);
    CloseFile();
    RemoveTemp();
  }
  // fclose flushes buffered bytes, so a full disk may show up only here. An earlier write failure
  // keeps its reason, and a second call finds no file and returns true.
  bool CloseFile() {
    if (!file) return true;
    bool ok = std::fclose(file) == 0;
    if (!ok && writeFailure.empty()) writeFailure = std::string(WriteErrorFor(errno));
    file = nullptr;
    return ok;
  }
  void RemoveTemp() {
    if (tempPath.empty()) return;
    std::error_code ec;
    std::filesystem::remove(tempPath, ec);
    tempPath.clear();
  }
};

// libcurl takes a return value of n as accepted; a different count ends the transfer with
// CURLE_WRITE_ERROR, and `writeFailure` then carries the reason to ConcludeTransfer.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  long status = 0;
  curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
  if (status >= 300) {
    // An error page is kept in memory, never in the download's file, and only its start:
    // its status is the answer, whatever the size limit of a good body.
    constexpr size_t kKeep = 64 * 1024;
    // With 60 KiB already held, a 16 KiB chunk adds 4 KiB. The whole chunk is still reported as
    // taken, so the transfer runs to its end and the status reaches the caller.
    if (t->body.size() < kKeep) t->body.append(data, std::min(n, kKeep - t->body.size()));
    return n;
  }
  const int64_t limit = t->op->request().maxBodyBytes;
  // Checked before storing: with a limit of 1000 and 900 received, a chunk of 100 passes and one
  // of 101 is refused.
  if (limit > 0 && t->received + int64_t(n) > limit) {
    t->writeFailure = std::string(HttpErrors::kTooLarge);
    // The result must differ from n to signal failure, so an empty chunk needs 1, since 0 would
    // mean accepted.
    return n == 0 ? 1 : 0;
  }
  if (t->file) {
    if (std::fwrite(data, 1, n, t->file) != n) {
      t->writeFailure = std::string(WriteErrorFor(errno));
      return n == 0 ? 1 : 0;
    }
  } else {
    t->body.append(data, n);
  }
  t->received += int64_t(n);
  t->progressDirty = true;
  return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  std::string_view line(data, n);
  if (line.starts_with("HTTP/")) {
    // A new response (after a redirect or an interim answer) replaces the earlier headers.
    t->headers.clear();
  } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
    // Splits at the first colon, so a value such as a URL keeps its own colons. Repeated headers
    // stay separate entries, and the blank line that ends the headers has no colon and is skipped.
    t->headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
  }
  return n;
}

// libcurl gives 0 for an unknown download size, stored here as -1. Downloaded bytes are counted in
// OnBody instead. A nonzero return would abort the transfer.
int OnTransferInfo(void* user, curl_off_t dltotal, curl_off_t, curl_off_t, curl_off_t ulnow) {
  auto* t = static_cast<Transfer*>(user);
  int64_t total = dltotal > 0 ? int64_t(dltotal) : -1;
  if (total != t->total || int64_t(ulnow) != t->uploaded) {
    t->total = total;
    t->uploaded = int64_t(ulnow);
    t->progressDirty = true;
  }
  return 0;
}

HttpProgress ProgressOf(const Transfer& t) {
  HttpProgress p;
  p.downloadedBytes = t.received;
  p.totalBytes = t.total;
  p.uploadedBytes = t.uploaded;
  // 250 of 1000 bytes gives 0.25; the cap holds the fraction at 1 if more arrives than was
  // announced.
  if (t.total > 0) p.fraction = std::min(1.0f, float(double(t.received) / double(t.total)));
  return p;
}

// Sets up the easy handle; an error text when the request cannot start.
std::string Configure(Transfer& t, const CurlHttpClient::Options& options) {
  // The early returns below free nothing themselves: Transfer's destructor releases whatever was
  // created up to that point.
  const HttpRequest& r = t.op->request();
  t.easy = curl_easy_init();
  if (!t.easy) return std::string(HttpErrors::kNoSpace);
  CURL* e = t.easy;
  curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
  // Keeps libcurl from using signals for its timeouts, which does not work well in a program with
  // several threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects get the same limit as the first URL, so a server cannot send the client on to a file
  // or another scheme.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, r.followRedirects ? 1L : 0L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 demands that the certificate name the requested host; the peer check alone would
  // accept a valid certificate of another host.
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, options.caFile.c_str());
  if (!options.caPath.empty()) curl_easy_setopt(e, CURLOPT_CAPATH, options.caPath.c_str());
  if (!options.userAgent.empty()) curl_easy_setopt(e, CURLOPT_USERAGENT, options.userAgent.c_str());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
  // Lets Poll get from a finished easy handle back to its Transfer. The handle now holds this
  // address, so the Transfer must not move.
  curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &OnTransferInfo);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
  // libcurl calls the progress function only while NOPROGRESS is 0.
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);

  const std::string& m = r.method;
  // Method names are compared exactly, so "get" ends up in the unsupported branch.
  if (m == "GET") {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  } else if (m == "HEAD") {
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
  } else if (m == "POST" || m == "PUT" || m == "PATCH" || m == "DELETE") {
    // POST, PUT and PATCH send a body even when it is empty; DELETE gets one only when there are
    // bytes to send.
    if (m != "DELETE" || !r.body.empty()) {
      // The size must be set before COPYPOSTFIELDS, which copies that many bytes; without it the
      // copy would stop at the first zero byte of a binary body.
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.body.size()));
      curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
    }
    // Setting post fields makes the request a POST, and this replaces just the verb on the wire.
    if (m != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, m.c_str());
  } else {
    return "Unsupported method " + m;
  }

  for (const auto& [name, value] : r.headers) {
    // A line break in a name or value would start another header line in the request, and a colon
    // in the name would move the split between name and value.
    if (name.empty() || name.find_first_of(":\r\n") != std::string::npos ||
        value.find_first_of("\r\n") != std::string::npos)
      return "Invalid header " + name;
    // libcurl's list syntax needs "Name;" to send a header with no value; "Name:" would remove the
    // header instead.
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    t.headerList = curl_slist_append(t.headerList, line.c_str());
  }
  // Waiting for an interim answer only slows small uploads down.
  t.headerList = curl_slist_append(t.headerList, "Expect:");
  // libcurl keeps the pointer without copying the list, so the Transfer holds the list until the
  // handle is gone.
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);

  if (!r.downloadPath.empty()) {
    std::error_code ec;
    std::filesystem::path target(r.downloadPath);
    // A failure to create the folder is not looked at here, because the fopen below then fails and
    // reports it.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    static std::atomic<uint64_t> nextTemp{1};
    // The counter keeps two downloads to one path apart, as in "a.bin.part-1" and "a.bin.part-2".
    // Staying in the target's folder lets the later rename work within one file system.
    t.tempPath = r.downloadPath + ".part-" + std::to_string(nextTemp++);
    t.file = std::fopen(t.tempPath.c_str(), "wb");
    if (!t.file) {
      // errno is saved before other calls can change it. The name is cleared because no file was
      // opened under it, so the destructor has nothing to remove.
      int error = errno;
      t.tempPath.clear();
      return std::string(WriteErrorFor(error));
    }
  }
  return {};
}

// Builds the response for both Perform and Impl::Conclude. It moves the headers and body out of
// the Transfer, so it can run once per transfer.
HttpResponse ConcludeTransfer(Transfer& t, CURLcode code) {
  HttpResponse response;
  long status = 0;
  if (t.easy) curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  response.status = status;
  response.headers = std::move(t.headers);
  response.bytesReceived = t.received;
  // The file must be closed before the rename, and a failed last flush turns an apparent success
  // into a write error.
  bool fileOk = t.CloseFile();
  if (code == CURLE_OK && !fileOk) code = CURLE_WRITE_ERROR;
  if (code != CURLE_OK) {
    response.result = HttpResult::ConnectionError;
    // A body over the limit thus reports "Response body too large" rather than the general "Failed
    // to write data".
    response.webError = !t.writeFailure.empty() && code == CURLE_WRITE_ERROR
                            ? t.writeFailure
                            : std::string(WebErrorFor(code));
    // The buffer is empty when libcurl itself saw no error, as when only the closing of the file
    // failed.
    response.errorDetail = t.errorBuffer[0] ? std::string(t.errorBuffer) : curl_easy_strerror(code);
    t.RemoveTemp();
    return response;
  }
  response.result = status >= 200 && status < 300 ? HttpResult::Success : HttpResult::ProtocolError;
  // An error page goes into `body` even for a download, and the temporary file is dropped, so an
  // existing target file stays untouched.
  if (t.tempPath.empty() || response.result != HttpResult::Success) {
    response.body = std::move(t.body);
    t.RemoveTemp();
  } else if (response.result == HttpResult::Success) {
    std::error_code ec;
    std::filesystem::rename(t.tempPath, t.op->request().downloadPath, ec);
    if (ec) {
      response.result = HttpResult::ConnectionError;
      response.webError = std::string(WriteErrorFor(ec.value()));
      response.errorDetail = ec.message();
      t.RemoveTemp();
    } else {
      t.tempPath.clear();
      response.filePath = t.op->request().downloadPath;
    }
  }
  return response;
}

HttpResponse Failed(std::string_view webError, std::string detail) {
  HttpResponse r;
  r.result = HttpResult::ConnectionError;
  r.webError = std::string(webError);
  r.errorDetail = std::move(detail);
  return r;
}

}  // namespace

// ---------------------------------------------------------------------------------

std::string HttpResponse::ErrorText() const {
  // A transport error wins over the status: a timeout after a 200 header reads "Request timeout",
  // while a plain 404 reads "HTTP 404".
  if (!webError.empty()) return webError;
  if (result == HttpResult::Cancelled) return std::string(HttpErrors::kAborted);
  if (status != 0 && (status < 200 || status >= 300)) return "HTTP " + std::to_string(status);
  return {};
}

// When a header was sent more than once, this gives the first one.
std::string HttpResponse::Header(std::string_view name) const {
  for (const auto& [k, v] : headers)
    if (EqualsNoCase(k, name)) return v;
  return {};
}

HttpOperation::HttpOperation(uint64_t id, HttpRequest request, HttpCallbacks callbacks)
    : _id(id), _request(std::move(request)), _callbacks(std::move(callbacks)) {}

// The canceller is moved out before the call, so a second Cancel does nothing. The operation is
// not done yet; Poll finishes it. A request that failed in Send has no canceller, and its queued
// error stands.
void HttpOperation::Cancel() {
  if (_done || !_canceller) return;
  auto canceller = std::move(_canceller);
  _canceller = nullptr;
  canceller(*this);
}

void HttpOperation::ReportProgress(const HttpProgress& progress) {
  if (_done) return;
  if (progress.downloadedBytes == _progress.downloadedBytes &&
      progress.totalBytes == _progress.totalBytes &&
      progress.uploadedBytes == _progress.uploadedBytes && progress.fraction == _progress.fraction)
    return;
  // Stored before the callback, so code that reads progress() from inside it sees the same
  // numbers.
  _progress = progress;
  if (_callbacks.onProgress) _callbacks.onProgress(_progress);
}

void HttpOperation::Finish(HttpResponse response) {
  if (_done) return;
  // A success ends with a full progress report even if the size was unknown: with a total of -1
  // and 500 bytes received, it shows 500 of 500 and fraction 1. This must precede `_done`, after
  // which ReportProgress ignores calls.
  if (response.result == HttpResult::Success) {
    HttpProgress last = _progress;
    last.downloadedBytes = response.bytesReceived;
    if (last.totalBytes < last.downloadedBytes) last.totalBytes = last.downloadedBytes;
    last.fraction = 1;
    ReportProgress(last);
  }
  // Set before onComplete, so a Cancel or Finish from inside the callback has no effect.
  _done = true;
  _canceller = nullptr;
  _response = std::move(response);
  if (_callbacks.onComplete) _callbacks.onComplete(_response);
  // Releases what the callbacks captured, which may include this operation itself. The completion
  // resolves afterwards, so onComplete runs ahead of awaiting code.
  _callbacks = {};
  _completion.Resolve(_response);
}

// ---------------------------------------------------------------------------------

struct CurlHttpClient::Impl {
  Options options;
  CURLM* multi = nullptr;
  std::map<uint64_t, std::unique_ptr<Transfer>> active;
  // Answers waiting for the end of Poll, each holding its operation alive until delivery.
  std::vector<std::pair<std::shared_ptr<HttpOperation>, HttpResponse>> finished;
  uint64_t nextId = 1;
  bool polling = false;

  Impl() {
    EnsureCurlInitialised();
    multi = curl_multi_init();
  }
  // Easy handles must leave the multi handle before they are freed, and the multi handle goes
  // last. Answers still in `finished` are dropped undelivered.
  ~Impl() {
    for (auto& [id, t] : active) curl_multi_remove_handle(multi, t->easy);
    active.clear();
    if (multi) curl_multi_cleanup(multi);
  }

  void Drop(uint64_t id) {
    auto it = active.find(id);
    if (it == active.end()) return;
    curl_multi_remove_handle(multi, it->second->easy);
    active.erase(it);
  }

  // Finds nothing when the transfer has already ended, so its real answer stands. The operation
  // and byte count are taken before Drop destroys the Transfer.
  void Cancel(uint64_t id) {
    auto it = active.find(id);
    if (it == active.end()) return;
    HttpResponse r;
    r.result = HttpResult::Cancelled;
    r.webError = std::string(HttpErrors::kAborted);
    r.bytesReceived = it->second->received;
    finished.emplace_back(it->second->op, std::move(r));
    Drop(id);
  }

  void Conclude(uint64_t id, CURLcode code) {
    auto it = active.find(id);
    if (it == active.end()) return;
    Transfer& t = *it->second;
    curl_multi_remove_handle(multi, t.easy);
    HttpResponse r = ConcludeTransfer(t, code);
    if (r.result == HttpResult::ConnectionError && code != CURLE_OK)
      engine::Debug::LogWarning("HTTP " + t.op->request().method + " failed: " + r.webError + " (" +
                                r.errorDetail + ")");
    // Copied before the erase, which destroys the Transfer that `t` refers to.
    auto op = t.op;
    active.erase(it);
    finished.emplace_back(std::move(op), std::move(r));
  }

  void Poll() {
    // The flag stops a callback that calls Poll from entering it again while the lists are being
    // worked on.
    if (polling || !multi) return;
    polling = true;
    const double now = EngineNow();
    // The ids are collected first because erasing from the map inside the loop would invalidate
    // its iterator.
    std::vector<uint64_t> expired;
    for (auto& [id, t] : active)
      if (t->deadline > 0 && now >= t->deadline) expired.push_back(id);
    for (uint64_t id : expired) {
      auto it = active.find(id);
      Transfer& t = *it->second;
      curl_multi_remove_handle(multi, t.easy);
      t.CloseFile();
      t.RemoveTemp();
      HttpResponse r = Failed(HttpErrors::kTimeout, "no complete answer within the time limit");
      // A status can accompany the timeout: if headers with 200 came but the body stalled, the
      // response has status 200 and a connection error.
      long status = 0;
      curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
      r.status = status;
      r.bytesReceived = t.received;
      auto op = t.op;
      active.erase(it);
      finished.emplace_back(std::move(op), std::move(r));
    }

    if (!active.empty()) {
      int running = 0;
      curl_multi_perform(multi, &running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        // The result is copied into the argument before Conclude removes the handle, after which
        // `msg` is no longer valid.
        if (t) Conclude(t->op->id(), msg->data.result);
      }
    }

    // Taken as a snapshot because onProgress may call Send or Cancel, which change `active`.
    std::vector<std::pair<std::shared_ptr<HttpOperation>, HttpProgress>> progress;
    for (auto& [id, t] : active) {
      if (!t->progressDirty) continue;
      t->progressDirty = false;
      progress.emplace_back(t->op, ProgressOf(*t));
    }
    for (auto& [op, p] : progress) op->ReportProgress(p);

    // Moved out before delivery, since a completion callback may add answers by calling Send or
    // Cancel; those wait for the next Poll.
    auto done = std::move(finished);
    finished.clear();
    for (auto& [op, r] : done) op->Finish(std::move(r));
    polling = false;
  }
};

CurlHttpClient::CurlHttpClient(engine::Engine& engine) : CurlHttpClient(engine, Options{}) {}

CurlHttpClient::CurlHttpClient(engine::Engine& engine, Options options)
    : _impl(std::make_shared<Impl>()) {
  _impl->options = std::move(options);
  // The engine's hook holds a weak pointer, so it does not keep a destroyed client alive. During a
  // step the locked pointer keeps Impl alive even if a callback destroys the client.
  std::weak_ptr<Impl> weak = _impl;
  engine.AddUpdateHook([weak] {
    if (auto impl = weak.lock()) impl->Poll();
  });
}

CurlHttpClient::~CurlHttpClient() = default;

std::shared_ptr<HttpOperation> CurlHttpClient::Send(HttpRequest request, HttpCallbacks callbacks) {
  Impl& impl = *_impl;
  const uint64_t id = impl.nextId++;
  auto op = std::make_shared<HttpOperation>(id, std::move(request), std::move(callbacks));
  auto t = std::make_unique<Transfer>();
  t->op = op;
  std::string error = Configure(*t, impl.options);
  if (!error.empty()) {
    // Queued like an ordinary answer, so the caller has its operation in hand before onComplete
    // runs in Poll.
    impl.finished.emplace_back(op, Failed(error, error));
    return op;
  }
  // At engine time 100, a 30 second limit gives a deadline of 130, which Poll checks.
  if (op->request().timeoutSeconds > 0) t->deadline = EngineNow() + op->request().timeoutSeconds;
  if (curl_multi_add_handle(impl.multi, t->easy) != CURLM_OK) {
    impl.finished.emplace_back(op, Failed(HttpErrors::kNoSpace, "could not queue the transfer"));
    return op;
  }
  // The operation may outlive the client, and cancelling it then does nothing. The id is captured
  // instead of the Transfer's address because the Transfer may be gone by then.
  std::weak_ptr<Impl> weak = _impl;
  op->SetCanceller([weak, id](HttpOperation&) {
    if (auto i = weak.lock()) i->Cancel(id);
  });
  impl.active.emplace(id, std::move(t));
  return op;
}

HttpResponse CurlHttpClient::Perform(const HttpRequest& request) {
  // Id 0 is not given out by Send, which starts at 1. The blocking path bypasses `active` and
  // `finished`.
  auto op = std::make_shared<HttpOperation>(0, request, HttpCallbacks{});
  Transfer t;
  t.op = op;
  std::string error = Configure(t, _impl->options);
  if (!error.empty()) return Failed(error, error);
  // libcurl measures the limit here, since no frame loop checks a deadline: 2.5 seconds becomes
  // 2500 ms.
  if (request.timeoutSeconds > 0)
    curl_easy_setopt(t.easy, CURLOPT_TIMEOUT_MS, long(request.timeoutSeconds * 1000));
  curl_easy_setopt(t.easy, CURLOPT_CONNECTTIMEOUT_MS,
                   long(_impl->options.connectTimeoutSeconds * 1000));
  CURLcode code = curl_easy_perform(t.easy);
  return ConcludeTransfer(t, code);
}

void CurlHttpClient::Poll() {
  _impl->Poll();
}

// Moves no data itself, so a Poll must follow. With no transfers it waits for the full time.
void CurlHttpClient::WaitForActivity(int milliseconds) {
  curl_multi_poll(_impl->multi, nullptr, 0, milliseconds, nullptr);
}

// Answers queued for delivery are not counted, so 0 does not mean that every completion has run.
size_t CurlHttpClient::ActiveCount() const {
  return _impl->active.size();
}

}  // namespace services
