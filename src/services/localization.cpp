/*
 * Loads languages and their term tables from the `localization` folder under a data root and turns
 * terms into display text. InstallLocalization picks the data root, builds the library through
 * Create and registers it with Locator, with an empty library as fallback. Localize looks the term
 * up in the current language, fills in its parameters and, when asked, shapes the result for
 * right-to-left display. Bad language or term entries are logged and skipped, and a term without a
 * translation is shown as itself.
 */
#include "services/localization.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "services/arabic_shaper.h"
#include "services/json.h"
#include "services/locator.h"

namespace services {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kLogPrefix = "Localization: ";
constexpr size_t kMaxLoggedTerm = 80;

std::optional<Json> ReadJson(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    engine::Debug::LogError(std::string(kLogPrefix) + "cannot read " + path.string());
    return std::nullopt;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  // With exceptions off, malformed text yields a discarded value, which the next check turns into
  // nullopt.
  auto json = Json::parse(buffer.str(), nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) {
    engine::Debug::LogError(std::string(kLogPrefix) + "malformed JSON in " + path.string());
    return std::nullopt;
  }
  return json;
}

// Reads Linux's link to the running program; empty when that fails, and the caller then leaves
// those candidates out.
std::string ExecutableFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path().string();
}

// A folder counts as a data root only if it has the language list, so an unrelated `data` folder
// is passed over.
bool HoldsLocalization(const std::string& root) {
  std::error_code ec;
  return !root.empty() &&
         fs::is_regular_file(fs::path(root) / "localization" / "languages.json", ec);
}

}  // namespace

// The values "5" and "10" become VALUE0 and VALUE1, which a text refers to as {[VALUE0]} and
// {[VALUE1]}.
LocalizationParameters ValueParameters(const std::vector<std::string>& values, bool localize) {
  LocalizationParameters out;
  out.reserve(values.size());
  for (size_t i = 0; i < values.size(); ++i)
    out.push_back({"VALUE" + std::to_string(i), values[i], localize});
  return out;
}

// ---- tables

std::optional<LocalizationTables> LocalizationTables::LoadFolder(const std::string& folder) {
  const fs::path dir(folder);
  auto index = ReadJson(dir / "languages.json");
  if (!index) return std::nullopt;
  const auto* list =
      index->is_object() && index->contains("languages") ? &(*index)["languages"] : nullptr;
  if (!list || !list->is_array()) {
    engine::Debug::LogError(std::string(kLogPrefix) + "no \"languages\" list in " +
                            (dir / "languages.json").string());
    return std::nullopt;
  }
  LocalizationTables tables;
  for (const auto& entry : *list) {
    // Absent and non-text members both give nullopt, so the caller needs a single check.
    auto text = [&](const char* key) -> std::optional<std::string> {
      auto it = entry.find(key);
      if (it == entry.end() || !it->is_string()) return std::nullopt;
      return it->get<std::string>();
    };
    if (!entry.is_object() || !text("code") || !text("terms")) {
      engine::Debug::LogWarning(std::string(kLogPrefix) +
                                "skipped a language without code or terms");
      continue;
    }
    LanguageInfo info;
    info.code = *text("code");
    info.name = text("name").value_or(info.code);
    auto rtl = entry.find("rightToLeft");
    // Only a JSON true counts; a missing member or the text "true" means left to right.
    info.rightToLeft = rtl != entry.end() && rtl->is_boolean() && rtl->get<bool>();
    const std::string file = *text("terms");
    // Term files sit beside the list; a name that climbs out of the folder is refused.
    if (file.empty() || fs::path(file).is_absolute() || file.find("..") != std::string::npos ||
        file.find('/') != std::string::npos || file.find('\\') != std::string::npos) {
      engine::Debug::LogWarning(std::string(kLogPrefix) + "skipped language " + info.code +
                                ": bad term file name");
      continue;
    }
    // The table is created before the file is read, so a language with an unreadable file stays
    // selectable and its terms show up as missing. Two entries with one code share a table, and
    // later terms replace earlier ones.
    auto& terms = tables.terms[info.code];
    if (auto json = ReadJson(dir / file)) {
      if (json->is_object()) {
        for (auto it = json->begin(); it != json->end(); ++it) {
          if (it.value().is_string())
            terms[it.key()] = it.value().get<std::string>();
          else
            engine::Debug::LogWarning(std::string(kLogPrefix) + "term " + it.key() + " in " + file +
                                      " is not text");
        }
      } else {
        engine::Debug::LogError(std::string(kLogPrefix) + file + " is not an object of terms");
      }
    }
    tables.languages.push_back(std::move(info));
  }
  if (tables.languages.empty()) {
    engine::Debug::LogError(std::string(kLogPrefix) + "no usable language in " + folder);
    return std::nullopt;
  }
  return tables;
}

// ---- data folder

std::vector<std::string> DataRootCandidates(std::string_view sourceDir) {
  // The order is the priority, since FindDataRoot takes the first folder that fits. For a program
  // in /opt/app/bin the last two are /opt/app/bin/data and /opt/app/data.
  std::vector<std::string> out;
  if (const char* root = std::getenv("BALOOT_DATA_ROOT"); root && *root) out.emplace_back(root);
  if (!sourceDir.empty()) out.push_back((fs::path(sourceDir) / "data").string());
  if (const char* src = std::getenv("BALOOT_SOURCE_DIR"); src && *src)
    out.push_back((fs::path(src) / "data").string());
  if (std::string exe = ExecutableFolder(); !exe.empty()) {
    out.push_back((fs::path(exe) / "data").string());
    out.push_back((fs::path(exe).parent_path() / "data").string());
  }
  return out;
}

std::optional<std::string> FindDataRoot(std::string_view sourceDir) {
  for (const auto& candidate : DataRootCandidates(sourceDir))
    if (HoldsLocalization(candidate)) return candidate;
  return std::nullopt;
}

LocalizationSettings LocalizationSettings::Defaults(std::string_view sourceDir) {
  LocalizationSettings s;
  // An empty root stands for "not found", which Create checks.
  s.dataRoot = FindDataRoot(sourceDir).value_or(std::string());
  return s;
}

// ---- the shared behaviour

void ILocalization::ReportMissing(std::string_view term, const std::string& code) const {
  {
    // The lock covers just the set and is released before logging. The set holds pairs of term and
    // language, so a missing term is logged once per language however often it is shown.
    std::lock_guard lock(_reportedMutex);
    if (!_reported.emplace(std::string(term), code).second) return;
  }
  std::string shown(term.substr(0, kMaxLoggedTerm));
  // A term of 90 bytes is logged as its first 80 followed by dots.
  if (term.size() > kMaxLoggedTerm) shown += "...";
  engine::Debug::LogWarning(std::string(kLogPrefix) + "missing term \"" + shown + "\" in " +
                            (code.empty() ? std::string("?") : code));
}

std::string ILocalization::ApplyParameters(std::string_view text,
                                           const LocalizationParameters& parameters) const {
  if (parameters.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  // Copies the text up to each marker, then the value: "Win {[VALUE0]}" with VALUE0 as 5 gives
  // "Win 5". Scanning resumes after the marker, so markers inside an inserted value are not
  // expanded.
  while (i < text.size()) {
    size_t open = text.find("{[", i);
    if (open == std::string_view::npos) break;
    size_t close = text.find("]}", open + 2);
    // An unclosed marker ends the loop, and the final append copies it as plain text.
    if (close == std::string_view::npos) break;
    std::string_view name = text.substr(open + 2, close - open - 2);
    const LocalizationParameter* found = nullptr;
    for (const auto& p : parameters)
      if (p.name == name) found = &p;  // the last of equal names wins
    out.append(text.substr(i, open - i));
    if (!found) {
      // A marker without a matching parameter stays visible in the text.
      out.append(text.substr(open, close + 2 - open));
    } else if (found->localize) {
      // The value is itself a term here; without a translation it is inserted as it stands, and
      // nothing is logged.
      out += FindTranslation(found->value).value_or(found->value);
    } else {
      out += found->value;
    }
    i = close + 2;
  }
  out.append(text.substr(i));
  return out;
}

std::string ILocalization::Localize(std::string_view term, const LocalizationParameters& parameters,
                                    const TranslateOptions& options) const {
  if (term.empty()) return {};
  std::string text;
  if (auto found = FindTranslation(term)) {
    text = std::move(*found);
  } else {
    ReportMissing(term, CurrentLanguage().code);
    text = std::string(term);
  }
  // Parameters go in before shaping, because Arabic letter forms and line breaks depend on the
  // finished text.
  text = ApplyParameters(text, parameters);
  if (!options.fixForRightToLeft) return text;
  ArabicShapeOptions shape;
  shape.hinduDigits = options.hinduDigits;
  // The line limit applies to right-to-left languages; for others 0 is passed in its place.
  int lineLength = CurrentLanguage().rightToLeft ? options.maxLineLengthForRightToLeft : 0;
  return ArabicShaper::ShapeWrapped(text, lineLength, shape);
}

std::string ILocalization::GetTranslation(std::string_view term,
                                          const TranslateOptions& options) const {
  return Localize(term, {}, options);
}

// ---- the real library

Localization::Localization(LocalizationTables tables, LocalizationSettings settings)
    : _tables(std::move(tables)), _settings(std::move(settings)) {
  // CurrentLanguage indexes this list without a check, so it must hold at least one language.
  if (_tables.languages.empty()) _tables.languages.push_back({"arabic", "ar", true});
  // The pointer's distance from the start of the list is its index. An unknown default code leaves
  // `_current` as it was initialised.
  if (const auto* def = FindLanguage({}, _settings.defaultLanguageCode))
    _current = static_cast<size_t>(def - _tables.languages.data());
}

std::shared_ptr<Localization> Localization::Create(const LocalizationSettings& settings) {
  if (settings.dataRoot.empty()) {
    engine::Debug::LogError(std::string(kLogPrefix) + "no data folder with localization found");
    return nullptr;
  }
  auto tables =
      LocalizationTables::LoadFolder((fs::path(settings.dataRoot) / "localization").string());
  if (!tables) return nullptr;
  auto out = std::make_shared<Localization>(std::move(*tables), settings);
  // Runs after the constructor has chosen the default, so a remembered language overrides it.
  out->RestoreRememberedLanguage();
  return out;
}

// The code is tried over the whole list before the name, so a code match wins; an unknown code
// still falls back to the name.
const LanguageInfo* Localization::FindLanguage(std::string_view name, std::string_view code) const {
  if (!code.empty())
    for (const auto& l : _tables.languages)
      if (l.code == code) return &l;
  if (!name.empty())
    for (const auto& l : _tables.languages)
      if (l.name == name) return &l;
  return nullptr;
}

std::vector<LanguageInfo> Localization::Languages() const {
  return _tables.languages;
}

LanguageInfo Localization::CurrentLanguage() const {
  return _tables.languages[_current];
}

bool Localization::SetCurrentLanguage(std::string_view name, std::string_view code, bool remember,
                                      bool forceReload) {
  const LanguageInfo* language = FindLanguage(name, code);
  if (!language) {
    engine::Debug::LogWarning(std::string(kLogPrefix) + "unknown language " + std::string(name) +
                              " (" + std::string(code) + ")");
    return false;
  }
  size_t index = static_cast<size_t>(language - _tables.languages.data());
  bool changed = index != _current;
  _current = index;
  // Preferences are written only while an engine is current; otherwise the choice is not stored.
  if (remember && engine::Engine::HasCurrent())
    engine::PlayerPrefs::SetString(_settings.preferenceKey, language->code);
  // Raised after `_current` has changed, so listeners read the new language. forceReload raises it
  // for an unchanged language too, without reading the files again.
  if (changed || forceReload) OnLocalize().Invoke();
  return true;
}

void Localization::RestoreRememberedLanguage() {
  if (!engine::Engine::HasCurrent()) return;
  std::string code = engine::PlayerPrefs::GetString(_settings.preferenceKey);
  if (code.empty()) return;
  // A remembered code that is no longer in the list is ignored and the default stays. OnLocalize
  // is not raised here.
  if (const auto* language = FindLanguage({}, code))
    _current = static_cast<size_t>(language - _tables.languages.data());
}

// An empty code means the current language. There is no fallback to another language: a missing
// table or term gives nullopt, and the caller decides what to show.
std::optional<std::string> Localization::FindTranslation(std::string_view term,
                                                         std::string_view code) const {
  auto lang =
      _tables.terms.find(code.empty() ? std::string_view(_tables.languages[_current].code) : code);
  if (lang == _tables.terms.end()) return std::nullopt;
  auto it = lang->second.find(term);
  if (it == lang->second.end()) return std::nullopt;
  return it->second;
}

std::shared_ptr<ILocalization> InstallLocalization(std::string_view sourceDir) {
  auto settings = LocalizationSettings::Defaults(sourceDir);
  std::shared_ptr<ILocalization> localization = Localization::Create(settings);
  // With no usable data an empty library is installed anyway, so code that asks Locator still gets
  // one, and its terms appear untranslated.
  if (!localization) localization = std::make_shared<Localization>(LocalizationTables{}, settings);
  Locator::Set<ILocalization>(localization);
  return localization;
}

}  // namespace services
