#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace devserver::cloud {

// The pictures the server holds for its users: every user has one, a small WebP served at
// "/photos/<profile id>.webp". A user shows it once its "profilePicUrl" points there.
namespace photos {

inline constexpr std::string_view kRoutePrefix = "/photos/";

// The profile id of a picture path ("<id>.webp"), when it is one: ids are letters, digits
// and '-' only, so nothing else on the disk or in the database can be named.
std::optional<std::string> ProfileOfPath(std::string_view path);
// The picture's address on a host ("127.0.0.1:port").
std::string UrlFor(const std::string& host, const std::string& profileId);
// The bytes of the picture.
std::string_view PictureBytes();

}  // namespace photos
}  // namespace devserver::cloud
