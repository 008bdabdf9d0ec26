#include "account/general_gs_requests.h"

#include <nlohmann/json.hpp>

#include "account/game_sparks_utls.h"
#include "account/json_data_fetcher.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "data/enum_names.h"
#include "data/gs_data.h"
#include "engine/log.h"
#include "match/connection_manager.h"
#include "services/braincloud/client.h"
#include "services/gs/client.h"
#include "services/gs/response.h"
#include "services/locator.h"
#include "social/inbox/inbox_message.h"

void GeneralGSRequests::AddGSAuthListener(std::function<void(const std::string&)> listener) {
  if (auto gs = services::Locator::Find<GS::Client>())
    gs->AddAuthenticatedListener(std::move(listener));
}

void GeneralGSRequests::ResetCurrentGSObject() {
  if (auto gs = services::Locator::Find<GS::Client>()) gs->Reset();
}

namespace {

GS::Response NotInitialised() {
  return GS::Response(R"({"error":{"error":"notInitialised"}})", R"({"error":"notInitialised"})",
                      "");
}

// Sends a named event; without a client the answer is the client's own error, at once.
void SendEvent(const GS::EventRequest& request, GS::ResponseCallback onResponse) {
  auto gs = services::Locator::Find<GS::Client>();
  if (!gs) {
    engine::Debug::LogWarning("GS: " + request.eventKey() + " without a client");
    onResponse(NotInitialised());
    return;
  }
  gs->Send(request, std::move(onResponse));
}

GSData ScriptDataOf(const GS::Response& response) {
  auto data = GS::ScriptData(response);
  return data ? GSData(data->BaseData()) : GSData(std::string("{}"));
}

void DefaultEvent(const GS::EventRequest& request, CustomDelegates::DefaultErrorDelegate del) {
  SendEvent(request, [del](const GS::Response& response) {
    auto error = JSONDataFetcher::GetErrorMsgCode(response);
    if (del) del(error);
  });
}

}  // namespace

void GeneralGSRequests::GSReg_RecoverPassword(const std::string& email,
                                              const std::string& recoveryToken,
                                              const std::string& newPassword, ResetType type,
                                              CustomDelegates::BoolErrorDelegate del) {
  auto onResponse = [del](const GS::Response& response) {
    auto error = JSONDataFetcher::GetErrorMsgCode(response);
    const GSData data = ScriptDataOf(response);
    if (del) del(error, data.GetInt("resetPassword").value_or(0) == 1);
  };
  auto gs = services::Locator::Find<GS::Client>();
  if (!gs) return onResponse(NotInitialised());
  GS::RequestData reset;
  reset.Set("type", static_cast<int32_t>(type))
      .Set("email", email)
      .Set("newPassword", newPassword)
      .Set("recoveryToken", recoveryToken);
  GS::RequestData scriptData;
  scriptData.Set("resetPassword", reset);
  gs->Authenticate("", "", scriptData, std::move(onResponse));
}

void GeneralGSRequests::GSReq_PushNotifSubscribe(const std::string& token,
                                                 const std::string& deviceOS,
                                                 CustomDelegates::StringErrorDelegate del) {
  auto onResponse = [del](const GS::Response& response) {
    auto error = JSONDataFetcher::GetErrorMsgCode(response);
    const GSData body(response.JSON().empty() ? std::string("{}") : response.JSON());
    if (del) del(error, error ? std::string() : body.GetString("registrationId").value_or(""));
  };
  auto gs = services::Locator::Find<GS::Client>();
  if (!gs) return onResponse(NotInitialised());
  gs->RegisterPush(deviceOS, token, std::move(onResponse));
}

void GeneralGSRequests::GSReq_PushNotifUnSubscribe(const std::string& registrationId,
                                                   CustomDelegates::DefaultErrorDelegate del) {
  DefaultEvent(
      GS::EventRequest("action_PushNotifUnsubscribe").Set("registerationId", registrationId),
      std::move(del));
}

void GeneralGSRequests::GSReq_LoadInboxMsgs(OnLoadInboxMsgs del) {
  SendEvent(GS::EventRequest("action_loadInbox"), [del](const GS::Response& response) {
    auto error = JSONDataFetcher::GetErrorMsgCode(response);
    std::vector<std::shared_ptr<AdminMessage>> admin;
    std::vector<std::shared_ptr<PlayerMessage>> players;
    if (!error) {
      const GSData data = ScriptDataOf(response);
      if (auto inbox = data.GetBCGSData("Inbox")) {
        if (auto a = inbox->GetBCGSData("admin"))
          admin = JSONDataFetcher::CreateAdminInboxMessages(*a);
        if (auto p = inbox->GetBCGSData("players"))
          players = JSONDataFetcher::CreatePlayerInboxMessages(*p);
      }
    }
    if (del) del(error, admin, players);
  });
}

void GeneralGSRequests::GSReq_SendInboxMessage(const std::string& toPlayerID,
                                               const std::string& content,
                                               CustomDelegates::DefaultErrorDelegate del) {
  DefaultEvent(
      GS::EventRequest("action_SendInboxMsg").Set("playerID", toPlayerID).Set("message", content),
      std::move(del));
}

void GeneralGSRequests::GSReq_UpdateReadInbox(const std::vector<std::string>& adminList,
                                              const std::vector<std::string>& playersList,
                                              CustomDelegates::DefaultErrorDelegate del) {
  DefaultEvent(GS::EventRequest("action_UpdateReadInbox")
                   .Set("adminList", adminList)
                   .Set("playersList", playersList),
               std::move(del));
}

void GeneralGSRequests::GSReq_ClaimInboxReward(const std::string& messageID,
                                               CustomDelegates::DefaultErrorDelegate del) {
  DefaultEvent(GS::EventRequest("action_ClaimInboxReward").Set("messageID", messageID),
               std::move(del));
}

void GeneralGSRequests::GSReq_DeleteAdminMsg(const std::string& messageID,
                                             CustomDelegates::DefaultErrorDelegate del) {
  DefaultEvent(GS::EventRequest("action_MessageDeleteAdmin").Set("messageID", messageID),
               std::move(del));
}

void GeneralGSRequests::GSReq_ChangeDisplayName(const std::string& newName, int32_t selectedGender,
                                                CustomDelegates::DefaultErrorDelegate del) {
  DefaultEvent(GS::EventRequest("action_ChangeDisplayName")
                   .Set("newName", newName)
                   .Set("selectedGender", selectedGender),
               std::move(del));
}

void GeneralGSRequests::GSReq_GetPlayerFriends(OnGetPlayerFriends del) {
  SendEvent(GS::EventRequest("action_GetFriends"), [del](const GS::Response& response) {
    auto error = JSONDataFetcher::GetErrorMsgCode(response);
    if (del) del(error, {}, {});
  });
}

void GeneralGSRequests::GSReq_GetPlayerWatchList(CustomDelegates::GSUserErrorListDelegate del) {
  SendEvent(GS::EventRequest("action_GetWatchList"), [del](const GS::Response& response) {
    auto error = JSONDataFetcher::GetErrorMsgCode(response);
    std::vector<std::shared_ptr<User>> users;
    if (!error) {
      const GSData data = ScriptDataOf(response);
      users = JSONDataFetcher::JSONToFollowUsersList(data.GetObjectList("watchList").get());
    }
    if (del) del(error, users);
  });
}

void GeneralGSRequests::GSReq_UpdateRelation(const User& user, RelationAction action,
                                             CustomDelegates::DefaultErrorDelegate del) {
  DefaultEvent(GS::EventRequest("action_updateRelation")
                   .Set("playerID", user.ID)
                   .Set("relationAction", static_cast<int32_t>(action)),
               std::move(del));
}

void GeneralGSRequests::GSReq_SearchForPlayer(const std::string& inputQuery, SearchByType type,
                                              CustomDelegates::GSUserErrorListDelegate del) {
  SendEvent(GS::EventRequest("action_searchPlayers")
                .Set("searchType", static_cast<int32_t>(type))
                .Set("queryString", inputQuery),
            [del](const GS::Response& response) {
              auto error = JSONDataFetcher::GetErrorMsgCode(response);
              std::vector<std::shared_ptr<User>> users;
              if (!error) {
                const GSData data = ScriptDataOf(response);
                users =
                    JSONDataFetcher::JSONToMiniUsersList(data.GetObjectList("List").get(), true);
              }
              if (del) del(error, users);
            });
}

void GeneralGSRequests::GSReq_TutorialComplete(int32_t tutorialIndex,
                                               CustomDelegates::StringErrorDelegate del) {
  SendEvent(GS::EventRequest("action_TutorialComplete").Set("tutorialIndex", tutorialIndex),
            [del](const GS::Response& response) {
              auto error = JSONDataFetcher::GetErrorMsgCode(response);
              const GSData data = ScriptDataOf(response);
              const std::string reward = data.ContainsKey("rewardID")
                                             ? data.GetString("rewardID").value_or("")
                                             : std::string();
              if (del) del(error, reward);
            });
}

void GeneralGSRequests::GSReq_BuyItem(const std::string& itemID, int32_t quantity,
                                      Currency_LEGACY currency, OnBuyItem del,
                                      const std::string& offerTicketID) {
  auto onResponse = [del](const GS::Response& response) {
    auto error = JSONDataFetcher::GetErrorMsgCode(response);
    int64_t consumed = 0;
    if (error) {
      engine::Debug::LogError("Buying failed: " + response.ErrorsJson());
    } else {
      const GSData body(response.JSON().empty() ? std::string("{}") : response.JSON());
      consumed = body.GetLong("currencyConsumed").value_or(0);
    }
    if (del) del(error, consumed);
  };
  auto gs = services::Locator::Find<GS::Client>();
  if (!gs) return onResponse(NotInitialised());
  GS::RequestData scriptData;
  if (!offerTicketID.empty()) scriptData.Set("offerTicketId", offerTicketID);
  gs->BuyVirtualGoods(EnumToString(currency), itemID, quantity, scriptData, std::move(onResponse));
}

void GeneralGSRequests::GSReq_OpenLootBox(const std::string& lootBoxID, OnLootBoxOpened del) {
  SendEvent(GS::EventRequest("action_LootBoxOpen").Set("lootBoxID", lootBoxID),
            [del](const GS::Response& response) {
              auto error = JSONDataFetcher::GetErrorMsgCode(response);
              RewardsList rewards;
              if (!error) {
                ConnectionManager::ResetRequestTimeOut();
                const GSData data = ScriptDataOf(response);
                rewards =
                    JSONDataFetcher::CreateRewardsList(data.GetObjectList("lootBoxContent").get());
              }
              if (del) del(error, rewards);
            });
}

void GeneralGSRequests::GSReq_InviteToPlay(const std::string& invitedPlayerId,
                                           const std::string& roomID, int32_t seatIndex,
                                           CustomDelegates::DefaultErrorDelegate del) {
  DefaultEvent(GS::EventRequest("action_InviteToPlay")
                   .Set("playerID", invitedPlayerId)
                   .Set("challengeID", roomID)
                   .Set("seatIndex", seatIndex),
               std::move(del));
}

void GeneralGSRequests::GSReq_JoinArena(CustomDelegates::ArenaInfoErrorDelegate del) {
  SendEvent(GS::EventRequest("action_ArenaJoin"), [del](const GS::Response& response) {
    auto error = JSONDataFetcher::GetErrorMsgCode(response);
    std::shared_ptr<ArenaInfo> arena;
    if (!error) {
      const GSData data = ScriptDataOf(response);
      auto info = data.GetBCGSData("arenaInfo");
      const Inventory* inventory =
          LocalUserLoader::User ? LocalUserLoader::User->Inventory.get() : nullptr;
      arena = JSONDataFetcher::GetPlayerArenaInfo(info.get(), inventory);
      ConnectionManager::ResetRequestTimeOut();
    }
    if (del) del(error, arena);
  });
}

void GeneralGSRequests::GSReq_ClaimArenaReward(CustomDelegates::RewardsErrorDelegate del) {
  SendEvent(GS::EventRequest("action_ArenaClaimReward"), [del](const GS::Response& response) {
    auto error = JSONDataFetcher::GetErrorMsgCode(response);
    RewardsList rewards;
    if (!error) {
      ConnectionManager::ResetRequestTimeOut();
      const GSData data = ScriptDataOf(response);
      rewards = JSONDataFetcher::CreateRewardsList(data.GetObjectList("arenaRewards").get());
    }
    if (del) del(error, rewards);
  });
}

// ---- GSSession

void GSSession::Start() {
  if (!IsInstance()) return;
  engine::Ref<GSSession> self(this);
  _authToken = LocalUserLoader::OnAuthenticated.AddListener(
      [self] {
        if (self) self->SignIn();
      },
      "GSSession.SignIn");
  _logoutToken = LocalUserLoader::OnLogOut.AddListener(
      [] { GeneralGSRequests::ResetCurrentGSObject(); }, "GSSession.SignOut");
}

void GSSession::OnDestroy() {
  if (_authToken) LocalUserLoader::OnAuthenticated.RemoveListener(_authToken);
  if (_logoutToken) LocalUserLoader::OnLogOut.RemoveListener(_logoutToken);
  _authToken = {};
  _logoutToken = {};
}

void GSSession::SignIn() {
  auto gs = services::Locator::Find<GS::Client>();
  auto bc = services::Locator::Find<BrainCloud::Client>();
  if (!gs || !bc || !gs->IsInitialized()) return;
  const std::string device = bc->StoredAnonymousId();
  if (device.empty()) {
    engine::Debug::LogWarning("GS: no device identity to sign in with");
    return;
  }
  gs->DeviceAuthenticate(device, "ANDROID", [](const GS::Response& response) {
    if (auto error = JSONDataFetcher::GetErrorMsgCode(response))
      engine::Debug::LogWarning("GS: signing in failed: " + error->Content);
  });
}

// ---- BCMigration::UserDataMigrator

namespace BCMigration {

void UserDataMigrator::Start() {
  if (!IsInstance() || !enableAccountMigration) return;
  engine::Ref<UserDataMigrator> self(this);
  _detailsToken = GeneralGSRequests::AccountDetailsJsonRetreived.AddListener(
      [self](const std::string& details) {
        if (self) self->MigrateAccountDetails(details);
      },
      "MigrateAccountDetails");
  _logoutToken = LocalUserLoader::OnLogOut.AddListener(
      [self] {
        if (self) self->ResetProfile();
      },
      "ResetProfile");
}

void UserDataMigrator::OnDestroy() {
  if (_detailsToken) GeneralGSRequests::AccountDetailsJsonRetreived.RemoveListener(_detailsToken);
  if (_logoutToken) LocalUserLoader::OnLogOut.RemoveListener(_logoutToken);
  _detailsToken = {};
  _logoutToken = {};
}

void UserDataMigrator::MigrateAccountDetails(const std::string& accountDetailsString) {
  CallInitBCUserInGS();
  auto bc = services::Locator::Find<BrainCloud::Client>();
  if (!bc) return;
  // The details may hold credentials: they travel, they are never written to the log.
  Json args = Json::parse(accountDetailsString, nullptr, false);
  if (args.is_discarded()) args = Json(accountDetailsString);
  bc->scripts().Run("root/migration/MigrateGSAccountDetails", args);
}

void UserDataMigrator::CallInitBCUserInGS() {
  auto bc = services::Locator::Find<BrainCloud::Client>();
  GS::EventRequest request("migration_InitBCUser");
  request.Set("bcAnonID", bc ? bc->StoredAnonymousId() : std::string())
      .Set("bcProfileID", bc ? bc->StoredProfileId() : std::string());
  GameSparksUtls::LogEventRequestService::Send(request, [](const GS::Response&) {});
}

void UserDataMigrator::ResetProfile() {
  if (auto bc = services::Locator::Find<BrainCloud::Client>()) {
    bc->ResetStoredProfileId();
    bc->ResetStoredAnonymousId();
  }
}

}  // namespace BCMigration
