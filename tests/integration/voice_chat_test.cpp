// In-match voice between users of one room of the local server: the client under test
// (its voice manager and a seat's voice widget) listens; another user speaks a WAV file
// through its own voice client and microphone; a third one also listens. The tokens come
// from the server's voice script for each signed-in user; the sound travels as Opus frames
// over the server's voice socket.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <numeric>
#include <string>
#include <vector>

#include "account/local_user_loader.h"
#include "account/user.h"
#include "chat/voice/ui_voip.h"
#include "chat/voice/voip_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "integration/client_fixture.h"
#include "integration/second_user.h"
#include "match/room_info.h"
#include "services/audio/audio_system.h"
#include "services/audio/voice_output.h"
#include "services/device/microphone.h"
#include "services/device/network_voice_client.h"
#include "services/device/permissions.h"
#include "services/json.h"
#include "services/locator.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace integration {
namespace {

using Json = nlohmann::json;
constexpr int kRate = services::NetworkVoiceClient::kSampleRate;

// Three seconds of something like speech: syllables of a voiced sound with harmonics,
// between pauses, one phrase louder than the other.
std::vector<float> SpokenPhrase() {
  // Every sample starts as silence, so the loop only has to fill the two phrases and can skip the
  // pauses.
  std::vector<float> out(size_t(3 * kRate), 0.f);
  const double pi = std::acos(-1.0);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / kRate;
    double level = 0;
    // The two windows do not overlap: t = 0.5 gets level 0.35, t = 2.0 gets 0.15, and t = 1.5 lies
    // in neither and stays silent.
    if (t >= 0.4 && t < 1.4) level = 0.35;
    if (t >= 1.9 && t < 2.7) level = 0.15;
    if (level == 0) continue;
    // Swings between 0.1 and 1.0 four times a second, which gives the loudness curve a shape that
    // can be recognised after coding. At t = 0.5 the sine is zero and the factor is 0.55.
    const double syllables = 0.55 + 0.45 * std::sin(2 * pi * 4 * t);
    // The three weights add up to 1, so a sample cannot exceed its phrase's level and nothing is
    // clipped when the WAV is written.
    const double voice = 0.6 * std::sin(2 * pi * 180 * t) + 0.3 * std::sin(2 * pi * 360 * t) +
                         0.1 * std::sin(2 * pi * 1100 * t);
    out[i] = float(level * syllables * voice);
  }
  return out;
}

// Writes a 44-byte header followed by 16-bit mono PCM. The integers go out in the host's byte
// order, which matches the format on a little-endian machine.
void WriteWav(const std::string& path, const std::vector<float>& mono) {
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t bytes = uint32_t(mono.size() * 2);
  f.write("RIFF", 4);
  // The RIFF size leaves out the 8 bytes already begun here, the tag and this field: 100 samples
  // are 200 data bytes, so the field holds 236.
  u32(36 + bytes);
  f.write("WAVEfmt ", 8);
  // The format chunk is 16 bytes long: PCM, one channel, the sample rate, bytes per second, 2
  // bytes per sample frame and 16 bits per sample. The byte rate and the frame size must change
  // together with the channel count or the sample width.
  u32(16);
  u16(1);
  u16(1);
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(bytes);
  for (float v : mono) {
    // Clamping first keeps the scaled value inside 16 bits: 1.0 becomes 32767 and anything below
    // -1.0 becomes -32767.
    const auto s = int16_t(std::lround(std::clamp(v, -1.f, 1.f) * 32767));
    f.write(reinterpret_cast<const char*>(&s), 2);
  }
}

// RMS levels of consecutive blocks of `block` samples from `from`.
std::vector<double> Envelope(const std::vector<float>& sound, size_t from, size_t blocks,
                             size_t block) {
  std::vector<double> out;
  for (size_t b = 0; b < blocks; ++b) {
    double sum = 0;
    for (size_t i = 0; i < block; ++i) {
      const size_t at = from + b * block + i;
      // Reading past the end counts as silence, so a window shifted by a lag still yields exactly
      // `blocks` levels, as Correlation needs.
      const double v = at < sound.size() ? sound[at] : 0.0;
      sum += v * v;
    }
    out.push_back(std::sqrt(sum / double(block)));
  }
  return out;
}

// Pearson correlation of two level curves; `b` must be at least as long as `a`, and neither may be
// empty. It ignores scale, so a curve at half the loudness still scores 1 and loudness needs its
// own check. A flat curve has no variance and gives 0 instead of a division by zero.
double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
  const double ma = std::accumulate(a.begin(), a.end(), 0.0) / double(a.size());
  const double mb = std::accumulate(b.begin(), b.end(), 0.0) / double(b.size());
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    ab += (a[i] - ma) * (b[i] - mb);
    aa += (a[i] - ma) * (a[i] - ma);
    bb += (b[i] - mb) * (b[i] - mb);
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// Another device in the room: its own back-end user, voice client and microphone.
struct VoiceDevice {
  std::unique_ptr<SecondUser> user;
  std::shared_ptr<services::SimulatedMicrophone> microphone;
  std::shared_ptr<services::NetworkVoiceClient> voice;
  // The login, the channel and the short code stay empty until Enter fills them; the other members
  // come from NewDevice.
  std::shared_ptr<services::VoiceLoginSession> login;
  std::shared_ptr<services::VoiceChannelSession> channel;
  std::string shortCode;
};

class VoiceChatTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    // A skip in the base set-up only returns from that function, so it has to be checked here
    // before the server is used.
    if (IsSkipped()) return;
    engine().SetFixedStep(1.0 / 60);
    _listener = NewUser("listener@example.test", "Listener");
    _speaker = NewDevice("speaker@example.test", "Speaker");
    _witness = NewDevice("witness@example.test", "Witness");
    ASSERT_TRUE(_listener && _speaker.user && _witness.user);

    // The client under test is the listener: its back end, user, voice client, manager.
    _bc = std::shared_ptr<BrainCloud::Client>(&_listener->client(), [](BrainCloud::Client*) {});
    // `_listener` owns this client and `_bc` merely points at it with a deleter that does nothing.
    // The locator must therefore be cleared before `_listener` is reset, as TearDown does.
    services::Locator::Set<BrainCloud::Client>(_bc);
    // The app's user is built from the listener's own sign-in answer, so that user and the
    // registered back-end client are the same account. `::Json` is the global type, not the alias
    // declared above.
    LocalUserLoader::User =
        std::make_shared<User>(::Json::parse(_listener->signInAnswer())["data"]);
    // It hears through the program's audio system, which records what reaches its output.
    auto audio = std::make_shared<services::HeadlessAudioSystem>();
    services::Locator::Set<services::AudioSystem>(audio);
    // The voice client and the assertions share this one output object, so the tests read exactly
    // what the client fed to it.
    _listenerOutput = audio->voiceOutput();
    _listenerVoice =
        NewVoiceClient(std::make_shared<services::SimulatedMicrophone>(), _listenerOutput);
    services::Locator::Set<services::VoiceClient>(_listenerVoice);
    services::Locator::Set<services::Permissions>(std::make_shared<services::DesktopPermissions>());
    // The seat is put together by hand with just the parts the test looks at: the mute toggle, the
    // green microphone and the energy circle.
    Build([&] {
      _voip = engine::GameObject::Create("VoipManager")->AddComponent<VoipManager>();
      auto* seat = engine::GameObject::Create("Voip");
      seat->AddComponent<ui::Widget>();
      _widget = seat->AddComponent<UI_Voip>();
      auto* toggle = engine::GameObject::Create("tog_mute");
      toggle->transform().SetParent(&seat->transform());
      _widget->tog_mute = toggle->AddComponent<ui::Toggle>();
      auto* mic = engine::GameObject::Create("GreenMic");
      mic->transform().SetParent(&seat->transform());
      _widget->s_greenMic = mic->AddComponent<ui::Sprite>();
      auto* circle = engine::GameObject::Create("EnergyCircle");
      circle->transform().SetParent(&seat->transform());
      _widget->s_enrgyCircle = circle->AddComponent<ui::Sprite>();
    });
    Frames(1);

    // Everybody sits in one private room.
    _roomId = CreateRoom(*_listener);
    // JoinRoom reads `_roomId`, so the room has to exist before the others join. Its creator is
    // entered with seat 0, which leaves 1 and 2 for the two devices.
    ASSERT_FALSE(_roomId.empty());
    ASSERT_TRUE(JoinRoom(*_speaker.user, 1));
    ASSERT_TRUE(JoinRoom(*_witness.user, 2));
  }

  void TearDown() override {
    if (HasFailure())
      for (const auto& entry : engine::Logger::Instance().Entries())
        std::cerr << "log: " << entry.message << "\n";
    // The voice clients are shut down while the users and the fixture's server still exist. A
    // client can be null here when the set-up was skipped or stopped early.
    for (VoiceDevice* d : {&_speaker, &_witness})
      if (d->voice) d->voice->Uninitialize();
    if (_listenerVoice) _listenerVoice->Uninitialize();
    // The current user is global state, so leaving it set would carry this test's account into the
    // next one.
    LocalUserLoader::User.reset();
    services::Locator::Clear();
    // The users go before the base tear-down, since their destructors still disable their
    // real-time channels and their callbacks point into this fixture.
    _speaker = {};
    _witness = {};
    _listener.reset();
    ClientTest::TearDown();
  }

  // Gives null when the sign-in fails, which SetUp turns into a failed assertion. Both callbacks
  // capture this fixture, so a user must not outlive it.
  std::unique_ptr<SecondUser> NewUser(const std::string& id, const std::string& name) {
    auto user = std::make_unique<SecondUser>(
        NewClient(), [this](const RequestCall& c) { return Run(c); },
        [this](const std::function<bool()>& done, double s) { return PumpUntil(done, s); });
    if (!user->SignIn(id, name)) return nullptr;
    return user;
  }

  // Without an `output`, as for the two devices, what a client hears is read through HeardAudio
  // alone.
  std::shared_ptr<services::NetworkVoiceClient> NewVoiceClient(
      std::shared_ptr<services::SimulatedMicrophone> microphone,
      std::shared_ptr<services::VoiceOutput> output = nullptr) {
    services::NetworkVoiceClient::Options o;
    o.baseUrl = _server->url();
    o.sockets = _sockets;
    o.microphone = std::move(microphone);
    o.output = std::move(output);
    auto client = std::make_shared<services::NetworkVoiceClient>(o);
    client->Initialize();
    // The hook holds the client weakly, so it does not keep it alive: once the last owner lets go,
    // the lock fails and the hook does nothing.
    std::weak_ptr<services::NetworkVoiceClient> weak = client;
    engine().AddUpdateHook([weak] {
      if (auto c = weak.lock()) c->Update();
    });
    return client;
  }

  // A failed sign-in still returns a device, with a null user, so callers check `user`. The
  // microphone is shared with the voice client, which lets a test change its input later.
  VoiceDevice NewDevice(const std::string& id, const std::string& name) {
    VoiceDevice d;
    d.user = NewUser(id, name);
    d.microphone = std::make_shared<services::SimulatedMicrophone>();
    d.voice = NewVoiceClient(d.microphone);
    return d;
  }

  // The voice script's answer for that user, or null when refused.
  Json Token(SecondUser& user, const Json& args, Outcome* outcome = nullptr) {
    const Outcome o = user.Run([&](auto ok, auto fail) {
      user.client().scripts().Run(VoipManager::kTokenScript, BrainCloud::JsonText(args.dump()), ok,
                                  fail);
    });
    // Filled before the early return, so a caller that gets null can still read the status of the
    // refusal.
    if (outcome) *outcome = o;
    if (!o.success) return nullptr;
    return Json::parse(o.response)["data"]["response"];
  }

  // Signs the device in and joins the room's channel, as its own voice manager would.
  bool Enter(VoiceDevice& d) {
    const Json login = Token(*d.user, {{"action", "login"}});
    if (login.is_null()) return false;
    d.shortCode = login["account"];
    d.login = d.voice->GetLoginSession({login["issuer"], d.shortCode, login["domain"], {}});
    // Three states in one string: "pending" until the callback runs, empty for success, otherwise
    // the error's text. A timeout leaves "pending" and counts as a failure.
    std::optional<std::string> error = "pending";
    d.login->Login(login["server"], login["token"], [&](auto e) { error = e ? *e : ""; });
    if (!PumpUntil([&] { return error != "pending"; }) || !error->empty()) return false;
    const Json join = Token(*d.user, {{"action", "join"}, {"roomId", _roomId}});
    if (join.is_null()) return false;
    d.channel = d.login->GetChannelSession({login["issuer"], join["channel"], login["domain"]});
    // Has to be set back, because the empty string left by the login would end the next wait at
    // once and pass for a connection.
    error = "pending";
    d.channel->Connect(true, true, true, join["token"], [&](auto e) { error = e ? *e : ""; });
    return PumpUntil([&] { return error != "pending"; }) && error->empty();
  }

  std::string CreateRoom(SecondUser& owner) {
    RoomInfo room(std::string(), GameType::roomBased, "Voice room", std::string(),
                  RoomInfo::kDefaultPlaySpeed, 0, 1);
    BrainCloud::LobbyEntry entry;
    entry.lobbyType = "roomBased";
    entry.extra = BrainCloud::JsonText(RoomInfo::CreatePlayerObjectDict(nullptr, 0, false));
    // The creator's seat 0 is even, so this agrees with the team rule in JoinRoom.
    entry.teamCode = "team_1";
    entry.settings = BrainCloud::JsonText(room.ConsructSettingsObject());
    const Outcome created = owner.Run(
        [&](auto ok, auto fail) { owner.client().lobbies().CreateLobby(entry, ok, fail); });
    EXPECT_TRUE(created.success) << created.response;
    // An empty id stands for failure, and SetUp stops on it before anyone tries to join.
    return created.success ? Json::parse(created.response)["data"].value("lobbyId", "") : "";
  }

  // Even seats play for team_1 and odd ones for team_2, so the speaker at 1 and the witness at 2
  // land in different teams.
  bool JoinRoom(SecondUser& user, int seat) {
    Json extra = RoomInfo::CreatePlayerObjectDict(nullptr, seat, true);
    // The dictionary is made with a null first argument, so the joining user's profile id is put
    // in here.
    extra["playerId"] = user.profileId();
    const Outcome joined = user.Run([&](auto ok, auto fail) {
      user.client().lobbies().JoinLobby(_roomId, true, BrainCloud::JsonText(extra),
                                        seat % 2 == 0 ? "team_1" : "team_2", {}, ok, fail);
    });
    EXPECT_TRUE(joined.success) << joined.response;
    return joined.success;
  }

  // Joins the manager's issuer and domain with the device's short code, so it gives a usable key
  // only after Enter has filled that code.
  std::string KeyOf(const VoiceDevice& d) const {
    return services::VoiceAccountId{_voip->issuer, d.shortCode, _voip->domain, {}}.uri();
  }

  std::unique_ptr<SecondUser> _listener;
  VoiceDevice _speaker, _witness;
  std::shared_ptr<BrainCloud::Client> _bc;
  std::shared_ptr<services::NetworkVoiceClient> _listenerVoice;
  std::shared_ptr<services::VoiceOutput> _listenerOutput;
  VoipManager* _voip = nullptr;
  UI_Voip* _widget = nullptr;
  std::string _roomId;
};

TEST_F(VoiceChatTest, TheSeatShowsTheSpeakerTheHeardSoundFollowsTheWavAndAMuteIsTheListenersOwn) {
  // The listener signs in to voice with the app and joins the room's channel muted.
  _voip->VivoxLogin();
  ASSERT_TRUE(PumpUntil([&] { return _voip->IsloggedIn(); }));
  // The input is opened before the join, so the muted state checked afterwards is not just one
  // left over from earlier.
  _listenerVoice->SetAudioInputMuted(false);
  _voip->JoinInGameChannel(_roomId);
  ASSERT_TRUE(PumpUntil([&] {
    return _voip->channelSession &&
           _voip->channelSession->state() == services::VoiceConnectionState::Connected;
  }));
  EXPECT_TRUE(_voip->IsMuted());

  ASSERT_TRUE(Enter(_witness));
  ASSERT_TRUE(Enter(_speaker));
  const std::string speakerKey = KeyOf(_speaker);
  ASSERT_TRUE(
      PumpUntil([&] { return _voip->channelSession->FindParticipant(speakerKey).has_value(); }));

  // The speaker's seat: a real remote person's toggle turns on (heard).
  auto speakerUser =
      std::make_shared<User>(_speaker.user->profileId(), "Speaker", _speaker.shortCode, nullptr);
  _widget->UpdateUI(speakerUser);
  ASSERT_TRUE(_widget->tog_mute->gameObject().activeSelf());
  EXPECT_TRUE(_widget->tog_mute->value());

  double maxEnergy = 0;
  bool micShown = false, circleGrew = false;
  _voip->OnParticapantUpdated.AddListener(
      [&](const services::VoiceParticipant& p, const std::string& property) {
        // The event fires for other participants and properties as well; only the speaker's energy
        // may raise the peak.
        if (p.key == speakerKey && property == "AudioEnergy")
          maxEnergy = std::max(maxEnergy, p.audioEnergy);
      });
  // Latches what it sees, since the microphone and the circle may be back at rest by the time the
  // assertions run. It has to be called on every poll; the margin of 0.05 ignores tiny changes of
  // scale.
  auto watch = [&] {
    micShown = micShown || _widget->s_greenMic->gameObject().activeSelf();
    circleGrew = circleGrew || _widget->s_enrgyCircle->transform().localScale().x >
                                   _widget->circleMinScale.x + 0.05f;
  };

  // The speaker speaks the WAV file, once through.
  const std::vector<float> phrase = SpokenPhrase();
  const std::string wav = _dataDir + "/phrase.wav";
  WriteWav(wav, phrase);
  ASSERT_TRUE(_speaker.microphone->SetInputFromWav(wav));
  _speaker.voice->SetAudioInputMuted(false);
  const double start = engine::Time::realtimeSinceStartup();
  // Runs for 3.4 seconds, the 3 seconds of the phrase and 0.4 for the sound still on its way. The
  // condition depends on time alone, so the indicators are watched throughout.
  PumpUntil(
      [&] {
        watch();
        return engine::Time::realtimeSinceStartup() - start > 3.4;
      },
      60);
  _speaker.voice->SetAudioInputMuted(true);
  EXPECT_TRUE(micShown);
  EXPECT_TRUE(circleGrew);
  EXPECT_GT(maxEnergy, 0.05);

  // What the listener decoded, and what reached its audio output, follow the WAV's
  // loudness within the codec's loss.
  const size_t block = kRate / 20;  // 50 ms
  // Three seconds in blocks of 50 ms make 60 levels, short enough to follow syllables that last
  // 250 ms.
  const size_t blocks = phrase.size() / block;
  const std::vector<double> said = Envelope(phrase, 0, blocks, block);
  auto expectFollowsThePhrase = [&](const std::vector<float>& sound, const char* what) {
    SCOPED_TRACE(what);
    // Inside a lambda this returns from the lambda only, so a failure for one recording does not
    // stop the test from checking the other.
    ASSERT_GE(sound.size(), phrase.size());
    double best = -1;
    size_t lag = 0;
    // Coding and transport delay the sound by an unknown amount, so shifts of up to 100 ms are
    // tried in steps of 24 samples and the best match is kept.
    for (size_t l = 0; l <= size_t(kRate / 10); l += 24) {
      const double c = Correlation(said, Envelope(sound, l, blocks, block));
      if (c > best) best = c, lag = l;
    }
    EXPECT_GT(best, 0.97) << "lag " << lag;
    const std::vector<double> got = Envelope(sound, lag, blocks, block);
    // Compares the mean loudness at the best lag, which the correlation cannot see: sound at half
    // the level would correlate fully yet give 0.5 here and fail.
    const double level = std::accumulate(got.begin(), got.end(), 0.0) /
                         std::accumulate(said.begin(), said.end(), 0.0);
    EXPECT_NEAR(level, 1.0, 0.2);
  };
  expectFollowsThePhrase(_listenerVoice->HeardAudio(speakerKey), "heard");
  // Held by value, so the checks below work on one snapshot of the output.
  const services::VoiceOutput::Record played = _listenerOutput->record(speakerKey);
  expectFollowsThePhrase(played.recent, "output");
  // Frame by frame (20 ms each) for the whole phrase; the silent witness adds no sound.
  EXPECT_GE(played.frames, phrase.size() / size_t(services::NetworkVoiceClient::kFrameSamples));
  EXPECT_GT(played.rms(), 0.05);
  EXPECT_LT(_listenerOutput->record(KeyOf(_witness)).rms(), 0.005);
  // The icon must be off before the muted part starts, or the end of the first phrase would be
  // taken for new speech.
  ASSERT_TRUE(PumpUntil([&] { return !_widget->s_greenMic->gameObject().activeSelf(); }, 30));

  // The listener mutes the speaker at its seat: it hears nothing more of it (its output
  // neither plays what it held nor is fed more), the witness still does.
  _widget->tog_mute->Set(false, true);
  // The toggle and the flag are opposites: a toggle that is on means heard, so switching it off
  // sets the local mute.
  EXPECT_TRUE(_voip->channelSession->FindParticipant(speakerKey)->localMute);
  EXPECT_EQ(_listenerOutput->queued(speakerKey), 0u);
  // The first phrase has already filled these counters, so the muted part is judged by their
  // growth from here and not by their totals.
  const uint64_t outputBefore = _listenerOutput->record(speakerKey).samples;
  const size_t listenerBefore = _listenerVoice->HeardAudio(speakerKey).size();
  const size_t witnessBefore = _witness.voice->HeardAudio(speakerKey).size();
  const uint64_t sentBefore = _speaker.voice->framesSent();
  micShown = false;
  _speaker.voice->SetAudioInputMuted(false);
  const double again = engine::Time::realtimeSinceStartup();
  PumpUntil(
      [&] {
        watch();
        return engine::Time::realtimeSinceStartup() - again > 1.5;
      },
      60);
  // At 20 ms a frame, 1.5 seconds hold 75 frames, so asking for more than 40 leaves room for a
  // slow start. Without this check, the listener's unchanged counters could simply mean that
  // nothing was sent.
  EXPECT_GT(_speaker.voice->framesSent(), sentBefore + 40);
  // The witness must gain over one second of the 1.5 sent, which shows that the mute did not stop
  // the speaker for the others.
  EXPECT_GT(_witness.voice->HeardAudio(speakerKey).size(), witnessBefore + size_t(kRate));
  // Exact equality is meant: not even one frame may be added for a muted speaker.
  EXPECT_EQ(_listenerVoice->HeardAudio(speakerKey).size(), listenerBefore);
  EXPECT_EQ(_listenerOutput->record(speakerKey).samples, outputBefore);
  EXPECT_EQ(_listenerOutput->queued(speakerKey), 0u);
  EXPECT_FALSE(micShown);

  // Leaving the match leaves its channel; the others see the listener go.
  const std::string listenerKey = _voip->channelSession->participants().front().key;
  // The listener's key is read above, before this call, because it comes from the session that is
  // being left.
  _voip->LeaveInGameChannel(GameType::roomBased, RoomTier::none);
  EXPECT_FALSE(_voip->ConnectedToChannel());
  EXPECT_TRUE(PumpUntil([&] { return !_witness.channel->FindParticipant(listenerKey); }));
}

TEST_F(VoiceChatTest, TokensAreTheServersForOneRoomOneChannelAndOneUse) {
  // No token for a room the user does not sit in.
  Outcome refused;
  EXPECT_TRUE(
      Token(*_speaker.user, {{"action", "join"}, {"roomId", _roomId + "x"}}, &refused).is_null());
  // The status tells a refusal by the server from a request that failed for some other reason.
  EXPECT_EQ(refused.status, 403);

  ASSERT_TRUE(Enter(_speaker));
  const Json login = Token(*_speaker.user, {{"action", "login"}});
  // Enter keeps its tokens to itself, so a fresh one is fetched here. The attempts below share it,
  // and the order matters: the refused ones must not use it up, because the third attempt expects
  // it to work.
  const Json join = Token(*_speaker.user, {{"action", "join"}, {"roomId", _roomId}});
  ASSERT_FALSE(join.is_null());
  // Returns an empty string for a connection and the error's text otherwise. After a timeout it
  // returns "pending", which satisfies none of the expectations below.
  auto connect = [&](const std::string& channel, const std::string& token) {
    auto session = _speaker.login->GetChannelSession({login["issuer"], channel, login["domain"]});
    std::optional<std::string> error = "pending";
    session->Connect(true, true, true, token, [&](auto e) { error = e ? *e : ""; });
    EXPECT_TRUE(PumpUntil([&] { return error != "pending"; }));
    return *error;
  };
  _speaker.channel->Disconnect();
  // The room's token does not open another room's channel.
  EXPECT_NE(connect("otherroom", join["token"]).find("another channel"), std::string::npos);
  // Nor does a changed one.
  std::string forged = join["token"];
  // Swaps the last character for one that is sure to differ, a '0' for '1' and anything else for
  // '0', so the length stays the same and only the content is wrong.
  forged.back() = forged.back() == '0' ? '1' : '0';
  EXPECT_NE(connect(join["channel"], forged).find("signature"), std::string::npos);
  // The room's own token opens its channel, once.
  EXPECT_EQ(connect(join["channel"], join["token"]), "");
  // The channel is left before the token is tried again, so the refusal is about the token and not
  // about a connection that is still open.
  _speaker.channel->Disconnect();
  EXPECT_NE(connect(join["channel"], join["token"]).find("used"), std::string::npos);
}

}  // namespace
}  // namespace integration
