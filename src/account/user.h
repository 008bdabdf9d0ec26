#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "data/enum_names.h"
#include "services/json.h"

class BCGSData;
class Equips;
class Inventory;
class MiscData;
class SocialData;
class Statistics;
class Wallet;
namespace Social {
class Profile;
namespace Photos {
class AlbumPhoto;
}
}  // namespace Social

enum class AITypes : int32_t {
  none = 0,  // a person
  aiBots = 1,
  aiUsers = 2,
  aiSpecial = 3,
};

inline constexpr std::array<EnumEntry<AITypes>, 4> kAITypesEntries{{
    ENUM_ENTRY(AITypes, none),
    ENUM_ENTRY(AITypes, aiBots),
    ENUM_ENTRY(AITypes, aiUsers),
    ENUM_ENTRY(AITypes, aiSpecial),
}};

constexpr std::span<const EnumEntry<AITypes>> EnumEntries(AITypes) {
  return kAITypesEntries;
}

enum class UserStatus : int32_t {
  offline = 0,
  online = 1,
  inGame = 2,
};

inline constexpr std::array<EnumEntry<UserStatus>, 3> kUserStatusEntries{{
    ENUM_ENTRY(UserStatus, offline),
    ENUM_ENTRY(UserStatus, online),
    ENUM_ENTRY(UserStatus, inGame),
}};

constexpr std::span<const EnumEntry<UserStatus>> EnumEntries(UserStatus) {
  return kUserStatusEntries;
}

// A person the app shows: the signed-in user, friends, players at the table, bots, search
// results and leaderboard entries. Users are shared (std::shared_ptr): the signed-in user's
// record is one object that every screen reads and that reloads update in place.
//
// Every user starts with fresh statistics, empty social data, an empty profile and default
// misc data; the wallet, the inventory and the equips are empty (null) unless the
// constructor or the data sets them.
class User {
 public:
  explicit User(std::string id);
  explicit User(const char* id) : User(std::string(id ? id : "")) {}
  User(std::string id, std::string displayName, std::string shortCode,
       std::shared_ptr<Social::Photos::AlbumPhoto> profilePic);
  User(std::string id, std::string displayName, std::string email, std::string shortCode,
       int32_t status, int32_t level, AITypes aiType,
       std::shared_ptr<Social::Photos::AlbumPhoto> profilePic);
  // A user summary: avatar and frame as given, badge -1.
  User(std::string id, std::string displayName,
       std::shared_ptr<Social::Photos::AlbumPhoto> profilePic, int32_t avatarIndex,
       int32_t frameIndex);
  User(std::string id, std::string displayName, AITypes aiType, int32_t avatarIndex);
  User(std::string id, std::string displayName, AITypes aiType, int32_t avatarIndex,
       int32_t chatBubbleBg, int32_t frameIndex);
  // The profile picture is a photo of the given address whenever an address is given,
  // even an empty one.
  User(std::string id, std::string name, std::string shortCode, std::string email,
       std::optional<std::string> profilePicUrl, int32_t avatarIndex, int32_t frameIndex,
       int32_t badgeIndex, int32_t nameEffectIndex);
  // From the user JSON ({"userData": {...}}), as UpdateData(jsonData, false, false, false).
  // Throws DataError where UpdateData fails.
  explicit User(const Json& jsonData);
  ~User();

  bool WasGsUser = false;
  std::string ID;
  std::string Name;
  // Empty for a guest.
  std::string Email;
  std::string ShortCode;
  int32_t Level = 0;
  AITypes AIType = AITypes::none;
  UserStatus Status = UserStatus::offline;
  std::shared_ptr<Social::Photos::AlbumPhoto> ProfilePic;
  // Milliseconds since 1970-01-01 UTC, as the server sends it.
  int64_t LastOnlineDate = 0;
  bool IsNewUser = false;
  bool IsTester = false;
  std::shared_ptr<::Equips> Equips;
  std::shared_ptr<Statistics> Stats;
  std::shared_ptr<::Wallet> Wallet;
  std::shared_ptr<::Inventory> Inventory;
  std::shared_ptr<::SocialData> SocialData;
  std::shared_ptr<Social::Profile> Profile;
  std::shared_ptr<::MiscData> MiscData;

  bool IsGuest() const { return Email.empty(); }
  bool IsAI() const { return AIType != AITypes::none; }
  bool IsAIBot() const { return AIType == AITypes::aiBots; }
  bool IsVipUser() const;
  bool IsAdminUser() const;
  // The pending profile picture's address when there is one, else the profile picture's.
  bool HasProfilePic() const;

  // Refreshes the user in place from the user JSON: main fields, equips, profile, then
  // statistics and wallet when present, the inventory (or an empty one), and with
  // includeMiscData the misc and social data. Raises no event. Throws DataError when "main"
  // or "equips" is missing, when "wasGsUser", "isNewUser" or "isTester" is missing, when
  // "aiType" or "status" is not a member name, or (with includeMiscData) when the misc data
  // lacks a required set; the steps before the failing one have taken effect.
  void UpdateData(const Json& jsonData, bool includeInventory, bool includeMiscData, bool isMine);

  // The steps of UpdateData, each reading its section of the "userData" object.
  void FetchMainData(const BCGSData& userData);
  void FetchEquipsData(const BCGSData& userData);
  void FetchProfileData(const Json& userData, bool isMine);
  void FetchStatsData(const BCGSData& userData);
  void FetchWalletData(const BCGSData& userData);
  void FetchInventoryData(const BCGSData& userData);
  void FetchMiscData(const Json& userData);
  void FetchSocialData(const Json& userData);
};
