/*
 * Turns a catalogue's JSON text into entries that can be looked up, and holds the key, path and
 * digest checks this rests on. Parse gives up only when the text is not an object with an entries
 * array; a flawed entry is reported and skipped while the others are kept. Lookups scan the
 * entries in document order.
 */
#include "services/content_catalog.h"

#include <openssl/evp.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

namespace services {

namespace {

using Json = nlohmann::json;

// Hands each '/'-separated part to `part` and stops at the first refusal. "a/b" gives "a" then
// "b"; "/a", "a//b", "a/" and an empty path fail because each has an empty part.
template <class Part>
bool EachPart(std::string_view path, Part part) {
  size_t start = 0;
  while (true) {
    size_t slash = path.find('/', start);
    std::string_view p = path.substr(
        start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (p.empty() || p == "." || p == ".." || !part(p)) return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

// A running SHA-256: Add may be called repeatedly, then Hex once at the end, since it finalises
// the context.
class Digest {
 public:
  Digest() : _ctx(EVP_MD_CTX_new()) { EVP_DigestInit_ex(_ctx.get(), EVP_sha256(), nullptr); }
  void Add(const void* data, size_t n) { EVP_DigestUpdate(_ctx.get(), data, n); }
  std::string Hex() {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_DigestFinal_ex(_ctx.get(), out, &n);
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < n; ++i) {
      hex += digits[out[i] >> 4];
      hex += digits[out[i] & 15];
    }
    return hex;
  }

 private:
  struct Free {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
  };
  std::unique_ptr<EVP_MD_CTX, Free> _ctx;
};

// Changes only A to F, which is enough for text that has passed IsSha256Hex.
std::string Lower(std::string s) {
  for (auto& c : s)
    if (c >= 'A' && c <= 'F') c = char(c - 'A' + 'a');
  return s;
}

}  // namespace

bool ContentEntry::HasLabel(std::string_view label) const {
  for (const auto& l : labels)
    if (l == label) return true;
  return false;
}

bool IsValidContentKey(std::string_view key) {
  if (key.empty() || key.size() > 256) return false;
  // Read as unsigned, so UTF-8 bytes from 0x80 up are not taken for negative values below 0x20.
  for (unsigned char c : key)
    if (c < 0x20 || c == 0x7f || c == '\\' || c == ':') return false;
  // The callback accepts everything; EachPart's own checks refuse keys such as "a/../b".
  return EachPart(key, [](std::string_view) { return true; });
}

bool IsSafeContentPath(std::string_view path) {
  if (!IsValidContentKey(path)) return false;
  // Stricter than a key: "room bg.png" is a valid key, but its space makes it fail here.
  return EachPart(path, [](std::string_view part) {
    for (char c : part) {
      bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                c == '.' || c == '_' || c == '-';
      if (!ok) return false;
    }
    return true;
  });
}

bool IsSha256Hex(std::string_view text) {
  if (text.size() != 64) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

std::string Sha256Hex(std::string_view data) {
  Digest d;
  d.Add(data.data(), data.size());
  return d.Hex();
}

std::optional<std::string> Sha256OfFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  Digest d;
  char buffer[64 * 1024];
  while (in) {
    in.read(buffer, sizeof buffer);
    // The last read usually comes up short and ends the loop, yet its bytes still count: a file of
    // 100000 bytes is added as 65536 and then 34464.
    if (in.gcount() > 0) d.Add(buffer, size_t(in.gcount()));
  }
  // Reaching the end sets only the eof and fail bits; bad means a real read error, whose partial
  // digest must not be returned.
  if (in.bad()) return std::nullopt;
  return d.Hex();
}

std::optional<ContentCatalog> ContentCatalog::Parse(std::string_view json,
                                                    std::vector<std::string>* problems) {
  auto problem = [&](std::string text) {
    if (problems) problems->push_back(std::move(text));
  };
  // The false turns exceptions off, so malformed text yields a discarded value, tested next.
  Json doc = Json::parse(json.begin(), json.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("entries") ||
      !doc["entries"].is_array()) {
    problem("not a content catalogue");
    return std::nullopt;
  }
  ContentCatalog catalog;
  // Taken over the raw text, so even a change of whitespace gives another digest.
  catalog._digest = Sha256Hex(json);
  if (doc.contains("id") && doc["id"].is_string()) catalog._id = doc["id"].get<std::string>();
  if (doc.contains("version") && doc["version"].is_string())
    catalog._version = doc["version"].get<std::string>();

  size_t index = 0;
  for (const Json& item : doc["entries"]) {
    // Counts skipped items too, so the number in a problem is the item's position in the document,
    // from 0.
    const std::string where = "entry " + std::to_string(index++);
    if (!item.is_object()) {
      problem(where + ": not an object");
      continue;
    }
    // A missing field reads as empty text and a field of another type as nullopt. A missing key is
    // therefore refused by the key check below, while a missing guid or type is accepted.
    auto text = [&](const char* name) -> std::optional<std::string> {
      if (!item.contains(name)) return std::string();
      if (!item[name].is_string()) return std::nullopt;
      return item[name].get<std::string>();
    };
    ContentEntry e;
    auto key = text("key"), guid = text("guid"), type = text("type"), path = text("path"),
         sha = text("sha256");
    if (!key || !guid || !type || !path || !sha) {
      problem(where + ": a field that should be text is not");
      continue;
    }
    e.key = *key;
    if (!IsValidContentKey(e.key)) {
      problem(where + ": unusable key");
      continue;
    }
    // The first accepted entry keeps the key. Entries refused earlier are not in the catalogue, so
    // a later one may still use their key.
    if (catalog.Find(e.key)) {
      problem(where + ": key " + e.key + " given twice");
      continue;
    }
    e.guid = *guid;
    e.type = *type;
    e.path = *path;
    if (!e.path.empty() && !IsSafeContentPath(e.path)) {
      problem(where + " (" + e.key + "): unsafe path");
      continue;
    }
    if (item.contains("local")) {
      if (!item["local"].is_boolean()) {
        problem(where + " (" + e.key + "): local is not a boolean");
        continue;
      }
      e.local = item["local"].get<bool>();
    }
    // Size and digest are checked only when there is a file; otherwise they stay 0 and empty,
    // whatever the document says.
    if (e.HasFile()) {
      // A size written as 12.0 is a floating-point number in JSON terms and is refused as well.
      if (!item.contains("size") || !item["size"].is_number_integer() ||
          item["size"].get<int64_t>() < 0) {
        problem(where + " (" + e.key + "): bad size");
        continue;
      }
      e.size = item["size"].get<int64_t>();
      if (!IsSha256Hex(*sha)) {
        problem(where + " (" + e.key + "): bad sha256");
        continue;
      }
      // Stored in lower case so that it can be compared directly with the output of Sha256Hex and
      // Sha256OfFile.
      e.sha256 = Lower(*sha);
    }
    // A flag is needed because the label loop can only break out of itself; the entry is skipped
    // further down. One bad label drops the whole entry.
    bool labelsOk = true;
    if (item.contains("labels")) {
      if (!item["labels"].is_array())
        labelsOk = false;
      else
        for (const Json& l : item["labels"]) {
          if (!l.is_string() || !IsValidContentKey(l.get<std::string>())) {
            labelsOk = false;
            break;
          }
          e.labels.push_back(l.get<std::string>());
        }
    }
    if (!labelsOk) {
      problem(where + " (" + e.key + "): bad labels");
      continue;
    }
    catalog._entries.push_back(std::move(e));
  }
  return catalog;
}

// The pointer leads into the catalogue's own vector, so it must not be used after the catalogue is
// destroyed or assigned to.
const ContentEntry* ContentCatalog::Find(std::string_view key) const {
  for (const auto& e : _entries)
    if (e.key == key) return &e;
  return nullptr;
}

const ContentEntry* ContentCatalog::FindByGuid(std::string_view guid) const {
  // Entries may lack a guid; without this test an empty one would match the first of them.
  if (guid.empty()) return nullptr;
  for (const auto& e : _entries)
    if (e.guid == guid) return &e;
  return nullptr;
}

// Gives pointers into the catalogue, under the same lifetime rule as Find; the result is empty
// when no entry has the label.
std::vector<const ContentEntry*> ContentCatalog::WithLabel(std::string_view label) const {
  std::vector<const ContentEntry*> out;
  for (const auto& e : _entries)
    if (e.HasLabel(label)) out.push_back(&e);
  return out;
}

}  // namespace services
