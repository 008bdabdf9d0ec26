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
  explicit IcyServer(std::string body) : body_(std::move(body)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 1);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~IcyServer() {
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/stream"; }
  bool askedForTitles() const { return askedForTitles_; }

 private:
  void Serve() {
    int c = ::accept(fd_, nullptr, nullptr);
    if (c < 0) return;
    std::string request;
    char buf[1024];
    while (request.find("\r\n\r\n") == std::string::npos) {
      ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, size_t(n));
    }
    askedForTitles_ = request.find("Icy-MetaData: 1") != std::string::npos;
    std::string response =
        "HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\nicy-name: Test FM\r\nicy-metaint: "
        "16\r\n\r\n" +
        body_;
    ::send(c, response.data(), response.size(), MSG_NOSIGNAL);
    ::close(c);
  }
  std::string body_;
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> askedForTitles_{false};
};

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
