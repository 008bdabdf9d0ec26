#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/braincloud/callbacks.h"

// The newer back end's operations, one class per service of docs/backend-protocol.md 1.2.
// Each call sends one request (or fails in the next frame without sending when an
// argument is not valid JSON) and answers through its callbacks.
namespace BrainCloud {

class Client;

class Authentication {
 public:
  explicit Authentication(Client& client) : _client(client) {}
  // With the stored anonymous id (one is made and stored first when there is none) and
  // the stored profile id. On success the profile id and the session are kept.
  void AuthenticateAnonymous(bool forceCreate, SuccessCallback onSuccess = {},
                             FailureCallback onFailure = {});
  void AuthenticateEmail(std::string_view email, std::string_view password, bool forceCreate,
                         SuccessCallback onSuccess = {}, FailureCallback onFailure = {});
  void AuthenticateUniversal(std::string_view userId, std::string_view password, bool forceCreate,
                             SuccessCallback onSuccess = {}, FailureCallback onFailure = {});
  // Ends the session on the server; the stored ids stay (the caller resets them).
  void Logout(SuccessCallback onSuccess = {}, FailureCallback onFailure = {});
  // Password recovery of an e-mail login, without a session: the first mails a reset
  // code to the address (the answer is the same whether or not it has an account), the
  // second sets the new password with that code.
  void ResetEmailPassword(std::string_view email, SuccessCallback onSuccess = {},
                          FailureCallback onFailure = {});
  void ResetEmailPasswordWithToken(std::string_view email, std::string_view token,
                                   std::string_view newPassword, SuccessCallback onSuccess = {},
                                   FailureCallback onFailure = {});

 private:
  void Authenticate(std::string_view type, std::string_view externalId, std::string_view token,
                    bool forceCreate, SuccessCallback onSuccess, FailureCallback onFailure);
  Client& _client;
};

class Identity {
 public:
  explicit Identity(Client& client) : _client(client) {}
  void AttachEmail(std::string_view email, std::string_view password,
                   SuccessCallback onSuccess = {}, FailureCallback onFailure = {});
  void AttachUniversal(std::string_view userId, std::string_view password,
                       SuccessCallback onSuccess = {}, FailureCallback onFailure = {});
  // An id that names the account but cannot be used to sign in.
  void AttachNonLoginUniversalId(std::string_view externalId, SuccessCallback onSuccess = {},
                                 FailureCallback onFailure = {});

 private:
  Client& _client;
};

class PlayerState {
 public:
  explicit PlayerState(Client& client) : _client(client) {}
  // Deletes the signed-in player; the session ends with it.
  void DeletePlayer(SuccessCallback onSuccess = {}, FailureCallback onFailure = {});
  void UpdateName(std::string_view playerName, SuccessCallback onSuccess = {},
                  FailureCallback onFailure = {});
  void UpdatePictureUrl(std::string_view pictureUrl, SuccessCallback onSuccess = {},
                        FailureCallback onFailure = {});
  // Data other players can read about this one (never an e-mail address).
  void UpdateSummaryFriendData(const JsonText& summaryFriendData, SuccessCallback onSuccess = {},
                               FailureCallback onFailure = {});

 private:
  Client& _client;
};

class Scripts {
 public:
  explicit Scripts(Client& client) : _client(client) {}
  // Runs the cloud script at `scriptName` with the arguments (an object; an empty text
  // sends {}). The script's result is "data"."response" of the answer.
  void Run(std::string_view scriptName, const JsonText& scriptData, SuccessCallback onSuccess = {},
           FailureCallback onFailure = {});

 private:
  Client& _client;
};

class Entities {
 public:
  explicit Entities(Client& client) : _client(client) {}
  // timeToLiveMs 0: the entity never expires. acl: {"other":0|1|2}.
  void Create(std::string_view entityType, const JsonText& data, const JsonText& acl,
              int64_t timeToLiveMs, bool isOwned, SuccessCallback onSuccess = {},
              FailureCallback onFailure = {});
  void Read(std::string_view entityType, std::string_view entityId, SuccessCallback onSuccess = {},
            FailureCallback onFailure = {});
  // version -1: whatever the stored version is.
  void Update(std::string_view entityType, std::string_view entityId, int64_t version,
              const JsonText& data, const JsonText& acl, int64_t timeToLiveMs,
              SuccessCallback onSuccess = {}, FailureCallback onFailure = {});
  void Delete(std::string_view entityType, std::string_view entityId, int64_t version,
              SuccessCallback onSuccess = {}, FailureCallback onFailure = {});
  // context: {"pagination":{...},"searchCriteria":{...},"sortCriteria":{...}}.
  void GetPage(std::string_view entityType, const JsonText& context, SuccessCallback onSuccess = {},
               FailureCallback onFailure = {});
  void DeleteByCriteria(std::string_view entityType, const JsonText& deleteCriteria,
                        SuccessCallback onSuccess = {}, FailureCallback onFailure = {});

 private:
  Client& _client;
};

// Who enters a lobby and how: the parameters common to creating and finding one.
struct LobbyEntry {
  std::string lobbyType;
  int32_t rating = 50;
  std::vector<std::string> otherUserCxIds;
  bool isReady = false;
  JsonText extra;  // the member's extra data
  std::string teamCode;
  JsonText settings;
};

// How a find-or-create looks for an existing lobby.
struct LobbySearch {
  int32_t maxSteps = 1;
  JsonText algo;
  JsonText filter;
  double searchSeconds = 4;
};

class Lobbies {
 public:
  explicit Lobbies(Client& client) : _client(client) {}
  void CreateLobby(const LobbyEntry& entry, SuccessCallback onSuccess = {},
                   FailureCallback onFailure = {});
  void FindOrCreateLobby(const LobbyEntry& entry, const LobbySearch& search,
                         SuccessCallback onSuccess = {}, FailureCallback onFailure = {});
  void JoinLobby(std::string_view lobbyId, bool isReady, const JsonText& extra,
                 std::string_view teamCode, const std::vector<std::string>& otherUserCxIds,
                 SuccessCallback onSuccess = {}, FailureCallback onFailure = {});
  void LeaveLobby(std::string_view lobbyId, SuccessCallback onSuccess = {},
                  FailureCallback onFailure = {});
  void GetLobbyData(std::string_view lobbyId, SuccessCallback onSuccess = {},
                    FailureCallback onFailure = {});
  void UpdateSettings(std::string_view lobbyId, const JsonText& settings,
                      SuccessCallback onSuccess = {}, FailureCallback onFailure = {});
  void UpdateReady(std::string_view lobbyId, bool isReady, const JsonText& extra,
                   SuccessCallback onSuccess = {}, FailureCallback onFailure = {});
  void RemoveMember(std::string_view lobbyId, std::string_view cxId, SuccessCallback onSuccess = {},
                    FailureCallback onFailure = {});

 private:
  Client& _client;
};

// The player's pending incoming events.
class Events {
 public:
  explicit Events(Client& client) : _client(client) {}
  void GetEvents(SuccessCallback onSuccess = {}, FailureCallback onFailure = {});
  void DeleteIncomingEvent(std::string_view evId, SuccessCallback onSuccess = {},
                           FailureCallback onFailure = {});
  void DeleteIncomingEvents(const std::vector<std::string>& evIds, SuccessCallback onSuccess = {},
                            FailureCallback onFailure = {});

 private:
  Client& _client;
};

class Catalog {
 public:
  explicit Catalog(Client& client) : _client(client) {}
  void GetCatalogItemsPage(const JsonText& context, SuccessCallback onSuccess = {},
                           FailureCallback onFailure = {});

 private:
  Client& _client;
};

class AppStore {
 public:
  explicit AppStore(Client& client) : _client(client) {}
  void GetSalesInventory(std::string_view platform, const JsonText& priceInfoCriteria,
                         SuccessCallback onSuccess = {}, FailureCallback onFailure = {});

 private:
  Client& _client;
};

class UserItems {
 public:
  explicit UserItems(Client& client) : _client(client) {}
  void PurchaseUserItem(std::string_view defId, int32_t quantity,
                        const std::optional<std::string>& shopId, bool includeDef,
                        SuccessCallback onSuccess = {}, FailureCallback onFailure = {});
  // version -1: any; an empty newItemData sends null (the item's data stays).
  void UseUserItem(std::string_view itemId, int64_t version, const JsonText& newItemData,
                   bool includeDef, SuccessCallback onSuccess = {}, FailureCallback onFailure = {});

 private:
  Client& _client;
};

class Gamification {
 public:
  explicit Gamification(Client& client) : _client(client) {}
  // The experience levels metadata: "data"."xp_levels".
  void ReadXpLevelsMetaData(SuccessCallback onSuccess = {}, FailureCallback onFailure = {});

 private:
  Client& _client;
};

class Tournaments {
 public:
  explicit Tournaments(Client& client) : _client(client) {}
  // versionId -1: the current one.
  void GetTournamentStatus(std::string_view leaderboardId, int32_t versionId,
                           SuccessCallback onSuccess = {}, FailureCallback onFailure = {});
  void JoinTournament(std::string_view leaderboardId, std::string_view tournamentCode,
                      int64_t initialScore, SuccessCallback onSuccess = {},
                      FailureCallback onFailure = {});

 private:
  Client& _client;
};

enum class SortOrder { HighToLow, LowToHigh };

class Leaderboards {
 public:
  explicit Leaderboards(Client& client) : _client(client) {}
  void GetGlobalLeaderboardVersions(std::string_view leaderboardId, SuccessCallback onSuccess = {},
                                    FailureCallback onFailure = {});
  // Entries startIndex to endIndex (inclusive, from 0) of one version.
  void GetGlobalLeaderboardPageByVersion(std::string_view leaderboardId, SortOrder sort,
                                         int32_t startIndex, int32_t endIndex, int32_t versionId,
                                         SuccessCallback onSuccess = {},
                                         FailureCallback onFailure = {});
  // The player's own entry in the current version with that many neighbours.
  void GetGlobalLeaderboardView(std::string_view leaderboardId, SortOrder sort, int32_t beforeCount,
                                int32_t afterCount, SuccessCallback onSuccess = {},
                                FailureCallback onFailure = {});

 private:
  Client& _client;
};

class Chat {
 public:
  explicit Chat(Client& client) : _client(client) {}
  // Answers with the stored history; then the channel's messages are pushed over the
  // real-time channel to the callback of the "chat" service.
  void ChannelConnect(std::string_view channelId, int32_t maxReturn, SuccessCallback onSuccess = {},
                      FailureCallback onFailure = {});
  void ChannelDisconnect(std::string_view channelId, SuccessCallback onSuccess = {},
                         FailureCallback onFailure = {});
  void PostChatMessage(std::string_view channelId, const JsonText& content, bool recordInHistory,
                       SuccessCallback onSuccess = {}, FailureCallback onFailure = {});

 private:
  Client& _client;
};

class Friends {
 public:
  explicit Friends(Client& client) : _client(client) {}
  void GetPresenceOfFriends(bool includeOffline, SuccessCallback onSuccess = {},
                            FailureCallback onFailure = {});
  void RemoveFriends(const std::vector<std::string>& profileIds, SuccessCallback onSuccess = {},
                     FailureCallback onFailure = {});
  void FindUsersByExactName(std::string_view searchText, int32_t maxResults,
                            SuccessCallback onSuccess = {}, FailureCallback onFailure = {});

 private:
  Client& _client;
};

class PushNotifications {
 public:
  explicit PushNotifications(Client& client) : _client(client) {}
  void RegisterDeviceToken(std::string_view platform, std::string_view deviceToken,
                           SuccessCallback onSuccess = {}, FailureCallback onFailure = {});
  void DeregisterDeviceToken(std::string_view platform, std::string_view deviceToken,
                             SuccessCallback onSuccess = {}, FailureCallback onFailure = {});

 private:
  Client& _client;
};

using UploadCompletedCallback =
    std::function<void(const std::string& uploadId, const std::string& jsonResponse)>;
using UploadFailedCallback = std::function<void(const std::string& uploadId, int status,
                                                int reasonCode, const std::string& jsonError)>;

// The file service. An upload answers its caller at once (it has started, or it could not
// start) and reports its end through the callbacks registered here, client-wide, each with
// the upload's id so overlapping uploads can be told apart.
class Files {
 public:
  explicit Files(Client& client) : _client(client) {}
  void SetUploadCallbacks(UploadCompletedCallback onCompleted, UploadFailedCallback onFailed);
  void ClearUploadCallbacks();
  // onSuccess: {"status":200,"data":{"fileDetails":{"uploadId",...}}}. onFailure: the file
  // cannot be read (reason 90000) or is larger than the client's limit (reason 40429).
  void UploadFile(std::string_view cloudPath, std::string_view cloudFilename, bool shareable,
                  bool replaceIfExists, const std::string& localPath,
                  SuccessCallback onSuccess = {}, FailureCallback onFailure = {});

 private:
  Client& _client;
  UploadCompletedCallback _onCompleted;
  UploadFailedCallback _onFailed;
  int64_t _nextUpload = 1;
};

}  // namespace BrainCloud
