#include "account/general_gs_requests.h"

#include <nlohmann/json.hpp>

#include "account/game_sparks_utls.h"
#include "account/json_data_fetcher.h"
#include "account/local_user_loader.h"
#include "data/gs_data.h"
#include "engine/log.h"
#include "services/braincloud/client.h"
#include "services/gs/client.h"
#include "services/gs/response.h"
#include "services/locator.h"

void GeneralGSRequests::AddGSAuthListener(std::function<void(const std::string&)> listener) {
  if (auto gs = services::Locator::Find<GS::Client>())
    gs->AddAuthenticatedListener(std::move(listener));
}

void GeneralGSRequests::ResetCurrentGSObject() {
  if (auto gs = services::Locator::Find<GS::Client>()) gs->Reset();
}

void GeneralGSRequests::GSReq_TutorialComplete(int32_t tutorialIndex,
                                               CustomDelegates::StringErrorDelegate del) {
  auto gs = services::Locator::Find<GS::Client>();
  auto onResponse = [del](const GS::Response& response) {
    auto error = JSONDataFetcher::GetErrorMsgCode(response);
    auto data = GS::ScriptData(response);
    const std::string reward =
        data && data->ContainsKey("rewardID") ? data->GetString("rewardID").value_or("") : "";
    if (del) del(error, reward);
  };
  if (!gs) {
    onResponse(GS::Response(R"({"error":{"error":"notInitialised"}})",
                            R"({"error":"notInitialised"})", ""));
    return;
  }
  gs->Send(GS::EventRequest("action_TutorialComplete").Set("tutorialIndex", tutorialIndex),
           std::move(onResponse));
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
