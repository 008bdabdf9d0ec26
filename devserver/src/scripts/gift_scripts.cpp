/*
 * Moves bought gifts and stickers from one user's inventory to another's and tells the receiver.
 * Both sending scripts rely on Transfer for the checks and the move, then build the event from
 * MiniProfile and send it. Because Transfer throws on a refusal, no event goes out for an item
 * that did not move. The receiver check repeats Transfer's first test, so a client can ask before
 * buying.
 */
#include "scripts/gift_scripts.h"

#include <nlohmann/json.hpp>

#include "cloud/backend.h"
#include "cloud/failure.h"

namespace devserver::scripts {

using cloud::CallContext;
using cloud::Json;

namespace {

// The short profile the client reads for a user named in an event.
Json MiniProfile(cloud::Backend& be, const std::string& profileId) {
  // A user with no stored equipment still gets a complete summary: avatar and frame fall back to
  // 0, name effect and badge to -1, the value for nothing worn.
  const Json main = be.users().Section(profileId, "main");
  const Json equips = be.users().Section(profileId, "equips");
  Json summary = {{"playerId", profileId},
                  {"avatarIndex", equips.value("avatarIndex", int64_t{0})},
                  {"frameIndex", equips.value("frameIndex", int64_t{0})},
                  {"nameEffectIndex", equips.value("nameEffectIndex", int64_t{-1})},
                  {"badgeIndex", equips.value("badgeIndex", int64_t{-1})}};
  return Json{{"name", main.value("name", std::string())},
              {"profilePicUrl", main.value("profilePicUrl", std::string())},
              {"summaryFriendData", std::move(summary)}};
}

// Moves one unit of the sender's item to the receiver; the receiver's item.
Json Transfer(CallContext& ctx, const std::string& receiver, const std::string& goodId,
              const std::string& itemId) {
  cloud::Backend& be = ctx.backend;
  // Both the account and the user data must exist, since either can be there without the other.
  // All refusals come before the first write, which is what keeps a refused transfer from changing
  // either inventory.
  if (receiver.empty() || !be.accounts().Exists(receiver) || !be.users().HasUser(receiver))
    throw cloud::NotFound("no such player");
  auto item = be.users().FindItem(ctx.profile_id, itemId);
  // The item must be of the good the caller named, because that name decides what the receiver
  // gets. Without the comparison, one good could be given up and a different one delivered.
  if (!item || (*item)["defId"] != goodId || (*item)["quantity"].get<int64_t>() < 1)
    throw cloud::Failure(400, cloud::reason::kNotOwned, "the user does not own that item");
  // One unit leaves the sender before one is added to the receiver: a stack of 3 becomes 2, and a
  // last unit leaves a quantity of 0.
  be.users().SetItemQuantity(ctx.profile_id, itemId, (*item)["quantity"].get<int64_t>() - 1);
  return be.users().AddItem(receiver, goodId, 1, ctx.profile_id);
}

}  // namespace

void RegisterGiftScripts(cloud::Backend& b) {
  b.RegisterScript(
      "root/events/profile/profile_checkReceiver", [](CallContext& ctx, const Json& args) {
        const std::string receiver = cloud::RequireString(args, "receiverId");
        cloud::Backend& be = ctx.backend;
        if (receiver.empty() || !be.accounts().Exists(receiver) || !be.users().HasUser(receiver))
          throw cloud::NotFound("no such player");
        return Json{{"receiverId", receiver}};
      });
  b.RegisterScript("root/events/profile/profile_sendGift", [](CallContext& ctx, const Json& args) {
    const std::string receiver = cloud::RequireString(args, "receiverId");
    const std::string good = cloud::RequireString(args, "giftedItemId");
    const Json given = Transfer(ctx, receiver, good, cloud::RequireString(args, "itemUserId"));
    Json data = MiniProfile(ctx.backend, ctx.profile_id);
    // Here the sender's profile is itself the event body, with the good added beside its fields;
    // the sticker event nests its profiles under named keys instead.
    data["giftedItemId"] = good;
    // The event name is a plain string the receiving side has to match, so its spelling is part of
    // the protocol.
    ctx.backend.SendEvent(receiver, ctx.profile_id, "giftReceieved", data);
    return Json{{"receiverId", receiver}, {"itemId", given["itemId"]}};
  });
  b.RegisterScript("root/events/profile/profile_sendSticker", [](CallContext& ctx,
                                                                 const Json& args) {
    const std::string receiver = cloud::RequireString(args, "receiverId");
    const std::string sticker = cloud::RequireString(args, "stickerId");
    const Json given = Transfer(ctx, receiver, sticker, cloud::RequireString(args, "itemUserId"));
    // Counted after the transfer, so refused stickers do not raise the receiver's total.
    ctx.backend.users().AddStat(receiver, "stickersReceived", 1);
    const Json data = {{"stickerId", sticker},
                       {"senderData", MiniProfile(ctx.backend, ctx.profile_id)},
                       {"receiverData", MiniProfile(ctx.backend, receiver)}};
    ctx.backend.SendEvent(receiver, ctx.profile_id, "stickerReceived", data);
    return Json{{"receiverId", receiver}, {"itemId", given["itemId"]}};
  });
}

}  // namespace devserver::scripts
