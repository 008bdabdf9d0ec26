#pragma once

#include <memory>
#include <string>

#include "foundation/ui_popup.h"

class User;
class UI_ProfileHolder;
namespace ui {
class Button;
class Label;
}  // namespace ui

namespace VIP {

// Celebrates the VIP status: the user's profile in the VIP frame once the frame menu has
// opened, the VIP time left, a sound, then the continue button. Closing destroys it.
class VipPromotionPopup : public UIPopup {
 public:
  static constexpr int32_t kVipFrameIndex = 6;

  float endAnimationDelay = 2.0f;
  std::string audioClipName = "vip_promotion";
  float audioStartDelay = 0.2f;
  engine::Ref<ui::Label> l_expiresIn;
  engine::Ref<ui::Button> b_nextButton;
  engine::Ref<UI_ProfileHolder> profile;
  engine::Ref<Menu> FrameRewardMenu;

  void Start() override;
  void Open() override;
  void Close() override;
  void PlaySoundEffect();
  void EnableClickHereToContinue();
  // The local user's name, photo and avatar in the VIP frame; the other looks at their
  // defaults and no badge.
  static std::shared_ptr<User> CloneLocalUser();

 private:
  void ShowProfile();
  void ShowExpiry();
};

}  // namespace VIP
