/*
 * Checks how label text is made from localization terms, parameters and Arabic shaping, first
 * through the static ArabicHelper calls and then through two components that keep a label up to
 * date. The fixture registers a localization service built from small in-memory tables; tests run
 * in Arabic until they switch to English. MakeLabel decides which localization components a label
 * carries, and the helpers act differently depending on that. Expected Arabic strings hold
 * presentation forms in display order, so they read backwards compared with the input.
 */
#include "foundation/arabic_helper.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "foundation/arabic_fixer.h"
#include "foundation/fix_ngui_text.h"
#include "foundation/ui_arabic_input_fixer.h"
#include "services/arabic_shaper.h"
#include "services/localization.h"
#include "services/localization_term.h"
#include "services/locator.h"
#include "support/engine_fixture.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace {

using services::LocalizationParams;
using services::LocalizationTerm;
using Params = std::vector<std::pair<std::string, std::string>>;

// Arabic is written as code points because an editor may reorder raw right-to-left text on screen,
// which would hide the stored order these tests depend on.
std::string U8(std::u32string_view s) {
  return services::Utf32ToUtf8(s);
}

class ArabicHelperTest : public testing_support::EngineTest {
 protected:
  ArabicHelperTest() {
    services::LocalizationTables t;
    t.languages = {{"arabic", "ar", true}, {"english", "en", false}};
    // VAR is nothing but its parameter, so it shows whatever value it is given. HI takes one
    // parameter in Arabic and two in English, and PLACEHOLDER exists in Arabic only, so a test has
    // to pick its language to suit.
    t.terms["ar"] = {{"VAR", "{[VALUE0]}"},
                     {"HOUSE", U8(U"\u0628\u064A\u062A")},
                     {"HI", U8(U"\u0645\u0646 {[VALUE0]}")},
                     {"SUN", U8(U"\u0635\u0646")},
                     {"PLACEHOLDER", U8(U"\u0645\u0646")}};
    t.terms["en"] = {{"VAR", "{[VALUE0]}"},
                     {"HOUSE", "house"},
                     {"HI", "hi {[VALUE0]} {[VALUE1]}"},
                     {"SUN", "Sun"}};
    loc = std::make_shared<services::Localization>(std::move(t));
    services::Locator::Set<services::ILocalization>(loc);
  }

  // The kinds build on each other: WithParams also carries a term, while Plain has neither
  // component.
  enum Kind { Plain, WithTerm, WithParams };
  ui::Label* MakeLabel(Kind kind, engine::Transform* parent = nullptr) {
    auto* go = engine::GameObject::Create("label", parent);
    auto* label = go->AddComponent<ui::Label>();
    if (kind != Plain) go->AddComponent<LocalizationTerm>();
    if (kind == WithParams) go->AddComponent<LocalizationParams>();
    return label;
  }
  // Gives null for a Plain label, so call it only on labels made with a term.
  static LocalizationTerm* TermOf(ui::Label* l) { return l->GetComponent<LocalizationTerm>(); }
  // Copies names and values into plain pairs that can be compared with ==. A label without the
  // component gives an empty list, the same as one with no parameters set.
  static Params ParamsOf(ui::Label* l) {
    Params out;
    if (auto* p = l->GetComponent<LocalizationParams>())
      for (const auto& v : p->Parameters()) out.emplace_back(v.name, v.value);
    return out;
  }

  // Kept as the concrete class so that tests can switch the language; the locator holds this same
  // object.
  std::shared_ptr<services::Localization> loc;
};

TEST_F(ArabicHelperTest, LabelsWithoutLocalisationShowWhatTheyAreHanded) {
  ui::Label* label = MakeLabel(Plain);
  // With no term component the key itself becomes the text, and the line length and variants have
  // nowhere to go.
  ArabicHelper::AssignKeyToLabel(label, "HOUSE", 30);
  EXPECT_EQ(label->text, "HOUSE");
  ArabicHelper::AssignKeyToLabel(label, "HI", ArabicHelper::Variants{"a"});
  EXPECT_EQ(label->text, "HI");
  ArabicHelper::AssignKeyToLabel(label, "SUN", 20, {"a", "b"});
  EXPECT_EQ(label->text, "SUN");
  // Even here the typed value is not shown: the label gets the name of the VAR key.
  ArabicHelper::AssignVARToLabel(label, 20, {"typed"});
  EXPECT_EQ(label->text, "VAR");
  ArabicHelper::DisableLocalizatioTerm(label);
  EXPECT_EQ(label->text, "VAR");
  EXPECT_EQ(label->GetComponent<LocalizationParams>(), nullptr);
  ArabicHelper::AssignKeyToLabel(nullptr, "X");  // ignored
}

TEST_F(ArabicHelperTest, LabelsWithLocalisationTakeTermLineLengthAndParameters) {
  ASSERT_TRUE(loc->SetCurrentLanguage("english", "en", false));

  ui::Label* label = MakeLabel(WithParams);
  ArabicHelper::AssignKeyToLabel(label, "HOUSE", 30);
  EXPECT_EQ(TermOf(label)->Term(), "HOUSE");
  EXPECT_EQ(TermOf(label)->MaxCharsPerLineForRightToLeft(), 30);
  EXPECT_EQ(label->text, "house");
  // A length of -1 means "leave it as it is", so the 30 set above survives. Zero has its own
  // meaning, covered by the wrapping test.
  ArabicHelper::AssignKeyToLabel(label, "SUN", -1);  // keeps the line length
  EXPECT_EQ(TermOf(label)->MaxCharsPerLineForRightToLeft(), 30);

  ArabicHelper::AssignKeyToLabel(label, "HI", ArabicHelper::Variants{"SUN", "7"});
  // Parameters are named by position, so the first variant fills VALUE0 and the second VALUE1.
  EXPECT_EQ(ParamsOf(label), (Params{{"VALUE0", "SUN"}, {"VALUE1", "7"}}));
  for (const auto& p : label->GetComponent<LocalizationParams>()->Parameters())
    EXPECT_TRUE(p.localize) << p.name;
  // "SUN" is found in the tables and becomes "Sun", while "7" is not a term and stays as it is.
  EXPECT_EQ(label->text, "hi Sun 7");  // a parameter that is a term is translated

  ArabicHelper::AssignKeyToLabel(label, "HI", 12, {"x", "y"});
  EXPECT_EQ(TermOf(label)->MaxCharsPerLineForRightToLeft(), 12);
  EXPECT_EQ(label->text, "hi x y");

  // The variants form leaves parameters alone when the label has no parameters part...
  ui::Label* termOnly = MakeLabel(WithTerm);
  ArabicHelper::AssignKeyToLabel(termOnly, "HI", ArabicHelper::Variants{"x"});
  EXPECT_EQ(termOnly->GetComponent<LocalizationParams>(), nullptr);
  EXPECT_EQ(termOnly->text, "hi {[VALUE0]} {[VALUE1]}");
  // ...while the forms with a line length add one rather than lose the values.
  ArabicHelper::AssignKeyToLabel(termOnly, "HI", -1, {"x", "y"});
  EXPECT_EQ(termOnly->text, "hi x y");

  // This label also starts without a parameters component, yet the typed text must appear, so the
  // VAR form has to supply one.
  ui::Label* var = MakeLabel(WithTerm);
  ArabicHelper::AssignVARToLabel(var, 40, {"typed text"});
  EXPECT_EQ(TermOf(var)->Term(), "VAR");
  EXPECT_EQ(TermOf(var)->MaxCharsPerLineForRightToLeft(), 40);
  EXPECT_EQ(var->text, "typed text");

  ArabicHelper::DisableLocalizatioTerm(var);
  EXPECT_EQ(TermOf(var)->Term(), "NO_TERM");
  var->SetText("set by hand");
  // With NO_TERM in place a change of language must not overwrite the text that was set by hand.
  ASSERT_TRUE(loc->SetCurrentLanguage("arabic", "ar", false));
  EXPECT_EQ(var->text, "set by hand");
}

TEST_F(ArabicHelperTest, ArabicTermsAreShapedAndWrapped) {
  ui::Label* label = MakeLabel(WithParams);
  // The input is a word of two letters, a space and a word of three. Six characters exceed the
  // limit of 3, so the line breaks at the space. Each line is reversed for display on its own,
  // which keeps the first word on the upper line.
  ArabicHelper::AssignVARToLabel(label, 3, {U8(U"\u0645\u0646 \u0628\u064A\u062A")});
  EXPECT_EQ(label->text, U8(U"\uFEE6\uFEE3\n\uFE96\uFEF4\uFE91"));
  // HOUSE is translated before shaping, so the sentence equals the one above and wraps the same
  // way.
  ArabicHelper::AssignKeyToLabel(label, "HI", -1, {"HOUSE"});  // still 3 per line
  EXPECT_EQ(label->text, U8(U"\uFEE6\uFEE3\n\uFE96\uFEF4\uFE91"));
  ArabicHelper::AssignKeyToLabel(label, "HI", 0, {"HOUSE"});  // 0: one line
  // On a single line the whole sentence is reversed, so the first word now comes last in the
  // string and appears at the right.
  EXPECT_EQ(label->text, U8(U"\uFE96\uFEF4\uFE91 \uFEE6\uFEE3"));
}

TEST_F(ArabicHelperTest, RelativeTimeLabels) {
  using Fn = void (*)(TimeSpan, ui::Label*);
  // One row of the table: the function to call, the time span, and the term and VALUE0 expected.
  // An empty value means that the parameter is still set, but to an empty string.
  struct Case {
    const char* name;
    Fn fn;
    TimeSpan ts;
    const char* term;
    const char* value;
  };
  const auto& last = ArabicHelper::AssignLastUpdateDateToLabel;
  const auto& detailed = ArabicHelper::AssignDetailedLastUpdateDateToLabel;
  const auto& expiry = ArabicHelper::AssignExpiryDateLabel;
  const auto& span = ArabicHelper::AssignForTimeSpanLabel;
  // Rows sit on both sides of each limit. Counts are cut down, not rounded: 23h59 gives 23 and
  // 1h54 gives 1. The expiry and "for" labels pass from minutes to hours between 113 and 114
  // minutes, not at 60, so 1h53 is shown as 113 minutes. The plain "last" form stops counting
  // below an hour, while the detailed one goes on to minutes and seconds.
  const Case cases[] = {
      {"last 3 days", last, TimeSpan(3, 5, 0, 0), "MM_DAYS_AGO", "3"},
      {"last 1 day", last, TimeSpan(1, 0, 0, 0), "MM_DAYS_AGO", "1"},
      {"last 23 hours", last, TimeSpan(23, 59, 0), "MM_HOURS_AGO", "23"},
      {"last 59 minutes", last, TimeSpan(0, 59, 0), "MM_LESS_THAN_HOUR", ""},
      {"last 30 seconds", last, TimeSpan(0, 0, 30), "MM_LESS_THAN_MIN", ""},
      {"last 10 seconds", last, TimeSpan(0, 0, 10), "MM_LESS_THAN_MIN", ""},
      {"last 9 seconds", last, TimeSpan(0, 0, 9), "MM_MOMENTS_AGO", ""},
      {"detailed 2 days", detailed, TimeSpan(2, 0, 0, 0), "MM_DAYS_AGO", "2"},
      {"detailed 5 hours", detailed, TimeSpan(5, 30, 0), "MM_HOURS_AGO", "5"},
      {"detailed 59 minutes", detailed, TimeSpan(0, 59, 59), "MM_MINS_AGO", "59"},
      {"detailed 1 second", detailed, TimeSpan(0, 0, 1), "MM_SECONDS_AGO", "1"},
      {"detailed half second", detailed, TimeSpan::FromMilliseconds(500), "MM_MOMENTS_AGO", ""},
      {"expiry 25 hours", expiry, TimeSpan(25, 0, 0), "MM_EXPIRES_IN_DAYS", "1"},
      {"expiry 1h54", expiry, TimeSpan(1, 54, 0), "MM_EXPIRES_IN_HOURS", "1"},
      {"expiry 1h53", expiry, TimeSpan(1, 53, 0), "MM_EXPIRES_IN_MINITES", "113"},
      {"expiry 23h", expiry, TimeSpan(23, 0, 0), "MM_EXPIRES_IN_HOURS", "23"},
      {"expiry 0", expiry, TimeSpan(), "MM_EXPIRES_IN_MINITES", "0"},
      {"for 2 days", span, TimeSpan(2, 3, 0, 0), "MM_FOR_DAYS", "2"},
      {"for 1h54", span, TimeSpan(1, 54, 0), "MM_FOR_HOURS", "1"},
      {"for 1h53", span, TimeSpan(1, 53, 0), "MM_FOR_MINITES", "113"},
  };
  for (const auto& c : cases) {
    // A new label for each row keeps a parameter left by the previous one from satisfying the
    // check.
    ui::Label* label = MakeLabel(WithParams);
    c.fn(c.ts, label);
    EXPECT_EQ(TermOf(label)->Term(), c.term) << c.name;
    // The MM_ terms are not in the test tables, so the term and its parameter are compared instead
    // of the finished text.
    EXPECT_EQ(ParamsOf(label), (Params{{"VALUE0", c.value}})) << c.name;
  }
}

TEST_F(ArabicHelperTest, TextHelpers) {
  // Partial strings count UTF-16 units: 14 characters fit a limit of 10 (+ 4).
  EXPECT_EQ(ArabicHelper::GetPartialString("abcdefghijklmn", 10, false), "abcdefghijklmn");
  // Fourteen units are more than 9 + 4 = 13, so the text is cut to nine and the dots are added.
  EXPECT_EQ(ArabicHelper::GetPartialString("abcdefghijklmn", 9, false), "abcdefghi ... ");
  // A negative limit acts like zero: no text is kept, only the dots.
  EXPECT_EQ(ArabicHelper::GetPartialString("abcdefghijklmn", -3, false), " ... ");
  // The emoji takes two UTF-16 units, so the text has 10 and is over 2 + 4. Cutting after two
  // units would split the emoji, so it is dropped whole and one letter remains.
  EXPECT_EQ(ArabicHelper::GetPartialString(U8(U"a\U0001F600bcdefgh"), 2, false), "a ... ");
  // Six letters exceed 1 + 4. The first letter is cut off before shaping, hence its isolated form,
  // and the dots stand in front because the text runs from right to left.
  EXPECT_EQ(ArabicHelper::GetPartialString(U8(U"\u0628\u064A\u062A\u0628\u064A\u062A"), 1, true),
            U8(U" ... \uFE8F"));
  EXPECT_EQ(ArabicHelper::GetPartialString(U8(U"\u0628\u064A\u062A"), 10, true),
            U8(U"\uFE96\uFEF4\uFE91"));

  EXPECT_EQ(ArabicHelper::GetFixedArabicWord("Sira"), U8(U"\uFE8D\uFEAE\uFEB3"));
  EXPECT_EQ(ArabicHelper::GetFixedArabicWord("HukumTany"),
            ArabicFixer::Fix(ArabicHelper::GamePlayDict().at("HukumTany")));
  // An unknown word comes back unchanged and leaves a log line instead of failing.
  EXPECT_EQ(ArabicHelper::GetFixedArabicWord("Nothing"), "Nothing");
  EXPECT_TRUE(LogContains("no game word for Nothing"));
  EXPECT_EQ(ArabicHelper::GamePlayDict().size(), 24u);
  // The order of entries is part of the check: "HukumTany" sorts before "Pass", so a map ordered
  // by key would fail here.
  EXPECT_EQ(ArabicHelper::GamePlayDict().begin()->first, "Pass");

  EXPECT_EQ(ArabicHelper::GetKeyContent("HOUSE"), U8(U"\uFE96\uFEF4\uFE91"));
  ASSERT_TRUE(loc->SetCurrentLanguage("english", "en", false));
  EXPECT_EQ(ArabicHelper::GetKeyContent("HOUSE"), "house");
  EXPECT_EQ(ArabicHelper::GetKeyContent("MISSING_KEY"), "MISSING_KEY");
  EXPECT_EQ(ArabicHelper::GetTwoKeysAppended("HOUSE", "SUN"), "house - Sun");
  // Has to come last, since the checks above need the service. Without one, the key itself is
  // returned.
  services::Locator::Clear();
  EXPECT_EQ(ArabicHelper::GetKeyContent("HOUSE"), "HOUSE");
}

TEST_F(ArabicHelperTest, FixedTextComponentShapesOnStartAndOnChangeWhenAsked) {
  ui::Label* label = MakeLabel(Plain);
  auto* fix = label->gameObject().AddComponent<FixNGUIText>();
  // One letter with a vowel mark, then a number. In the result the number moves in front of the
  // letter, but its digits keep their own order, 1 then 5.
  fix->text = U8(U"\u0628\u064E 15");
  Frames(1);
  EXPECT_EQ(label->text, U8(U"\u0661\u0665 \uFE8F\u064E"));  // defaults: marks and Hindi digits
  EXPECT_EQ(fix->lastText, fix->text);

  fix->text = U8(U"\u0628\u064A\u062A");
  Frames(1);
  EXPECT_EQ(label->text, U8(U"\u0661\u0665 \uFE8F\u064E"));  // no auto update
  // No new text is set after this: the change made while autoUpdate was off is picked up on the
  // next frame.
  fix->autoUpdate = true;
  fix->tashkeel = false;
  fix->hinduNumbers = false;
  Frames(1);
  EXPECT_EQ(label->text, U8(U"\uFE96\uFEF4\uFE91"));
  EXPECT_EQ(fix->lastText, fix->text);
}

TEST_F(ArabicHelperTest, InputOverlayShowsPlaceholderOrShapedTypedText) {
  auto* root = engine::GameObject::Create("form");
  auto* fieldObject = engine::GameObject::Create("input", &root->transform());
  ui::Label* own = MakeLabel(WithTerm, &fieldObject->transform());
  // An alpha of 0.5 lets the checks tell what is copied from what is set: the overlay takes over
  // the red value of 0.2 but is fully opaque.
  own->color = engine::Color{0.2f, 0.4f, 0.6f, 0.5f};
  TermOf(own)->SetTerm("PLACEHOLDER");
  auto* field = fieldObject->AddComponent<ui::InputField>();
  field->label = own;
  auto* fixer = fieldObject->AddComponent<UI_ArabicInputFixer>();
  // The label, its term and the field's link to it are all set before this frame, in which the
  // fixer builds its overlay and remembers the term as the placeholder key.
  Frames(1);

  ASSERT_TRUE(fixer->l_fixedContent);
  ui::Label* copy = fixer->l_fixedContent.get();
  EXPECT_NE(copy, own);
  EXPECT_EQ(copy->transform().parent(), &fieldObject->transform());
  EXPECT_EQ(fixer->goFixedContentLabel.get(), &copy->gameObject());
  EXPECT_FLOAT_EQ(copy->alpha(), 1.0f);
  EXPECT_EQ(fixer->defaultInputTextKey, "PLACEHOLDER");
  // The original label has no parameters component. The overlay needs one because typed text
  // reaches it as the parameter of VAR.
  EXPECT_NE(copy->GetComponent<LocalizationParams>(), nullptr);

  field->Insert(U8(U"\u0645\u0646 \u0628\u064A\u062A"));
  EXPECT_EQ(TermOf(copy)->Term(), "VAR");
  // The overlay sets its own line length of 45; the six typed characters fit, so they stay on one
  // line with the first word at the right.
  EXPECT_EQ(TermOf(copy)->MaxCharsPerLineForRightToLeft(), 45);
  EXPECT_EQ(copy->text, U8(U"\uFE96\uFEF4\uFE91 \uFEE6\uFEE3"));
  EXPECT_FLOAT_EQ(copy->color.r, 0.2f);
  EXPECT_FLOAT_EQ(copy->alpha(), 1.0f);

  // Clearing the field brings back the placeholder term, where keeping VAR with an empty value
  // would leave the overlay blank.
  field->SetValue("");
  EXPECT_EQ(TermOf(copy)->Term(), "PLACEHOLDER");
  EXPECT_EQ(copy->text, U8(U"\uFEE6\uFEE3"));
}

}  // namespace
