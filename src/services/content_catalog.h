#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

// One addressable entry of a content catalogue.
struct ContentEntry {
  std::string key;
  std::string guid;  // what asset references name it by; may be empty
  std::string type;  // what the entry holds ("texture", "atlas", "audio", "prefab", ...)
  // Where its file lives under the content server's base (or, for a local entry, under the
  // app's built-in content folder). Empty for an entry that is only a built-in template.
  std::string path;
  int64_t size = 0;    // bytes of the file
  std::string sha256;  // lower-case hex digest of the file
  std::vector<std::string> labels;
  bool local = false;  // shipped with the app: never downloaded

  bool HasFile() const { return !path.empty(); }
  bool HasLabel(std::string_view label) const;
};

// A catalogue document:
//   {"id": "...", "version": "...", "entries": [{"key": "roomBg_03", "guid": "...",
//    "type": "texture", "path": "textures/roomBg_03.png", "size": 1234,
//    "sha256": "<64 hex>", "labels": ["roomBg"], "local": false}, ...]}
// Entries whose key, path, size or digest is unusable are left out (and reported), so a
// bad entry can never name a file outside the content folders.
class ContentCatalog {
 public:
  ContentCatalog() = default;

  // Nothing when the text is not a catalogue at all.
  static std::optional<ContentCatalog> Parse(std::string_view json,
                                             std::vector<std::string>* problems = nullptr);

  const std::string& id() const { return _id; }
  const std::string& version() const { return _version; }
  // The digest of the document it was parsed from: tells catalogues apart.
  const std::string& digest() const { return _digest; }
  const std::vector<ContentEntry>& entries() const { return _entries; }
  bool empty() const { return _entries.empty(); }

  const ContentEntry* Find(std::string_view key) const;
  const ContentEntry* FindByGuid(std::string_view guid) const;
  std::vector<const ContentEntry*> WithLabel(std::string_view label) const;

 private:
  std::string _id, _version, _digest;
  std::vector<ContentEntry> _entries;
};

// A content key or label that may be looked up: not empty, at most 256 bytes, no control
// characters, no backslash or colon, and, read as a '/'-separated path, relative with no
// empty, "." or ".." part.
bool IsValidContentKey(std::string_view key);
// A catalogue path: as a key, and each part made only of letters, digits, '.', '_', '-'.
bool IsSafeContentPath(std::string_view path);
bool IsSha256Hex(std::string_view text);

std::string Sha256Hex(std::string_view data);
// The digest of a file's contents; nothing when it cannot be read.
std::optional<std::string> Sha256OfFile(const std::string& path);

}  // namespace services
