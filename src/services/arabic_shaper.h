#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace services {

struct ArabicShapeOptions {
  // Harakat and the other Arabic marks; dropped when false.
  bool keepDiacritics = true;
  // Western digits 0-9 become the Eastern Arabic-Indic digits U+0660-U+0669.
  bool hinduDigits = false;
};

// Turns logical-order UTF-8 text into the string a renderer that neither shapes nor
// reorders draws left to right: Arabic letters in their joined presentation forms
// (lam-alef as one ligature), right-to-left runs reversed, mirrored brackets swapped,
// marks kept after their letter. Latin words, numbers and emoji keep their own order.
// Each line (split at '\n') is its own paragraph; a line without right-to-left letters
// is left as it is (apart from the digit and diacritic options). Text that was shaped
// already is not recognised: shaping it again reverses it again.
class ArabicShaper {
 public:
  static std::string Shape(std::string_view text, const ArabicShapeOptions& options = {});

  // Breaks the text at spaces into lines of at most `maxLineLength` characters (counted
  // in UTF-16 units; a longer word keeps a line of its own), then shapes every line.
  // A length of 0 or less keeps the text's own lines.
  static std::string ShapeWrapped(std::string_view text, int maxLineLength,
                                  const ArabicShapeOptions& options = {});

  // Logical-order line breaking only (no shaping), as ShapeWrapped does it.
  static std::string Wrap(std::string_view text, int maxLineLength);

  // True when the text holds a right-to-left letter (Arabic, Hebrew, ...).
  static bool HasRightToLeft(std::string_view text);
};

// UTF-8 helpers shared by the text code. Malformed bytes decode as U+FFFD.
std::u32string Utf8ToUtf32(std::string_view text);
std::string Utf32ToUtf8(std::u32string_view text);
// Length in UTF-16 code units, the unit in which the app's length rules count.
size_t Utf16Length(std::string_view text);
// The longest prefix of at most `units` UTF-16 code units that does not split a character.
std::string Utf16Prefix(std::string_view text, size_t units);

}  // namespace services
