/*
 * Shows a cost on the label and binds the buy action to the button; UpdatePriceText later
 * overwrites the label alone, leaving the stored cost unchanged.
 */
#include "store/ui_buy_button_legacy.h"

#include <cmath>
#include <cstdio>

#include "ui/controls.h"
#include "ui/widget.h"

void UI_BuyButton_Legacy::UpdateData(const Cost& newCost, std::function<void()> buyAction) {
  cost = newCost;
  if (priceLabel) priceLabel->SetText(PriceText(cost));
  if (button) button->onClick->Set(std::move(buyAction), "Buy");
}

std::string UI_BuyButton_Legacy::PriceText(const Cost& shown) const {
  const double amount = shown.Money.Amount;
  std::string text;
  if (shown.Money.Currency == Currency::dollars) {
    // Cents as written, without trailing zeros ("4.99", "5", "2.5").
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.2f", amount);
    text = buffer;
    while (!text.empty() && text.back() == '0') text.pop_back();
    // 5 is printed as "5.00" and stripped to "5."; the point stops the zero loop, so 100 does not
    // become 1.
    if (!text.empty() && text.back() == '.') text.pop_back();
    return (currencyPrefix.empty() ? "$" : currencyPrefix) + text;
  }
  // Other currencies are rounded to the nearest whole number, 299.6 to 300.
  return std::to_string(static_cast<int64_t>(std::llround(amount)));
}

void UI_BuyButton_Legacy::UpdatePriceText(int64_t newPrice) {
  if (priceLabel) priceLabel->SetText(std::to_string(newPrice));
}
