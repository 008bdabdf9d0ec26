/*
 * Connects two popups to the stored preferences in SettingsManager. In the settings popup every
 * switch saves at once: a handler reads the switches, passes them to the manager, and for sound
 * then refreshes both pairs of switches from what the manager holds. The account buttons only open
 * other menus or ask the loader to log out. The training popup instead works on a copy,
 * `_settings`, read in Open, and writes to the manager only when the save button is pressed.
 */
#include "foundation/settings_popups.h"

#include "account/account_menus.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "engine/game_object.h"
#include "foundation/menus_ref_cache.h"
#include "foundation/one_time_popups.h"
#include "foundation/tween_widgets.h"
#include "match/rooms_menus.h"
#include "social/profile/ui_profile_holder.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/tweener.h"

namespace {

// Shows or hides the row object an account button sits in.
void ShowRow(const engine::Ref<ui::Button>& button, bool show) {
  if (!button) return;
  // A button without a parent is switched itself; otherwise its whole row goes, including whatever
  // else sits in it.
  engine::Transform* row = button->transform().parent();
  (row ? row->gameObject() : button->gameObject()).SetActive(show);
}

void Bind(const engine::Ref<ui::Toggle>& toggle, SettingsPopup* popup, void (SettingsPopup::*fn)(),
          const char* name) {
  if (toggle)
    toggle->onChange->Add(
        popup, [popup, fn] { (popup->*fn)(); }, name);
}

void Bind(const engine::Ref<ui::Button>& button, SettingsPopup* popup, void (SettingsPopup::*fn)(),
          const char* name) {
  if (button)
    button->onClick->Add(
        popup, [popup, fn] { (popup->*fn)(); }, name);
}

// The false keeps the toggle from reporting the change. The sound handlers end by refreshing the
// switches, so a reported change would lead straight back into them.
void SetQuietly(const engine::Ref<ui::Toggle>& toggle, bool on) {
  if (toggle) toggle->Set(on, false);
}

// A missing toggle reads as off, and the handlers store it as off.
bool IsOn(const engine::Ref<ui::Toggle>& toggle) {
  return toggle && toggle->value();
}

}  // namespace

// ---------------------------------------------------------------- settings popup

void SettingsPopup::Start() {
  if (b_exit) b_exit->gameObject().SetActive(false);
  Bind(tog_sfx, this, &SettingsPopup::OnClickSoundSetting, "OnClickSoundSetting");
  Bind(tog_music, this, &SettingsPopup::OnClickSoundSetting, "OnClickSoundSetting");
  Bind(tog_cardPlay, this, &SettingsPopup::OnClickCardPlay, "OnClickCardPlay");
  Bind(tog_viberate, this, &SettingsPopup::OnClickViberate, "OnClickViberate");
  Bind(tog_quickAccessSfx, this, &SettingsPopup::OnClickQuickAccessSoundSetting,
       "OnClickQuickAccessSoundSetting");
  Bind(tog_quickAccessMusic, this, &SettingsPopup::OnClickQuickAccessSoundSetting,
       "OnClickQuickAccessSoundSetting");
  Bind(b_contentPolicy, this, &SettingsPopup::OnClickUserPolicy, "OnClickUserPolicy");
  // Bound only as a pair, the same condition under which Open chooses between the two rows.
  if (b_logIn && b_logOut) {
    Bind(b_logOut, this, &SettingsPopup::OnClickLogOut, "OnClickLogOut");
    Bind(b_logIn, this, &SettingsPopup::OnClickLogIn, "OnClickLogIn");
  }
  Bind(b_linkAccount, this, &SettingsPopup::OnclickLinkAccount, "OnclickLinkAccount");
  if (b_exit)
    b_exit->onClick->Add(
        this, [this] { Close(); }, "Close");
  // Gives the sound switches their state before the first Open; card play and vibration are read
  // only in Open.
  UpdateSoundsButtonsStates();
}

// Both pairs are filled from the same two flags, so whichever pair was tapped, the other follows.
// Without a manager the switches stay as they are.
void SettingsPopup::UpdateSoundsButtonsStates() {
  SettingsManager* settings = SettingsManager::Instance();
  if (!settings) return;
  SetQuietly(tog_sfx, settings->Settings().sfxEnabled);
  SetQuietly(tog_quickAccessSfx, settings->Settings().sfxEnabled);
  SetQuietly(tog_music, settings->Settings().musicEnabled);
  SetQuietly(tog_quickAccessMusic, settings->Settings().musicEnabled);
}

void SettingsPopup::Open() {
  _shown = true;
  gameObject().SetActive(true);
  // The slide moves it into sight; the menu's start left it faded out, which would keep
  // it unseen and its buttons out of reach of touches.
  SetOwnAlpha(1);
  if (b_exit) b_exit->gameObject().SetActive(true);
  if (cmp_RightAnim) cmp_RightAnim->AnimateToggle(true);
  UpdateSoundsButtonsStates();
  if (SettingsManager* settings = SettingsManager::Instance()) {
    // On means Tabbing and off means Dragging; OnClickCardPlay uses the same mapping in reverse,
    // so the two must change together.
    SetQuietly(tog_cardPlay,
               settings->Settings().cardPlayController == CardPlayController::Tabbing);
    SetQuietly(tog_viberate, settings->Settings().viberationEnabled);
  }
  if (b_logIn && b_logOut) {
    const auto& user = LocalUserLoader::User;
    // No loaded user counts as a guest, so the log-in and link rows show and the log-out row is
    // hidden.
    const bool guest = !user || user->IsGuest();
    ShowRow(b_logIn, guest);
    ShowRow(b_linkAccount, guest);
    ShowRow(b_logOut, !guest);
  }
  // Runs after the rows are switched, so that the grid arranges the new set of rows.
  if (g_settingsBtns) g_settingsBtns->Reposition();
}

// The object stays active so that the slide out can be seen; only the exit button disappears at
// once.
void SettingsPopup::Close() {
  _shown = false;
  if (cmp_RightAnim) cmp_RightAnim->AnimateToggle(false);
  if (b_exit) b_exit->gameObject().SetActive(false);
}

void SettingsPopup::OnClickSoundSetting() {
  if (SettingsManager* settings = SettingsManager::Instance())
    settings->UpdateSoundSettings(IsOn(tog_sfx), IsOn(tog_music));
  UpdateSoundsButtonsStates();
}

// Must read the quick pair: at this moment the main pair still holds the values from before the
// tap.
void SettingsPopup::OnClickQuickAccessSoundSetting() {
  if (SettingsManager* settings = SettingsManager::Instance())
    settings->UpdateSoundSettings(IsOn(tog_quickAccessSfx), IsOn(tog_quickAccessMusic));
  UpdateSoundsButtonsStates();
}

void SettingsPopup::OnClickCardPlay() {
  if (SettingsManager* settings = SettingsManager::Instance())
    settings->UpdateCardPlaySetting(IsOn(tog_cardPlay) ? CardPlayController::Tabbing
                                                       : CardPlayController::Dragging);
}

void SettingsPopup::OnClickViberate() {
  if (SettingsManager* settings = SettingsManager::Instance())
    settings->UpdateViberateSetting(IsOn(tog_viberate));
}

void SettingsPopup::OnClickLogIn() {
  if (auto* login = MenusRefCache::GetMenu<LoginMenu>()) login->Open();
}

void SettingsPopup::OnclickLinkAccount() {
  if (auto* signup = MenusRefCache::GetMenu<SignupMenu>()) signup->Open();
}

void SettingsPopup::OnClickLogOut() {
  if (LocalUserLoader* loader = LocalUserLoader::Instance()) loader->Req_Logout();
}

void SettingsPopup::OnClickUserPolicy() {
  if (OneTimeMessageMenu* policy = OneTimeMessageMenu::UserPolicy()) policy->Open();
}

// ---------------------------------------------------------------- training settings

void TrainingsSettingsPopup::Start() {
  if (b_save)
    b_save->onClick->Add(
        this, [this] { OnClickSave(); }, "OnClickSave");
}

// The saved values are fetched first because UpdateUI shows `_settings`. Without a manager the
// copy keeps its earlier values, at first a speed of 10 and background 0.
void TrainingsSettingsPopup::Open() {
  if (SettingsManager* settings = SettingsManager::Instance())
    _settings = settings->GetTrainingSettings();
  Menu::Open();
  UpdateUI();
}

void TrainingsSettingsPopup::UpdateUI() {
  const auto& user = LocalUserLoader::User;
  if (playerSeat && user) playerSeat->UpdateUser(user, true, 0);
  if (cmp_playSpeed) cmp_playSpeed->SetSpeed(_settings.playSpeed);
  if (cmp_bgsOptions)
    cmp_bgsOptions->UpdateUI(user ? user->Inventory.get() : nullptr, _settings.backgroundIndex);
}

// The controls hold the user's choice, `_settings` only what was loaded. A missing control falls
// back to the loaded value, so a speed of 10 is saved again as 10. Free play is always saved as
// false here, and the popup closes even when there is no manager to save to.
void TrainingsSettingsPopup::OnClickSave() {
  if (SettingsManager* settings = SettingsManager::Instance()) {
    const int32_t speed = cmp_playSpeed ? cmp_playSpeed->playSpeed : _settings.playSpeed;
    const int32_t background =
        cmp_bgsOptions ? cmp_bgsOptions->SelectedRoomBgIndex() : _settings.backgroundIndex;
    settings->SaveTrainingSettings(speed, background, false);
  }
  Close();
}
