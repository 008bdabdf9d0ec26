#include "social/profile/profile_manager.h"

#include <nlohmann/json.hpp>

#include "account/equips.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "engine/log.h"
#include "foundation/game_helper.h"
#include "services/braincloud/client.h"
#include "services/braincloud/operations.h"
#include "services/json.h"
#include "services/locator.h"

namespace Social {

namespace {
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
  args["equipCategory"] = std::string(EnumToString(equipCategory));
  args["equipIndex"] = equipIndex;
  client->scripts().Run(
      kEquipScript, args,
      [equipCategory, equipIndex, del](const std::string&) {
        if (auto& me = LocalUserLoader::User) {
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
        if (del) del(std::nullopt);
      },
      [del](int status, int reasonCode, const std::string& jsonError) {
        engine::Debug::LogError("Failed | " + std::to_string(status) + "  " +
                                std::to_string(reasonCode) + "  " + jsonError);
        if (del) del(Error(ErrorType::BrainCloud, "ERR_" + std::to_string(reasonCode)));
      });
}

}  // namespace Social
