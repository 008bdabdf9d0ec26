/*
 * Drives the account screens of the running app against a local server and checks both what the
 * client shows and what the server kept. A test starts the app, waits for a scene, fills fields
 * with Type, then clicks and pumps frames until a condition holds, since answers come in later
 * frames. LocalUserLoader::User is the client's copy of the user, while ReloadUser and direct
 * client calls through Run reach the server. Tests that need the login menu first log out the user
 * the app started with, then wait for the loading scene and for the menu to open.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "account/account_menus.h"
#include "account/account_popups.h"
#include "account/bc_config.h"
#include "account/inventory.h"
#include "account/inventory_item.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "account/wallet.h"
#include "app/app.h"
#include "app/scenes/scenes.h"
#include "engine/engine.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "foundation/error_popup.h"
#include "foundation/home_menu.h"
#include "foundation/loading_popup.h"
#include "foundation/message_popup.h"
#include "foundation/question_popup.h"
#include "foundation/settings_popups.h"
#include "integration/client_fixture.h"
#include "integration/program_run_fixture.h"
#include "services/braincloud/client.h"
#include "services/device/quitter.h"
#include "services/locator.h"
#include "store/cost.h"
#include "store/ui_buy_button_legacy.h"
#include "store/vgood.h"
#include "store/vgoods_manager.h"
#include "store/vgoods_set.h"
#include "tutorial/onboarding_listners.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/widget.h"

namespace integration {
namespace {

using Json = nlohmann::ordered_json;

// The .test ending is reserved for testing, so this address can belong to nobody.
constexpr const char* kEmail = "noura@example.test";
// Unusual enough that finding it in the log means the password was written there, not that some
// other text happened to match.
constexpr const char* kPassword = "s3cret-Pass";

// The account screens of the whole program against the local server.
class AccountsRunTest : public ProgramRunTest {
 protected:
  // Replaces the field's value in one step and passes spaces on unchanged, so tests can check what
  // the menus do with padding.
  static void Type(const engine::Ref<ui::InputField>& field, const std::string& text) {
    field->SetValue(text);
  }
  // The error popup's term once it shows, or empty.
  bool ErrorShown(const std::string& term) {
    // The popup is looked up again on each poll, so it may appear, or be replaced with its scene,
    // while this waits. The term is compared, not the text shown to the user.
    return PumpUntil(
        [&] {
          auto* popup = engine::FindObjectOfType<ErrorPopup>();
          return popup && popup->IsOpen && popup->l_content && popup->l_content->term == term;
        },
        30);
  }
  // The open popup of that kind showing the term, once it shows (null when it does not).
  template <class P>
  P* Showing(const std::string& term, double seconds = 20) {
    // If several open popups match, the last one found is returned. The pointer is not owned here,
    // so use it before its scene goes. A test that expects no popup should pass a short time,
    // because it waits all of it.
    P* found = nullptr;
    PumpUntil(
        [&] {
          for (P* popup : engine::FindObjectsOfType<P>())
            if (popup->IsOpen && popup->l_content && popup->l_content->term == term) found = popup;
          return found != nullptr;
        },
        seconds);
    return found;
  }
  // A tap on a button as the user makes it, and the frames it takes to act.
  // Once the loading popup has gone (it closes a moment after its work ended).
  bool LoadingClosed() {
    // One open loading popup is enough to keep waiting; having none at all counts as closed.
    return PumpUntil([] {
      for (LoadingPopup* popup : engine::FindObjectsOfType<LoadingPopup>())
        if (popup->IsOpen) return false;
      return true;
    });
  }
  // Closes the open message popup as the user does.
  void Dismiss(MessagePopup* popup) {
    // A fatal check leaves only this helper, not the calling test, which goes on with its next
    // line.
    ASSERT_TRUE(popup);
    TapOn(popup->b_confirm.get());
    ASSERT_TRUE(PumpUntil([&] { return !popup->IsOpen; }, 30));
  }
  // The server's view of the signed-in user, read again.
  void ReloadUser() {
    // Success and failure both set the flag, so it says only that an answer came; the checks after
    // the call must judge the data.
    bool done = false;
    LocalUserLoader::Instance()->ReloadUserData(
        [&] { done = true; }, false, [&](const CustomDelegates::ErrorResult&) { done = true; });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
  }
  // Counts in the client's inventory, which can differ from the server's until the user is
  // reloaded.
  static int32_t Tickets() {
    return LocalUserLoader::User->Inventory->GetOwnedQuantity(kRenameTicket);
  }
  static double Gems() {
    return LocalUserLoader::User->Wallet->GetOwnedMoneyOfCurrency(Currency::gems);
  }
  static constexpr const char* kRenameTicket = "ticket_01";
};

TEST_F(AccountsRunTest, AGuestLinksAnEmailThenLogsInWithItAndAWrongPasswordIsRefused) {
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene"));
  ASSERT_TRUE(LocalUserLoader::User && LocalUserLoader::User->IsGuest());
  // Kept to compare after linking and after the later login: the same id both times means the
  // guest's profile was kept, not replaced.
  const std::string profileId = LocalUserLoader::User->ID;

  auto* signup = engine::FindObjectOfType<SignupMenu>();
  ASSERT_TRUE(signup);
  signup->Open();
  Type(signup->tf_email, kEmail);
  Type(signup->tf_pass, kPassword);
  Type(signup->tf_passConfirm, kPassword);
  Type(signup->tf_name, "  Noura  ");
  signup->OnClickSignup();
  // The user is tested for null on each poll, since it may be unset while the sign-up is under
  // way.
  ASSERT_TRUE(PumpUntil([] { return LocalUserLoader::User && !LocalUserLoader::User->IsGuest(); }));
  EXPECT_EQ(LocalUserLoader::User->ID, profileId);
  ASSERT_TRUE(ReachesScene("MenuScene"));
  // The password never reaches the log.
  EXPECT_FALSE(LogContains(kPassword));

  // Logged out: the login menu of the loading scene.
  LocalUserLoader::Instance()->HandlePostLogOut();
  ASSERT_TRUE(ReachesScene("LoadingScene"));
  LoginMenu* login = nullptr;
  // An active scene does not mean its menu is open yet, so the menu is waited for separately.
  ASSERT_TRUE(PumpUntil([&] {
    login = engine::FindObjectOfType<LoginMenu>();
    return login && login->IsOpen;
  }));
  Type(login->tf_email, kEmail);
  Type(login->tf_pass, "wrong-password");
  login->OnClickLogIn();
  EXPECT_TRUE(ErrorShown("ERR_112"));

  // Fetched afresh, so the second attempt does not rely on a pointer taken before the refusal.
  login = engine::FindObjectOfType<LoginMenu>();
  // The spaces around the address must not matter: this login has to reach the same profile.
  Type(login->tf_email, std::string(" ") + kEmail + " ");
  Type(login->tf_pass, kPassword);
  login->OnClickLogIn();
  ASSERT_TRUE(ReachesScene("MenuScene"));
  ASSERT_TRUE(LocalUserLoader::User);
  EXPECT_EQ(LocalUserLoader::User->ID, profileId);
  // Checked again because the password has now also gone through the login menu.
  EXPECT_FALSE(LogContains(kPassword));
}

TEST_F(AccountsRunTest, ANewAccountWithATakenEmailIsRefusedAndRecoverySendsOnceInFiveSeconds) {
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene"));
  // Attaches the address directly through the client, without the sign-up menu, so it is already
  // taken when the registration below tries it.
  const Outcome attached = Run([&](auto ok, auto fail) {
    BrainCloud::BCConfig::AppClient()->identity().AttachEmail(kEmail, kPassword, ok, fail);
  });
  ASSERT_TRUE(attached.success) << attached.response;
  // Logging out first makes the sign-up below a registration; done by a signed-in guest it would
  // be a link, as in the test above.
  LocalUserLoader::Instance()->HandlePostLogOut();
  ASSERT_TRUE(ReachesScene("LoadingScene"));
  ASSERT_TRUE(PumpUntil([&] {
    auto* login = engine::FindObjectOfType<LoginMenu>();
    return login && login->IsOpen;
  }));

  // Registration of the same e-mail with another password: taken.
  auto* signup = engine::FindObjectOfType<SignupMenu>();
  ASSERT_TRUE(signup);
  signup->Open();
  Type(signup->tf_email, kEmail);
  Type(signup->tf_pass, "another-pass");
  Type(signup->tf_passConfirm, "another-pass");
  Type(signup->tf_name, "Sara");
  signup->OnClickSignup();
  EXPECT_TRUE(ErrorShown("ERR_007"));
  // Still on the loading scene, so the refusal signed nobody in.
  EXPECT_EQ(ActiveScene(), "LoadingScene");

  auto* recovery = engine::FindObjectOfType<ForgetPasswordMenu>();
  ASSERT_TRUE(recovery);
  recovery->Open();
  Type(recovery->tf_email, kEmail);
  recovery->OnClickSendVerifyCode();
  // Checked with no frame in between: the button must go off within the click itself, or a quick
  // second tap could send another mail.
  EXPECT_FALSE(recovery->b_sendVerifyCode->isEnabled());
  ASSERT_TRUE(PumpUntil([&] { return recovery->goStep2->activeSelf(); }));
  // The answer has arrived, as step two is showing, yet the button must stay off: its rest
  // outlasts the request.
  EXPECT_FALSE(recovery->b_sendVerifyCode->isEnabled()) << "the button rests again";
  ASSERT_TRUE(PumpUntil([&] { return recovery->b_sendVerifyCode->isEnabled(); }, 30));

  // The code from the mail sets a new password that signs in.
  const Outcome mail = Run([&](auto ok, auto fail) {
    // A script on the test server returns the last mail sent to this address, which stands in for
    // opening the mailbox.
    BrainCloud::BCConfig::AppClient()->scripts().Run("root/testing/lastMail", Json{{"to", kEmail}},
                                                     ok, fail);
  });
  ASSERT_TRUE(mail.success) << mail.response;
  const std::string body = Json::parse(mail.response)["data"]["response"]["body"];
  // Takes what follows the last space: in "Code: 4821" the space is at index 5, so the code starts
  // at 6 and is "4821". With no space, npos + 1 wraps to 0 and the whole body is taken. A mail
  // with words after the code would break this.
  const std::string code = body.substr(body.rfind(' ') + 1);
  // The code can set a new password, so it is kept out of the log just as a password is.
  ASSERT_FALSE(LogContains(code));
  Type(recovery->tf_token, " " + code + " ");
  Type(recovery->tf_newPass, "brand-new-pass");
  Type(recovery->tf_confirmNewPass, "brand-new-pass");
  recovery->OnClickConfirmNewPassword();
  LoginMenu* login = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    login = engine::FindObjectOfType<LoginMenu>();
    // Waits for both changes, as the login fields should be filled only once the recovery menu has
    // closed.
    return login && login->IsOpen && !recovery->IsOpen;
  }));
  Type(login->tf_email, kEmail);
  Type(login->tf_pass, "brand-new-pass");
  login->OnClickLogIn();
  EXPECT_TRUE(ReachesScene("MenuScene"));
}

// Counts loads of the menu scene during a registration and notes whether the store's catalogue was
// there when the scene loaded.
TEST_F(AccountsRunTest, ARegistrationLoadsTheMenuSceneOnceThroughSignInAfterTheCatalogue) {
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene"));
  LocalUserLoader::Instance()->HandlePostLogOut();
  ASSERT_TRUE(ReachesScene("LoadingScene"));
  // The next start of the app: logged out, so the login menu waits before any catalogue.
  StartApp();
  ASSERT_TRUE(ReachesScene("LoadingScene"));
  ASSERT_TRUE(PumpUntil([&] {
    auto* login = engine::FindObjectOfType<LoginMenu>();
    return login && login->IsOpen;
  }));

  int menuLoads = 0;
  bool catalogueIn = false;
  // Added after the second start has reached the login menu, so menu scene loads from the first
  // start are not counted.
  const engine::ListenerToken token = engine::SceneManager::sceneLoaded().AddListener(
      [&](engine::Scene scene, engine::LoadSceneMode) {
        if (scene.name != "MenuScene") return;
        ++menuLoads;
        // Read at the moment of loading. Looking after the test's wait would find the catalogue
        // even if it had come in after the scene.
        catalogueIn = VGoodsManager::Instance() && VGoodsManager::Instance()->IsStoreFetched &&
                      VGoodsManager::VGoodsDefs;
      });
  auto* signup = engine::FindObjectOfType<SignupMenu>();
  ASSERT_TRUE(signup);
  signup->Open();
  Type(signup->tf_email, "huda@example.test");
  Type(signup->tf_pass, kPassword);
  Type(signup->tf_passConfirm, kPassword);
  // This sign-up goes through the menu's two steps by taps: the e-mail and password first, then
  // the name.
  TapOn(signup->b_continue.get());
  Type(signup->tf_name, "Huda");
  TapOn(signup->b_signup.get());
  ASSERT_TRUE(ReachesScene("MenuScene"));
  // Long enough for a second load to have come.
  PumpUntil([] { return false; }, 3);
  // The listener holds references to this test's local variables, so it has to be removed before
  // they go out of scope.
  engine::SceneManager::sceneLoaded().RemoveListener(token);
  EXPECT_EQ(menuLoads, 1);
  EXPECT_TRUE(catalogueIn);
  ASSERT_TRUE(LocalUserLoader::User);
  EXPECT_FALSE(LocalUserLoader::User->IsGuest());
  EXPECT_FALSE(LogContains(kPassword));
}

TEST_F(AccountsRunTest, ARenameUsesUpATicketAndIsSentOnlyOnceTheTicketWasUsedUp) {
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene"));
  ASSERT_TRUE(VGoodsManager::VGoodsDefs && VGoodsManager::VGoodsDefs->Find(kRenameTicket));
  const std::string firstName = LocalUserLoader::User->Name;
  // The balance before any purchase; the price check further down is made against it.
  const double gems = Gems();
  auto* popup = engine::FindObjectOfType<ChangeNamePopup>();
  ASSERT_TRUE(popup);

  // Without a ticket: the buy button only, and a name too short once trimmed buys nothing.
  popup->Open();
  Frames(2);
  EXPECT_FALSE(popup->b_confirm->gameObject().activeSelf());
  ASSERT_TRUE(popup->b_buyButton->gameObject().activeSelf());
  // Six characters as typed but two once trimmed, so a length check on the raw text would let it
  // through.
  Type(popup->tf_newName, "  ab  ");
  TapOn(popup->b_buyButton->button.get());
  EXPECT_TRUE(ErrorShown("ERR_005"));
  // Expects nothing to appear, so the full wait is spent; one second keeps that short.
  EXPECT_FALSE(Showing<QuestionPopup>("MSG_SURE_TO_BUY_RENAME_TICKET", 1));
  // Closes the error so that it does not cover the next taps.
  TapOn(engine::FindObjectOfType<ErrorPopup>()->b_confirm.get());

  // Bought after the question, then used up for the trimmed name.
  Type(popup->tf_newName, "  Noura  ");
  TapOn(popup->b_buyButton->button.get());
  QuestionPopup* question = Showing<QuestionPopup>("MSG_SURE_TO_BUY_RENAME_TICKET");
  ASSERT_TRUE(question);
  TapOn(question->b_confirm.get());
  ASSERT_TRUE(PumpUntil([&] { return LocalUserLoader::User->Name == "Noura" && !popup->IsOpen; }));
  // The name could have changed in the client alone; reloading shows whether the server took it
  // too.
  ReloadUser();
  EXPECT_EQ(LocalUserLoader::User->Name, "Noura");
  EXPECT_EQ(Tickets(), 0);
  // One ticket at 5 gems: the attempt with the short name must have cost nothing.
  EXPECT_DOUBLE_EQ(Gems(), gems - 5);

  // With two tickets: the confirm button only; the rename uses one.
  bool bought = false;
  // Buys through the manager, not the popup, as the popup is to be opened with tickets already
  // owned.
  VGoodsManager::Instance()->Buy(
      VGoodsManager::VGoodsDefs->Find(kRenameTicket), CostType::original, 2,
      [&](const CustomDelegates::ErrorResult& error, const std::string&) {
        // The message is built only when the check fails, which is when there is an error to read
        // from.
        EXPECT_FALSE(error) << error->Content;
        bought = true;
      });
  // The callback and the new count are both waited for, so the popup opens on an inventory that
  // already holds the tickets.
  ASSERT_TRUE(PumpUntil([&] { return bought && Tickets() == 2; }));
  ASSERT_TRUE(LoadingClosed());
  popup->Open();
  Frames(2);
  EXPECT_FALSE(popup->b_buyButton->gameObject().activeSelf());
  ASSERT_TRUE(popup->b_confirm->gameObject().activeSelf());
  // As in the onboarding: the gender is asked too and announced after the rename.
  popup->enableGenederSelection = true;
  // With the male toggle off, the gender announced below is expected to be 1.
  popup->tog_male->Set(false, false);
  std::vector<int32_t> genders;
  int namesChanged = 0;
  auto* onboarding = Onboarding::OnboardingListners::Instance();
  const engine::ListenerToken genderToken = onboarding->OnVizudoGameGenderChosen.AddListener(
      [&](int32_t gender) { genders.push_back(gender); });
  const engine::ListenerToken nameToken =
      onboarding->OnVizudoGameNameChanged.AddListener([&] { ++namesChanged; });
  Type(popup->tf_newName, " Sara ");
  TapOn(popup->b_confirm.get());
  ASSERT_TRUE(PumpUntil([&] { return LocalUserLoader::User->Name == "Sara" && !popup->IsOpen; }));
  onboarding->OnVizudoGameGenderChosen.RemoveListener(genderToken);
  onboarding->OnVizudoGameNameChanged.RemoveListener(nameToken);
  popup->enableGenederSelection = false;
  // Comparing the whole list checks the value and also that it was announced exactly once.
  EXPECT_EQ(genders, std::vector<int32_t>{1});
  EXPECT_EQ(namesChanged, 1);
  EXPECT_EQ(Tickets(), 1);

  // The last ticket is used up elsewhere: the client still shows it, the server refuses
  // to use it, and the name is not sent.
  const std::string itemId =
      LocalUserLoader::User->Inventory->GetOwnedItem(kRenameTicket)->UserItemID;
  // Uses the ticket up directly on the server, so the client's inventory is not told and still
  // offers the confirm button.
  const Outcome used = Run([&](auto ok, auto fail) {
    BrainCloud::BCConfig::AppClient()->userItems().UseUserItem(itemId, -1, "", false, ok, fail);
  });
  ASSERT_TRUE(used.success) << used.response;
  ASSERT_TRUE(LoadingClosed());
  popup->Open();
  Frames(2);
  ASSERT_TRUE(popup->b_confirm->gameObject().activeSelf());
  Type(popup->tf_newName, "Huda");
  TapOn(popup->b_confirm.get());
  // The popup closes after a refusal as well, so closing alone does not prove a rename; the name
  // is checked next.
  ASSERT_TRUE(PumpUntil([&] { return !popup->IsOpen; }));
  EXPECT_NE(LocalUserLoader::User->Name, "Huda");
  ReloadUser();
  EXPECT_EQ(LocalUserLoader::User->Name, "Sara");
  // Rules out a profile that was called this from the start, which would make the check above pass
  // without any rename.
  EXPECT_NE(firstName, "Sara");
}

TEST_F(AccountsRunTest, TheAccountIsDeletedOnlyForThePhraseTypedExactly) {
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene"));
  const std::string profileId = LocalUserLoader::User->ID;
  auto* settings = engine::FindObjectOfType<SettingsPopup>();
  ASSERT_TRUE(settings);
  settings->Open();
  Frames(30);
  ui::Button* open = nullptr;
  for (ui::Button* button : engine::FindObjectsOfType<ui::Button>())
    if (button->gameObject().name() == "DeleteAccount") open = button;
  TapOn(open);
  auto* popup = engine::FindObjectOfType<DeleteAccountPopup>();
  ASSERT_TRUE(popup);
  ASSERT_TRUE(PumpUntil([&] { return popup->IsOpen; }));

  // Three near misses: the right phrase with a space after it, another word, and nothing. The
  // first shows that this field is not trimmed, unlike the name and e-mail fields.
  for (const std::string& wrong : {std::string(DeleteAccountPopup::kConfirmationPhrase) + " ",
                                   std::string("delete"), std::string()}) {
    SCOPED_TRACE(wrong);
    Type(popup->tf_confirmation, wrong);
    TapOn(popup->b_deleteAccount.get());
    // The condition never holds, so this runs for the full half second and gives a wrongly started
    // deletion time to show.
    PumpUntil([] { return false; }, 0.5);
    EXPECT_TRUE(popup->IsOpen);
    EXPECT_EQ(ActiveScene(), "MenuScene");
  }
  // The open popup shows only the client's side, so the server is asked whether the account still
  // exists.
  ReloadUser();
  EXPECT_EQ(LocalUserLoader::User->ID, profileId);

  Type(popup->tf_confirmation, DeleteAccountPopup::kConfirmationPhrase);
  TapOn(popup->b_deleteAccount.get());
  ASSERT_TRUE(ReachesScene("LoadingScene"));
  LoginMenu* login = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    login = engine::FindObjectOfType<LoginMenu>();
    return login && login->IsOpen;
  }));
  // The old account is gone: playing as a guest makes a new one.
  TapOn(login->b_guestUser.get());
  ASSERT_TRUE(ReachesScene("MenuScene"));
  ASSERT_TRUE(LocalUserLoader::User);
  // A different id shows that the guest login did not bring the deleted profile back.
  EXPECT_NE(LocalUserLoader::User->ID, profileId);
}

TEST_F(AccountsRunTest, FeedbackNeedsATextAndIsSentWithOrWithoutAKindChosen) {
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene"));
  auto* menu = engine::FindObjectOfType<ContactUsMenu>();
  ASSERT_TRUE(menu);
  // Asks a script on the test server for the last report it received, so the checks cover what
  // arrived and not just the thank-you popup. EXPECT is used because fatal checks cannot stand in
  // a lambda that returns a value.
  auto lastReport = [&] {
    const Outcome report = Run([&](auto ok, auto fail) {
      BrainCloud::BCConfig::AppClient()->scripts().Run("root/testing/lastReport", Json::object(),
                                                       ok, fail);
    });
    EXPECT_TRUE(report.success) << report.response;
    return Json::parse(report.response)["data"]["response"];
  };

  menu->Open();
  Frames(2);
  TapOn(menu->b_sendFeedBack.get());
  Dismiss(Showing<MessagePopup>("MSG_ENTER_MORE_DETAILS_CONTACT_US"));
  // An empty answer, be it null or an object with no members, means the refused text was not sent.
  EXPECT_TRUE(lastReport().empty());

  // No kind chosen and no title.
  Type(menu->tf_issueInput, "The cards freeze");
  TapOn(menu->b_sendFeedBack.get());
  Dismiss(Showing<MessagePopup>("MSG_THANKS_FOR_SENDING_FEEDBACK"));
  // A successful send closes the menu and clears the text, so the next report starts from an empty
  // field.
  EXPECT_FALSE(menu->IsOpen);
  EXPECT_TRUE(menu->tf_issueInput->value().empty());
  Json report = lastReport();
  EXPECT_EQ(report["reportType"], "other");
  // A missing title is sent as "no_subject" and a missing kind as "other", so neither is needed.
  EXPECT_EQ(report["reportContent"], "MSG_SUBJECT: no_subject MSG_CONTENT: The cards freeze");

  menu->Open();
  Frames(2);
  // Searching backwards from position 0 can match only at the start, so this picks toggles whose
  // names begin with the prefix: "suggestion_a" matches and "my_suggestion_a" does not.
  for (const auto& toggle : menu->tg_issueTypeS)
    if (toggle->gameObject().name().rfind("suggestion_", 0) == 0) toggle->Set(true, false);
  Type(menu->tf_issueTitle, "Themes");
  Type(menu->tf_issueInput, "A green table");
  TapOn(menu->b_sendFeedBack.get());
  EXPECT_TRUE(Showing<MessagePopup>("MSG_THANKS_FOR_SENDING_FEEDBACK"));
  report = lastReport();
  EXPECT_EQ(report["reportType"], "suggestion");
  EXPECT_EQ(report["reportContent"], "MSG_SUBJECT: Themes MSG_CONTENT: A green table");
}

TEST_F(AccountsRunTest, TheBackKeyClosesWhatIsOnTopThenGoesHomeThenAsksToQuit) {
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene"));
  auto quitter = std::make_shared<services::RecordingQuitter>();
  // Set before the first press, so that quitting is counted here and does not end the test
  // process.
  services::Locator::Set<services::Quitter>(quitter);
  auto back = [&] {
    ui::PressBack();
    Frames(8);  // held for several frames: one press
  };
  // What the home screen's queue opened first goes with the first presses.
  PumpUntil([] { return false; }, 5);
  // Presses back at most three times and stops once only the home menu and static layers are open.
  // One press too many would already open the quit question that the end of the test expects.
  for (int i = 0; i < 3 && engine::FindObjectOfType<QuestionPopup>() == nullptr; ++i) {
    bool covered = false;
    for (Menu* menu : engine::FindObjectsOfType<Menu>())
      if (menu->IsOpen && !dynamic_cast<HomeMenu*>(menu) && !dynamic_cast<StaticLayerMenu*>(menu))
        covered = true;
    if (!covered) break;
    back();
  }

  auto* settings = engine::FindObjectOfType<SettingsPopup>();
  settings->Open();
  ASSERT_TRUE(PumpUntil([&] { return settings->Shown(); }));
  back();
  EXPECT_TRUE(PumpUntil([&] { return !settings->Shown(); }, 30));

  auto* rename = engine::FindObjectOfType<ChangeNamePopup>();
  rename->Open();
  ASSERT_TRUE(PumpUntil([&] { return rename->IsOpen; }));
  back();
  EXPECT_TRUE(PumpUntil([&] { return !rename->IsOpen; }, 30));

  auto* home = engine::FindObjectOfType<HomeMenu>();
  home->OpenTutorials();
  // The tutorials close the home menu, so the next press has to bring it back instead of asking to
  // quit.
  ASSERT_TRUE(PumpUntil([&] { return !home->IsOpen; }, 30));
  back();
  EXPECT_TRUE(PumpUntil([&] { return home->IsOpen; }, 30));
  // Three screens were closed by now and none of those presses may count as quitting.
  EXPECT_EQ(quitter->quits, 0);

  // Nothing lies over the home menu now, so this press asks first and the count stays at 0.
  back();
  EXPECT_TRUE(Showing<QuestionPopup>("MSG_SURE_TO_EXIT"));
  EXPECT_EQ(quitter->quits, 0);
  // With the question open, a second press counts as a yes and quits once.
  back();
  EXPECT_EQ(quitter->quits, 1);
  EXPECT_EQ(ActiveScene(), "MenuScene");
}

TEST_F(AccountsRunTest, OnTheLoadingSceneTheBackKeyAsksToQuitAndASecondPressQuits) {
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene"));
  // Logging out leads to the loading scene with the login menu open, where there is no home menu
  // to go back to.
  LocalUserLoader::Instance()->HandlePostLogOut();
  ASSERT_TRUE(ReachesScene("LoadingScene"));
  ASSERT_TRUE(PumpUntil([&] {
    auto* login = engine::FindObjectOfType<LoginMenu>();
    return login && login->IsOpen;
  }));
  auto quitter = std::make_shared<services::RecordingQuitter>();
  // Replaced before the first press, since a real quit would end the test run.
  services::Locator::Set<services::Quitter>(quitter);
  ui::PressBack();
  Frames(8);
  EXPECT_TRUE(Showing<QuestionPopup>("MSG_SURE_TO_EXIT"));
  // The first press may only ask; the count must move from 0 to 1 with the second press.
  EXPECT_EQ(quitter->quits, 0);
  ui::PressBack();
  Frames(3);
  EXPECT_EQ(quitter->quits, 1);
}

}  // namespace
}  // namespace integration
