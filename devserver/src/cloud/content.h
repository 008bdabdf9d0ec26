#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "cloud/json.h"

namespace devserver::cloud {

// The content catalogue and its files, from a folder:
//   <folder>/manifest.json  {"id", "version", "entries": [{"key", "type", "path", "labels",
//                            "guid"}]}
//   <folder>/files/<path>   each entry's file
// The catalogue served adds each file's "size" and "sha256". Only the files it lists are
// served, by their exact path, so no request can reach anything else on the disk.
class ContentStore {
 public:
  // Throws std::runtime_error when the manifest names a file that is missing or a path that
  // is not a plain relative one. A folder without a manifest gives an empty catalogue.
  explicit ContentStore(const std::string& folder);
  ContentStore() = default;

  const std::string& catalogText() const { return catalog_text_; }
  // The file's full path on disk when the catalogue lists it.
  std::optional<std::string> FileFor(const std::string& path) const;

 private:
  std::string catalog_text_ = R"({"id":"empty","version":"0","entries":[]})";
  std::string folder_;
  std::set<std::string> listed_;
};

// A relative path of letters, digits, '.', '_' and '-' parts, none "." or "..".
bool IsPlainRelativePath(const std::string& path);
// The content type for a file name's extension.
std::string ContentTypeFor(const std::string& path);

// The remote configuration (remote_config.json of the seed folder):
//   {"environment": "...", "minimumVersion": {"android": "1.0.0"}, "values": {...}}
// Answered as {"origin": "remote", "environment", "values"}; a client whose version is below
// its platform's minimum gets "deploy_status_<platform>" = -1 (too old).
class RemoteConfig {
 public:
  explicit RemoteConfig(const std::string& path);
  RemoteConfig() = default;
  Json Answer(const std::string& platform, const std::string& version) const;

 private:
  std::shared_ptr<const Json> doc_;
};

// Compares dotted version numbers ("2.10.1" > "2.9"); missing parts count as 0.
int CompareVersions(const std::string& a, const std::string& b);

}  // namespace devserver::cloud
