// The voice chat's output: participants' streams summed as a device takes them, each
// stream bounded while nobody takes, started once it holds enough to play through, and a
// record of what reached it.
#include "services/audio/voice_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using services::VoiceOutput;

constexpr size_t kMs = VoiceOutput::kSampleRate / 1000;  // samples in a millisecond

std::vector<float> Constant(size_t n, float value) {
  return std::vector<float>(n, value);
}

VoiceOutput::Options Small() {
  VoiceOutput::Options o;
  o.maxQueuedSeconds = 0.010;  // 480 samples
  o.startSeconds = 0.002;      // 96 samples
  o.keepSeconds = 0.020;       // 960 samples
  o.maxStreams = 3;
  return o;
}

TEST(VoiceOutputTest, StreamsAreSummedClippedAndTakenAsTheDeviceAsks) {
  VoiceOutput out(Small());
  out.Feed("a", Constant(200, 0.25f));
  out.Feed("b", Constant(100, -0.5f));
  out.Feed("loud", Constant(150, 0.75f));
  std::vector<float> mixed(120, 9.f);
  // Everything sounds over 100 samples; then "b" has run out.
  EXPECT_EQ(out.Mix(mixed), 120u);
  EXPECT_FLOAT_EQ(mixed[0], 0.5f);
  EXPECT_FLOAT_EQ(mixed[99], 0.5f);
  EXPECT_FLOAT_EQ(mixed[100], 1.0f);  // 0.25 + 0.75, at the limit
  EXPECT_EQ(out.queued("a"), 80u);
  EXPECT_EQ(out.queued("b"), 0u);
  EXPECT_EQ(out.queued("loud"), 30u);
  // What is left: "a" alone after "loud" ends, then silence.
  EXPECT_EQ(out.Mix(mixed), 80u);
  EXPECT_FLOAT_EQ(mixed[29], 1.0f);
  EXPECT_FLOAT_EQ(mixed[30], 0.25f);
  EXPECT_FLOAT_EQ(mixed[79], 0.25f);
  EXPECT_FLOAT_EQ(mixed[80], 0.0f);
  EXPECT_EQ(out.Mix(mixed), 0u);
  EXPECT_EQ(mixed, Constant(120, 0.f));
  EXPECT_EQ(out.record("a").played, 200u);
  EXPECT_EQ(out.record("b").played, 100u);

  // A sum past full scale is clipped; what is not a number is silence.
  out.Feed("a", Constant(100, 0.9f));
  out.Feed("b", Constant(100, 0.9f));
  out.Feed("loud", std::vector<float>{std::numeric_limits<float>::quiet_NaN(), 5.f, -5.f});
  out.Feed("loud", Constant(97, 0.f));
  EXPECT_EQ(out.Mix(mixed), 100u);
  EXPECT_FLOAT_EQ(mixed[0], 1.0f);
  EXPECT_FLOAT_EQ(mixed[1], 1.0f);
  EXPECT_FLOAT_EQ(mixed[2], 0.8f);  // 0.9 + 0.9 - 1
  EXPECT_FLOAT_EQ(mixed[99], 1.0f);
}

TEST(VoiceOutputTest, AStreamSoundsOnceItHoldsEnoughToPlayThroughAndAgainAfterRunningDry) {
  VoiceOutput out(Small());
  std::vector<float> mixed(50);
  out.Feed("a", Constant(60, 0.5f));
  EXPECT_EQ(out.Mix(mixed), 0u);  // 60 of the 96 it waits for
  out.Feed("a", Constant(40, 0.5f));
  EXPECT_EQ(out.Mix(mixed), 50u);
  // Once sounding it plays what it has, then waits for 96 again.
  out.Feed("a", Constant(10, 0.5f));
  EXPECT_EQ(out.Mix(mixed), 50u);
  EXPECT_EQ(out.Mix(mixed), 10u);
  out.Feed("a", Constant(90, 0.5f));
  EXPECT_EQ(out.Mix(mixed), 0u);
  EXPECT_EQ(out.queued("a"), 90u);
  out.Feed("a", Constant(6, 0.5f));
  EXPECT_EQ(out.Mix(mixed), 50u);
}

TEST(VoiceOutputTest, NobodyTakingKeepsTheNewestSoundAndTheRecordsStayBounded) {
  VoiceOutput out(Small());
  // Two seconds fed 20 ms at a time with no device: a ramp, so the position shows.
  const size_t frame = 20 * kMs;
  const size_t total = 100 * frame;
  for (size_t f = 0; f < 100; ++f) {
    std::vector<float> pcm(frame);
    for (size_t i = 0; i < frame; ++i) pcm[i] = float(double(f * frame + i + 1) / double(total));
    out.Feed("a", pcm);
  }
  EXPECT_EQ(out.queued("a"), 10 * kMs);
  const VoiceOutput::Record r = out.record("a");
  EXPECT_EQ(r.frames, 100u);
  EXPECT_EQ(r.samples, total);
  EXPECT_EQ(r.dropped, total - 10 * kMs);
  EXPECT_EQ(r.played, 0u);
  ASSERT_EQ(r.recent.size(), 20 * kMs);
  EXPECT_FLOAT_EQ(r.recent.back(), 1.0f);
  // A ramp from 0 to 1 has an RMS level of 1/sqrt(3).
  EXPECT_NEAR(r.rms(), 1 / std::sqrt(3.0), 1e-3);
  // A device that resumes plays the latest 10 ms.
  std::vector<float> mixed(10 * kMs);
  EXPECT_EQ(out.Mix(mixed), mixed.size());
  EXPECT_FLOAT_EQ(mixed.back(), 1.0f);
  EXPECT_FLOAT_EQ(mixed.front(), float(double(total - 10 * kMs + 1) / double(total)));

  // Streams beyond the limit push out the one fed least recently.
  out.Feed("b", Constant(10, 0.1f));
  out.Feed("c", Constant(10, 0.1f));
  out.Feed("a", Constant(10, 0.1f));
  out.Feed("d", Constant(10, 0.1f));
  EXPECT_EQ(out.streams(), (std::vector<std::string>{"a", "c", "d"}));
  EXPECT_EQ(out.record("b").samples, 0u);
}

TEST(VoiceOutputTest, EndingAStreamSilencesWhatItHeldAndKeepsItsRecord) {
  VoiceOutput out(Small());
  out.Feed("a", Constant(300, 0.5f));
  out.Feed("b", Constant(300, 0.25f));
  out.End("a");
  out.End("unknown");
  std::vector<float> mixed(300);
  EXPECT_EQ(out.Mix(mixed), 300u);
  EXPECT_FLOAT_EQ(mixed[0], 0.25f);
  const VoiceOutput::Record a = out.record("a");
  EXPECT_EQ(a.samples, 300u);
  EXPECT_EQ(a.dropped, 300u);
  EXPECT_EQ(a.played, 0u);
  EXPECT_NEAR(a.rms(), 0.5, 1e-6);
  // Fed again, it sounds again.
  out.Feed("a", Constant(100, 0.5f));
  EXPECT_EQ(out.Mix(mixed), 100u);
  EXPECT_FLOAT_EQ(mixed[0], 0.5f);
}

}  // namespace
