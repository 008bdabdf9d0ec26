#include "social/profile/ui_profile_holder.h"

#include <cstdio>

#include <algorithm>

#include "account/equips.h"
#include "account/local_user_loader.h"
#include "account/statistics.h"
#include "account/user.h"
#include "foundation/arabic_fixer.h"
#include "foundation/arabic_helper.h"
#include "progression/experience/experience_manager.h"
#include "social/profile/profile_manager.h"
#include "social/profile/ui_avatar_and_picture_with_frame.h"
#include "social/profile/ui_display_name_effect.h"
#include "social/profile/ui_prog_bar_with_value.h"
#include "social/profile/ui_user_status.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace {
void SetLevelText(ui::Label* label, const std::string& text) {
  if (!label) return;
  label->SetText(text);
  if (label->transform().childCount() > 0)
    if (auto* child = label->transform().GetChild(0)->gameObject().GetComponent<ui::Label>())
      child->SetText(text);
}
}  // namespace

void UI_ProfileHolder::Start() {
  if (!b_openProfile) b_openProfile = engine::Ref<ui::Button>(GetComponent<ui::Button>());
  if (b_openProfile)
    b_openProfile->onClick->Add(
        this, [this] { OpenProfile(); }, "OpenProfile");
}

void UI_ProfileHolder::OpenProfile() {
  std::shared_ptr<User> user = profileUser;
  if (!user || user->ID.empty()) user = LocalUserLoader::User;
  auto* profiles = Social::ProfileManager::Instance();
  if (!user || !profiles) return;
  engine::Ref<UI_ProfileHolder> self(this);
  profiles->Req_LoadProfile(
      isMine, user->ID, user->AIType,
      [self](const CustomDelegates::ErrorResult& error, std::shared_ptr<User> loaded) {
        // On an error the holder stays as it was.
        if (error || !loaded) return;
        if (auto* manager = Social::ProfileManager::Instance())
          manager->LastProfileOpenedUser = loaded;
        if (!self) return;
        self->isMine = LocalUserLoader::User && loaded->ID == LocalUserLoader::User->ID;
        self->UpdateUser(loaded, true, 0);
      });
}

void UI_ProfileHolder::UpdateUser(std::shared_ptr<User> user, bool updateAvatar,
                                  int32_t delayRangeMax) {
  profileUser = std::move(user);
  UpdateUI(updateAvatar, delayRangeMax);
}

void UI_ProfileHolder::UpdateUI(bool updateAvatar, int32_t delayRangeMax) {
  if (!profileUser) {
    ResetProfile("");
    return;
  }
  const User& user = *profileUser;
  if (auto* button = b_openProfile.get()) button->gameObject().SetActive(true);
  if (auto* picture = uiAvatarAndPictureWithFrame.get())
    picture->UpdateData(profileUser, updateAvatar, true, delayRangeMax);
  if (!user.Name.empty()) {
    if (ui::Label* name = l_playerName.get()) {
      if (user.Name.find(kBotNameKey) != std::string::npos) {
        ArabicHelper::AssignKeyToLabel(name, user.Name);
      } else {
        ArabicHelper::DisableLocalizatioTerm(name);
        name->SetText(ArabicFixer::Fix(user.Name));
      }
    }
    if (auto* effect = uiDisplayNameEffect.get())
      effect->UpdateDisplayName(user.Equips ? user.Equips->NameEffectIndex : 0, user.Name);
  }
  if (ui::Label* code = l_shortCode.get()) code->SetText(user.ShortCode);
  SetLevelText(l_expLevel.get(), std::to_string(user.Level));
  if (auto* bar = cmp_progBar.get()) {
    // Experience within the level: from what the level needed to what the next one needs.
    const int32_t base = ExperienceManager::ExpNeededForLevel(user.Level);
    const int32_t next = ExperienceManager::ExpNeededForLevel(user.Level + 1);
    const int32_t exp = user.Stats ? user.Stats->ExpPoints : 0;
    bar->UpdateText(float(exp), float(next));
    if (bar->pb_bar && next > base)
      bar->pb_bar->SetValue(std::clamp(float(exp - base) / float(next - base), 0.0f, 1.0f));
  }
  if (auto* status = uiStatus.get()) {
    status->UpdateData(user.Status);
    for (const auto& widget : coloredAsStatus)
      if (auto* w = widget.get()) w->color = status->Color();
  }
  if (ui::Sprite* badge = s_badge.get()) {
    const int32_t index = user.Equips ? user.Equips->BadgeIndex : -1;
    badge->gameObject().SetActive(index != -1);
    if (index != -1) {
      char digits[16];
      std::snprintf(digits, sizeof digits, "%02d", static_cast<int>(index));
      badge->spriteName = std::string("badge_") + digits;
    }
  }
}

void UI_ProfileHolder::ResetProfile(const std::string& placeHolderName) {
  if (auto* picture = uiAvatarAndPictureWithFrame.get()) picture->ResetData();
  if (auto* button = b_openProfile.get()) button->gameObject().SetActive(false);
  if (ui::Label* name = l_playerName.get()) {
    ArabicHelper::DisableLocalizatioTerm(name);
    name->SetText(placeHolderName);
  }
  if (ui::Label* code = l_shortCode.get()) code->SetText("");
  SetLevelText(l_expLevel.get(), "0");
}
