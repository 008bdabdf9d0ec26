#pragma once

#include "foundation/menu.h"

namespace ui {
class Button;
class InputField;
}  // namespace ui

// Claims a promo code: the back end decides and pays once per user and code; a refused
// code shows its error and the popup stays; a paid one shows the rewards, which the phone's
// copy takes when the user confirms them.
class PromoCodePopup : public Menu {
 public:
  static constexpr const char* kVipTicket = "ticket_08";

  engine::Ref<ui::InputField> tf_promoCode;
  engine::Ref<ui::Button> b_claim;

  void Awake() override;
  void OnClickClaimCode();
  // A claim sent and not yet answered.
  bool IsClaiming() const { return _claiming; }

 private:
  bool _claiming = false;
};
