/*
 * Serves downloadable content and the remote configuration from files on disk. ContentStore does
 * its work in the constructor: it reads the manifest, hashes the files it names, and keeps the
 * finished catalogue text and the set of listed paths, from which FileFor later answers.
 * RemoteConfig likewise parses its document once, and Answer builds a reply for one client from
 * it, using CompareVersions to spot one that is too old. Edits on disk to the manifest or the
 * configuration therefore show only in a newly built object.
 */
#include "cloud/content.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "cloud/crypto.h"

namespace devserver::cloud {

namespace fs = std::filesystem;

// Walks the path part by part between slashes. An empty part is refused, which rules out "a//b"
// and a trailing slash as in "a/", and ".." is refused so that a joined path cannot climb out of
// its folder.
bool IsPlainRelativePath(const std::string& path) {
  if (path.empty() || path.size() > 512 || path.front() == '/') return false;
  size_t start = 0;
  while (true) {
    const size_t slash = path.find('/', start);
    const std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part) {
      const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '_' || c == '-';
      if (!ok) return false;
    }
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

std::string ContentTypeFor(const std::string& path) {
  const size_t dot = path.rfind('.');
  // The comparison is case-sensitive, so "a.PNG" gets the general binary type, as does a name
  // without a dot.
  const std::string ext = dot == std::string::npos ? std::string() : path.substr(dot + 1);
  if (ext == "json") return "application/json";
  if (ext == "png") return "image/png";
  if (ext == "webp") return "image/webp";
  if (ext == "jpg" || ext == "jpeg") return "image/jpeg";
  if (ext == "mp3") return "audio/mpeg";
  if (ext == "txt") return "text/plain; charset=utf-8";
  return "application/octet-stream";
}

ContentStore::ContentStore(const std::string& folder) : folder_(folder) {
  const std::string manifestPath = folder + "/manifest.json";
  // The catalogue text keeps its empty default and nothing is listed, so FileFor refuses every
  // path.
  if (!fs::exists(manifestPath)) return;
  const Json manifest = ReadJsonFile(manifestPath);
  if (!manifest.is_object() || !manifest.contains("entries") || !manifest["entries"].is_array()) {
    throw std::runtime_error(manifestPath + ": needs an \"entries\" list");
  }
  Json catalog = {{"id", manifest.value("id", std::string("local"))},
                  {"version", manifest.value("version", std::string("1"))},
                  {"entries", Json::array()}};
  for (const Json& e : manifest["entries"]) {
    if (!e.is_object() || !e.contains("key") || !e["key"].is_string()) {
      throw std::runtime_error(manifestPath + ": every entry needs a \"key\"");
    }
    Json entry = {{"key", e["key"]},
                  {"guid", e.value("guid", std::string())},
                  {"type", e.value("type", std::string())}};
    const std::string path = e.value("path", std::string());
    // An entry without a path stays in the catalogue, but has no "path", "size" or "sha256".
    if (!path.empty()) {
      // Checked before the path is joined to the folder and opened.
      if (!IsPlainRelativePath(path)) {
        throw std::runtime_error(manifestPath + ": unsafe path " + path);
      }
      const std::string file = folder + "/files/" + path;
      std::ifstream in(file, std::ios::binary);
      if (!in) throw std::runtime_error(manifestPath + ": missing file " + path);
      std::stringstream buffer;
      buffer << in.rdbuf();
      // Size and hash are taken from the same bytes, so they agree with each other even if the
      // file changes later.
      const std::string bytes = buffer.str();
      entry["path"] = path;
      entry["size"] = static_cast<int64_t>(bytes.size());
      entry["sha256"] = Sha256Hex(bytes);
      listed_.insert(path);
    }
    entry["labels"] = e.value("labels", Json::array());
    entry["local"] = e.value("local", false);
    catalog["entries"].push_back(std::move(entry));
  }
  catalog_text_ = Dump(catalog);
}

// Whether the file still exists is not tested again here; it could be opened when the catalogue
// was built.
std::optional<std::string> ContentStore::FileFor(const std::string& path) const {
  if (!IsPlainRelativePath(path) || !listed_.count(path)) return std::nullopt;
  return folder_ + "/files/" + path;
}

// Returns -1, 0 or 1 for a below, equal to or above b.
int CompareVersions(const std::string& a, const std::string& b) {
  auto parts = [](const std::string& v) {
    std::vector<long> out;
    std::stringstream ss(v);
    std::string item;
    while (std::getline(ss, item, '.')) {
      long n = 0;
      // Reads the leading digits of a part: "10-beta" counts as 10 and "beta" as 0.
      for (char c : item) {
        if (c < '0' || c > '9') break;
        // Further digits are dropped once n has reached 100000000, so n stays below 1000000000 and
        // fits even a 32-bit long.
        if (n < 100000000) n = n * 10 + (c - '0');
      }
      out.push_back(n);
    }
    return out;
  };
  auto x = parts(a), y = parts(b);
  const size_t n = std::max(x.size(), y.size());
  // Padding with zeros makes "1.0" equal "1.0.0". For "2.10.1" and "2.9" the lists are 2,10,1 and
  // 2,9,0, and 10 against 9 decides.
  x.resize(n, 0);
  y.resize(n, 0);
  for (size_t i = 0; i < n; ++i) {
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
  }
  return 0;
}

RemoteConfig::RemoteConfig(const std::string& path) {
  // Without a file doc_ stays null, and Answer then works from an empty object.
  if (!fs::exists(path)) return;
  auto doc = std::make_shared<Json>(ReadJsonFile(path));
  if (!doc->is_object()) throw std::runtime_error(path + ": must be an object");
  doc_ = std::move(doc);
}

Json RemoteConfig::Answer(const std::string& platform, const std::string& version) const {
  const Json doc = doc_ ? *doc_ : Json::object();
  Json values = doc.value("values", Json::object());
  const Json minimum = doc.value("minimumVersion", Json::object());
  // The mark needs both a platform and a version from the client, and a version strictly below the
  // minimum: with a minimum of "1.0.0", "0.9" is marked and "1.0" is not.
  if (!platform.empty() && minimum.is_object() && minimum.contains(platform) &&
      minimum[platform].is_string() && !version.empty() &&
      CompareVersions(version, minimum[platform].get<std::string>()) < 0) {
    values["deploy_status_" + platform] = -1;
  }
  return {{"origin", "remote"},
          {"environment", doc.value("environment", std::string())},
          {"values", std::move(values)}};
}

}  // namespace devserver::cloud
