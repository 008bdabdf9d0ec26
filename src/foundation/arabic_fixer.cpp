/*
 * Hands text to the shaping service, with the one-argument form as a shorthand for fixed options.
 */
#include "foundation/arabic_fixer.h"

#include "services/arabic_shaper.h"

std::string ArabicFixer::Fix(std::string_view text) {
  return Fix(text, true, false);
}

std::string ArabicFixer::Fix(std::string_view text, bool showTashkeel, bool useHinduNumbers) {
  services::ArabicShapeOptions options;
  options.keepDiacritics = showTashkeel;
  options.hinduDigits = useHinduNumbers;
  return services::ArabicShaper::Shape(text, options);
}
