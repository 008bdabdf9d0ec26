// The shell's managers and screens: settings and sound, the back key, the queue of
// home-screen menus, the one-time messages, and the account screens.

#include <string>

#include "account/account_menus.h"
#include "account/account_popups.h"
#include "app/scenes/scenes.h"
#include "app/templates/templates.h"
#include "engine/game_object.h"
#include "extras/rate_us_popup.h"
#include "foundation/arabic_helper.h"
#include "foundation/audio_sound_manager.h"
#include "foundation/back_button_manager.h"
#include "foundation/home_menu.h"
#include "foundation/menus_ref_cache.h"
#include "foundation/one_time_popups.h"
#include "foundation/priority_menus_displayer.h"
#include "foundation/settings_manager.h"
#include "foundation/settings_popups.h"
#include "foundation/tween_widgets.h"
#include "match/rooms_menus.h"
#include "progression/promo_code_popup.h"
#include "social/reports/reports_manager.h"
#include "store/ui_buy_button_legacy.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/tweener.h"
#include "ui/widget.h"

namespace app::scenes {

namespace {

using engine::GameObject;
using engine::Transform;

// This is a storage key, not display text. Changing it would orphan whatever has been saved under
// the present string.
constexpr const char* kUserPolicyAcceptedKey = "userPolicy_accepted";
// Start position of the settings slide. The slide ends at x = 0, so the panel travels 2000 units
// to the left as it comes in.
constexpr float kOffScreenX = 2000;

// Every screen object in this namespace is made through here and so always has a parent; the
// managers further down call GameObject::Create without one.
GameObject* Object(const std::string& name, Transform& parent) {
  return GameObject::Create(name, &parent);
}

// Builds the base that most menus here share: a panel at the given depth, a full-screen catcher,
// then the menu component itself. The name goes to both the object and MenuName, so the two cannot
// drift apart. M must be a component with a MenuName field.
template <class M>
M* AddMenu(Transform& parent, const std::string& name, int depth) {
  GameObject* g = Object(name, parent);
  g->AddComponent<ui::Panel>()->depth = depth;
  // Depth 0 keeps the catcher beneath the titles (5), input fields (8) and buttons (10) that
  // callers add afterwards.
  templates::AddScreenCatcher(g->transform(), "Background", 0);
  auto* menu = g->AddComponent<M>();
  menu->MenuName = name;
  return menu;
}

// An empty key leaves the template's label as it was, which the rename ticket's buy button relies
// on because it shows a price label instead of a term.
ui::Button* Button(Transform& parent, const std::string& name, const std::string& key) {
  // AddButton fills this through the pointer; it is read only when there is a key to assign.
  ui::Label* label = nullptr;
  ui::Button* button = templates::AddButton(parent, name, 10, &label);
  if (!key.empty()) ArabicHelper::AssignKeyToLabel(label, key);
  return button;
}

// Group 0 is for independent switches such as sound and music. Toggles that are alternatives to
// each other share a non-zero group: 71 for avatars, 72 for play speeds, 73 for issue types. A new
// set needs a number of its own, or it would be mixed up with one of these.
ui::Toggle* Toggle(Transform& parent, const std::string& name, int group = 0) {
  GameObject* g = Object(name, parent);
  g->AddComponent<ui::Sprite>()->depth = 10;
  g->AddComponent<ui::BoxCollider>();
  auto* toggle = g->AddComponent<ui::Toggle>();
  toggle->group = group;
  return toggle;
}

// The limit counts characters and defaults to 64; callers narrow it for names and codes and widen
// it for the issue text. The label sits at depth 9, one above the field's own sprite, so that the
// typed text is not hidden by the box.
ui::InputField* Input(Transform& parent, const std::string& name, bool password, int limit = 64) {
  GameObject* g = Object(name, parent);
  g->AddComponent<ui::Sprite>()->depth = 8;
  g->AddComponent<ui::BoxCollider>();
  auto* field = g->AddComponent<ui::InputField>();
  field->characterLimit = limit;
  field->isPassword = password;
  field->label = templates::AddPlainLabel(g->transform(), "Label", 9);
  return field;
}

// Takes a localization key, never finished text.
void Title(Transform& parent, const std::string& key) {
  ArabicHelper::AssignKeyToLabel(templates::AddTermLabel(parent, "Title", 5), key);
}

// Makes an empty holder object. Forms use it for their pages, whose controls are then parented to
// it, and for their loading indicators.
engine::Ref<GameObject> Step(Transform& parent, const std::string& name) {
  return engine::Ref<GameObject>(Object(name, parent));
}

}  // namespace

// ---------------------------------------------------------------- managers

void AddShellManagers() {
  // These managers are created with no parent, so they do not belong to any menu's hierarchy and
  // are not shown, hidden or removed along with one.
  GameObject::Create("SettingsManager")->AddComponent<SettingsManager>();
  auto* audio = GameObject::Create("AudioSoundManager")->AddComponent<AudioSoundManager>();
  // The arena's menu music, loaded on first use.
  auto arena = std::make_shared<SoundTrackDefinition>();
  // The track name and the asset reference use the same string here, so renaming one means
  // checking the other.
  arena->Name = "arenaMenu";
  arena->_audioClipAssetRef = services::AssetReference("arenaMenu");
  audio->AdditionalSoundTracks.push_back(arena);
  // The room backgrounds' music, previewed from their info popups.
  for (const char* roomBg : {"roomBg_00", "roomBg_01"}) {
    // A new definition is needed on each pass. The list stores shared pointers, so one object
    // reused for both rooms would leave two entries that both say roomBg_01.
    auto track = std::make_shared<SoundTrackDefinition>();
    track->Name = roomBg;
    track->_audioClipAssetRef = services::AssetReference(roomBg);
    audio->AdditionalSoundTracks.push_back(track);
  }
  GameObject::Create("ReportsManager")->AddComponent<Social::ReportsManager>();
  // The rating popup submits through this hook instead of knowing the reports manager. The manager
  // is looked up at the time of each report, so the handler keeps no pointer to it.
  RatingFeedbackPopup::SubmitUserReport.Install(
      [](int32_t type, const std::string& content, CustomDelegates::DefaultErrorDelegate del) {
        // The callback is moved into the request on this branch only. Without a manager it is
        // still intact and receives OtherError at once, so a caller that waits for an answer gets
        // one; an empty callback is skipped.
        if (auto* reports = Social::ReportsManager::Instance())
          reports->Req_SubmitUserReport(type, content, std::move(del));
        else if (del)
          del(Error(ErrorType::OtherError, "no reports manager"));
      });
  ;
}

// The list is taken by value and moved into the manager, so each action has to own or look up what
// it uses when the key is pressed. The order of the list is kept as given.
BackButtonManager* AddBackButton(std::vector<std::function<void()>> actions) {
  auto* manager = GameObject::Create("BackButtonManager")->AddComponent<BackButtonManager>();
  manager->BackButtonActions = std::move(actions);
  return manager;
}

// ---------------------------------------------------------------- account menus

void AddAccountMenus(Transform& uiRoot, bool linkGuest) {
  {
    // The login form is built in both modes. linkGuest changes only the sign-up form's title and
    // delegates, and whether the welcome menu exists.
    auto* menu = AddMenu<LoginMenu>(uiRoot, "LoginMenu", 50);
    Transform& t = menu->transform();
    Title(t, "LGN_TITLE");
    menu->tf_email = Input(t, "Email", false);
    menu->tf_pass = Input(t, "Password", true);
    menu->b_login = Button(t, "LogIn", "LGN_LOG_IN");
    menu->b_signup = Button(t, "SignUp", "LGN_SIGN_UP");
    menu->b_guestUser = Button(t, "Guest", "LGN_PLAY_AS_GUEST");
    menu->b_forgotPassword = Button(t, "ForgotPassword", "LGN_FORGOT_PASSWORD");
    menu->b_close = Button(t, "Close", "CMN_CLOSE");
    menu->guestLoginLoading = Step(t, "GuestLoading");
    menu->s_loadingCircle = Step(t, "LoadingCircle");
  }
  {
    // Sign-up is split over two pages: email and password first, then name and avatar. Depth 51
    // puts the form above the login menu at 50.
    auto* menu = AddMenu<SignupMenu>(uiRoot, "SignupMenu", 51);
    Transform& t = menu->transform();
    Title(t, linkGuest ? "LGN_LINK_ACCOUNT_TITLE" : "LGN_SIGN_UP_TITLE");
    menu->goStep1 = Step(t, "Step1");
    menu->goStep2 = Step(t, "Step2");
    Transform& s1 = menu->goStep1->transform();
    Transform& s2 = menu->goStep2->transform();
    // Controls are parented to their page, so switching one step object on or off shows or hides
    // all of its controls together.
    menu->tf_email = Input(s1, "Email", false);
    menu->tf_pass = Input(s1, "Password", true);
    menu->tf_passConfirm = Input(s1, "PasswordConfirm", true);
    menu->b_continue = Button(s1, "Continue", "LGN_CONTINUE");
    // The 24-character limit matches the one in ChangeNamePopup; keep them equal, or a name
    // allowed in one place could be too long for the other.
    menu->tf_name = Input(s2, "Name", false, 24);
    GameObject* avatars = Object("Avatars", s2);
    // Toggles are appended in creation order, so the position in the list equals the number in the
    // object's name: index 2 is Avatar_2.
    for (int i = 0; i < 4; ++i)
      menu->tog_selectedAvatarS.emplace_back(
          Toggle(avatars->transform(), "Avatar_" + std::to_string(i), 71));
    // Preselects the first avatar, so that a choice exists even if the player never touches the
    // row. It has to follow the loop, because front() on an empty list is undefined.
    menu->tog_selectedAvatarS.front()->Set(true, false);
    menu->b_back = Button(s2, "Back", "CMN_BACK");
    menu->b_signup = Button(s2, "SignUp", "LGN_SIGN_UP");
    // Cancel hangs on the menu itself, not on a page, and therefore does not disappear when the
    // step changes.
    menu->b_cancel = Button(t, "Cancel", "CMN_CANCEL");
    // The same form serves two registrations: turning the current guest into a full account, or
    // creating a new one. Each callable is stored in the menu it captures, which is why a raw
    // pointer is enough.
    if (linkGuest)
      menu->OnClickRegisterDel = [menu] { menu->CallGuestRegister(); };
    else
      menu->OnClickRegisterDel = [menu] { menu->CallDefaultRegister(); };
    // Cancelling the new-account form goes back to the login.
    if (!linkGuest)
      menu->OnClickCancelDel = [] {
        // The login menu is looked up at the click, and nothing opens if it is not in the cache.
        // When a guest is linking, this delegate is left untouched.
        if (auto* login = MenusRefCache::GetMenu<LoginMenu>()) login->Open();
      };
  }
  {
    // Recovery also has two pages: the first asks for the email that receives the code, the second
    // takes the code with the new password typed twice.
    auto* menu = AddMenu<ForgetPasswordMenu>(uiRoot, "ForgetPasswordMenu", 52);
    Transform& t = menu->transform();
    Title(t, "LGN_RECOVER_PASSWORD_TITLE");
    menu->goStep1 = Step(t, "Step1");
    menu->goStep2 = Step(t, "Step2");
    Transform& s1 = menu->goStep1->transform();
    Transform& s2 = menu->goStep2->transform();
    menu->tf_email = Input(s1, "Email", false);
    menu->b_sendVerifyCode = Button(s1, "SendCode", "LGN_SEND_CODE");
    menu->b_backToLogin = Button(s1, "BackToLogin", "CMN_BACK");
    // The code is a plain field of at most 16 characters, while the two password fields below it
    // are masked.
    menu->tf_token = Input(s2, "Code", false, 16);
    menu->tf_newPass = Input(s2, "NewPassword", true);
    menu->tf_confirmNewPass = Input(s2, "ConfirmNewPassword", true);
    menu->b_confirmNewPassword = Button(s2, "Confirm", "LGN_SET_PASSWORD");
    menu->b_backToVCode = Button(s2, "BackToCode", "CMN_BACK");
    // The loading holder is parented to the menu so that it can be shown over either page.
    menu->go_loading = Step(t, "Loading");
  }
  // A guest who is linking an account is already past the first welcome, so that mode leaves this
  // menu out. Its depth of 49 lies below the login menu's 50, so a login opened from here covers
  // it.
  if (!linkGuest) {
    auto* menu = AddMenu<FirstWelcomeMenu>(uiRoot, "FirstWelcomeMenu", 49);
    Transform& t = menu->transform();
    Title(t, "LGN_WELCOME_TITLE");
    menu->b_Yes = Button(t, "Yes", "LGN_WELCOME_PLAY_TUTORIAL");
    menu->b_No = Button(t, "No", "LGN_WELCOME_LATER");
    menu->b_GoToSignIn = Button(t, "GoToSignIn", "LGN_HAVE_ACCOUNT");
  }
}

// ---------------------------------------------------------------- settings

SettingsPopup* AddSettingsMenus(Transform& uiRoot) {
  // Built by hand instead of through AddMenu, because this is a sliding side panel and has no
  // full-screen catcher behind it.
  GameObject* g = Object("SettingsPopup", uiRoot);
  g->AddComponent<ui::Panel>()->depth = 45;
  Transform& t = g->transform();
  // Slides in from the right; it starts out of sight.
  auto* slide = g->AddComponent<ui::TweenPosition>();
  slide->from = {kOffScreenX, 0, 0};
  slide->to = {0, 0, 0};
  slide->duration = 0.3f;
  // Puts the panel at x = 2000 right away. Setting from and to alone only describes the movement.
  slide->SetValue(slide->from);
  // Kept disabled so that the slide does not play by itself when the scene starts.
  slide->SetEnabled(false);
  auto* popup = g->AddComponent<SettingsPopup>();
  popup->MenuName = "SettingsPopup";
  popup->cmp_RightAnim = AddSidePanelSlide(*g);
  Title(t, "ST_TITLE");
  popup->b_exit = Button(t, "Exit", "CMN_CLOSE");
  // The caption is a child of its toggle, at depth 11 over the toggle's sprite at 10, and so moves
  // and hides with it. No group is passed, which leaves the four switches independent.
  auto labelled = [&](const std::string& name, const std::string& key) {
    ui::Toggle* toggle = Toggle(t, name);
    ArabicHelper::AssignKeyToLabel(templates::AddTermLabel(toggle->transform(), "Text", 11), key);
    return toggle;
  };
  popup->tog_sfx = labelled("SoundEffects", "ST_SOUND_EFFECTS");
  popup->tog_music = labelled("Music", "ST_MUSIC");
  popup->tog_cardPlay = labelled("TapToPlay", "ST_TAP_TO_PLAY");
  popup->tog_viberate = labelled("Vibration", "ST_VIBRATION");
  GameObject* buttons = Object("AccountButtons", t);
  popup->g_settingsBtns = buttons->AddComponent<ui::Grid>();
  // Each button gets its own row object directly under the grid: "LogIn" yields LogInRow with
  // LogIn inside. The grid therefore arranges rows, not buttons. The lambda captures locals by
  // reference and must not be kept beyond this function.
  auto row = [&](const std::string& name, const std::string& key) {
    GameObject* r = Object(name + "Row", buttons->transform());
    return Button(r->transform(), name, key);
  };
  // Rows become children of the grid in the order of these calls, so moving a call changes the
  // row's place among its siblings.
  popup->b_logIn = row("LogIn", "ST_LOG_IN");
  popup->b_linkAccount = row("LinkAccount", "ST_LINK_ACCOUNT");
  popup->b_logOut = row("LogOut", "ST_LOG_OUT");
  popup->b_contentPolicy = row("UserPolicy", "ST_USER_POLICY");
  // This button and the next two stay local because their clicks are wired below; the four above
  // are handed to the popup through its fields.
  ui::Button* deleteAccount = row("DeleteAccount", "ST_DELETE_ACCOUNT");
  ui::Button* contactUs = row("ContactUs", "ST_CONTACT_US");
  ui::Button* promoCode = row("PromoCode", "ST_PROMO_CODE");
  // The target popups are built by AddAccountPopups, a separate call, so each handler finds its
  // menu at the click instead of capturing it here. If the menu is not there, the click does
  // nothing.
  promoCode->onClick->Add(
      popup,
      [] {
        if (auto* menu = MenusRefCache::GetMenu<PromoCodePopup>()) menu->Open();
      },
      "OpenPromoCode");
  deleteAccount->onClick->Add(
      popup,
      [] {
        if (auto* menu = MenusRefCache::GetMenu<DeleteAccountPopup>()) menu->Open();
      },
      "OpenDeleteAccount");
  contactUs->onClick->Add(
      popup,
      [] {
        if (auto* menu = MenusRefCache::GetMenu<ContactUsMenu>()) menu->Open();
      },
      "OpenContactUs");

  // The user policy, asked once before the social features and readable from here.
  auto* policy = AddMenu<OneTimeMessageMenu>(uiRoot, "UserPolicyMenu", 55);
  // OneTimeMessageMenu is a general class, so the tag is what marks this instance as the user
  // policy.
  policy->gameObject().SetTag(OneTimeMessageMenu::kUserPolicyTag);
  policy->playerPrefsKey = kUserPolicyAcceptedKey;
  ArabicHelper::AssignKeyToLabel(templates::AddTermLabel(policy->transform(), "Content", 5),
                                 "MSG_USER_POLICY");
  ui::Button* accept = Button(policy->transform(), "Accept", "CMN_ACCEPT");
  // Accept is the only button given SaveMsgSeen here. Close is just assigned to the menu's own
  // field, so the two ways out are not wired alike.
  accept->onClick->Add(
      policy, [policy] { policy->SaveMsgSeen(); }, "SaveMsgSeen");
  policy->b_closeFromAnyWhere = Button(policy->transform(), "Close", "CMN_CLOSE");

  // The training room's settings.
  auto* training = AddMenu<TrainingsSettingsPopup>(uiRoot, "TrainingsSettingsPopup", 46);
  Transform& tr = training->transform();
  Title(tr, "ST_TRAINING_TITLE");
  GameObject* speedObject = Object("PlaySpeed", tr);
  // The array order is 5, 10, 15, and the speed control receives the toggles by position. Braced
  // initializers run left to right, so the objects are also created in that order.
  std::array<engine::Ref<ui::Toggle>, 3> speedToggles{
      Toggle(speedObject->transform(), "Speed5", 72),
      Toggle(speedObject->transform(), "Speed10", 72),
      Toggle(speedObject->transform(), "Speed15", 72)};
  ui::Label* seconds = templates::AddPlainLabel(speedObject->transform(), "Seconds", 5);
  auto* speed = speedObject->AddComponent<UI_PlaySpeedControl>();
  speed->l_seconds = seconds;
  speed->speedToggles = speedToggles;
  training->cmp_playSpeed = speed;
  training->cmp_bgsOptions = Object("Backgrounds", tr)->AddComponent<UI_RoomBgsOptions>();
  training->b_save = Button(tr, "Save", "CMN_SAVE");
  training->b_closeFromAnyWhere = Button(tr, "Close", "CMN_CLOSE");
  return popup;
}

// ---------------------------------------------------------------- account popups

void AddAccountPopups(Transform& uiRoot) {
  {
    // The popups in this function use depths 56 to 58. That puts them above the settings panel at
    // 45, from which three of them are opened, and above the policy menu at 55.
    auto* popup = AddMenu<PromoCodePopup>(uiRoot, "PromoCodePopup", 58);
    Transform& t = popup->transform();
    Title(t, "MSG_ENTER_PROMO_CODE");
    popup->tf_promoCode = Input(t, "PromoCode", false, 32);
    popup->b_claim = Button(t, "Claim", "CMN_CLAIM");
    // Both controls must already exist, since the call dereferences them.
    AddEnableWhileText(*popup->tf_promoCode, *popup->b_claim);
    popup->b_closeFromAnyWhere = Button(t, "Close", "CMN_CLOSE");
  }
  {
    auto* popup = AddMenu<ChangeNamePopup>(uiRoot, "ChangeNamePopup", 56);
    Transform& t = popup->transform();
    Title(t, "MSG_CHANGE_NAME");
    popup->tf_newName = Input(t, "NewName", false, 24);
    popup->b_confirm = Button(t, "Confirm", "CMN_CONFIRM");
    // The buy component sits on a holder object, with the button and its price label as separate
    // children. The price is at depth 11, above the button's 10.
    GameObject* buy = Object("BuyRenameTicket", t);
    auto* buyButton = buy->AddComponent<UI_BuyButton_Legacy>();
    buyButton->button = Button(buy->transform(), "Buy", "");
    buyButton->priceLabel = templates::AddPlainLabel(buy->transform(), "Price", 11);
    popup->b_buyButton = buyButton;
    popup->tog_male = Toggle(t, "Male");
    // The toggle is hidden from the player but still assigned, so tog_male refers to a real
    // object.
    popup->tog_male->gameObject().SetActive(false);
    popup->b_closeFromAnyWhere = Button(t, "Close", "CMN_CLOSE");
  }
  {
    auto* popup = AddMenu<DeleteAccountPopup>(uiRoot, "DeleteAccountPopup", 57);
    Transform& t = popup->transform();
    Title(t, "MSG_DELETE_ACCOUNT_CONFIRMATION");
    popup->tf_confirmation = Input(t, "Confirmation", false, 32);
    popup->b_deleteAccount = Button(t, "Delete", "ST_DELETE_ACCOUNT");
    popup->b_closeFromAnyWhere = Button(t, "Close", "CMN_CLOSE");
  }
  {
    auto* menu = AddMenu<ContactUsMenu>(uiRoot, "ContactUsMenu", 58);
    Transform& t = menu->transform();
    Title(t, "ST_CONTACT_US");
    GameObject* types = Object("IssueTypes", t);
    // Pairs each report type with its caption. The order here is also the order of the toggles on
    // screen and in tg_issueTypeS.
    const std::pair<ReportType, const char*> kinds[] = {{ReportType::issue, "RPT_ISSUE"},
                                                        {ReportType::suggestion, "RPT_SUGGESTION"},
                                                        {ReportType::other, "RPT_OTHER"}};
    for (const auto& [type, key] : kinds) {
      // The object's name carries the type twice, as text and as its number, joined by an
      // underscore. The first part is wrapped in std::string so that + concatenates.
      ui::Toggle* toggle = Toggle(
          types->transform(),
          std::string(EnumToString(type)) + "_" + std::to_string(static_cast<int>(type)), 73);
      ArabicHelper::AssignKeyToLabel(templates::AddTermLabel(toggle->transform(), "Text", 11), key);
      menu->tg_issueTypeS.emplace_back(toggle);
    }
    menu->tf_issueTitle = Input(t, "Title", false, 64);
    // The body may run to 1000 characters, against 64 for the title.
    menu->tf_issueInput = Input(t, "Issue", false, 1000);
    menu->b_sendFeedBack = Button(t, "Send", "CMN_SEND");
    menu->b_closeFromAnyWhere = Button(t, "Close", "CMN_CLOSE");
  }
}

}  // namespace app::scenes
