/*
 * Drives the simulated microphone, the recording permission store and the scripted gallery picker
 * on the engine's clock. Tests script an input or an answer first, make the request, then move
 * time with Advance or Frames before they look at the result. Permission and gallery answers are
 * checked to be absent when the request returns and present one frame later.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "services/device/gallery_picker.h"
#include "services/device/microphone.h"
#include "services/device/permissions.h"
#include "services/media/wav.h"
#include "support/engine_fixture.h"

namespace {

using namespace services;

class MicrophoneTest : public testing_support::EngineTest {
 protected:
  SimulatedMicrophone mic;
  const std::string device = "Built-in Microphone";
};

TEST_F(MicrophoneTest, CapturesTheInputAtTheEngineClockRate) {
  // The input: a WAV file of a rising ramp at 8 kHz, read back as the microphone hears it.
  media::PcmAudio ramp;
  ramp.channels = 1;
  ramp.sampleRate = 8000;
  // The largest value is 7999 * 4 = 31996, which still fits in int16_t, so the ramp never wraps
  // within its second.
  for (int i = 0; i < 8000; ++i) ramp.samples.push_back(int16_t(i * 4));
  auto path = std::filesystem::temp_directory_path() /
              ("baloot-mic-" + std::to_string(::getpid()) + ".wav");
  ASSERT_TRUE(media::WriteWavFile(path.string(), ramp));
  ASSERT_TRUE(mic.SetInputFromWav(path.string()));
  // The file goes before recording starts, so the capture below depends on the samples having been
  // read by SetInputFromWav.
  std::filesystem::remove(path);

  auto clip = mic.Start(device, false, 30, 16000);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->samples(), 30 * 16000);
  EXPECT_TRUE(mic.IsRecording(device));
  Advance(12.6);
  EXPECT_EQ(mic.GetPosition(device), int(std::lround(12.6 * 16000)));
  // At twice the input's rate each input sample is heard twice; the ramp repeats each second.
  const auto& data = clip->data();
  // Output samples 2 and 3 both come from input sample 1, whose ramp value is 1 * 4 = 4.
  EXPECT_NEAR(data[2], media::Pcm16ToFloat(4), 1e-6);
  EXPECT_NEAR(data[3], media::Pcm16ToFloat(4), 1e-6);
  // Output 16010 maps to input 8005, which is sample 5 after the 8000-sample input wraps, hence 5
  // * 4 = 20.
  EXPECT_NEAR(data[16000 + 10], media::Pcm16ToFloat(20), 1e-6);
  mic.End(device);
  EXPECT_FALSE(mic.IsRecording(device));
  Advance(1.0);
  // The clock has reached 13.6 s by now, so the sample at 13.2 s would hold ramp data had End at
  // 12.6 s not stopped the capture.
  EXPECT_EQ(data[size_t(13.2 * 16000)], 0.0f) << "nothing is captured after the end";
}

TEST_F(MicrophoneTest, BufferLimitsAndDevices) {
  auto once = mic.Start(device, false, 2, 1000);
  Advance(2.5);
  EXPECT_FALSE(mic.IsRecording(device)) << "a full buffer without loop stops by itself";
  EXPECT_EQ(mic.GetPosition(device), 0);

  // A one-sample input repeats as a constant level, so any captured position must read 0.25.
  mic.SetInput({0.25f}, 1000);
  auto looping = mic.Start(device, true, 1, 1000);
  Advance(1.3);
  EXPECT_TRUE(mic.IsRecording(device));
  // 1.3 s at 1000 Hz is 1300 samples. The 1000-sample buffer has wrapped once and the write
  // position is 300.
  EXPECT_EQ(mic.GetPosition(device), 300);
  EXPECT_FLOAT_EQ(looping->data()[999], 0.25f);

  // An unknown device and a zero length are both refused with a null clip.
  EXPECT_EQ(mic.Start("No Such Device", false, 1, 1000), nullptr);
  EXPECT_EQ(mic.Start(device, false, 0, 1000), nullptr);
  EXPECT_EQ(mic.GetPosition("No Such Device"), 0);
}

TEST_F(MicrophoneTest, PermissionAnswerArrivesAfterTheRequest) {
  RecordingPermissions permissions;
  permissions.SetAnswer(kMicrophonePermission, true);
  permissions.RequestUserPermission(kMicrophonePermission);
  EXPECT_FALSE(permissions.HasUserAuthorizedPermission(kMicrophonePermission))
      << "the dialog's answer is not there when the request returns";
  Frames(1);
  EXPECT_TRUE(permissions.HasUserAuthorizedPermission(kMicrophonePermission));
  permissions.RequestUserPermission(kPostNotificationsPermission);  // dismissed
  Frames(1);
  EXPECT_FALSE(permissions.HasUserAuthorizedPermission(kPostNotificationsPermission));
  EXPECT_EQ(permissions.requests.size(), 2u);
}

class GalleryTest : public testing_support::EngineTest {};

TEST_F(GalleryTest, PicksCancelsAndDenies) {
  RecordingGalleryPicker gallery;
  std::vector<std::optional<std::string>> answers;
  auto pick = [&] {
    return gallery.PickImage("", "image/*",
                             [&](std::optional<std::string> p) { answers.push_back(p); });
  };
  gallery.QueuePick("/photos/a.jpg");
  gallery.QueueCancel();
  EXPECT_EQ(pick(), GalleryPermission::Granted);
  EXPECT_EQ(pick(), GalleryPermission::Granted);
  EXPECT_EQ(pick(), GalleryPermission::Granted);  // nothing scripted: the user cancels
  // The lambda appends to answers, so an empty list here shows that no callback ran inside
  // PickImage.
  EXPECT_TRUE(answers.empty());
  Frames(1);
  EXPECT_EQ(answers,
            (std::vector<std::optional<std::string>>{"/photos/a.jpg", std::nullopt, std::nullopt}));

  gallery.permission = GalleryPermission::Denied;
  // Even with a pick queued, denial wins, and answers stays at the three entries from before.
  gallery.QueuePick("/photos/b.jpg");
  EXPECT_EQ(pick(), GalleryPermission::Denied);
  Frames(2);
  EXPECT_EQ(answers.size(), 3u) << "a denied pick never calls back";
  EXPECT_EQ(gallery.requests.back().mimeFilter, "image/*");
}

}  // namespace
