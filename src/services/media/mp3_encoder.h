#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "services/media/wav.h"

namespace services::media {

struct Mp3Encoding {
  std::vector<uint8_t> bytes;  // a bare stream of MPEG audio layer III frames
  std::string error;           // empty on success
  int sampleRate = 0;          // of the stream (the encoder may resample)
  int channels = 0;
  int bitrateKbps = 0;
  int64_t frames = 0;          // MP3 frames written
  int samplesPerFrame = 0;     // 1152 for MPEG-1, 576 for MPEG-2 and 2.5
  double durationSeconds = 0;  // frames × samples per frame / rate, encoder delay included

  bool ok() const { return error.empty(); }
};

// Encodes 16-bit PCM to MP3 at a constant bit rate. Reached through the Locator.
class Mp3Encoder {
 public:
  virtual ~Mp3Encoder() = default;
  virtual Mp3Encoding Encode(const PcmAudio& pcm, int bitrateKbps) = 0;
  // Reads a 16-bit PCM WAV image first (the voice notes' in-memory layout).
  Mp3Encoding EncodeWav(std::span<const uint8_t> wavImage, int bitrateKbps);
  // A recorded clip: its values become 16-bit samples (v × 32767, truncated), laid out
  // as a WAV image and encoded, as the voice notes are sent.
  Mp3Encoding EncodeClip(const AudioClip& clip, int bitrateKbps);
};

// LAME. The stream carries no tag frame of its own, and the encoder is flushed, so the
// last few milliseconds are not lost.
class LameMp3Encoder final : public Mp3Encoder {
 public:
  explicit LameMp3Encoder(int quality = 5) : _quality(quality) {}
  Mp3Encoding Encode(const PcmAudio& pcm, int bitrateKbps) override;

 private:
  int _quality;
};

}  // namespace services::media
