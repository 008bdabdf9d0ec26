/*
 * Draws a bar and its figures, and keeps the two apart so that a caller can fill the bar by a rule
 * of its own. UpdateValue and UpdateValueJustCurrent fill it by current / max, while UpdateText
 * leaves the bar alone. Reaching max switches to the full look and caps the figure shown.
 */
#include "social/profile/ui_prog_bar_with_value.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "ui/controls.h"
#include "ui/widget.h"

// %g drops trailing zeros and keeps up to six significant digits: 2.50 gives "2.5" and 300 gives
// "300".
std::string UI_ProgBarWithValue::FormatNumber(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

std::string UI_ProgBarWithValue::ColourTag(engine::Color colour) {
  // Clamping keeps each channel to two hex digits, so the tag is ten characters long and fits the
  // buffer. A channel of 0.5 gives 127.5, rounded to 128 and written as 80.
  auto byte = [](float f) {
    return static_cast<int>(std::lround(engine::Mathf::Clamp01(f) * 255));
  };
  char text[16];
  std::snprintf(text, sizeof text, "[%02X%02X%02X%02X]", byte(colour.r), byte(colour.g),
                byte(colour.b), byte(colour.a));
  return text;
}

void UI_ProgBarWithValue::SetBar(float currentValue, float maxValue) {
  // A max of zero shows an empty bar instead of dividing by it.
  if (auto* bar = pb_bar.get()) bar->SetValue(maxValue != 0 ? currentValue / maxValue : 0);
}

void UI_ProgBarWithValue::UpdateValue(float currentValue, float maxValue, bool updateText) {
  SetBar(currentValue, maxValue);
  if (updateText) UpdateText(currentValue, maxValue);
}

void UI_ProgBarWithValue::UpdateText(float currentValue, float maxValue) {
  const bool full = currentValue >= maxValue;
  // With 120 of 100 the figures read "100/100".
  if (full) currentValue = maxValue;
  if (auto* fg = goFullFG.get()) fg->SetActive(full);
  if (ui::Label* value = l_value.get()) {
    if (full) {
      value->color = fullColor;
      value->SetText(FormatNumber(currentValue) + "/" + FormatNumber(maxValue));
    } else {
      // Set back to white because an earlier full state may have left fullColor on the label.
      value->color = engine::Color::white();
      value->SetText(ColourTag(valueColor) + FormatNumber(currentValue) + "[-]/" +
                     ColourTag(maxColor) + FormatNumber(maxValue) + "[-]");
    }
  }
  if (ui::Label* current = l_currentValue.get()) current->SetText(FormatNumber(currentValue));
  if (ui::Label* max = l_maxValue.get()) max->SetText("/" + FormatNumber(maxValue));
}

// Writes the current figure alone to l_value and leaves l_maxValue untouched.
void UI_ProgBarWithValue::UpdateValueJustCurrent(float currentValue, float maxValue) {
  SetBar(currentValue, maxValue);
  const bool full = currentValue >= maxValue;
  if (full) currentValue = maxValue;
  if (auto* fg = goFullFG.get()) fg->SetActive(full);
  if (ui::Label* value = l_value.get()) {
    if (full) {
      value->color = fullColor;
      value->SetText(FormatNumber(maxValue));
    } else {
      value->color = engine::Color::white();
      value->SetText(ColourTag(valueColor) + FormatNumber(currentValue) + "[-]");
    }
  }
  if (ui::Label* current = l_currentValue.get()) current->SetText(FormatNumber(currentValue));
}
