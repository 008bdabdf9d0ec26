#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/game_object.h"
#include "store/cost.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

// The store's buy button: shows a cost and runs the buy action on a click.
class UI_BuyButton_Legacy : public engine::Component {
 public:
  engine::Ref<ui::Button> button;
  engine::Ref<ui::Label> priceLabel;
  std::string currencyPrefix;
  Cost cost;

  // Shows the cost's amount and makes a click run `buyAction` (replacing earlier actions).
  void UpdateData(const Cost& newCost, std::function<void()> buyAction);
  // Writes a whole price (a count times the unit cost) into the price label.
  void UpdatePriceText(int64_t newPrice);
  // The price as shown: whole amounts as integers, dollars with their cents ("$4.99").
  std::string PriceText(const Cost& shown) const;
};
