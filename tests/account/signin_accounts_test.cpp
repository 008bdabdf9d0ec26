#include <gtest/gtest.h>

#include "account/equips.h"
#include "account/signin_fixture.h"
#include "engine/time.h"
#include "progression/reward.h"
#include "social/photos/album_photo.h"
#include "social/photos/profile_photos_set.h"
#include "social/profile/profile.h"

namespace signin_testing {
namespace {

// What a request's delegate heard.
struct Heard {
  int calls = 0;
  std::optional<Error> error;
};

CustomDelegates::DefaultErrorDelegate Into(Heard& h) {
  return [&h](const CustomDelegates::ErrorResult& e) {
    ++h.calls;
    h.error = e;
  };
}

// One account request's failure: its reason code, what the caller hears (empty: nothing)
// and whether the time-out event or an anonymous sign-in follows.
struct AccountCase {
  int reasonCode;
  const char* heard;
  bool timeOut;
  bool anonymousAfterPause;
};

class AccountsTest : public SignInTest {
 protected:
  AccountsTest() {
    BuildManagers();
    ConnectionManager::Instance()->legacyOnRequestTimeOut.AddListener([this] { ++timeOuts; }, "t");
  }

  // Runs each case on a fresh session: `request` fails with the case's code.
  template <class Request>
  void CheckFailures(const char* service, const char* operation,
                     const std::vector<AccountCase>& cases, Request request) {
    for (const AccountCase& c : cases) {
      SCOPED_TRACE(c.reasonCode);
      timeOuts = 0;
      fake->ClearCalls();
      const BrainCloudAnswer failure = c.reasonCode == 90001
                                           ? BrainCloudAnswer::NoAnswer()
                                           : BrainCloudAnswer::Fail(403, c.reasonCode, "refused");
      fake->Respond(service, operation, failure);
      if (std::string(service) != "authentication")
        fake->Respond("authentication", "AUTHENTICATE", BrainCloudAnswer::Ok(AuthData()));
      Heard h;
      request(Into(h));
      Frames(3);
      if (c.heard) {
        ASSERT_EQ(h.calls, 1);
        ASSERT_TRUE(h.error);
        EXPECT_EQ(h.error->Content, c.heard);
      } else {
        EXPECT_EQ(h.calls, 0);
      }
      EXPECT_EQ(timeOuts, c.timeOut ? 1 : 0);
      EXPECT_FALSE(LocalUserLoader::AccountLoggingInFlag);
      if (c.anonymousAfterPause) {
        fake->Respond("authentication", "AUTHENTICATE", BrainCloudAnswer::Ok(AuthData()));
        Advance(2.1);
        const auto* auth = fake->LastCall("authentication", "AUTHENTICATE");
        ASSERT_TRUE(auth);
        EXPECT_EQ(auth->Data()["type"], "Anonymous");
        EXPECT_TRUE(bc->StoredProfileId() == kProfile);  // a fresh one, from the new sign-in
      }
    }
  }

  int timeOuts = 0;
};

TEST_F(AccountsTest, EmailLoginFailuresFollowTheCodeTableAndAlwaysReachTheCaller) {
  CheckFailures("authentication", "AUTHENTICATE",
                {{40208, "ERR_112", false, false},
                 {40307, "ERR_112", false, false},
                 {90001, "ERR_90001", true, false},
                 {40206, nullptr, false, true},
                 // A code of no meaning of its own still reaches the login screen.
                 {40001, "ERR_40001", false, false}},
                [&](CustomDelegates::DefaultErrorDelegate del) {
                  loader->Req_LogIn("reem@example.com", "pw", del);
                });
}

TEST_F(AccountsTest, AnEmailLoginSignsInWithoutCreatingAndClearsTheLoggedOutFlag) {
  engine::PlayerPrefs::SetInt("hasLoggedOut", 1);
  Heard h;
  loader->Req_LogIn("reem@example.com", "secret-pw", Into(h));
  EXPECT_TRUE(LocalUserLoader::AccountLoggingInFlag);
  Frames(2);
  auto* loading = OpenPopup(PopupType::Loading);
  ASSERT_TRUE(loading);
  EXPECT_EQ(TermOf(loading->l_content), "MSG_SIGNIN_IN");
  Frames(10);
  const auto auth = fake->LastCall("authentication", "AUTHENTICATE")->Data();
  EXPECT_EQ(auth["type"], "Email");
  EXPECT_EQ(auth["externalId"], "reem@example.com");
  EXPECT_EQ(auth["forceCreate"], false);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("hasLoggedOut", -1), 0);
  EXPECT_EQ(h.calls, 0);  // the road goes on to the menu scene instead
  EXPECT_EQ(log.Take().front(), "relogin");
  EXPECT_EQ(LastScene(), "MenuScene");
  EXPECT_FALSE(LogContains("secret-pw"));
  EXPECT_FALSE(LogContains("session-1"));
}

TEST_F(AccountsTest, RegistrationFailuresReportTheirAppErrors) {
  CheckFailures("authentication", "AUTHENTICATE",
                {{40307, "ERR_007", false, false},
                 {90001, "ERR_90001", true, false},
                 {40208, "ERR_112", false, false},
                 {40001, "ERR_112", false, false}},
                [&](CustomDelegates::DefaultErrorDelegate del) {
                  loader->Req_Register("Reem", "reem@example.com", "pw", 3, del);
                });
}

TEST_F(AccountsTest, ARegistrationCreatesTheAccountNamesItAndWearsTheAvatar) {
  Heard h;
  loader->Req_Register("Reem", "reem@example.com", "pw", 3, Into(h));
  Frames(10);
  ASSERT_EQ(h.calls, 1);
  EXPECT_FALSE(h.error);
  EXPECT_EQ(fake->LastCall("authentication", "AUTHENTICATE")->Data()["forceCreate"], true);
  EXPECT_EQ(fake->LastCall("playerState", "UPDATE_NAME")->Data()["playerName"], "Reem");
  const auto equip = fake->ScriptCalls(Social::ProfileManager::kEquipScript);
  ASSERT_EQ(equip.size(), 1u);
  EXPECT_EQ(equip[0].ScriptData(), Json::parse(R"({"equipCategory":"avatar","equipIndex":3})"));
  EXPECT_EQ(log.Count("authenticated"), 1);
  EXPECT_EQ(LastScene(), "MenuScene");
}

TEST_F(AccountsTest, GuestLinkFailuresAreFailures) {
  StartLoadingScene();
  Frames(10);
  CheckFailures("identity", "ATTACH",
                {{40307, "ERR_007", false, false},
                 {90001, "ERR_90001", true, false},
                 // Never answered as a success: the account is still a guest.
                 {40001, "ERR_112", false, false}},
                [&](CustomDelegates::DefaultErrorDelegate del) {
                  loader->Req_GuestAccountLink("Reem", "reem@example.com", "pw", 3, del);
                });
  EXPECT_EQ(LocalUserLoader::User->Email, "abu.fahad@example.com");
}

TEST_F(AccountsTest, AGuestLinkAttachesTheEmailWithoutAuthenticatingAgain) {
  StartLoadingScene();
  Frames(10);
  log.Take();
  Heard h;
  std::string emailWhenAnswered;
  loader->Req_GuestAccountLink("Reem", "reem@example.com", "pw", 12,
                               [&](const CustomDelegates::ErrorResult& e) {
                                 Into(h)(e);
                                 emailWhenAnswered = LocalUserLoader::User->Email;
                               });
  Frames(5);
  ASSERT_EQ(h.calls, 1);
  EXPECT_FALSE(h.error);
  EXPECT_EQ(fake->LastCall("identity", "ATTACH")->Data()["externalId"], "reem@example.com");
  EXPECT_EQ(emailWhenAnswered, "reem@example.com");
  EXPECT_EQ(log.Count("authenticated"), 0);
  // Avatar 12 is already worn: no equip request.
  EXPECT_TRUE(fake->ScriptCalls(Social::ProfileManager::kEquipScript).empty());
}

TEST_F(AccountsTest, LogoutForgetsTheStoredIdsAndTheNextStartAsksForALogin) {
  StartLoadingScene();
  Frames(10);
  ASSERT_FALSE(bc->StoredProfileId().empty());
  ASSERT_FALSE(bc->StoredAnonymousId().empty());
  notifications->Schedule(
      {7, "t", "b", "", "", "loginChannel", engine::Clock::LocalNowMs() + 1000});

  // A refused logout changes nothing.
  fake->Respond("authentication", "LOGOUT", BrainCloudAnswer::Fail(500, 40001));
  loader->Req_Logout();
  Frames(3);
  auto* question = OpenPopup(PopupType::Question);
  ASSERT_TRUE(question);
  EXPECT_EQ(TermOf(question->l_content), "MSG_SURE_TO_LOGOUT");
  Confirm(PopupType::Question);
  Frames(3);
  EXPECT_TRUE(LocalUserLoader::User);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("hasLoggedOut", 0), 0);

  fake->Respond("authentication", "LOGOUT", BrainCloudAnswer::Ok());
  Advance(1);
  loader->Req_Logout();
  Frames(3);
  Confirm(PopupType::Question);
  Frames(3);
  EXPECT_FALSE(LocalUserLoader::User);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("hasLoggedOut", 0), 1);
  EXPECT_TRUE(bc->StoredProfileId().empty());
  EXPECT_TRUE(bc->StoredAnonymousId().empty());
  EXPECT_EQ(log.Count("logout"), 1);
  EXPECT_TRUE(notifications->Pending().empty());
  Frames(5);
  EXPECT_EQ(LastScene(), "LoadingScene");
}

TEST_F(AccountsTest, DeletingTheAccountLogsOutAndClearsTheLeaguesGift) {
  StartLoadingScene();
  Frames(10);
  engine::PlayerPrefs::SetInt("claimedOnabordingLeaguesGift", 1);
  fake->Respond("playerState", "DELETE_PLAYER", BrainCloudAnswer::Fail(500, 40001));
  loader->Req_DeleteAccount();
  Frames(3);
  EXPECT_TRUE(LocalUserLoader::User);
  auto* error = OpenPopup(PopupType::Error);
  ASSERT_TRUE(error);
  EXPECT_EQ(TermOf(error->l_content), "ERR_161");

  fake->Respond("playerState", "DELETE_PLAYER", BrainCloudAnswer::Ok());
  loader->Req_DeleteAccount();
  Frames(3);
  EXPECT_FALSE(LocalUserLoader::User);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("hasLoggedOut", 0), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("claimedOnabordingLeaguesGift", 1), 0);
}

TEST_F(AccountsTest, APromoCodeAnswerCarriesItsErrorAndItsRewards) {
  StartLoadingScene();
  Frames(10);
  fake->RespondScript(LocalUserLoader::kPromoCodeScript,
                      R"({"error":5,"rewards":[{"type":"money","currency":"gems","amount":30}]})");
  std::optional<Error> error;
  RewardsList rewards;
  loader->Req_ClaimPromoCode("RAMADAN",
                             [&](const CustomDelegates::ErrorResult& e, const RewardsList& r) {
                               error = e;
                               rewards = r;
                             });
  Frames(3);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Content, "ERR_005");
  EXPECT_EQ(rewards.size(), 1u);
  EXPECT_EQ(fake->ScriptCalls(LocalUserLoader::kPromoCodeScript)[0].ScriptData(),
            Json::parse(R"({"promoCode":"RAMADAN"})"));

  // An answer without "error" is a success.
  fake->RespondScript(LocalUserLoader::kPromoCodeScript,
                      R"({"rewards":[{"type":"money","currency":"gems","amount":30}]})");
  error.reset();
  bool answered = false;
  loader->Req_ClaimPromoCode("RAMADAN",
                             [&](const CustomDelegates::ErrorResult& e, const RewardsList& r) {
                               error = e;
                               rewards = r;
                               answered = true;
                             });
  Frames(3);
  ASSERT_TRUE(answered);
  EXPECT_FALSE(error) << error->Content;
  EXPECT_EQ(rewards.size(), 1u);
}

TEST_F(AccountsTest, AnApprovedProfilePictureReplacesThePictureShown) {
  StartLoadingScene();
  Frames(10);
  auto& photos = LocalUserLoader::User->Profile->ProfilePhotosSet;
  auto pending = std::make_shared<Social::Photos::AlbumPhoto>(kProfile, "https://cdn/p.webp");
  pending->State = Social::Photos::PhotoState::InReview;
  photos->PendingProfilePicture = pending;
  log.Take();
  loader->OnPhotoApproved("album");
  EXPECT_EQ(photos->PendingProfilePicture, pending);
  RTTEventsListener::Instance()->OnPhotoApproved.Invoke("profilePicture");
  EXPECT_FALSE(photos->PendingProfilePicture);
  EXPECT_EQ(photos->ProfilePicture, pending);
  EXPECT_EQ(LocalUserLoader::User->ProfilePic, pending);
  EXPECT_EQ(pending->State, Social::Photos::PhotoState::Approved);
  EXPECT_EQ(log.Take(), std::vector<std::string>{"user"});
}

}  // namespace
}  // namespace signin_testing
