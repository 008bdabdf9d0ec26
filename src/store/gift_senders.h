#pragma once

#include <memory>
#include <string>

#include "engine/event.h"
#include "engine/game_object.h"
#include "social/stickers/from_user_to_user_data.h"
#include "store/ui_virtual_entity.h"

namespace BrainCloud {
class Client;
}

// On another user's profile, the gift and sticker views carry one of these in their post-buy
// list: once the purchase has given the bought item's user item id, it asks the newer back
// end to deliver that item to the profile's owner. The back end moves the item and tells the
// receiver; a refused send (an unknown or deleted receiver) leaves the item with the sender
// and shows nothing. Before the purchase they ask the back end whether the receiver can be
// given anything, so that a gift to an unknown or deleted user is not paid for at all.
class GiftSender : public engine::Component,
                   public IPostBuyVirtualEntity,
                   public IPreBuyVirtualEntity {
 public:
  static constexpr const char* kSendGiftScript = "root/events/profile/profile_sendGift";
  static constexpr const char* kCheckReceiverScript = "root/events/profile/profile_checkReceiver";

  // The gift plays the VIP gift display.
  bool isVipGift = false;

  // A gift was delivered: the profile closes and the (VIP) gift display shows it.
  static inline engine::Event<const FromUserToUserData&, bool> OnGiftSent;

  void Start() override;
  void OnBuyVirtualItem(const std::shared_ptr<VirtualEntity>& item,
                        const std::string& itemUserId) override;
  void BeforeBuyVirtualItem(const std::shared_ptr<VirtualEntity>& item,
                            std::function<void(bool proceed)> done) override;

 protected:
  static inline std::shared_ptr<BrainCloud::Client> _bc;
};

class StickerSender : public engine::Component,
                      public IPostBuyVirtualEntity,
                      public IPreBuyVirtualEntity {
 public:
  static constexpr const char* kSendStickerScript = "root/events/profile/profile_sendSticker";

  // A sticker was delivered: the profile closes and the stickers displayer shows it.
  static inline StickerDataEvent OnStickerSent;

  void Start() override;
  void OnBuyVirtualItem(const std::shared_ptr<VirtualEntity>& item,
                        const std::string& itemUserId) override;
  void BeforeBuyVirtualItem(const std::shared_ptr<VirtualEntity>& item,
                            std::function<void(bool proceed)> done) override;

 private:
  static inline std::shared_ptr<BrainCloud::Client> _bc;
};
