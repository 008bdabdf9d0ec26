/*
 * Wraps OpenSSL's hashing, signing, random and password functions so that the rest of the server
 * handles plain text: results come back as lower-case hex. HashPassword stores the round count and
 * the salt beside the hash, and VerifyPassword reads them back to repeat the same derivation.
 * Hashes made with an earlier round count therefore still verify after the setting changes.
 */
#include "cloud/crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>
#include <vector>

namespace devserver::cloud {

namespace {

// Writes the high four bits first: the byte 175 is 10 * 16 + 15 and becomes "af".
std::string ToHex(const unsigned char* data, size_t size) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    out.push_back(digits[data[i] >> 4]);
    out.push_back(digits[data[i] & 15]);
  }
  return out;
}

// Accepts just the form ToHex writes: an odd length or an upper-case digit gives false. After
// false, out may hold the bytes read so far.
bool FromHex(std::string_view hex, std::vector<unsigned char>& out) {
  if (hex.size() % 2) return false;
  auto value = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  out.clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int hi = value(hex[i]), lo = value(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<unsigned char>(hi * 16 + lo));
  }
  return true;
}

// The 32 bytes match the output size of SHA-256 and give 64 hex characters.
std::string Pbkdf2(std::string_view password, const std::vector<unsigned char>& salt,
                   int iterations) {
  unsigned char out[32];
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                        static_cast<int>(salt.size()), iterations, EVP_sha256(), sizeof out,
                        out) != 1) {
    throw std::runtime_error("password hashing failed");
  }
  return ToHex(out, sizeof out);
}

}  // namespace

std::string HmacSha256Hex(std::string_view key, std::string_view data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
       reinterpret_cast<const unsigned char*>(data.data()), data.size(), out, &size);
  // HMAC sets size to the digest's real length, 32 bytes here; the buffer has room for the largest
  // digest.
  return ToHex(out, size);
}

std::string Sha256Hex(std::string_view data) {
  unsigned char out[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), out);
  return ToHex(out, sizeof out);
}

std::string RandomHex(size_t bytes) {
  std::vector<unsigned char> buf(bytes);
  if (RAND_bytes(buf.data(), static_cast<int>(buf.size())) != 1) {
    throw std::runtime_error("no random bytes available");
  }
  return ToHex(buf.data(), buf.size());
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
  // A difference in length shows at once; the contents of texts of equal length are compared in
  // constant time.
  if (a.size() != b.size()) return false;
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// The salt is drawn anew in each call, so hashing one password twice gives two different texts.
std::string HashPassword(std::string_view password, int iterations) {
  std::vector<unsigned char> salt(16);
  if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) {
    throw std::runtime_error("no random bytes available");
  }
  return "pbkdf2-sha256$" + std::to_string(iterations) + "$" + ToHex(salt.data(), salt.size()) +
         "$" + Pbkdf2(password, salt, iterations);
}

// A malformed stored text counts as a wrong password and gives false, not an exception.
bool VerifyPassword(std::string_view password, std::string_view stored) {
  // pbkdf2-sha256$<iterations>$<salt>$<hash>
  constexpr std::string_view kScheme = "pbkdf2-sha256$";
  if (stored.substr(0, kScheme.size()) != kScheme) return false;
  std::string_view rest = stored.substr(kScheme.size());
  const size_t a = rest.find('$');
  if (a == std::string_view::npos) return false;
  const size_t b = rest.find('$', a + 1);
  if (b == std::string_view::npos) return false;
  int iterations = 0;
  for (char c : rest.substr(0, a)) {
    // The limit is tested before the next digit is added, so the value stays at or below
    // 1000000009 and cannot overflow a 32-bit int.
    if (c < '0' || c > '9' || iterations > 100000000) return false;
    iterations = iterations * 10 + (c - '0');
  }
  // Also catches an empty round count, which leaves the 0 from above.
  if (iterations <= 0) return false;
  std::vector<unsigned char> salt;
  if (!FromHex(rest.substr(a + 1, b - a - 1), salt)) return false;
  return ConstantTimeEquals(Pbkdf2(password, salt, iterations), rest.substr(b + 1));
}

}  // namespace devserver::cloud
