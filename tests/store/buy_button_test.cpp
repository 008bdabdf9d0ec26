/*
 * Builds a legacy buy button with its price label for each cost in a table, then checks the text
 * it shows, that one tap runs the callback once, and that the price can be replaced afterwards.
 */
#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "store/cost.h"
#include "store/ui_buy_button_legacy.h"
#include "support/engine_fixture.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/widget.h"

namespace {

class BuyButtonTest : public testing_support::EngineTest {};

TEST_F(BuyButtonTest, ThePriceShowsWholeGameCurrencyAndDollarsWithTheirCents) {
  struct Case {
    Currency currency;
    double amount;
    const char* prefix;
    const char* shown;
  };
  // Without a prefix dollars get "$", and a given prefix replaces that sign. Coins and gems ignore
  // the prefix, so 2500 gems with "$" still read "2500".
  const Case cases[] = {
      {Currency::dollars, 4.99, "", "$4.99"}, {Currency::dollars, 5, "", "$5"},
      {Currency::dollars, 2.5, "", "$2.5"},   {Currency::dollars, 4.99, "USD ", "USD 4.99"},
      {Currency::coins, 150, "", "150"},      {Currency::gems, 2500, "$", "2500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    engine::GameObject* g = engine::GameObject::Create("Buy");
    auto* button = g->AddComponent<UI_BuyButton_Legacy>();
    button->button = g->AddComponent<ui::Button>();
    button->priceLabel =
        engine::GameObject::Create("Price", &g->transform())->AddComponent<ui::Label>();
    button->currencyPrefix = c.prefix;
    int clicks = 0;
    button->UpdateData(Cost(MoneyEntity(c.currency, c.amount), CostType::original, std::nullopt),
                       [&] { ++clicks; });
    EXPECT_EQ(button->priceLabel->text, c.shown);
    ui::Tap(button->button.get());
    Frames(2);
    EXPECT_EQ(clicks, 1);
    // A direct price update writes the bare number, even on a button that showed dollars before.
    button->UpdatePriceText(450);
    EXPECT_EQ(button->priceLabel->text, "450");
  }
}

}  // namespace
