/*
 * Checks how error codes and back-end failures become the text keys an error popup shows, and that
 * those keys have texts. The first tests build Error values directly and compare type and content;
 * the fixture test also looks into the log. ErrorKeysOfTheSources then gathers keys from the
 * client's sources, and each is looked up in the real localization for each language. The last
 * test puts a fake localization into the service locator instead, and clears the locator before it
 * ends.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "foundation/custom_delegates.h"
#include "foundation/error.h"
#include "foundation/error_popup.h"
#include "services/localization.h"
#include "services/localization_fake.h"
#include "services/locator.h"
#include "support/engine_fixture.h"

namespace {

// Codes are filled with zeros to at least three digits: 7 gives ERR_007, while 1000 keeps its four
// digits. The sign is not counted in that width, so -5 gives ERR_-005. INT32_MIN is a case because
// its magnitude does not fit an int32_t.
TEST(ErrorTest, CodesBecomeThreeDigitKeys) {
  struct Case {
    int32_t code;
    const char* content;
  } cases[] = {{7, "ERR_007"}, {112, "ERR_112"}, {1000, "ERR_1000"},
               {0, "ERR_000"}, {-5, "ERR_-005"}, {INT32_MIN, "ERR_-2147483648"}};
  for (const auto& c : cases) {
    Error error(ErrorType::VantrelError, c.code);
    EXPECT_EQ(error.Content, c.content) << c.code;
    EXPECT_EQ(error.Type, ErrorType::VantrelError);
    EXPECT_EQ(error.AdditionalContent, "");
  }
  Error text(ErrorType::OtherError, "socket timeout");
  EXPECT_EQ(text.Type, ErrorType::OtherError);
  EXPECT_EQ(text.Content, "socket timeout");
}

class BackEndFailure : public testing_support::EngineTest {};

// The key is made from the reason, not the status, and gets no zeros: reason 0 gives ERR_0, where
// the constructor that takes one code gives ERR_000.
TEST_F(BackEndFailure, ReasonCodeUnpaddedAndLogged) {
  struct Case {
    int32_t status, reason;
    const char* content;
  } cases[] = {{403, 40206, "ERR_40206"}, {500, 0, "ERR_0"}, {900, 90001, "ERR_90001"}};
  for (const auto& c : cases) {
    Error error(c.status, c.reason, R"({"status":403})");
    EXPECT_EQ(error.Type, ErrorType::BrainCloud);
    EXPECT_EQ(error.Content, c.content);
  }
  EXPECT_TRUE(LogContains("Failed | 403  40206  {\"status\":403}"));
}

TEST(CustomDelegatesTest, EmptyErrorMeansSuccess) {
  // Starts out filled, so that the first call has to empty it. With an empty start the check below
  // would pass even if the delegate were never run.
  std::optional<Error> seen = Error(ErrorType::VantrelError, 1);
  int result = 0;
  CustomDelegates::IntegerErrorDelegate del = [&](const CustomDelegates::ErrorResult& error,
                                                  int32_t value) {
    seen = error;
    result = value;
  };
  del(std::nullopt, 5);
  EXPECT_FALSE(seen);
  EXPECT_EQ(result, 5);
  del(Error(ErrorType::VantrelError, 146), 0);
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->Content, "ERR_146");
}

// Every error key the client's code can put in an error popup: the "ERR_..." keys it names
// and the app's own numbered errors, read from the sources so that a new one is not missed.
std::set<std::string> ErrorKeysOfTheSources() {
  std::set<std::string> keys;
  // Finds a key only where it stands as a whole string literal; one put together from pieces at
  // run time does not match.
  const std::regex literal("\"(ERR_[A-Z0-9_]+)\"");
  // The code may be a name or plain digits and must be followed directly by the closing
  // parenthesis, so a longer expression or a further argument is passed over.
  const std::regex numbered(R"(VantrelError,\s*([A-Za-z_][A-Za-z0-9_]*|\d+)\))");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(
           std::filesystem::path(BALOOT_TEST_SOURCE_DIR) / "src")) {
    const auto ext = entry.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it)
      keys.insert((*it)[1]);
    for (std::sregex_iterator it(source.begin(), source.end(), numbered), end; it != end; ++it) {
      std::string code = (*it)[1];
      // A name cannot start with a digit, so the first character tells the two alternatives of the
      // pattern apart. The cast keeps a negative char from reaching isdigit, which is undefined
      // behaviour.
      if (!std::isdigit(static_cast<unsigned char>(code[0]))) {
        // A named code: its constant in the same file; a code read from a peer is not one.
        std::smatch value;
        if (!std::regex_search(source, value, std::regex("\\b" + code + R"(\s*=\s*(\d+);)")))
          continue;
        code = value[1];
      }
      // CodeKey adds the zeros, so a 7 in the sources is looked up as ERR_007.
      keys.insert(Error::CodeKey(std::stoi(code)));
    }
  }
  return keys;
}

TEST(ErrorTextsTest, EveryErrorTheClientCanShowHasItsTextInEveryLanguage) {
  const std::set<std::string> keys = ErrorKeysOfTheSources();
  // The walk finds the app's own codes (sanity of the walk itself).
  for (const char* known : {"ERR_007", "ERR_112", "ERR_138", "ERR_161", "ERR_146"})
    EXPECT_TRUE(keys.contains(known)) << known;
  services::LocalizationSettings settings =
      services::LocalizationSettings::Defaults(BALOOT_TEST_SOURCE_DIR);
  auto localization = services::Localization::Create(settings);
  ASSERT_TRUE(localization);
  // Guards the loops below, which would pass without checking anything if the list of languages
  // were empty.
  ASSERT_GE(localization->Languages().size(), 2u);
  for (const auto& language : localization->Languages())
    for (const std::string& key : keys)
      EXPECT_TRUE(localization->FindTranslation(key, language.code))
          << key << " has no text in " << language.name;
  // The general message shown for codes a back end may add later is there too.
  for (const auto& language : localization->Languages())
    EXPECT_TRUE(localization->FindTranslation(ErrorPopup::kGeneralErrorTerm, language.code));
}

TEST(ErrorTextsTest, ACodeNoLanguageKnowsShowsTheGeneralMessage) {
  // Only ERR_205 gets a text, in both languages. The other two codes therefore have none anywhere
  // and must fall back to the general term.
  auto fake = std::make_shared<services::FakeLocalization>();
  for (const char* code : {"ar", "en"}) fake->SetTerm(code, "ERR_205", "In a lobby already.");
  services::Locator::Set<services::ILocalization>(fake);
  EXPECT_EQ(ErrorPopup::ShownTerm("ERR_205"), "ERR_205");
  EXPECT_EQ(ErrorPopup::ShownTerm("ERR_90001"), ErrorPopup::kGeneralErrorTerm);
  EXPECT_EQ(ErrorPopup::ShownTerm("ERR_40600"), ErrorPopup::kGeneralErrorTerm);
  services::Locator::Clear();
}

}  // namespace
