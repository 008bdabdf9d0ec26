// The match intake on any frame from the room server: the frame arrives on the room socket of
// a match in progress, goes through the turn-based service's reader to the challenge
// processor and its priority queue, and the table replays what was queued. "@NOW@" in an
// input stands for the clock's present time in milliseconds, so that dated messages stay
// fresh however long the run goes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "account/json_data_fetcher.h"
#include "data/bcgs_data.h"
#include "engine/log.h"
#include "engine/time.h"
#include "fuzz/fuzz_check.h"
#include "match/base_challenge_processor.h"
#include "match/lobby.h"
#include "match/match_test_support.h"
#include "match/priority_msgs_queue.h"
#include "match/room_info.h"
#include "match/turn_based_service.h"
#include "services/locator.h"
#include "support/fake_websocket.h"

namespace {

class Harness : public testing_support::MatchFlowTest {
 public:
  Harness() {
    sockets = std::make_shared<testing_support::FakeWebSocketFactory>();
    services::Locator::Set<services::IWebSocketFactory>(sockets);
    StartMatch();
  }
  void TestBody() override {}

  // A lobby with its room socket open and a match that has begun, as matchmaking leaves it.
  void StartMatch() {
    auto data = std::make_shared<LobbyData>();
    data->GameType = GameType::playNow;
    lobbyLogic().CreateLobbyByGameType(data);
    lobbyLogic().LobbyInstance->ID = "lobby-1";
    lobbyLogic().TurnBasedService = std::make_shared<TurnBasedService>(
        "", "lobby-1", RoomServerDTO("127.0.0.1", "9", "pass-fuzz"));
    socket = sockets->last();
    FUZZ_CHECK(socket != nullptr, "no room socket");
    if (socket->ReadyState() != services::WebSocketState::Open) socket->SimulateOpen();
    engine().AdvanceFrames(2);
    manager().CreateChallengeInstance(GameType::playNow);
    auto room = JSONDataFetcher::JSONToRoomProp(
        BCGSData(testing_support::TestRoomInfo(localId).dump()), "room-1");
    manager().OnMatchMakingInited(room, GameType::playNow, ChallengeStatus::Matching);
    Json inited = {{"event", "GameInited"},
                   {"challengeID", "room-1"},
                   {"date", engine::Clock::UtcNowMs()},
                   {"roomInfo", testing_support::TestRoomInfo(localId)}};
    socket->SimulateMessage(inited.dump());
    engine().AdvanceFrames(30);
  }

  void Frame(std::string text) {
    const std::string now = std::to_string(engine::Clock::UtcNowMs());
    for (size_t at = text.find("@NOW@"); at != std::string::npos; at = text.find("@NOW@", at))
      text.replace(at, 5, now);
    if (!socket || socket->ReadyState() != services::WebSocketState::Open ||
        !ChallengeManager::Processor()) {
      StartMatch();
    }
    if (socket && socket->ReadyState() == services::WebSocketState::Open)
      socket->SimulateMessage(text);
    // Past the queue's longest admission wait (1.2 s) and the first replayed steps.
    engine().Advance(1.5);
    shell.clear();
    engine::Logger::Instance().Clear();
  }

  std::shared_ptr<testing_support::FakeWebSocketFactory> sockets;
  std::shared_ptr<testing_support::FakeWebSocket> socket;
};

Harness& TheHarness() {
  static Harness* harness = new Harness();
  return *harness;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  TheHarness();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TheHarness().Frame(std::string(reinterpret_cast<const char*>(data), size));
  if (auto* processor = ChallengeManager::Processor()) {
    auto* queue = processor->MsgsQueue();
    FUZZ_CHECK(!queue || queue->HeldCount() <= PriorityMsgsQueue::kLimit + 1,
               "the queue holds %zu messages", queue->HeldCount());
  }
  return 0;
}
