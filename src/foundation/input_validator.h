#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/error.h"
#include "services/hook.h"

namespace ui {
class InputField;
}

namespace Utilities::UI::Validation {

// Checks of form fields. A failed check returns false and, for an error code of 0 or more,
// shows the error popup with Error(VantrelError, code) ("ERR_" and three digits); a
// negative code fails silently. Lengths count UTF-16 units, as the platform's did.
class InputValidator {
 public:
  // True when the field's value exists and is not empty once white space is trimmed.
  static bool IsNotEmptyAfterTrim(const ::ui::InputField* input, int32_t errorCode);
  // True when the field's value exists and is not empty.
  static bool IsNotEmpty(const ::ui::InputField* input, int32_t errorCode);
  // True when the value has at least `minLetters` characters.
  static bool IsLargerThanOrEqual(const ::ui::InputField* input, int32_t minLetters,
                                  int32_t errorCode);
  // The same once white space is trimmed from both ends.
  static bool IsTrimmedLargerThanOrEqual(const ::ui::InputField* input, int32_t minLetters,
                                         int32_t errorCode);
  // The text without the white space at either end.
  static std::string Trim(const std::string& text);
  // True when both values are equal, character for character; otherwise ERR_010.
  static bool ArePasswordsEqual(const ::ui::InputField* password,
                                const ::ui::InputField* paswordConfirmation);

  // Shows an error at once with the default confirm text and no confirm action. The popup
  // manager installs its error popup here; until then failures are only logged.
  static services::Hook<void(const Error&)> ShowErrorPopup;

 private:
  static bool Fail(int32_t errorCode);
};

}  // namespace Utilities::UI::Validation
