#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/custom_delegates.h"
#include "foundation/menu.h"

namespace ui {
class InputField;
class Toggle;
}  // namespace ui

// E-mail and password sign-in, with the ways to play as a guest, to sign up and to
// recover a password. Every request goes to the local user loader; a success needs
// nothing here, as the sign-in road loads the menu scene.
class LoginMenu : public Menu {
 public:
  // The pause before a refused sign-in is shown, and between the tries to open while the
  // logo screen still shows.
  static constexpr float kErrorDelaySeconds = 1.5f;
  static constexpr float kReopenDelaySeconds = 0.35f;

  engine::Ref<ui::Button> b_login;
  engine::Ref<ui::Button> b_signup;
  engine::Ref<ui::Button> b_guestUser;
  engine::Ref<ui::Button> b_close;
  engine::Ref<ui::Button> b_forgotPassword;
  engine::Ref<ui::InputField> tf_email;
  engine::Ref<ui::InputField> tf_pass;
  engine::Ref<engine::GameObject> s_loadingCircle;
  engine::Ref<engine::GameObject> guestLoginLoading;

  void Start() override;
  void OnDestroy() override;
  void Open() override;
  void OpenFromWelcome();
  void OnClickLogIn();
  bool ValidateLoginInput();
  void CallLogin();
  void OnClickSignup();
  void OnClickGuestUser();
  void OnClickForgotPassword();
};

// The two-step sign-up form: e-mail and passwords, then name and avatar. Each scene's
// form either registers a new account or gives the signed-in guest an e-mail identity.
class SignupMenu : public Menu {
 public:
  static constexpr float kErrorDelaySeconds = 1;

  engine::Ref<ui::Button> b_signup;
  engine::Ref<ui::Button> b_cancel;
  engine::Ref<ui::Button> b_continue;
  engine::Ref<ui::Button> b_back;
  engine::Ref<ui::InputField> tf_email;
  engine::Ref<ui::InputField> tf_pass;
  engine::Ref<ui::InputField> tf_passConfirm;
  engine::Ref<ui::InputField> tf_name;
  // Each on an object whose name ends with its avatar index as one digit.
  std::vector<engine::Ref<ui::Toggle>> tog_selectedAvatarS;
  engine::Ref<engine::GameObject> goStep1;
  engine::Ref<engine::GameObject> goStep2;
  // Scene settings: CallDefaultRegister or CallGuestRegister, and what cancelling does.
  std::function<void()> OnClickRegisterDel;
  std::function<void()> OnClickCancelDel;

  void Start() override;
  void OnDestroy() override;
  void Open() override;
  void OnClickSignup();
  void CallDefaultRegister();
  void CallGuestRegister();
  bool ValidateTheInput(const ui::InputField* name, const ui::InputField* email,
                        const ui::InputField* password, const ui::InputField* passwordConfirm);
  void OnRegisterSucess();
  void OnRegisterFail(const Error& error);
  void OnLinkAccountFail(const Error& error);
  void OnClickCancel();
  void OnClickBackToForm();
  void OnClickContinueToAccount();

  // The avatar of the first toggle that is on; 0 when none is.
  int32_t SelectedAvatarIndex() const;

 private:
  void ShowStep(int step);
  // The form's values, read once a request starts.
  struct Form {
    std::string name, email, password;
    int32_t avatarIndex = 0;
  };
  bool ReadForm(Form& form);
};

// Password recovery in two steps: the e-mail a code is sent to, then the code and the
// new password. The send button rests for 5 s after each press.
class ForgetPasswordMenu : public Menu {
 public:
  static constexpr float kSendCoolDownSeconds = 5;

  engine::Ref<ui::InputField> tf_email;
  engine::Ref<ui::Button> b_sendVerifyCode;
  engine::Ref<ui::Button> b_backToLogin;
  engine::Ref<ui::InputField> tf_token;
  engine::Ref<ui::InputField> tf_newPass;
  engine::Ref<ui::InputField> tf_confirmNewPass;
  engine::Ref<ui::Button> b_backToVCode;
  engine::Ref<ui::Button> b_confirmNewPassword;
  engine::Ref<engine::GameObject> goStep1;
  engine::Ref<engine::GameObject> goStep2;
  engine::Ref<engine::GameObject> go_loading;
  std::string _enteredEmail;

  void Start() override;
  void Open() override;
  void OnClickSendVerifyCode();
  void OnClickConfirmNewPassword();
  bool ValidateTheInput();
  void DisableSendVerify();
  void EnableSendVerify();
  void OnClickBackToVCode();
  void OnClickBackToLogin();

 private:
  void ShowStep(int step);
};

// The first-run welcome: play the first lesson, or go to sign-in.
class FirstWelcomeMenu : public Menu {
 public:
  engine::Ref<ui::Button> b_Yes;
  engine::Ref<ui::Button> b_No;
  engine::Ref<ui::Button> b_GoToSignIn;

  void Start() override;
  void OnDestroy() override;
  void Open() override;
  void OnClickYes();
  void OnClickNo();
  void OnClickGoToSignIn();
};
