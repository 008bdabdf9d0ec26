// The widgets the scene builders put on their menus, found and driven on the built scenes:
// the scenes are built as the program builds them, with nothing answering behind them.
#include <gtest/gtest.h>

#include <string>

#include "app/app.h"
#include "app/autoplay/screen.h"
#include "app/scenes/scenes.h"
#include "engine/engine.h"
#include "engine/scene_manager.h"
#include "foundation/button_behaviours.h"
#include "foundation/grid_widgets.h"
#include "foundation/scene_widgets.h"
#include "foundation/settings_popups.h"
#include "foundation/tween_widgets.h"
#include "match/project.h"
#include "match/rooms_menus.h"
#include "progression/promo_code_popup.h"
#include "services/localization.h"
#include "services/localization_term.h"
#include "services/locator.h"
#include "support/engine_fixture.h"
#include "support/fake_device_services.h"
#include "support/fake_http_client.h"
#include "table/expressions_menu.h"
#include "table/ui_projects_select.h"
#include "tutorial/onboarding_manager.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/layout.h"
#include "ui/tweener.h"
#include "ui/widget.h"

namespace {

// Loads the home menu scene for each test with fake device and network services but the real text
// files; tests about the table load GameScene over it.
class WidgetPlacementTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    testing_support::InstallFakeDeviceServices();
    services::Locator::Set<services::IHttpClient>(
        std::make_shared<testing_support::FakeHttpClient>());
    services::LocalizationSettings settings;
    settings.dataRoot = std::string(BALOOT_TEST_SOURCE_DIR) + "/data";
    services::Locator::Set<services::ILocalization>(services::Localization::Create(settings));
    app::scenes::Settings() = {};
    app::scenes::Settings().remoteConfigServerUrl = "http://config.test";
    app::RegisterScenesAndTemplates();
    Load("MenuScene");
  }
  void TearDown() override { services::Locator::Clear(); }
  // A failed ASSERT returns from this helper alone, which is why the tests that call it wrap the
  // call in ASSERT_NO_FATAL_FAILURE. The three frames let the scene's components start before
  // their widgets are looked up.
  void Load(const char* scene) {
    engine::SceneManager::LoadScene(scene);
    Frames(3);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, scene);
  }
};

// Every advice screen speaks through its guide's line and points with a hand that shows only
// after the screen's delay.
TEST_F(WidgetPlacementTest, TheAdviceScreensShowTheGuidesLineAndTheHandAfterTheirDelay) {
  // Passing true includes inactive objects; menus that are not open yet would otherwise not be
  // found.
  auto* displayer = engine::FindObjectOfType<Onboarding::MMTutsScreensDisplayer>(true);
  ASSERT_NE(displayer, nullptr);
  ASSERT_FALSE(displayer->tutsScreens.empty());
  // Checks the whole list, so that an advice screen built without its dialogue or hand is reported
  // by name. The behaviour below is then tried on the first screen only.
  for (const auto& screen : displayer->tutsScreens) {
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->_helperDialogue) << screen->gameObject().name();
    ASSERT_TRUE(screen->_handPointer) << screen->gameObject().name();
  }
  Onboarding::MMTutsScreen& first = *displayer->tutsScreens[0];
  ui::Widget* hand = first._handPointer->wgdt_Parent.get();
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(hand->alpha(), 0) << "hidden until a screen shows it";

  displayer->Open(0, "TUT_ADVICE_0", false, {});
  Frames(2);
  ui::Label* line = first._helperDialogue->l_dialogue.get();
  ASSERT_NE(line, nullptr);
  auto* term = line->GetComponent<services::LocalizationTerm>();
  ASSERT_NE(term, nullptr);
  EXPECT_EQ(term->Term(), "TUT_ADVICE_0");
  // The guide's line is already set while the hand is still hidden, so the two do not appear
  // together.
  EXPECT_EQ(hand->alpha(), 0);
  // The delay is read from the screen itself, with 0.1 s to spare, so the test still holds when
  // the delay is changed.
  Advance(first._handPointerDelay + 0.1);
  EXPECT_EQ(hand->alpha(), 1);
}

// The settings panel slides in from its start outside the screen and back out again.
TEST_F(WidgetPlacementTest, TheSettingsPanelSlidesInAndOut) {
  auto* settings = engine::FindObjectOfType<SettingsPopup>(true);
  ASSERT_NE(settings, nullptr);
  ASSERT_TRUE(settings->cmp_RightAnim);
  ui::TweenPosition* slide = settings->cmp_RightAnim->twnPopup.get();
  ASSERT_NE(slide, nullptr);
  engine::Transform& panel = settings->transform();
  // The panel must already stand at the slide's start before it is first opened, or it would jump
  // there on opening.
  EXPECT_EQ(panel.localPosition().x, slide->from.x);

  settings->Open();
  Advance(slide->duration + 0.1);
  // An exact comparison: the slide has to finish on its end value and not merely near it.
  EXPECT_EQ(panel.localPosition().x, slide->to.x);
  settings->Close();
  Advance(slide->duration + 0.1);
  EXPECT_EQ(panel.localPosition().x, slide->from.x);
}

// The promo code can be claimed only while the field holds a code.
TEST_F(WidgetPlacementTest, ThePromoCodeClaimIsOnlyWhileACodeIsTyped) {
  auto* popup = engine::FindObjectOfType<PromoCodePopup>(true);
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->tf_promoCode->GetComponent<UI_InputFieldUpdateButton>(), nullptr);
  // The button must be off before anything is typed, so the initial state is checked apart from
  // the changes below.
  EXPECT_FALSE(popup->b_claim->isEnabled()) << "an empty field";
  const struct {
    const char* text;
    bool enabled;
  } kCases[] = {{"RAMADAN", true}, {" RAMADAN", false}, {"RAMADAN ", true}, {"", false}};
  // A leading space disables the claim and a trailing one does not. The expected states alternate,
  // starting from a disabled button, so each row has to change the button and a missed update
  // cannot pass unnoticed.
  for (const auto& c : kCases) {
    popup->tf_promoCode->SetValue(c.text);
    EXPECT_EQ(popup->b_claim->isEnabled(), c.enabled) << '"' << c.text << '"';
  }
}

// An empty seat's invite button counts down after an invitation, and a redraw of the room
// for its owner does not cut the count short.
TEST_F(WidgetPlacementTest, AnEmptySeatsInviteCountsDownThroughARedrawOfTheRoom) {
  auto* room = engine::FindObjectOfType<InsideRoomMenu>(true);
  ASSERT_NE(room, nullptr);
  for (const auto& seat : room->seats) {
    ASSERT_TRUE(seat && seat->b_invite);
    ASSERT_NE(seat->b_invite->GetComponent<UI_InviteFriendButton>(), nullptr);
  }
  UI_InRoomPlayerIem& seat = *room->seats[1];
  auto* countdown = seat.b_invite->GetComponent<UI_InviteFriendButton>();
  // The flag says whether the viewer owns the room. The same empty seat is drawn both ways to show
  // that the button follows it.
  seat.UpdateEmptyData(false);
  EXPECT_FALSE(seat.b_invite->isEnabled()) << "only the owner invites";
  seat.UpdateEmptyData(true);
  ASSERT_TRUE(seat.b_invite->isEnabled());

  // Runs the button's click handlers directly, without a pointer, so the result does not depend on
  // the room menu being visible.
  seat.b_invite->onClick->Execute();
  EXPECT_TRUE(countdown->IsCounting());
  EXPECT_FALSE(seat.b_invite->isEnabled());
  EXPECT_EQ(countdown->counterLabel->text, "20");
  // A redraw for the owner enabled the button a moment ago; during the count the same call must
  // leave it disabled.
  seat.UpdateEmptyData(true);
  EXPECT_FALSE(seat.b_invite->isEnabled()) << "still counting";
  // The count starts at 20, so 21.5 s takes it past its end, and the button comes back without
  // another redraw.
  Advance(21.5);
  EXPECT_FALSE(countdown->IsCounting());
  EXPECT_TRUE(seat.b_invite->isEnabled());
}

// The table's expressions page through a carousel whose arrows follow the ends; the page out
// of sight takes no touches.
TEST_F(WidgetPlacementTest, TheExpressionsPageThroughTheCarouselAndOnlyTheCentredPageTakesTouches) {
  ASSERT_NO_FATAL_FAILURE(Load("GameScene"));
  auto* menu = engine::FindObjectOfType<ExpressionsMenu>(true);
  ASSERT_NE(menu, nullptr);
  UI_GridMoveByButtons* pages = menu->gridMoveByButtons.get();
  ASSERT_NE(pages, nullptr);
  ASSERT_TRUE(pages->grid && pages->centerOnChild);
  // The first emoji button stands for the first page: whether it can be reached tells whether that
  // page takes touches.
  engine::GameObject* face = &menu->g_fEmojieButtonS->transform().GetChild(0)->gameObject();
  menu->ToggleOpenMenu();
  // Gives the opening animation time to end; the same wait follows the arrow taps, so the carousel
  // has settled before it is read.
  Advance(0.5);
  ASSERT_TRUE(menu->IsOpen);
  using app::autoplay::screen::Reachable;
  EXPECT_EQ(pages->GetSelectedIndex(), 0);
  EXPECT_TRUE(Reachable(face));
  // With two pages, index 0 is the first and index 1 the last, so one arrow is hidden at either
  // end.
  EXPECT_FALSE(pages->prevButton->gameObject().activeSelf()) << "on the first page";

  ui::Tap(pages->nextButton.get());
  Advance(0.5);
  EXPECT_EQ(pages->GetSelectedIndex(), 1);
  // The button still exists but its page has moved out of sight, so a tap at its place must not
  // reach it.
  EXPECT_FALSE(Reachable(face));
  EXPECT_FALSE(pages->nextButton->gameObject().activeSelf()) << "on the last page";
  EXPECT_TRUE(menu->s_specialChatStar->gameObject().activeSelf());

  // Going back shows that the first page gets its touches again and was not switched off for good.
  ui::Tap(pages->prevButton.get());
  Advance(0.5);
  EXPECT_EQ(pages->GetSelectedIndex(), 0);
  EXPECT_TRUE(Reachable(face));
}

// The projects panel slides in from the table's edge each time it shows.
TEST_F(WidgetPlacementTest, TheProjectsPanelSlidesInEachTimeItShows) {
  ASSERT_NO_FATAL_FAILURE(Load("GameScene"));
  auto* select = engine::FindObjectOfType<UI_ProjectsSelect>(true);
  ASSERT_NE(select, nullptr);
  ASSERT_TRUE(select->cmp_RightAnim && select->cmp_RightAnim->twnPopup);
  const ui::TweenPosition& slide = *select->cmp_RightAnim->twnPopup;
  engine::Transform& panel = select->w_projectsScreen->transform();
  // The second round is the real check: the panel ended the first at its final place, so it must
  // return to the start before it slides again.
  for (int showing = 0; showing < 2; ++showing) {
    select->Show({});
    Frames(1);
    // After a single frame the panel is still left of its end, which proves that it moves there
    // and is not simply placed.
    EXPECT_LT(panel.localPosition().x, slide.to.x) << "on its way, showing " << showing;
    Advance(slide.duration + 0.1);
    EXPECT_EQ(panel.localPosition().x, slide.to.x) << "showing " << showing;
    select->Hide();
    // No time passes between Hide and this check, so the panel must count as hidden at once, and
    // the next round shows it again straight away.
    EXPECT_FALSE(select->IsShown());
  }
}

}  // namespace
