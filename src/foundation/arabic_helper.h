#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/ordered_map.h"
#include "data/time_span.h"

namespace ui {
class Label;
}

// The one way screens put text on labels: a localisation term, a plain text, or a term
// with the parameters "VALUE0", "VALUE1", ... A label whose object carries a
// services::LocalizationTerm shows the term's translation; one without shows what it is
// handed as plain text. Null labels are ignored.
class ArabicHelper {
 public:
  using Variants = std::vector<std::string>;

  // Arabic names of bids, suits and projects, by the member names the game uses.
  static const OrderedMap<std::string, std::string>& GamePlayDict();

  // contentLines -1 keeps the label's own right-to-left line length.
  static void AssignKeyToLabel(ui::Label* label, std::string_view content, int contentLines = -1);
  static void AssignKeyToLabel(ui::Label* label, std::string_view content,
                               const Variants& variants);
  static void AssignKeyToLabel(ui::Label* label, std::string_view content, int contentLines,
                               const Variants& variants);
  // The "VAR" term, which shows its one parameter.
  static void AssignVARToLabel(ui::Label* label, int contentLines, const Variants& variants);
  static void DisableLocalizatioTerm(ui::Label* label);

  static std::string GetKeyContent(std::string_view content);
  static std::string GetTwoKeysAppended(std::string_view content1, std::string_view content2);
  // Characters count in UTF-16 units; a character is never split.
  static std::string GetPartialString(std::string_view wholeString, int limit, bool enableFix);
  static std::string GetFixedArabicWord(std::string_view brokenKey);

  static void AssignLastUpdateDateToLabel(TimeSpan ts, ui::Label* label);
  static void AssignDetailedLastUpdateDateToLabel(TimeSpan ts, ui::Label* label);
  static void AssignExpiryDateLabel(TimeSpan ts, ui::Label* label);
  static void AssignForTimeSpanLabel(TimeSpan ts, ui::Label* label);
};
