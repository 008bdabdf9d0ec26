#pragma once

#include <string>
#include <string_view>

namespace services {

// Lowercase hex HMAC-SHA256 of `body`, keyed with the UTF-8 bytes of `secretKey`: the
// signature both back ends expect in X-Signature.
std::string SignRequestBody(std::string_view secretKey, std::string_view body);

// A random version-4 UUID in text form, from the system's secure random source. Used for
// identifiers that act as credentials (the anonymous sign-in id).
std::string MakeSecureUuid();

}  // namespace services
