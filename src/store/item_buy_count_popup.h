#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/ui_popup.h"
#include "store/cost.h"

class UI_BuyButton_Legacy;
class VGoodEntity;
namespace ui {
class Button;
}

// Asks how many units of a good to buy; the price shown follows the count.
class ItemBuyCountPopup : public UIPopup {
 public:
  static constexpr int32_t INC_AMOUNT = 1;

  engine::Ref<ui::Button> b_increment;
  engine::Ref<ui::Button> b_decrement;
  engine::Ref<UI_BuyButton_Legacy> b_buy;
  engine::Ref<ui::Label> l_count;
  int32_t currentCount = 1;
  std::shared_ptr<VGoodEntity> vgoodEnity;

  void Start() override;
  void Close() override;
  // Shows the popup for the good: the buy button runs `buyAction` (which buys the entity's
  // amount, the count) and then closes the popup.
  void InitPopupData(std::shared_ptr<VGoodEntity> entity, const Cost& selecedCost,
                     std::function<void()> buyAction);
  void OnClickIncrement();
  void OnClickDecrement();
  void UpdateData();

 private:
  Cost _cost;
};
