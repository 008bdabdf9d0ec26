#include "cloud/photos.h"

#include <cstdint>

namespace devserver::cloud::photos {
namespace {

// A lossless 4 x 4 WebP of one warm colour.
constexpr uint8_t kPicture[] = {
    0x52, 0x49, 0x46, 0x46, 0x34, 0x00, 0x00, 0x00, 0x57, 0x45, 0x42, 0x50, 0x56, 0x50, 0x38,
    0x4c, 0x28, 0x00, 0x00, 0x00, 0x2f, 0x03, 0xc0, 0x00, 0x00, 0x7f, 0x20, 0x10, 0x48, 0x42,
    0xd8, 0x5f, 0x78, 0x85, 0x41, 0x1e, 0x94, 0xf9, 0x4f, 0x0f, 0x07, 0x82, 0x00, 0x88, 0x05,
    0x2d, 0x5a, 0xb4, 0x68, 0xd1, 0xa2, 0x45, 0x8b, 0x8e, 0x88, 0xfe, 0x07, 0x28, 0xa7, 0x3b,
};

constexpr std::string_view kSuffix = ".webp";

bool IsIdChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

}  // namespace

std::optional<std::string> ProfileOfPath(std::string_view path) {
  if (path.size() <= kSuffix.size() || path.size() > 128) return std::nullopt;
  if (path.substr(path.size() - kSuffix.size()) != kSuffix) return std::nullopt;
  const std::string_view id = path.substr(0, path.size() - kSuffix.size());
  for (char c : id)
    if (!IsIdChar(c)) return std::nullopt;
  return std::string(id);
}

std::string UrlFor(const std::string& host, const std::string& profileId) {
  return "http://" + host + std::string(kRoutePrefix) + profileId + std::string(kSuffix);
}

std::string_view PictureBytes() {
  return {reinterpret_cast<const char*>(kPicture), sizeof kPicture};
}

}  // namespace devserver::cloud::photos
