/*
 * Sends the signed-in user's profile requests to the back end and mirrors successful answers in
 * the local user. Each request finds the client, sends its arguments with a success and a failure
 * callback, and returns before the answer is handled. Local data changes only in the success
 * callbacks, so a refused request leaves it as it was. The callbacks look up LocalUserLoader::User
 * again, because the user may have changed or gone while the request was under way.
 */
#include "social/profile/profile_manager.h"

#include <nlohmann/json.hpp>

#include "account/equips.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "data/data_error.h"
#include "engine/log.h"
#include "foundation/game_helper.h"
#include "services/braincloud/client.h"
#include "services/braincloud/operations.h"
#include "services/json.h"
#include "services/locator.h"
#include "social/profile/profile.h"

namespace Social {

namespace {
// Looks the client up for each request and logs when there is none; callers must handle null.
std::shared_ptr<BrainCloud::Client> BackEnd() {
  auto client = services::Locator::Find<BrainCloud::Client>();
  if (!client) engine::Debug::LogError("The newer back end's client is not installed");
  return client;
}
}  // namespace

void ProfileManager::Req_ChangeName(const std::string& newName, int32_t /*selectedGender*/,
                                    CustomDelegates::DefaultErrorDelegate del) {
  auto client = BackEnd();
  if (!client) {
    if (del) del(std::nullopt);
    return;
  }
  engine::Ref<ProfileManager> self(this);
  client->playerState().UpdateName(
      newName,
      [self, newName, del](const std::string&) {
        // The name is set before the event is raised, so listeners already read the new one. The
        // local user is renamed even when this manager no longer exists; only the event is then
        // left out.
        if (auto& user = LocalUserLoader::User) user->Name = newName;
        if (self) self->OnNameChanged.Invoke();
        if (del) del(std::nullopt);
      },
      [del](int status, int reasonCode, const std::string& error) {
        // The name stays as it was: the caller must hear of it.
        if (del) del(Error(status, reasonCode, error));
      });
}

void ProfileManager::Req_Equip(VGoodCategory equipCategory, int32_t equipIndex,
                               const std::string& alreadyEquippedErrorMsg,
                               CustomDelegates::DefaultErrorDelegate del) {
  const auto& user = LocalUserLoader::User;
  // The check uses local data only. Without a local user or Equips nothing is known to be worn, so
  // the request is sent.
  if (user && user->Equips &&
      user->Equips->GetEquippedIndexByCategory(equipCategory) == equipIndex) {
    if (!alreadyEquippedErrorMsg.empty()) {
      engine::Debug::LogWarning("Already equipped: " + alreadyEquippedErrorMsg);
      GameHelper::ShowMessagePopup(alreadyEquippedErrorMsg, -1, 0.0f);
    }
    return;
  }
  auto client = BackEnd();
  if (!client) {
    if (del) del(Error(ErrorType::BrainCloud, "no back-end client"));
    return;
  }
  Json args = Json::object();
  // The category travels by its enum name and not its number, so renaming an enumerator changes
  // what the script receives.
  args["equipCategory"] = std::string(EnumToString(equipCategory));
  args["equipIndex"] = equipIndex;
  client->scripts().Run(
      kEquipScript, args,
      [equipCategory, equipIndex, del](const std::string&) {
        if (auto& me = LocalUserLoader::User) {
          // A user without Equips gets an empty set first, so that the newly equipped good has
          // somewhere to be recorded.
          if (!me->Equips) me->Equips = std::make_shared<::Equips>();
          me->Equips->UpdateEquip(equipCategory, equipIndex);
        }
        if (del) del(std::nullopt);
      },
      [del](int, int, const std::string& jsonError) {
        if (del) del(Error(ErrorType::BrainCloud, jsonError));
      });
}

void ProfileManager::Req_ConsumeUserItem(const std::string& itemId,
                                         CustomDelegates::DefaultErrorDelegate del) {
  auto client = BackEnd();
  if (!client) {
    if (del) del(Error(ErrorType::BrainCloud, "no back-end client"));
    return;
  }
  Json args = Json::object();
  args["itemId"] = itemId;
  client->scripts().Run(
      kConsumeScript, args,
      [del](const std::string&) {
        // The local inventory is not touched here; a caller that shows the amount has to update
        // it.
        if (del) del(std::nullopt);
      },
      [del](int status, int reasonCode, const std::string& jsonError) {
        engine::Debug::LogError("Failed | " + std::to_string(status) + "  " +
                                std::to_string(reasonCode) + "  " + jsonError);
        // Reason code 12 becomes "ERR_12"; the full error JSON goes only to the log.
        if (del) del(Error(ErrorType::BrainCloud, "ERR_" + std::to_string(reasonCode)));
      });
}

void ProfileManager::Req_LoadProfile(bool isMine, const std::string& userID, AITypes aiType,
                                     CustomDelegates::GSUserErrorDelegate del) {
  const auto& me = LocalUserLoader::User;
  // Asking for one's own id counts as isMine even when the caller passed false, so the local copy
  // is refreshed as well.
  if (me && userID == me->ID) isMine = true;
  auto client = BackEnd();
  if (!client) {
    if (del) del(Error(ErrorType::BrainCloud, "no back-end client"), nullptr);
    return;
  }
  Json args = Json::object();
  args["playerId"] = userID;
  // The flag is sent as the text "True" or "False", not as a JSON boolean.
  args["isMine"] = isMine ? "True" : "False";
  args["aiType"] = std::string(EnumToString(aiType));
  client->scripts().Run(
      kLoadProfileScript, args,
      [isMine, del](const std::string& answer) {
        // Parsing without exceptions turns malformed text into a value that is not an object. It
        // then fails the checks below like any answer lacking data.response, and ends as "no
        // response".
        Json parsed = Json::parse(answer, nullptr, false);
        const Json* result = nullptr;
        if (parsed.is_object() && parsed.contains("data") && parsed["data"].is_object() &&
            parsed["data"].contains("response") && parsed["data"]["response"].is_object())
          result = &parsed["data"]["response"];
        std::shared_ptr<User> user;
        try {
          if (!result) throw DataError("no response");
          user = std::make_shared<User>(*result);
          if (isMine) {
            // The local user is changed only after both the constructor and this update have read
            // the record, so a DataError from either leaves the old profile and picture in place.
            user->UpdateData(*result, true, true, true);
            if (auto& local = LocalUserLoader::User) {
              // The profile is shared, not copied: the local user and the user given to `del` hold
              // the same Profile object.
              local->Profile = user->Profile;
              local->ProfilePic = user->ProfilePic;
            }
          }
        } catch (const DataError& e) {
          if (del)
            del(Error(ErrorType::BrainCloud, std::string("an unreadable profile: ") + e.what()),
                nullptr);
          // Without this return `del` would be called a second time, as a success.
          return;
        }
        if (del) del(std::nullopt, user);
      },
      [del](int, int, const std::string& jsonError) {
        if (del) del(Error(ErrorType::BrainCloud, jsonError), nullptr);
      });
}

}  // namespace Social
