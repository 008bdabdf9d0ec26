/*
 * Signs the player in with brainCloud, keeps the resulting user in the static User pointer, and
 * tells the rest of the app about changes through static events. Anonymous sign-in, e-mail login,
 * registration and guest linking are separate requests that all meet in PostAuthLoadMainMenu. That
 * step can run more than once for a single sign-in, because it returns while the store catalogue
 * is missing and is entered again from the store's event. Requests answer asynchronously, so
 * callbacks that need the loader hold a Ref and check it first. Logout and deletion empty the user
 * and lead back to the loading scene, where the login menu opens.
 */
#include "account/local_user_loader.h"

#include <nlohmann/json.hpp>

#include "account/bc_config.h"
#include "account/equips.h"
#include "account/json_data_fetcher.h"
#include "account/rtt_events_listener.h"
#include "account/statistics.h"
#include "account/user.h"
#include "data/bcgs_data.h"
#include "data/data_error.h"
#include "data/date_time.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "foundation/general_events_holder.h"
#include "foundation/logo_loading_menu.h"
#include "foundation/menu.h"
#include "foundation/popups_manager.h"
#include "foundation/scene_smooth_loader.h"
#include "match/connection_manager.h"
#include "services/braincloud/client.h"
#include "social/notifications/scheduled_notifications_manager.h"
#include "social/photos/album_photo.h"
#include "social/photos/profile_photos_set.h"
#include "social/profile/profile.h"
#include "social/profile/profile_manager.h"
#include "store/vgoods_manager.h"
#include "tutorial/onboarding_listners.h"
#include "tutorial/tutorial_manager.h"

namespace {

namespace codes = BrainCloud::ReasonCodes;

constexpr const char* kRetryAuth = "Retrying authenticate....";
constexpr const char* kMenuScene = "MenuScene";
constexpr const char* kLoadingScene = "LoadingScene";
constexpr const char* kLoginMenu = "LoginMenu";
// Both shifts are in minutes: 2880 is two days and 1440 is one day.
constexpr int kFirstNoLoginShiftMins = 2880;
constexpr int kNextNoLoginShiftMins = 1440;
constexpr int kScenePriority = 100;

// App error codes of the sign-in flows.
constexpr int kErrWrongCredentials = 112;
constexpr int kErrIdentityTaken = 7;
constexpr int kErrDeleteFailed = 161;
constexpr int kErrInvalidResetToken = 15;
constexpr int kErrTooManyResets = 16;

// The third argument turns parse exceptions off, so malformed text comes back as a discarded value
// instead of throwing inside a network callback. Valid JSON that is not an object, such as `[]` or
// `3`, is refused too, because callers go straight on to look up keys.
std::optional<Json> Parse(const std::string& text) {
  Json parsed = Json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  return parsed;
}

// Both codes mean the service is closed to everyone for now, so callers leave for the maintenance
// scene instead of offering another try.
bool IsMaintenance(int reasonCode) {
  return reasonCode == codes::kAppDisabled || reasonCode == codes::kUnderMaintenance;
}

// Keeps the scene loads of the sign-in road in one place.
void LoadSceneReplacing(const char* scene) {
  // The load may yield no operation object, in which case there is nothing to tune and the
  // settings are skipped.
  auto op = engine::SceneManager::LoadSceneAsync(scene);
  if (op) {
    op->priority = kScenePriority;
    op->allowSceneActivation = true;
  }
}

}  // namespace

// ---------------------------------------------------------------- creation and start

void LocalUserLoader::Awake() {
  Singleton<LocalUserLoader>::Awake();
  // The base Awake settles which object is the singleton. A duplicate leaves here, before it can
  // register for the loading scene and start a second sign-in.
  if (!IsInstance()) return;
  // Signing in does not begin in Awake itself. It waits for the loading scene's event, so the same
  // path runs again whenever that scene starts, for example after a logout.
  if (auto* holder = GeneralEventsHolder::Instance())
    holder->OnLoadingSceneStarted.AddListener(this, &LocalUserLoader::CheckAuthentication,
                                              "CheckAuthentication");
  else
    engine::Debug::LogError("LocalUserLoader: no GeneralEventsHolder to start signing in from");
}

void LocalUserLoader::Start() {
  // Any change of equipment republishes the summary that friends see, since that summary carries
  // the avatar, frame, badge and name effect.
  OnEquipsUpdated.AddListener(this, &LocalUserLoader::Req_UpdateSummaryFriendData,
                              "Req_UpdateSummaryFriendData");
  OnAppOpened.Invoke();
  OnMenuSceneLoaded.AddListener(this, &LocalUserLoader::EndLogoLoading, "EndLogoLoading");
  if (auto* events = RTTEventsListener::Instance())
    events->OnPhotoApproved.AddListener(this, &LocalUserLoader::OnPhotoApproved, "OnPhotoApproved");
}

void LocalUserLoader::OnDestroy() {
  if (!IsInstance()) return;
  // These events are static and outlive the scene object, so a listener left behind would point at
  // a destroyed loader.
  OnEquipsUpdated.RemoveListenersOf(this);
  OnMenuSceneLoaded.RemoveListenersOf(this);
  // The loader can be destroyed while it still waits for the catalogue, and then both store
  // listeners are still attached.
  if (auto* store = VGoodsManager::Instance()) {
    store->OnAllStoreFetched.RemoveListenersOf(this);
    store->OnStoreFetchFailed.RemoveListenersOf(this);
  }
}

std::shared_ptr<BrainCloud::Client> LocalUserLoader::Client() {
  return BrainCloud::BCConfig::AppClient();
}

// ---------------------------------------------------------------- the sign-in road

void LocalUserLoader::CheckAuthentication() {
  // A missing preference reads as 0, so a fresh install signs in anonymously. The value is 1 after
  // an explicit logout or an account deletion, and then the user must choose how to come back.
  if (engine::PlayerPrefs::GetInt(kHasLoggedOutKey, 0) == 1)
    OpenLoginMenu();
  else
    Req_AuthenticateAnonymous();
}

void LocalUserLoader::Req_AuthenticateAnonymous() {
  auto bc = Client();
  if (!bc) {
    engine::Debug::LogError("LocalUserLoader: no client of the newer back end to sign in with");
    return;
  }
  // The answer may arrive after the loader is gone. The callbacks hold this Ref rather than a bare
  // `this`, and stop when it no longer resolves.
  engine::Ref<LocalUserLoader> self(this);
  bc->auth().AuthenticateAnonymous(
      true,
      [self](const std::string& response) {
        LocalUserLoader* loader = self.get();
        if (!loader) return;
        // This has already replaced User when it succeeds, so the session check below runs with
        // the new user in place.
        auto parsed = loader->ReadAuthentication(response);
        if (!parsed) {
          loader->ShowSignInFailure(Error(ErrorType::VantrelError, "ERR_UNREADABLE_USER"),
                                    loader->AnonymousAgain());
          return;
        }
        // An answer can be readable while the client holds no session id. Raising the events now
        // would set listeners to work without a session, so the sign-in is repeated first. The
        // stored profile id was not refused and is kept, hence `false`.
        if (!loader->HasSession()) {
          engine::Debug::Log(kRetryAuth);
          loader->RetryAnonymousLater(false);
          return;
        }
        loader->RaiseAuthenticated(*parsed);
      },
      [self](int status, int reasonCode, const std::string& errorJson) {
        LocalUserLoader* loader = self.get();
        if (!loader) return;
        Error error(status, reasonCode, errorJson);
        // The stored profile id does not fit this sign-in. It is dropped before the retry, so that
        // the refused id is not sent again.
        if (reasonCode == codes::kProfileMismatch) {
          engine::Debug::Log(kRetryAuth);
          loader->RetryAnonymousLater(true);
        } else if (IsMaintenance(reasonCode)) {
          loader->RedirectToMaintenance();
        } else if (reasonCode == codes::kClientNetworkTimeout) {
          loader->RaiseRequestTimeOut();
          // The empty error selects the "disconnected" message in ShowSignInFailure instead of an
          // error code.
          loader->ShowSignInFailure(std::nullopt, loader->AnonymousAgain());
        } else {
          loader->ShowSignInFailure(error, loader->AnonymousAgain());
        }
      });
}

// Repeats the sign-in without asking the user, after a pause of kRetryDelaySeconds. It serves the
// cases where a second attempt can differ from the first; other failures go through
// ShowSignInFailure and wait for a tap.
void LocalUserLoader::RetryAnonymousLater(bool resetProfileId) {
  if (resetProfileId) {
    if (auto bc = Client()) bc->ResetStoredProfileId();
  }
  Invoke("Req_AuthenticateAnonymous", kRetryDelaySeconds, AnonymousAgain());
}

// The returned function holds a Ref, not the loader itself, so it can sit in a timer or behind a
// popup button for any length of time and does nothing once the loader is gone.
std::function<void()> LocalUserLoader::AnonymousAgain() {
  engine::Ref<LocalUserLoader> self(this);
  return [self] {
    if (auto* loader = self.get()) loader->Req_AuthenticateAnonymous();
  };
}

std::optional<Json> LocalUserLoader::ReadAuthentication(const std::string& response) {
  // Cleared as soon as the server has accepted the sign-in and before the answer is read, so the
  // value is 0 even when the answer turns out to be unreadable.
  engine::PlayerPrefs::SetInt(kHasLoggedOutKey, 0);
  auto parsed = Parse(response);
  if (!parsed || !BuildUserFromAuthentication(*parsed)) return std::nullopt;
  return parsed;
}

// A missing client counts as no session, so callers need no separate null check.
bool LocalUserLoader::HasSession() {
  auto bc = Client();
  return bc && !bc->SessionId().empty();
}

bool LocalUserLoader::BuildUserFromAuthentication(const Json& response) {
  auto data = response.find("data");
  // This exit leaves User as it was, while a failing constructor below empties it.
  if (data == response.end() || !data->is_object()) {
    engine::Debug::LogError("LocalUserLoader: an authentication answer without its data");
    return false;
  }
  try {
    // `::User` is the type; inside the class, plain `User` is the static pointer being assigned.
    // The constructor reads sections of the answer and may throw, which is why it runs inside the
    // try block.
    User = std::make_shared<::User>(*data);
    return true;
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("LocalUserLoader: the signed-in user cannot be read: ") +
                            e.what());
    // A previous user must not stay behind as if it were the one who has just signed in.
    User.reset();
    return false;
  }
}

// Call this only after ReadAuthentication has succeeded and a session exists: listeners of both
// events may read User and send requests. They run before the road goes on to the store and the
// menu scene.
void LocalUserLoader::RaiseAuthenticated(const Json& response) {
  OnAuthenticated.Invoke();
  OnAuthenticatedWithJson.Invoke(response);
  PostAuthLoadMainMenu();
}

void LocalUserLoader::OpenLoginMenu() {
  if (auto* holder = GeneralEventsHolder::Instance()) {
    // This method is reached both from CheckAuthentication and from the event itself. Dropping the
    // listener and its flag on either path makes the subscription a one-time one and lets the next
    // logout subscribe again.
    holder->OnLoadingSceneStarted.RemoveListener(this, &LocalUserLoader::OpenLoginMenu);
  }
  _loginMenuOnLoadingScene = false;
  if (!OpenLoginMenuOfScene()) {
    // Without a login screen the user would be left with nothing to do: a fresh anonymous
    // account is better than a dead end, and the e-mail account stays where it is.
    engine::Debug::LogError("LocalUserLoader: the scene has no login menu; signing in anonymously");
    Req_AuthenticateAnonymous();
  }
}

// The common last stretch of every successful sign-in. With the catalogue present it schedules the
// reminders, asks for the user's data and loads the menu. Without it, it subscribes to the store
// and returns, and OnStoreFetched calls it again from the top.
void LocalUserLoader::PostAuthLoadMainMenu() {
  VGoodsManager* store = VGoodsManager::Instance();
  if (store && !store->IsStoreFetched) {
    // Several sign-ins can arrive here before the catalogue does. The flag keeps the listeners
    // single, so the store's event continues the road once rather than once per sign-in.
    if (!_waitingForStore) {
      _waitingForStore = true;
      store->OnAllStoreFetched.AddListener(this, &LocalUserLoader::OnStoreFetched,
                                           "PostAuthLoadMainMenu");
      store->OnStoreFetchFailed.AddListener(this, &LocalUserLoader::OnStoreFetchFailed,
                                            "OnStoreFetchFailed");
    }
    return;
  }
  if (!store) engine::Debug::LogWarning("LocalUserLoader: no store manager to wait for");
  ScheduleLocalNotifs();
  // The reload is only started here, not awaited. The menu scene may appear before the fresh data
  // does, and its views then catch up through the update events.
  Req_ReloadUserData(nullptr, true);
  LoadMenuScene();
}

void LocalUserLoader::OnStoreFetched() {
  if (VGoodsManager* store = VGoodsManager::Instance()) {
    // Both listeners go before the road continues. Otherwise a later catalogue load would run the
    // whole stretch again and reload the menu scene under the user.
    store->OnAllStoreFetched.RemoveListenersOf(this);
    store->OnStoreFetchFailed.RemoveListenersOf(this);
  }
  // Cleared before the call below, so that the method can subscribe anew if it finds the store
  // still not fetched.
  _waitingForStore = false;
  PostAuthLoadMainMenu();
}

void LocalUserLoader::OnStoreFetchFailed(const Error& error) {
  // The road waits for the catalogue: offer another load rather than wait for nothing.
  auto again = [] {
    if (VGoodsManager* store = VGoodsManager::Instance()) store->LoadAllStore();
  };
  // A time-out is a lost connection, told as sign-in tells it.
  if (error.Type == ErrorType::BrainCloud &&
      error.Content == "ERR_" + std::to_string(codes::kClientNetworkTimeout)) {
    RaiseRequestTimeOut();
    // The store listeners stay attached and _waitingForStore stays true, so a load started from
    // this popup continues the road through OnStoreFetched.
    ShowSignInFailure(std::nullopt, again);
    return;
  }
  ShowSignInFailure(error, again);
}

void LocalUserLoader::ScheduleLocalNotifs() {
  ScheduledNotificationsManager* notifications = ScheduledNotificationsManager::Instance();
  if (!notifications) {
    engine::Debug::LogWarning("LocalUserLoader: no scheduled-notifications manager");
    return;
  }
  if (!notifications->IsReady) {
    // As with the store, the flag allows a single listener however often sign-in passes here
    // before the manager is ready. The road itself does not wait for notifications.
    if (!_waitingForNotifications) {
      _waitingForNotifications = true;
      notifications->OnScheduledNotificationsReady.AddListener(
          this, &LocalUserLoader::OnNotificationsReady, "ScheduleLocalNotifs");
    }
    return;
  }
  // Shifts grow with the position in the list. Three ids are scheduled 2880, 4320 and 5760 minutes
  // ahead, that is after two, three and four days. An empty list schedules nothing.
  int shift = kFirstNoLoginShiftMins;
  for (const std::string& id : noLoginNotificationIds) {
    notifications->ScheduleNotification(id, shift);
    shift += kNextNoLoginShiftMins;
  }
}

void LocalUserLoader::OnNotificationsReady() {
  if (auto* notifications = ScheduledNotificationsManager::Instance())
    notifications->OnScheduledNotificationsReady.RemoveListenersOf(this);
  // Cleared before scheduling is tried again, so that ScheduleLocalNotifs can subscribe once more
  // if the manager is still not ready.
  _waitingForNotifications = false;
  ScheduleLocalNotifs();
}

// ---------------------------------------------------------------- user data

void LocalUserLoader::Req_ReloadUserData(CustomDelegates::EmptyDelegate del, bool reloadMiscData) {
  ReloadUserData(std::move(del), reloadMiscData, nullptr);
}

void LocalUserLoader::ReloadUserData(CustomDelegates::EmptyDelegate onSuccess, bool reloadMiscData,
                                     CustomDelegates::DefaultErrorDelegate onFailure) {
  // Wraps the optional delegate, so that each exit below can report without testing it.
  auto fail = [onFailure](Error error) {
    if (onFailure) onFailure(error);
  };
  auto bc = Client();
  if (!bc) return fail(Error(ErrorType::OtherError, "no back-end client"));
  engine::Ref<LocalUserLoader> self(this);
  bc->scripts().Run(
      kUserLoadScript, "{}",
      [self, onSuccess, reloadMiscData, fail](const std::string& response) {
        LocalUserLoader* loader = self.get();
        auto parsed = Parse(response);
        // Points into `parsed`, so it is valid only inside this callback. It stays null unless the
        // answer has the shape `{"data": {"response": {...}}}`, and one test further down then
        // covers every malformed variant.
        const Json* result = nullptr;
        if (parsed) {
          auto data = parsed->find("data");
          if (data != parsed->end() && data->is_object()) {
            auto r = data->find("response");
            if (r != data->end() && r->is_object()) result = &*r;
          }
        }
        // User is tested again at answer time, because a logout may have emptied it while the
        // request was under way.
        if (!loader || !User || !result)
          return fail(Error(ErrorType::OtherError, "the user data did not load"));
        try {
          User->UpdateData(*result, true, reloadMiscData, true);
        } catch (const std::exception& e) {
          // The user keeps what was read before the unreadable section.
          engine::Debug::LogError(std::string("LocalUserLoader: unreadable user data: ") +
                                  e.what());
          // The update events are not raised on this path; only the failure delegate learns of it.
          return fail(Error(ErrorType::OtherError, "the user data did not load"));
        }
        // The events start after UpdateData has returned, so a listener to one section already
        // finds the others updated from the same answer.
        OnUserDataReloaded.Invoke();
        OnUserUpdated.Invoke();
        OnStatsUpdated.Invoke();
        OnEquipsUpdated.Invoke();
        OnWalletUpdated.Invoke();
        // Without reloadMiscData the misc section was not asked to change, so its listeners are
        // left alone.
        if (reloadMiscData) OnMiscUpdated.Invoke();
        OnInventoryUpdated.Invoke();
        OnSocialDataUpdated.Invoke();
        // Listeners have just run and may have emptied User, hence one more check before its id is
        // read.
        if (User) loader->Req_AttachUniversalId(User->ID);
        loader->Req_UpdateSummaryFriendData();
        if (onSuccess) onSuccess();
      },
      [fail](int status, int reasonCode, const std::string& error) {
        fail(Error(status, reasonCode, error));
      });
}

// Waits ten seconds and then makes a full reload, misc data included, with no delegate to tell of
// success or failure.
void LocalUserLoader::DelayedReq_ReloadUserData() {
  engine::Ref<LocalUserLoader> self(this);
  Invoke("DelayedReq_ReloadUserData", 10, [self] {
    if (auto* loader = self.get()) loader->Req_ReloadUserData(nullptr, true);
  });
}

void LocalUserLoader::Req_AttachUniversalId(const std::string& playerId) {
  if (auto bc = Client()) bc->identity().AttachNonLoginUniversalId(playerId);
}

void LocalUserLoader::Req_UpdateSummaryFriendData() {
  auto bc = Client();
  if (!bc || !User) return;
  // The global `::Equips` is the type, while `User->Equips` is the member. The local copy of the
  // pointer keeps the object alive while the summary is filled.
  const std::shared_ptr<::Equips> equips = User->Equips;
  Json summary = Json::object();
  summary["shortCode"] = User->ShortCode;
  summary["avatarIndex"] = equips ? equips->AvatarIndex : 0;
  summary["frameIndex"] = equips ? equips->FrameIndex : -1;
  summary["badgeIndex"] = equips ? equips->BadgeIndex : -1;
  summary["nameEffectIndex"] = equips ? equips->NameEffectIndex : 0;
  summary["playerId"] = User->ID;
  // UTC milliseconds since the epoch, so that clients in different time zones can compare the
  // value.
  summary["lastLogin"] = DateTime::UtcNow().MillisecondsSinceEpoch();
  bc->playerState().UpdateSummaryFriendData(summary);
}

// ---------------------------------------------------------------- e-mail accounts

std::shared_ptr<BrainCloud::Client> LocalUserLoader::BeginAccountRequest(const std::string& popup,
                                                                         bool signingIn) {
  ShowLoadingPopup(popup);
  if (signingIn) AccountLoggingInFlag = true;
  auto bc = Client();
  // The popup and the flag are already up at this point. Without a client no callback would ever
  // lower them, so it is done here and the caller only has to report the error.
  if (!bc) EndAccountRequest(signingIn);
  return bc;
}

// Pass the same signingIn value as to BeginAccountRequest. With `false` the flag is left
// untouched, since a guest link never raised it.
void LocalUserLoader::EndAccountRequest(bool signingIn) {
  CloseLoadingPopup();
  if (signingIn) AccountLoggingInFlag = false;
}

std::function<void(int, int, const std::string&)> LocalUserLoader::AccountFailure(
    bool signingIn, std::function<void(LocalUserLoader&, int, const Error&)> handle) {
  engine::Ref<LocalUserLoader> self(this);
  return [self, signingIn, handle](int status, int reasonCode, const std::string& errorJson) {
    LocalUserLoader* loader = self.get();
    if (!loader) return;
    // The request ends before `handle` runs, so any popup or scene change made there comes after
    // the loading popup has closed.
    loader->EndAccountRequest(signingIn);
    Error error(status, reasonCode, errorJson);
    handle(*loader, reasonCode, error);
  };
}

void LocalUserLoader::ReportAccountChangeFailure(int reasonCode, const Error& error,
                                                 const CustomDelegates::DefaultErrorDelegate& del) {
  if (reasonCode == codes::kClientNetworkTimeout) {
    // A time-out is told twice: to the app-wide connection event and, with its original error, to
    // the caller.
    RaiseRequestTimeOut();
    if (del) del(error);
  } else if (reasonCode == codes::kWrongCredentials) {
    // The same reason code means different things per request. Here it yields 7, the address
    // belongs to someone else, while Req_LogIn turns it into 112, a wrong password.
    if (del) del(Error(ErrorType::VantrelError, kErrIdentityTaken));
  } else {
    // The account stays as it was: the caller must not go on as after a success.
    if (del) del(Error(ErrorType::VantrelError, kErrWrongCredentials));
  }
}

void LocalUserLoader::Req_LogIn(const std::string& email, const std::string& password,
                                CustomDelegates::DefaultErrorDelegate del) {
  // Raised before the request goes out, so listeners hear of the attempt whether or not it later
  // succeeds.
  OnRelogin.Invoke();
  auto report = [del](Error error) {
    if (del) del(error);
  };
  auto bc = BeginAccountRequest("MSG_SIGNIN_IN", true);
  if (!bc) return report(Error(ErrorType::OtherError, "no back-end client"));
  engine::Ref<LocalUserLoader> self(this);
  // The `false` is brainCloud's force-create argument: an unknown address is refused instead of
  // becoming a new account. Req_Register passes `true` for the opposite effect.
  bc->auth().AuthenticateEmail(
      email, password, false,
      [self, email, password, del, report](const std::string& response) {
        LocalUserLoader* loader = self.get();
        if (!loader) return;
        auto parsed = loader->ReadAuthentication(response);
        if (!parsed) {
          loader->EndAccountRequest(true);
          return report(Error(ErrorType::VantrelError, "ERR_UNREADABLE_USER"));
        }
        if (!loader->HasSession()) {
          engine::Debug::Log(kRetryAuth);
          // The retry is a whole new Req_LogIn, so it shows the popup and raises OnRelogin again.
          // The popup and the flag are not taken down for the pause, and `del` hears nothing until
          // a later attempt ends.
          loader->Invoke("Req_LogIn", kRetryDelaySeconds, [self, email, password, del] {
            if (auto* l = self.get()) l->Req_LogIn(email, password, del);
          });
          return;
        }
        // The loading popup stays until the menu scene replaces this one.
        loader->RaiseAuthenticated(*parsed);
      },
      AccountFailure(true, [report](LocalUserLoader& loader, int reasonCode, const Error& error) {
        if (reasonCode == codes::kProfileMismatch) {
          engine::Debug::Log(kRetryAuth);
          loader.RetryAnonymousLater(true);
        } else if (reasonCode == codes::kAccountNotFound ||
                   reasonCode == codes::kWrongCredentials) {
          // An unknown address and a wrong password give the same 112, so the message does not
          // reveal which of the two was wrong.
          report(Error(ErrorType::VantrelError, kErrWrongCredentials));
        } else if (reasonCode == codes::kClientNetworkTimeout) {
          loader.RaiseRequestTimeOut();
          report(error);
        } else if (IsMaintenance(reasonCode)) {
          loader.RedirectToMaintenance();
        } else {
          report(error);
        }
      }));
}

void LocalUserLoader::Req_Register(const std::string& displayName, const std::string& email,
                                   const std::string& password, int32_t avatarIndex,
                                   CustomDelegates::DefaultErrorDelegate del) {
  auto report = [del](std::optional<Error> error) {
    if (del) del(error);
  };
  auto bc = BeginAccountRequest("MSG_SIGNIN_IN", true);
  if (!bc) return report(Error(ErrorType::OtherError, "no back-end client"));
  engine::Ref<LocalUserLoader> self(this);
  bc->auth().AuthenticateEmail(
      email, password, true,
      [self, displayName, email, password, avatarIndex, del, report](const std::string& response) {
        LocalUserLoader* loader = self.get();
        if (!loader) return;
        auto parsed = loader->ReadAuthentication(response);
        if (!parsed) {
          // Nothing more will follow this answer, so the popup and the flag must both come down
          // here.
          loader->EndAccountRequest(true);
          return report(Error(ErrorType::VantrelError, kErrWrongCredentials));
        }
        if (!loader->HasSession()) {
          engine::Debug::Log("Retrying registeration....");
          loader->Invoke("Req_Register", kRetryDelaySeconds,
                         [self, displayName, email, password, avatarIndex, del] {
                           if (auto* l = self.get())
                             l->Req_Register(displayName, email, password, avatarIndex, del);
                         });
          return;
        }
        // Only the popup closes, not the whole request: AccountLoggingInFlag has to stay up until
        // the new session's real-time channel connects.
        loader->CloseLoadingPopup();
        // Sent before the events and the reload, while the new session is already valid. The
        // results are not awaited.
        loader->ChangeNameAndEquipAvatar(displayName, avatarIndex);
        OnAuthenticated.Invoke();
        OnAuthenticatedWithJson.Invoke(*parsed);
        loader->PostAuthLoadMainMenu();
        // An empty error means success. It is reported once the road has been started, which may
        // still be waiting for the store catalogue.
        report(std::nullopt);
      },
      AccountFailure(true, [del](LocalUserLoader& loader, int reasonCode, const Error& error) {
        loader.ReportAccountChangeFailure(reasonCode, error, del);
      }));
}

void LocalUserLoader::Req_GuestAccountLink(const std::string& displayName, const std::string& email,
                                           const std::string& password, int32_t avatarIndex,
                                           CustomDelegates::DefaultErrorDelegate del) {
  auto report = [del](std::optional<Error> error) {
    if (del) del(error);
  };
  auto bc = BeginAccountRequest("MSG_REGISTERING_ACCOUNT", false);
  if (!bc) return report(Error(ErrorType::OtherError, "no back-end client"));
  engine::Ref<LocalUserLoader> self(this);
  // The address is attached to the profile already signed in. No new user is built and
  // OnAuthenticated is not raised; User stays the same object and just gets its e-mail set.
  bc->identity().AttachEmail(
      email, password,
      [self, displayName, email, avatarIndex, report](const std::string&) {
        LocalUserLoader* loader = self.get();
        if (!loader) return;
        loader->ChangeNameAndEquipAvatar(displayName, avatarIndex);
        loader->CloseLoadingPopup();
        if (User) User->Email = email;
        loader->PostAuthLoadMainMenu();
        report(std::nullopt);
      },
      AccountFailure(false, [del](LocalUserLoader& loader, int reasonCode, const Error& error) {
        loader.ReportAccountChangeFailure(reasonCode, error, del);
      }));
}

void LocalUserLoader::ChangeNameAndEquipAvatar(const std::string& displayName,
                                               int32_t avatarIndex) {
  auto* profiles = Social::ProfileManager::Instance();
  if (!profiles) {
    engine::Debug::LogWarning("LocalUserLoader: no profile manager to name the new account");
    return;
  }
  // Both requests get empty callbacks: a refused name or avatar does not undo the account or hold
  // up the road to the menu.
  profiles->Req_ChangeName(displayName, avatarIndex, [](const CustomDelegates::ErrorResult&) {});
  profiles->Req_Equip(VGoodCategory::avatar, avatarIndex, "",
                      [](const CustomDelegates::ErrorResult&) {});
}

void LocalUserLoader::Reg_RecoverPassword(const std::string& email,
                                          const std::string& recoveryToken,
                                          const std::string& newPassword, ResetType type,
                                          CustomDelegates::BoolErrorDelegate del) {
  auto report = [del](const CustomDelegates::ErrorResult& error, bool reset) {
    if (del) del(error, reset);
  };
  auto bc = Client();
  if (!bc) return report(Error(ErrorType::OtherError, "no back-end client"), false);
  engine::Ref<LocalUserLoader> self(this);
  // The one flag picks both the request and the value reported on success. ResetType::reset sends
  // the token with the new password and reports `true`; ResetType::recovery sends just the address
  // and reports `false`. Every failure reports `false`.
  const bool reset = type == ResetType::reset;
  auto onSuccess = [report, reset](const std::string&) { report(std::nullopt, reset); };
  auto onFailure = [self, report](int status, int reasonCode, const std::string& errorJson) {
    Error error(status, reasonCode, errorJson);
    if (reasonCode == codes::kClientNetworkTimeout) {
      // The connection event needs the loader, the caller's report does not, so `del` still gets
      // its answer when the loader is gone.
      if (auto* loader = self.get()) loader->RaiseRequestTimeOut();
      return report(error, false);
    }
    if (reasonCode == codes::kInvalidResetToken)
      return report(Error(ErrorType::VantrelError, kErrInvalidResetToken), false);
    if (reasonCode == codes::kTooManyRequests)
      return report(Error(ErrorType::VantrelError, kErrTooManyResets), false);
    report(error, false);
  };
  if (reset)
    bc->auth().ResetEmailPasswordWithToken(email, recoveryToken, newPassword, onSuccess, onFailure);
  else
    bc->auth().ResetEmailPassword(email, onSuccess, onFailure);
}

// ---------------------------------------------------------------- logout and deletion

void LocalUserLoader::Req_Logout() {
  engine::Ref<LocalUserLoader> self(this);
  // Nothing changes until the user says yes. The client is fetched afterwards, because the
  // question can stay open for a long time.
  AskQuestion("MSG_SURE_TO_LOGOUT", [self](bool yes) {
    LocalUserLoader* loader = self.get();
    if (!yes || !loader) return;
    auto bc = loader->Client();
    if (!bc) return;
    bc->auth().Logout(
        [self](const std::string&) {
          if (auto* l = self.get()) l->HandlePostLogOut();
        },
        [](int status, int reasonCode, const std::string& error) {
          Error(status, reasonCode, error);  // logged; the session stays as it was
        });
  });
}

// Clears the local side of a session the server has already ended. The order matters: stored state
// first, then the user, then the event, and the scene change last.
void LocalUserLoader::HandlePostLogOut() {
  // Makes CheckAuthentication choose the login menu from now on, also after the app is restarted,
  // until a sign-in succeeds.
  engine::PlayerPrefs::SetInt(kHasLoggedOutKey, 1);
  if (auto bc = Client()) {
    // With the stored ids gone, a later anonymous sign-in does not return to the account just
    // left.
    bc->ResetStoredProfileId();
    bc->ResetStoredAnonymousId();
  }
  // Emptied before OnLogOut, so listeners to that event already find no user.
  User.reset();
  OnLogOut.Invoke();
  // Has to come before the scene load, or the loading scene's start event could pass with no
  // listener attached.
  SubscribeLoginMenuOnLoadingScene();
  LoadTheLoadingScene();
}

void LocalUserLoader::SubscribeLoginMenuOnLoadingScene() {
  auto* holder = GeneralEventsHolder::Instance();
  // The flag keeps a second logout from adding a second listener. OpenLoginMenu lowers it again.
  if (!holder || _loginMenuOnLoadingScene) return;
  _loginMenuOnLoadingScene = true;
  holder->OnLoadingSceneStarted.AddListener(this, &LocalUserLoader::OpenLoginMenu, "OpenLoginMenu");
}

void LocalUserLoader::Req_DeleteAccount() {
  auto bc = Client();
  if (!bc) return;
  engine::Ref<LocalUserLoader> self(this);
  bc->playerState().DeletePlayer(
      [self](const std::string&) {
        LocalUserLoader* loader = self.get();
        if (!loader) return;
        // After a deletion the device is in the same state as after a logout, so the same clean-up
        // runs and the user ends at the login menu.
        loader->HandlePostLogOut();
        loader->HandlePostDeleteAccount();
      },
      [self](int status, int reasonCode, const std::string& error) {
        Error(status, reasonCode, error);
        if (auto* loader = self.get())
          loader->ShowError(Error(ErrorType::VantrelError, kErrDeleteFailed));
      });
}

void LocalUserLoader::HandlePostDeleteAccount() {
  // The key holds no account id and so applies to the whole device. Left at its old value, it
  // would carry over to the next account used here.
  engine::PlayerPrefs::SetInt(kClaimedLeaguesGiftKey, 0);
}

void LocalUserLoader::LoadTheLoadingScene() {
  LoadSceneReplacing(kLoadingScene);
}

// ---------------------------------------------------------------- other requests

void LocalUserLoader::Req_ClaimPromoCode(const std::string& promoCode,
                                         CustomDelegates::RewardsErrorDelegate del) {
  // An empty delegate becomes one that does nothing, so every exit below can call `del` without a
  // check.
  if (!del) del = [](const CustomDelegates::ErrorResult&, const RewardsList&) {};
  auto bc = Client();
  if (!bc) return del(Error(ErrorType::OtherError, "no back-end client"), {});
  Json args = Json::object();
  args["promoCode"] = promoCode;
  bc->scripts().Run(
      kPromoCodeScript, args,
      [del](const std::string& response) {
        std::optional<Error> error;
        RewardsList rewards;
        std::shared_ptr<BCGSData> data = BCGSData(response).GetBCGSData("data");
        std::shared_ptr<BCGSData> result = data ? data->GetBCGSData("response") : nullptr;
        if (result) {
          // The number getters read 0 for a missing key: only an answer that has "error"
          // is a refusal.
          if (result->ContainsKey("error"))
            error = Error(ErrorType::VantrelError, result->GetInt("error").value_or(0));
          std::shared_ptr<BCGSList> list = result->GetObjectList("rewards");
          if (list) rewards = JSONDataFetcher::CreateRewardsList(list.get());
        }
        // Called once per answer. On success `error` is empty and `rewards` holds what the list
        // contained, possibly nothing.
        del(error, rewards);
      },
      [del](int status, int reasonCode, const std::string& error) {
        del(Error(status, reasonCode, error), {});
      });
}

void LocalUserLoader::Req_TutorialComplete(int32_t, CustomDelegates::DefaultErrorDelegate del) {
  // The older back end's tutorial request is not part of this client yet.
  if (del) del(Error(ErrorType::OtherError, "the older back end is not connected"));
}

// ---------------------------------------------------------------- flags

bool LocalUserLoader::IsFirstTimeOpen() {
  // A missing key reads as 1, so the app counts as newly installed until OnFirstTimeOpenFinished
  // writes 0.
  return engine::PlayerPrefs::GetInt(kFirstOpenKey, 1) == 1;
}

void LocalUserLoader::OnFirstTimeOpenFinished() {
  engine::PlayerPrefs::SetInt(kFirstOpenKey, 0);
}

void LocalUserLoader::OnTutorialYesClicked() {
  UserLoggedInYesClicked.Invoke();
}

// Lets an existing user skip the introduction: first open, welcome tutorial and home-menu
// onboarding are all marked as done before the event is raised, so its listeners read the finished
// state.
void LocalUserLoader::UpdateOnboardingAfterOldUserLogin() {
  OnFirstTimeOpenFinished();
  TutorialManager::SaveWelcomeGameProgress();
  engine::PlayerPrefs::SetInt(kOnboardingHomeMenuKey, 1);
  if (auto* onboarding = Onboarding::OnboardingListners::Instance())
    onboarding->OnVizudoGameUserLoggedIn.Invoke();
}

bool LocalUserLoader::IsOnbardingFinished() {
  // Unlike the first-open flag, a missing key reads as 0 here, so onboarding counts as unfinished
  // until it is recorded.
  return engine::PlayerPrefs::GetInt(kOnboardingHomeMenuKey, 0) == 1;
}

bool LocalUserLoader::OpenedStoreFirstTime() {
  return engine::PlayerPrefs::GetInt(kStoreFirstOpenKey, 0) == 1;
}

void LocalUserLoader::OnPhotoApproved(const std::string& photoType) {
  // Other photo types are ignored, and the user or profile may not be loaded when the real-time
  // event arrives.
  if (photoType != "profilePicture" || !User || !User->Profile) return;
  auto& photos = User->Profile->ProfilePhotosSet;
  // Without a pending picture there is nothing to promote. A repeated approval therefore ends
  // here, since the first one emptied the slot.
  if (!photos || !photos->PendingProfilePicture) return;
  // Taken into a local first, because the pending slot is emptied below while the picture still
  // has to reach the user.
  auto picture = photos->PendingProfilePicture;
  picture->State = Social::Photos::PhotoState::Approved;
  photos->ProfilePicture = picture;
  photos->PendingProfilePicture.reset();
  User->ProfilePic = picture;
  OnUserUpdated.Invoke();
}

// ---------------------------------------------------------------- the shell around the road

void LocalUserLoader::RedirectToMaintenance() {
  // The connection manager has its own way to that scene; loading it directly is the fallback when
  // no manager exists.
  if (auto* connection = ConnectionManager::Instance())
    connection->RedirectToMaintenanceScene();
  else
    engine::SceneManager::LoadScene("MaintenanceScene");
}

void LocalUserLoader::RaiseRequestTimeOut() {
  if (auto* connection = ConnectionManager::Instance()) connection->legacyOnRequestTimeOut.Invoke();
}

void LocalUserLoader::ShowLoadingPopup(const std::string& content) {
  PopupsManager* popups = PopupsManager::Instance();
  if (!popups) return;
  // Set only when a popup is really shown, so CloseLoadingPopup does nothing if there was no
  // popups manager.
  _loadingPopupShown = true;
  popups->ShowLoading(_loadingPopupComplete, content);
}

void LocalUserLoader::CloseLoadingPopup() {
  if (!_loadingPopupShown) return;
  // Lowered before the event is raised, so a listener that calls back in here finds nothing left
  // to close. Calling this method twice is harmless for the same reason.
  _loadingPopupShown = false;
  _loadingPopupComplete.Invoke();
}

void LocalUserLoader::ShowSignInFailure(const std::optional<Error>& error,
                                        std::function<void()> retry) {
  engine::Debug::LogError("LocalUserLoader: signing in failed" +
                          (error ? ": " + error->Content : std::string(": no connection")));
  // The logo screen would hide the message: the road has stopped on a screen of its own.
  EndLogoLoading();
  PopupsManager* popups = PopupsManager::Instance();
  if (!popups) return;
  // Trying again is the user's choice, so a failing server is never asked in a loop.
  if (error)
    popups->ShowError(error, 0, "CMN_RECONNECT", std::move(retry));
  else
    popups->ShowForcedMessage("MSG_DISCONNECTED_FROM_INTERNET", "CMN_RECONNECT", std::move(retry),
                              false);
}

void LocalUserLoader::AskQuestion(const std::string& content,
                                  std::function<void(bool yes)> answer) {
  // Without a popups manager `answer` is never called, which has the effect of a "no": a logout,
  // for instance, does not happen.
  if (PopupsManager* popups = PopupsManager::Instance())
    popups->ShowQuestion(content, std::move(answer));
  else
    engine::Debug::LogError("LocalUserLoader: no popups to ask " + content);
}

void LocalUserLoader::ShowError(const Error& error) {
  if (PopupsManager* popups = PopupsManager::Instance())
    popups->ShowError(error);
  else
    engine::Debug::LogError("LocalUserLoader: " + error.Content);
}

bool LocalUserLoader::OpenLoginMenuOfScene() {
  for (Menu* menu : engine::FindObjectsOfType<Menu>(true)) {
    // Either the menu's own name or its object's name is enough, and the first match is opened.
    if (menu->MenuName == kLoginMenu || menu->gameObject().name() == kLoginMenu) {
      // The logo screen ends first, so that it does not cover the menu that opens.
      EndLogoLoading();
      menu->Open();
      return true;
    }
  }
  return false;
}

void LocalUserLoader::LoadMenuScene() {
  // The smooth loader is preferred when present; otherwise the scene is loaded directly with the
  // raised priority.
  if (SceneSmoothLoader* loader = SceneSmoothLoader::Instance())
    loader->LoadMenuScene();
  else
    LoadSceneReplacing(kMenuScene);
}

void LocalUserLoader::EndLogoLoading() {
  // Does nothing when no logo menu is found, so the sign-in failure, the login menu and the menu
  // scene's event can each call it without knowing whether another already did.
  if (LogoLoadingMenu* logo = LogoLoadingMenu::Find()) logo->EndLoading();
}
