/*
 * Turns PCM samples into a constant-bit-rate MP3 held in memory. Clips and WAV images both pass
 * through DecodeWav and then the virtual Encode, so they meet the same format checks. The LAME
 * implementation validates its input, configures an encoder, feeds it in chunks, flushes it and
 * reads the stream's properties back. Failures are reported in the result's error text, with no
 * bytes.
 */
#include "services/media/mp3_encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <memory>

namespace services::media {

Mp3Encoding Mp3Encoder::EncodeWav(std::span<const uint8_t> wavImage, int bitrateKbps) {
  std::string error;
  auto pcm = DecodeWav(wavImage, &error);
  if (!pcm) {
    Mp3Encoding failed;
    failed.error = error;
    return failed;
  }
  return Encode(*pcm, bitrateKbps);
}

Mp3Encoding Mp3Encoder::EncodeClip(const AudioClip& clip, int bitrateKbps) {
  // The namespace must be spelled out: a plain EncodeWav would find the member function, which
  // takes a WAV image.
  return EncodeWav(media::EncodeWav(PcmFromClip(clip)), bitrateKbps);
}

Mp3Encoding LameMp3Encoder::Encode(const PcmAudio& pcm, int bitrateKbps) {
  Mp3Encoding result;
  if (pcm.channels != 1 && pcm.channels != 2) {
    result.error = "MP3 takes one or two channels";
    return result;
  }
  if (pcm.sampleRate < 8000 || pcm.sampleRate > 48000) {
    result.error = "unsupported sample rate";
    return result;
  }
  if (bitrateKbps < 8 || bitrateKbps > 320) {
    result.error = "unsupported bit rate";
    return result;
  }
  // The deleter closes the encoder on every return path below.
  std::unique_ptr<lame_global_flags, decltype(&lame_close)> lame(lame_init(), &lame_close);
  if (!lame) {
    result.error = "encoder could not start";
    return result;
  }
  lame_set_in_samplerate(lame.get(), pcm.sampleRate);
  lame_set_num_channels(lame.get(), pcm.channels);
  lame_set_mode(lame.get(), pcm.channels == 1 ? MONO : JOINT_STEREO);
  lame_set_brate(lame.get(), bitrateKbps);
  lame_set_VBR(lame.get(), vbr_off);
  lame_set_quality(lame.get(), _quality);
  // With the tag enabled, LAME reserves a first frame that has to be rewritten once encoding ends;
  // here bytes are only appended.
  lame_set_bWriteVbrTag(lame.get(), 0);
  // Has to follow all the setters and precede the first encode call, since it fixes the
  // configuration.
  if (lame_init_params(lame.get()) < 0) {
    result.error = "encoder refused the parameters";
    return result;
  }

  constexpr int kChunkFrames = 8192;
  // LAME's worst case for n samples per channel is 1.25 × n + 7200 bytes, here 10240 + 7200 =
  // 17440. Raising the chunk size grows the buffer with it.
  std::vector<unsigned char> buffer(size_t(1.25 * kChunkFrames) + 7200);
  std::vector<short> interleaved;
  const size_t frames = pcm.frames();
  for (size_t start = 0; start < frames; start += kChunkFrames) {
    // The last chunk may be short: 20000 frames go in as 8192, 8192 and 3616.
    int n = int(std::min<size_t>(kChunkFrames, frames - start));
    int written;
    if (pcm.channels == 1) {
      // The encoder reads but does not change its input; its interface is not const.
      short* mono = const_cast<short*>(pcm.samples.data() + start);
      written = lame_encode_buffer(lame.get(), mono, mono, n, buffer.data(), int(buffer.size()));
    } else {
      // Offsets count frames, and a stereo frame is two samples, so frame 8192 starts at sample
      // 16384.
      interleaved.assign(pcm.samples.begin() + std::ptrdiff_t(start * 2),
                         pcm.samples.begin() + std::ptrdiff_t((start + size_t(n)) * 2));
      written = lame_encode_buffer_interleaved(lame.get(), interleaved.data(), n, buffer.data(),
                                               int(buffer.size()));
    }
    if (written < 0) {
      result.error = "encoding failed (" + std::to_string(written) + ")";
      result.bytes.clear();
      return result;
    }
    result.bytes.insert(result.bytes.end(), buffer.begin(), buffer.begin() + written);
  }
  // LAME holds back samples until a frame is full; flushing pads and emits the rest.
  int tail = lame_encode_flush(lame.get(), buffer.data(), int(buffer.size()));
  if (tail < 0) {
    result.error = "flushing the encoder failed";
    result.bytes.clear();
    return result;
  }
  result.bytes.insert(result.bytes.end(), buffer.begin(), buffer.begin() + tail);

  // Read after the flush, so the frame count includes the final frames. At 44100 Hz, 100 frames of
  // 1152 samples last about 2.61 seconds.
  result.sampleRate = lame_get_out_samplerate(lame.get());
  result.channels = lame_get_num_channels(lame.get());
  result.bitrateKbps = lame_get_brate(lame.get());
  result.frames = lame_get_frameNum(lame.get());
  result.samplesPerFrame = lame_get_framesize(lame.get());
  if (result.sampleRate > 0)
    result.durationSeconds = double(result.frames) * result.samplesPerFrame / result.sampleRate;
  return result;
}

}  // namespace services::media
