/*
 * Puts localization keys, their parameters and time spans on labels, and prepares Arabic text for
 * display. A label with a localization term gets the key through SetTerm; one without a term shows
 * the key as plain text, and the remaining steps are skipped. The time-span methods choose a unit
 * by the size of the span and pass the key for it, with whole amounts as VALUE0. The game-word
 * method returns text shaped by the Arabic fixer, and the partial-text method does so on request.
 */
#include "foundation/arabic_helper.h"

#include <cstdint>

#include "engine/game_object.h"
#include "engine/log.h"
#include "foundation/arabic_fixer.h"
#include "services/arabic_shaper.h"
#include "services/localization.h"
#include "services/localization_term.h"
#include "services/locator.h"
#include "ui/widget.h"

namespace {

services::LocalizationTerm* TermOf(ui::Label* label) {
  return label ? label->gameObject().GetComponent<services::LocalizationTerm>() : nullptr;
}

// -1 means that the term keeps the line length it has.
void SetLineLength(services::LocalizationTerm& term, int contentLines) {
  if (contentLines != -1) term.SetMaxCharsPerLineForRightToLeft(contentLines);
}

// The label's term; null when there is no label, or when the label has no term and now
// shows `content` as it is.
services::LocalizationTerm* TermOrPlainText(ui::Label* label, std::string_view content) {
  if (!label) return nullptr;
  auto* term = TermOf(label);
  if (!term) label->SetText(std::string(content));
  return term;
}

// The variants become the parameters VALUE0, VALUE1, ... With `add`, a label without
// parameters gets them: such labels are meant to carry parameters, and losing them is worse.
void SetVariants(ui::Label& label, const ArabicHelper::Variants& variants, bool add) {
  // An empty list changes nothing: parameters set by an earlier call are not cleared. Likewise a
  // list shorter than the last one sets only its own VALUE numbers.
  if (variants.empty()) return;
  auto* params = label.gameObject().GetComponent<services::LocalizationParams>();
  if (!params && add) params = label.gameObject().AddComponent<services::LocalizationParams>();
  if (!params) return;
  for (size_t i = 0; i < variants.size(); ++i)
    params->SetParameterValue("VALUE" + std::to_string(i), variants[i], true);
}

// Truncated toward zero, as the label rules count whole units.
std::string Whole(double value) {
  // The cast drops the fraction: 1.99 gives "1" and -0.5 gives "0".
  return std::to_string(static_cast<int64_t>(value));
}

// The label rules compare with the single-precision 1.9, which is a little below 1.9.
constexpr double kHoursThreshold = static_cast<double>(1.9f);

// A span in whole days from one day up, in whole hours above the threshold, else in minutes.
void AssignDaysHoursMinutes(ui::Label* label, TimeSpan ts, const char* daysKey,
                            const char* hoursKey, const char* minutesKey) {
  using Variants = ArabicHelper::Variants;
  // 36 hours is 1.5 days and shows as 1 day, and 1.95 hours shows as 1 hour. 1.5 hours is not
  // above the threshold, so it shows as 90 minutes rather than losing half an hour to the cut.
  // Zero and negative spans end in the minutes branch.
  if (ts.TotalDays() >= 1)
    ArabicHelper::AssignKeyToLabel(label, daysKey, Variants{Whole(ts.TotalDays())});
  else if (ts.TotalHours() > kHoursThreshold)
    ArabicHelper::AssignKeyToLabel(label, hoursKey, Variants{Whole(ts.TotalHours())});
  else
    ArabicHelper::AssignKeyToLabel(label, minutesKey, Variants{Whole(ts.TotalMinutes())});
}

}  // namespace

const OrderedMap<std::string, std::string>& ArabicHelper::GamePlayDict() {
  // Built once, on the first call, and then shared by reference.
  static const OrderedMap<std::string, std::string> dict = {
      {"Pass", "بس"},     {"Wala", "ولا"},    {"Waraq", "ورق"},         {"Sun", "صن"},
      {"Ashkel", "أشكل"}, {"Hukum", "حكم"},   {"First", "أول"},         {"Second", "ثان"},
      {"Heart", "هاص"},   {"Spade", "سبيت"},  {"Diamond", "ديمن"},      {"Club", "شيريا"},
      {"Double", "دبل"},  {"Three", "ثري"},   {"Four", "فور"},          {"Kahwa", "قهوة"},
      {"Sira", "سرا"},    {"Fifty", "خمسون"}, {"Hundred", "مئة"},       {"Fourhundred", "أربعمئة"},
      {"Ekka", "إكة"},    {"Baloot", "بلوت"}, {"HukumAwal", "حكم أول"}, {"HukumTany", "حكم ثان"},
  };
  return dict;
}

void ArabicHelper::AssignKeyToLabel(ui::Label* label, std::string_view content, int contentLines) {
  auto* term = TermOrPlainText(label, content);
  if (!term) return;
  SetLineLength(*term, contentLines);
  term->SetTerm(std::string(content));
}

// This overload does not add a parameters component. On a label without one the term is set but
// the variants are dropped, and this holds for the time-span methods too, which all come through
// here.
void ArabicHelper::AssignKeyToLabel(ui::Label* label, std::string_view content,
                                    const Variants& variants) {
  auto* term = TermOrPlainText(label, content);
  if (!term) return;
  term->SetTerm(std::string(content));
  SetVariants(*label, variants, false);
}

// Unlike the overload without a line length, this one adds the parameters component when the label
// lacks it.
void ArabicHelper::AssignKeyToLabel(ui::Label* label, std::string_view content, int contentLines,
                                    const Variants& variants) {
  auto* term = TermOrPlainText(label, content);
  if (!term) return;
  term->SetTerm(std::string(content));
  SetLineLength(*term, contentLines);
  SetVariants(*label, variants, true);
}

// The term is the fixed key VAR and the caller supplies only the variants. A label without a term
// shows the text "VAR" itself.
void ArabicHelper::AssignVARToLabel(ui::Label* label, int contentLines, const Variants& variants) {
  auto* term = TermOrPlainText(label, "VAR");
  if (!term) return;
  SetLineLength(*term, contentLines);
  term->SetTerm("VAR");
  SetVariants(*label, variants, true);
}

// The component stays on the label and only its key is replaced by the no-term marker, so a later
// AssignKeyToLabel still finds a term to set.
void ArabicHelper::DisableLocalizatioTerm(ui::Label* label) {
  if (auto* term = TermOf(label)) term->SetTerm(std::string(services::LocalizationTerm::kNoTerm));
}

std::string ArabicHelper::GetKeyContent(std::string_view content) {
  auto localization = services::Locator::Find<services::ILocalization>();
  // Without a localization service the key itself is returned, so the caller still has a text to
  // show.
  if (!localization) return std::string(content);
  return localization->GetTranslation(content);
}

std::string ArabicHelper::GetTwoKeysAppended(std::string_view content1, std::string_view content2) {
  return GetKeyContent(content1) + " - " + GetKeyContent(content2);
}

std::string ArabicHelper::GetPartialString(std::string_view wholeString, int limit,
                                           bool enableFix) {
  // The casts to size_t below would turn a negative limit into a huge number.
  if (limit < 0) limit = 0;
  std::string result;
  // Lengths are in UTF-16 units, not bytes. The margin of 4 leaves a text whole when the five
  // characters of " ... " would make the cut one longer: with limit 10, a text of 14 units is
  // kept, and one of 15 becomes 10 units plus the 5 of the ellipsis.
  if (static_cast<size_t>(limit) + 4 >= services::Utf16Length(wholeString))
    result = std::string(wholeString);
  else
    result = services::Utf16Prefix(wholeString, static_cast<size_t>(limit)) + " ... ";
  // Shaping comes after the cut, because it reverses right-to-left runs, and the front of a shaped
  // text need not be the front of the original.
  return enableFix ? ArabicFixer::Fix(result) : result;
}

std::string ArabicHelper::GetFixedArabicWord(std::string_view brokenKey) {
  const auto& dict = GamePlayDict();
  auto it = dict.find(std::string(brokenKey));
  // An unknown word is logged and shaped as given, so a wrong key shows up as text on the screen
  // instead of stopping the caller.
  if (it == dict.end()) {
    engine::Debug::LogWarning("ArabicHelper: no game word for " + std::string(brokenKey));
    return ArabicFixer::Fix(brokenKey);
  }
  return ArabicFixer::Fix(it->second);
}

// Only days and hours carry a number here. 59 minutes gives MM_LESS_THAN_HOUR, 45 seconds gives
// MM_LESS_THAN_MIN, and anything under 10 seconds, negative spans included, gives MM_MOMENTS_AGO.
void ArabicHelper::AssignLastUpdateDateToLabel(TimeSpan ts, ui::Label* label) {
  if (ts.TotalDays() >= 1)
    AssignKeyToLabel(label, "MM_DAYS_AGO", Variants{Whole(ts.TotalDays())});
  else if (ts.TotalHours() >= 1)
    AssignKeyToLabel(label, "MM_HOURS_AGO", Variants{Whole(ts.TotalHours())});
  else if (ts.TotalMinutes() >= 1)
    AssignKeyToLabel(label, "MM_LESS_THAN_HOUR", Variants{""});
  else if (ts.TotalSeconds() >= 10)
    AssignKeyToLabel(label, "MM_LESS_THAN_MIN", Variants{""});
  else
    AssignKeyToLabel(label, "MM_MOMENTS_AGO", Variants{""});
}

// Here minutes and seconds carry their number as well: 150 seconds gives MM_MINS_AGO with 2, and 5
// seconds gives MM_SECONDS_AGO with 5. Only spans under one second become MM_MOMENTS_AGO.
void ArabicHelper::AssignDetailedLastUpdateDateToLabel(TimeSpan ts, ui::Label* label) {
  if (ts.TotalDays() >= 1)
    AssignKeyToLabel(label, "MM_DAYS_AGO", Variants{Whole(ts.TotalDays())});
  else if (ts.TotalHours() >= 1)
    AssignKeyToLabel(label, "MM_HOURS_AGO", Variants{Whole(ts.TotalHours())});
  else if (ts.TotalMinutes() >= 1)
    AssignKeyToLabel(label, "MM_MINS_AGO", Variants{Whole(ts.TotalMinutes())});
  else if (ts.TotalSeconds() >= 1)
    AssignKeyToLabel(label, "MM_SECONDS_AGO", Variants{Whole(ts.TotalSeconds())});
  else
    AssignKeyToLabel(label, "MM_MOMENTS_AGO", Variants{""});
}

// 48 hours uses the days key with 2, and 30 minutes uses the minutes key with 30.
void ArabicHelper::AssignExpiryDateLabel(TimeSpan ts, ui::Label* label) {
  AssignDaysHoursMinutes(label, ts, "MM_EXPIRES_IN_DAYS", "MM_EXPIRES_IN_HOURS",
                         "MM_EXPIRES_IN_MINITES");
}

// Shares its unit limits with the expiry label, so a change in AssignDaysHoursMinutes affects
// both.
void ArabicHelper::AssignForTimeSpanLabel(TimeSpan ts, ui::Label* label) {
  AssignDaysHoursMinutes(label, ts, "MM_FOR_DAYS", "MM_FOR_HOURS", "MM_FOR_MINITES");
}
