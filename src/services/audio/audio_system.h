#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/audio/audio_clip.h"
#include "services/audio/audio_library.h"
#include "services/audio/audio_source.h"
#include "services/audio/voice_output.h"

namespace services {

// The sound package: named effects and groups of effects on one effects source, music
// (a clip or a scene's playlist) on one music source, their volumes and mutes, and any
// number of further sources (voice notes, the recorder), and the voice chat's live
// streams (voiceOutput). Reached through the Locator.
// An implementation supplies the content and the sources; the operations on them are
// the same for all.
class AudioSystem {
 public:
  virtual ~AudioSystem() = default;

  virtual std::shared_ptr<AudioClip> FindClip(std::string_view name) const = 0;
  virtual std::vector<std::string> GroupClips(std::string_view group) const = 0;
  virtual std::vector<std::shared_ptr<AudioClip>> ScenePlaylist(std::string_view scene) const = 0;
  virtual AudioSource& music() = 0;
  virtual AudioSource& effects() = 0;
  virtual const AudioSource& music() const = 0;
  virtual const AudioSource& effects() const = 0;
  virtual std::shared_ptr<AudioSource> CreateSource(std::string name) = 0;
  // What every source of this system did, in order.
  virtual const AudioOutput& output() const = 0;
  virtual AudioOutput& output() = 0;
  // Where the voice chat's participants are heard; shared with the voice client that
  // feeds it and the sound device that plays it.
  virtual std::shared_ptr<VoiceOutput> voiceOutput() const = 0;

  bool HasClip(std::string_view name) const { return FindClip(name) != nullptr; }

  // ---- effects: one-shots on the effects source, at the clip's own volume
  // False (with a warning) for an unknown name or group.
  bool PlaySfx(std::string_view name);
  bool PlaySfxGroup(std::string_view group);
  // A clip of the group drawn with the engine's seeded random numbers; null when the
  // group is unknown or empty.
  std::shared_ptr<AudioClip> RandomClipOfGroup(std::string_view group);
  void StopAllSfx() { effects().Stop(); }
  void SetSfxMuted(bool muted) { effects().SetMute(muted); }
  bool sfxMuted() const { return effects().mute(); }

  // ---- music
  void PlayMusic(std::shared_ptr<AudioClip> clip, bool loop = true);
  // Plays the scene's playlist from its first track, looping over the list; false and
  // silence when the scene has none.
  bool PlayScenePlaylist(std::string_view scene);
  void StopMusic() { music().Stop(); }
  void PauseMusic() { music().Pause(); }
  void ResumeMusic() { music().UnPause(); }
  void SetMusicVolume(float volume) { music().SetVolume(volume); }
  float musicVolume() const { return music().volume(); }
  void SetMusicMuted(bool muted) { music().SetMute(muted); }
  bool musicMuted() const { return music().mute(); }
  float MusicTime() const { return music().time(); }
  float MusicLength() const;
  std::shared_ptr<AudioClip> musicClip() const { return music().clip(); }
};

// The mixer of this machine: there is no sound device, so it keeps each source's state
// on the engine's clock and writes what played to its output, for the tests and the
// headless front end to read; its voice output records what each participant's stream
// was fed (a window's sound device plays it).
class HeadlessAudioSystem final : public AudioSystem {
 public:
  explicit HeadlessAudioSystem(AudioLibrary library = {});

  std::shared_ptr<AudioClip> FindClip(std::string_view name) const override;
  std::vector<std::string> GroupClips(std::string_view group) const override;
  std::vector<std::shared_ptr<AudioClip>> ScenePlaylist(std::string_view scene) const override;
  AudioSource& music() override { return *_music; }
  AudioSource& effects() override { return *_effects; }
  const AudioSource& music() const override { return *_music; }
  const AudioSource& effects() const override { return *_effects; }
  std::shared_ptr<AudioSource> CreateSource(std::string name) override;
  const AudioOutput& output() const override { return *_output; }
  AudioOutput& output() override { return *_output; }
  std::shared_ptr<VoiceOutput> voiceOutput() const override { return _voice; }

  AudioLibrary& library() { return _library; }

 private:
  AudioLibrary _library;
  std::shared_ptr<AudioOutput> _output;
  std::unique_ptr<AudioSource> _music;
  std::unique_ptr<AudioSource> _effects;
  std::shared_ptr<VoiceOutput> _voice;
};

}  // namespace services
