/*
 * Runs the streaming radio player against a small HTTP server on a loopback socket, and checks its
 * title parsing separately. The server thread sends one canned response that mixes audio bytes
 * with title blocks, then closes the connection. The test thread runs frames until the player
 * raises its end event and then compares the recorded order of events.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "services/device/radio_player.h"
#include "support/engine_fixture.h"

namespace {

using namespace services;

// One-connection loopback radio server speaking the in-band title scheme.
class IcyServer {
 public:
  // Port 0 lets the system choose a free port, which getsockname then reads back. Listening starts
  // before the thread does, so url() is usable once the constructor returns and an early client
  // waits in the backlog.
  explicit IcyServer(std::string body) : _body(std::move(body)) {
    _fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(_fd, 1);
    socklen_t len = sizeof addr;
    ::getsockname(_fd, reinterpret_cast<sockaddr*>(&addr), &len);
    _port = ntohs(addr.sin_port);
    _thread = std::thread([this] { Serve(); });
  }
  // Shutting the listening socket down wakes a Serve that is still blocked in accept, so the join
  // can finish even if no client ever connected.
  ~IcyServer() {
    ::shutdown(_fd, SHUT_RDWR);
    ::close(_fd);
    _thread.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/stream"; }
  bool askedForTitles() const { return _askedForTitles; }

 private:
  void Serve() {
    int c = ::accept(_fd, nullptr, nullptr);
    if (c < 0) return;
    std::string request;
    char buf[1024];
    // The request may arrive in several pieces, so reading goes on until the blank line that ends
    // the headers.
    while (request.find("\r\n\r\n") == std::string::npos) {
      ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, size_t(n));
    }
    _askedForTitles = request.find("Icy-MetaData: 1") != std::string::npos;
    // icy-metaint announces a title block after every 16 audio bytes, so the body must keep to
    // that spacing. There is no content length; closing the socket marks the end.
    std::string response =
        "HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\nicy-name: Test FM\r\nicy-metaint: "
        "16\r\n\r\n" +
        _body;
    ::send(c, response.data(), response.size(), MSG_NOSIGNAL);
    ::close(c);
  }
  std::string _body;
  int _fd = -1;
  int _port = 0;
  std::thread _thread;
  // Written on the server thread and read by the test thread.
  std::atomic<bool> _askedForTitles{false};
};

// Builds one title block: a length byte counting units of 16 bytes, then the text padded with
// zeros. "StreamTitle='Tune';" has 19 characters, so the byte is 2 and 32 bytes follow. Empty text
// gives a single zero byte.
std::string Meta(const std::string& text) {
  std::string block = text;
  size_t blocks = (block.size() + 15) / 16;
  block.resize(blocks * 16, '\0');
  return std::string(1, char(blocks)) + block;
}

class RadioStreamTest : public testing_support::EngineTest {
 protected:
  HeadlessRadioPlayer radio{/*stream=*/true};
  std::vector<std::string> events;
  void SetUp() override {
    radio.playbackStart.AddListener([this](RadioStation) { events.push_back("start"); });
    radio.playbackEnd.AddListener([this](std::optional<RadioStation>) { events.push_back("end"); });
    radio.recordChange.AddListener([this](RadioStation, RadioRecord r) {
      events.push_back("song " + r.artist + "|" + r.title);
    });
    radio.errorInfo.AddListener([this](RadioStation, std::string) { events.push_back("error"); });
  }
  // Runs frames until the stream has ended; the transfer runs on a real socket.
  void RunUntilEnded() {
    // The limit uses real time because the engine clock moves only with frames. A stuck transfer
    // then fails the caller's event check instead of looping forever.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::find(events.begin(), events.end(), "end") == events.end() &&
           std::chrono::steady_clock::now() < deadline) {
      Frames(1);
      std::this_thread::yield();
    }
  }
};

TEST_F(RadioStreamTest, ReadsSongTitlesAndCountsAudio) {
  const std::string audio(16, 'a');
  // Neither the empty block nor the repeated title may raise a second song event. A title without
  // " - " leaves the artist empty.
  IcyServer server(audio + Meta("StreamTitle='Singer - Song';") + audio + Meta("") + audio +
                   Meta("StreamTitle='Singer - Song';StreamUrl='';") + audio +
                   Meta("StreamTitle='Tune';") + audio);
  radio.PlayUrl(server.url());
  EXPECT_EQ(radio.state(), RadioState::Buffering);
  RunUntilEnded();
  EXPECT_TRUE(server.askedForTitles());
  EXPECT_EQ(events, (std::vector<std::string>{"start", "song Singer|Song", "song |Tune", "end"}));
  EXPECT_EQ(radio.downloadedBytes(), 5 * 16) << "titles are not counted as audio";
  EXPECT_EQ(radio.state(), RadioState::Stopped);
}

TEST_F(RadioStreamTest, UnreachableAndRefusedAddressesReportAnError) {
  for (std::string url :
       {std::string("http://127.0.0.1:1/none"), std::string("file:///etc/hostname")}) {
    SCOPED_TRACE(url);
    events.clear();
    radio.PlayUrl(url);
    RunUntilEnded();
    // No start event is expected: a refused connection and an unsupported scheme both fail before
    // playback begins, yet still finish with end.
    EXPECT_EQ(events, (std::vector<std::string>{"error", "end"}));
  }
}

TEST(RadioTitleTest, SplitsArtistAndSong) {
  EXPECT_EQ(RadioStream::ParseStreamTitle("StreamTitle='A - B';StreamUrl='x';"), "A - B");
  EXPECT_EQ(RadioStream::ParseStreamTitle("StreamUrl='x';"), "");
  auto r = HeadlessRadioPlayer::RecordFromTitle("Some Artist - Some Song");
  EXPECT_EQ(r.artist, "Some Artist");
  EXPECT_EQ(r.title, "Some Song");
}

}  // namespace
