#pragma once

namespace devserver::cloud {
class Backend;
}

namespace devserver::scripts {

// Gifts and stickers a user bought for another user:
//   "root/events/profile/profile_sendGift" {"receiverId", "giftedItemId", "itemUserId"}
//   "root/events/profile/profile_sendSticker" {"receiverId", "stickerId", "itemUserId"}
// move one unit of the caller's owned item "itemUserId" (which must be of the named good) to
// the receiver's inventory, marked as gifted by the caller, and send the receiver the event
// "giftReceieved" (the sender's mini profile and "giftedItemId") or "stickerReceived"
// ({"stickerId", "senderData", "receiverData"}); they answer {"receiverId", "itemId"} (the
// receiver's item). "root/events/profile/profile_checkReceiver" {"receiverId"} answers
// {"receiverId"} when that user can be given something (asked before the purchase). A receiver that
// has no account (unknown or deleted) is refused with kNotFound, an item the caller does not own
// with kNotOwned; a refusal changes nothing.
void RegisterGiftScripts(cloud::Backend& backend);

}  // namespace devserver::scripts
