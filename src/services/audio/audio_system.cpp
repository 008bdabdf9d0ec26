/*
 * Builds the effect and music operations on the lookups and sources an implementation supplies.
 * Effects become overlapping one-shots on the effects source, while music replaces the music
 * source's clips, sets looping and then plays. The headless implementation looks clips up in its
 * library and gives its sources one shared output, so their records form a single sequence.
 */
#include "services/audio/audio_system.h"

#include "engine/log.h"
#include "engine/random.h"

namespace services {

bool AudioSystem::PlaySfx(std::string_view name) {
  auto clip = FindClip(name);
  if (!clip) {
    engine::Debug::LogWarning("Unknown sound effect: " + std::string(name));
    return false;
  }
  effects().PlayOneShot(std::move(clip));
  return true;
}

// Null may also mean that the drawn name has no clip, which PlaySfxGroup reports as an unknown
// group.
std::shared_ptr<AudioClip> AudioSystem::RandomClipOfGroup(std::string_view group) {
  auto names = GroupClips(group);
  if (names.empty()) return nullptr;
  return FindClip(names[size_t(engine::Random::Range(0, int(names.size())))]);
}

bool AudioSystem::PlaySfxGroup(std::string_view group) {
  auto clip = RandomClipOfGroup(group);
  if (!clip) {
    engine::Debug::LogWarning("Unknown sound group: " + std::string(group));
    return false;
  }
  effects().PlayOneShot(std::move(clip), 1.0f, std::string(group));
  return true;
}

void AudioSystem::PlayMusic(std::shared_ptr<AudioClip> clip, bool loop) {
  if (!clip) return;
  music().SetClip(std::move(clip));
  music().SetLoop(loop);
  music().Play();
}

bool AudioSystem::PlayScenePlaylist(std::string_view scene) {
  auto list = ScenePlaylist(scene);
  if (list.empty()) {
    music().Stop();
    return false;
  }
  // Replacing the list resets the position, so the first track starts even when the same playlist
  // was already running.
  music().SetPlaylist(std::move(list));
  music().SetLoop(true);
  music().Play();
  return true;
}

float AudioSystem::MusicLength() const {
  auto clip = music().clip();
  return clip ? clip->length() : 0.0f;
}

// The output is declared before the sources and thus built first, which the sources need because
// they copy its pointer.
HeadlessAudioSystem::HeadlessAudioSystem(AudioLibrary library)
    : _library(std::move(library)),
      _output(std::make_shared<AudioOutput>()),
      _music(std::make_unique<AudioSource>("music", _output)),
      _effects(std::make_unique<AudioSource>("effects", _output)),
      _voice(std::make_shared<VoiceOutput>()) {}

std::shared_ptr<AudioClip> HeadlessAudioSystem::FindClip(std::string_view name) const {
  return _library.Find(name);
}

std::vector<std::string> HeadlessAudioSystem::GroupClips(std::string_view group) const {
  return _library.Group(group);
}

std::vector<std::shared_ptr<AudioClip>> HeadlessAudioSystem::ScenePlaylist(
    std::string_view scene) const {
  return _library.Playlist(scene);
}

std::shared_ptr<AudioSource> HeadlessAudioSystem::CreateSource(std::string name) {
  return std::make_shared<AudioSource>(std::move(name), _output);
}

}  // namespace services
