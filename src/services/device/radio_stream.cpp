/*
 * Downloads a stream on a worker thread and splits its bytes into counted audio and title blocks.
 * The constructor fills the shared state and then starts Run, where libcurl calls OnHeader for the
 * block interval and OnBody for the data. The parser state lives in Shared because a chunk can end
 * anywhere, even inside a title. Results go through Post to the main thread, where callbacks run
 * only while the stream is not stopped. The destructor sets the stop flag, which OnBody and
 * OnProgress check, and then joins the thread.
 */
#include "services/device/radio_stream.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/main_thread.h"

namespace services {

struct RadioStream::Shared {
  std::string url;
  Callbacks callbacks;
  std::shared_ptr<engine::MainThreadQueue> queue;
  std::atomic<bool> stop{false};

  // Parser state, touched by the transfer thread only.
  int64_t metaInterval = 0;
  int64_t audioLeft = 0;  // audio bytes before the next length byte
  int64_t metaLeft = -1;  // metadata bytes still to read; -1: not in a block
  std::string meta;
  std::string lastTitle;
  int64_t unreported = 0;
  std::string stationName;
  bool announced = false;

  // Runs `fn` on the main thread unless the stream was stopped by then.
  void Post(std::function<void(Shared&)> fn) {
    if (!queue) return;
    // Queued reports hold only a weak pointer, so they do not keep a destroyed stream's state
    // alive; the lock taken for the call does keep it alive if a callback destroys the stream.
    std::weak_ptr<Shared> weak = self;
    queue->Post([weak, fn = std::move(fn)] {
      auto s = weak.lock();
      if (s && !s->stop) fn(*s);
    });
  }
  std::weak_ptr<Shared> self;
};

std::string RadioStream::ParseStreamTitle(const std::string& block) {
  const std::string key = "StreamTitle='";
  auto start = block.find(key);
  if (start == std::string::npos) return {};
  start += key.size();
  // Looks for quote plus semicolon first so that apostrophes survive: "StreamTitle='Don't Stop';"
  // gives "Don't Stop". A lone quote ends the title only when that pair is absent.
  auto end = block.find("';", start);
  if (end == std::string::npos) end = block.find('\'', start);
  if (end == std::string::npos) return {};
  return block.substr(start, end - start);
}

namespace {

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto& s = *static_cast<RadioStream::Shared*>(user);
  std::string line(data, size * count);
  auto colon = line.find(':');
  if (colon != std::string::npos) {
    std::string name = line.substr(0, colon);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(" \t"));
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
      value.pop_back();
    if (name == "icy-metaint") {
      try {
        // Negative or unreadable values become 0, which OnBody takes as a stream without titles.
        s.metaInterval = std::clamp<int64_t>(std::stoll(value), 0, 1 << 20);
      } catch (...) {
        s.metaInterval = 0;
      }
      s.audioLeft = s.metaInterval;
    } else if (name == "icy-name") {
      s.stationName = value;
    }
  }
  return size * count;
}

void Report(RadioStream::Shared& s, bool force) {
  // Small counts are gathered up to 32 KiB so that not every chunk queues a main-thread call;
  // `force` sends whatever is left.
  if (s.unreported == 0 || (!force && s.unreported < 32 * 1024)) return;
  int64_t bytes = s.unreported;
  s.unreported = 0;
  s.Post([bytes](RadioStream::Shared& m) {
    if (m.callbacks.audio) m.callbacks.audio(bytes);
  });
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& s = *static_cast<RadioStream::Shared*>(user);
  // Taking fewer bytes than offered makes libcurl abort the transfer.
  if (s.stop) return 0;
  if (!s.announced) {
    s.announced = true;
    std::string name = s.stationName;
    s.Post([name](RadioStream::Shared& m) {
      if (m.callbacks.connected) m.callbacks.connected(name);
    });
  }
  size_t n = size * count;
  size_t pos = 0;
  while (pos < n) {
    if (s.metaInterval == 0) {  // no titles in this stream: all audio
      s.unreported += int64_t(n - pos);
      break;
    }
    if (s.metaLeft < 0 && s.audioLeft > 0) {
      size_t take = size_t(std::min<int64_t>(s.audioLeft, int64_t(n - pos)));
      s.unreported += int64_t(take);
      s.audioLeft -= int64_t(take);
      pos += take;
      continue;
    }
    if (s.metaLeft < 0) {  // the length byte
      // The length byte counts units of 16: 3 means 48 bytes of text, which may span several
      // calls. 0 means an empty block, finished below at once with the last title kept.
      s.metaLeft = int64_t(static_cast<unsigned char>(data[pos++])) * 16;
      s.meta.clear();
    }
    size_t take = size_t(std::min<int64_t>(s.metaLeft, int64_t(n - pos)));
    s.meta.append(data + pos, take);
    s.metaLeft -= int64_t(take);
    pos += take;
    if (s.metaLeft == 0) {
      s.metaLeft = -1;
      s.audioLeft = s.metaInterval;
      std::string title = RadioStream::ParseStreamTitle(s.meta);
      if (!title.empty() && title != s.lastTitle) {
        s.lastTitle = title;
        // Sends the bytes counted so far ahead of the new title.
        Report(s, true);
        s.Post([title](RadioStream::Shared& m) {
          if (m.callbacks.title) m.callbacks.title(title);
        });
      }
    }
  }
  Report(s, false);
  return n;
}

// libcurl also calls this while no data arrives, so a stop is noticed even when the server is
// silent; a nonzero result aborts the transfer.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<RadioStream::Shared*>(user)->stop ? 1 : 0;
}

}  // namespace

RadioStream::RadioStream(std::string url, Callbacks callbacks)
    : _shared(std::make_shared<Shared>()) {
  // Once, before any transfer thread exists.
  static std::once_flag curlReady;
  std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  _shared->url = std::move(url);
  _shared->callbacks = std::move(callbacks);
  _shared->queue = engine::MainThread::Queue();
  // Must be set before the thread starts, since Post reaches the state through it.
  _shared->self = _shared;
  _thread = std::thread([this] { Run(); });
}

RadioStream::~RadioStream() {
  _shared->stop = true;
  if (_thread.joinable()) _thread.join();
}

void RadioStream::Run() {
  Shared& s = *_shared;
  CURL* curl = curl_easy_init();
  if (!curl) {
    s.Post([](Shared& m) {
      if (m.callbacks.failed) m.callbacks.failed("the HTTP client could not start");
    });
    return;
  }
  curl_slist* headers = curl_slist_append(nullptr, "Icy-MetaData: 1");
  curl_easy_setopt(curl, CURLOPT_URL, s.url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 15L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &s);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &s);
  // Without this, libcurl would not call OnProgress.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &s);
  // Makes an HTTP status of 400 or above a failure instead of counting its page as audio.
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  CURLcode rc = curl_easy_perform(curl);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  // A requested stop also ends the transfer with an error code, which is not a failure to report.
  if (s.stop) return;
  Report(s, true);
  if (rc == CURLE_OK) {
    s.Post([](Shared& m) {
      if (m.callbacks.ended) m.callbacks.ended();
    });
  } else {
    std::string error = curl_easy_strerror(rc);
    s.Post([error](Shared& m) {
      if (m.callbacks.failed) m.callbacks.failed(error);
    });
  }
}

}  // namespace services
