// The standard services of the newer back end's dispatcher.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "cloud/backend.h"
#include "cloud/failure.h"
#include "cloud/paging.h"

namespace devserver::cloud {

namespace {

void RegisterAuthentication(Backend& b) {
  b.RegisterOperation("authentication", "AUTHENTICATE", [](CallContext& ctx, const Json& data) {
    Backend& be = ctx.backend;
    AuthRequest auth;
    auth.type = RequireString(data, "type");
    auth.external_id = OptString(data, "externalId");
    auth.token = OptString(data, "authenticationToken");
    auth.anonymous_id = OptString(data, "anonymousId");
    auth.profile_id = OptString(data, "profileId");
    auth.force_create = OptBool(data, "forceCreate", false);
    const AuthOutcome outcome = be.accounts().Authenticate(auth);
    const std::string email = be.accounts().EmailOf(outcome.profile_id);
    UserData& users = be.users();
    if (outcome.new_user || !users.HasUser(outcome.profile_id)) {
      users.CreateUser(outcome.profile_id, email);
    } else {
      users.SetMain(outcome.profile_id, "isNewUser", false);
    }
    users.SetMain(outcome.profile_id, "lastOnlineDate", be.Now());
    const std::string sessionId = be.accounts().CreateSession(outcome.profile_id, ctx.app_id);
    Json userData = be.UserDataOf(outcome.profile_id);
    Json out = Json::object();
    out["profileId"] = outcome.profile_id;
    out["sessionId"] = sessionId;
    out["newUser"] = outcome.new_user;
    out["playerName"] = userData["main"]["name"];
    out["emailAddress"] = email;
    out["server_time"] = be.Now();
    out["userData"] = std::move(userData);
    be.Log(std::string("signed in (") + auth.type + (outcome.new_user ? ", new account)" : ")"));
    return out;
  });

  b.RegisterOperation("authentication", "LOGOUT", [](CallContext& ctx, const Json&) {
    ctx.backend.accounts().EndSessionByKey(ctx.session_key);
    ctx.backend.realtime().CloseSession(ctx.session_key);
    return Json::object();
  });
}

void RegisterIdentity(Backend& b) {
  // Links a login identity (an e-mail address or a universal id, with a password) to the
  // signed-in account.
  b.RegisterOperation("identity", "ATTACH", [](CallContext& ctx, const Json& data) {
    ctx.backend.accounts().AttachLogin(ctx.profile_id, RequireString(data, "type"),
                                       RequireString(data, "externalId"),
                                       RequireString(data, "authenticationToken"));
    return Json::object();
  });
  b.RegisterOperation("identity", "ATTACH_NON_LOGIN_UNIVERSAL",
                      [](CallContext& ctx, const Json& data) {
                        ctx.backend.accounts().AttachNonLogin(ctx.profile_id, "Universal",
                                                              RequireString(data, "externalId"));
                        return Json::object();
                      });
}

void RegisterPlayerState(Backend& b) {
  b.RegisterOperation("playerState", "UPDATE_NAME", [](CallContext& ctx, const Json& data) {
    const std::string name = RequireString(data, "playerName");
    if (name.empty() || name.size() > 64) throw Malformed("a name of 1 to 64 bytes is needed");
    ctx.backend.users().SetMain(ctx.profile_id, "name", name);
    return Json{{"playerName", name}};
  });
  b.RegisterOperation("playerState", "UPDATE_PICTURE_URL", [](CallContext& ctx, const Json& data) {
    const std::string url = RequireString(data, "pictureUrl");
    if (url.size() > 2048) throw Malformed("the address is too long");
    ctx.backend.users().SetMain(ctx.profile_id, "profilePicUrl", url);
    return Json{{"pictureUrl", url}};
  });
  // Public data other players may read, so an e-mail address never goes in.
  b.RegisterOperation(
      "playerState", "UPDATE_SUMMARY_FRIEND_DATA", [](CallContext& ctx, const Json& data) {
        Json summary = ObjectOrText(data, "summaryFriendData", Json::object());
        summary.erase("email");
        ctx.backend.users().SetSection(ctx.profile_id, "summaryFriendData", summary);
        return Json::object();
      });
  b.RegisterOperation("playerState", "DELETE_PLAYER", [](CallContext& ctx, const Json&) {
    Backend& be = ctx.backend;
    be.entities().DeleteAllOf(ctx.profile_id);
    be.events().DeleteAllOf(ctx.profile_id);
    be.users().DeleteUser(ctx.profile_id);
    be.accounts().Delete(ctx.profile_id);
    be.realtime().CloseProfile(ctx.profile_id);
    be.Log("account deleted");
    return Json::object();
  });
}

// The entity named by the request, when it is of the named type; NotFound otherwise.
Json EntityOfType(CallContext& ctx, const Json& data) {
  Json entity = ctx.backend.entities().Get(ctx.caller(), RequireString(data, "entityId"));
  if (entity["entityType"] != RequireString(data, "entityType")) throw NotFound("no such entity");
  return entity;
}

void RegisterEntities(Backend& b) {
  b.RegisterOperation("entity", "CREATE", [](CallContext& ctx, const Json& data) {
    Entities::Options e;
    e.other_access = ParseOtherAccess(data, "acl");
    e.time_to_live_ms = ParseTimeToLive(data, "timeToLive");
    e.owned = OptBool(data, "isOwned", true);
    return ctx.backend.entities().Create(ctx.caller(), RequireString(data, "entityType"),
                                         ObjectOrText(data, "data", Json::object()), e);
  });
  b.RegisterOperation("entity", "READ",
                      [](CallContext& ctx, const Json& data) { return EntityOfType(ctx, data); });
  b.RegisterOperation("entity", "UPDATE", [](CallContext& ctx, const Json& data) {
    EntityOfType(ctx, data);
    std::optional<int> acl;
    if (data.contains("acl") && !data["acl"].is_null()) acl = ParseOtherAccess(data, "acl");
    std::optional<int64_t> ttl;
    if (data.contains("timeToLive") && !data["timeToLive"].is_null()) {
      ttl = ParseTimeToLive(data, "timeToLive");
    }
    return ctx.backend.entities().Update(ctx.caller(), RequireString(data, "entityId"),
                                         OptInt(data, "version", -1),
                                         ObjectOrText(data, "data", Json::object()), acl, ttl);
  });
  b.RegisterOperation("entity", "DELETE", [](CallContext& ctx, const Json& data) {
    EntityOfType(ctx, data);
    ctx.backend.entities().Delete(ctx.caller(), RequireString(data, "entityId"),
                                  OptInt(data, "version", -1));
    return Json::object();
  });
  b.RegisterOperation("entity", "DELETE_BY_CRITERIA", [](CallContext& ctx, const Json& data) {
    const Json criteria = ObjectOrText(data, "deleteCriteria", Json::object());
    const int n = ctx.backend.entities().DeleteMatching(
        ctx.caller(), RequireString(data, "entityType"), criteria);
    return Json{{"deletedCount", n}};
  });
  b.RegisterOperation("entity", "GET_PAGE", [](CallContext& ctx, const Json& data) {
    return ctx.backend.entities().Page(ctx.caller(), RequireString(data, "entityType"),
                                       ObjectOrText(data, "context", Json::object()));
  });
}

// Incoming events are sent by the server's own code (Backend::SendEvent); users only read
// and delete theirs, so nobody can hand another user a made-up promotion or message.
void RegisterEvents(Backend& b) {
  b.RegisterOperation("event", "GET_EVENTS", [](CallContext& ctx, const Json&) {
    Json list = Json::array();
    for (Json& e : ctx.backend.events().List(ctx.profile_id)) list.push_back(std::move(e));
    return Json{{"incoming_events", std::move(list)}};
  });
  b.RegisterOperation("event", "DELETE_INCOMING", [](CallContext& ctx, const Json& data) {
    if (!ctx.backend.events().Delete(ctx.profile_id, RequireString(data, "evId"))) {
      throw NotFound("no such event");
    }
    return Json::object();
  });
  b.RegisterOperation("event", "DELETE_INCOMING_EVENTS", [](CallContext& ctx, const Json& data) {
    if (!data.contains("evIds") || !data["evIds"].is_array()) {
      throw Malformed("\"evIds\" must be a list");
    }
    int n = 0;
    for (const Json& id : data["evIds"]) {
      if (!id.is_string()) throw Malformed("event ids are texts");
      n += ctx.backend.events().Delete(ctx.profile_id, id.get<std::string>()) ? 1 : 0;
    }
    return Json{{"deletedCount", n}};
  });
}

Json WithDefinition(const Backend& be, Json item, bool includeDef) {
  if (includeDef && item.is_object()) {
    if (const Json* def = be.catalog().FindItem(item["defId"].get<std::string>())) {
      item["itemDef"] = *def;
    }
  }
  return item;
}

void RegisterStore(Backend& b) {
  b.RegisterOperation("catalog", "GET_CATALOG_ITEMS_PAGE", [](CallContext& ctx, const Json& data) {
    return ctx.backend.catalog().ItemsPage(ObjectOrText(data, "context", Json::object()),
                                           ctx.backend.config().catalog_page_size);
  });
  b.RegisterOperation("appStore", "GET_SALES_INVENTORY", [](CallContext& ctx, const Json& data) {
    Json products = Json::array();
    for (const Json& p : ctx.backend.catalog().products()) products.push_back(p);
    return Json{{"platform", OptString(data, "platform")},
                {"priceInfoCriteria", ObjectOrText(data, "priceInfoCriteria", Json::object())},
                {"productInventory", std::move(products)}};
  });

  // Buys with game currency: the first currency of the good's price that the user can pay
  // (its "buyPrice", else its "meta"."inGameCost"), times the quantity. The good's bundle
  // content is granted with it.
  b.RegisterOperation("userItems", "PURCHASE_USER_ITEM", [](CallContext& ctx, const Json& data) {
    Backend& be = ctx.backend;
    const std::string defId = RequireString(data, "defId");
    const int64_t quantity = OptIntIn(data, "quantity", 1, 1, 10000);
    const Json* def = be.catalog().FindItem(defId);
    if (!def) throw NotFound("no such item");
    Json price = def->value("buyPrice", Json::object());
    const Json meta = def->value("meta", Json::object());
    if (!price.is_object() || price.empty()) {
      price = meta.is_object() ? meta.value("inGameCost", Json::object()) : Json::object();
    }
    if (!price.is_object() || price.empty()) throw Failure(400, reason::kNotOwned, "not for sale");
    std::string currency;
    int64_t cost = 0;
    for (auto it = price.begin(); it != price.end(); ++it) {
      if (!it.value().is_number_integer()) continue;
      const int64_t amount = it.value().get<int64_t>() * quantity;
      if (be.users().Balance(ctx.profile_id, it.key()) >= amount) {
        currency = it.key();
        cost = amount;
        break;
      }
    }
    if (currency.empty()) throw Failure(400, reason::kInsufficientFunds, "not enough money");
    be.users().Debit(ctx.profile_id, currency, cost);
    Json item = be.users().AddItem(ctx.profile_id, defId, quantity);
    if (meta.is_object() && meta.contains("bundleContent")) {
      for (int64_t i = 0; i < quantity; ++i) {
        be.users().GrantRewards(ctx.profile_id, meta["bundleContent"]);
      }
    }
    Json items = Json::object();
    items[item["itemId"].get<std::string>()] =
        WithDefinition(be, item, OptBool(data, "includeDef", false));
    // Every balance after the purchase: the price's currency and what the bundle paid out.
    Json balances = Json::object();
    const Json wallet = be.users().Section(ctx.profile_id, "wallet");
    for (auto it = wallet.begin(); it != wallet.end(); ++it) {
      if (it.value().is_object()) balances[it.key()] = it.value().value("balance", int64_t{0});
    }
    return Json{{"items", std::move(items)},
                {"currencyConsumed", {{currency, cost}}},
                {"balances", std::move(balances)}};
  });

  b.RegisterOperation("userItems", "USE_USER_ITEM", [](CallContext& ctx, const Json& data) {
    Backend& be = ctx.backend;
    auto item = be.users().FindItem(ctx.profile_id, RequireString(data, "itemId"));
    if (!item) throw NotFound("no such item");
    const Json* def = be.catalog().FindItem((*item)["defId"].get<std::string>());
    if (!def || !def->value("consumable", false)) {
      throw Failure(400, reason::kNotConsumable, "the item cannot be used up");
    }
    Json left = be.users().SetItemQuantity(ctx.profile_id, (*item)["itemId"].get<std::string>(),
                                           (*item)["quantity"].get<int64_t>() - 1);
    return Json{{"item", WithDefinition(be, left, OptBool(data, "includeDef", false))}};
  });
}

// The experience needed for each level and what reaching it pays (xp_levels.json of the
// seed folder).
void RegisterGamification(Backend& b) {
  const std::string path = b.seedDir() + "/xp_levels.json";
  Json levels =
      std::filesystem::exists(path) ? ReadJsonFile(path) : Json{{"xp_levels", Json::array()}};
  if (!levels.is_object() || !levels.value("xp_levels", Json()).is_array()) {
    throw std::runtime_error(path + ": needs an \"xp_levels\" list");
  }
  b.users().SetXpLevels(levels["xp_levels"]);
  b.RegisterOperation("gamification", "READ_XP_LEVELS",
                      [levels](CallContext&, const Json&) { return levels; });
}

void RegisterRealTime(Backend& b) {
  b.RegisterOperation("rtt", "REQUEST_CONNECTION", [](CallContext& ctx, const Json&) {
    Backend& be = ctx.backend;
    return Json{{"url", "ws://" + be.publicHost() + "/bc/rtt"},
                {"token", be.realtime().IssueToken(ctx.profile_id, ctx.session_key)}};
  });
}

}  // namespace

void RegisterStandardServices(Backend& backend) {
  RegisterAuthentication(backend);
  RegisterIdentity(backend);
  RegisterPlayerState(backend);
  RegisterEntities(backend);
  RegisterEvents(backend);
  RegisterStore(backend);
  RegisterGamification(backend);
  RegisterRealTime(backend);
}

}  // namespace devserver::cloud
