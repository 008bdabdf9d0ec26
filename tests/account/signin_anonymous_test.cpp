/*
 * Drives the road from the loading scene's start to the menu against the fake back end, and checks
 * which calls, events, scenes and popups come out of it. Each test builds the managers first,
 * because StartLoadingScene raises its event on one of them, then plants answers and runs frames
 * or time forward. Held answers and captured flags let a test look at the state between two steps.
 * The parameterised suite runs one failure of the anonymous sign-in per row, and the last test
 * carries on from a finished sign-in into reloads.
 */
#include <gtest/gtest.h>

#include "account/misc_data.h"
#include "account/signin_fixture.h"
#include "account/social_data.h"
#include "account/wallet.h"
#include "engine/time.h"
#include "foundation/menu.h"
#include "ui/widget.h"

namespace signin_testing {
namespace {

TEST_F(SignInTest, AFreshInstallSignsInAnonymouslyWaitsForTheCatalogueThenLoadsTheMenu) {
  BuildManagers();
  // Hold leaves each page request open until ReleaseHeld, which stops the road between the
  // authentication answer and the user load.
  fake->Respond("catalog", "GET_CATALOG_ITEMS_PAGE", BrainCloudAnswer::Hold());
  StartLoadingScene();
  Frames(3);

  ASSERT_EQ(AuthCalls(), 1);
  const auto auth = fake->LastCall("authentication", "AUTHENTICATE")->Data();
  EXPECT_EQ(auth["type"], "Anonymous");
  EXPECT_EQ(auth["forceCreate"], true);
  // The fallback of -1 tells a key that was never written from a stored 0, so this passes only if
  // the sign-in itself wrote the 0.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("hasLoggedOut", -1), 0);
  ASSERT_TRUE(LocalUserLoader::User);
  EXPECT_EQ(LocalUserLoader::User->ID, kProfile);
  // Take also empties the log, so the longer list further down starts after these two events.
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"authenticated", "json"}));
  EXPECT_EQ(log.lastJson["data"]["profileId"], kProfile);

  // Nothing more until the catalogue is in.
  Advance(5);
  EXPECT_TRUE(loader->IsWaitingForStore());
  EXPECT_TRUE(fake->ScriptCalls(LocalUserLoader::kUserLoadScript).empty());
  EXPECT_TRUE(notifications->Pending().empty());
  EXPECT_TRUE(loadedScenes.empty());

  // Held requests come one at a time: the first must be released and two frames run before the
  // next one is held. The count of exactly 1 would fail if both were sent together.
  for (int page = 1; page <= 2; ++page) {
    ASSERT_EQ(fake->HeldCount(), 1u);
    fake->ReleaseHeld(BrainCloudAnswer::Ok(R"({"results":{"items":[]}})"));
    Frames(2);
  }
  Frames(10);
  ASSERT_TRUE(store->IsStoreFetched);
  EXPECT_FALSE(loader->IsWaitingForStore());

  // Reminders two days ahead and then a day apart, in the order configured.
  const int64_t now = engine::Clock::LocalNowMs();
  std::vector<int64_t> minutesAhead;
  // Adding half a minute before the integer division rounds to the nearest minute. If 40 ms have
  // passed since scheduling, two days ahead reads as 172,799,960 ms, which would divide down to
  // 2879; with the 30,000 added it gives 2880.
  for (const auto& n : notifications->Pending())
    minutesAhead.push_back((n.fireTimeLocalMs - now + 30'000) / 60'000);
  // Two days are 2 x 1440 = 2880 minutes, and each later reminder adds 1440. There is one entry
  // for each of the three ids the fixture gives the loader.
  EXPECT_EQ(minutesAhead, (std::vector<int64_t>{2880, 4320, 5760}));

  // The user load script runs once even though the authentication answer already carried a whole
  // user.
  EXPECT_EQ(fake->ScriptCalls(LocalUserLoader::kUserLoadScript).size(), 1u);
  // The list is compared whole, so a missing, extra or swapped event fails, and so does a second
  // "authenticated".
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"reloaded", "user", "stats", "equips", "wallet",
                                                  "misc", "inventory", "social"}));
  EXPECT_EQ(LastScene(), "MenuScene");
  EXPECT_EQ(fake->LastCall("identity", "ATTACH_NON_LOGIN_UNIVERSAL")->Data()["externalId"],
            kProfile);
  const auto summary =
      fake->LastCall("playerState", "UPDATE_SUMMARY_FRIEND_DATA")->Data()["summaryFriendData"];
  std::vector<std::string> keys;
  for (auto it = summary.begin(); it != summary.end(); ++it) keys.push_back(it.key());
  // The expected keys are not alphabetical, so this also relies on the Json type keeping the order
  // in which fields were added.
  EXPECT_EQ(keys, (std::vector<std::string>{"shortCode", "avatarIndex", "frameIndex", "badgeIndex",
                                            "nameEffectIndex", "playerId", "lastLogin"}));
  EXPECT_EQ(summary["avatarIndex"], 12);
  EXPECT_FALSE(summary.contains("email"));
}

TEST_F(SignInTest, ACatalogueAlreadyFetchedLetsTheRoadGoOnAtOnce) {
  BuildManagers();
  store->LoadAllStore();
  Frames(5);
  ASSERT_TRUE(store->IsStoreFetched);
  // Drops the record of the fetch made above, so that the last check counts only catalogue
  // requests sent after the loading scene started.
  fake->ClearCalls();
  StartLoadingScene();
  Frames(10);
  EXPECT_EQ(LastScene(), "MenuScene");
  EXPECT_TRUE(fake->CallsTo("catalog", "GET_CATALOG_ITEMS_PAGE").empty());
}

// The anonymous sign-in's answers and what each leads to.
struct AnonymousFailure {
  // Also becomes the end of the test's name through the generator below, so it must be unique and
  // made of letters and digits.
  const char* name;
  BrainCloudAnswer answer;
  // True when a second sign-in follows without the user doing anything. A row should not set this
  // and a popup together: the popup branch expects its button to bring the second call, and the
  // count would already be 2.
  bool retriesAfterPause;
  bool resetsProfileId;
  // Compared right after the first answer, before a successful retry could load another scene.
  const char* scene;
  bool timeOut;
  // The answer succeeds without a session (its user is the fixture's).
  bool emptySession = false;
  // What the user is shown instead of being left on an empty screen, and whose button
  // tries again.
  std::optional<PopupType> popup = std::nullopt;
  // Read only when popup is set, so rows without a popup can leave it null.
  const char* term = nullptr;
  // GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its
  // raw bytes.
  friend void PrintTo(const AnonymousFailure& c, std::ostream* os) { *os << c.name; }
};

// SignInTest is a plain fixture, so the parameter interface is mixed in here to provide GetParam.
class SignInFailureTest : public SignInTest,
                          public ::testing::WithParamInterface<AnonymousFailure> {};

TEST_P(SignInFailureTest, FollowsTheCodeTable) {
  const AnonymousFailure& c = GetParam();
  BuildManagers();
  int timeOuts = 0;
  ConnectionManager::Instance()->legacyOnRequestTimeOut.AddListener([&] { ++timeOuts; }, "t");
  // Planted so that a reset can be seen: the stored id is either still there after the failure or
  // gone.
  engine::PlayerPrefs::SetString(BrainCloud::Client::kProfileIdKey, "stale-profile");
  int answered = 0;
  // Only the first request gets the row's answer; later ones succeed, so a retry can finish. The
  // emptySession row ignores its own answer and builds one here, because AuthData needs the
  // fixture, which does not exist when the table is made.
  fake->Respond("authentication", "AUTHENTICATE", [&](const BrainCloudCall&) {
    if (answered++ > 0) return BrainCloudAnswer::Ok(AuthData());
    return c.emptySession ? BrainCloudAnswer::Ok(AuthData("")) : c.answer;
  });
  StartLoadingScene();
  Frames(3);
  EXPECT_EQ(AuthCalls(), 1);
  EXPECT_FALSE(log.Count("authenticated"));
  EXPECT_EQ(bc->StoredProfileId().empty(), c.resetsProfileId);
  EXPECT_EQ(timeOuts, c.timeOut ? 1 : 0);
  EXPECT_EQ(LastScene(), c.scene);

  // A retry waits for its pause, then runs once.
  Advance(1.8);
  EXPECT_EQ(AuthCalls(), 1);
  // The two steps bracket the pause: no second call after 1.8, one by 1.8 + 0.4 = 2.2.
  Advance(0.4);
  EXPECT_EQ(AuthCalls(), c.retriesAfterPause ? 2 : 1);
  // Long enough for two more such pauses, so a retry that kept repeating would raise the count
  // above 2.
  Advance(5);
  EXPECT_EQ(AuthCalls(), c.retriesAfterPause ? 2 : 1);
  if (c.retriesAfterPause) {
    EXPECT_TRUE(LogContains("Retrying authenticate...."));
    EXPECT_EQ(log.Count("authenticated"), 1);
  }
  if (c.popup) {
    UIPopup* shown = OpenPopup(*c.popup);
    ASSERT_TRUE(shown);
    EXPECT_EQ(TermOf(shown->l_content), c.term);
    EXPECT_EQ(TermOf(shown->l_confirmText), "CMN_RECONNECT");
    Confirm(*c.popup);
    Frames(2);
    // The button sends the second request, which the responder answers with success.
    EXPECT_EQ(AuthCalls(), 2);
    EXPECT_EQ(log.Count("authenticated"), 1);
  }
}

// The reason code decides, not the status alone: 403 with 40206 clears the profile id and retries,
// while 403 with 40322 opens the maintenance scene and does neither.
INSTANTIATE_TEST_SUITE_P(
    Codes, SignInFailureTest,
    ::testing::Values(
        AnonymousFailure{"ProfileMismatch", BrainCloudAnswer::Fail(403, 40206), true, true, "",
                         false},
        AnonymousFailure{"AppDisabled", BrainCloudAnswer::Fail(403, 40322, "App is disabled"),
                         false, false, "MaintenanceScene", false},
        AnonymousFailure{"Maintenance", BrainCloudAnswer::Fail(503, 40330), false, false,
                         "MaintenanceScene", false},
        AnonymousFailure{"NoAnswer", BrainCloudAnswer::NoAnswer(), false, false, "", true, false,
                         PopupType::ForcedMsg, "MSG_DISCONNECTED_FROM_INTERNET"},
        AnonymousFailure{"Unlisted", BrainCloudAnswer::Fail(500, 40001, "bad signature"), false,
                         false, "", false, false, PopupType::Error, "ERR_40001"},
        AnonymousFailure{"EmptySession", BrainCloudAnswer::Ok(), true, false, "", false, true}),
    [](const ::testing::TestParamInfo<AnonymousFailure>& info) { return info.param.name; });

TEST_F(SignInTest, AFailedCatalogueLoadIsOfferedAgainInsteadOfWaitingForNothing) {
  BuildManagers();
  bool failing = true;
  // The flag is captured by reference and read at each request, so clearing it later changes the
  // answer without a new Respond.
  fake->Respond("catalog", "GET_CATALOG_ITEMS_PAGE", [&](const BrainCloudCall&) {
    return failing ? BrainCloudAnswer::Fail(500, 40600, "internal")
                   : BrainCloudAnswer::Ok(R"({"results":{"items":[]}})");
  });
  StartLoadingScene();
  Frames(10);
  EXPECT_FALSE(store->IsStoreFetched);
  EXPECT_TRUE(loadedScenes.empty());
  auto* shown = OpenPopup(PopupType::Error);
  ASSERT_TRUE(shown);
  EXPECT_EQ(TermOf(shown->l_content), "ERR_40600");

  // Must come before Confirm, which presses the button and runs frames itself, so the new request
  // may be answered inside it.
  failing = false;
  Confirm(PopupType::Error);
  Frames(10);
  EXPECT_TRUE(store->IsStoreFetched);
  // Only the catalogue is asked for again; the sign-in that already succeeded is not repeated.
  EXPECT_EQ(AuthCalls(), 1);
  EXPECT_EQ(LastScene(), "MenuScene");
}

TEST_F(SignInTest, ATimedOutCatalogueLoadTellsOfTheLostConnection) {
  BuildManagers();
  bool failing = true;
  fake->Respond("catalog", "GET_CATALOG_ITEMS_PAGE", [&](const BrainCloudCall&) {
    return failing ? BrainCloudAnswer::Fail(900, 90001, "timed out")
                   : BrainCloudAnswer::Ok(R"({"results":{"items":[]}})");
  });
  StartLoadingScene();
  Frames(10);
  EXPECT_FALSE(store->IsStoreFetched);
  EXPECT_FALSE(OpenPopup(PopupType::Error));  // never the raw code
  auto* shown = OpenPopup(PopupType::ForcedMsg);
  ASSERT_TRUE(shown);
  EXPECT_EQ(TermOf(shown->l_content), "MSG_DISCONNECTED_FROM_INTERNET");
  failing = false;
  Confirm(PopupType::ForcedMsg);
  Frames(10);
  EXPECT_TRUE(store->IsStoreFetched);
  EXPECT_EQ(LastScene(), "MenuScene");
}

TEST_F(SignInTest, AfterALogoutTheStartOpensTheLoginMenuInsteadOfSigningIn) {
  BuildManagers();
  // Set after the managers are built but before the start is announced, which is when the choice
  // between signing in and the login menu is made.
  engine::PlayerPrefs::SetInt("hasLoggedOut", 1);
  Menu* login = nullptr;
  Build([&] {
    auto* g = engine::GameObject::Create("LoginMenu");
    g->AddComponent<ui::Panel>();
    login = g->AddComponent<Menu>();
  });
  Frames(1);
  StartLoadingScene();
  Frames(3);
  EXPECT_TRUE(login->IsOpen);
  EXPECT_EQ(AuthCalls(), 0);
}

TEST_F(SignInTest, AReloadWithoutMiscDataKeepsTheMiscAndSocialSections) {
  BuildManagers();
  StartLoadingScene();
  Frames(10);
  ASSERT_TRUE(LocalUserLoader::User);
  // Pointers taken before the reload, so the later comparisons ask for the very same objects and
  // not merely equal contents.
  auto misc = LocalUserLoader::User->MiscData;
  auto social = LocalUserLoader::User->SocialData;
  userJson["userData"]["wallet"]["coins"]["balance"] = 7;
  // The fixture registered the script's answer as finished text, so a change to userJson reaches
  // the loader only when it is registered again. The balance of 7 then proves that new data was
  // read.
  fake->RespondScript(LocalUserLoader::kUserLoadScript, userJson.dump());
  log.Take();
  bool done = false;
  // With false as the second argument "misc" is missing from the events, while "social" is still
  // raised although its object stays the same.
  loader->Req_ReloadUserData([&] { done = true; }, false);
  Frames(3);
  EXPECT_TRUE(done);
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"reloaded", "user", "stats", "equips", "wallet",
                                                  "inventory", "social"}));
  EXPECT_EQ(LocalUserLoader::User->MiscData, misc);
  EXPECT_EQ(LocalUserLoader::User->SocialData, social);
  EXPECT_DOUBLE_EQ(LocalUserLoader::User->Wallet->GetOwnedMoneyOfCurrency(Currency::coins), 7);

  // A failed reload is silent and keeps the user as it was.
  fake->RespondScript(LocalUserLoader::kUserLoadScript, BrainCloudAnswer::Fail(500, 40001));
  done = false;
  loader->Req_ReloadUserData([&] { done = true; }, true);
  Frames(3);
  // The callback runs on success only, so a caller cannot learn of a failure from it.
  EXPECT_FALSE(done);
  EXPECT_TRUE(log.Take().empty());
}

}  // namespace
}  // namespace signin_testing
