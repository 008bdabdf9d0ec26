/*
 * Puts a label and a term component on one game object and checks that the label's text keeps up
 * with its inputs. A change of term, parameter, wrap width or language must reach
 * `ui::Label::text` without a further call from the test. The component finds the library through
 * the Locator, where the fixture installs a small Arabic and English table. Tests switch language
 * on the fixture's own pointer to that same library.
 */
#include "services/localization_term.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "services/arabic_shaper.h"
#include "services/localization.h"
#include "services/locator.h"
#include "support/engine_fixture.h"
#include "ui/widget.h"

namespace {

using services::LocalizationParams;
using services::LocalizationTerm;

std::string U8(std::u32string_view s) {
  return services::Utf32ToUtf8(s);
}

class LocalizationTermTest : public testing_support::EngineTest {
 protected:
  LocalizationTermTest() {
    services::LocalizationTables t;
    t.languages = {{"arabic", "ar", true}, {"english", "en", false}};
    // TWO has no English entry, and COUNT has different words in each table, so a test can tell
    // which language supplied the text.
    t.terms["ar"] = {{"HOUSE", U8(U"\u0628\u064A\u062A")},
                     {"TWO", U8(U"\u0645\u0646 \u0628\u064A\u062A")},
                     {"COUNT", "{[VALUE0]} x"}};
    t.terms["en"] = {{"HOUSE", "house"}, {"COUNT", "{[VALUE0]} items"}};
    loc = std::make_shared<services::Localization>(std::move(t));
    services::Locator::Set<services::ILocalization>(loc);
  }

  // The label goes on before the term component, and the parameters come last and only on request.
  // The returned pointer does not own the label.
  ui::Label* MakeLabel(bool params = false) {
    auto* go = engine::GameObject::Create("label");
    auto* label = go->AddComponent<ui::Label>();
    go->AddComponent<LocalizationTerm>();
    if (params) go->AddComponent<LocalizationParams>();
    return label;
  }

  std::shared_ptr<services::Localization> loc;
};

TEST_F(LocalizationTermTest, LabelFollowsTermParametersAndLanguage) {
  ui::Label* label = MakeLabel(true);
  auto* term = label->GetComponent<LocalizationTerm>();
  auto* params = label->GetComponent<LocalizationParams>();

  term->SetTerm("HOUSE");
  // Expected Arabic is in joined letter forms and display order: stored U+0628 U+064A U+062A comes
  // out as U+FE96 U+FEF4 U+FE91, last letter first.
  EXPECT_EQ(label->text, U8(U"\uFE96\uFEF4\uFE91"));
  EXPECT_EQ(label->term, "HOUSE");

  term->SetTerm("COUNT");
  params->SetParameterValue("VALUE0", "3");
  EXPECT_EQ(label->text, "3 x");
  params->SetParameterValue("VALUE0", "4");  // replaced, not added
  EXPECT_EQ(params->Parameters().size(), 1u);
  EXPECT_EQ(label->termParams, (std::vector<std::pair<std::string, std::string>>{{"VALUE0", "4"}}));

  ASSERT_TRUE(loc->SetCurrentLanguage("english", "en", false));
  EXPECT_EQ(label->text, "4 items");

  term->SetTerm("TWO");  // missing in English: the key
  EXPECT_EQ(label->text, "TWO");
  ASSERT_TRUE(loc->SetCurrentLanguage("arabic", "ar", false));
  // The stored phrase is 2 letters, a space and 3 letters. A limit of 3 breaks it at the space,
  // and each line is reversed by itself, so the first word stays on top.
  term->SetMaxCharsPerLineForRightToLeft(3);
  EXPECT_EQ(label->text, U8(U"\uFEE6\uFEE3\n\uFE96\uFEF4\uFE91"));
  EXPECT_EQ(label->maxCharsPerLine, 3);
}

TEST_F(LocalizationTermTest, NoTermLeavesTheTextToItsOwner) {
  ui::Label* label = MakeLabel();
  auto* term = label->GetComponent<LocalizationTerm>();
  term->SetTerm("HOUSE");
  // Setting this marker detaches the label: a later language change must not overwrite what
  // SetText wrote.
  term->SetTerm(std::string(LocalizationTerm::kNoTerm));
  label->SetText("a name");
  ASSERT_TRUE(loc->SetCurrentLanguage("english", "en", false));
  EXPECT_EQ(label->text, "a name");
  EXPECT_EQ(label->term, "NO_TERM");
}

TEST_F(LocalizationTermTest, OnlyLiveEnabledLabelsRefreshOnALanguageChange) {
  ui::Label* kept = MakeLabel();
  ui::Label* disabled = MakeLabel();
  ui::Label* destroyed = MakeLabel();
  for (auto* l : {kept, disabled, destroyed}) l->GetComponent<LocalizationTerm>()->SetTerm("HOUSE");
  disabled->gameObject().SetActive(false);
  // `destroyed` must not be read after this. The language change below has to cope with a label
  // that is gone.
  engine::Object::Destroy(&destroyed->gameObject());
  Frames(1);

  ASSERT_TRUE(loc->SetCurrentLanguage("english", "en", false));
  EXPECT_EQ(kept->text, "house");
  EXPECT_EQ(disabled->text, U8(U"\uFE96\uFEF4\uFE91"));
  disabled->gameObject().SetActive(true);  // catches up when shown again
  EXPECT_EQ(disabled->text, "house");

  // Without an installed library a term shows as itself.
  services::Locator::Clear();
  // The fixture's `loc` still owns the library, so clearing the Locator takes away just the
  // lookup.
  auto* go = engine::GameObject::Create("bare");
  auto* label = go->AddComponent<ui::Label>();
  go->AddComponent<LocalizationTerm>()->SetTerm("HOUSE");
  EXPECT_EQ(label->text, "HOUSE");
}

}  // namespace
