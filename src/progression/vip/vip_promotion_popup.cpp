/*
 * Plays the VIP celebration as a short timed sequence. Opening starts the frame menu, whose
 * completed opening brings in the profile, while two delayed calls play the sound and reveal the
 * continue button. That button closes the popup, which destroys its object, so the listener on the
 * frame menu goes through an engine Ref.
 */
#include "progression/vip/vip_promotion_popup.h"

#include "account/equips.h"
#include "account/inventory.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "foundation/arabic_helper.h"
#include "foundation/audio_sound_manager.h"
#include "social/profile/ui_profile_holder.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace VIP {

void VipPromotionPopup::Start() {
  UIPopup::Start();
  if (b_nextButton) {
    b_nextButton->gameObject().SetActive(false);
    b_nextButton->onClick->Set([this] { Close(); }, "Close");
  }
}

void VipPromotionPopup::Open() {
  UIPopup::Open();
  // Start hides the button too, but Open must do it again in case an earlier opening left it
  // visible.
  if (b_nextButton) b_nextButton->gameObject().SetActive(false);
  if (Menu* frameMenu = FrameRewardMenu.get()) {
    engine::Ref<VipPromotionPopup> self(this);
    // Removing first keeps a second opening from registering the listener twice. It is added
    // before the frame menu opens, so a completion raised at once is still caught.
    frameMenu->OnOpeningComplete.RemoveListenersOf(this);
    frameMenu->OnOpeningComplete.AddListener(
        this,
        [self] {
          if (VipPromotionPopup* popup = self.get()) popup->ShowProfile();
        },
        "ShowProfile");
    frameMenu->Open();
  } else {
    // Without a frame menu there is nothing to wait for, so the profile appears at once.
    ShowProfile();
  }
  ShowExpiry();
  // Both delays count from this moment, not from each other: by default the sound comes after 0.2
  // s and the button after 2 s.
  Invoke("PlaySoundEffect", audioStartDelay, [this] { PlaySoundEffect(); });
  Invoke("EnableClickHereToContinue", endAnimationDelay, [this] { EnableClickHereToContinue(); });
}

void VipPromotionPopup::Close() {
  UIPopup::Close();
  engine::Object::Destroy(&gameObject());
}

void VipPromotionPopup::PlaySoundEffect() {
  AudioSoundManager::PlaySFX(audioClipName);
}

void VipPromotionPopup::EnableClickHereToContinue() {
  if (b_nextButton) b_nextButton->gameObject().SetActive(true);
}

void VipPromotionPopup::ShowProfile() {
  if (UI_ProfileHolder* holder = profile.get()) holder->UpdateUser(CloneLocalUser(), true, 0);
}

void VipPromotionPopup::ShowExpiry() {
  ui::Label* label = l_expiresIn.get();
  if (!label) return;
  const auto& user = LocalUserLoader::User;
  // Without the VIP good there is no time to show.
  const bool owned = user && user->Inventory && user->Inventory->OwnsAny(Inventory::kVipTicketId);
  label->gameObject().SetActive(owned);
  // Ownership implies a user with an inventory, so the pointers need no second test.
  if (owned) ArabicHelper::AssignExpiryDateLabel(user->Inventory->GetTimeLeftTilVIP(), label);
}

// The holder gets a separate User, so the VIP frame is not written to the real one. Without a
// local user the copy has empty texts, no picture and avatar 0.
std::shared_ptr<User> VipPromotionPopup::CloneLocalUser() {
  const auto& me = LocalUserLoader::User;
  // The summary constructor leaves card back, room background and chat bubble at 0 and
  // the badge at -1.
  return std::make_shared<User>(me ? me->ID : std::string(), me ? me->Name : std::string(),
                                me ? me->ProfilePic : nullptr,
                                me && me->Equips ? me->Equips->AvatarIndex : 0, kVipFrameIndex);
}

}  // namespace VIP
