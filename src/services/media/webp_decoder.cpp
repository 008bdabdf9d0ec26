/*
 * Turns WebP bytes into RGBA images, either one picture or an animation composed frame by frame.
 * Stills go straight to libwebp through DecodeBitstream. For an animation the RIFF chunks are
 * listed first, then each ANMF chunk is decoded by the same function and drawn onto one running
 * canvas, which is copied into the result after each frame. Because frames build on that canvas,
 * they must be handled in file order. Failures return nullopt with a reason, and no partial
 * animation is returned.
 */
#include "services/media/webp_decoder.h"

#include <webp/decode.h>

#include <cstring>
#include <memory>

namespace services::media {
namespace {

// Little-endian: the bytes 10 02 00 (hex) give 0x000210, which is 528.
uint32_t Get24(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
}
uint32_t Get32(const uint8_t* p) {
  return Get24(p) | (uint32_t(p[3]) << 24);
}

// T has to be named by the caller, since nullopt alone does not tell which optional is returned.
// On success *error keeps whatever it held before.
template <class T>
std::optional<T> Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return std::nullopt;
}

// The pixel buffer is allocated by libwebp, so it must go back through WebPFree and not delete.
struct WebpPixels {
  void operator()(uint8_t* p) const { WebPFree(p); }
};

// Decodes one bitstream (a whole file, or the ALPH/VP8/VP8L chunks of one frame).
std::optional<Image> DecodeBitstream(std::span<const uint8_t> bytes, std::string* error) {
  int w = 0, h = 0;
  // Reads only the header, so an oversized picture is refused before libwebp allocates its pixels.
  if (!WebPGetInfo(bytes.data(), bytes.size(), &w, &h))
    return Fail<Image>(error, "not a WebP bitstream");
  if (w <= 0 || h <= 0 || w > WebpDecoder::kMaxSide || h > WebpDecoder::kMaxSide)
    return Fail<Image>(error, "picture too large");
  std::unique_ptr<uint8_t, WebpPixels> pixels(WebPDecodeRGBA(bytes.data(), bytes.size(), &w, &h));
  if (!pixels) return Fail<Image>(error, "WebP decoding failed");
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(pixels.get(), pixels.get() + size_t(w) * size_t(h) * 4);
  return img;
}

// Both members point into the caller's bytes, which must outlive the chunk.
struct Chunk {
  const uint8_t* tag;
  std::span<const uint8_t> body;
};

// Walks the chunks after the 12-byte RIFF header, stopping at a chunk that overruns.
std::vector<Chunk> Chunks(std::span<const uint8_t> bytes, size_t from, bool* truncated) {
  std::vector<Chunk> out;
  size_t pos = from;
  *truncated = false;
  while (pos + 8 <= bytes.size()) {
    uint64_t size = Get32(bytes.data() + pos + 4);
    // The subtraction cannot wrap, because the loop condition guarantees that pos + 8 fits. Adding
    // size to pos instead could overflow where size_t has 32 bits.
    if (size > bytes.size() - pos - 8) {
      *truncated = true;
      break;
    }
    out.push_back({bytes.data() + pos, bytes.subspan(pos + 8, size_t(size))});
    // Chunks are padded to an even length: a body of 5 bytes advances by 8 + 5 + 1 = 14.
    pos += 8 + size_t(size) + (size & 1);
  }
  // One to seven leftover bytes cannot hold a chunk header. A missing pad byte after the last
  // chunk is tolerated, as pos then lies past the end.
  if (pos < bytes.size() && pos + 8 > bytes.size()) *truncated = true;
  return out;
}

bool IsTag(const Chunk& c, const char* tag) {
  return std::memcmp(c.tag, tag, 4) == 0;
}

// Source-over of non-premultiplied colours, in 8-bit fixed point.
void BlendPixel(const uint8_t* src, uint8_t* dst) {
  uint32_t srcA = src[3];
  if (srcA == 255) {
    std::memcpy(dst, src, 4);
    return;
  }
  if (srcA == 0) return;
  // Using 256 - srcA with the shift keeps outA at 255 or less. Source alpha 128 over an opaque
  // pixel gives 127 here and outA 255, and a channel of 255 over 0 becomes 127.
  uint32_t dstFactor = (uint32_t(dst[3]) * (256 - srcA)) >> 8;
  uint32_t outA = srcA + dstFactor;
  // outA is at least 1 here, since a zero srcA has already returned.
  uint32_t scale = (1u << 24) / outA;
  for (int c = 0; c < 3; ++c) {
    uint32_t mixed = uint32_t(src[c]) * srcA + uint32_t(dst[c]) * dstFactor;
    dst[c] = uint8_t((uint64_t(mixed) * scale) >> 24);
  }
  dst[3] = uint8_t(outA);
}

}  // namespace

uint32_t Image::Pixel(int x, int y) const {
  // Coordinates outside the picture read as transparent black.
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

std::optional<Image> WebpDecoder::Decode(std::span<const uint8_t> bytes, std::string* error) {
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK)
    return Fail<Image>(error, "not a WebP file");
  if (!features.has_animation) return DecodeBitstream(bytes, error);
  auto animation = DecodeAnimation(bytes, error);
  if (!animation) return std::nullopt;
  // DecodeAnimation refuses an animation without frames, so front() exists. All frames are decoded
  // even though one is kept.
  return std::move(animation->frames.front().canvas);
}

std::optional<Animation> WebpDecoder::DecodeAnimation(std::span<const uint8_t> bytes,
                                                      std::string* error) {
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK)
    return Fail<Animation>(error, "not a WebP file");
  if (!features.has_animation) {
    auto still = DecodeBitstream(bytes, error);
    if (!still) return std::nullopt;
    Animation one;
    one.canvasWidth = still->width;
    one.canvasHeight = still->height;
    // The sizes are read above, before the image is moved away.
    one.frames.push_back({std::move(*still), 0});
    return one;
  }
  // An animated file always has the RIFF header and a VP8X chunk (WebPGetFeatures
  // checked both), so the chunks start at offset 12.
  bool truncated = false;
  auto chunks = Chunks(bytes, 12, &truncated);
  if (truncated) return Fail<Animation>(error, "truncated animation");
  if (chunks.empty() || !IsTag(chunks[0], "VP8X") || chunks[0].body.size() < 10)
    return Fail<Animation>(error, "malformed animation header");
  Animation anim;
  // Sizes are stored minus one, so a stored 399 means 400 pixels.
  anim.canvasWidth = int(Get24(chunks[0].body.data() + 4)) + 1;
  anim.canvasHeight = int(Get24(chunks[0].body.data() + 7)) + 1;
  if (anim.canvasWidth > kMaxSide || anim.canvasHeight > kMaxSide)
    return Fail<Animation>(error, "canvas too large");
  const size_t canvasBytes = size_t(anim.canvasWidth) * size_t(anim.canvasHeight) * 4;

  std::vector<uint8_t> canvas(canvasBytes, 0);
  struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
  } previous;
  bool disposePrevious = false;
  int64_t timestamp = 0;
  for (const Chunk& c : chunks) {
    if (IsTag(c, "ANIM")) {
      // The first four bytes are the background colour, which is not used. A shorter chunk leaves
      // loopCount at 0.
      if (c.body.size() >= 6) anim.loopCount = c.body[4] | (c.body[5] << 8);
      continue;
    }
    if (!IsTag(c, "ANMF")) continue;
    if (c.body.size() < 16) return Fail<Animation>(error, "short frame header");
    const uint8_t* h = c.body.data();
    // Offsets are stored halved, so a stored 5 means 10 pixels. Width and height are stored minus
    // one.
    Rect r{int(Get24(h) * 2), int(Get24(h + 3) * 2), int(Get24(h + 6)) + 1, int(Get24(h + 9)) + 1};
    int duration = int(Get24(h + 12));
    bool blend = (h[15] & 0x02) == 0;
    bool dispose = (h[15] & 0x01) != 0;
    if (r.x + r.w > anim.canvasWidth || r.y + r.h > anim.canvasHeight)
      return Fail<Animation>(error, "frame outside the canvas");
    // Checked before decoding, as each frame keeps a full canvas. An 8192 by 8192 canvas takes
    // exactly 256 MiB, so one such frame passes and a second is refused.
    if ((anim.frames.size() + 1) * canvasBytes > kMaxDecodedBytes)
      return Fail<Animation>(error, "animation too large");
    auto frame = DecodeBitstream(c.body.subspan(16), error);
    if (!frame) return std::nullopt;
    if (frame->width != r.w || frame->height != r.h)
      return Fail<Animation>(error, "frame size differs from its header");

    // Disposal waits until the next frame, so that the copy stored for the previous frame still
    // shows it. Only that frame's rectangle is cleared.
    if (disposePrevious) {
      for (int y = previous.y; y < previous.y + previous.h; ++y)
        std::memset(&canvas[(size_t(y) * size_t(anim.canvasWidth) + size_t(previous.x)) * 4], 0,
                    size_t(previous.w) * 4);
    }
    for (int y = 0; y < r.h; ++y) {
      const uint8_t* src = &frame->rgba[size_t(y) * size_t(r.w) * 4];
      uint8_t* dst = &canvas[(size_t(r.y + y) * size_t(anim.canvasWidth) + size_t(r.x)) * 4];
      if (!blend) {
        std::memcpy(dst, src, size_t(r.w) * 4);
        continue;
      }
      for (int x = 0; x < r.w; ++x) BlendPixel(src + 4 * x, dst + 4 * x);
    }
    timestamp += duration;
    AnimationFrame out;
    out.canvas.width = anim.canvasWidth;
    out.canvas.height = anim.canvasHeight;
    // A copy, because the next frame is drawn over this canvas.
    out.canvas.rgba = canvas;
    out.timestampMs = int(timestamp);
    anim.frames.push_back(std::move(out));
    previous = r;
    disposePrevious = dispose;
  }
  if (anim.frames.empty()) return Fail<Animation>(error, "animation without frames");
  return anim;
}

}  // namespace services::media
