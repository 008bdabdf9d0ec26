#pragma once

#include <string>
#include <string_view>

namespace devserver::cloud {

// Lower-case hex of HMAC-SHA256(key, data).
std::string HmacSha256Hex(std::string_view key, std::string_view data);
std::string Sha256Hex(std::string_view data);
// Random bytes from the system's generator, as lower-case hex (2 characters a byte).
std::string RandomHex(size_t bytes);
// Compares in time that does not depend on where the texts differ.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

// Salted password hashes: "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>".
std::string HashPassword(std::string_view password, int iterations);
bool VerifyPassword(std::string_view password, std::string_view stored);

}  // namespace devserver::cloud
