/*
 * Exercises the localization library first on tables built in memory, then on JSON folders on
 * disk. The path tested is term lookup, parameter filling, then shaping and wrapping for a
 * right-to-left language, with the term itself as the answer when a text is missing. Language
 * choice is checked through its listeners and the stored preference. The data tests cover loading,
 * damaged files and the search for the data folder, which depends on environment variables. Those
 * variables and the temporary folders are restored or removed by scope objects, so their lifetimes
 * matter.
 */
#include "services/localization.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "engine/prefs.h"
#include "services/arabic_shaper.h"
#include "services/localization_fake.h"
#include "services/locator.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using services::Localization;
using services::LocalizationParameter;
using services::LocalizationTables;
using services::TranslateOptions;

std::string U8(std::u32string_view s) {
  return services::Utf32ToUtf8(s);
}

// Switches off shaping, wrapping and digit conversion, so results can be compared with the stored
// text. Arabic HELLO stays U+0645 U+0646 here, while default options give U+FEE6 U+FEE3.
constexpr TranslateOptions kRaw{false, 0, false};

// Arabic is listed first and is the language a new library starts in. PAIR swaps its placeholders
// between languages: values "1" and "2" read "2 - 1" in Arabic and "1 and 2" in English. ONLY_AR
// has no English text.
LocalizationTables SampleTables() {
  LocalizationTables t;
  t.languages = {{"arabic", "ar", true}, {"english", "en", false}};
  t.terms["ar"] = {{"HELLO", U8(U"\u0645\u0646")},
                   {"GREET", U8(U"\u0645\u0646 {[VALUE0]}")},
                   {"PAIR", "{[VALUE1]} - {[VALUE0]}"},
                   {"SUN", U8(U"\u0635\u0646")},
                   {"LONG", U8(U"\u0645\u0646 \u0628\u064A\u062A")},
                   {"ONLY_AR", "ar only"}};
  t.terms["en"] = {{"HELLO", "Hello"},
                   {"GREET", "Hello {[VALUE0]}"},
                   {"PAIR", "{[VALUE0]} and {[VALUE1]}"},
                   {"SUN", "Sun"},
                   {"LONG", "aa bb"}};
  return t;
}

class LocalizationTest : public testing_support::EngineTest {
 protected:
  // GoogleTest builds a new fixture for each test, so a language chosen in one test does not carry
  // over in this object.
  Localization loc{SampleTables()};
};

TEST_F(LocalizationTest, TermsPerLanguage) {
  struct Case {
    const char* code;
    const char* term;
    std::string expected;
  };
  const Case cases[] = {
      {"ar", "HELLO", U8(U"\u0645\u0646")},
      {"en", "HELLO", "Hello"},
      {"en", "ONLY_AR", "ONLY_AR"},  // no fallback to another language
      {"ar", "NOPE", "NOPE"},
      {"en", "", ""},
  };
  for (const auto& c : cases) {
    // An empty name is fine when the code matches. The last argument keeps the choice out of the
    // stored preferences.
    ASSERT_TRUE(loc.SetCurrentLanguage("", c.code, false));
    EXPECT_EQ(loc.GetTranslation(c.term, kRaw), c.expected) << c.code << " " << c.term;
    EXPECT_EQ(loc.CurrentLanguage().code, c.code);
  }
  // FindTranslation takes the language code as an argument and reports a missing text as nullopt,
  // where GetTranslation would return the key.
  EXPECT_EQ(loc.FindTranslation("HELLO", "en"), "Hello");
  EXPECT_EQ(loc.FindTranslation("HELLO", "fr"), std::nullopt);
}

TEST_F(LocalizationTest, ParametersFillPlaceholders) {
  ASSERT_TRUE(loc.SetCurrentLanguage("english", "en", false));
  struct Case {
    const char* name;
    std::string text;
    // A parameter is a name, a value and a flag that says whether the value is itself a term to
    // translate. ValueParameters names its values VALUE0, VALUE1 and so on, and its second
    // argument sets the flag, which is on by default.
    services::LocalizationParameters params;
    std::string expected;
  };
  // Replacement makes one pass over the original text. With VALUE0 set to "{[VALUE1]}" and VALUE1
  // to "b", "{[VALUE0]}|{[VALUE1]}" gives "{[VALUE1]}|b": the inserted placeholder stays as typed.
  // Unknown and unclosed placeholders are left as they are.
  const Case cases[] = {
      {"InOrder", "{[VALUE0]} and {[VALUE1]}", services::ValueParameters({"a", "b"}, false),
       "a and b"},
      {"Repeated", "{[VALUE0]}{[VALUE0]}", services::ValueParameters({"x"}, false), "xx"},
      {"UnknownKept", "{[VALUE0]} {[OTHER]}", services::ValueParameters({"x"}, false),
       "x {[OTHER]}"},
      {"LocalizedValue", "[{[VALUE0]}]", {{"VALUE0", "SUN", true}}, "[Sun]"},
      {"LocalizedValueWithoutTerm", "[{[VALUE0]}]", {{"VALUE0", "5", true}}, "[5]"},
      {"NotLocalized", "[{[VALUE0]}]", {{"VALUE0", "SUN", false}}, "[SUN]"},
      {"InsertedNotExpandedAgain", "{[VALUE0]}|{[VALUE1]}",
       services::ValueParameters({"{[VALUE1]}", "b"}, false), "{[VALUE1]}|b"},
      {"Unclosed", "a {[VALUE0", services::ValueParameters({"x"}, false), "a {[VALUE0"},
      {"NoParameters", "{[VALUE0]}", {}, "{[VALUE0]}"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(loc.ApplyParameters(c.text, c.params), c.expected) << c.name;

  EXPECT_EQ(loc.Localize("PAIR", services::ValueParameters({"one", "two"}), kRaw), "one and two");
  // The value HELLO is looked up too, so "Hello {[VALUE0]}" becomes "Hello Hello" and not "Hello
  // HELLO".
  EXPECT_EQ(loc.Localize("GREET", services::ValueParameters({"HELLO"}), kRaw), "Hello Hello");
}

TEST_F(LocalizationTest, RightToLeftTextIsShapedAndWrappedOnlyForThatLanguage) {
  TranslateOptions wrap3;
  wrap3.maxLineLengthForRightToLeft = 3;
  ASSERT_TRUE(loc.SetCurrentLanguage("arabic", "ar", false));
  EXPECT_EQ(loc.GetTranslation("HELLO"), U8(U"\uFEE6\uFEE3"));
  EXPECT_EQ(loc.GetTranslation("LONG", wrap3), U8(U"\uFEE6\uFEE3\n\uFE96\uFEF4\uFE91"));
  // The parameter is put in before shaping, so an Arabic name joins and reverses too.
  EXPECT_EQ(loc.Localize("GREET", services::ValueParameters({U8(U"\u0628\u064A\u062A")})),
            U8(U"\uFE96\uFEF4\uFE91 \uFEE6\uFEE3"));
  TranslateOptions hindi;
  hindi.hinduDigits = true;
  // The Arabic PAIR puts VALUE1 first, so "1" and "2" give 2 - 1, written with U+0662 and U+0661.
  // The numbers keep that order in the shaped result.
  EXPECT_EQ(loc.Localize("PAIR", services::ValueParameters({"1", "2"}), hindi),
            U8(U"\u0662 - \u0661"));

  ASSERT_TRUE(loc.SetCurrentLanguage("english", "en", false));
  // "aa bb" is longer than the limit of 3 but stays on one line, because the limit applies to
  // right-to-left languages.
  EXPECT_EQ(loc.GetTranslation("LONG", wrap3), "aa bb");
}

TEST_F(LocalizationTest, MissingTermFallsBackToTheKeyAndLogsOnce) {
  ASSERT_TRUE(loc.SetCurrentLanguage("", "en", false));
  EXPECT_EQ(loc.GetTranslation("MSG_NOT_THERE"), "MSG_NOT_THERE");
  EXPECT_EQ(loc.Localize("MSG_NOT_THERE", services::ValueParameters({"x"})), "MSG_NOT_THERE");
  // GetTranslation and Localize both missed the term, yet they share one log entry. The count is
  // kept per language: the same term is reported once more after the switch to Arabic.
  EXPECT_EQ(LogCount("missing term \"MSG_NOT_THERE\" in en"), 1);
  ASSERT_TRUE(loc.SetCurrentLanguage("", "ar", false));
  loc.GetTranslation("MSG_NOT_THERE");
  EXPECT_EQ(LogCount("missing term \"MSG_NOT_THERE\" in ar"), 1);
  // A parameter value that is not a term is not reported.
  loc.Localize("GREET", {{"VALUE0", "someone", true}});
  EXPECT_FALSE(LogContains("someone"));
}

TEST_F(LocalizationTest, LanguageChoiceIsRememberedAndAnnounced) {
  int raised = 0;
  loc.OnLocalize().AddListener([&] { ++raised; });
  EXPECT_EQ(loc.CurrentLanguage().code, "ar");  // the default

  // The last two arguments are whether to remember the choice and whether to announce it even if
  // the language is unchanged.
  EXPECT_TRUE(loc.SetCurrentLanguage("english", "en", true, false));
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(engine::PlayerPrefs::GetString("localization_language"), "en");
  EXPECT_TRUE(loc.SetCurrentLanguage("english", "en", true, false));
  EXPECT_EQ(raised, 1);  // unchanged, no reload asked
  EXPECT_TRUE(loc.SetCurrentLanguage("english", "en", true, true));
  EXPECT_EQ(raised, 2);

  // With an empty code the language is found by its name. Since this choice is not remembered, the
  // preference still holds "en" from before.
  EXPECT_TRUE(loc.SetCurrentLanguage("arabic", "", false));  // by name
  EXPECT_EQ(loc.CurrentLanguage().code, "ar");
  EXPECT_EQ(engine::PlayerPrefs::GetString("localization_language"), "en");

  // An unknown language is refused as a whole: the call returns false and the current language
  // stays.
  EXPECT_FALSE(loc.SetCurrentLanguage("klingon", "tlh"));
  EXPECT_EQ(loc.CurrentLanguage().code, "ar");
  EXPECT_TRUE(LogContains("unknown language klingon"));

  // A second library stands for the next start of the program and takes "en" from the preference
  // written above.
  Localization again{SampleTables()};
  again.RestoreRememberedLanguage();
  EXPECT_EQ(again.CurrentLanguage().code, "en");
  // A stored code that is not in the tables is ignored, and the default language remains.
  engine::PlayerPrefs::SetString("localization_language", "tlh");
  Localization stale{SampleTables()};
  stale.RestoreRememberedLanguage();
  EXPECT_EQ(stale.CurrentLanguage().code, "ar");
}

TEST_F(LocalizationTest, FakeRecordsLanguageChangesAndLookups) {
  services::FakeLocalization fake;
  fake.SetTerm("en", "HELLO", "Hello {[VALUE0]}");
  EXPECT_EQ(fake.Localize("HELLO", services::ValueParameters({"x"})), "HELLO");  // Arabic first
  ASSERT_TRUE(fake.SetCurrentLanguage("english", "en", true, false));
  EXPECT_EQ(fake.Localize("HELLO", services::ValueParameters({"x"})), "Hello x");
  ASSERT_EQ(fake.languageChanges().size(), 1u);
  EXPECT_TRUE(fake.languageChanges()[0].remember);
  EXPECT_FALSE(fake.languageChanges()[0].forceReload);
  // The first call finds no Arabic text and falls back to the key, which has no placeholder, so
  // "x" is not looked up. The second call finds a placeholder, and its value is tried as a term as
  // well.
  EXPECT_EQ(fake.lookups(), (std::vector<std::string>{"HELLO", "HELLO", "x"}));
}

// ---- data files

class TempFolder {
 public:
  TempFolder() {
    // The process id separates test programs running at the same time, and the counter separates
    // folders within one program.
    _path = fs::temp_directory_path() /
            ("loc_test_" + std::to_string(::getpid()) + "_" + std::to_string(_counter++));
    fs::create_directories(_path);
  }
  ~TempFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(_path, ec);
  }
  const fs::path& path() const { return _path; }
  void Write(const fs::path& relative, const std::string& text) const {
    fs::create_directories((_path / relative).parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file can be read right after.
    std::ofstream(_path / relative, std::ios::binary) << text;
  }

 private:
  fs::path _path;
  static inline int _counter = 0;
};

// Sets an environment variable for the length of a scope, then puts back the earlier value or
// removes the variable if there was none.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : _name(name) {
    // The old value is copied before setenv runs, because the pointer from getenv may not survive
    // a change to the environment.
    if (const char* old = std::getenv(name)) _old = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (_old)
      ::setenv(_name, _old->c_str(), 1);
    else
      ::unsetenv(_name);
  }

 private:
  // The pointer is kept, not the text, so the name must outlive this object. String literals do.
  const char* _name;
  // Empty optional means the variable was not set, which differs from being set to an empty
  // string.
  std::optional<std::string> _old;
};

// The checkout's data folder: from the test environment, else beside this source file,
// whose name the compiler may have recorded relative to the build folder.
std::string ShippedDataRoot() {
  if (const char* src = std::getenv("BALOOT_SOURCE_DIR"); src && *src)
    return (fs::path(src) / "data").string();
  fs::path here(__FILE__);
  if (here.is_relative()) {
    // Climbs from the running program's folder until the recorded relative path exists below it.
    // With a program in /r/build/bin, it tries /r/build/bin, /r/build, then /r.
    for (fs::path dir = fs::read_symlink("/proc/self/exe").parent_path(); !dir.empty();
         dir = dir.parent_path()) {
      if (fs::exists(dir / here)) {
        here = dir / here;
        break;
      }
      // The root folder is its own parent, so without this check the climb would never end.
      if (dir == dir.parent_path()) break;
    }
  }
  // Three steps up drop the file name, `services` and `tests`: /r/tests/services/x.cpp leads to
  // /r/data.
  return (here.parent_path().parent_path().parent_path() / "data").lexically_normal().string();
}

TEST_F(LocalizationTest, ShippedDataLoadsWithMatchingTermsInEveryLanguage) {
  services::LocalizationSettings settings;
  settings.dataRoot = ShippedDataRoot();
  auto shipped = Localization::Create(settings);
  ASSERT_NE(shipped, nullptr) << settings.dataRoot;
  EXPECT_EQ(shipped->CurrentLanguage().code, "ar");
  auto langs = shipped->Languages();
  ASSERT_GE(langs.size(), 2u);

  auto tables = LocalizationTables::LoadFolder(settings.dataRoot + "/localization");
  ASSERT_TRUE(tables);
  const auto& ar = tables->terms.at("ar");
  const auto& en = tables->terms.at("en");
  ASSERT_FALSE(ar.empty());
  const std::regex placeholder(R"(\{\[([A-Z0-9_]+)\]\})");
  // Collects placeholder names as a set, so translations may use them in another order or repeat
  // them and still match.
  auto names = [&](const std::string& text) {
    std::set<std::string> out;
    for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it)
      out.insert((*it)[1]);
    return out;
  };
  for (const auto& [term, text] : ar) {
    ASSERT_TRUE(en.count(term)) << term << " has no English text";
    EXPECT_EQ(names(text), names(en.at(term))) << term;
    // rfind with position 0 tests for a prefix: the name must begin with VALUE, as the names made
    // by ValueParameters do.
    for (const auto& n : names(text)) EXPECT_EQ(n.rfind("VALUE", 0), 0u) << term;
  }
  // Each Arabic term was found in English above, so equal sizes prove that English has no extra
  // terms either.
  EXPECT_EQ(ar.size(), en.size());

  // A term is written once per file: a second entry would silently replace the first.
  for (const char* file : {"en.json", "ar.json"}) {
    std::ifstream in(settings.dataRoot + "/localization/" + file);
    std::set<std::string> seen;
    // Duplicates must be caught while parsing, since the finished JSON object holds one entry per
    // key. Depth 1 selects the keys of the outermost object, and returning true keeps the parsed
    // value.
    nlohmann::json::parser_callback_t noteKeys = [&](int depth, nlohmann::json::parse_event_t event,
                                                     nlohmann::json& key) {
      if (depth == 1 && event == nlohmann::json::parse_event_t::key)
        EXPECT_TRUE(seen.insert(key.get<std::string>()).second)
            << key.get<std::string>() << " twice in " << file;
      return true;
    };
    (void)nlohmann::json::parse(in, noteKeys);
  }

  // Every relative-time term shows its count.
  for (const char* term : {"MM_DAYS_AGO", "MM_HOURS_AGO", "MM_MINS_AGO", "MM_SECONDS_AGO",
                           "MM_EXPIRES_IN_DAYS", "MM_EXPIRES_IN_HOURS", "MM_EXPIRES_IN_MINITES",
                           "MM_FOR_DAYS", "MM_FOR_HOURS", "MM_FOR_MINITES"}) {
    EXPECT_EQ(shipped->Localize(term, services::ValueParameters({"7"}), kRaw).find("{["),
              std::string::npos)
        << term;
    EXPECT_NE(shipped->Localize(term, services::ValueParameters({"7"}), kRaw).find('7'),
              std::string::npos)
        << term;
  }
  // The text comes back alone and unchanged, so VAR adds nothing of its own around a value that is
  // not to be translated.
  EXPECT_EQ(shipped->Localize("VAR", services::ValueParameters({"typed text"}, false), kRaw),
            "typed text");
  // Checked last, so it covers the loading and the lookups above.
  EXPECT_FALSE(LogContains("Localization:"));
}

TEST_F(LocalizationTest, BrokenDataFilesAreSkippedWithAnError) {
  TempFolder dir;
  // Two of the four entries survive. The one whose file lies outside the folder and the one
  // without a code are dropped, while English stays listed even though its file cannot be parsed.
  dir.Write("languages.json", R"({"languages": [
      {"code": "ar", "name": "arabic", "rightToLeft": true, "terms": "ar.json"},
      {"code": "en", "terms": "en.json"},
      {"code": "xx", "terms": "../outside.json"},
      {"name": "no code", "terms": "y.json"}]})");
  dir.Write("ar.json", R"({"A": "a", "B": 5, "C": "c"})");
  dir.Write("en.json", "{ not json");
  auto tables = LocalizationTables::LoadFolder(dir.path().string());
  ASSERT_TRUE(tables);
  ASSERT_EQ(tables->languages.size(), 2u);
  EXPECT_EQ(tables->languages[1].name, "en");  // the code stands in for a missing name
  EXPECT_FALSE(tables->languages[1].rightToLeft);
  // One bad entry does not cost the whole file: B holds a number and is left out, A and C remain.
  EXPECT_EQ(tables->terms["ar"].size(), 2u);
  EXPECT_TRUE(tables->terms["en"].empty());
  EXPECT_TRUE(LogContains("term B in ar.json is not text"));
  EXPECT_TRUE(LogContains("malformed JSON"));
  EXPECT_TRUE(LogContains("skipped language xx"));

  TempFolder empty;
  EXPECT_FALSE(LocalizationTables::LoadFolder(empty.path().string()));
  services::LocalizationSettings none;
  EXPECT_EQ(Localization::Create(none), nullptr);
  EXPECT_TRUE(LogContains("no data folder"));

  // Installing without any data still gives a working library that shows keys.
  ScopedEnv root("BALOOT_DATA_ROOT", empty.path().string());
  // Both variables and the argument name the empty folder, so none of the three leads to real
  // data.
  ScopedEnv src("BALOOT_SOURCE_DIR", empty.path().string());
  auto installed = services::InstallLocalization(empty.path().string());
  ASSERT_NE(installed, nullptr);
  EXPECT_EQ(installed->GetTranslation("CMN_OK"), "CMN_OK");
  EXPECT_EQ(services::Locator::Find<services::ILocalization>(), installed);
}

TEST_F(LocalizationTest, DataRootComesFromTheEnvironmentThenTheSourceFolder) {
  TempFolder fromEnv, fromSource, bare;
  // The two layouts differ: BALOOT_DATA_ROOT names the folder that holds `localization` itself,
  // while a source folder holds it under `data`.
  const std::string list = R"({"languages":[{"code":"en","terms":"en.json"}]})";
  fromEnv.Write("localization/languages.json", list);
  fromSource.Write("data/localization/languages.json", list);

  {
    ScopedEnv root("BALOOT_DATA_ROOT", fromEnv.path().string());
    // Both folders have data here, so the result shows that the variable wins over the argument.
    EXPECT_EQ(services::FindDataRoot(fromSource.path().string()), fromEnv.path().string());
    EXPECT_EQ(services::LocalizationSettings::Defaults(fromSource.path().string()).dataRoot,
              fromEnv.path().string());
  }
  {
    // A root without data is passed over.
    ScopedEnv root("BALOOT_DATA_ROOT", bare.path().string());
    EXPECT_EQ(services::FindDataRoot(fromSource.path().string()),
              (fromSource.path() / "data").string());
  }
  {
    ScopedEnv root("BALOOT_DATA_ROOT", "");
    // With no argument given and an empty data root, the source folder comes from this variable,
    // and `data` is added to it.
    ScopedEnv src("BALOOT_SOURCE_DIR", fromSource.path().string());
    EXPECT_EQ(services::FindDataRoot(), (fromSource.path() / "data").string());
    auto installed = services::InstallLocalization();
    EXPECT_EQ(services::Locator::Find<services::ILocalization>(), installed);
    EXPECT_EQ(installed->Languages().size(), 1u);  // the list written above
    // The candidate list is not filtered by content: `bare` has no data, yet its `data` path comes
    // first. FindDataRoot does the passing over.
    auto candidates = services::DataRootCandidates(bare.path().string());
    ASSERT_GE(candidates.size(), 2u);
    EXPECT_EQ(candidates[0], (bare.path() / "data").string());
  }
}

}  // namespace
