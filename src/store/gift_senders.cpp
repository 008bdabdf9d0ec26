/*
 * Wraps the purchase of a gift or sticker in two back-end calls: a check of the receiver before
 * the purchase, and the delivery of the bought item after it. Both senders share the helpers below
 * and differ in script, id key and the event they raise. Start must have fetched the client first;
 * without it the check answers false and the delivery is only logged. The sent events are raised
 * only from the success callback.
 */
#include "store/gift_senders.h"

#include <nlohmann/json.hpp>

#include "account/bc_config.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "engine/log.h"
#include "services/braincloud/client.h"
#include "social/profile/profile_manager.h"
#include "store/virtual_entity.h"

namespace {

// The receiver: the user of the last opened profile, else the signed-in user.
std::shared_ptr<User> Receiver() {
  auto* profiles = Social::ProfileManager::Instance();
  if (profiles && profiles->LastProfileOpenedUser) return profiles->LastProfileOpenedUser;
  return LocalUserLoader::User;
}

// Unlike Receiver, this does not fall back to the signed-in user: with no profile opened it gives
// null, and the event data then has no ToUser.
std::shared_ptr<User> LastProfileUser() {
  auto* profiles = Social::ProfileManager::Instance();
  return profiles ? profiles->LastProfileOpenedUser : nullptr;
}

// Runs the send script; `sent` only when the back end agreed.
void Send(const std::shared_ptr<BrainCloud::Client>& bc, const char* script, const char* idKey,
          const std::shared_ptr<VirtualEntity>& item, const std::string& itemUserId,
          std::function<void(const FromUserToUserData&)> sent) {
  auto receiver = Receiver();
  // On this path `sent` is not called, so no event tells of the failure.
  if (!bc || !item || !receiver) {
    engine::Debug::LogWarning(std::string("Not sent (") + script + "): nothing to send it with");
    return;
  }
  nlohmann::ordered_json args = nlohmann::ordered_json::object();
  args["receiverId"] = receiver->ID;
  args[idKey] = item->ID;
  args["itemUserId"] = itemUserId;
  // Built before the request goes out, so the event names the users as they were at sending, even
  // if another profile is opened before the answer comes.
  FromUserToUserData data(item->ID, LocalUserLoader::User, LastProfileUser());
  // The failure callback keeps `script` as a bare pointer, so a caller must pass text that
  // outlives the request, as the static script constants do.
  bc->scripts().Run(
      script, args, [data, sent](const std::string&) { sent(data); },
      [script](int, int reason, const std::string&) {
        // The purchase stands and the item stays with the sender.
        engine::Debug::LogWarning(std::string(script) + " refused (" + std::to_string(reason) +
                                  ")");
      });
}

// Asks whether the receiver can be given anything; `done(false)` when not, or when the
// back end cannot be asked.
void CheckReceiver(const std::shared_ptr<BrainCloud::Client>& bc, std::function<void(bool)> done) {
  auto receiver = Receiver();
  // Every path has to end in `done`, because the purchase waits for its answer; this one answers
  // before the function returns.
  if (!bc || !receiver) return done(false);
  nlohmann::ordered_json args = {{"receiverId", receiver->ID}};
  bc->scripts().Run(
      GiftSender::kCheckReceiverScript, args, [done](const std::string&) { done(true); },
      [done](int, int reason, const std::string&) {
        engine::Debug::LogWarning("The gift's receiver was refused (" + std::to_string(reason) +
                                  "); nothing is bought");
        done(false);
      });
}

}  // namespace

void GiftSender::BeforeBuyVirtualItem(const std::shared_ptr<VirtualEntity>&,
                                      std::function<void(bool)> done) {
  CheckReceiver(_bc, std::move(done));
}

void StickerSender::BeforeBuyVirtualItem(const std::shared_ptr<VirtualEntity>&,
                                         std::function<void(bool)> done) {
  CheckReceiver(_bc, std::move(done));
}

void GiftSender::Start() {
  // The client is static, so one Start sets it for all gift senders; StickerSender keeps its own.
  _bc = BrainCloud::BCConfig::AppClient();
}

void GiftSender::OnBuyVirtualItem(const std::shared_ptr<VirtualEntity>& item,
                                  const std::string& itemUserId) {
  // Copied so that the callback does not need this component, which may be gone when the answer
  // arrives.
  const bool vip = isVipGift;
  Send(_bc, kSendGiftScript, "giftedItemId", item, itemUserId,
       [vip](const FromUserToUserData& data) { OnGiftSent.Invoke(data, vip); });
}

void StickerSender::Start() {
  _bc = BrainCloud::BCConfig::AppClient();
}

void StickerSender::OnBuyVirtualItem(const std::shared_ptr<VirtualEntity>& item,
                                     const std::string& itemUserId) {
  Send(_bc, kSendStickerScript, "stickerId", item, itemUserId,
       [](const FromUserToUserData& data) { OnStickerSent.Invoke(data); });
}
