/*
 * Shows each kind of popup through PopupsManager and checks what the user would see and which
 * callbacks run. The fixture builds a scene with a UI root and gives the manager one entry for
 * each kind that has a template. A request loads its template over the next frames, keeps the
 * instance in that entry and fills and opens it; later requests in the same scene reuse it. This
 * is why the tests run a few frames before they fetch an instance. Events passed to the manager
 * end a wait, and must live as long as the popup may listen to them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/templates/templates.h"
#include "engine/scene_manager.h"
#include "extras/rate_us_popup.h"
#include "foundation/error_popup.h"
#include "foundation/level_up_popup.h"
#include "foundation/loading_popup.h"
#include "foundation/menus_ref_cache.h"
#include "foundation/message_popup.h"
#include "foundation/mini_info_popup.h"
#include "foundation/notification_popup.h"
#include "foundation/password_popup.h"
#include "foundation/photo_popup.h"
#include "foundation/popups_manager.h"
#include "foundation/question_popup.h"
#include "foundation/rewards_popup.h"
#include "foundation/simple_loading_indicator.h"
#include "foundation/ui_root.h"
#include "progression/reward.h"
#include "services/locator.h"
#include "store/money_entity.h"
#include "support/engine_fixture.h"
#include "support/fake_content_store.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/layout.h"
#include "ui/widget.h"

namespace {

using engine::GameObject;

// Popups are reached through the manager's entries, not searched for in the scene, so a test sees
// the very instance that the manager will reuse.
class PopupsTest : public testing_support::EngineTest {
 protected:
  // The order matters: the content store and the templates have to be in place before the manager
  // is given references to them, and the scene supplies the root under which popups are opened.
  void SetUp() override {
    store = std::make_shared<testing_support::FakeContentStore>();
    services::Locator::Set<services::IContentStore>(store);
    app::templates::RegisterAll();
    engine::SceneManager::RegisterScene("MenuScene", 3, [this] { BuildScene(); });
    engine::SceneManager::RegisterScene("GameScene", 4, [this] { BuildScene(); });
    engine::SceneManager::LoadScene("MenuScene");
    Build([&] {
      manager = GameObject::Create("PopupsManager")->AddComponent<PopupsManager>();
      for (const auto& entry : kPopupTypeNames) {
        // Kinds without a template get no entry, so DataOf gives null for them; the last test
        // relies on this with UnderMaintenance.
        if (!app::templates::HasPopupTemplate(entry.value)) continue;
        PopupsManager::PopupUIData data;
        data.Type = entry.value;
        data._popupAssetRef = services::AssetReference(app::templates::PopupKey(entry.value));
        manager->_popupsUIData.push_back(data);
      }
    });
  }
  // Runs on each load of either scene and points rateUs at the new object, so a pointer copied
  // from it earlier goes stale after a scene change.
  void BuildScene() {
    GameObject* root = GameObject::Create("UI Root");
    root->AddComponent<UIRoot>();
    GameObject* rating = GameObject::Create("RateUs", &root->transform());
    rating->AddComponent<ui::Panel>();
    rateUs = rating->AddComponent<RateUsPopup>();
    GameObject::Create("Cache")->AddComponent<MenusRefCache>();
  }
  template <class P>
  P* Instance(PopupType type) {
    auto* data = manager->DataOf(type);
    return data ? dynamic_cast<P*>(data->_popup.get()) : nullptr;
  }
  static bool Shown(const engine::Ref<ui::Button>& b) {
    // Looks at the whole hierarchy, so a button that is active itself but sits under an inactive
    // parent counts as hidden.
    return b && b->gameObject().activeInHierarchy();
  }
  // "?" stands for an absent label and matches none of the terms expected in the tests.
  static std::string TermOf(const engine::Ref<ui::Label>& l) { return l ? l->term : "?"; }

  std::shared_ptr<testing_support::FakeContentStore> store;
  PopupsManager* manager = nullptr;
  RateUsPopup* rateUs = nullptr;
};

TEST_F(PopupsTest, EveryKindOpensByTypeUnderTheSceneRoot) {
  // Declared outside the table because the manager keeps their addresses; they have to outlive all
  // the cases, whose popups stay open during the loop.
  engine::Event<> loadingDone, passwordDone, spinnerDone;
  struct Case {
    PopupType type;
    std::function<void()> show;
  };
  const std::vector<Case> cases = {
      {PopupType::Loading, [&] { manager->ShowLoading(loadingDone); }},
      {PopupType::Error, [&] { manager->ShowError(Error(ErrorType::VantrelError, 11)); }},
      {PopupType::Question, [&] { manager->ShowQuestion("MSG_Q", [](bool) {}); }},
      {PopupType::Message, [&] { manager->ShowMessage("MSG_HELLO"); }},
      {PopupType::ForcedMsg, [&] { manager->ShowForcedMessage("MSG_F", "CMN_OK", {}, true); }},
      {PopupType::Password, [&] { manager->ShowEnterPassword(passwordDone, "", {}); }},
      {PopupType::Notification,
       [&] { manager->ShowNotification(std::make_shared<Notificaiton>(), 10); }},
      {PopupType::SimpleLoading, [&] { manager->ShowSimpleLoading(spinnerDone); }},
      {PopupType::MiniInfo,
       [&] {
         manager->ShowMiniInfo("COINS", {1, 2, 0}, false);
       }},
      {PopupType::MiniInfoCup,
       [&] {
         manager->ShowMiniInfoCup("CUP", {0, 0, 0});
       }},
      {PopupType::SmallCongrats,
       [&] { manager->ShowCongrats(RewardsCongratsType::SmallCongrats, {}); }},
      {PopupType::BigCongrats,
       [&] { manager->ShowCongrats(RewardsCongratsType::BigCongrats, {}); }},
      {PopupType::LevelUp, [&] { manager->ShowLevelUp(2, 3, {}); }},
      {PopupType::PhotoContent, [&] { manager->ShowPhoto(std::make_shared<ui::Texture2D>()); }},
      {PopupType::VipPromotion, [&] { manager->ShowVipPromotion(); }},
  };
  engine::Transform* uiRoot = UIRoot::Current();
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumToString(c.type));
    c.show();
    // Enough frames for the template to load and the popup to open when no delay is asked for.
    Frames(3);
    UIPopup* popup = Instance<UIPopup>(c.type);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsOpen);
    EXPECT_EQ(popup->gameObject().name(), std::string(EnumToString(c.type)) + "Popup");
    // The promotion is left out because it is kept across scenes, and so cannot hang under the
    // root of one.
    if (c.type != PopupType::VipPromotion) {
      EXPECT_EQ(popup->transform().parent(), uiRoot);
    }
    EXPECT_TRUE(LogContains("Loading Asset Popup: " + std::string(EnumToString(c.type))));
  }
  // The mini info sits where it was asked for.
  EXPECT_EQ(Instance<MiniInfoPopup>(PopupType::MiniInfo)->transform().position().x, 1);
}

// Both requests arrive before the template has loaded. They must share one load, and the later
// request's text and callback replace the earlier ones, whose callback is never run.
TEST_F(PopupsTest, TwoQuickRequestsShareOneInstanceAndTheLatestAnswerWins) {
  std::vector<std::string> answers;
  manager->ShowQuestion("MSG_FIRST",
                        [&](bool v) { answers.push_back("first:" + std::to_string(v)); });
  manager->ShowQuestion(
      "MSG_SECOND", [&](bool v) { answers.push_back("second:" + std::to_string(v)); }, -1, nullptr,
      true);
  Frames(3);
  EXPECT_EQ(LogCount("Loading Asset Popup: Question"), 1);
  EXPECT_EQ(engine::FindObjectsOfType<QuestionPopup>(true).size(), 1u);  // none orphaned
  auto* popup = Instance<QuestionPopup>(PopupType::Question);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(TermOf(popup->l_content), "MSG_SECOND");
  EXPECT_TRUE(Shown(popup->b_no));
  ui::Tap(popup->b_confirm.get());
  Frames(2);
  // The "1" is std::to_string(true), the answer given by confirm.
  EXPECT_EQ(answers, (std::vector<std::string>{"second:1"}));
  Advance(1);
  EXPECT_FALSE(popup->IsOpen);

  // Raising the caller's cancel event closes without an answer.
  engine::Event<> forceCancel;
  manager->ShowQuestion(
      "MSG_THIRD", [&](bool v) { answers.push_back("third:" + std::to_string(v)); }, -1,
      &forceCancel);
  Frames(2);
  EXPECT_TRUE(popup->IsOpen);
  // The last argument, true in the second request, is left out here, so the no button that was
  // visible on this same instance has to be hidden again.
  EXPECT_FALSE(Shown(popup->b_no));
  forceCancel.Invoke();
  Advance(1);
  EXPECT_FALSE(popup->IsOpen);
  // Still the single answer from before: cancelling from outside calls back with neither true nor
  // false.
  EXPECT_EQ(answers.size(), 1u);
}

TEST_F(PopupsTest, LoadingPopupWaitsForItsCallerAndOffersCancelOnlyWithAnAction) {
  engine::Event<> done;
  manager->ShowLoading(done, "");
  Frames(3);
  auto* popup = Instance<LoadingPopup>(PopupType::Loading);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(TermOf(popup->l_content), "MSG_PLEASE_WAIT");
  EXPECT_FALSE(Shown(popup->b_cancel));
  EXPECT_TRUE(popup->goLoadingSprite->activeSelf());
  // The manager keeps the caller's event by address, not as a copy, so the event must not go out
  // of scope while the popup waits.
  EXPECT_EQ(manager->OnLoadingPopupComplete, &done);
  done.Invoke();
  Advance(0.95);
  // The popup stays for about a second after the caller is done: still open at 0.95 s, closed at
  // 1.05 s.
  EXPECT_TRUE(popup->IsOpen);
  Advance(0.1);
  EXPECT_FALSE(popup->IsOpen);

  int cancelled = 0;
  engine::Event<> second;
  manager->ShowLoading(second, "MSG_SENDING", [&] { ++cancelled; });
  Frames(2);
  EXPECT_TRUE(Shown(popup->b_cancel));
  // The cancel button closes the popup by itself; the event second is never raised.
  ui::Tap(popup->b_cancel.get());
  Frames(3);
  EXPECT_EQ(cancelled, 1);
  EXPECT_FALSE(popup->IsOpen);
}

TEST_F(PopupsTest, ErrorsAreShownByTheirKind) {
  struct Case {
    std::optional<Error> error;
    std::string term;  // "" when plain text is shown
    std::string text;
    std::string additional;
  };
  // Takes the error's term as text, while the table of kinds above passes a number to the same
  // error type.
  Error withDetail(ErrorType::VantrelError, "ERR_011");
  withDetail.AdditionalContent = "room 7";
  // Covers how a message is chosen: a known text such as "Request timeout" maps to a term, an
  // unknown one is shown as it is under NO_TERM, and a numeric code becomes part of the term, as
  // 40206 does in ERR_40206. The order counts: the last case follows the one with "room 7" on the
  // same instance and so proves that the additional text is cleared.
  const std::vector<Case> cases = {
      {std::nullopt, "NO_TERM", "Unknown Error!", ""},
      {Error(ErrorType::OtherError, "Request timeout"), "ERR_146", "", ""},
      {Error(ErrorType::OtherError, "socket closed"), "NO_TERM", "socket closed", ""},
      {withDetail, "ERR_011", "", "room 7"},
      {Error(40206, 40206, "{}"), "ERR_40206", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term + c.text);
    int confirmed = 0;
    manager->ShowError(c.error, 0.5f, "", [&] { ++confirmed; });
    Frames(3);
    auto* popup = Instance<ErrorPopup>(PopupType::Error);
    ASSERT_NE(popup, nullptr);
    // The 3 frames take 0.05 s, well inside the delay of 0.5 s, so the instance exists but is
    // still closed.
    EXPECT_FALSE(popup->IsOpen);  // after its delay
    Advance(0.5);
    EXPECT_TRUE(popup->IsOpen);
    EXPECT_EQ(TermOf(popup->l_content), c.term);
    // For errors shown by term the label's text depends on the translation, so only plain texts
    // are compared.
    if (!c.text.empty()) {
      EXPECT_EQ(popup->l_content->text, c.text);
    }
    EXPECT_EQ(popup->l_additionalContent->text, c.additional);
    ui::Tap(popup->b_confirm.get());
    Frames(2);
    // The same callback is passed in each case, but for a missing error the popup drops it and
    // only closes.
    EXPECT_EQ(confirmed, c.error ? 1 : 0);  // no action for a missing error
    Advance(1);
    EXPECT_FALSE(popup->IsOpen);
  }
}

TEST_F(PopupsTest, ForcedMessageOnlyActsOnConfirm) {
  int acted = 0;
  manager->ShowForcedMessage(
      "MSG_NO_CONNECTION_CLOSE_APP", "CMN_OK", [&] { ++acted; }, false);
  Frames(3);
  auto* popup = Instance<ForcedMessagePopup>(PopupType::ForcedMsg);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(TermOf(popup->l_confirmText), "CMN_OK");
  // Tapping cancel must have no effect at all: the action does not run, and the popup is still
  // there for the confirm below.
  ui::Tap(popup->b_cancel.get());
  Frames(2);
  EXPECT_EQ(acted, 0);
  ui::Tap(popup->b_confirm.get());
  Frames(2);
  Advance(1);
  EXPECT_EQ(acted, 1);
  EXPECT_TRUE(popup->IsOpen);  // without enableClose it stays
}

// Confirming only hands the password over. The popup waits for the caller's event, so that the
// caller can check the password first, and closes about a second after it is raised.
TEST_F(PopupsTest, PasswordIsMaskedAndHandedOverWhileThePopupStays) {
  engine::Event<> done;
  std::vector<std::string> typed;
  manager->ShowEnterPassword(done, "", [&](const std::string& p) { typed.push_back(p); });
  Frames(3);
  auto* popup = Instance<PasswordPopup>(PopupType::Password);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->l_content->text.empty(), false);  // the default prompt, shaped
  auto* input = popup->tf_password.get();
  EXPECT_TRUE(input->isPassword);
  input->Insert("s3cret");
  // One mark for each of the six characters; the plain value stays in the input and is what the
  // callback receives.
  EXPECT_EQ(input->label->text, "******");
  ui::Tap(popup->b_confirm.get());
  Frames(2);
  EXPECT_EQ(typed, (std::vector<std::string>{"s3cret"}));
  EXPECT_TRUE(popup->IsOpen);
  // The typed password must not turn up in the log, so log lines added along this path have to
  // leave it out.
  EXPECT_FALSE(LogContains("s3cret"));
  done.Invoke();
  Advance(1.1);
  EXPECT_FALSE(popup->IsOpen);

  // A new request empties the input.
  manager->ShowEnterPassword(done, "Room password", {});
  Frames(2);
  // The instance is reused, so without the reset the previous user's text would still be in the
  // input.
  EXPECT_EQ(input->value(), "");
}

// A notification without an accept action is a toast: no buttons, the non-interactive background,
// and a close by itself after the given time. The action passed with it runs at that close, not
// when the toast appears, so delayed is still 0 just before 3 s.
TEST_F(PopupsTest, NotificationToastClosesByItselfAndRunsItsActionThen) {
  auto toast = std::make_shared<Notificaiton>();
  toast->Content = "MSG_FRIEND_ONLINE";
  toast->ContentVariants = {"Sara"};
  int delayed = 0;
  manager->ShowNotification(toast, 3, [&] { ++delayed; });
  Frames(1);  // loaded; displayed at once
  auto* popup = Instance<NotificationPopup>(PopupType::Notification);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsOpen);
  EXPECT_FALSE(Shown(popup->b_confirm));
  EXPECT_FALSE(Shown(popup->b_decline));
  EXPECT_TRUE(popup->nonInterActableBG->activeSelf());
  EXPECT_EQ(TermOf(popup->l_content), "MSG_FRIEND_ONLINE");
  // Together with the one frame above this is just under 3 s; the next step of 0.2 s goes past it.
  Advance(2.9);
  EXPECT_TRUE(popup->IsOpen);
  EXPECT_EQ(delayed, 0);
  Advance(0.2);
  EXPECT_FALSE(popup->IsOpen);
  EXPECT_EQ(delayed, 1);

  // With an accept action: the buttons show and answer.
  int accepted = 0, declined = 0;
  auto invite = std::make_shared<Notificaiton>();
  invite->Content = "MSG_INVITE";
  invite->AcceptAction = [&] { ++accepted; };
  invite->DeclineAction = [&] { ++declined; };
  manager->ShowNotification(invite, 5);
  // No frame is run first: the instance is loaded, so the request fills it within the call.
  EXPECT_TRUE(Shown(popup->b_confirm));
  EXPECT_FALSE(popup->nonInterActableBG->activeSelf());
  ui::Tap(popup->b_decline.get());
  Frames(2);
  EXPECT_EQ(declined, 1);
  // Only the tapped button's action may run.
  EXPECT_EQ(accepted, 0);
}

TEST_F(PopupsTest, SimpleLoadingClosesItsOwnDelayAfterTheCallerIsDone) {
  engine::Event<> done;
  int requested = 0;
  // The 2 is the time in seconds that the indicator stays after done is raised, not a limit on the
  // wait: open 1.9 s later, closed after 2.1 s.
  manager->ShowSimpleLoading(done, 2, [&] { ++requested; });
  Frames(3);
  auto* popup = Instance<SimpleLoadingIndicator>(PopupType::SimpleLoading);
  ASSERT_NE(popup, nullptr);
  // The request's action runs once the indicator is up, without waiting for done.
  EXPECT_EQ(requested, 1);
  EXPECT_TRUE(popup->IsOpen);
  done.Invoke();
  Advance(1.9);
  EXPECT_TRUE(popup->IsOpen);
  Advance(0.2);
  EXPECT_FALSE(popup->IsOpen);
}

// A wait that is over before the indicator's template has loaded shows no indicator (it
// would wait for an end that has passed), and its caller's action still runs.
TEST_F(PopupsTest, ALoadingWaitOverBeforeTheTemplateLoadsShowsNothing) {
  engine::Event<> done;
  int requested = 0;
  manager->ShowSimpleLoading(done, 0, [&] { ++requested; });
  // Raised before a single frame has passed, so the template is still loading and no popup listens
  // to the event yet. The manager itself has to notice that the wait has ended.
  done.Invoke();
  engine::Event<> longer;
  manager->ShowLoading(longer, "");
  longer.Invoke();
  Frames(5);
  auto* popup = Instance<SimpleLoadingIndicator>(PopupType::SimpleLoading);
  // Both outcomes are accepted, no instance or a closed one; what counts is that nothing is left
  // open with no event to end it.
  EXPECT_TRUE(popup == nullptr || !popup->IsOpen);
  // The action usually starts the caller's request, so it has to run exactly once even though the
  // indicator is skipped.
  EXPECT_EQ(requested, 1);
  auto* loading = Instance<LoadingPopup>(PopupType::Loading);
  EXPECT_TRUE(loading == nullptr || !loading->IsOpen);
  // Loaded now, the next wait shows and ends as before.
  engine::Event<> next;
  manager->ShowSimpleLoading(next);
  Frames(3);
  popup = Instance<SimpleLoadingIndicator>(PopupType::SimpleLoading);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsOpen);
  // No delay was passed to this request, and 3 frames are enough for the indicator to close.
  next.Invoke();
  Frames(3);
  EXPECT_FALSE(popup->IsOpen);
}

TEST_F(PopupsTest, MiniInfoUsesTheMirroredLayoutWhenAsked) {
  manager->ShowMiniInfo("GEMS", {0, 0, 0}, true, 0);
  Frames(3);
  auto* popup = Instance<MiniInfoPopup>(PopupType::MiniInfo);
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->go_defaultAnimObj->activeSelf());
  EXPECT_TRUE(popup->go_reversedAnimObj->activeSelf());
  // The term is made of a fixed prefix and the name passed in: "CMN_INFO_POPUP_" and "GEMS".
  EXPECT_EQ(TermOf(popup->l_contentReversed), "CMN_INFO_POPUP_GEMS");
  // The menu animates whatever goAnimObject points at, so it has to be switched to the mirrored
  // object; otherwise opening and closing would act on the hidden layout.
  EXPECT_EQ(popup->goAnimObject, popup->go_reversedAnimObj);
}

// The prompt comes at levels 5, 8 and 11, three levels apart, while 6 and 10 lie between them.
// What counts is the level reached, not the one left.
TEST_F(PopupsTest, LevelUpOffersTheRatingPromptEveryFewLevels) {
  struct Case {
    int from, to;
    bool prompt;
  };
  for (const Case c : {Case{4, 5, true}, Case{5, 6, false}, Case{7, 8, true}, Case{9, 10, false},
                       Case{10, 11, true}}) {
    SCOPED_TRACE(c.to);
    // A prompt opened by the previous case would still be there and would spoil the check that
    // none is open yet.
    rateUs->Close();
    Advance(1);
    manager->ShowLevelUp(c.from, c.to, {});
    Frames(3);
    auto* popup = Instance<LevelUpPopup>(PopupType::LevelUp);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->l_newLevel->text, std::to_string(c.from));
    // The main label starts with the old level and changes during the animation, while the shadow
    // label shows the new level from the start.
    EXPECT_EQ(popup->l_newLevelShadow->text, std::to_string(c.to));
    Advance(0.8);
    EXPECT_EQ(popup->l_newLevel->text, std::to_string(c.to));
    ui::Tap(popup->b_confirm.get());
    Frames(2);
    Advance(1.9);
    // The prompt follows the confirm by about 2 s: 2 frames and 1.9 s are just short of that, and
    // a further 0.2 s goes past it.
    EXPECT_FALSE(rateUs->IsOpen);
    Advance(0.2);
    EXPECT_EQ(rateUs->IsOpen, c.prompt);
  }
}

TEST_F(PopupsTest, CongratulationsUseTheTemplateOfTheirKindAndBuildTheirItems) {
  // A small congratulations template with an item for coins.
  const std::string key = app::templates::PopupKey(PopupType::SmallCongrats);
  // Copied by value, because the registration below replaces the entry under this same key. The
  // new builder calls the copy; going through the registry again would make it call itself.
  engine::Prefab base = *engine::Prefabs::Find(key);
  engine::Prefabs::Register(
      key, engine::Prefab{base.name, [base](GameObject& g) {
                            base.build(g);
                            CustomUIDataMaps::MoneyUIData coins;
                            coins.Category = Currency::coins;
                            coins.Prefab = engine::Prefab{
                                "Coins", [](GameObject& item) { item.AddComponent<ui::Sprite>(); }};
                            // Only this coins template: the program's own are replaced.
                            auto& money = g.GetComponent<RewardsPopup>()->moneyUIData;
                            money.clear();
                            money.push_back(coins);
                          }});
  // Two rewards, of which only coins have a template here, so exactly one item is expected.
  RewardsList rewards = {
      std::make_shared<Reward>(std::make_shared<MoneyEntity>(Currency::coins, 50)),
      std::make_shared<Reward>(std::make_shared<MoneyEntity>(Currency::gems, 5))};
  int confirmed = 0;
  manager->ShowCongrats(RewardsCongratsType::SmallCongrats, rewards, [&] { ++confirmed; });
  Frames(3);
  auto* popup = Instance<RewardsPopup>(PopupType::SmallCongrats);
  ASSERT_NE(popup, nullptr);
  // The kind asked for selects the template, and the big variant must not have been loaded along
  // with it.
  EXPECT_EQ(Instance<RewardsPopup>(PopupType::BigCongrats), nullptr);
  ASSERT_EQ(popup->g_rewards->transform().childCount(), 1);  // gems have no template
  // Items are named by their index with two digits, so the first is "RWD_00".
  EXPECT_EQ(popup->g_rewards->transform().GetChild(0)->gameObject().name(), "RWD_00");
  ui::Tap(popup->b_confirm.get());
  Frames(2);
  EXPECT_EQ(confirmed, 1);
}

TEST_F(PopupsTest, VipPromotionIsShownOnceAndOutlivesItsScene) {
  manager->ShowVipPromotion();
  Frames(3);
  auto* popup = Instance<UIPopup>(PopupType::VipPromotion);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->gameObject().isDontDestroyOnLoad());
  manager->ShowVipPromotion();  // open: nothing
  Frames(2);
  // A second promotion, had the repeated request made one, would bring this count to 3.
  EXPECT_EQ(engine::FindObjectsOfType<UIPopup>().size(), 2u);  // the promotion and the rating

  engine::SceneManager::LoadScene("GameScene");
  Frames(1);
  // The very same object, not a new one: the manager's entry still points at it after the scene
  // change.
  EXPECT_EQ(Instance<UIPopup>(PopupType::VipPromotion), popup);
  // Other kinds are loaded again in the new scene.
  manager->ShowMessage("MSG_AGAIN");
  Frames(3);
  EXPECT_EQ(LogCount("Loading Asset Popup: Message"), 1);
  // Reuses the instance just loaded, so it adds no log line. That instance goes away with the
  // scene on the next line, and only the request after it loads the template a second time.
  manager->ShowMessage("MSG_AGAIN");
  engine::SceneManager::LoadScene("MenuScene");
  manager->ShowMessage("MSG_AGAIN");
  Frames(3);
  EXPECT_EQ(LogCount("Loading Asset Popup: Message"), 2);
}

TEST_F(PopupsTest, TemplateThatFailsToLoadIsTriedAgainNextTime) {
  Build([&] {
    GameObject* g = GameObject::Create("Other");
    manager = nullptr;
    auto* other = g->AddComponent<PopupsManager>();  // a second manager removes itself
    (void)other;
  });
  // The first manager remains the instance, so the entries made in SetUp are still in use.
  manager = PopupsManager::Instance();
  // Points at the manager's own entry, so a reference assigned through it is what the next request
  // loads.
  PopupsManager::PopupUIData* data = manager->DataOf(PopupType::Message);
  data->_popupAssetRef = services::AssetReference("Popup_Missing");
  manager->ShowMessage("MSG_A");
  Frames(3);
  EXPECT_TRUE(LogContains("VANTREL ERROR: Could't load the asset"));
  // The loading flag has to be cleared on failure too; otherwise later requests would take the
  // load to be still running and the popup would never appear.
  EXPECT_FALSE(data->IsLoading());
  data->_popupAssetRef = services::AssetReference(app::templates::PopupKey(PopupType::Message));
  manager->ShowMessage("MSG_B");
  Frames(3);
  auto* popup = Instance<MessagePopup>(PopupType::Message);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(TermOf(popup->l_content), "MSG_B");

  EXPECT_EQ(manager->DataOf(PopupType::UnderMaintenance), nullptr);
  EXPECT_TRUE(LogContains("no template for popup UnderMaintenance"));
}

}  // namespace
