/*
 * Builds users from loose values or from the server's JSON, and refreshes existing ones in place.
 * The value constructors delegate to the one that takes only an id, then set what they were given.
 * UpdateData finds the "userData" object and runs the Fetch steps in an order that matters: the
 * profile uses the ID set from "main", and the arena run uses the inventory. The steps replace
 * whole section objects rather than editing them, so a pointer kept to an old Equips or Wallet
 * does not see the refresh.
 */
#include "account/user.h"

#include <nlohmann/json.hpp>

#include "account/equips.h"
#include "account/inventory.h"
#include "account/json_data_fetcher.h"
#include "account/misc_data.h"
#include "account/social_data.h"
#include "account/statistics.h"
#include "account/wallet.h"
#include "data/bcgs_data.h"
#include "data/data_error.h"
#include "data/json_fields.h"
#include "engine/log.h"
#include "services/json.h"
#include "social/photos/album_photo.h"
#include "social/profile/profile.h"

using Social::Photos::AlbumPhoto;

namespace {

// Returns a reference into jsonData, which must stay alive while the result is used.
const Json& UserDataOf(const Json& jsonData) {
  // The order of the tests matters: at() on a missing key would throw the JSON library's own
  // exception instead of DataError.
  if (!jsonData.is_object() || !jsonData.contains("userData") ||
      !jsonData.at("userData").is_object())
    throw DataError("the user data has no \"userData\" object");
  return jsonData.at("userData");
}

std::shared_ptr<BCGSData> RequiredSection(const BCGSData& userData, const char* key) {
  auto section = userData.GetBCGSData(key);
  if (!section) throw DataError(std::string("the user data has no \"") + key + "\"");
  return section;
}

// An absent flag is an error here, not false, unlike the text and number fields of "main", which
// fall back to empty or 0.
bool RequiredBool(const BCGSData& main, const char* key) {
  auto value = main.GetBoolean(key);
  if (!value) throw DataError(std::string("the user's \"") + key + "\" is missing");
  return *value;
}

template <NamedEnum E>
E RequiredMember(const BCGSData& main, const char* key) {
  auto name = main.GetString(key);
  // Matches the member's name, so "inGame" gives UserStatus::inGame. A missing key and an unknown
  // name end in the same error.
  auto value = name ? EnumParse<E>(*name) : std::nullopt;
  if (!value) throw DataError(std::string("the user's \"") + key + "\" is not a member name");
  return *value;
}

const Json& SectionOrNull(const Json& userData, const char* key) {
  // Static, so that the returned reference stays valid after the call; callers can then test the
  // value's type without handling a missing key.
  static const Json null;
  auto it = userData.find(key);
  return it == userData.end() ? null : *it;
}

}  // namespace

// The constructors below delegate here, so these four members start out non-null. The `::` picks
// the class, because inside User the member of the same name hides it.
User::User(std::string id)
    : ID(std::move(id)),
      Stats(std::make_shared<Statistics>()),
      SocialData(std::make_shared<::SocialData>()),
      Profile(std::make_shared<Social::Profile>()),
      MiscData(std::make_shared<::MiscData>()) {}

User::User(std::string id, std::string displayName, std::string shortCode,
           std::shared_ptr<AlbumPhoto> profilePic)
    : User(std::move(id)) {
  Name = std::move(displayName);
  ShortCode = std::move(shortCode);
  ProfilePic = std::move(profilePic);
}

User::User(std::string id, std::string displayName, std::string email, std::string shortCode,
           int32_t status, int32_t level, AITypes aiType, std::shared_ptr<AlbumPhoto> profilePic)
    : User(std::move(id)) {
  Name = std::move(displayName);
  Email = std::move(email);
  ShortCode = std::move(shortCode);
  // The status arrives as the enum's number, 2 for inGame, whereas FetchMainData reads it as a
  // member name.
  Status = static_cast<UserStatus>(status);
  Level = level;
  AIType = aiType;
  ProfilePic = std::move(profilePic);
}

User::User(std::string id, std::string displayName, std::shared_ptr<AlbumPhoto> profilePic,
           int32_t avatarIndex, int32_t frameIndex)
    : User(std::move(id)) {
  Name = std::move(displayName);
  ProfilePic = std::move(profilePic);
  Equips = std::make_shared<::Equips>(avatarIndex, frameIndex);
}

User::User(std::string id, std::string displayName, AITypes aiType, int32_t avatarIndex)
    : User(std::move(id)) {
  Name = std::move(displayName);
  AIType = aiType;
  Equips = std::make_shared<::Equips>(avatarIndex, -1);
}

User::User(std::string id, std::string displayName, AITypes aiType, int32_t avatarIndex,
           int32_t chatBubbleBg, int32_t frameIndex)
    : User(std::move(id)) {
  Name = std::move(displayName);
  AIType = aiType;
  Equips = std::make_shared<::Equips>(avatarIndex, chatBubbleBg, -1, frameIndex, -1);
}

User::User(std::string id, std::string name, std::string shortCode, std::string email,
           std::optional<std::string> profilePicUrl, int32_t avatarIndex, int32_t frameIndex,
           int32_t badgeIndex, int32_t nameEffectIndex)
    : User(std::move(id)) {
  Name = std::move(name);
  ShortCode = std::move(shortCode);
  Email = std::move(email);
  // Uses the member ID because the parameter id has already been moved from.
  if (profilePicUrl) ProfilePic = std::make_shared<AlbumPhoto>(ID, std::move(*profilePicUrl));
  // The argument order differs from this constructor's: Equips takes the badge before the frame,
  // with the chat bubble (0 here) ahead of both.
  Equips = std::make_shared<::Equips>(avatarIndex, 0, badgeIndex, frameIndex, nameEffectIndex);
}

// If UpdateData throws, construction fails as a whole, so no half-filled user comes out. An
// existing user being refreshed does keep the steps already done.
User::User(const Json& jsonData) : User(std::string()) {
  UpdateData(jsonData, false, false, false);
}

User::~User() = default;

bool User::IsVipUser() const {
  return Equips && Equips->BadgeIndex == ::Equips::kVipBadge;
}
bool User::IsAdminUser() const {
  return Equips && Equips->BadgeIndex == ::Equips::kAdminBadge;
}

bool User::HasProfilePic() const {
  const auto& pending = Profile && Profile->ProfilePhotosSet
                            ? Profile->ProfilePhotosSet->PendingProfilePicture
                            : nullptr;
  // A pending picture decides alone: if its address is empty the answer is false, even when
  // ProfilePic has one.
  if (pending) return !pending->Url.empty();
  return ProfilePic && !ProfilePic->Url.empty();
}

void User::UpdateData(const Json& jsonData, bool includeInventory, bool includeMiscData,
                      bool isMine) {
  const Json& userJson = UserDataOf(jsonData);
  // Some steps read through BCGSData, which is built from text, and others take the Json itself,
  // so both forms of the same object are kept here.
  const BCGSData userData(jsonfields::ToText(userJson));
  FetchMainData(userData);
  FetchEquipsData(userData);
  FetchProfileData(userJson, isMine);
  FetchStatsData(userData);
  FetchWalletData(userData);
  // Passing false does not keep the old inventory but replaces it with an empty one.
  if (includeInventory)
    FetchInventoryData(userData);
  else
    Inventory = std::make_shared<::Inventory>();
  // Without the flag, the existing misc and social data stay as they were. This block must follow
  // the inventory, which FetchMiscData reads.
  if (includeMiscData) {
    FetchMiscData(userJson);
    FetchSocialData(userJson);
  }
}

void User::FetchMainData(const BCGSData& userData) {
  const auto main = RequiredSection(userData, "main");
  ID = main->GetString("id").value_or("");
  Name = main->GetString("name").value_or("");
  Email = main->GetString("email").value_or("");
  ShortCode = main->GetString("shortCode").value_or("");
  Level = main->GetInt("level").value_or(0);
  LastOnlineDate = main->GetLong("lastOnlineDate").value_or(0);
  WasGsUser = RequiredBool(*main, "wasGsUser");
  IsNewUser = RequiredBool(*main, "isNewUser");
  IsTester = RequiredBool(*main, "isTester");
  AIType = RequiredMember<AITypes>(*main, "aiType");
  Status = RequiredMember<UserStatus>(*main, "status");
  auto url = main->GetString("profilePicUrl");
  // An empty address counts as no picture and clears the previous one. The photo takes the ID
  // assigned above, so this has to come after it.
  ProfilePic = url && !url->empty() ? std::make_shared<AlbumPhoto>(ID, *url) : nullptr;
}

void User::FetchEquipsData(const BCGSData& userData) {
  Equips = std::make_shared<::Equips>(*RequiredSection(userData, "equips"));
}

void User::FetchProfileData(const Json& userData, bool isMine) {
  Profile = std::make_shared<Social::Profile>(ID, isMine, userData);
}

void User::FetchStatsData(const BCGSData& userData) {
  // An absent section leaves the current statistics in place, so a partial record does not reset
  // them; the wallet below works the same way.
  if (auto stats = userData.GetBCGSData("stats")) Stats = std::make_shared<Statistics>(*stats);
}

void User::FetchWalletData(const BCGSData& userData) {
  if (auto wallet = userData.GetBCGSData("wallet")) Wallet = std::make_shared<::Wallet>(*wallet);
}

void User::FetchInventoryData(const BCGSData& userData) {
  // A user record without an inventory owns nothing (but has an item map).
  auto section = userData.GetBCGSData("inventory");
  Inventory = std::make_shared<::Inventory>(section ? *section : BCGSData());
}

void User::FetchMiscData(const Json& userData) {
  const Json& misc = SectionOrNull(userData, "miscData");
  // The new object must be in place before the arena run is stored, since the run is written into
  // it.
  MiscData = std::make_shared<::MiscData>(misc);
  // The older back end's arena run, when the user is in one (read after the inventory: an
  // owned extra-loss ticket unlocks one more loss).
  if (misc.is_object() && misc.contains("arenaInfo") && misc["arenaInfo"].is_object()) {
    const BCGSData arena(jsonfields::ToText(misc["arenaInfo"]));
    // Caught here so that an unreadable arena run costs only itself and FetchSocialData still runs
    // afterwards.
    try {
      MiscData->ArenaInfo = JSONDataFetcher::GetPlayerArenaInfo(&arena, Inventory.get());
    } catch (const DataError& e) {
      engine::Debug::LogError(std::string("The arena run was left out: ") + e.what());
    }
  }
}

void User::FetchSocialData(const Json& userData) {
  // An absent section gives empty social data, and the new object's Friends list is empty too:
  // friends held before are not carried over.
  SocialData = std::make_shared<::SocialData>(SectionOrNull(userData, "socialData"));
}
