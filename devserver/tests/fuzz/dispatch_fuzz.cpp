// The local server's dispatcher on any request body, signed with the application's secret as
// a client signs it. Two users have signed in; "@S0@"/"@S1@" in an input stand for their
// session ids and "@P0@"/"@P1@" for their profile ids, so that requests reach the services
// behind the session check. Every answer must be a JSON object with a status.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "cloud/crypto.h"
#include "cloud/json.h"
#include "http/http_server.h"
#include "server/dev_server.h"

namespace {

// The sign-in body below spells the same id out, so both must change together, or the request is
// signed with another application's secret.
constexpr const char* kAppId = "10001";

// The abort makes the fuzzer keep the input that failed, and unlike assert it is not removed by
// NDEBUG. The arguments after the condition are a printf format and its values.
#define DISPATCH_CHECK(cond, ...)                        \
  do {                                                   \
    if (!(cond)) {                                       \
      std::fprintf(stderr, "check failed: %s\n", #cond); \
      std::fprintf(stderr, __VA_ARGS__);                 \
      std::fprintf(stderr, "\n");                        \
      std::abort();                                      \
    }                                                    \
  } while (0)

// One server with two signed-in users, shared by all inputs of the process. The clock lambda holds
// this, so the object must stay where it was built.
struct World {
  World() {
    char pattern[] = "/tmp/devserver-fuzz-XXXXXX";
    DISPATCH_CHECK(mkdtemp(pattern) != nullptr, "no temporary folder");
    dir = pattern;
    devserver::server::DevServerOptions o;
    o.backend.data_dir = dir;
    o.backend.seed_dir = DEVSERVER_SEED_DIR;
    o.backend.settings_dir = DEVSERVER_SEED_DIR "/../../data/settings";
    o.backend.clock = [this] { return now; };
    o.backend.adjust_config = [](devserver::cloud::ServerConfig& c) {
      c.password_iterations = 1000;
    };
    server = std::make_unique<devserver::server::DevServer>(std::move(o));
    const auto* app = server->backend().config().FindApp(kAppId);
    DISPATCH_CHECK(app != nullptr, "no application %s", kAppId);
    // Send signs with this value, so it has to be set before the sign-ins below.
    secret = app->secret;
    for (int i = 0; i < 2; ++i) {
      const std::string body =
          std::string(R"({"appId":"10001","appVersion":"1.0.0","service":"authentication",)") +
          R"("operation":"AUTHENTICATE","data":{"type":"Anonymous","externalId":"fuzz-)" +
          std::to_string(i) + R"(","authenticationToken":"","anonymousId":"fuzz-)" +
          std::to_string(i) + R"(","profileId":"","forceCreate":true}})";
      auto answer = devserver::cloud::ParseJson(Send(body).body);
      DISPATCH_CHECK(answer && answer->value("status", 0) == 200, "sign-in %d failed", i);
      sessions[i] = (*answer)["data"]["sessionId"].get<std::string>();
      profiles[i] = (*answer)["data"]["profileId"].get<std::string>();
    }
  }
  // The server goes first because its data lives in the folder. The error_code overload keeps a
  // failed removal from throwing out of the destructor.
  ~World() {
    server.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // Calls the dispatcher directly, without a socket. The signature covers the exact bytes of body,
  // so marks must be replaced before this call.
  devserver::http::Response Send(const std::string& body) {
    devserver::http::Request request;
    request.method = "POST";
    request.target = request.path = "/bc/dispatch";
    request.headers = {{"content-type", "application/json"},
                       {"x-signature", devserver::cloud::HmacSha256Hex(secret, body)}};
    request.body = body;
    request.host = "127.0.0.1:1";
    request.peer = "127.0.0.1";
    return server->backend().Dispatch(request);
  }

  std::string dir;
  int64_t now = 1767225600000;
  std::unique_ptr<devserver::server::DevServer> server;
  std::string secret;
  std::string sessions[2], profiles[2];
};

World* world = nullptr;

// The search resumes behind the inserted text, so a replacement that contained the mark would not
// loop for ever.
void Replace(std::string& text, const std::string& mark, const std::string& with) {
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + with.size()))
    text.replace(at, mark.size(), with);
}

}  // namespace

// LLVMFuzzerTestOneInput calls this as well, so the test of world makes repeated calls do nothing.
// The atexit handler removes the temporary folder at a normal exit.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!world) {
    world = new World();
    std::atexit([] { delete world; });
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LLVMFuzzerInitialize(nullptr, nullptr);
  std::string body(reinterpret_cast<const char*>(data), size);
  for (int i = 0; i < 2; ++i) {
    Replace(body, "@S" + std::to_string(i) + "@", world->sessions[i]);
    Replace(body, "@P" + std::to_string(i) + "@", world->profiles[i]);
  }
  // World outlives the input, so what one request changes is still there for the next one. The
  // clock moves 1000 ms per input.
  world->now += 1000;
  const auto response = world->Send(body);
  auto answer = devserver::cloud::ParseJson(response.body);
  DISPATCH_CHECK(answer && answer->is_object() && answer->contains("status"),
                 "an answer that is not a status object (HTTP %d): %s", response.status,
                 response.body.c_str());
  return 0;
}
