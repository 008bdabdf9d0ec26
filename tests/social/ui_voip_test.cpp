/*
 * Tests the voice control on a player's seat: which users get a mute toggle, what moving it does,
 * and how speech and loudness are drawn. UI_Voip is given a user through UpdateUI and listens to
 * VoipManager's events, while a recording client and recording permissions take the place of the
 * device. Joining a channel in these tests only places a session in the manager. A test that
 * depends on the connect event therefore raises it itself, after the join.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/local_user_loader.h"
#include "account/user.h"
#include "chat/voice/ui_voip.h"
#include "chat/voice/voip_manager.h"
#include "engine/game_object.h"
#include "foundation/game_helper.h"
#include "services/device/permissions.h"
#include "services/device/voice_chat.h"
#include "services/locator.h"
#include "support/engine_fixture.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace {

// Holds one seat widget beside the manager it listens to. The recording client keeps its calls as
// text, such as "Mute P1", and popup keys collect in `messages`.
class VoipWidgetTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    client = std::make_shared<services::RecordingVoiceClient>();
    client->Initialize();
    permissions = std::make_shared<services::RecordingPermissions>();
    services::Locator::Set<services::Permissions>(permissions);
    Build([&] {
      voip = engine::GameObject::Create("Voip")->AddComponent<VoipManager>();
      // The issuer and domain must match those in the ids that Join passes to the client, so that
      // both sides speak of the same account and channel.
      voip->issuer = "app";
      voip->domain = "voice.test";
      voip->client = client;
      auto* root = engine::GameObject::Create("Seat");
      widget = root->AddComponent<UI_Voip>();
      auto* toggle = engine::GameObject::Create("tog_mute", &root->transform());
      toggle->AddComponent<ui::BoxCollider>();
      widget->tog_mute = toggle->AddComponent<ui::Toggle>();
      widget->s_greenMic =
          engine::GameObject::Create("Mic", &root->transform())->AddComponent<ui::Sprite>();
      widget->s_enrgyCircle =
          engine::GameObject::Create("Circle", &root->transform())->AddComponent<ui::Sprite>();
    });
    Frames(1);
    LocalUserLoader::User = std::make_shared<User>("me", "Me", "ME01", nullptr);
    // Captures popup keys in place of showing anything, which lets a test see that the player was
    // sent to the permission message.
    GameHelper::ShowMessagePopup.Install(
        [this](const std::string& key, int32_t, float) { messages.push_back(key); });
  }
  void TearDown() override { LocalUserLoader::User.reset(); }

  // The match's voice channel, joined, with `remote` in it.
  std::shared_ptr<services::RecordingVoiceChannelSession> Join(const std::string& remote) {
    auto login = client->GetLoginSession({"app", "ME01", "voice.test", {}});
    // The cast reaches AddRemote, which belongs to the recording session and not to the general
    // interface.
    auto channel = std::dynamic_pointer_cast<services::RecordingVoiceChannelSession>(
        login->GetChannelSession({"app", "lobby1", "voice.test", false}));
    channel->AddRemote(remote);
    voip->channelSession = channel;
    return channel;
  }
  // The code, not the id, ties a user to a voice participant, so it has to equal the name given to
  // Join and Update.
  std::shared_ptr<User> Person(std::string code, AITypes ai = AITypes::none) {
    auto user = std::make_shared<User>("id-" + code, "Name", code, nullptr);
    user->AIType = ai;
    return user;
  }
  ui::Toggle* Toggle() { return widget->tog_mute.get(); }
  bool ToggleShown() { return Toggle()->gameObject().activeSelf(); }
  // Sends one participant event. `property` names what changed and tells the widget which field to
  // act on, while the other fields simply travel along.
  void Update(const std::string& code, const std::string& property, bool speech, double energy,
              bool localMute = false) {
    services::VoiceParticipant p;
    p.displayName = p.accountName = code;
    p.speechDetected = speech;
    p.audioEnergy = energy;
    p.localMute = localMute;
    voip->OnParticapantUpdated.Invoke(p, property);
  }

  std::shared_ptr<services::RecordingVoiceClient> client;
  std::shared_ptr<services::RecordingPermissions> permissions;
  VoipManager* voip = nullptr;
  UI_Voip* widget = nullptr;
  std::vector<std::string> messages;
};

// Only P1 is really in the channel. A declared bot gets no toggle, but aiUsers and aiSpecial get
// one that is switched on, just like a person's.
TEST_F(VoipWidgetTest, TogglesByKindOfUser) {
  // Before a voice channel is joined no toggle shows.
  widget->UpdateUI(Person("P1"));
  EXPECT_FALSE(ToggleShown());

  Join("P1");
  struct Case {
    std::string code;
    AITypes ai;
    bool shown, value;
  } cases[] = {{"P1", AITypes::none, true, true},
               {"BOT", AITypes::aiBots, false, false},
               {"FAKE", AITypes::aiUsers, true, true},
               {"SPECIAL", AITypes::aiSpecial, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // Brings the toggle back to off and hidden, so each case shows what UpdateUI alone does. The
    // second argument is false to keep this from acting on the user shown before.
    Toggle()->Set(false, false);
    Toggle()->gameObject().SetActive(false);
    widget->UpdateUI(Person(c.code, c.ai));
    EXPECT_EQ(ToggleShown(), c.shown);
    EXPECT_EQ(Toggle()->value(), c.value);
    EXPECT_FALSE(widget->s_greenMic->gameObject().activeSelf() && c.shown);
  }
  // The real remote person was unmuted for this listener when the toggle turned on.
  EXPECT_EQ(client->calls.back(), "Unmute P1");
  const size_t calls = client->calls.size();
  // A computer player's toggle moves but does nothing.
  Toggle()->Set(false, true);
  EXPECT_EQ(client->calls.size(), calls);
}

TEST_F(VoipWidgetTest, ASeatDrawnBeforeTheJoinGetsItsToggleWhenTheJoinStarts) {
  widget->UpdateUI(Person("P1"));
  EXPECT_FALSE(ToggleShown());
  Join("P1");
  // The seat is not updated again after the join, so the event alone must make the toggle appear.
  voip->OnConnectToChannel.Invoke();
  EXPECT_TRUE(ToggleShown());
  EXPECT_TRUE(Toggle()->value());
  // A declared bot's seat still gets none.
  Toggle()->gameObject().SetActive(false);
  widget->UpdateUI(Person("BOT", AITypes::aiBots));
  voip->OnConnectToChannel.Invoke();
  EXPECT_FALSE(ToggleShown());
}

TEST_F(VoipWidgetTest, TheLocalUserMutesTheMicrophone) {
  Join("P1");
  widget->UpdateUI(LocalUserLoader::User);
  EXPECT_TRUE(ToggleShown());
  EXPECT_FALSE(Toggle()->value()) << "everyone enters muted";
  client->SetAudioInputMuted(true);
  // On means an open microphone. Without the permission the widget shows the message and the input
  // stays muted.
  Toggle()->Set(true, true);
  EXPECT_EQ(messages, (std::vector<std::string>{"MSG_GO_TO_MIC_PERMISSION"}));
  EXPECT_TRUE(client->audioInputMuted());
  permissions->Grant(services::kMicrophonePermission);
  // Switched off first, so that the next line is a real change to on whatever position the refused
  // attempt left behind.
  Toggle()->Set(false, true);
  Toggle()->Set(true, true);
  EXPECT_FALSE(client->audioInputMuted());
  Toggle()->Set(false, true);
  EXPECT_TRUE(client->audioInputMuted());

  // A remote person's toggle mutes that person only.
  widget->UpdateUI(Person("P1"));
  Toggle()->Set(false, true);
  EXPECT_EQ(client->calls.back(), "Mute P1");
  // The microphone was already muted and must stay so. Muting P1 goes to the participant and
  // leaves the local input alone.
  EXPECT_TRUE(client->audioInputMuted());
}

TEST_F(VoipWidgetTest, SpeechAndEnergyOfTheShownPerson) {
  Join("P1");
  widget->UpdateUI(Person("P1"));
  // Someone else speaking in the same channel must not light this seat, so events are filtered by
  // the shown person's code.
  Update("OTHER", "SpeechDetected", true, 0);
  EXPECT_FALSE(widget->s_greenMic->gameObject().activeSelf());
  Update("P1", "SpeechDetected", true, 0);
  EXPECT_TRUE(widget->s_greenMic->gameObject().activeSelf());
  EXPECT_TRUE(widget->s_enrgyCircle->gameObject().activeSelf());
  // The circle grows evenly from 0.85 at silence to 1.0 at an energy of 0.5 and stops there. At
  // 0.25 it is halfway: 0.85 + 0.15 * 0.5 = 0.925, and 0.9 still gives 1.0.
  struct Case {
    double energy;
    float scale;
  } cases[] = {{0.25, 0.925f}, {0.5, 1.0f}, {0.9, 1.0f}, {0, 0.85f}};
  for (const auto& c : cases) {
    Update("P1", "AudioEnergy", true, c.energy);
    // The scale is reached over time, so the clock moves before it is read.
    Advance(0.2);
    EXPECT_NEAR(widget->s_enrgyCircle->transform().localScale().x, c.scale, 1e-4) << c.energy;
  }
  Update("P1", "AudioEnergy", true, 0.5);
  Advance(0.2);
  // No time passes after this event, so the end of speech must hide the mic and return the circle
  // to its smallest size at once, without easing.
  Update("P1", "SpeechDetected", false, 0);
  EXPECT_FALSE(widget->s_greenMic->gameObject().activeSelf());
  EXPECT_EQ(widget->s_enrgyCircle->transform().localScale(), widget->circleMinScale);
  // A mute reported by the voice service, not made with this toggle, must still switch the toggle
  // off.
  Update("P1", "LocalMute", false, 0, true);
  EXPECT_FALSE(Toggle()->value());
}

}  // namespace
