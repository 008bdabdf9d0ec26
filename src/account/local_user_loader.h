#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "foundation/custom_delegates.h"
#include "foundation/singleton.h"
#include "foundation/typed_events.h"
#include "services/json.h"

namespace BrainCloud {
class Client;
}

// The two steps of a password recovery: mail a reset code to the address, then set the
// new password with that code.
enum class ResetType : int32_t { recovery = 0, reset = 1 };

// Owner of the signed-in user and of the app-wide events through which the rest of the
// app learns that the user or one of its sections changed. The sections raise these
// events, never events of their own. The events and the user are static so that every
// section reaches them whether or not the loader's scene object exists yet.
//
// When the loading scene starts it signs the device in with the newer back end
// (anonymously, or through the login menu after an explicit logout), builds the user from
// the answer, waits for the store catalogue, schedules the come-back notifications,
// reloads the user's data and loads the menu scene. Every operation runs on the main
// thread and each request reports at most once.
class LocalUserLoader : public Singleton<LocalUserLoader> {
 public:
  // ---- stored preferences owned here
  static constexpr const char* kHasLoggedOutKey = "hasLoggedOut";
  static constexpr const char* kFirstOpenKey = "firstOpen";
  static constexpr const char* kOnboardingHomeMenuKey = "onboarding_homeMenu";
  static constexpr const char* kStoreFirstOpenKey = "store_firstOpen";
  static constexpr const char* kClaimedLeaguesGiftKey = "claimedOnabordingLeaguesGift";

  // ---- the back end's answers the sign-in road tells apart
  static constexpr const char* kUserLoadScript = "root/events/user/user_load";
  static constexpr const char* kPromoCodeScript = "/root/events/promo_codes/promoCode_claim";
  // The pause before an anonymous sign-in is tried again.
  static constexpr float kRetryDelaySeconds = 2;

  // The signed-in user; empty before the first sign-in and after logout.
  static inline std::shared_ptr<::User> User;

  // ---- editor settings
  // Scheduled when the user stays away: the first 2 days ahead, each next one a day later.
  std::vector<std::string> noLoginNotificationIds;

  // An e-mail login or registration is under way; cleared once the real-time channel of
  // the new session connects (the "connecting" indicator stays hidden meanwhile).
  static inline bool AccountLoggingInFlag = false;

  // ---- app-wide events
  static inline engine::Event<> OnAuthenticated;
  // The whole authentication answer, right after OnAuthenticated.
  static inline JsonDataUnityEvent OnAuthenticatedWithJson;
  static inline engine::Event<> OnAppOpened;
  static inline engine::Event<> OnRelogin;
  static inline engine::Event<> OnLogOut;
  static inline engine::Event<> OnUserDataReloaded;
  static inline engine::Event<> OnUserUpdated;
  static inline engine::Event<> OnStatsUpdated;
  // Raised before OnStatsUpdated when experience changes.
  static inline engine::Event<> OnExpUpdated;
  static inline engine::Event<> OnWalletUpdated;
  // The amount by which a balance grew.
  static inline MoneyEntityUE OnMoneyIncreased;
  static inline engine::Event<> OnInventoryUpdated;
  static inline engine::Event<> OnEquipsUpdated;
  static inline engine::Event<> OnSocialDataUpdated;
  static inline engine::Event<> OnMiscUpdated;
  // The newly equipped avatar index.
  static inline IntUE OnAvatarEquipped;
  static inline StringUE OnLootBoxOpened;
  static inline MainMenuBtnTypeUE OnMainMenuBtnClicked;
  // Raised by the persistent top layer once the menu scene is ready; ends the logo screen.
  static inline engine::Event<> OnMenuSceneLoaded;
  // Wired in the scenes: menus listen to them (the login and sign-up menus close on the
  // first).
  static inline engine::Event<> LEGACY_UserLoggedIn;
  static inline engine::Event<> FirstTimeGameOpen;
  static inline engine::Event<> UserLoggedInYesClicked;
  static inline engine::Event<> OnFirstLaunch;
  static inline engine::Event<> TutorialNotSkipped;
  static inline VGoodUpdated UserShopDataItemUpdated;
  static inline engine::Event<> OnCanDisplayAutoMenus;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // ---- the sign-in road
  void CheckAuthentication();
  void Req_AuthenticateAnonymous();
  void OpenLoginMenu();
  void PostAuthLoadMainMenu();
  void ScheduleLocalNotifs();
  void EndLogoLoading();

  // ---- requests
  void Req_LogIn(const std::string& email, const std::string& password,
                 CustomDelegates::DefaultErrorDelegate del);
  void Req_Register(const std::string& displayName, const std::string& email,
                    const std::string& password, int32_t avatarIndex,
                    CustomDelegates::DefaultErrorDelegate del);
  void Req_GuestAccountLink(const std::string& displayName, const std::string& email,
                            const std::string& password, int32_t avatarIndex,
                            CustomDelegates::DefaultErrorDelegate del);
  void Req_ReloadUserData(CustomDelegates::EmptyDelegate del, bool reloadMiscData);
  // The same reload for callers that must hear of a failure too (onFailure gets it).
  void ReloadUserData(CustomDelegates::EmptyDelegate onSuccess, bool reloadMiscData,
                      CustomDelegates::DefaultErrorDelegate onFailure);
  void DelayedReq_ReloadUserData();
  void Req_Logout();
  void Req_DeleteAccount();
  void Req_ClaimPromoCode(const std::string& promoCode, CustomDelegates::RewardsErrorDelegate del);
  void Req_TutorialComplete(int32_t tutorialIndex, CustomDelegates::DefaultErrorDelegate del);
  void Req_UpdateSummaryFriendData();
  void Req_AttachUniversalId(const std::string& playerId);
  // `del(error, reset)`: reset is true once the new password is set; a code sent answers
  // no error and false. The passwords and the code are never logged.
  void Reg_RecoverPassword(const std::string& email, const std::string& recoveryToken,
                           const std::string& newPassword, ResetType type,
                           CustomDelegates::BoolErrorDelegate del);

  // ---- flags
  static bool IsFirstTimeOpen();
  static void OnFirstTimeOpenFinished();
  void OnTutorialYesClicked();
  void UpdateOnboardingAfterOldUserLogin();
  static bool IsOnbardingFinished();
  static bool OpenedStoreFirstTime();

  // ---- other
  static void LoadTheLoadingScene();
  void HandlePostLogOut();
  void HandlePostDeleteAccount();
  void OnPhotoApproved(const std::string& photoType);

  // Whether the sign-in road waits for the store catalogue.
  bool IsWaitingForStore() const { return _waitingForStore; }

 private:
  std::shared_ptr<BrainCloud::Client> Client();
  // Builds the user from a successful authentication's answer; false (logged) when the
  // answer holds no readable user.
  bool BuildUserFromAuthentication(const Json& response);
  void RaiseAuthenticated(const Json& response);
  // ---- steps the sign-in requests share
  // Reads a successful authentication's answer (the explicit logout is over) and builds the
  // user from it; nullopt, logged, when it holds no readable user.
  std::optional<Json> ReadAuthentication(const std::string& response);
  bool HasSession();
  // Signs in anonymously again, when called, if the loader is still there.
  std::function<void()> AnonymousAgain();
  // Starts an e-mail account request: the loading popup shows and, for a sign-in, the
  // account sign-in flag rises. Null, the request over, without a client.
  std::shared_ptr<BrainCloud::Client> BeginAccountRequest(const std::string& popup, bool signingIn);
  // An e-mail account request is over: the loading popup closes and, for a sign-in, the
  // account sign-in flag drops.
  void EndAccountRequest(bool signingIn);
  // The failure side of an e-mail account request: ends the request, then gives `handle`
  // the loader, the reason code and the error read from the answer.
  std::function<void(int, int, const std::string&)> AccountFailure(
      bool signingIn, std::function<void(LocalUserLoader&, int, const Error&)> handle);
  // A refused registration or guest link, told to `del`: a time-out as it came, a taken
  // e-mail as such, anything else as wrong credentials.
  void ReportAccountChangeFailure(int reasonCode, const Error& error,
                                  const CustomDelegates::DefaultErrorDelegate& del);
  void OnStoreFetched();
  void OnStoreFetchFailed(const Error& error);
  void OnNotificationsReady();
  void RetryAnonymousLater(bool resetProfileId);
  // A sign-in the user cannot go on without failed: say so and offer to try again.
  void ShowSignInFailure(const std::optional<Error>& error, std::function<void()> retry);
  void RedirectToMaintenance();
  void RaiseRequestTimeOut();
  void ChangeNameAndEquipAvatar(const std::string& displayName, int32_t avatarIndex);
  void SubscribeLoginMenuOnLoadingScene();
  // ---- the shell around the road: popups, the login menu, scene loads
  void ShowLoadingPopup(const std::string& content);
  void CloseLoadingPopup();
  void AskQuestion(const std::string& content, std::function<void(bool yes)> answer);
  void ShowError(const Error& error);
  // Opens the scene's login menu; false when the scene has none.
  bool OpenLoginMenuOfScene();
  void LoadMenuScene();

  bool _waitingForStore = false;
  bool _waitingForNotifications = false;
  bool _loginMenuOnLoadingScene = false;
  // The loading popup's completion: raising it closes the popup.
  engine::Event<> _loadingPopupComplete;
  bool _loadingPopupShown = false;
};
