#include <nlohmann/json.hpp>

#include "integration/client_fixture.h"
#include "services/gs/client.h"
#include "services/gs/client_settings.h"
#include "services/gs/http_transport.h"

namespace integration {
namespace {

using Json = nlohmann::ordered_json;

class OlderBackendTest : public ClientTest {
 protected:
  std::unique_ptr<GS::Client> NewGsClient() {
    GS::ClientSettings settings = GS::ClientSettings::Load(BALOOT_TEST_SOURCE_DIR);
    auto client = std::make_unique<GS::Client>(
        engine(), std::make_shared<GS::HttpTransport>(_http, _sockets), settings);
    client->Initialize(_server->url(), settings.secretKey);
    return client;
  }

  GS::Response Wait(const std::function<void(GS::ResponseCallback)>& call) {
    auto answer = std::make_shared<std::optional<GS::Response>>();
    call([answer](const GS::Response& r) { *answer = r; });
    EXPECT_TRUE(PumpUntil([&] { return answer->has_value(); })) << "no answer";
    return answer->value_or(GS::Response());
  }
};

TEST_F(OlderBackendTest, SignedEventsAndScriptMessages) {
  auto client = NewGsClient();
  const GS::Response auth =
      Wait([&](auto done) { client->DeviceAuthenticate("device-gs-1", "ANDROID", done); });
  ASSERT_FALSE(auth.HasErrors()) << auth.JSON();
  EXPECT_TRUE(client->IsAuthenticated());
  EXPECT_FALSE(client->UserId().empty());
  ASSERT_TRUE(PumpUntil([&] { return client->MessagesConnected(); })) << "no message socket";

  const GS::Response done = Wait([&](auto cb) {
    client->Send(GS::EventRequest("action_TutorialComplete").Set("tutorialIndex", 2), cb);
  });
  ASSERT_FALSE(done.HasErrors()) << done.JSON();
  EXPECT_EQ(Json::parse(done.ScriptDataJson())["rewardID"], "tutorial_2");

  const GS::Response unknown =
      Wait([&](auto cb) { client->Send(GS::EventRequest("action_NoSuchThing"), cb); });
  EXPECT_TRUE(unknown.HasErrors());

  std::vector<GS::Message> messages;
  client->AddScriptMessageListener("YouWereKicked",
                                   [&](const GS::Message& m) { messages.push_back(m); });
  const GS::Response sent = Wait([&](auto cb) {
    client->Send(GS::EventRequest("testing_SendScriptMessage")
                     .Set("extCode", "YouWereKicked")
                     .Set("text", "bye"),
                 cb);
  });
  ASSERT_FALSE(sent.HasErrors()) << sent.JSON();
  ASSERT_TRUE(PumpUntil([&] { return !messages.empty(); })) << "no script message";
  EXPECT_EQ(Json::parse(messages[0].dataJson)["text"], "bye");
}

}  // namespace
}  // namespace integration
