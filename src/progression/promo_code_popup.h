#pragma once

#include "foundation/menu.h"

namespace ui {
class Button;
class InputField;
}  // namespace ui

// Claims a promo code: the back end decides and pays once per user and code; a refused
// code shows its error and the popup stays; a paid one shows the rewards, which the phone's
// copy takes when the user confirms them. A code that pays the VIP ticket then puts the VIP
// look on and shows the VIP promotion, as buying VIP in the store does.
class PromoCodePopup : public Menu {
 public:
  engine::Ref<ui::InputField> tf_promoCode;
  engine::Ref<ui::Button> b_claim;

  void Awake() override;
  void OnClickClaimCode();
  // A claim sent and not yet answered.
  bool IsClaiming() const { return _claiming; }

 private:
  bool _claiming = false;
};
