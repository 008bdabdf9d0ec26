/*
 * Handles what a user meets around a VIP feature: the lock on it, the menu explaining it, the
 * one-time unlock by advertisement, and the reaction to buying VIP. The lock holds the feature's
 * actions and passes them to the unlock menu, which runs them after a complete view. Both menus
 * can lead to the VIP tab of the store instead. The lock's choice and the unlock menu's button
 * rest on the same check of the advertisement's remaining uses.
 */
#include "progression/vip/vip_perks.h"

#include "account/equips.h"
#include "account/inventory.h"
#include "account/local_user_loader.h"
#include "account/misc_data.h"
#include "account/user.h"
#include "engine/engine.h"
#include "foundation/home_menu.h"
#include "foundation/popups_manager.h"
#include "match/rooms_menus.h"
#include "store/ads/ads_data_set.h"
#include "store/ads/ads_rewarder.h"
#include "store/virtual_entity.h"
#include "ui/controls.h"

namespace VIP {

namespace {

// False while the user or the ad data is not loaded, so nothing is offered before its uses are
// known.
bool AdHasUses(const std::string& adId) {
  const auto& user = LocalUserLoader::User;
  return user && user->MiscData && user->MiscData->AdsDataSet &&
         user->MiscData->AdsDataSet->CanUseAd(adId);
}

void OpenVipStore() {
  if (auto* layer = StaticLayerMenu::Current())
    layer->ClickStoreAndOpenCateg(VipInfoMenu::kVipStoreTab);
}

}  // namespace

// ---- information

bool VipInfoMenu::CanGoToStore() {
  // Without a rooms menu in the scene the user counts as outside a room.
  if (!StaticLayerMenu::Current()) return false;
  auto* rooms = engine::FindObjectOfType<RoomsMenu>();
  return !rooms || !rooms->IsOpen;
}

void VipInfoMenu::Start() {
  if (b_goToStore) b_goToStore->onClick->Set([this] { GoToStore(); }, "GoToStore");
}

void VipInfoMenu::Open() {
  Menu::Open();
  if (b_goToStore) b_goToStore->SetIsEnabled(CanGoToStore());
}

void VipInfoMenu::GoToStore() {
  OpenVipStore();
}

// ---- one-time unlock

void VipAdUnlockMenu::Start() {
  if (b_goToStore) b_goToStore->onClick->Set([this] { GoToStore(); }, "GoToStore");
  if (b_watchAd) b_watchAd->onClick->Set([this] { WatchAd(); }, "WatchAd");
}

// The actions replace those of the previous opening, so one menu can serve several locks in turn.
void VipAdUnlockMenu::Open(std::vector<std::function<void()>> actions) {
  Menu::Open();
  if (b_watchAd) b_watchAd->SetIsEnabled(AdHasUses(vipAdId));
  adActions = std::move(actions);
  if (b_goToStore) b_goToStore->SetIsEnabled(VipInfoMenu::CanGoToStore());
}

void VipAdUnlockMenu::GoToStore() {
  Close();
  OpenVipStore();
}

// The flag is held from the click until the advertisement ends, which keeps a double click from
// claiming twice.
void VipAdUnlockMenu::WatchAd() {
  if (_watching) return;
  _watching = true;
  if (auto* popups = PopupsManager::Instance()) popups->ShowSimpleLoading(onAdLoaded);
  engine::Ref<VipAdUnlockMenu> self(this);
  // The unlock is claimed first; whatever the answer, the advertisement follows.
  Ads::AdsRequests::BCReq_ClaimAdReward(vipAdId, [self](const CustomDelegates::ErrorResult&) {
    VipAdUnlockMenu* menu = self.get();
    auto* rewarder = Ads::AdsRewarder::Instance();
    // If the menu was destroyed while the claim ran, no advertisement is loaded.
    if (!menu) return;
    if (!rewarder) {
      // With no rewarder no completion event will come, so the flag is released here; otherwise
      // later clicks would be ignored.
      menu->_watching = false;
      menu->onAdLoaded.Invoke();
      return;
    }
    rewarder->OnAdsShowCompleted.AddListener(
        menu,
        [self](bool completed) {
          VipAdUnlockMenu* m = self.get();
          if (!m) return;
          // Released before the early return, so an advertisement closed too soon can be tried
          // again, with the menu still open.
          m->_watching = false;
          m->onAdLoaded.Invoke();
          if (!completed) return;
          // The loop runs over a copy, because an action may reopen this menu and replace
          // adActions, which would invalidate the iteration.
          const auto actions = m->adActions;
          for (const auto& action : actions)
            if (action) action();
          m->Close();
        },
        "OnAdCompleted");
    rewarder->LoadRewardingAd();
  });
}

// ---- the lock

void UI_VipLock::Start() {
  if (b_openVipMenu)
    b_openVipMenu->onClick->Set(
        [this] {
          // Looked up at the first click and then kept; a reference set beforehand is used as it
          // is.
          if (!privilagesMenu) privilagesMenu = engine::FindObjectOfType<VipInfoMenu>(true);
          if (privilagesMenu) privilagesMenu->Open();
        },
        "OpenVipMenu");
  if (b_openWatchAdMenu)
    b_openWatchAdMenu->onClick->Set(
        [this] {
          if (!adUnlockMenu) adUnlockMenu = engine::FindObjectOfType<VipAdUnlockMenu>(true);
          if (adUnlockMenu) adUnlockMenu->Open(adActions);
        },
        "OpenWatchAdMenu");
  UpdateUI();
}

// The check is repeated at each enabling, since the uses left may have changed while the lock was
// hidden.
void UI_VipLock::OnEnable() {
  UpdateUI();
}

void UI_VipLock::UpdateUI() {
  // This id has to match the vipAdId of the unlock menu, or the lock would check another
  // advertisement than the one played.
  const bool unlockable = !adActions.empty() && AdHasUses("vipUnlock");
  // The button's parent is switched, so whatever surrounds the button goes with it; a button
  // without a parent is switched itself. The two buttons need separate parents: with a shared one
  // the second call would undo the first.
  auto parentOf = [](ui::Button* b) -> engine::GameObject* {
    if (!b) return nullptr;
    engine::Transform* parent = b->transform().parent();
    return parent ? &parent->gameObject() : &b->gameObject();
  };
  if (engine::GameObject* ad = parentOf(b_openWatchAdMenu.get())) ad->SetActive(unlockable);
  if (engine::GameObject* info = parentOf(b_openVipMenu.get())) info->SetActive(!unlockable);
}

// ---- after buying VIP

void UI_VipBuyFeedback::OnBuyVirtualItem(const std::shared_ptr<VirtualEntity>& item,
                                         const std::string&) {
  // The ID tells the VIP good from other purchases, which are passed over like a null item.
  if (!item || item->ID != Inventory::kVipTicketId) return;
  const auto& user = LocalUserLoader::User;
  if (user && user->Equips) user->Equips->ForceEquipVIPStuff();
  if (auto* popups = PopupsManager::Instance()) popups->ShowVipPromotion();
}

}  // namespace VIP
