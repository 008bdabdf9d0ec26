#pragma once

#include <string>
#include <string_view>

// Shapes text for right-to-left display on labels that draw left to right: joined
// Arabic letters, reversed right-to-left runs, Latin words, numbers and emoji kept whole.
class ArabicFixer {
 public:
  // Diacritics kept, digits left as they are.
  static std::string Fix(std::string_view text);
  static std::string Fix(std::string_view text, bool showTashkeel, bool useHinduNumbers);
};
