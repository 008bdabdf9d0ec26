/*
 * Drives the sign-in, sign-up, password recovery and first-welcome menus. Start ties the buttons
 * to methods that check the input fields and hand a request to LocalUserLoader; the outcome
 * returns through a callback or through the loader's static events, which open and close menus. A
 * menu reaches another through MenusRefCache and copes with its absence. Menus that listen to the
 * static events drop their listeners in OnDestroy, since those events outlive any one menu.
 */
#include "account/account_menus.h"

#include "account/local_user_loader.h"
#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "foundation/input_validator.h"
#include "foundation/logo_loading_menu.h"
#include "foundation/menus_ref_cache.h"
#include "foundation/popups_manager.h"
#include "tutorial/tutorial_manager.h"
#include "ui/controls.h"

namespace {

using Utilities::UI::Validation::InputValidator;

constexpr const char* kLoadingScene = "LoadingScene";

// App error codes of the forms.
constexpr int kErrEmailEmpty = 1;
constexpr int kErrPasswordEmpty = 2;
constexpr int kErrSignupEmailEmpty = 3;
constexpr int kErrSignupPasswordEmpty = 4;
// Serves both for an empty name and for one that is too short.
constexpr int kErrNameInvalid = 5;
constexpr int kErrIdentityTaken = 7;
constexpr int kErrConfirmationEmpty = 9;
constexpr int kErrTokenEmpty = 14;
constexpr int kMinNameLength = 3;

// Without a popups manager the error is dropped, so callers need no check of their own.
void ShowError(const Error& error, float delay) {
  if (PopupsManager* popups = PopupsManager::Instance()) popups->ShowError(error, delay);
}

void ShowMessage(const std::string& key) {
  if (PopupsManager* popups = PopupsManager::Instance()) popups->ShowMessage(key);
}

// Accepts an empty reference, so a scene may leave the object out.
void SetActive(const engine::Ref<engine::GameObject>& g, bool active) {
  if (g) g->SetActive(active);
}

// A missing field reads as an empty string, the same as a blank one.
std::string ValueOf(const engine::Ref<ui::InputField>& field) {
  return field ? field->value() : std::string();
}

// Compares with the content of an error built here from the same code, so the match follows
// whatever text Error makes of a code.
bool IsIdentityTaken(const Error& error) {
  return error.Type == ErrorType::VantrelError &&
         error.Content == Error(ErrorType::VantrelError, kErrIdentityTaken).Content;
}

// Skips a missing button. The listener keeps a plain pointer to the menu, so the menu must still
// exist whenever the button fires.
template <class M>
void Bind(const engine::Ref<ui::Button>& button, M* menu, void (M::*fn)(), const char* name) {
  if (button)
    button->onClick->Add(
        menu, [menu, fn] { (menu->*fn)(); }, name);
}

LoginMenu* SceneLoginMenu() {
  return MenusRefCache::GetMenu<LoginMenu>();
}

}  // namespace

// ---------------------------------------------------------------- login

void LoginMenu::Start() {
  LocalUserLoader::LEGACY_UserLoggedIn.AddListener(
      this, [this] { Close(); }, "Close");
  // Serves until the menu first opens fully, as Open then removes it.
  LocalUserLoader::OnLogOut.AddListener(
      this, [this] { Open(); }, "Open");
  if (LocalUserLoader::User && engine::SceneManager::GetActiveScene().name == kLoadingScene)
    if (LogoLoadingMenu* logo = LogoLoadingMenu::Find()) logo->EndLoading();
  Bind(b_login, this, &LoginMenu::OnClickLogIn, "OnClickLogIn");
  Bind(b_signup, this, &LoginMenu::OnClickSignup, "OnClickSignup");
  Bind(b_guestUser, this, &LoginMenu::OnClickGuestUser, "OnClickGuestUser");
  // Bind cannot take this one: Close is inherited, so its member pointer names the base class and
  // the template would deduce two different types for M.
  if (b_close)
    b_close->onClick->Add(
        this, [this] { Close(); }, "Close");
  Bind(b_forgotPassword, this, &LoginMenu::OnClickForgotPassword, "OnClickForgotPassword");
  SetActive(guestLoginLoading, false);
}

void LoginMenu::OnDestroy() {
  LocalUserLoader::LEGACY_UserLoggedIn.RemoveListenersOf(this);
  LocalUserLoader::OnLogOut.RemoveListenersOf(this);
}

// Tries again every 0.35 s while the logo screen is found, and opens on the first try that finds
// none. If the logo goes after 1 s, the tries at 0.35 and 0.70 s still wait and the one at 1.05 s
// opens. EndLoading is called on each waiting try, so it has to bear repeated calls.
void LoginMenu::Open() {
  SetActive(s_loadingCircle, false);
  if (LogoLoadingMenu* logo = LogoLoadingMenu::Find()) {
    // The logo screen removes itself a while after it ends: open once it is gone.
    logo->EndLoading();
    Invoke("Open", kReopenDelaySeconds, [this] { Open(); });
    return;
  }
  Menu::Open();
  SetActive(guestLoginLoading, false);
  // Reached only on a real open; the early return above keeps the listener.
  LocalUserLoader::OnLogOut.RemoveListenersOf(this);
}

void LoginMenu::OpenFromWelcome() {
  // Set before Open, so the button is already on if Open has to wait for the logo screen.
  if (b_close) b_close->gameObject().SetActive(true);
  Open();
}

void LoginMenu::OnClickLogIn() {
  if (!ValidateLoginInput()) return;
  CallLogin();
}

// Stops at the first field that fails, so one error code is used per press. The e-mail is judged
// trimmed and the password as typed, which matches what CallLogin sends.
bool LoginMenu::ValidateLoginInput() {
  return InputValidator::IsNotEmptyAfterTrim(tf_email.get(), kErrEmailEmpty) &&
         InputValidator::IsNotEmpty(tf_pass.get(), kErrPasswordEmpty);
}

void LoginMenu::CallLogin() {
  LocalUserLoader* loader = LocalUserLoader::Instance();
  if (!loader) return;
  loader->Req_LogIn(InputValidator::Trim(ValueOf(tf_email)), ValueOf(tf_pass),
                    [](const CustomDelegates::ErrorResult& error) {
                      // Captures no menu, so it can run after this one is gone.
                      if (error) ShowError(*error, kErrorDelaySeconds);
                    });
}

void LoginMenu::OnClickSignup() {
  if (auto* signup = MenusRefCache::GetMenu<SignupMenu>()) signup->Open();
  Close();
}

void LoginMenu::OnClickGuestUser() {
  // No callback goes with the guest request; the loading sign is next cleared when Open runs to
  // its end.
  SetActive(guestLoginLoading, true);
  if (LocalUserLoader* loader = LocalUserLoader::Instance()) loader->Req_AuthenticateAnonymous();
}

void LoginMenu::OnClickForgotPassword() {
  Close();
  if (auto* recovery = MenusRefCache::GetMenu<ForgetPasswordMenu>()) recovery->Open();
}

// ---------------------------------------------------------------- sign-up

void SignupMenu::Start() {
  LocalUserLoader::LEGACY_UserLoggedIn.AddListener(
      this, [this] { Close(); }, "Close");
  Bind(b_signup, this, &SignupMenu::OnClickSignup, "OnClickSignup");
  Bind(b_cancel, this, &SignupMenu::OnClickCancel, "OnClickCancel");
  Bind(b_continue, this, &SignupMenu::OnClickContinueToAccount, "OnClickContinueToAccount");
  Bind(b_back, this, &SignupMenu::OnClickBackToForm, "OnClickBackToForm");
}

void SignupMenu::OnDestroy() {
  LocalUserLoader::LEGACY_UserLoggedIn.RemoveListenersOf(this);
}

// Starts at the first step even if the form was left on the second.
void SignupMenu::Open() {
  Menu::Open();
  ShowStep(1);
}

// Shows one step and hides the other; a number other than 1 or 2 would hide both.
void SignupMenu::ShowStep(int step) {
  SetActive(goStep1, step == 1);
  SetActive(goStep2, step == 2);
}

// Moves on without checking the first step. The checks run on submit, and ValidateTheInput then
// turns back to the step at fault.
void SignupMenu::OnClickContinueToAccount() {
  ShowStep(2);
}

void SignupMenu::OnClickBackToForm() {
  ShowStep(1);
}

void SignupMenu::OnClickSignup() {
  // Calling an empty std::function throws, so a press does nothing where the scene has set no
  // action.
  if (OnClickRegisterDel) OnClickRegisterDel();
}

// Reads the last character of the toggle's object name: a name ending in "3" gives 3, while one
// ending in "12" gives 2, so indexes must stay within 0 to 9. The first toggle that is on decides,
// and without a final digit it gives 0 rather than trying the next.
int32_t SignupMenu::SelectedAvatarIndex() const {
  for (const auto& toggle : tog_selectedAvatarS) {
    if (!toggle || !toggle->value()) continue;
    const std::string& name = toggle->gameObject().name();
    if (!name.empty() && name.back() >= '0' && name.back() <= '9') return name.back() - '0';
    return 0;
  }
  return 0;
}

// Use the form only when this returns true: on failure the avatar index is already written but the
// texts are still empty. Name and e-mail are trimmed, while the password is kept exactly as typed.
bool SignupMenu::ReadForm(Form& form) {
  form.avatarIndex = SelectedAvatarIndex();
  if (!ValidateTheInput(tf_name.get(), tf_email.get(), tf_pass.get(), tf_passConfirm.get()))
    return false;
  form.name = InputValidator::Trim(ValueOf(tf_name));
  form.email = InputValidator::Trim(ValueOf(tf_email));
  form.password = ValueOf(tf_pass);
  return true;
}

void SignupMenu::CallDefaultRegister() {
  Form form;
  LocalUserLoader* loader = LocalUserLoader::Instance();
  // The loader is tested first, so without one the form is not validated and no step changes.
  if (!loader || !ReadForm(form)) return;
  // The answer may come after the menu is destroyed, so the callback asks the reference for the
  // menu and stops if it gets null.
  engine::Ref<SignupMenu> self(this);
  loader->Req_Register(form.name, form.email, form.password, form.avatarIndex,
                       [self](const CustomDelegates::ErrorResult& error) {
                         SignupMenu* menu = self.get();
                         if (!menu) return;
                         if (error)
                           menu->OnRegisterFail(*error);
                         else
                           menu->OnRegisterSucess();
                       });
}

// Takes the same road as CallDefaultRegister, but links the identity to the guest account, and a
// failure goes to OnLinkAccountFail, which also leads on to sign-in.
void SignupMenu::CallGuestRegister() {
  Form form;
  LocalUserLoader* loader = LocalUserLoader::Instance();
  if (!loader || !ReadForm(form)) return;
  engine::Ref<SignupMenu> self(this);
  loader->Req_GuestAccountLink(form.name, form.email, form.password, form.avatarIndex,
                               [self](const CustomDelegates::ErrorResult& error) {
                                 SignupMenu* menu = self.get();
                                 if (!menu) return;
                                 if (error)
                                   menu->OnLinkAccountFail(*error);
                                 else
                                   menu->OnRegisterSucess();
                               });
}

// Checks the first step's fields before the second's and stops at the first fault, showing the
// step that holds it. With an empty e-mail and a two-letter name, the user is first sent to step 1
// and hears of the name only on a later press.
bool SignupMenu::ValidateTheInput(const ui::InputField* name, const ui::InputField* email,
                                  const ui::InputField* password,
                                  const ui::InputField* passwordConfirm) {
  auto failAt = [this](int step) {
    ShowStep(step);
    return false;
  };
  if (!InputValidator::IsNotEmptyAfterTrim(email, kErrSignupEmailEmpty)) return failAt(1);
  if (!InputValidator::IsNotEmptyAfterTrim(password, kErrSignupPasswordEmpty)) return failAt(1);
  if (!InputValidator::IsNotEmptyAfterTrim(passwordConfirm, kErrConfirmationEmpty))
    return failAt(1);
  if (!InputValidator::ArePasswordsEqual(password, passwordConfirm)) return failAt(1);
  // Blanks around the name do not help it: "  Al " counts as 2 and is refused, "Ali" counts as 3
  // and passes.
  if (!InputValidator::IsNotEmptyAfterTrim(name, kErrNameInvalid)) return failAt(2);
  // The name is sent trimmed, so its length counts without the blanks around it.
  if (!InputValidator::IsTrimmedLargerThanOrEqual(name, kMinNameLength, kErrNameInvalid))
    return failAt(2);
  return true;
}

void SignupMenu::OnRegisterSucess() {
  // The sign-in road loads the menu scene once the catalogue is in.
  Close();
}

void SignupMenu::OnRegisterFail(const Error& error) {
  ShowError(error, kErrorDelaySeconds);
  // Only a taken identity ends the form. After other errors it stays open with its values, ready
  // for another try.
  if (IsIdentityTaken(error)) OnClickCancel();
}

void SignupMenu::OnLinkAccountFail(const Error& error) {
  ShowError(error, kErrorDelaySeconds);
  if (IsIdentityTaken(error)) {
    OnClickCancel();
    // The identity already has an account, so the user is taken to sign in with it once this form
    // has closed.
    if (LoginMenu* login = SceneLoginMenu()) login->Open();
  }
}

void SignupMenu::OnClickCancel() {
  // The scene's own cancel action runs before the menu closes.
  if (OnClickCancelDel) OnClickCancelDel();
  Close();
}

// ---------------------------------------------------------------- password recovery

void ForgetPasswordMenu::Start() {
  Bind(b_sendVerifyCode, this, &ForgetPasswordMenu::OnClickSendVerifyCode, "OnClickSendVerifyCode");
  Bind(b_confirmNewPassword, this, &ForgetPasswordMenu::OnClickConfirmNewPassword,
       "OnClickConfirmNewPassword");
  Bind(b_backToLogin, this, &ForgetPasswordMenu::OnClickBackToLogin, "OnClickBackToLogin");
  Bind(b_backToVCode, this, &ForgetPasswordMenu::OnClickBackToVCode, "OnClickBackToVCode");
}

// Begins a new recovery at step 1 with blank fields, so no code or password from an earlier try is
// left in them.
void ForgetPasswordMenu::Open() {
  Menu::Open();
  ShowStep(1);
  for (auto* field : {tf_email.get(), tf_token.get(), tf_newPass.get(), tf_confirmNewPass.get()})
    if (field) field->SetValue("", false);
}

void ForgetPasswordMenu::ShowStep(int step) {
  SetActive(goStep1, step == 1);
  SetActive(goStep2, step == 2);
}

void ForgetPasswordMenu::DisableSendVerify() {
  if (b_sendVerifyCode) b_sendVerifyCode->SetIsEnabled(false);
  // Drops a timer still running from an earlier call, which would end the new rest too soon. With
  // a press at 0 s and the answer at 3 s, the button returns at 8 s, not at 5 s. The name must
  // match the one given to Invoke.
  CancelInvoke("EnableSendVerify");
  Invoke("EnableSendVerify", kSendCoolDownSeconds, [this] { EnableSendVerify(); });
  SetActive(go_loading, true);
}

// Called by the timer, and early when a request fails. An early call leaves the timer pending; the
// next press cancels it.
void ForgetPasswordMenu::EnableSendVerify() {
  if (b_sendVerifyCode) b_sendVerifyCode->SetIsEnabled(true);
  SetActive(go_loading, false);
}

void ForgetPasswordMenu::OnClickSendVerifyCode() {
  if (!InputValidator::IsNotEmptyAfterTrim(tf_email.get(), kErrEmailEmpty)) return;
  // Comes before the loader check, so the timer brings the button back even if no request is sent.
  DisableSendVerify();
  // Kept for the second step, which must name the address the code was asked for, whatever the
  // field holds by then.
  _enteredEmail = InputValidator::Trim(ValueOf(tf_email));
  LocalUserLoader* loader = LocalUserLoader::Instance();
  if (!loader) return;
  engine::Ref<ForgetPasswordMenu> self(this);
  // The empty strings stand where the second step passes the code and the new password; this call
  // only asks for the code.
  loader->Reg_RecoverPassword(_enteredEmail, "", "", ResetType::recovery,
                              [self](const CustomDelegates::ErrorResult& error, bool reset) {
                                ForgetPasswordMenu* menu = self.get();
                                if (!menu) return;
                                // An error that comes with reset set still counts as sent and
                                // moves on to step 2.
                                if (error && !reset) {
                                  ShowError(*error, 0);
                                  menu->EnableSendVerify();
                                  return;
                                }
                                ShowMessage("MSG_RECOVERY_EMAIL_SENT");
                                menu->ShowStep(2);
                                // Starts the rest again from the answer, so going back to step 1
                                // does not allow an immediate second send.
                                menu->DisableSendVerify();
                              });
}

// Reports only the first fault, and compares the two passwords last, once both are known to be
// filled in.
bool ForgetPasswordMenu::ValidateTheInput() {
  return InputValidator::IsNotEmptyAfterTrim(tf_token.get(), kErrTokenEmpty) &&
         InputValidator::IsNotEmptyAfterTrim(tf_newPass.get(), kErrSignupPasswordEmpty) &&
         InputValidator::IsNotEmptyAfterTrim(tf_confirmNewPass.get(), kErrConfirmationEmpty) &&
         InputValidator::ArePasswordsEqual(tf_newPass.get(), tf_confirmNewPass.get());
}

void ForgetPasswordMenu::OnClickConfirmNewPassword() {
  // Writes the trimmed code back into the field, so the value checked and the value sent are the
  // same.
  if (tf_token) tf_token->SetValue(InputValidator::Trim(tf_token->value()), false);
  if (!ValidateTheInput()) return;
  LocalUserLoader* loader = LocalUserLoader::Instance();
  if (!loader) return;
  engine::Ref<ForgetPasswordMenu> self(this);
  loader->Reg_RecoverPassword(_enteredEmail, ValueOf(tf_token), ValueOf(tf_newPass),
                              ResetType::reset,
                              [self](const CustomDelegates::ErrorResult& error, bool reset) {
                                ForgetPasswordMenu* menu = self.get();
                                if (!menu) return;
                                // The else branch is reached only with an error present, which
                                // makes reading *error there valid.
                                if (!error || reset) {
                                  ShowMessage("MSG_PASSWORD_RESET");
                                  menu->OnClickBackToLogin();
                                } else {
                                  ShowError(*error, 0);
                                }
                              });
}

void ForgetPasswordMenu::OnClickBackToVCode() {
  // Leaves _enteredEmail as it is; only a new send replaces it.
  ShowStep(1);
}

void ForgetPasswordMenu::OnClickBackToLogin() {
  // This menu closes first, as LoginMenu::Open may put off its own opening while the logo screen
  // shows.
  Close();
  if (LoginMenu* login = SceneLoginMenu()) login->Open();
}

// ---------------------------------------------------------------- first welcome

void FirstWelcomeMenu::Start() {
  LocalUserLoader::FirstTimeGameOpen.AddListener(
      this, [this] { Open(); }, "Open");
  Bind(b_Yes, this, &FirstWelcomeMenu::OnClickYes, "OnClickYes");
  Bind(b_No, this, &FirstWelcomeMenu::OnClickNo, "OnClickNo");
  Bind(b_GoToSignIn, this, &FirstWelcomeMenu::OnClickGoToSignIn, "OnClickGoToSignIn");
}

void FirstWelcomeMenu::OnDestroy() {
  LocalUserLoader::FirstTimeGameOpen.RemoveListenersOf(this);
}

void FirstWelcomeMenu::Open() {
  // Ends the logo screen but, unlike LoginMenu::Open, does not wait for it to go.
  if (LogoLoadingMenu* logo = LogoLoadingMenu::Find()) logo->EndLoading();
  Menu::Open();
  // One opening is enough: a later first-run event no longer reaches this menu.
  LocalUserLoader::FirstTimeGameOpen.RemoveListenersOf(this);
}

void FirstWelcomeMenu::OnClickYes() {
  // The loader hears of the choice before the lesson loads; either manager may be missing without
  // stopping the other's step.
  if (LocalUserLoader* loader = LocalUserLoader::Instance()) loader->OnTutorialYesClicked();
  if (TutorialManager* tutorials = TutorialManager::Instance()) tutorials->LoadTutorial(0, true);
}

void FirstWelcomeMenu::OnClickNo() {}

void FirstWelcomeMenu::OnClickGoToSignIn() {
  Close();
  // Goes through OpenFromWelcome rather than Open, so the sign-in menu has its close button
  // switched on.
  if (LoginMenu* login = SceneLoginMenu()) login->OpenFromWelcome();
}
