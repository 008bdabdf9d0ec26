/*
 * Passes sound requests on to the audio system, which is looked up anew for each call; without
 * one, requests do nothing and the time queries return 0. Extra tracks take a longer path: Start
 * indexes them by name, PlayTrack finds one and calls LoadAudio, and Loaded hands the finished
 * clip to the waiting callbacks, which start the music.
 */
#include "foundation/audio_sound_manager.h"

#include "engine/log.h"
#include "engine/scene_manager.h"
#include "foundation/assets_loader.h"
#include "foundation/settings_manager.h"
#include "services/audio/audio_system.h"
#include "services/locator.h"

namespace {

// The returned pointer does not own the system, so callers use it at once, and callbacks that run
// later look it up again instead of capturing it.
services::AudioSystem* Audio() {
  return services::Locator::Find<services::AudioSystem>().get();
}

// The length a track's clip is given when the sound content does not list it.
constexpr float kUnlistedTrackSeconds = 120;

}  // namespace

// ---------------------------------------------------------------- tracks

void SoundTrackDefinition::LoadAudio(AudioClipDelegate del) {
  // A cached clip is delivered before LoadAudio returns; otherwise the callback is queued until
  // Loaded runs.
  if (_audioClip) {
    if (del) del(_audioClip);
    return;
  }
  if (del) _waiting.push_back(std::move(del));
  // A second request while the first load runs waits for it: the clip loads once.
  if (_loading) return;
  // Set before the Load call, because without a content store Load runs the failure callback
  // before it returns. Setting the flag afterwards would leave the track marked as loading and
  // block later attempts.
  _loading = true;
  engine::Debug::Log("Loading Asset AudioClip: " + Name);
  AssetsLoading::AssetsLoader::Load<services::ContentAsset>(
      _audioClipAssetRef,
      [weak = weak_from_this()](const services::ContentAsset& asset) {
        // The track may be destroyed while its load runs; the weak pointer then yields nothing and
        // the result is dropped.
        auto self = weak.lock();
        if (!self) return;
        self->Loaded(asset);
      },
      [weak = weak_from_this()] {
        if (auto self = weak.lock()) {
          // A failure discards the waiting callbacks without calling them and clears the flag, so
          // the next request starts a new load.
          self->_loading = false;
          self->_waiting.clear();
        }
      });
}

void SoundTrackDefinition::Loaded(const services::ContentAsset& asset) {
  _loading = false;
  std::shared_ptr<services::AudioClip> clip;
  if (services::AudioSystem* audio = Audio()) {
    // The content key is tried before the track's name. When neither finds a clip, or there is no
    // audio system, one is described with the 120-second fallback length.
    clip = audio->FindClip(asset.key);
    if (!clip) clip = audio->FindClip(Name);
  }
  if (!clip) clip = services::AudioClip::Describe(Name, kUnlistedTrackSeconds);
  _audioClip = clip;
  // Moved out before the loop, so a callback that calls LoadAudio on this track cannot change the
  // vector being walked.
  auto waiting = std::move(_waiting);
  _waiting.clear();
  for (auto& d : waiting) d(clip);
}

// ---------------------------------------------------------------- the manager

void AudioSoundManager::Start() {
  if (!IsInstance()) return;
  for (const auto& track : AdditionalSoundTracks) {
    if (!track) continue;
    // emplace keeps the first track of a name; a later duplicate is logged and stays out of the
    // map.
    if (!dict_SoundTracks.emplace(track->Name, track).second)
      engine::Debug::LogError("AudioSoundManager: the track " + track->Name + " is listed twice");
  }
}

void AudioSoundManager::PlayTrack(const std::string& trackName, bool forceStopCurrent,
                                  bool forceUnmute) {
  services::AudioSystem* audio = Audio();
  if (!audio) return;
  auto it = dict_SoundTracks.find(trackName);
  if (it == dict_SoundTracks.end()) {
    engine::Debug::LogWarning("AudioSoundManager: no track named " + trackName);
    return;
  }
  // Unmuting and stopping take effect before the clip is requested, so on a first play there can
  // be a silent gap while it loads.
  if (forceUnmute) audio->SetMusicMuted(false);
  if (forceStopCurrent) audio->StopMusic();
  it->second->LoadAudio([](std::shared_ptr<services::AudioClip> clip) {
    if (services::AudioSystem* a = Audio()) a->PlayMusic(std::move(clip), true);
  });
}

void AudioSoundManager::PlaySFX(const std::string& sfx) {
  if (services::AudioSystem* audio = Audio()) audio->PlaySfx(sfx);
}

void AudioSoundManager::PlaySFXGroup(const std::string& group) {
  if (services::AudioSystem* audio = Audio()) audio->PlaySfxGroup(group);
}

void AudioSoundManager::PlaySound_HandCardToTable() {
  PlaySFXGroup("CardsPlay");
}

void AudioSoundManager::PlaySound_CardShove() {
  PlaySFXGroup("CardsShove");
}

void AudioSoundManager::PlaySound_CardDistribution() {
  PlaySFXGroup("CardsDistribution");
}

void AudioSoundManager::PlaySound_FaceEmojie(const std::string& fEmojieCode) {
  PlaySFX(fEmojieCode);
}

void AudioSoundManager::PlaySound_OpenPacks_CardEnter(Rarity cardTier) {
  PlaySFX(kCardEnterPrefix + std::string(EnumToString(cardTier)));
}

void AudioSoundManager::DisableCurrentTrackTillDel(engine::Event<>& OnRenabled) {
  services::AudioSystem* audio = Audio();
  // Also guards against a second call while silenced. With a volume of 0.6, the first call saves
  // 0.6 and sets 0; a second one sees 0 and returns, instead of adding a listener that would
  // restore 0.
  if (!audio || audio->musicVolume() == 0) return;
  const float volume = audio->musicVolume();
  audio->SetMusicVolume(0);
  OnRenabled.AddListener(
      [volume] {
        if (services::AudioSystem* a = Audio()) a->SetMusicVolume(volume);
      },
      "DisableCurrentTrackTillDel");
}

void AudioSoundManager::PauseTrack() {
  if (services::AudioSystem* audio = Audio()) audio->PauseMusic();
}

void AudioSoundManager::ResumeTrack() {
  if (services::AudioSystem* audio = Audio()) audio->ResumeMusic();
}

void AudioSoundManager::ResumeSceneTrack() {
  services::AudioSystem* audio = Audio();
  if (!audio) return;
  audio->ResumeMusic();
  audio->StopMusic();
  // Applied before the playlist starts, so its first track already plays with the user's settings.
  if (SettingsManager* settings = SettingsManager::Instance()) settings->ApplySoundSettings();
  audio->PlayScenePlaylist(engine::SceneManager::GetActiveScene().name);
}

float AudioSoundManager::GetPlayingTrackCurrentTime() {
  services::AudioSystem* audio = Audio();
  return audio ? audio->MusicTime() : 0;
}

float AudioSoundManager::GetPlayingTrackLength() {
  services::AudioSystem* audio = Audio();
  // 0 also stands for a missing audio system, so test the length before dividing by it.
  return audio ? audio->MusicLength() : 0;
}
