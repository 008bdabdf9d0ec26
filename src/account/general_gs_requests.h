#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/custom_delegates.h"
#include "foundation/singleton.h"
#include "foundation/typed_events.h"

// The older back end's general requests that the system uses: the session and the tutorial
// completion. Every delegate runs once on the main thread.
class GeneralGSRequests {
 public:
  // Carries the older back end's account details (JSON) for the account migration.
  static inline StringUE AccountDetailsJsonRetreived;

  // `listener` gets the signed-in user's id after each sign-in to the older back end.
  static void AddGSAuthListener(std::function<void(const std::string&)> listener);
  // Drops the older back end client's signed-in state.
  static void ResetCurrentGSObject();
  // "action_TutorialComplete" {"tutorialIndex"}: the reward id when the answer has one.
  static void GSReq_TutorialComplete(int32_t tutorialIndex,
                                     CustomDelegates::StringErrorDelegate del);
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
