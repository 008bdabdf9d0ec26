#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "foundation/menu.h"
#include "store/ui_virtual_entity.h"

namespace ui {
class Button;
}

namespace VIP {

// What a VIP feature is and the way to the store's VIP tab.
class VipInfoMenu : public Menu {
 public:
  static constexpr int32_t kVipStoreTab = 10;

  engine::Ref<ui::Button> b_goToStore;

  void Start() override;
  void Open() override;
  void GoToStore();
  // The store is reachable: the top layer is there and the user is not inside a room.
  static bool CanGoToStore();
};

// Unlocks a VIP feature once by a rewarded advertisement, or leads to the store.
class VipAdUnlockMenu : public Menu {
 public:
  std::string vipAdId = "vipUnlock";
  engine::Ref<ui::Button> b_goToStore;
  engine::Ref<ui::Button> b_watchAd;
  engine::Event<> onAdLoaded;
  std::vector<std::function<void()>> adActions;

  void Start() override;
  void Open(std::vector<std::function<void()>> actions);
  using Menu::Open;
  void GoToStore();
  void WatchAd();
  bool IsWatching() const { return _watching; }

 private:
  bool _watching = false;
};

// The lock on a feature reserved to VIP users: it offers the one-time unlock while the
// advertisement has uses and the feature has something to do, else the VIP information.
class UI_VipLock : public engine::Component {
 public:
  engine::Ref<ui::Button> b_openVipMenu;
  engine::Ref<ui::Button> b_openWatchAdMenu;
  std::vector<std::function<void()>> adActions;
  engine::Ref<VipInfoMenu> privilagesMenu;
  engine::Ref<VipAdUnlockMenu> adUnlockMenu;

  void Start() override;
  void OnEnable() override;
  void UpdateUI();
};

// After the VIP good is bought in the store: the VIP look is worn and the promotion shows.
class UI_VipBuyFeedback : public engine::Component, public IPostBuyVirtualEntity {
 public:
  void OnBuyVirtualItem(const std::shared_ptr<VirtualEntity>& item,
                        const std::string& itemUserId) override;
};

}  // namespace VIP
