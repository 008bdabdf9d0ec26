/*
 * Checks form fields and trims text. A null field fails like a wrong value, so callers need no
 * test of their own, and failures end in Fail, which logs and shows the refusal in one place.
 * White space is judged on decoded code points, so a multi-byte space counts as one character.
 */
#include "foundation/input_validator.h"

#include "engine/log.h"
#include "services/arabic_shaper.h"
#include "ui/controls.h"

namespace Utilities::UI::Validation {

namespace {

// The white space that trimming removes (Unicode White_Space).
bool IsWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

bool HasNonWhiteSpace(const std::string& text) {
  for (char32_t c : services::Utf8ToUtf32(text))
    if (!IsWhiteSpace(c)) return true;
  return false;
}

}  // namespace

services::Hook<void(const Error&)> InputValidator::ShowErrorPopup{"InputValidator::ShowErrorPopup"};

// Returns false on both paths, so a check can end with its result. Code 0 is a real error; only
// negative codes skip the log and the popup.
bool InputValidator::Fail(int32_t errorCode) {
  if (errorCode < 0) return false;
  Error error(ErrorType::VantrelError, errorCode);
  engine::Debug::LogWarning("InputValidator: refused: " + error.Content);
  ShowErrorPopup(error);
  return false;
}

bool InputValidator::IsNotEmptyAfterTrim(const ::ui::InputField* input, int32_t errorCode) {
  if (input && HasNonWhiteSpace(input->value())) return true;
  return Fail(errorCode);
}

bool InputValidator::IsNotEmpty(const ::ui::InputField* input, int32_t errorCode) {
  if (input && !input->value().empty()) return true;
  return Fail(errorCode);
}

bool InputValidator::IsLargerThanOrEqual(const ::ui::InputField* input, int32_t minLetters,
                                         int32_t errorCode) {
  // Compared as signed 64-bit, so a minLetters of zero or less accepts even an empty value, as
  // long as the field exists.
  if (input && static_cast<int64_t>(services::Utf16Length(input->value())) >= minLetters)
    return true;
  return Fail(errorCode);
}

std::string InputValidator::Trim(const std::string& text) {
  std::u32string chars = services::Utf8ToUtf32(text);
  // The kept range is [first, last). For " ab " it shrinks from 0..4 to 1..3; for white space
  // alone both ends meet and the result is empty.
  size_t first = 0, last = chars.size();
  while (first < last && IsWhiteSpace(chars[first])) ++first;
  while (last > first && IsWhiteSpace(chars[last - 1])) --last;
  return services::Utf32ToUtf8(chars.substr(first, last - first));
}

bool InputValidator::IsTrimmedLargerThanOrEqual(const ::ui::InputField* input, int32_t minLetters,
                                                int32_t errorCode) {
  if (input && static_cast<int64_t>(services::Utf16Length(Trim(input->value()))) >= minLetters)
    return true;
  return Fail(errorCode);
}

bool InputValidator::ArePasswordsEqual(const ::ui::InputField* password,
                                       const ::ui::InputField* paswordConfirmation) {
  // Two empty fields are equal and pass, so emptiness needs its own check.
  if (password && paswordConfirmation && password->value() == paswordConfirmation->value())
    return true;
  return Fail(10);
}

}  // namespace Utilities::UI::Validation
