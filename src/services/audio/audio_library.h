#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/audio/audio_clip.h"

namespace services {

// The sound content: clips by name with their lengths, named groups of effect clips and
// the music playlist of each scene. Read from data (data/audio/clips.json):
//   {"clips": [{"name": "TrickWin", "length": 0.9, "group": "..."}, ...],
//    "playlists": {"MenuScene": ["menu_theme", ...], ...}}
// A clip's "group" is optional; a clip may be listed once.
class AudioLibrary {
 public:
  // Malformed entries are logged and skipped; a document that is not an object fails.
  static std::optional<AudioLibrary> Parse(std::string_view json, std::string* error = nullptr);
  static std::optional<AudioLibrary> Load(const std::string& path, std::string* error = nullptr);

  // False when the name is empty, already listed or the length is not positive.
  bool Add(std::string name, float lengthSeconds, std::string group = {});
  void SetPlaylist(std::string scene, std::vector<std::string> clipNames);

  std::shared_ptr<AudioClip> Find(std::string_view name) const;
  // The group's clip names in the order listed; empty for an unknown group.
  std::vector<std::string> Group(std::string_view group) const;
  // The scene's playlist, unknown names left out.
  std::vector<std::shared_ptr<AudioClip>> Playlist(std::string_view scene) const;
  size_t size() const { return _clips.size(); }

 private:
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> _clips;
  std::map<std::string, std::vector<std::string>, std::less<>> _groups;
  std::map<std::string, std::vector<std::string>, std::less<>> _playlists;
};

}  // namespace services
