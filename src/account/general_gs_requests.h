#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "account/local_user_loader.h"
#include "foundation/custom_delegates.h"
#include "foundation/singleton.h"
#include "foundation/typed_events.h"
#include "store/vgood_item_legacy.h"

class AdminMessage;
class PlayerMessage;
class User;

enum class RelationAction : int32_t {
  Follow = 1,
  Unfollow = 2,
  AddFriend = 3,
  AccpetFriend = 4,
  DeclineFriend = 5,
  Unfriend = 6,
};
enum class SearchByType : int32_t { shortCode = 1, email = 2, displayName = 3 };

// The older back end's general requests: the session, account, inbox, social, tutorial,
// purchase, loot-box, invitation and arena operations. Each calls its delegate once, on the
// main thread, with an error (none on success; an unanswered request ends with the
// client's time-out error) and its results. Only the loot box and the two arena requests
// reset the connection manager's request time-out.
class GeneralGSRequests {
 public:
  using OnLoadInboxMsgs =
      std::function<void(const CustomDelegates::ErrorResult& errorMsg,
                         const std::vector<std::shared_ptr<AdminMessage>>& adminMsgs,
                         const std::vector<std::shared_ptr<PlayerMessage>>& playersMsgs)>;
  using OnGetPlayerFriends =
      std::function<void(const CustomDelegates::ErrorResult& errorMsg,
                         const std::vector<std::shared_ptr<User>>& friends,
                         const std::vector<std::shared_ptr<User>>& pendingFriends)>;
  using OnBuyItem =
      std::function<void(const CustomDelegates::ErrorResult& errorMsg, int64_t currencyConsumed)>;
  using OnLootBoxOpened = CustomDelegates::RewardsErrorDelegate;

  // Carries the older back end's account details (JSON) for the account migration.
  static inline StringUE AccountDetailsJsonRetreived;

  // `listener` gets the signed-in user's id after each sign-in to the older back end.
  static void AddGSAuthListener(std::function<void(const std::string&)> listener);
  // Drops the older back end client's signed-in state.
  static void ResetCurrentGSObject();

  // An authentication request with an empty user name and password: the e-mail, token and
  // new password travel only inside its script data's "resetPassword". True when the answer's
  // "resetPassword" is 1.
  static void GSReg_RecoverPassword(const std::string& email, const std::string& recoveryToken,
                                    const std::string& newPassword, ResetType type,
                                    CustomDelegates::BoolErrorDelegate del);
  // The registration id of the answer (empty on failure).
  static void GSReq_PushNotifSubscribe(const std::string& token, const std::string& deviceOS,
                                       CustomDelegates::StringErrorDelegate del);
  static void GSReq_PushNotifUnSubscribe(const std::string& registrationId,
                                         CustomDelegates::DefaultErrorDelegate del);
  static void GSReq_LoadInboxMsgs(OnLoadInboxMsgs del);
  static void GSReq_SendInboxMessage(const std::string& toPlayerID, const std::string& content,
                                     CustomDelegates::DefaultErrorDelegate del);
  static void GSReq_UpdateReadInbox(const std::vector<std::string>& adminList,
                                    const std::vector<std::string>& playersList,
                                    CustomDelegates::DefaultErrorDelegate del);
  static void GSReq_ClaimInboxReward(const std::string& messageID,
                                     CustomDelegates::DefaultErrorDelegate del);
  static void GSReq_DeleteAdminMsg(const std::string& messageID,
                                   CustomDelegates::DefaultErrorDelegate del);
  static void GSReq_ChangeDisplayName(const std::string& newName, int32_t selectedGender,
                                      CustomDelegates::DefaultErrorDelegate del);
  // The answer's content is not read: no lists, whatever comes back.
  static void GSReq_GetPlayerFriends(OnGetPlayerFriends del);
  static void GSReq_GetPlayerWatchList(CustomDelegates::GSUserErrorListDelegate del);
  static void GSReq_UpdateRelation(const User& user, RelationAction action,
                                   CustomDelegates::DefaultErrorDelegate del);
  static void GSReq_SearchForPlayer(const std::string& inputQuery, SearchByType type,
                                    CustomDelegates::GSUserErrorListDelegate del);
  // "action_TutorialComplete" {"tutorialIndex"}: the reward id when the answer has one.
  static void GSReq_TutorialComplete(int32_t tutorialIndex,
                                     CustomDelegates::StringErrorDelegate del);
  // The currency consumed (0 on failure, whose errors are logged); the script data holds
  // "offerTicketId" only when a ticket is given.
  static void GSReq_BuyItem(const std::string& itemID, int32_t quantity, Currency_LEGACY currency,
                            OnBuyItem del, const std::string& offerTicketID = "");
  static void GSReq_OpenLootBox(const std::string& lootBoxID, OnLootBoxOpened del);
  static void GSReq_InviteToPlay(const std::string& invitedPlayerId, const std::string& roomID,
                                 int32_t seatIndex, CustomDelegates::DefaultErrorDelegate del);
  static void GSReq_JoinArena(CustomDelegates::ArenaInfoErrorDelegate del);
  static void GSReq_ClaimArenaReward(CustomDelegates::RewardsErrorDelegate del);
};

// Signs the user in to the older back end once the newer back end has signed them in
// (with the same device identity, so both know one account), and signs out on logout.
class GSSession : public Singleton<GSSession> {
 public:
  void Start() override;
  void OnDestroy() override;
  void SignIn();

 private:
  engine::ListenerToken _authToken, _logoutToken;
};

namespace BCMigration {

// Carries an account from the older back end to the newer one once the older back end's
// account details are known, and clears the newer back end's stored identity on logout.
// The account details are passed on, never logged.
class UserDataMigrator : public Singleton<UserDataMigrator> {
 public:
  bool enableAccountMigration = false;

  void Start() override;
  void OnDestroy() override;
  void MigrateAccountDetails(const std::string& accountDetailsString);
  void CallInitBCUserInGS();
  void ResetProfile();

 private:
  engine::ListenerToken _detailsToken, _logoutToken;
};

}  // namespace BCMigration
