// The window's sound device on SDL's dummy driver (which takes sound at the device's
// pace, as a speaker would): the voice chat's streams are played until they run out, and
// nothing more once the device is closed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

#include "services/audio/audio_system.h"
#include "services/audio/voice_output.h"
#include "services/locator.h"
#include "window/window.h"

namespace {

// Waits for the device's own thread; the limit is a ceiling on a loaded machine.
bool WaitFor(const std::function<bool()>& done, double seconds = 30) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::yield();
  }
  return true;
}

TEST(SoundDeviceTest, TheVoiceChatsStreamsArePlayedUntilTheyRunOutAndNotAfterTheDeviceCloses) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto audio = std::make_shared<services::HeadlessAudioSystem>();
  services::Locator::Set<services::AudioSystem>(audio);
  std::string error;
  auto device = window::SoundDevice::Open(&error);
  ASSERT_TRUE(device) << error;
  auto voice = audio->voiceOutput();
  const size_t fifth = services::VoiceOutput::kSampleRate / 5;
  voice->Feed("speaker", std::vector<float>(fifth, 0.2f));
  voice->Feed("other", std::vector<float>(fifth / 2, -0.1f));
  EXPECT_TRUE(WaitFor([&] {
    return voice->record("speaker").played == fifth && voice->record("other").played == fifth / 2;
  }));
  EXPECT_EQ(voice->queued("speaker"), 0u);

  device.reset();
  voice->Feed("speaker", std::vector<float>(fifth, 0.2f));
  EXPECT_EQ(voice->queued("speaker"), fifth);
  EXPECT_EQ(voice->record("speaker").played, fifth);
  services::Locator::Clear();
}

}  // namespace
