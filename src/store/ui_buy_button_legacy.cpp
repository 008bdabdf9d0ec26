#include "store/ui_buy_button_legacy.h"

#include <cmath>

#include "ui/controls.h"
#include "ui/widget.h"

void UI_BuyButton_Legacy::UpdateData(const Cost& newCost, std::function<void()> buyAction) {
  cost = newCost;
  std::string text = std::to_string(static_cast<int64_t>(std::llround(cost.Money.Amount)));
  if (cost.Money.Currency == Currency::dollars)
    text = (currencyPrefix.empty() ? "$" : currencyPrefix) + text;
  if (priceLabel) priceLabel->SetText(text);
  if (button) button->onClick->Set(std::move(buyAction), "Buy");
}
