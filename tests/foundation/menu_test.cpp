/*
 * Exercises menus frame by frame: opening, closing, their delays and animations, the click
 * blocker, popups, the menu cache, canvas fades and the stepped pack presentation. MenuTest builds
 * a menu on an object with a panel, and the tests then drive it with Open and Close and let
 * simulated time pass. They judge the result by IsOpen, panel alpha, pending invocations and
 * listener counts. Frame counts stand for time at 60 frames per second, so a delay of 0.25 s must
 * end on frame 15. Settings have to be made while the object is being built, because some are read
 * when the menu starts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/time.h"
#include "foundation/anim_menu.h"
#include "foundation/canvas_alpha_tween.h"
#include "foundation/menu.h"
#include "foundation/menus_ref_cache.h"
#include "foundation/ui_ngui_blocker.h"
#include "foundation/ui_popup.h"
#include "support/engine_fixture.h"
#include "support/fake_device_services.h"
#include "ui/animator.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/widget.h"

using engine::GameObject;

// Menu classes of the tests; outside any namespace, so their registry key is their name.
class SettingsTestMenu : public Menu {};
class StoreTestMenu : public Menu {};
// Has no instance until the end of the cache test, so the first lookups of it must fail.
class AbsentTestMenu : public Menu {};
namespace Leagues {
// Namespaced on purpose: the cache test expects it to be unknown at first and found by a search,
// unlike the menus above.
class LeaguesTestMenu : public Menu {};
}  // namespace Leagues
class FadingCanvasMenu : public CanvasBase {};

namespace {

// Builds the smallest controller a menu can drive: an idle state plus one state for each of the
// triggers "open" and "close". MakeMenu calls it for lengths of 0 and more.
std::shared_ptr<ui::AnimatorController> Controller(float closeLength) {
  auto c = std::make_shared<ui::AnimatorController>();
  c->clips = {{"Idle", 1.0f, true, {}}, {"Open", 0.4f, false, {}}};
  if (closeLength > 0) c->clips.push_back({"Close", closeLength, false, {}});
  // The Closing state exists in both cases and only loses its clip when closeLength is 0, so a
  // controller without a "Close" clip can be tested with the same triggers.
  c->states = {{"Idle", "Idle"}, {"Open", "Open"}, {"Closing", closeLength > 0 ? "Close" : ""}};
  c->parameters = {{"open", ui::AnimatorParameterType::Trigger},
                   {"close", ui::AnimatorParameterType::Trigger}};
  c->transitions = {{"", "Open", {{ui::ConditionMode::If, "open"}}},
                    {"", "Closing", {{ui::ConditionMode::If, "close"}}}};
  c->defaultState = "Idle";
  return c;
}

// Shared helpers for building menus and measuring them in frames. The menus belong to the engine's
// objects; the tests hold plain pointers, which are valid only until the object is destroyed.
class MenuTest : public testing_support::EngineTest {
 protected:
  // A menu on an object with a panel; with `closeLength` >= 0 it gets an animated child
  // whose controller has a "Close" clip of that length (none when 0).
  template <class M = SettingsTestMenu>
  M* MakeMenu(const std::string& name, float closeLength = -1,
              const std::type_identity_t<std::function<void(M&)>>& settings = {}) {
    M* menu = nullptr;
    Build([&] {
      GameObject* g = GameObject::Create(name);
      g->AddComponent<ui::Panel>();
      menu = g->AddComponent<M>();
      if (closeLength >= 0) {
        GameObject* animated = GameObject::Create("Anim", &g->transform());
        animated->AddComponent<ui::Animator>()->controller = Controller(closeLength);
        menu->goAnimObject = animated;
      }
      // Runs inside the same Build call that adds the component, so that flags read at start-up,
      // such as _enableInAwake, are already set when the menu starts.
      if (settings) settings(*menu);
    });
    return menu;
  }
  // Needs a ui::Panel on the component's own object; the pointer is used unchecked.
  static float PanelAlpha(const engine::Component* c) {
    return c->GetComponent<ui::Panel>()->alpha;
  }
  // Frames until `done` holds, at most `limit`; -1 when it never did.
  int FramesUntil(const std::function<bool()>& done, int limit = 200) {
    for (int f = 1; f <= limit; ++f) {
      Frames(1);
      if (done()) return f;
    }
    return -1;
  }
};

TEST_F(MenuTest, StartsClosedOpensAtOnceWithoutAnimationAndClosesAfterItsDelay) {
  int opened = 0, closed = 0;
  auto* menu = MakeMenu("Settings", -1, [](SettingsTestMenu& m) { m.closeDelay = 0.25f; });
  EXPECT_EQ(menu->MenuName, "SettingsTestMenu");
  EXPECT_FALSE(menu->IsOpen);
  EXPECT_EQ(PanelAlpha(menu), 0);

  menu->OnOpeningComplete.AddListener([&] { ++opened; });
  // Without an animated child and with no opening delay set, the whole opening, its event
  // included, happens inside this call, so no frame is run before the checks.
  menu->Open();
  EXPECT_TRUE(menu->IsOpen);
  EXPECT_EQ(PanelAlpha(menu), 1);
  EXPECT_EQ(opened, 1);
  menu->Open();  // already open: nothing
  EXPECT_EQ(opened, 1);

  menu->OnClosingComplete.AddListener([&] { ++closed; });
  menu->Close();
  EXPECT_TRUE(menu->IsOpen);  // until the closing step runs
  EXPECT_TRUE(menu->IsInvoking("ResumeClosing"));
  // 0.25 s at 60 frames per second is 15 frames.
  EXPECT_EQ(FramesUntil([&] { return !menu->IsOpen; }), 15);
  EXPECT_EQ(PanelAlpha(menu), 0);
  EXPECT_EQ(closed, 1);

  // Both events' listeners served one cycle only.
  menu->Close();  // closed: nothing
  // This second cycle runs without new listeners. Both counters staying at 1 shows that the first
  // cycle dropped them.
  menu->Open();
  menu->Close();
  Advance(1);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(menu->OnOpeningComplete.ListenerCount(), 0);
}

// Each case measures two frames: when the closing animation is triggered, which depends on
// closeDelay, and when the menu is hidden, which adds the clip's time divided by the multiplier.
// For the first case that is 0.2 * 60 = 12 and (0.2 + 0.3) * 60 = 30.
TEST_F(MenuTest, ClosingTimeFollowsTheCloseClip) {
  struct Case {
    float clipLength;  // 0: the controller has no "Close" clip
    float closeDelay;
    int multiplier;
    float overrideTime;
    int triggerFrame;  // -1: no closing trigger
    int hiddenFrame;
  };
  // In the fourth case the multiplier's sign is dropped: 0.6 / 2 = 0.3 s after a delay of 0.1 s
  // gives frame 24. In the second, 0.2 + 1.0 s gives 72, with the multiplier of 2 not applied to
  // the override.
  const Case cases[] = {
      {0.6f, 0.2f, 2, 0, 12, 30},     // hidden at 0.2 + 0.6 / 2
      {0.6f, 0.2f, 2, 1.0f, 12, 72},  // the override replaces the clip's time
      {0.6f, 0.0f, 0, 0, 1, 36},      // a multiplier of 0 counts as 1
      {0.6f, 0.1f, -2, 0, 6, 24},     // the time is never negative
      {0.0f, 0.3f, 1, 0, -1, 18},     // no clip: no trigger, closed after the delay
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "clip " << c.clipLength << " delay " << c.closeDelay
                                    << " multiplier " << c.multiplier);
    auto* menu = MakeMenu("Animated", c.clipLength, [&](SettingsTestMenu& m) {
      m.closeDelay = c.closeDelay;
      m.closeSpeedMultiplier = c.multiplier;
      m.closeAnimDelayOverrite = c.overrideTime;
    });
    menu->Open();
    // Gives the animator time to reach "Open"; the asserts below make sure that closing starts
    // from there.
    Advance(1);
    ASSERT_TRUE(menu->goAnimObject->activeSelf());
    ASSERT_EQ(menu->_anim->currentState(), "Open");
    menu->Close();
    int trigger = -1, hidden = -1;
    for (int f = 1; f <= 100 && hidden < 0; ++f) {
      Frames(1);
      // The trigger itself is not observable here, so the first frame on which its invocation is
      // no longer pending counts. Without a clip nothing is scheduled and frame 1 would be taken
      // by mistake, hence the check of clipLength.
      if (trigger < 0 && c.clipLength > 0 && !menu->IsInvoking("_AnimateClosing")) trigger = f;
      if (!menu->IsOpen) hidden = f;
    }
    EXPECT_EQ(trigger, c.triggerFrame);
    EXPECT_EQ(hidden, c.hiddenFrame);
    EXPECT_FALSE(menu->goAnimObject->activeSelf());
    // Destroyed at once, so that no menu of one case is left when the next is built.
    engine::Object::DestroyImmediate(&menu->gameObject());
  }
}

TEST_F(MenuTest, OpeningWhileClosingCancelsTheCloseWithoutHidingOrAnnouncingIt) {
  auto* menu = MakeMenu("Animated", 0.6f);
  menu->Open();
  Advance(1);
  int closed = 0, opened = 0;
  menu->OnClosingComplete.AddListener([&] { ++closed; });
  menu->Close();
  // Halfway through a clip of 0.6 s, so the closing step is still pending when Open is called.
  Advance(0.3);
  menu->OnOpeningComplete.AddListener([&] { ++opened; });
  menu->Open();
  EXPECT_FALSE(menu->IsInvoking("ResumeClosing"));
  EXPECT_TRUE(menu->IsOpen);
  EXPECT_EQ(PanelAlpha(menu), 1);
  // Longer than the cancelled close would have needed; a step left behind would hide the menu in
  // this time.
  Advance(2);
  EXPECT_TRUE(menu->IsOpen);
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(menu->_anim->currentState(), "Open");
}

// Close calls made at 0 and 0.25 s with a delay of 0.5 s end at 0.5 and 0.75 s. The second step
// finds the menu closed already and must announce nothing.
TEST_F(MenuTest, SecondCloseInTheIntervalSchedulesTheStepsAgain) {
  auto* menu = MakeMenu("Settings", -1, [](SettingsTestMenu& m) { m.closeDelay = 0.5f; });
  menu->Open();
  int closed = 0;
  menu->OnClosingComplete.AddListener([&] { ++closed; });
  menu->Close();
  Advance(0.25);
  menu->Close();
  Advance(0.25);
  EXPECT_FALSE(menu->IsOpen);  // the first close still ends on time
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(menu->IsInvoking("ResumeClosing"));
  Advance(0.25);
  EXPECT_FALSE(menu->IsInvoking("ResumeClosing"));
  EXPECT_EQ(closed, 1);  // the listener served the first close only
}

// The two delays run one after the other: openDelay until the animated object is activated and the
// event raised (0.5 s, 30 frames), then openAnimDelayOverrite until the animation is triggered
// (0.25 s, 15 frames).
TEST_F(MenuTest, AnimatedOpeningWaitsForItsDelays) {
  auto* menu = MakeMenu("Animated", 0.6f, [](SettingsTestMenu& m) {
    m.openDelay = 0.5f;
    m.openAnimDelayOverrite = 0.25f;
  });
  int opened = 0;
  menu->OnOpeningComplete.AddListener([&] { ++opened; });
  menu->Open();
  EXPECT_EQ(PanelAlpha(menu), 1);  // visible at once
  EXPECT_FALSE(menu->goAnimObject->activeSelf());
  EXPECT_EQ(FramesUntil([&] { return opened == 1; }), 30);
  EXPECT_TRUE(menu->goAnimObject->activeSelf());
  EXPECT_EQ(FramesUntil([&] { return !menu->IsInvoking("AnimateOpening"); }), 15);
  // The trigger is set on the frame before; the animator gets one more frame to change its state.
  Frames(1);
  EXPECT_EQ(menu->_anim->currentState(), "Open");
}

TEST_F(MenuTest, CreationOptionsCloseButtonsAndTheInputBlocker) {
  UI_NGUIBlocker* blocker = nullptr;
  Build([&] {
    GameObject* g = GameObject::Create("Blocker");
    g->AddComponent<ui::Panel>();
    blocker = g->AddComponent<UI_NGUIBlocker>();
  });
  // Puts the blocker into a known closed state, so that its alpha of 1 below can only come from
  // the menu's opening.
  blocker->Close();
  ui::Button* anywhere = nullptr;
  auto* menu = MakeMenu("Settings", -1, [&](SettingsTestMenu& m) {
    m._enableInAwake = true;
    m._blockNGUIOnOpen = true;
    GameObject* b = GameObject::Create("CloseAnywhere", &m.transform());
    b->AddComponent<ui::Sprite>();
    b->AddComponent<ui::BoxCollider>();
    anywhere = b->AddComponent<ui::Button>();
    m.b_closeFromAnyWhere = anywhere;
  });
  EXPECT_TRUE(menu->IsOpen);
  EXPECT_EQ(PanelAlpha(blocker), 1);
  // The button gets no listener from the test, so the close that follows comes from the menu
  // having bound it through b_closeFromAnyWhere.
  ui::Tap(anywhere);
  Frames(3);
  EXPECT_FALSE(menu->IsOpen);
  EXPECT_EQ(PanelAlpha(blocker), 0);
}

TEST_F(MenuTest, PopupDisplayBindsItsListsAndOpensAfterTheDelay) {
  UIPopup* popup = nullptr;
  ui::Button* confirm = nullptr;
  Build([&] {
    GameObject* g = GameObject::Create("Popup");
    g->AddComponent<ui::Panel>();
    popup = g->AddComponent<UIPopup>();
    GameObject* b = GameObject::Create("Confirm", &g->transform());
    b->AddComponent<ui::Sprite>();
    b->AddComponent<ui::BoxCollider>();
    confirm = b->AddComponent<ui::Button>();
    popup->b_confirm = confirm;
  });
  int sceneCallback = 0, popupCallback = 0;
  // Added to the button's list before ResetUIContent, which swaps that list for the popup's own.
  // Callbacks for a popup must therefore be added after the reset, as the next one is.
  confirm->onClick->Add([&] { ++sceneCallback; });
  popup->ResetUIContent();
  popup->edOnClickConfirm->Add([&] { ++popupCallback; });
  popup->Display(0.5f);
  Advance(0.25);
  // Closing during the display delay must not cancel the pending opening either: the popup is open
  // 0.25 s later.
  popup->Close();  // not open yet: nothing
  EXPECT_FALSE(popup->IsOpen);
  Advance(0.25);
  EXPECT_TRUE(popup->IsOpen);
  ui::Tap(confirm);
  Frames(2);
  EXPECT_EQ(popupCallback, 1);
  EXPECT_EQ(sceneCallback, 0);  // the popup's list replaced the button's own
}

TEST_F(MenuTest, CacheRegistersActiveMenusAndSearchesOthersOnce) {
  SettingsTestMenu* first = MakeMenu("First");
  MakeMenu("Second");
  Leagues::LeaguesTestMenu* leagues = MakeMenu<Leagues::LeaguesTestMenu>("Leagues");
  MakeMenu<StoreTestMenu>("Store")->gameObject().SetActive(false);
  // The cache is created after the menus, since it registers those that are active at that moment.
  Build([] { GameObject::Create("Cache")->AddComponent<MenusRefCache>(); });

  EXPECT_EQ(MenusRefCache::GetMenu<SettingsTestMenu>(), first);  // the first one found
  EXPECT_TRUE(MenusRefCache::DoesMenuExist<SettingsTestMenu>());
  // Must come before the GetMenu call below: DoesMenuExist only consults what is recorded, while
  // GetMenu searches and records what it finds.
  EXPECT_FALSE(MenusRefCache::DoesMenuExist<Leagues::LeaguesTestMenu>());
  EXPECT_EQ(MenusRefCache::GetMenu<Leagues::LeaguesTestMenu>(), leagues);
  EXPECT_TRUE(MenusRefCache::DoesMenuExist<Leagues::LeaguesTestMenu>());
  EXPECT_FALSE(LogContains("No menu with name"));

  EXPECT_EQ(MenusRefCache::GetMenu<AbsentTestMenu>(), nullptr);
  EXPECT_EQ(MenusRefCache::GetMenu<AbsentTestMenu>(), nullptr);
  // Two lookups but one message: the second is answered from the recorded absence, without another
  // search.
  EXPECT_EQ(LogCount("No menu with name: AbsentTestMenu"), 1);
  EXPECT_EQ(MenusRefCache::GetMenu<StoreTestMenu>(), nullptr);  // its object is inactive
  // A menu that appears later is not found: the absence was recorded.
  MakeMenu<AbsentTestMenu>("Late");
  EXPECT_EQ(MenusRefCache::GetMenu<AbsentTestMenu>(), nullptr);
}

TEST_F(MenuTest, CanvasMenuFadesThroughItsCanvasGroup) {
  FadingCanvasMenu* menu = nullptr;
  CanvasAlphaTween* fade = nullptr;
  Build([&] {
    GameObject* g = GameObject::Create("Canvas");
    g->AddComponent<ui::CanvasGroup>();
    fade = g->AddComponent<CanvasAlphaTween>();
    fade->_controlCanvasRaycasts = true;
    fade->_separteDuration = true;
    fade->_openDuration = 0.5f;
    fade->_closeDuration = 0.25f;
    // Differs from both separate durations on purpose. If it were used, a fade would take 120
    // frames instead of the 30 and 15 expected below.
    fade->_tweenDuration = 2;
    menu = g->AddComponent<FadingCanvasMenu>();
  });
  auto* group = menu->GetComponent<ui::CanvasGroup>();
  Advance(1);
  EXPECT_EQ(group->alpha, 0);
  EXPECT_FALSE(group->blocksRaycasts);

  menu->Open();
  EXPECT_TRUE(group->blocksRaycasts);
  // Compares floats exactly, so the fade has to end on precisely 1, and on precisely 0 when
  // closing.
  EXPECT_EQ(FramesUntil([&] { return group->alpha == 1; }), 30);
  menu->Close();
  Frames(1);
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_EQ(FramesUntil([&] { return group->alpha == 0; }), 15);

  // A slow opening fade never outlives a later close.
  menu->Open();
  // Stops the opening fade after 0.1 of its 0.5 s. If it kept running beside the closing one,
  // alpha could end above 0.
  Advance(0.1);
  menu->Close();
  Advance(1);
  EXPECT_EQ(group->alpha, 0);

  fade->_dontHideOnClosing = true;
  menu->Open();
  Advance(1);
  menu->Close();
  Advance(1);
  EXPECT_EQ(group->alpha, 1);  // only the input was switched off
  EXPECT_FALSE(group->blocksRaycasts);
}

TEST_F(MenuTest, ReplayedOpeningHidesThenShowsAgain) {
  auto* menu = MakeMenu("Animated", 0.6f);
  menu->Open();
  Advance(1);
  menu->DisplayOpenAnimation(0.2f);
  EXPECT_EQ(PanelAlpha(menu), 0);
  // At this point the panel is back but the animated object is still off; it follows within the
  // next 0.3 s.
  Advance(0.2);
  EXPECT_EQ(PanelAlpha(menu), 1);
  EXPECT_FALSE(menu->goAnimObject->activeSelf());
  Advance(0.3);
  EXPECT_TRUE(menu->goAnimObject->activeSelf());
}

// Answers the presentation's requests the way its animation would.
class PacksMenu : public AnimMenu {};

// Messages sent by name play the part of the animation's events. HoldOnAnimation stops the
// animator, a click jumps on to the next entry of skippingFrames at triple speed, and ResetSpeed
// moves the index on. After EnableClose the same click calls LastNextClickedDel instead.
TEST_F(MenuTest, AnimatedPresentationStepsThroughItsStopsAndSounds) {
  auto device = testing_support::InstallFakeDeviceServices();
  PacksMenu* menu = MakeMenu<PacksMenu>("Packs", 0.6f, [](PacksMenu& m) {
    m.skippingFrames = {1, 3};
    // The map's order decides the sounds: PlaySound takes the next entry on each call, so
    // PackOpening (10) comes before CardEnd (20).
    m.FrameSoundsOrderedMap = {{10, OpenPacksSound::PackOpening}, {20, OpenPacksSound::CardEnd}};
  });
  int lastNext = 0, closed = 0;
  menu->LastNextClickedDel = [&] { ++lastNext; };
  menu->CloseMenuDel = [&] { ++closed; };
  menu->Open();
  EXPECT_TRUE(menu->goAnimObject->activeSelf());

  ui::SendMessage(menu->gameObject(), "HoldOnAnimation");
  EXPECT_EQ(menu->_anim->speed, 0);
  menu->OnClickNext();
  EXPECT_EQ(menu->_anim->speed, 3);
  EXPECT_FLOAT_EQ(menu->_anim->playbackTime(), 1);
  ui::SendMessage(menu->gameObject(), "ResetSpeed");
  EXPECT_EQ(menu->_currentSkippingFrameIndex, 1);

  ui::SendMessage(menu->gameObject(), "PlaySound");
  ui::SendMessage(menu->gameObject(), "PlaySound");
  ui::SendMessage(menu->gameObject(), "PlaySound");  // one more than listed: a warning
  EXPECT_TRUE(LogContains("AnimMenu: no sound listed"));
  // The library is empty, so the effects are reported as unknown, by name and in order.
  EXPECT_TRUE(LogContains("Unknown sound effect: PackOpening"));
  EXPECT_TRUE(LogContains("Unknown sound effect: CardEnd"));
  EXPECT_EQ(lastNext, 0);
  ui::SendMessage(menu->gameObject(), "EnableClose");
  menu->OnClickNext();
  EXPECT_EQ(lastNext, 1);
  // Unlike the menus above, this one closes within the call although its controller has a "Close"
  // clip, so no frames are run before the checks.
  menu->Close();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(menu->goAnimObject->activeSelf());
}

}  // namespace
