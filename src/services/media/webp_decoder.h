#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace services::media {

// 8-bit RGBA pixels, rows from the top.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  // The pixel at (x, y) as 0xRRGGBBAA.
  uint32_t Pixel(int x, int y) const;
};

struct AnimationFrame {
  Image canvas;         // the whole canvas after this frame was drawn
  int timestampMs = 0;  // when the frame ends, counted from the start of the animation
};

struct Animation {
  int canvasWidth = 0;
  int canvasHeight = 0;
  int loopCount = 0;  // 0: forever
  std::vector<AnimationFrame> frames;
};

// Decodes pictures from bytes. Reached through the Locator.
class ImageDecoder {
 public:
  virtual ~ImageDecoder() = default;
  // A still picture; for an animation, its first frame.
  virtual std::optional<Image> Decode(std::span<const uint8_t> bytes,
                                      std::string* error = nullptr) = 0;
  // Every frame composed onto the canvas; a still picture is one frame ending at 0.
  virtual std::optional<Animation> DecodeAnimation(std::span<const uint8_t> bytes,
                                                   std::string* error = nullptr) = 0;
};

// WebP through libwebp. Animated files are taken apart here (their RIFF chunks) and
// each frame's bitstream is decoded by libwebp, then composed onto the canvas with the
// frame's offset, blending and disposal; the background colour of the file is only a
// hint and the canvas starts transparent. Sizes are bounded, so a hostile file cannot
// make it allocate without limit.
class WebpDecoder final : public ImageDecoder {
 public:
  std::optional<Image> Decode(std::span<const uint8_t> bytes,
                              std::string* error = nullptr) override;
  std::optional<Animation> DecodeAnimation(std::span<const uint8_t> bytes,
                                           std::string* error = nullptr) override;

  // Limits: canvas side and the total bytes of all decoded frames.
  static constexpr int kMaxSide = 8192;
  static constexpr size_t kMaxDecodedBytes = size_t(256) << 20;
};

}  // namespace services::media
