/*
 * Signs request bodies with HMAC-SHA256, makes random version-4 UUIDs and posts signed JSON
 * through an HTTP client. PostSignedJson passes its body through SignRequestBody, and the
 * canceller it returns shares one flag with the completion callback, so a cancelled request never
 * reaches the caller.
 */
#include "services/braincloud/request_signing.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <array>
#include <random>
#include <stdexcept>

#include "services/http_client.h"

namespace services {

namespace {
constexpr char kHex[] = "0123456789abcdef";
}

std::string SignRequestBody(std::string_view secretKey, std::string_view body) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> mac{};
  unsigned int length = 0;
  // SHA-256 sets length to 32, so the text comes out as 64 digits.
  HMAC(EVP_sha256(), secretKey.data(), static_cast<int>(secretKey.size()),
       reinterpret_cast<const unsigned char*>(body.data()), body.size(), mac.data(), &length);
  std::string out;
  out.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    out.push_back(kHex[mac[i] >> 4]);
    out.push_back(kHex[mac[i] & 0xf]);
  }
  return out;
}

std::string MakeSecureUuid() {
  std::array<unsigned char, 16> b{};
  if (RAND_bytes(b.data(), static_cast<int>(b.size())) != 1) {
    // The secure source failing is not expected on a working system; a device-random
    // fallback still gives an id nobody can predict from the outside.
    std::random_device rd;
    for (auto& x : b) x = static_cast<unsigned char>(rd());
  }
  // The high half of byte 6 becomes the version digit 4: 0xc7 turns into 0x47.
  b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
  // The top two bits of byte 8 become 10, the UUID variant: 0xff turns into 0xbf, so this digit is
  // 8, 9, a or b.
  b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
  std::string out;
  for (size_t i = 0; i < b.size(); ++i) {
    // Hyphens before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 layout, 36 characters in all.
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(kHex[b[i] >> 4]);
    out.push_back(kHex[b[i] & 0xf]);
  }
  return out;
}

}  // namespace services

namespace services {

std::function<void()> PostSignedJson(IHttpClient& http, std::string url, std::string body,
                                     std::string_view secretKey,
                                     std::vector<std::pair<std::string, std::string>> headers,
                                     double timeoutSeconds,
                                     std::function<void(const BackendReply&)> done) {
  auto request = HttpRequest::Post(std::move(url), std::move(body), "application/json");
  // Signs request.body, not `body`, which has been moved from by now.
  request.headers.emplace_back("X-Signature", SignRequestBody(secretKey, request.body));
  for (auto& h : headers) request.headers.push_back(std::move(h));
  request.timeoutSeconds = timeoutSeconds + 5;
  // On the heap because both closures outlive this call.
  auto cancelled = std::make_shared<bool>(false);
  HttpCallbacks callbacks;
  callbacks.onComplete = [done = std::move(done), cancelled](const HttpResponse& r) {
    if (*cancelled || !done) return;
    BackendReply reply;
    // A 404 still counts as an answer and keeps its body; status 0 means that none came.
    reply.answered = r.status > 0;
    reply.httpStatus = r.status;
    reply.body = r.body;
    if (!reply.answered) reply.transportError = r.webError.empty() ? r.ErrorText() : r.webError;
    done(reply);
  };
  auto op = http.Send(std::move(request), std::move(callbacks));
  // The flag is set before Cancel, so a completion arriving during or after it is dropped.
  return [op, cancelled] {
    *cancelled = true;
    op->Cancel();
  };
}

}  // namespace services
