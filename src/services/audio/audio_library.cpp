/*
 * Keeps sound clips by name, along with named groups and a playlist per scene, and can fill itself
 * from JSON. Load reads a file and hands its text to Parse, which adds the clips first and the
 * playlists after them. Groups and playlists store names, and Playlist resolves them to clips on
 * each call.
 */
#include "services/audio/audio_library.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log.h"
#include "services/json.h"

namespace services {

bool AudioLibrary::Add(std::string name, float lengthSeconds, std::string group) {
  // The first clip of a name wins; a duplicate is refused and leaves the library unchanged.
  if (name.empty() || _clips.contains(name) || !std::isfinite(lengthSeconds) || lengthSeconds <= 0)
    return false;
  // Runs after the checks, so groups list only accepted clips, and before name is moved into the
  // map below.
  if (!group.empty()) _groups[group].push_back(name);
  auto clip = AudioClip::Describe(name, lengthSeconds);
  _clips.emplace(std::move(name), std::move(clip));
  return true;
}

void AudioLibrary::SetPlaylist(std::string scene, std::vector<std::string> clipNames) {
  _playlists[std::move(scene)] = std::move(clipNames);
}

std::shared_ptr<AudioClip> AudioLibrary::Find(std::string_view name) const {
  auto it = _clips.find(name);
  return it == _clips.end() ? nullptr : it->second;
}

std::vector<std::string> AudioLibrary::Group(std::string_view group) const {
  auto it = _groups.find(group);
  return it == _groups.end() ? std::vector<std::string>{} : it->second;
}

std::vector<std::shared_ptr<AudioClip>> AudioLibrary::Playlist(std::string_view scene) const {
  std::vector<std::shared_ptr<AudioClip>> out;
  auto it = _playlists.find(scene);
  if (it == _playlists.end()) return out;
  // Unknown names are dropped and the order of the rest is kept, so the list may come back shorter
  // or empty.
  for (const auto& name : it->second)
    if (auto clip = Find(name)) out.push_back(std::move(clip));
  return out;
}

std::optional<AudioLibrary> AudioLibrary::Parse(std::string_view text, std::string* error) {
  // With exceptions turned off, malformed text gives a discarded value, which is tested next.
  auto doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    if (error) *error = "sound content is not a JSON object";
    return std::nullopt;
  }
  // From here on bad entries are only skipped, and a missing section leaves its part of the
  // library empty.
  AudioLibrary lib;
  if (auto it = doc.find("clips"); it != doc.end() && it->is_array()) {
    for (const auto& entry : *it) {
      const Json* name = entry.is_object() && entry.contains("name") ? &entry["name"] : nullptr;
      const Json* length =
          entry.is_object() && entry.contains("length") ? &entry["length"] : nullptr;
      std::string group;
      if (entry.is_object() && entry.contains("group") && entry["group"].is_string())
        group = entry["group"].get<std::string>();
      // Add comes last, so the values are converted only once their types are known. Its refusal,
      // for a duplicate name or a length of 0, ends in the same warning.
      if (!name || !name->is_string() || !length || !length->is_number() ||
          !lib.Add(name->get<std::string>(), length->get<float>(), group)) {
        engine::Debug::LogWarning("Sound content: skipped clip entry " + entry.dump());
      }
    }
  }
  // Has to follow the clips, because names are checked against those already added.
  if (auto it = doc.find("playlists"); it != doc.end() && it->is_object()) {
    for (const auto& [scene, list] : it->items()) {
      if (!list.is_array()) continue;
      std::vector<std::string> names;
      for (const auto& n : list) {
        if (n.is_string() && lib.Find(n.get<std::string>()))
          names.push_back(n.get<std::string>());
        else
          engine::Debug::LogWarning("Sound content: playlist " + scene + " names unknown clip " +
                                    n.dump());
      }
      // A scene whose names were all unknown still gets an empty playlist.
      lib.SetPlaylist(scene, std::move(names));
    }
  }
  return lib;
}

// Error text is written only on failure, and error may be null.
std::optional<AudioLibrary> AudioLibrary::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + path;
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), error);
}

}  // namespace services
