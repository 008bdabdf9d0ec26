/*
 * Converts between float clips, 16-bit PCM and WAV images, and moves images to and from disk.
 * Writing lays a fixed header before little-endian samples and goes through WriteFileBytes;
 * reading loads the whole file and walks its chunks in DecodeWav. Failures come back as false or
 * an empty optional, with the reason in the caller's error string if one was given.
 */
#include "services/media/wav.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace services::media {
namespace {

// The byte-wise helpers give WAV's little-endian order whatever the machine's own order, and need
// no aligned pointer.
void Put16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
uint16_t Get16(const uint8_t* p) {
  return uint16_t(p[0] | (p[1] << 8));
}
uint32_t Get32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Returns false so that functions returning bool can report and leave in one statement.
bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

}  // namespace

int16_t FloatToPcm16(float value) {
  // NaN would pass through the clamp, and converting it to an integer is undefined, so non-finite
  // values become silence.
  if (!std::isfinite(value)) return 0;
  // The cast truncates towards zero: 0.5 gives 16383.5 and is stored as 16383. Full scale is
  // symmetric, so -1 gives -32767.
  return int16_t(std::clamp(value, -1.0f, 1.0f) * 32767.0f);
}

float Pcm16ToFloat(int16_t value) {
  return float(value) / 32767.0f;
}

PcmAudio PcmFromClip(const AudioClip& clip) {
  PcmAudio pcm;
  pcm.channels = clip.channels();
  pcm.sampleRate = clip.frequency();
  const auto& data = clip.data();
  pcm.samples.resize(data.size());
  std::transform(data.begin(), data.end(), pcm.samples.begin(), FloatToPcm16);
  return pcm;
}

std::shared_ptr<AudioClip> ClipFromPcm(std::string name, const PcmAudio& pcm) {
  auto clip = AudioClip::Create(std::move(name), int(pcm.frames()), pcm.channels, pcm.sampleRate);
  if (!clip) return nullptr;
  std::vector<float> values(pcm.frames() * size_t(pcm.channels));
  // Copies only the samples that belong to counted frames, the length the clip was created with.
  std::transform(pcm.samples.begin(), pcm.samples.begin() + std::ptrdiff_t(values.size()),
                 values.begin(), Pcm16ToFloat);
  clip->SetData(values, 0);
  return clip;
}

std::array<uint8_t, kWavHeaderSize> WavHeader(int channels, int sampleRate, uint32_t frames) {
  std::array<uint8_t, kWavHeaderSize> h{};
  // Two bytes per sample: 1000 stereo frames take 4000 bytes. At 44100 Hz the byte rate below is
  // then 176400 and the frame size 4.
  uint32_t dataSize = frames * uint32_t(channels) * 2;
  std::memcpy(&h[0], "RIFF", 4);
  // The RIFF size leaves out its own eight bytes of tag and length.
  Put32(&h[4], dataSize + uint32_t(kWavHeaderSize) - 8);
  std::memcpy(&h[8], "WAVE", 4);
  std::memcpy(&h[12], "fmt ", 4);
  Put32(&h[16], 16);
  Put16(&h[20], 1);
  Put16(&h[22], uint16_t(channels));
  Put32(&h[24], uint32_t(sampleRate));
  Put32(&h[28], uint32_t(sampleRate) * uint32_t(channels) * 2);
  Put16(&h[32], uint16_t(channels * 2));
  Put16(&h[34], 16);
  std::memcpy(&h[36], "data", 4);
  Put32(&h[40], dataSize);
  return h;
}

std::vector<uint8_t> EncodeWav(const PcmAudio& pcm) {
  size_t frames = pcm.frames();
  size_t values = frames * size_t(pcm.channels);
  std::vector<uint8_t> out(kWavHeaderSize + values * 2);
  auto header = WavHeader(pcm.channels, pcm.sampleRate, uint32_t(frames));
  std::copy(header.begin(), header.end(), out.begin());
  for (size_t i = 0; i < values; ++i) Put16(&out[kWavHeaderSize + 2 * i], uint16_t(pcm.samples[i]));
  return out;
}

// Walks the chunks after the 12-byte RIFF header, skipping unknown ones, and returns at the first
// data chunk. The format chunk must come earlier, because its channel count sets the frame size.
std::optional<PcmAudio> DecodeWav(std::span<const uint8_t> bytes, std::string* error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    Fail(error, "not a RIFF/WAVE image");
    return std::nullopt;
  }
  PcmAudio pcm;
  bool haveFormat = false;
  size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + pos;
    uint64_t size = Get32(chunk + 4);
    size_t body = pos + 8;
    size_t available = bytes.size() - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // Both the declared size and the bytes really present must cover the 16 bytes read below.
      if (size < 16 || available < 16) {
        Fail(error, "short format chunk");
        return std::nullopt;
      }
      const uint8_t* f = chunk + 8;
      uint16_t format = Get16(f), channels = Get16(f + 2), bits = Get16(f + 14);
      uint32_t rate = Get32(f + 4);
      if (format != 1 || bits != 16) {
        Fail(error, "only 16-bit PCM is read");
        return std::nullopt;
      }
      if (channels < 1 || channels > 8 || rate < 1 || rate > 384000) {
        Fail(error, "unsupported channel count or sample rate");
        return std::nullopt;
      }
      pcm.channels = channels;
      pcm.sampleRate = int(rate);
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) {
        Fail(error, "data chunk before the format chunk");
        return std::nullopt;
      }
      // A declared size beyond the end of the image is cut to what is there, so a truncated
      // recording still decodes.
      size_t take = size_t(std::min<uint64_t>(size, available));
      size_t frameBytes = size_t(pcm.channels) * 2;
      // Drops a partial last frame: 10 bytes of stereo become 8, which is four samples in two
      // frames.
      take -= take % frameBytes;
      pcm.samples.resize(take / 2);
      for (size_t i = 0; i < pcm.samples.size(); ++i)
        pcm.samples[i] = int16_t(Get16(bytes.data() + body + 2 * i));
      return pcm;
    }
    // A skipped chunk that runs past the end leaves nothing more to walk.
    if (size > available) break;
    // Chunks are padded to an even length, so a body of 5 bytes moves the position by 6.
    pos = body + size_t(size) + (size & 1);
  }
  Fail(error, haveFormat ? "no data chunk" : "no format chunk");
  return std::nullopt;
}

// Writes a ".part" file beside the target and renames it once complete, so a failed write does not
// leave a half-written file under the final name.
bool WriteFileBytes(const std::string& path, std::span<const uint8_t> bytes, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path target(path);
  // An error here is not checked on its own; if the folder is missing, opening the file below
  // fails and reports it.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  fs::path temp = target;
  temp += ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return Fail(error, "cannot write " + temp.string());
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.flush();
    if (!out) {
      // Closed before removal, since some platforms refuse to delete an open file.
      out.close();
      fs::remove(temp, ec);
      return Fail(error, "write failed: " + temp.string());
    }
  }
  // The inner scope has closed the stream by now, so the rename acts on a finished file.
  fs::rename(temp, target, ec);
  if (ec) {
    fs::remove(temp, ec);
    return Fail(error, "cannot move into place: " + path);
  }
  return true;
}

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Fail(error, "cannot read " + path);
    return std::nullopt;
  }
  // An empty file gives an empty vector, not an error; DecodeWav then rejects it as too short.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  return bytes;
}

bool WriteWavFile(const std::string& path, const PcmAudio& pcm, std::string* error) {
  auto bytes = EncodeWav(pcm);
  return WriteFileBytes(path, bytes, error);
}

std::optional<PcmAudio> ReadWavFile(const std::string& path, std::string* error) {
  auto bytes = ReadFileBytes(path, error);
  if (!bytes) return std::nullopt;
  return DecodeWav(*bytes, error);
}

std::string WithWavExtension(std::string name) {
  auto endsWav = [](const std::string& n) {
    if (n.size() < 4) return false;
    std::string tail = n.substr(n.size() - 4);
    // The cast matters because tolower is undefined for negative char values. Case is ignored, so
    // "a.WAV" is kept and "note" becomes "note.wav".
    for (auto& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".wav";
  };
  if (!endsWav(name)) name += ".wav";
  return name;
}

}  // namespace services::media
