// The voice manager over the recording voice client and the in-process back end: tokens
// come from the back end's voice script, channels are named after the lobby id, every
// join enters muted, and a lost connection is retried on the engine's clock with a
// growing, bounded pause.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "account/local_user_loader.h"
#include "account/user.h"
#include "chat/voice/voip_manager.h"
#include "engine/game_object.h"
#include "services/device/voice_chat.h"
#include "services/locator.h"
#include "support/engine_fixture.h"
#include "support/fake_braincloud.h"

namespace {

using testing_support::BrainCloudAnswer;
using testing_support::FakeBrainCloud;

// One answer serves both the login and the join requests, which is why the login session and the
// channel are later expected to hold the same "server-token".
constexpr const char* kTokenAnswer =
    R"({"token":"server-token","issuer":"app","domain":"voice.test","server":"/appconfig/app"})";

class VoipManagerTest : public testing_support::EngineTest {
 protected:
  VoipManagerTest() : fake(FakeBrainCloud::Create(engine())), bc(fake->Install(engine())) {}

  // The script answer, the recording client and the signed-in user are all in place before the
  // manager is created, so its start-up code already finds them.
  void SetUp() override {
    fake->RespondScript(std::string(VoipManager::kTokenScript), kTokenAnswer);
    client = std::make_shared<services::RecordingVoiceClient>();
    services::Locator::Set<services::VoiceClient>(client);
    LocalUserLoader::User = std::make_shared<User>("me", "Me", "ME01", nullptr);
    Build([&] { voip = engine::GameObject::Create("Voip")->AddComponent<VoipManager>(); });
    Frames(1);
  }
  // LocalUserLoader::User is static and outlives the fixture, so it is cleared here to keep this
  // user out of the next test.
  void TearDown() override { LocalUserLoader::User.reset(); }

  // Lists the token requests in call order as "action roomId". A request without a room keeps the
  // separating space, so a login reads "login ".
  std::vector<std::string> TokenActions() {
    std::vector<std::string> out;
    for (const auto& call : fake->Calls())
      if (call.ScriptName() == VoipManager::kTokenScript)
        out.push_back(call.ScriptData().value("action", "") + " " +
                      call.ScriptData().value("roomId", ""));
    return out;
  }
  // Serves as a lookup: the tests rely on it returning the session the manager signed in with.
  // "ME01" is the third argument given to User in SetUp.
  std::shared_ptr<services::RecordingVoiceLoginSession> Login() { return client->Login("ME01"); }
  // The assertion leaves this helper alone when it fails; the calling test carries on with its
  // next line.
  void SignIn() {
    LocalUserLoader::OnAuthenticated.Invoke();
    Frames(6);
    ASSERT_TRUE(voip->IsloggedIn());
  }

  // Must stay declared before bc: members are initialised in declaration order, and bc is obtained
  // by calling Install through fake.
  std::shared_ptr<FakeBrainCloud> fake;
  std::shared_ptr<BrainCloud::Client> bc;
  std::shared_ptr<services::RecordingVoiceClient> client;
  VoipManager* voip = nullptr;
};

TEST_F(VoipManagerTest, SignInAndJoinUseTheServersTokensAndEveryJoinEntersMuted) {
  SignIn();
  EXPECT_EQ(Login()->token, "server-token");
  EXPECT_EQ(Login()->server, "/appconfig/app");
  EXPECT_EQ(voip->issuer, "app");

  int connectRaised = 0;
  bool sessionHeldWhenRaised = false;
  voip->OnConnectToChannel.AddListener([&] {
    ++connectRaised;
    sessionHeldWhenRaised = voip->ConnectedToChannel();
  });
  // Opened on purpose, so the muted state checked below has to come from the join.
  client->SetAudioInputMuted(false);
  voip->JoinInGameChannel("10001:playNow:ab12");
  // No frame has run since the join call, so the event is raised inside JoinInGameChannel itself.
  // The listener also records that the session was already held at that moment, which lets
  // handlers use it.
  EXPECT_EQ(connectRaised, 1);
  EXPECT_TRUE(sessionHeldWhenRaised);
  Frames(6);
  // The channel name is the room id without its colons: "10001:playNow:ab12" becomes
  // "10001playNowab12".
  auto channel = Login()->Channel("10001playNowab12");
  ASSERT_TRUE(channel);
  EXPECT_EQ(channel->state(), services::VoiceConnectionState::Connected);
  EXPECT_EQ(channel->token, "server-token");
  EXPECT_TRUE(voip->IsMuted());
  // The join token is asked for the room as the match names it; nothing is signed here.
  EXPECT_EQ(TokenActions(), (std::vector<std::string>{"login ", "join 10001:playNow:ab12"}));

  // A refused join token leaves no session behind.
  voip->LeaveInGameChannel(GameType::playNow, RoomTier::none);
  EXPECT_FALSE(voip->ConnectedToChannel());
  fake->RespondScript(std::string(VoipManager::kTokenScript),
                      BrainCloudAnswer::Fail(403, 40340, "not seated in that room"));
  voip->JoinInGameChannel("10001:playNow:other");
  Frames(6);
  EXPECT_FALSE(voip->ConnectedToChannel());
  // Passes when the refused channel was never created, and also when it exists but did not reach
  // Connected.
  EXPECT_FALSE(Login()->Channel("10001playNowother") &&
               Login()->Channel("10001playNowother")->state() ==
                   services::VoiceConnectionState::Connected);
}

TEST_F(VoipManagerTest, ALostConnectionIsRetriedWithABoundedBackOffAndRejoinsTheChannel) {
  SignIn();
  voip->JoinInGameChannel("10001:playNow:ab12");
  Frames(6);
  ASSERT_EQ(Login()->Channel("10001playNowab12")->state(),
            services::VoiceConnectionState::Connected);

  // The service goes away and refuses the next logins.
  client->loginError = "unreachable";
  // The login error is set before the connection drops, so the very first retry already fails.
  Login()->LoseConnection();
  EXPECT_FALSE(voip->IsloggedIn());
  std::vector<float> pauses;
  for (int i = 0; i < 8; ++i) {
    pauses.push_back(voip->retryDelay());
    const int before = voip->retries();
    // Half the pause must not trigger a retry; the other half plus a tenth of a second must. With
    // a pause of 4 the clock moves 2, nothing happens, then 2.1 more brings exactly one retry. The
    // frames afterwards let the refused login come back, so the next pause can be read at the top
    // of the loop.
    Advance(voip->retryDelay() / 2);
    EXPECT_EQ(voip->retries(), before) << "retried early";
    Advance(voip->retryDelay() / 2 + 0.1);
    Frames(4);
    EXPECT_EQ(voip->retries(), before + 1);
  }
  // The pause doubles from 1 to 16; the next doubling would give 32 and is held at 30.
  EXPECT_EQ(pauses, (std::vector<float>{1, 2, 4, 8, 16, 30, 30, 30}));

  // It comes back: logged in again, the held channel joined again, muted.
  client->loginError.reset();
  client->SetAudioInputMuted(false);
  // Waiting longer than the largest pause is enough whatever pause the retries have reached.
  Advance(VoipManager::kMaxRetrySeconds + 1);
  Frames(10);
  EXPECT_TRUE(voip->IsloggedIn());
  EXPECT_EQ(Login()->Channel("10001playNowab12")->state(),
            services::VoiceConnectionState::Connected);
  EXPECT_TRUE(voip->IsMuted());
  // A successful login puts the pause back to its first value, so a later loss starts the series
  // afresh.
  EXPECT_EQ(voip->retryDelay(), VoipManager::kFirstRetrySeconds);

  // After leaving the match a lost connection does not join it again.
  voip->LeaveInGameChannel(GameType::playNow, RoomTier::none);
  Login()->LoseConnection();
  // Two seconds outlast the first pause of 1, so the login is retried and succeeds. The empty
  // channel afterwards shows that leaving also dropped what the retry would rejoin.
  Advance(2);
  Frames(10);
  EXPECT_TRUE(voip->IsloggedIn());
  EXPECT_FALSE(voip->ConnectedToChannel());
}

TEST_F(VoipManagerTest, ParticipantNoticesAndChannelMessages) {
  SignIn();
  voip->JoinInGameChannel("topic42");
  Frames(6);
  auto channel = Login()->Channel("topic42");
  ASSERT_TRUE(channel);
  int changed = 0;
  std::vector<std::string> promoted, lines, updates;
  voip->OnParticpantsChanged.AddListener([&] { ++changed; });
  voip->OnParticipantPromoted.AddListener([&](const std::string& who) { promoted.push_back(who); });
  voip->OnMessageRecived.AddListener([&](const std::string& from, const std::string& text) {
    lines.push_back(from + ": " + text);
  });
  voip->OnParticapantUpdated.AddListener(
      [&](const services::VoiceParticipant& p, const std::string& property) {
        updates.push_back(p.accountName + " " + property);
      });

  // The returned key identifies this participant in the update and remove calls below.
  const std::string key = channel->AddRemote("BOB7");
  EXPECT_EQ(changed, 1);
  channel->UpdateRemote(key, "SpeechDetected", true, 0.3);
  channel->UpdateRemote(key, "AudioEnergy", true, 0.3);
  channel->UpdateRemote(key, "IsTyping", true, 0.3);
  // Speech and audio energy changes are passed on; the typing change is filtered out.
  EXPECT_EQ(updates, (std::vector<std::string>{"BOB7 SpeechDetected", "BOB7 AudioEnergy"}));

  channel->DeliverMessage({"BOB7", "promotion", "en", "promoted", "BOB7"});
  channel->DeliverMessage({"ME01", "promotion", "en", "promoted", "ME01"});
  channel->DeliverMessage({"BOB7", "hello", "", "", ""});
  // A message in the "promoted" namespace raises the promotion event with the name it carries,
  // except when it comes from the local account. Neither promotion reaches the text listener,
  // which receives just the plain "hello".
  EXPECT_EQ(promoted, (std::vector<std::string>{"BOB7"}));
  EXPECT_EQ(lines, (std::vector<std::string>{"BOB7: hello"}));

  voip->SendPromotionStanzaMessage();
  Frames(2);
  ASSERT_FALSE(channel->sent.empty());
  EXPECT_EQ(channel->sent.back().stanzaNamespace, "promoted");
  // An outgoing promotion names the local account in its stanza body, the same form the incoming
  // ones are read from.
  EXPECT_EQ(channel->sent.back().stanzaBody, "ME01");

  channel->RemoveRemote(key);
  // Arrival and departure account for the two notices; property updates and messages in between
  // add none.
  EXPECT_EQ(changed, 2);
}

TEST_F(VoipManagerTest, SignOutDropsTheSessionSoTheNextSignInSignsInAgain) {
  SignIn();
  voip->VivoxLogout();
  EXPECT_FALSE(voip->IsloggedIn());
  EXPECT_FALSE(voip->loginSession);
  SignIn();
  // The second "login " shows that a new token is requested after signing out, so nothing of the
  // dropped session is reused.
  EXPECT_EQ(TokenActions(), (std::vector<std::string>{"login ", "login "}));
}

}  // namespace
