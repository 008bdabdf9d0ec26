// The real-time event listener on any event: the text is pushed as an event on the signed-in
// user's real-time channel, handed to the listener as a whole channel message, and read as a
// pending-events answer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "account/rtt_events_listener.h"
#include "account/signin_fixture.h"
#include "data/bcgs_data.h"
#include "engine/log.h"
#include "progression/leagues/leagues_manager.h"

namespace {

class Harness : public signin_testing::SignInTest {
 public:
  Harness() {
    BuildManagers();
    Build([&] {
      engine::GameObject::Create("LeaguesManager")->AddComponent<Leagues::LeaguesManager>();
    });
    StartLoadingScene();
    Frames(12);
  }
  void TestBody() override {}

  void Event(const std::string& text) {
    fake->PushRealTime("event", "EVENT", text);
    Frames(2);
    if (auto* listener = RTTEventsListener::Instance()) {
      listener->RTTEventCallBack(text);
      (void)listener->OnOfflineEventsLoaded(BCGSData(text));
    }
    Frames(2);
    fake->ClearCalls();
    ClearLog();
  }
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
  TheHarness().Event(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
