/*
 * Checks the media codecs by feeding them input built in memory and comparing the results byte by
 * byte, sample by sample or pixel by pixel. Sine supplies the sound: it goes through the WAV
 * writer and reader, through a clip and back, and into the MP3 encoder, whose output ScanMp3 walks
 * using nothing but the frame headers. WebP input is made here with libwebp's encoder:
 * EncodeLossless makes a still, and BuildAnimation wraps such stills in hand-written chunks, so
 * offsets, blending and disposal are known exactly. Damaged variants are cut or altered from the
 * same good files.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <webp/encode.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "services/media/mp3_encoder.h"
#include "services/media/wav.h"
#include "services/media/webp_decoder.h"

namespace {

using namespace services::media;

// Reads four bytes, lowest first. The top byte is widened before the shift because a promoted int
// would overflow into its sign bit from 0x80 up. Nothing checks the range, so at + 4 must not
// exceed the size.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) {
  return uint16_t(b[at] | (b[at + 1] << 8));
}

// Samples are interleaved and each channel gets the same value. The frame count is cut to a whole
// number: 0.25 s at 16000 Hz gives 4000 frames, so 8000 samples in stereo. A peak of 0.6 keeps the
// wave clear of clipping.
PcmAudio Sine(int channels, int rate, double seconds, double hz = 440.0) {
  PcmAudio pcm;
  pcm.channels = channels;
  pcm.sampleRate = rate;
  size_t frames = size_t(seconds * rate);
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      pcm.samples.push_back(FloatToPcm16(0.6f * float(std::sin(2 * M_PI * hz * double(i) / rate))));
  return pcm;
}

// A path of its own for one test, emptied on entry and removed on exit. It must be created inside
// a running test, since current_test_info() is null elsewhere.
class TempFolder {
 public:
  TempFolder() {
    // The process id keeps test processes running side by side apart, and the test name keeps
    // tests within one process apart. The folder itself is not created here.
    _path = std::filesystem::temp_directory_path() /
            ("baloot-media-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(_path);
  }
  ~TempFolder() { std::filesystem::remove_all(_path); }
  std::string File(const std::string& name) const { return (_path / name).string(); }

 private:
  std::filesystem::path _path;
};

TEST(WavTest, HeaderLayout) {
  struct Case {
    int channels, rate;
    uint32_t frames;
    uint32_t total, byteRate;
    uint16_t blockAlign;
  };
  // The total is 44 header bytes plus two per sample: 44 + 44100 * 2 = 88244, and 44 + 10 * 2 * 2
  // = 84. The byte rate is rate * channels * 2, which comes to 88200 in both cases, so the block
  // size is what tells them apart.
  for (const Case& c : {Case{1, 44100, 44100, 88244, 88200, 2}, Case{2, 22050, 10, 84, 88200, 4}}) {
    PcmAudio pcm;
    pcm.channels = c.channels;
    pcm.sampleRate = c.rate;
    pcm.samples.assign(size_t(c.frames) * size_t(c.channels), 0);
    auto bytes = EncodeWav(pcm);
    // Stops on a wrong size, because the reads below use fixed offsets.
    ASSERT_EQ(bytes.size(), c.total);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes in all.
    EXPECT_EQ(Le32(bytes, 4), c.total - 8);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(Le32(bytes, 16), 16u);
    EXPECT_EQ(Le16(bytes, 20), 1);
    EXPECT_EQ(Le16(bytes, 22), c.channels);
    EXPECT_EQ(Le32(bytes, 24), uint32_t(c.rate));
    EXPECT_EQ(Le32(bytes, 28), c.byteRate);
    EXPECT_EQ(Le16(bytes, 32), c.blockAlign);
    EXPECT_EQ(Le16(bytes, 34), 16);
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    EXPECT_EQ(Le32(bytes, 40), c.total - 44);
  }
}

TEST(WavTest, SampleConversion) {
  struct Case {
    float in;
    int16_t out;
  };
  // The value is limited to -1..1, multiplied by 32767 and cut towards zero: 0.5 gives 16383.5 and
  // so 16383, and 0.99999 gives about 32766.7 and so 32766. Full scale is symmetric, so -1 maps to
  // -32767 and not to -32768. NaN becomes silence.
  for (const Case& c : {Case{1.0f, 32767}, Case{-1.0f, -32767}, Case{0.5f, 16383},
                        Case{-0.5f, -16383}, Case{0.99999f, 32766}, Case{-0.00001f, 0},
                        Case{3.0f, 32767}, Case{-3.0f, -32767}, Case{NAN, 0}})
    EXPECT_EQ(FloatToPcm16(c.in), c.out) << c.in;
}

TEST(WavTest, RoundTripsThroughBytesFilesAndClips) {
  TempFolder dir;
  auto pcm = Sine(2, 16000, 0.25);
  auto decoded = DecodeWav(EncodeWav(pcm));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->channels, 2);
  EXPECT_EQ(decoded->sampleRate, 16000);
  EXPECT_EQ(decoded->samples, pcm.samples);

  std::string path = dir.File("notes/a.wav");  // the folder does not exist yet
  ASSERT_TRUE(WriteWavFile(path, pcm));
  // A finished write must leave no partial file beside the real one.
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
  auto read = ReadWavFile(path);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->samples, pcm.samples);

  auto clip = ClipFromPcm("note", pcm);
  ASSERT_TRUE(clip);
  // The clip counts samples per channel: 8000 interleaved values are 4000.
  EXPECT_EQ(clip->samples(), 4000);
  EXPECT_NEAR(clip->length(), 0.25f, 1e-6);
  EXPECT_EQ(PcmFromClip(*clip).samples, pcm.samples) << "v/32767 and back keeps every value";
}

TEST(WavTest, ReaderWalksChunksAndRefusesWhatItCannotRead) {
  auto base = EncodeWav(Sine(1, 8000, 0.01));
  // A LIST chunk between "fmt " and "data" is skipped.
  std::vector<uint8_t> withList(base.begin(), base.begin() + 36);
  // The body is three bytes long, and the fourth is padding that brings the next chunk to an even
  // offset. A reader that skipped just the stated size would look for "data" one byte early. The
  // RIFF size is left as it was, so it falls 12 bytes short of this image.
  const uint8_t list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  withList.insert(withList.end(), std::begin(list), std::end(list));
  withList.insert(withList.end(), base.begin() + 36, base.end());
  auto ok = DecodeWav(withList);
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->frames(), 80u);
  // A data size beyond the image (a header never finished) reads what is there.
  auto open = base;
  // Bytes 40 to 43 hold the data size.
  open[40] = open[41] = open[42] = open[43] = 0xFF;
  ASSERT_TRUE(DecodeWav(open));
  EXPECT_EQ(DecodeWav(open)->frames(), 80u);

  auto eightBit = base;
  // Offset 34 is the low byte of the bits per sample, which the writer sets to 16.
  eightBit[34] = 8;
  auto noRiff = base;
  noRiff[0] = 'X';
  // Thirty bytes end in the middle of the "fmt " body, which runs from 20 to 36.
  std::vector<uint8_t> headerOnly(base.begin(), base.begin() + 30);
  for (const auto& bad : {eightBit, noRiff, headerOnly, std::vector<uint8_t>{}}) {
    std::string error;
    EXPECT_FALSE(DecodeWav(bad, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(WavTest, FileNames) {
  EXPECT_EQ(WithWavExtension("note"), "note.wav");
  // The extension is matched without regard to case, and only at the end of the name.
  EXPECT_EQ(WithWavExtension("NOTE.WAV"), "NOTE.WAV");
  EXPECT_EQ(WithWavExtension("a.wav.mp3"), "a.wav.mp3.wav");
  EXPECT_EQ(WithWavExtension(""), ".wav");
}

// Walks an MPEG audio stream frame by frame from its headers.
struct StreamScan {
  int frames = 0;
  int version = 0;  // 1 or 2
  int sampleRate = 0;
  int bitrate = 0;
  int mode = 0;  // 3 = mono
  // True only if the headers were valid and the last frame ended exactly at the end of the data.
  bool clean = true;
};
// Each header gives the length of its frame, which leads to the next header. The format fields are
// overwritten on every step, so the result describes the last frame read. An empty stream counts
// as clean with no frames.
StreamScan ScanMp3(const std::vector<uint8_t>& b) {
  static const int kRates[2][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}};
  static const int kBitrates[2][15] = {
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}};
  StreamScan s;
  size_t pos = 0;
  while (pos + 4 <= b.size()) {
    // A header starts with eleven set bits, and layer bits of 1 mean Layer III.
    if (b[pos] != 0xFF || (b[pos + 1] & 0xE0) != 0xE0 || ((b[pos + 1] >> 1) & 3) != 1) {
      s.clean = false;
      break;
    }
    int v = ((b[pos + 1] >> 3) & 3) == 3 ? 1 : 2;
    int bi = b[pos + 2] >> 4, si = (b[pos + 2] >> 2) & 3, pad = (b[pos + 2] >> 1) & 1;
    // Bitrate index 0 states no rate, and 15 and sample rate index 3 are not valid, so no frame
    // length can be worked out from them.
    if (bi == 0 || bi == 15 || si == 3) {
      s.clean = false;
      break;
    }
    s.version = v;
    s.sampleRate = kRates[v - 1][si];
    s.bitrate = kBitrates[v - 1][bi];
    s.mode = b[pos + 3] >> 6;
    // A frame holds 1152 samples in version 1 and 576 in version 2; divided by 8 bits that gives
    // 144 and 72. At 128 kbit/s and 44100 Hz, 144 * 128000 / 44100 is cut to 417 bytes, or 418
    // with the padding byte.
    size_t len = size_t((v == 1 ? 144 : 72) * s.bitrate * 1000 / s.sampleRate + pad);
    pos += len;
    ++s.frames;
  }
  // A frame cut short carries pos past the end, and one to three stray bytes leave it before the
  // end; both fail here.
  if (pos != b.size()) s.clean = false;
  return s;
}

TEST(Mp3Test, EncodesSineWaveToAFrameStreamOfTheRightLength) {
  struct Case {
    int channels, rate, kbps;
    double seconds;
    int version, samplesPerFrame;
  };
  LameMp3Encoder encoder;
  for (const Case& c : {Case{1, 44100, 128, 1.0, 1, 1152}, Case{2, 44100, 128, 0.5, 1, 1152},
                        Case{1, 22050, 64, 1.5, 2, 576}}) {
    SCOPED_TRACE(c.rate);
    auto pcm = Sine(c.channels, c.rate, c.seconds);
    auto mp3 = encoder.EncodeWav(EncodeWav(pcm), c.kbps);
    ASSERT_TRUE(mp3.ok()) << mp3.error;
    EXPECT_EQ(mp3.sampleRate, c.rate);
    EXPECT_EQ(mp3.bitrateKbps, c.kbps);
    EXPECT_EQ(mp3.samplesPerFrame, c.samplesPerFrame);
    // The whole input is in the stream: at least its length, plus the encoder's delay
    // and padding of at most a few frames.
    EXPECT_GE(mp3.durationSeconds, c.seconds);
    // Four frames come to about 0.104 s in every case, as 1152 / 44100 equals 576 / 22050.
    EXPECT_LT(mp3.durationSeconds, c.seconds + 4.0 * c.samplesPerFrame / c.rate);

    auto scan = ScanMp3(mp3.bytes);
    EXPECT_TRUE(scan.clean) << "the stream is frames and nothing else";
    EXPECT_EQ(scan.frames, mp3.frames);
    EXPECT_EQ(scan.version, c.version);
    EXPECT_EQ(scan.sampleRate, c.rate);
    EXPECT_EQ(scan.bitrate, c.kbps);
    EXPECT_EQ(scan.mode == 3, c.channels == 1);
  }
}

TEST(Mp3Test, EncodesARecordedClip) {
  auto clip = ClipFromPcm("note", Sine(1, 44100, 2.0));
  ASSERT_TRUE(clip);
  auto mp3 = LameMp3Encoder().EncodeClip(*clip, 128);
  ASSERT_TRUE(mp3.ok()) << mp3.error;
  EXPECT_GE(mp3.durationSeconds, 2.0);
  EXPECT_TRUE(ScanMp3(mp3.bytes).clean);
  // 128 kbit/s for about two seconds.
  EXPECT_NEAR(double(mp3.bytes.size()), 2.0 * 128000 / 8, 0.05 * 2.0 * 128000 / 8);
}

TEST(Mp3Test, RefusesWhatItCannotEncode) {
  LameMp3Encoder encoder;
  auto threeChannels = Sine(1, 44100, 0.1);
  // The 4410 samples still divide evenly, into 1470 frames of three, so the channel count alone is
  // at odds with the encoder.
  threeChannels.channels = 3;
  EXPECT_FALSE(encoder.Encode(threeChannels, 128).ok());
  EXPECT_FALSE(encoder.Encode(Sine(1, 96000, 0.1), 128).ok());
  EXPECT_FALSE(encoder.Encode(Sine(1, 44100, 0.1), 0).ok());
  EXPECT_FALSE(encoder.EncodeWav(std::vector<uint8_t>{1, 2, 3}, 128).ok());
}

// ---- WebP

// A lossless RGBA picture in its own file, made with libwebp's encoder.
std::vector<uint8_t> EncodeLossless(const Image& img) {
  uint8_t* out = nullptr;
  // The stride is in bytes, four to a pixel. The library allocates the output, so it is copied and
  // then released with WebPFree.
  size_t size = WebPEncodeLosslessRGBA(img.rgba.data(), img.width, img.height, img.width * 4, &out);
  std::vector<uint8_t> bytes(out, out + size);
  WebPFree(out);
  return bytes;
}

// The colour is written from its top byte down, so 0x12345678 becomes red 12, green 34, blue 56
// and alpha 78.
Image Solid(int w, int h, uint32_t rgba) {
  Image img{w, h, {}};
  for (int i = 0; i < w * h; ++i)
    for (int s = 24; s >= 0; s -= 8) img.rgba.push_back(uint8_t(rgba >> s));
  return img;
}

void Put24(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 3; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
// The tag must have four characters. An odd body gets a zero byte after it that the size does not
// count.
void AddChunk(std::vector<uint8_t>& b, const char* tag, const std::vector<uint8_t>& body) {
  b.insert(b.end(), tag, tag + 4);
  Put32(b, uint32_t(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() & 1) b.push_back(0);
}

struct FrameSpec {
  Image image;
  // Offsets must be even, since the file stores them halved: an x of 3 would come back as 2.
  int x, y, durationMs;
  bool blend, dispose;
};

// An animated file assembled chunk by chunk around frames encoded by libwebp.
std::vector<uint8_t> BuildAnimation(int w, int h, const std::vector<FrameSpec>& frames) {
  std::vector<uint8_t> chunks;
  // The flags announce animation (0x02) and alpha (0x10). Canvas and frame sizes are stored less
  // one.
  std::vector<uint8_t> vp8x = {0x02 | 0x10, 0, 0, 0};
  Put24(vp8x, uint32_t(w - 1));
  Put24(vp8x, uint32_t(h - 1));
  AddChunk(chunks, "VP8X", vp8x);
  // Four bytes of background colour, opaque white, then a loop count. The decoder is still
  // expected to clear disposed frames to transparent, not to this colour.
  AddChunk(chunks, "ANIM", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0});
  for (const auto& f : frames) {
    std::vector<uint8_t> anmf;
    Put24(anmf, uint32_t(f.x / 2));
    Put24(anmf, uint32_t(f.y / 2));
    Put24(anmf, uint32_t(f.image.width - 1));
    Put24(anmf, uint32_t(f.image.height - 1));
    Put24(anmf, uint32_t(f.durationMs));
    // The blend bit is inverted: setting 0x02 means the frame replaces what is below it.
    anmf.push_back(uint8_t((f.blend ? 0 : 0x02) | (f.dispose ? 0x01 : 0)));
    auto still = EncodeLossless(f.image);
    anmf.insert(anmf.end(), still.begin() + 12, still.end());  // its chunks, without RIFF
    AddChunk(chunks, "ANMF", anmf);
  }
  std::vector<uint8_t> file = {'R', 'I', 'F', 'F'};
  // The size counts the "WEBP" tag, hence the extra 4.
  Put32(file, uint32_t(chunks.size() + 4));
  file.insert(file.end(), {'W', 'E', 'B', 'P'});
  file.insert(file.end(), chunks.begin(), chunks.end());
  return file;
}

TEST(WebpTest, DecodesAStillPictureToItsPixels) {
  Image img{3, 2, {}};
  const uint32_t pixels[] = {0xFF000080, 0x00FF00FF, 0x0000FFFF,
                             0x12345678, 0xFFFFFFFF, 0x00000000};
  for (uint32_t p : pixels)
    for (int s = 24; s >= 0; s -= 8) img.rgba.push_back(uint8_t(p >> s));
  WebpDecoder decoder;
  auto decoded = decoder.Decode(EncodeLossless(img));
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->width, 3);
  ASSERT_EQ(decoded->height, 2);
  for (int i = 0; i < 6; ++i) {
    uint32_t got = decoded->Pixel(i % 3, i / 3);
    // A fully transparent pixel may come back with any colour.
    if (pixels[i] == 0)
      EXPECT_EQ(got & 0xFF, 0u);
    else
      EXPECT_EQ(got, pixels[i]) << i;
  }
  auto asAnimation = decoder.DecodeAnimation(EncodeLossless(img));
  ASSERT_TRUE(asAnimation);
  ASSERT_EQ(asAnimation->frames.size(), 1u);
  // A still has no duration, so its one frame stands at 0.
  EXPECT_EQ(asAnimation->frames[0].timestampMs, 0);
}

TEST(WebpTest, ComposesAnimationFramesWithOffsetsBlendingAndDisposal) {
  const uint32_t red = 0xFF0000FF, blue = 0x0000FFFF, halfGreen = 0x00FF0080;
  auto file = BuildAnimation(4, 4,
                             {{Solid(4, 4, red), 0, 0, 100, false, false},
                              {Solid(2, 2, blue), 2, 2, 50, true, true},
                              {Solid(2, 2, halfGreen), 2, 0, 70, true, false}});
  WebpDecoder decoder;
  std::string error;
  auto anim = decoder.DecodeAnimation(file, &error);
  ASSERT_TRUE(anim) << error;
  EXPECT_EQ(anim->canvasWidth, 4);
  EXPECT_EQ(anim->canvasHeight, 4);
  ASSERT_EQ(anim->frames.size(), 3u);
  // A timestamp is the moment a frame ends, a running sum of durations: 100, 100 + 50, 150 + 70.
  EXPECT_EQ(anim->frames[0].timestampMs, 100);
  EXPECT_EQ(anim->frames[1].timestampMs, 150);
  EXPECT_EQ(anim->frames[2].timestampMs, 220);

  const auto& f0 = anim->frames[0].canvas;
  const auto& f1 = anim->frames[1].canvas;
  const auto& f2 = anim->frames[2].canvas;
  EXPECT_EQ(f0.Pixel(3, 3), red);
  EXPECT_EQ(f1.Pixel(3, 3), blue);
  EXPECT_EQ(f1.Pixel(1, 1), red);
  // Frame 1 is disposed to transparent before frame 2 is drawn.
  EXPECT_EQ(f2.Pixel(3, 3) & 0xFF, 0u);
  // Half-transparent green over opaque red stays opaque, half-way between them.
  uint32_t mixed = f2.Pixel(2, 0);
  EXPECT_EQ(mixed & 0xFF, 0xFFu);
  // Alpha 0x80 is 128/255, about 0.502, so red keeps 255 * 0.498 = 127 and green gets 128.
  EXPECT_NEAR(int(mixed >> 24), 127, 2);
  EXPECT_NEAR(int((mixed >> 16) & 0xFF), 128, 2);
  // Disposal clears only the rectangle of frame 1, so red from frame 0 remains here.
  EXPECT_EQ(f2.Pixel(0, 0), red);

  auto first = decoder.Decode(file);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->rgba, f0.rgba);
}

TEST(WebpTest, DamagedFilesAreRefused) {
  auto file = BuildAnimation(4, 4,
                             {{Solid(4, 4, 0xFF0000FF), 0, 0, 100, false, false},
                              {Solid(2, 2, 0x0000FFFF), 2, 2, 50, true, false}});
  WebpDecoder decoder;
  std::vector<std::vector<uint8_t>> damaged;
  // The cuts leave nothing, part of the RIFF header, the file up to the end of VP8X, half, and all
  // but the last byte.
  for (size_t cut : {size_t(0), size_t(10), size_t(30), file.size() / 2, file.size() - 1})
    damaged.emplace_back(file.begin(), file.begin() + std::ptrdiff_t(cut));
  // On a canvas four pixels wide, x = 4 puts the frame wholly outside.
  auto outside = BuildAnimation(4, 4, {{Solid(2, 2, 0xFF0000FF), 4, 0, 100, false, false}});
  damaged.push_back(outside);
  auto garbage = file;
  // Byte 60 lies inside the first frame's header, so the chunks before it stay valid and the
  // damage is met only at the frame.
  for (size_t i = 60; i < garbage.size(); ++i) garbage[i] ^= 0x5A;
  damaged.push_back(garbage);
  for (size_t i = 0; i < damaged.size(); ++i) {
    std::string error;
    EXPECT_FALSE(decoder.DecodeAnimation(damaged[i], &error)) << i;
    EXPECT_FALSE(error.empty()) << i;
    // A single picture is refused too, even where only the last byte of the second frame is
    // missing and the first is whole.
    EXPECT_FALSE(decoder.Decode(damaged[i])) << i;
  }
}

}  // namespace
