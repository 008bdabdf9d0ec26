/*
 * Lets the user pick a count for a good and keeps the entity's Amount, the price text and the
 * count label in step with it. Each change of the count must be followed by UpdateData, which
 * writes all three; the buy action then finds the count in the entity.
 */
#include "store/item_buy_count_popup.h"

#include <cmath>
#include <string>

#include "progression/vgood_entity.h"
#include "store/ui_buy_button_legacy.h"
#include "store/vgood.h"
#include "ui/controls.h"
#include "ui/widget.h"

void ItemBuyCountPopup::Start() {
  if (b_increment) b_increment->onClick->Set([this] { OnClickIncrement(); }, "Increment");
  if (b_decrement) b_decrement->onClick->Set([this] { OnClickDecrement(); }, "Decrement");
}

void ItemBuyCountPopup::InitPopupData(std::shared_ptr<VGoodEntity> entity, const Cost& selecedCost,
                                      std::function<void()> buyAction) {
  ResetUIContent();
  currentCount = 1;
  vgoodEnity = std::move(entity);
  _cost = selecedCost;
  edOnClickCancel->Add([this] { Close(); }, "Close");
  if (b_buy) {
    b_buy->UpdateData(_cost, std::move(buyAction));
    if (b_buy->button) b_buy->button->onClick->Add([this] { Close(); }, "Close");
  }
  UpdateData();
  Display(0);
}

void ItemBuyCountPopup::UpdateData() {
  // Close resets the count without coming through here, so the entity keeps the amount that was
  // bought.
  if (vgoodEnity) vgoodEnity->Amount = currentCount;
  if (b_buy && vgoodEnity && vgoodEnity->VGoodDef && vgoodEnity->VGoodDef->PurchasePrice &&
      !vgoodEnity->VGoodDef->PurchasePrice->Costs.empty()) {
    const double unit = vgoodEnity->VGoodDef->PurchasePrice->Costs.front()->Money.Amount;
    // A unit price of 250 and a count of 3 show 750. A fraction is rounded to the nearest whole
    // number, halves upward for prices: 2.5 times 3 shows 8.
    b_buy->UpdatePriceText(static_cast<int64_t>(std::llround(unit * currentCount)));
  }
  if (l_count) l_count->SetText(std::to_string(currentCount));
}

void ItemBuyCountPopup::OnClickIncrement() {
  // The back end takes at most 10000 units in one purchase.
  if (currentCount < 10000) currentCount += INC_AMOUNT;
  UpdateData();
}

void ItemBuyCountPopup::OnClickDecrement() {
  // At a count of 1 the step would give 0, and the maximum brings it back to 1.
  currentCount = std::max<int32_t>(1, currentCount - INC_AMOUNT);
  UpdateData();
}

void ItemBuyCountPopup::Close() {
  currentCount = 1;
  UIPopup::Close();
}
