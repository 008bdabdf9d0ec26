#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "foundation/singleton.h"
#include "services/content_store.h"
#include "store/rarity.h"

namespace services {
class AudioClip;
}

// An extra music track: a name and the content key of its clip, loaded on first use and
// kept for the rest of the run. Held through a shared pointer (a load in flight holds it
// weakly).
class SoundTrackDefinition : public std::enable_shared_from_this<SoundTrackDefinition> {
 public:
  using AudioClipDelegate = std::function<void(std::shared_ptr<services::AudioClip> clip)>;

  std::string Name;
  services::AssetReference _audioClipAssetRef;

  const std::shared_ptr<services::AudioClip>& AudioClip() const { return _audioClip; }
  void LoadAudio(AudioClipDelegate del);

 private:
  void Loaded(const services::ContentAsset& asset);

  std::shared_ptr<services::AudioClip> _audioClip;
  bool _loading = false;
  std::vector<AudioClipDelegate> _waiting;
};

// The front of the sound package: one-shot effects by name, random card sounds from
// named groups, and extra music tracks whose clips load on first use. Whether effects
// and music are heard is the settings manager's decision. All operations but PlayTrack
// act on the package directly and need no manager.
class AudioSoundManager : public Singleton<AudioSoundManager> {
 public:
  static constexpr const char* kCardEnterPrefix = "CardEnterTier_";

  // ---- scene settings
  std::vector<std::shared_ptr<SoundTrackDefinition>> AdditionalSoundTracks;

  void Start() override;

  // Plays the named extra track as looping music; an unknown name is logged and ignored.
  void PlayTrack(const std::string& trackName, bool forceStopCurrent, bool forceUnmute);

  static void PlaySFX(const std::string& sfx);
  static void PlaySFXGroup(const std::string& group);
  static void PlaySound_HandCardToTable();
  static void PlaySound_CardShove();
  static void PlaySound_CardDistribution();
  static void PlaySound_FaceEmojie(const std::string& fEmojieCode);
  static void PlaySound_OpenPacks_CardEnter(Rarity cardTier);
  // Silences the music until the caller raises `OnRenabled`; nothing when it is silent.
  static void DisableCurrentTrackTillDel(engine::Event<>& OnRenabled);
  static void PauseTrack();
  static void ResumeTrack();
  // Restarts the active scene's playlist from its first track with the sound settings.
  static void ResumeSceneTrack();
  static float GetPlayingTrackCurrentTime();
  static float GetPlayingTrackLength();

 private:
  std::map<std::string, std::shared_ptr<SoundTrackDefinition>> dict_SoundTracks;
};
