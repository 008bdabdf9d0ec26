/*
 * Turns each typed call into a service name, an operation name and a JSON object, and hands them
 * to the client's request path. Nearly every method is one DataBuilder chain: fields are added in
 * the order they will be sent, JSON arguments are checked on the way, and Send either passes the
 * request on or reports the first bad argument. Sign-in, log-out and player deletion also wrap the
 * success callback, so that the client's session is updated before the caller hears. File upload
 * is the exception: it reads and checks the file itself, answers the caller first and reports the
 * transfer through a separate pair of callbacks.
 */
#include "services/braincloud/operations.h"

#include <openssl/evp.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/prefs.h"
#include "services/braincloud/client.h"
#include "services/braincloud/request_signing.h"

namespace BrainCloud {

using ojson = nlohmann::ordered_json;

namespace {

// A JSON argument as a value: an empty text is null; text that is not JSON is refused.
std::optional<ojson> Parse(const JsonText& arg) {
  // A default-made ojson is null, which keeps "nothing given" apart from the nullopt that marks
  // unreadable text.
  if (arg.text().empty()) return ojson();
  auto j = ojson::parse(arg.text(), nullptr, false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

// Builds the data of one request from its fields; a JSON argument that cannot be read
// turns the request into a failure in the next frame.
class DataBuilder {
 public:
  // Setting a key again replaces its value but keeps its first position, as the object is ordered.
  DataBuilder& Set(const char* key, ojson value) {
    _data[key] = std::move(value);
    return *this;
  }
  // An object argument (null and an empty text give {}).
  DataBuilder& Object(const char* key, const JsonText& arg) { return Json(key, arg, true); }
  // Any JSON argument (an empty text gives null).
  DataBuilder& Value(const char* key, const JsonText& arg) { return Json(key, arg, false); }

  // Ends the chain. The callbacks are moved out, and exactly one of the two paths below takes the
  // failure callback.
  void Send(Client& client, std::string_view service, std::string_view operation,
            SuccessCallback onSuccess, FailureCallback onFailure) {
    // A bad argument means nothing is sent. The message names the call and the key, for example
    // "script/RUN: scriptData is not valid JSON", and the success callback is dropped.
    if (!_badKey.empty()) {
      client.FailLater(std::move(onFailure), ReasonCodes::kClientFailure,
                       std::string(service) + "/" + std::string(operation) + ": " + _badKey +
                           " is not valid JSON");
      return;
    }
    client.Request(service, operation, _data, std::move(onSuccess), std::move(onFailure));
  }

 private:
  // Shared by Object and Value. With `object` set, valid JSON of another kind, such as [1] or 5,
  // is refused like unreadable text.
  DataBuilder& Json(const char* key, const JsonText& arg, bool object) {
    auto v = Parse(arg);
    if (!v || (object && !v->is_null() && !v->is_object())) {
      // Only the first bad key is kept, so the message points at the earliest bad argument in the
      // chain. The chain itself goes on, and Send does the reporting.
      if (_badKey.empty()) _badKey = key;
      return *this;
    }
    // For an empty text, Object stores {} while Value stores null; the key is present in both
    // cases.
    _data[key] = object && v->is_null() ? ojson::object() : std::move(*v);
    return *this;
  }

  // Starts as an object rather than null, so an operation without fields still sends {}.
  ojson _data = ojson::object();
  std::string _badKey;
};

// Starting from an array makes an empty list go out as [] instead of null.
ojson List(const std::vector<std::string>& items) {
  ojson a = ojson::array();
  for (const auto& s : items) a.push_back(s);
  return a;
}

// Every value other than HighToLow is sent as LOW_TO_HIGH.
const char* SortName(SortOrder sort) {
  return sort == SortOrder::HighToLow ? "HIGH_TO_LOW" : "LOW_TO_HIGH";
}

std::string Base64(const std::string& bytes) {
  // Base64 gives 4 characters for every 3 bytes, rounded up, and EVP_EncodeBlock also writes a
  // closing zero byte, hence the + 1. For 5 bytes this reserves 4 * 2 + 1 = 9.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()),
                          static_cast<int>(bytes.size()));
  // The returned count leaves out the closing zero byte, so 5 bytes end as 8 characters and an
  // empty input ends as an empty text.
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}

}  // namespace

// ---- authentication

void Authentication::Authenticate(std::string_view type, std::string_view externalId,
                                  std::string_view token, bool forceCreate,
                                  SuccessCallback onSuccess, FailureCallback onFailure) {
  // The shared path of all sign-in methods. The type text decides whether the stored anonymous id
  // is passed to SignedIn after success, so "Anonymous" must match the text used by
  // AuthenticateAnonymous exactly.
  const bool anonymous = type == "Anonymous";
  std::string anonymousId = _client.StoredAnonymousId();
  // Both stored ids go out with every type of sign-in, even when they are empty. The callback,
  // however, gets the anonymous id only for an anonymous sign-in; the other types hand SignedIn an
  // empty text.
  DataBuilder()
      .Set("type", std::string(type))
      .Set("externalId", std::string(externalId))
      .Set("authenticationToken", std::string(token))
      .Set("anonymousId", anonymousId)
      .Set("profileId", _client.StoredProfileId())
      .Set("forceCreate", forceCreate)
      .Send(
          _client, "authentication", "AUTHENTICATE",
          [this, onSuccess = std::move(onSuccess),
           anonymousId = anonymous ? anonymousId : std::string()](const std::string& json) {
            // The client takes in the session first, so a caller that starts its next request
            // inside onSuccess does so after the sign-in has been handled. The callback may be
            // empty, and calling an empty std::function would throw.
            _client.SignedIn(json, anonymousId);
            if (onSuccess) onSuccess(json);
          },
          std::move(onFailure));
}

void Authentication::AuthenticateAnonymous(bool forceCreate, SuccessCallback onSuccess,
                                           FailureCallback onFailure) {
  // Reuses the id of this device when there is one, so repeated anonymous sign-ins present the
  // same identity.
  std::string anonymousId = _client.StoredAnonymousId();
  if (anonymousId.empty()) {
    anonymousId = services::MakeSecureUuid();
    // Stored before the request goes out, for two reasons: Authenticate reads it back to fill the
    // anonymousId field, and a retry after a failed sign-in uses the same id instead of making a
    // new one.
    engine::PlayerPrefs::SetString(Client::kAnonymousIdKey, anonymousId);
  }
  // The id is sent as externalId as well as anonymousId, and the token stays empty because the id
  // alone identifies the player.
  Authenticate("Anonymous", anonymousId, "", forceCreate, std::move(onSuccess),
               std::move(onFailure));
}

void Authentication::AuthenticateEmail(std::string_view email, std::string_view password,
                                       bool forceCreate, SuccessCallback onSuccess,
                                       FailureCallback onFailure) {
  // The address takes the place of the external id and the password that of the token.
  Authenticate("Email", email, password, forceCreate, std::move(onSuccess), std::move(onFailure));
}

void Authentication::AuthenticateUniversal(std::string_view userId, std::string_view password,
                                           bool forceCreate, SuccessCallback onSuccess,
                                           FailureCallback onFailure) {
  Authenticate("Universal", userId, password, forceCreate, std::move(onSuccess),
               std::move(onFailure));
}

void Authentication::Logout(SuccessCallback onSuccess, FailureCallback onFailure) {
  // The session is dropped only when the server confirms. After a failed log-out SignedOut has not
  // been called from here, and the caller gets the failure unchanged.
  DataBuilder().Send(
      _client, "authentication", "LOGOUT",
      [this, onSuccess = std::move(onSuccess)](const std::string& json) {
        _client.SignedOut();
        if (onSuccess) onSuccess(json);
      },
      std::move(onFailure));
}

void Authentication::ResetEmailPassword(std::string_view email, SuccessCallback onSuccess,
                                        FailureCallback onFailure) {
  // Takes no password and does not touch the session; the address travels as externalId, the same
  // key that sign-in uses.
  DataBuilder()
      .Set("externalId", std::string(email))
      .Send(_client, "authentication", "RESET_EMAIL_PASSWORD", std::move(onSuccess),
            std::move(onFailure));
}

void Authentication::ResetEmailPasswordWithToken(std::string_view email, std::string_view token,
                                                 std::string_view newPassword,
                                                 SuccessCallback onSuccess,
                                                 FailureCallback onFailure) {
  // The token and the new password go in one request. A success does not sign the player in, so a
  // normal AuthenticateEmail has to follow.
  DataBuilder()
      .Set("externalId", std::string(email))
      .Set("token", std::string(token))
      .Set("newPassword", std::string(newPassword))
      .Send(_client, "authentication", "RESET_EMAIL_PASSWORD_WITH_TOKEN", std::move(onSuccess),
            std::move(onFailure));
}

// ---- identity and player state

void Identity::AttachEmail(std::string_view email, std::string_view password,
                           SuccessCallback onSuccess, FailureCallback onFailure) {
  // Adds a sign-in to the current player. It uses the same keys as AUTHENTICATE for type, id and
  // token, but it neither calls SignedIn nor changes the stored ids.
  DataBuilder()
      .Set("type", "Email")
      .Set("externalId", std::string(email))
      .Set("authenticationToken", std::string(password))
      .Send(_client, "identity", "ATTACH", std::move(onSuccess), std::move(onFailure));
}

void Identity::AttachUniversal(std::string_view userId, std::string_view password,
                               SuccessCallback onSuccess, FailureCallback onFailure) {
  // The same ATTACH operation as AttachEmail; only the type text tells the server which kind of
  // identity it gets.
  DataBuilder()
      .Set("type", "Universal")
      .Set("externalId", std::string(userId))
      .Set("authenticationToken", std::string(password))
      .Send(_client, "identity", "ATTACH", std::move(onSuccess), std::move(onFailure));
}

void Identity::AttachNonLoginUniversalId(std::string_view externalId, SuccessCallback onSuccess,
                                         FailureCallback onFailure) {
  // Has its own operation and sends neither a type nor a token, since this id is not meant for
  // signing in.
  DataBuilder()
      .Set("externalId", std::string(externalId))
      .Send(_client, "identity", "ATTACH_NON_LOGIN_UNIVERSAL", std::move(onSuccess),
            std::move(onFailure));
}

void PlayerState::DeletePlayer(SuccessCallback onSuccess, FailureCallback onFailure) {
  // Deleting the player ends the session as Logout does: SignedOut runs first, then the caller's
  // callback, and neither runs when the server refuses.
  DataBuilder().Send(
      _client, "playerState", "DELETE_PLAYER",
      [this, onSuccess = std::move(onSuccess)](const std::string& json) {
        _client.SignedOut();
        if (onSuccess) onSuccess(json);
      },
      std::move(onFailure));
}

void PlayerState::UpdateName(std::string_view playerName, SuccessCallback onSuccess,
                             FailureCallback onFailure) {
  // The name is sent as given; limits on its length or content are not checked on this side.
  DataBuilder()
      .Set("playerName", std::string(playerName))
      .Send(_client, "playerState", "UPDATE_NAME", std::move(onSuccess), std::move(onFailure));
}

void PlayerState::UpdatePictureUrl(std::string_view pictureUrl, SuccessCallback onSuccess,
                                   FailureCallback onFailure) {
  DataBuilder()
      .Set("pictureUrl", std::string(pictureUrl))
      .Send(_client, "playerState", "UPDATE_PICTURE_URL", std::move(onSuccess),
            std::move(onFailure));
}

void PlayerState::UpdateSummaryFriendData(const JsonText& summaryFriendData,
                                          SuccessCallback onSuccess, FailureCallback onFailure) {
  // An empty text sends {} and not null, and an array or a plain value fails before anything is
  // sent.
  DataBuilder()
      .Object("summaryFriendData", summaryFriendData)
      .Send(_client, "playerState", "UPDATE_SUMMARY_FRIEND_DATA", std::move(onSuccess),
            std::move(onFailure));
}

// ---- scripts and entities

void Scripts::Run(std::string_view scriptName, const JsonText& scriptData,
                  SuccessCallback onSuccess, FailureCallback onFailure) {
  // The script's arguments must be an object or empty. A script without arguments therefore
  // receives {}, and a list has to be wrapped, as in {"items":[1,2]}.
  DataBuilder()
      .Set("scriptName", std::string(scriptName))
      .Object("scriptData", scriptData)
      .Send(_client, "script", "RUN", std::move(onSuccess), std::move(onFailure));
}

void Entities::Create(std::string_view entityType, const JsonText& data, const JsonText& acl,
                      int64_t timeToLiveMs, bool isOwned, SuccessCallback onSuccess,
                      FailureCallback onFailure) {
  // A time to live of zero or less is sent as 0, so -1 becomes 0 while 5000 stays 5000. An empty
  // acl goes out as {}, leaving its meaning to the server.
  DataBuilder()
      .Set("entityType", std::string(entityType))
      .Object("data", data)
      .Object("acl", acl)
      .Set("timeToLive", timeToLiveMs > 0 ? timeToLiveMs : 0)
      .Set("isOwned", isOwned)
      .Send(_client, "entity", "CREATE", std::move(onSuccess), std::move(onFailure));
}

void Entities::Read(std::string_view entityType, std::string_view entityId,
                    SuccessCallback onSuccess, FailureCallback onFailure) {
  // Both type and id are sent, though nothing here checks that they belong together.
  DataBuilder()
      .Set("entityType", std::string(entityType))
      .Set("entityId", std::string(entityId))
      .Send(_client, "entity", "READ", std::move(onSuccess), std::move(onFailure));
}

void Entities::Update(std::string_view entityType, std::string_view entityId, int64_t version,
                      const JsonText& data, const JsonText& acl, int64_t timeToLiveMs,
                      SuccessCallback onSuccess, FailureCallback onFailure) {
  // The version is passed on unchanged for the server to judge. The time to live is cut off at 0
  // as in Create, but isOwned is not sent, so ownership is set only at creation.
  DataBuilder()
      .Set("entityType", std::string(entityType))
      .Set("entityId", std::string(entityId))
      .Set("version", version)
      .Object("data", data)
      .Object("acl", acl)
      .Set("timeToLive", timeToLiveMs > 0 ? timeToLiveMs : 0)
      .Send(_client, "entity", "UPDATE", std::move(onSuccess), std::move(onFailure));
}

void Entities::Delete(std::string_view entityType, std::string_view entityId, int64_t version,
                      SuccessCallback onSuccess, FailureCallback onFailure) {
  // Like Update, this needs the version of the entity as well as its id, so callers must keep the
  // one they last read.
  DataBuilder()
      .Set("entityType", std::string(entityType))
      .Set("entityId", std::string(entityId))
      .Set("version", version)
      .Send(_client, "entity", "DELETE", std::move(onSuccess), std::move(onFailure));
}

void Entities::GetPage(std::string_view entityType, const JsonText& context,
                       SuccessCallback onSuccess, FailureCallback onFailure) {
  // The paging state lives in the context object and not in the client, so each call must bring
  // the context for the page it wants.
  DataBuilder()
      .Set("entityType", std::string(entityType))
      .Object("context", context)
      .Send(_client, "entity", "GET_PAGE", std::move(onSuccess), std::move(onFailure));
}

void Entities::DeleteByCriteria(std::string_view entityType, const JsonText& deleteCriteria,
                                SuccessCallback onSuccess, FailureCallback onFailure) {
  // Empty criteria are sent as {} and not refused here, so a caller must make sure they name what
  // should go.
  DataBuilder()
      .Set("entityType", std::string(entityType))
      .Object("deleteCriteria", deleteCriteria)
      .Send(_client, "entity", "DELETE_BY_CRITERIA", std::move(onSuccess), std::move(onFailure));
}

// ---- lobbies

void Lobbies::CreateLobby(const LobbyEntry& e, SuccessCallback onSuccess,
                          FailureCallback onFailure) {
  // The entry's `extra` is sent under the key extraJson, while `settings` keeps its name. Both
  // become {} when empty, and no user ids give [].
  DataBuilder()
      .Set("lobbyType", e.lobbyType)
      .Set("rating", e.rating)
      .Set("otherUserCxIds", List(e.otherUserCxIds))
      .Set("isReady", e.isReady)
      .Object("extraJson", e.extra)
      .Set("teamCode", e.teamCode)
      .Object("settings", e.settings)
      .Send(_client, "lobby", "CREATE_LOBBY", std::move(onSuccess), std::move(onFailure));
}

void Lobbies::FindOrCreateLobby(const LobbyEntry& e, const LobbySearch& s,
                                SuccessCallback onSuccess, FailureCallback onFailure) {
  // Merges two structs into one object: the entry says who joins and with which settings, the
  // search says how to look for a lobby. `filter` is renamed to filterJson on the way, and a bad
  // algo or filter stops the request before it is sent.
  DataBuilder()
      .Set("lobbyType", e.lobbyType)
      .Set("rating", e.rating)
      .Set("maxSteps", s.maxSteps)
      .Object("algo", s.algo)
      .Object("filterJson", s.filter)
      .Set("searchSeconds", s.searchSeconds)
      .Set("otherUserCxIds", List(e.otherUserCxIds))
      .Object("settings", e.settings)
      .Set("isReady", e.isReady)
      .Object("extraJson", e.extra)
      .Set("teamCode", e.teamCode)
      .Send(_client, "lobby", "FIND_OR_CREATE_LOBBY", std::move(onSuccess), std::move(onFailure));
}

void Lobbies::JoinLobby(std::string_view lobbyId, bool isReady, const JsonText& extra,
                        std::string_view teamCode, const std::vector<std::string>& otherUserCxIds,
                        SuccessCallback onSuccess, FailureCallback onFailure) {
  // Joining needs a known lobby id, so the rating, settings and search fields of the other two
  // entry calls are not sent.
  DataBuilder()
      .Set("lobbyId", std::string(lobbyId))
      .Set("isReady", isReady)
      .Object("extraJson", extra)
      .Set("teamCode", std::string(teamCode))
      .Set("otherUserCxIds", List(otherUserCxIds))
      .Send(_client, "lobby", "JOIN_LOBBY", std::move(onSuccess), std::move(onFailure));
}

void Lobbies::LeaveLobby(std::string_view lobbyId, SuccessCallback onSuccess,
                         FailureCallback onFailure) {
  // Sends the request only; no lobby state is kept here that would need clearing.
  DataBuilder()
      .Set("lobbyId", std::string(lobbyId))
      .Send(_client, "lobby", "LEAVE_LOBBY", std::move(onSuccess), std::move(onFailure));
}

void Lobbies::GetLobbyData(std::string_view lobbyId, SuccessCallback onSuccess,
                           FailureCallback onFailure) {
  DataBuilder()
      .Set("lobbyId", std::string(lobbyId))
      .Send(_client, "lobby", "GET_LOBBY_DATA", std::move(onSuccess), std::move(onFailure));
}

void Lobbies::UpdateSettings(std::string_view lobbyId, const JsonText& settings,
                             SuccessCallback onSuccess, FailureCallback onFailure) {
  // An empty text sends {} as the settings, so it is not a way to leave the field out.
  DataBuilder()
      .Set("lobbyId", std::string(lobbyId))
      .Object("settings", settings)
      .Send(_client, "lobby", "UPDATE_SETTINGS", std::move(onSuccess), std::move(onFailure));
}

void Lobbies::UpdateReady(std::string_view lobbyId, bool isReady, const JsonText& extra,
                          SuccessCallback onSuccess, FailureCallback onFailure) {
  // The extra data goes along with every change of readiness. A caller that passes an empty text
  // sends {} and does not omit the key.
  DataBuilder()
      .Set("lobbyId", std::string(lobbyId))
      .Set("isReady", isReady)
      .Object("extraJson", extra)
      .Send(_client, "lobby", "UPDATE_READY", std::move(onSuccess), std::move(onFailure));
}

void Lobbies::RemoveMember(std::string_view lobbyId, std::string_view cxId,
                           SuccessCallback onSuccess, FailureCallback onFailure) {
  // The member is named by cxId, the same kind of id that otherUserCxIds lists when entering a
  // lobby.
  DataBuilder()
      .Set("lobbyId", std::string(lobbyId))
      .Set("cxId", std::string(cxId))
      .Send(_client, "lobby", "REMOVE_MEMBER", std::move(onSuccess), std::move(onFailure));
}

// ---- events

void Events::GetEvents(SuccessCallback onSuccess, FailureCallback onFailure) {
  // Has no fields, so the data is {}; the answer reaches the caller as raw JSON text.
  DataBuilder().Send(_client, "event", "GET_EVENTS", std::move(onSuccess), std::move(onFailure));
}

void Events::DeleteIncomingEvent(std::string_view evId, SuccessCallback onSuccess,
                                 FailureCallback onFailure) {
  DataBuilder()
      .Set("evId", std::string(evId))
      .Send(_client, "event", "DELETE_INCOMING", std::move(onSuccess), std::move(onFailure));
}

void Events::DeleteIncomingEvents(const std::vector<std::string>& evIds, SuccessCallback onSuccess,
                                  FailureCallback onFailure) {
  // Uses the plural key evIds and an operation of its own. An empty list is still sent, as [].
  DataBuilder()
      .Set("evIds", List(evIds))
      .Send(_client, "event", "DELETE_INCOMING_EVENTS", std::move(onSuccess), std::move(onFailure));
}

// ---- catalogue, store, items, levels

void Catalog::GetCatalogItemsPage(const JsonText& context, SuccessCallback onSuccess,
                                  FailureCallback onFailure) {
  // Pages work as in Entities::GetPage: the caller's context carries the position, and a
  // non-object fails locally.
  DataBuilder()
      .Object("context", context)
      .Send(_client, "catalog", "GET_CATALOG_ITEMS_PAGE", std::move(onSuccess),
            std::move(onFailure));
}

void AppStore::GetSalesInventory(std::string_view platform, const JsonText& priceInfoCriteria,
                                 SuccessCallback onSuccess, FailureCallback onFailure) {
  DataBuilder()
      .Set("platform", std::string(platform))
      .Object("priceInfoCriteria", priceInfoCriteria)
      .Send(_client, "appStore", "GET_SALES_INVENTORY", std::move(onSuccess), std::move(onFailure));
}

void UserItems::PurchaseUserItem(std::string_view defId, int32_t quantity,
                                 const std::optional<std::string>& shopId, bool includeDef,
                                 SuccessCallback onSuccess, FailureCallback onFailure) {
  // A missing shopId is sent as an explicit null, so the key is always there. A shopId that is set
  // but empty goes out as "" instead, which the server can tell apart.
  DataBuilder()
      .Set("defId", std::string(defId))
      .Set("quantity", quantity)
      .Set("shopId", shopId ? ojson(*shopId) : ojson())
      .Set("includeDef", includeDef)
      .Send(_client, "userItems", "PURCHASE_USER_ITEM", std::move(onSuccess), std::move(onFailure));
}

void UserItems::UseUserItem(std::string_view itemId, int64_t version, const JsonText& newItemData,
                            bool includeDef, SuccessCallback onSuccess, FailureCallback onFailure) {
  // The new data goes through Value and not Object, so null, a list or a plain value is allowed.
  // An empty text sends null where the other JSON arguments of these operations would send {}.
  DataBuilder()
      .Set("itemId", std::string(itemId))
      .Set("version", version)
      .Value("newItemData", newItemData)
      .Set("includeDef", includeDef)
      .Send(_client, "userItems", "USE_USER_ITEM", std::move(onSuccess), std::move(onFailure));
}

void Gamification::ReadXpLevelsMetaData(SuccessCallback onSuccess, FailureCallback onFailure) {
  DataBuilder().Send(_client, "gamification", "READ_XP_LEVELS", std::move(onSuccess),
                     std::move(onFailure));
}

// ---- tournaments and leaderboards

void Tournaments::GetTournamentStatus(std::string_view leaderboardId, int32_t versionId,
                                      SuccessCallback onSuccess, FailureCallback onFailure) {
  // The version number is sent as given, with no range check on this side.
  DataBuilder()
      .Set("leaderboardId", std::string(leaderboardId))
      .Set("versionId", versionId)
      .Send(_client, "tournament", "GET_TOURNAMENT_STATUS", std::move(onSuccess),
            std::move(onFailure));
}

void Tournaments::JoinTournament(std::string_view leaderboardId, std::string_view tournamentCode,
                                 int64_t initialScore, SuccessCallback onSuccess,
                                 FailureCallback onFailure) {
  // The score is 64 bits wide and sent as a JSON number, negative values included.
  DataBuilder()
      .Set("leaderboardId", std::string(leaderboardId))
      .Set("tournamentCode", std::string(tournamentCode))
      .Set("initialScore", initialScore)
      .Send(_client, "tournament", "JOIN_TOURNAMENT", std::move(onSuccess), std::move(onFailure));
}

void Leaderboards::GetGlobalLeaderboardVersions(std::string_view leaderboardId,
                                                SuccessCallback onSuccess,
                                                FailureCallback onFailure) {
  DataBuilder()
      .Set("leaderboardId", std::string(leaderboardId))
      .Send(_client, "leaderboard", "GET_GLOBAL_LEADERBOARD_VERSIONS", std::move(onSuccess),
            std::move(onFailure));
}

void Leaderboards::GetGlobalLeaderboardPageByVersion(std::string_view leaderboardId, SortOrder sort,
                                                     int32_t startIndex, int32_t endIndex,
                                                     int32_t versionId, SuccessCallback onSuccess,
                                                     FailureCallback onFailure) {
  // The version is told apart by the versionId field, not by the operation name. The indexes are
  // not compared or limited, so a start beyond the end is sent as it is.
  DataBuilder()
      .Set("leaderboardId", std::string(leaderboardId))
      .Set("sort", SortName(sort))
      .Set("startIndex", startIndex)
      .Set("endIndex", endIndex)
      .Set("versionId", versionId)
      .Send(_client, "leaderboard", "GET_GLOBAL_LEADERBOARD_PAGE", std::move(onSuccess),
            std::move(onFailure));
}

void Leaderboards::GetGlobalLeaderboardView(std::string_view leaderboardId, SortOrder sort,
                                            int32_t beforeCount, int32_t afterCount,
                                            SuccessCallback onSuccess, FailureCallback onFailure) {
  // Asks by counts before and after instead of by indexes, and sends no versionId, unlike the page
  // request above.
  DataBuilder()
      .Set("leaderboardId", std::string(leaderboardId))
      .Set("sort", SortName(sort))
      .Set("beforeCount", beforeCount)
      .Set("afterCount", afterCount)
      .Send(_client, "leaderboard", "GET_GLOBAL_LEADERBOARD_VIEW", std::move(onSuccess),
            std::move(onFailure));
}

// ---- chat, friends, push

void Chat::ChannelConnect(std::string_view channelId, int32_t maxReturn, SuccessCallback onSuccess,
                          FailureCallback onFailure) {
  // maxReturn is passed on without a limit. The success callback gets the server's whole answer,
  // as nothing is picked out of it here.
  DataBuilder()
      .Set("channelId", std::string(channelId))
      .Set("maxReturn", maxReturn)
      .Send(_client, "chat", "CHANNEL_CONNECT", std::move(onSuccess), std::move(onFailure));
}

void Chat::ChannelDisconnect(std::string_view channelId, SuccessCallback onSuccess,
                             FailureCallback onFailure) {
  DataBuilder()
      .Set("channelId", std::string(channelId))
      .Send(_client, "chat", "CHANNEL_DISCONNECT", std::move(onSuccess), std::move(onFailure));
}

void Chat::PostChatMessage(std::string_view channelId, const JsonText& content,
                           bool recordInHistory, SuccessCallback onSuccess,
                           FailureCallback onFailure) {
  // Content must be a JSON object. A bare hi is not JSON, and "hi" in quotes is JSON but not an
  // object, so both fail in the next frame; {"text":"hi"} is sent.
  DataBuilder()
      .Set("channelId", std::string(channelId))
      .Object("content", content)
      .Set("recordInHistory", recordInHistory)
      .Send(_client, "chat", "POST_CHAT_MESSAGE", std::move(onSuccess), std::move(onFailure));
}

void Friends::GetPresenceOfFriends(bool includeOffline, SuccessCallback onSuccess,
                                   FailureCallback onFailure) {
  // Goes to the presence service, while the other calls of this class go to the friend service.
  DataBuilder()
      .Set("includeOffline", includeOffline)
      .Send(_client, "presence", "GET_PRESENCE_OF_FRIENDS", std::move(onSuccess),
            std::move(onFailure));
}

void Friends::RemoveFriends(const std::vector<std::string>& profileIds, SuccessCallback onSuccess,
                            FailureCallback onFailure) {
  // Several profiles go in one request, so there is a single answer for the whole list.
  DataBuilder()
      .Set("profileIds", List(profileIds))
      .Send(_client, "friend", "REMOVE_FRIENDS", std::move(onSuccess), std::move(onFailure));
}

void Friends::FindUsersByExactName(std::string_view searchText, int32_t maxResults,
                                   SuccessCallback onSuccess, FailureCallback onFailure) {
  DataBuilder()
      .Set("searchText", std::string(searchText))
      .Set("maxResults", maxResults)
      .Send(_client, "friend", "FIND_USERS_BY_EXACT_NAME", std::move(onSuccess),
            std::move(onFailure));
}

void PushNotifications::RegisterDeviceToken(std::string_view platform, std::string_view deviceToken,
                                            SuccessCallback onSuccess, FailureCallback onFailure) {
  // The platform is sent with the token, and DeregisterDeviceToken sends the same two fields; a
  // caller needs to keep both to undo the registration.
  DataBuilder()
      .Set("platform", std::string(platform))
      .Set("deviceToken", std::string(deviceToken))
      .Send(_client, "pushNotification", "REGISTER_DEVICE_TOKEN", std::move(onSuccess),
            std::move(onFailure));
}

void PushNotifications::DeregisterDeviceToken(std::string_view platform,
                                              std::string_view deviceToken,
                                              SuccessCallback onSuccess,
                                              FailureCallback onFailure) {
  DataBuilder()
      .Set("platform", std::string(platform))
      .Set("deviceToken", std::string(deviceToken))
      .Send(_client, "pushNotification", "DEREGISTER_DEVICE_TOKEN", std::move(onSuccess),
            std::move(onFailure));
}

// ---- files

void Files::SetUploadCallbacks(UploadCompletedCallback onCompleted, UploadFailedCallback onFailed) {
  // One pair serves all uploads of this object, and setting a new pair replaces the old one. The
  // callbacks are looked up when an answer arrives, so a change also affects uploads already under
  // way.
  _onCompleted = std::move(onCompleted);
  _onFailed = std::move(onFailed);
}

void Files::ClearUploadCallbacks() {
  // Does not cancel anything: a running upload goes on, but its result is no longer reported.
  _onCompleted = {};
  _onFailed = {};
}

void Files::UploadFile(std::string_view cloudPath, std::string_view cloudFilename, bool shareable,
                       bool replaceIfExists, const std::string& localPath,
                       SuccessCallback onSuccess, FailureCallback onFailure) {
  // Binary mode keeps the bytes as they are on disk, since text mode would translate line ends on
  // some platforms. Everything up to the Later call runs at once, so the file may be changed or
  // deleted after this method returns.
  std::ifstream in(localPath, std::ios::binary);
  if (!in) {
    // Local failures reach the caller through onFailure in the next frame, never from inside this
    // call. No upload id has been handed out yet, so the upload callbacks stay silent.
    _client.FailLater(std::move(onFailure), ReasonCodes::kClientFailure,
                      "file/UPLOAD_FILE: cannot read the file to upload");
    return;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    _client.FailLater(std::move(onFailure), ReasonCodes::kClientFailure,
                      "file/UPLOAD_FILE: cannot read the file to upload");
    return;
  }
  // The limit counts raw bytes, and a file of exactly that size passes. The default of 10485760
  // bytes becomes 13981016 characters once encoded, so the request itself is about a third larger
  // than the limit.
  if (static_cast<int64_t>(bytes.size()) > _client.Settings().maxUploadBytes) {
    _client.FailLater(std::move(onFailure), ReasonCodes::kFileTooLarge,
                      "file/UPLOAD_FILE: the file is larger than the upload limit");
    return;
  }
  // The counter moves only for files that passed the checks, and it keeps ids distinct within this
  // object: "upload-7" is followed by "upload-8".
  const std::string uploadId = "upload-" + std::to_string(_nextUpload++);
  ojson details;
  details["uploadId"] = uploadId;
  details["cloudPath"] = std::string(cloudPath);
  details["cloudFilename"] = std::string(cloudFilename);
  details["fileSize"] = bytes.size();
  // An answer made up on this side in the form of a server reply. It gives the caller the uploadId
  // needed to match the later upload callbacks.
  ojson started;
  started["status"] = 200;
  started["data"]["fileDetails"] = details;

  ojson data;
  data["cloudPath"] = std::string(cloudPath);
  data["cloudFilename"] = std::string(cloudFilename);
  data["shareable"] = shareable;
  data["replaceIfExists"] = replaceIfExists;
  data["fileSize"] = bytes.size();
  // The whole file travels as text inside the JSON data, so the raw bytes and the encoded copy are
  // in memory together for a while.
  data["content"] = Base64(bytes);
  // The transfer starts after the caller has heard that it started, so the two answers
  // arrive in that order whatever the transport.
  _client.Later([this, uploadId, startedText = JsonText(started).text(), data = std::move(data),
                 onSuccess = std::move(onSuccess)] {
    // Success here means only that the upload is starting. From this point onFailure is out of
    // use, and a failed transfer is reported through _onFailed.
    if (onSuccess) onSuccess(startedText);
    _client.Request(
        "file", "UPLOAD_FILE", data,
        [this, uploadId](const std::string& json) {
          // Tested at the time of the answer, because the callbacks may have been cleared during
          // the transfer.
          if (_onCompleted) _onCompleted(uploadId, json);
        },
        [this, uploadId](int status, int reasonCode, const std::string& json) {
          // Covers a refusal by the server as well as the client's own failures, such as a
          // time-out; the uploadId tells which transfer it was.
          if (_onFailed) _onFailed(uploadId, status, reasonCode, json);
        });
  });
}

}  // namespace BrainCloud
