#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "services/audio/audio_clip.h"

namespace services::media {

// 16-bit PCM, interleaved: what the WAV files and the MP3 encoder take.
struct PcmAudio {
  int channels = 1;
  int sampleRate = 44100;
  std::vector<int16_t> samples;

  size_t frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
  double seconds() const { return sampleRate > 0 ? double(frames()) / sampleRate : 0.0; }
};

constexpr size_t kWavHeaderSize = 44;

// v × 32767 truncated toward zero, after clamping v to -1..1 (so 1.0 gives 32767 and
// -1.0 gives -32767; out-of-range values cannot wrap around).
int16_t FloatToPcm16(float value);
float Pcm16ToFloat(int16_t value);

PcmAudio PcmFromClip(const AudioClip& clip);
std::shared_ptr<AudioClip> ClipFromPcm(std::string name, const PcmAudio& pcm);

// The canonical 44-byte RIFF header of a 16-bit PCM file of `frames` frames.
std::array<uint8_t, kWavHeaderSize> WavHeader(int channels, int sampleRate, uint32_t frames);
// Header followed by the samples, little-endian.
std::vector<uint8_t> EncodeWav(const PcmAudio& pcm);
// Reads a RIFF/WAVE image of 16-bit PCM: chunks are walked, so extra chunks before or
// after "fmt " are skipped; a data size larger than the image (a header that was never
// finished) is cut to what is there. Anything else is refused with a reason.
std::optional<PcmAudio> DecodeWav(std::span<const uint8_t> bytes, std::string* error = nullptr);

bool WriteWavFile(const std::string& path, const PcmAudio& pcm, std::string* error = nullptr);
std::optional<PcmAudio> ReadWavFile(const std::string& path, std::string* error = nullptr);

// The name with ".wav" appended unless it already ends so, in any letter case.
std::string WithWavExtension(std::string name);

// Whole-file helpers. Writing goes through a temporary file renamed into place, so a
// crash never leaves a half-written file under the final name; folders are created.
bool WriteFileBytes(const std::string& path, std::span<const uint8_t> bytes,
                    std::string* error = nullptr);
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path,
                                                  std::string* error = nullptr);

}  // namespace services::media
