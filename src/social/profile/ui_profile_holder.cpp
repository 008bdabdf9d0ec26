/*
 * Fills the compact view of a user and loads that user's profile on a click. UpdateUser stores the
 * user and UpdateUI redraws from it, or clears the view when there is none. OpenProfile sends its
 * answer back through UpdateUser. Badge content is loaded by a separate task that can finish after
 * a later redraw, so _srBadgeName holds the badge wanted last and LoadBadge compares against it
 * before drawing.
 */
#include "social/profile/ui_profile_holder.h"

#include <cstdio>

#include <algorithm>

#include "account/equips.h"
#include "account/local_user_loader.h"
#include "account/statistics.h"
#include "account/user.h"
#include "engine/engine.h"
#include "foundation/arabic_fixer.h"
#include "foundation/arabic_helper.h"
#include "foundation/asset_types.h"
#include "foundation/assets_downloader.h"
#include "foundation/popups_manager.h"
#include "progression/experience/experience_manager.h"
#include "social/profile/profile_manager.h"
#include "social/profile/ui_avatar_and_picture_with_frame.h"
#include "social/profile/ui_display_name_effect.h"
#include "social/profile/ui_level_exp_bar.h"
#include "social/profile/ui_prog_bar_with_value.h"
#include "social/profile/ui_user_status.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace {
// Writes the same text to the label and to the label on its first child, if there is one, so the
// two do not drift apart.
void SetLevelText(ui::Label* label, const std::string& text) {
  if (!label) return;
  label->SetText(text);
  if (label->transform().childCount() > 0)
    if (auto* child = label->transform().GetChild(0)->gameObject().GetComponent<ui::Label>())
      child->SetText(text);
}
}  // namespace

void UI_ProfileHolder::Start() {
  // A button assigned beforehand is kept; otherwise the one on this object is used, if any.
  if (!b_openProfile) b_openProfile = engine::Ref<ui::Button>(GetComponent<ui::Button>());
  if (b_openProfile)
    b_openProfile->onClick->Add(
        this, [this] { OpenProfile(); }, "OpenProfile");
}

void UI_ProfileHolder::OpenProfile() {
  std::shared_ptr<User> user = profileUser;
  // A user with an empty id cannot be asked for, so it counts as none and the local user is
  // loaded.
  if (!user || user->ID.empty()) user = LocalUserLoader::User;
  auto* profiles = Social::ProfileManager::Instance();
  if (!user || !profiles) return;
  engine::Ref<UI_ProfileHolder> self(this);
  profiles->Req_LoadProfile(
      isMine, user->ID, user->AIType,
      [self](const CustomDelegates::ErrorResult& error, std::shared_ptr<User> loaded) {
        // On an error the holder stays as it was and the user may ask again.
        if (error || !loaded) {
          auto* popups = PopupsManager::Instance();
          if (!popups) return;
          // An answer with neither an error nor a user is reported as a general error, so the
          // retry is offered in that case too.
          popups->ShowError(error ? error : Error(ErrorType::VantrelError, 0), 0, "CMN_RETRY",
                            [self] {
                              if (self) self->OpenProfile();
                            });
          return;
        }
        // Recorded before the check on the holder, so the opened profile is known to the manager
        // even if this holder is gone.
        if (auto* manager = Social::ProfileManager::Instance())
          manager->LastProfileOpenedUser = loaded;
        if (!self) return;
        // Worked out again from the ids, because an empty holder loads the local user whatever the
        // flag said. The next request passes the flag on.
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
      // A name containing the bot key, at any position, is handed over as a localization key.
      // Other names are literal text, so the label's localization is switched off before they are
      // written.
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
  // Experience within the level: from what the level needed to what the next one needs.
  if (auto* bar = cmp_progBar.get()) UI_LevelExpBar::FillExpBar(*bar, user);
  if (auto* status = uiStatus.get()) {
    // The status goes in first, because Color() reads the one stored by this call.
    status->UpdateData(user.Status);
    for (const auto& widget : coloredAsStatus)
      if (auto* w = widget.get()) w->color = status->Color();
  }
  const int32_t badgeIndex = user.Equips ? user.Equips->BadgeIndex : -1;
  std::string badgeName;
  // Index 5 gives "badge_05"; -1, also used for a user without equips, hides both badge sprites.
  if (badgeIndex != -1) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", static_cast<int>(badgeIndex));
    badgeName = std::string("badge_") + digits;
  }
  if (ui::Sprite* badge = s_badge.get()) {
    badge->gameObject().SetActive(badgeIndex != -1);
    if (badgeIndex != -1) badge->spriteName = badgeName;
  }
  if (ui::Sprite* badge = sr_badge.get()) {
    badge->gameObject().SetActive(badgeIndex != -1);
    // Set before the load starts, and to an empty name when there is no badge, so that a load
    // still running for an earlier badge no longer matches.
    _srBadgeName = badgeName;
    // A sprite that already carries the wanted name needs no new load.
    if (badgeIndex != -1 && badge->spriteName != badgeName)
      engine::Spawn(LoadBadge(engine::Ref<UI_ProfileHolder>(this), badgeName));
  }
}

// Static and given a Ref, since the holder may be destroyed while the load is awaited.
engine::Task<void> UI_ProfileHolder::LoadBadge(engine::Ref<UI_ProfileHolder> self,
                                               std::string name) {
  auto* downloader = AssetsLoading::AssetsDownloader::Instance();
  if (!downloader) co_return;
  std::optional<SpriteAsset> sprite =
      co_await downloader->AsyncLoadOrDownloadAssetByKeyAs<SpriteAsset>(name, false);
  UI_ProfileHolder* holder = self.get();
  // Gone meanwhile, or showing another user's badge by now.
  if (!holder || !sprite || holder->_srBadgeName != name) co_return;
  if (ui::Sprite* badge = holder->sr_badge.get()) {
    // Atlas and name change together after the load; until then the sprite keeps its earlier art.
    badge->atlas = sprite->atlas;
    badge->spriteName = sprite->name;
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
  if (auto* bar = cmp_progBar.get())
    bar->UpdateValue(0, float(ExperienceManager::ExpNeededForLevel(1)), true);
  if (ui::Sprite* badge = s_badge.get()) badge->gameObject().SetActive(false);
  if (ui::Sprite* badge = sr_badge.get()) badge->gameObject().SetActive(false);
}
