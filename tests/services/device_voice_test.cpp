/*
 * Drives a recording voice client through login, channel join, participants, text messages and
 * deletion, then checks the signing of voice access tokens. Login and Connect only start work:
 * their answers arrive when the fixture runs a frame, so a check of the final state comes after
 * Frames(1). Channel events are flattened into one list of strings, which lets a single comparison
 * prove both content and order. The token test needs no engine and runs without the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "services/device/voice_chat.h"
#include "support/engine_fixture.h"

namespace {

using namespace services;

class VoiceClientTest : public testing_support::EngineTest {
 protected:
  RecordingVoiceClient client;
  VoiceAccountId me{"issuer", "ME01", "voice.example", ""};
  VoiceChannelId room{"issuer", "lobby42", "voice.example"};
  std::vector<std::string> events;

  // The single frame lets the pending login answer, so callers get a session that is already
  // LoggedIn. No callback is passed, because the outcome can be read from state().
  std::shared_ptr<VoiceLoginSession> LoggedIn() {
    client.Initialize();
    auto login = client.GetLoginSession(me);
    login->Login("https://voice.example/appconfig/issuer", "tok", {});
    Frames(1);
    return login;
  }
  // Call this before Connect, or the "added" event of the local player is missed. The listeners
  // capture this and write to events, so the session must not raise events once the fixture is
  // gone.
  void Watch(VoiceChannelSession& s) {
    s.participantAdded.AddListener([this](std::string k) { events.push_back("added " + k); });
    s.participantUpdated.AddListener(
        [this](std::string k, std::string p) { events.push_back("updated " + k + " " + p); });
    s.participantRemoving.AddListener([this](std::string k) { events.push_back("removing " + k); });
    s.messageAdded.AddListener([this](VoiceTextMessage m) {
      events.push_back("message " + m.senderAccountName + " " + m.text + " " + m.stanzaNamespace);
    });
  }
};

TEST_F(VoiceClientTest, LoginJoinParticipantsMuteAndMessages) {
  auto login = LoggedIn();
  EXPECT_EQ(login->state(), VoiceLoginState::LoggedIn);
  auto channel = login->GetChannelSession(room);
  EXPECT_EQ(login->GetChannelSession(room), channel) << "one session per channel";
  Watch(*channel);
  // Starts as "unset" so that the later comparison with nullopt proves the callback ran and
  // brought no error. An optional left empty would pass even if the callback never ran.
  std::optional<std::string> connectError = "unset";
  channel->Connect(true, true, true, "join-token", [&](auto e) { connectError = e; });
  EXPECT_EQ(channel->state(), VoiceConnectionState::Connecting);
  Frames(1);
  EXPECT_EQ(connectError, std::nullopt);
  EXPECT_EQ(channel->state(), VoiceConnectionState::Connected);

  auto* rec = static_cast<RecordingVoiceChannelSession*>(channel.get());
  std::string other = rec->AddRemote("OT02");
  EXPECT_EQ(other, "sip:.issuer.OT02.@voice.example");
  EXPECT_TRUE(channel->SetLocalMute(other, true));
  // Muting someone who is not in the channel returns false and raises no event, as the full list
  // below confirms.
  EXPECT_FALSE(channel->SetLocalMute("sip:.issuer.NOPE.@voice.example", true));
  EXPECT_TRUE(channel->FindParticipant(other)->localMute);
  rec->UpdateRemote(other, "SpeechDetected", true, 0.7);
  // The sender is passed empty but comes back as ME01 in the event, so the session fills it in.
  channel->SendMessage({"", "hello", "en", "", ""}, {});
  channel->SendMessage({"", "promotion", "en", "promoted", "ME01"}, {});
  Frames(1);
  rec->DeliverMessage({"OT02", "hi", "en", "", ""});
  channel->Disconnect();

  // Disconnect removes the remote participant before the local one. An empty stanza namespace
  // leaves the space at the end of "message ME01 hello ".
  EXPECT_EQ(events, (std::vector<std::string>{
                        "added " + me.uri(), "added " + other, "updated " + other + " LocalMute",
                        "updated " + other + " SpeechDetected", "message ME01 hello ",
                        "message ME01 promotion promoted", "message OT02 hi ", "removing " + other,
                        "removing " + me.uri()}));
  EXPECT_EQ(channel->state(), VoiceConnectionState::Disconnected);
  ASSERT_EQ(rec->sent.size(), 2u);
  EXPECT_EQ(rec->sent[1].stanzaBody, "ME01");
}

TEST_F(VoiceClientTest, FailuresAndSessionsDeletedBeforeTheirAnswer) {
  client.loginError = "bad token";
  auto login = client.GetLoginSession(me);
  std::optional<std::string> error;
  login->Login("s", "t", [&](auto e) { error = e; });
  Frames(1);
  EXPECT_EQ(error, "bad token");
  EXPECT_EQ(login->state(), VoiceLoginState::LoggedOut);

  // The same session is used again, so a refused login must leave it able to log in later.
  client.loginError.reset();
  login->Login("s", "t", {});
  Frames(1);
  client.connectError = "no route";
  auto channel = login->GetChannelSession(room);
  channel->Connect(true, true, true, "t", [&](auto e) { error = e; });
  Frames(1);
  EXPECT_EQ(error, "no route");
  EXPECT_EQ(channel->state(), VoiceConnectionState::Disconnected);

  // A channel deleted while its connect is under way: the late answer is dropped.
  client.connectError.reset();
  bool called = false;
  channel->Connect(true, true, true, "t", [&](auto) { called = true; });
  login->DeleteChannelSession(room);
  channel.reset();
  Frames(1);
  EXPECT_FALSE(called);

  client.SetAudioInputMuted(true);
  EXPECT_TRUE(client.audioInputMuted());
}

TEST(VoiceTokenTest, SignedClaimsVerifyOnlyWithTheirKey) {
  VoiceTokenClaims claims{
      "issuer", 1767225690, "join", 7, "sip:.issuer.ME01.@d", "sip:channel.issuer.x@d"};
  const std::string key = "0123456789abcdefghijklmnopqrstuv";
  auto token = GenerateVoiceAccessToken(claims, key);
  EXPECT_EQ(std::count(token.begin(), token.end(), '.'), 2);
  EXPECT_EQ(token.find(key), std::string::npos) << "the key never travels";
  auto back = VerifyVoiceAccessToken(token, key);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->action, "join");
  EXPECT_EQ(back->serial, 7u);
  EXPECT_EQ(back->expiresAt, 1767225690);
  EXPECT_EQ(back->to, claims.to);
  EXPECT_FALSE(VerifyVoiceAccessToken(token, "another-key-another-key-another-"));
  std::string tampered = token;
  // Changes one bit of the third character after the first dot, which lies in the second of the
  // token's three parts.
  tampered[tampered.find('.') + 3] ^= 1;
  EXPECT_FALSE(VerifyVoiceAccessToken(tampered, key));
  claims.serial = 8;
  EXPECT_NE(GenerateVoiceAccessToken(claims, key), token);

  RecordingVoiceClient client;
  // The same claims go in twice and the serials still differ by one, so the client sets the serial
  // from its own count and not from claims.serial.
  auto first = VerifyVoiceAccessToken(client.GenerateToken(claims, key), key);
  auto second = VerifyVoiceAccessToken(client.GenerateToken(claims, key), key);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(second->serial, first->serial + 1);
}

}  // namespace
