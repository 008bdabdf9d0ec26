/*
 * Exercises the parts around the game screens: stored settings, the back key, the menu queue, the
 * one-time message, forced label texts, tagged tweens and sprite copying. Fake device services go
 * into the locator before a test builds its components, so settings can be checked by their effect
 * on the fake audio and vibration. Most tests follow one pattern: build the objects, run a frame
 * or some seconds, then compare what was stored, opened or called. The queue test is a single long
 * timeline whose waits depend on one another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/prefs.h"
#include "foundation/back_button_manager.h"
#include "foundation/force_i2_localize_label.h"
#include "foundation/menu.h"
#include "foundation/one_time_popups.h"
#include "foundation/priority_menus_displayer.h"
#include "foundation/settings_manager.h"
#include "foundation/ui_helper.h"
#include "services/localization.h"
#include "services/localization_term.h"
#include "services/locator.h"
#include "support/engine_fixture.h"
#include "support/fake_device_services.h"
#include "ui/input.h"
#include "ui/tweener.h"
#include "ui/widget.h"

namespace {

using engine::GameObject;

class ShellTest : public testing_support::EngineTest {
 protected:
  void SetUp() override { device = testing_support::InstallFakeDeviceServices(); }
  // The locator is static, so services left in it would reach the next test.
  void TearDown() override { services::Locator::Clear(); }

  // Creates the manager and runs a frame, after which the stored settings have been read and
  // applied to the fake devices. Values a test wants picked up at start must be in PlayerPrefs
  // before this call.
  SettingsManager* StartSettings() {
    SettingsManager* settings = nullptr;
    Build(
        [&] { settings = GameObject::Create("SettingsManager")->AddComponent<SettingsManager>(); });
    Frames(1);
    return settings;
  }

  testing_support::FakeDeviceServices device;
};

TEST_F(ShellTest, AFreshInstallHasEverythingOnAndTapToPlay) {
  SettingsManager* settings = StartSettings();
  EXPECT_TRUE(settings->Settings().sfxEnabled);
  EXPECT_TRUE(settings->Settings().musicEnabled);
  EXPECT_TRUE(settings->Settings().viberationEnabled);
  EXPECT_EQ(settings->Settings().cardPlayController, CardPlayController::Tabbing);
  const RoomSettings training = settings->GetTrainingSettings();
  EXPECT_EQ(training.playSpeed, 10);
  EXPECT_EQ(training.backgroundIndex, 0);
  EXPECT_EQ(training.isFreePlay, 0);
  EXPECT_FALSE(settings->GetRatingSettings().dontAskAgain);
  EXPECT_EQ(device.vibration->inits, 1);
  EXPECT_FALSE(device.audio->sfxMuted());
  EXPECT_FALSE(device.audio->musicMuted());
  EXPECT_FLOAT_EQ(device.audio->musicVolume(), 0.5f);
}

TEST_F(ShellTest, EachChangeIsStoredUnderItsKey) {
  SettingsManager* settings = StartSettings();
  settings->UpdateSoundSettings(false, true);
  settings->UpdateViberateSetting(false);
  settings->UpdateCardPlaySetting(CardPlayController::Dragging);
  settings->SaveTrainingSettings(15, 2, true);
  settings->SaveInsideRoomSettings(15, 2, false);
  settings->SaveRatingSetting(true);
  const std::vector<std::pair<const char*, int>> stored = {{"sfxEnabled", 0},
                                                           {"musicEnabled", 1},
                                                           {"viberationEnabled", 0},
                                                           {"cardController", 0},
                                                           {"training_playSpeed", 15},
                                                           {"training_backgroundIndex", 2},
                                                           {"training_isFreePlay", 1},
                                                           {"insideRoom_playSpeed", 15},
                                                           {"insideRoom_backgroundIndex", 2},
                                                           {"insideRoom_isFreePlay", 0},
                                                           {"rating_dontAskAgain", 1}};
  // The fallback of -1 is not among the expected values, so a key that was not written fails
  // instead of passing as 0.
  for (const auto& [key, value] : stored)
    EXPECT_EQ(engine::PlayerPrefs::GetInt(key, -1), value) << key;
  // New private rooms start from the defaults whatever was saved.
  const RoomSettings inside = settings->GetInsideRoomSettings();
  EXPECT_EQ(inside.playSpeed, 10);
  EXPECT_EQ(inside.backgroundIndex, 0);
  EXPECT_EQ(inside.isFreePlay, 1);
}

TEST_F(ShellTest, AStoredFlagOtherThanOneReadsAsOff) {
  // 2 would pass a plain non-zero test, so it shows that on means exactly 1.
  engine::PlayerPrefs::SetInt("sfxEnabled", 2);
  SettingsManager* settings = StartSettings();
  EXPECT_FALSE(settings->Settings().sfxEnabled);
  EXPECT_TRUE(device.audio->sfxMuted());
}

TEST_F(ShellTest, SoundIsAppliedAtOnceAndAgainWhenTheMuteSwitchChanges) {
  SettingsManager* settings = StartSettings();
  settings->UpdateSoundSettings(true, false);
  EXPECT_TRUE(device.audio->musicMuted());
  EXPECT_FALSE(device.audio->sfxMuted());

  // Something else unmutes the music (a track forced audible); the switch restores it.
  device.audio->SetMusicMuted(false);
  // Nothing is called on the manager here: it notices the switch within 1.1 s and applies the
  // stored settings again.
  device.muteSwitch->muted = true;
  Advance(1.1);
  EXPECT_TRUE(device.audio->musicMuted());

  settings->MuteSoundsTemp();
  EXPECT_TRUE(device.audio->sfxMuted());
  // This goes by the stored settings, not by the switch: the effects return although muted is
  // still true.
  settings->ApplySoundSettings();
  EXPECT_FALSE(device.audio->sfxMuted());
}

TEST_F(ShellTest, TheBackKeyRunsItsActionsOncePerPressAndOnlyOnAndroid) {
  BackButtonManager* back = nullptr;
  std::vector<int> ran;
  Build([&] {
    back = GameObject::Create("BackButtonManager")->AddComponent<BackButtonManager>();
    back->BackButtonActions = {[&] { ran.push_back(1); }, [&] { ran.push_back(2); }};
  });
  Frames(1);
  ui::PressBack();
  // Five frames follow one press, so an action repeated on each frame would show up as extra
  // entries.
  Frames(5);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));

  engine::Application::SetPlatform("LinuxPlayer");
  ui::PressBack();
  Frames(5);
  EXPECT_EQ(ran.size(), 2u);
  // The platform is set through a static call, so it is put back for later tests. A failed EXPECT
  // does not leave the test, so this line is reached either way.
  engine::Application::SetPlatform("Android");
}

// A menu of the queue whose eligibility the test sets.
class QueuedMenu : public Menu {
 public:
  bool eligible = true;
  int opened = 0;
  bool IsEligableToOpen() override { return eligible; }
  // Counts the call, then lets Menu do the opening; the queue test later closes these menus and
  // relies on the base class for that.
  void Open() override {
    ++opened;
    Menu::Open();
  }
};

TEST_F(ShellTest, TheQueueOpensEligibleMenusInListOrderOneClosingAtATime) {
  QueuedMenu *a = nullptr, *b = nullptr, *c = nullptr;
  PriorityMenusDisplayer* queue = nullptr;
  Build([&] {
    a = GameObject::Create("A")->AddComponent<QueuedMenu>();
    b = GameObject::Create("B")->AddComponent<QueuedMenu>();
    c = GameObject::Create("C")->AddComponent<QueuedMenu>();
    a->eligible = false;
    queue = GameObject::Create("Queue")->AddComponent<PriorityMenusDisplayer>();
    // Priority and key change nothing: the list order decides.
    queue->MenuItems = {{9, "a", engine::Ref<Menu>(a), 0},
                        {1, "b", engine::Ref<Menu>(b), 1},
                        {5, "c", engine::Ref<Menu>(c), 0}};
  });
  Advance(2.9);
  EXPECT_EQ(b->opened, 0);
  Advance(0.2);  // 3 s: the queue reaches B, which opens a second later
  // A is not eligible and is passed over, so the index is 1 and not 0.
  EXPECT_EQ(queue->FetchingIndex(), 1);
  EXPECT_EQ(b->opened, 0);
  Advance(1.1);
  EXPECT_EQ(b->opened, 1);
  Advance(5);
  EXPECT_EQ(c->opened, 0) << "C waits while B stays open";
  b->Close();
  Advance(3);
  EXPECT_EQ(c->opened, 1);
  EXPECT_EQ(a->opened, 0);
  c->Close();
  Advance(3);
  // B reopened later by the user does not move the queue again.
  b->Open();
  b->Close();
  Advance(3);
  EXPECT_EQ(c->opened, 1);

  a->eligible = true;
  // A refetch starts again at the head of the list without the 3 s wait: A has no delay and opens
  // within 0.1 s.
  queue->ForceRefetch();
  Advance(0.1);
  EXPECT_EQ(a->opened, 1);
}

TEST_F(ShellTest, AnEmptyQueueSchedulesNothing) {
  PriorityMenusDisplayer* queue = nullptr;
  Build([&] { queue = GameObject::Create("Queue")->AddComponent<PriorityMenusDisplayer>(); });
  Advance(4);
  queue->ForceRefetch();
  EXPECT_EQ(queue->FetchingIndex(), -1);
}

TEST_F(ShellTest, TheOneTimeMessageAnswersOnceAcceptedAndCountsACloseWhenSoSet) {
  OneTimeMessageMenu* message = nullptr;
  Build([&] {
    message = GameObject::Create("Policy")->AddComponent<OneTimeMessageMenu>();
    message->playerPrefsKey = "policy_seen";
  });
  Frames(1);
  std::vector<bool> answers;
  // The callback gets false when the message is closed unaccepted, and true on acceptance or when
  // it was accepted before, so answers lists the outcomes in order.
  auto ask = [&] { message->CheckAndOpenWithDelegate([&](bool ok) { answers.push_back(ok); }); };
  ask();
  EXPECT_TRUE(message->IsOpen);
  message->Close();
  ask();  // not accepted: asked again
  EXPECT_TRUE(message->IsOpen);
  message->SaveMsgSeen();
  ask();  // accepted: answered at once
  EXPECT_EQ(answers, (std::vector<bool>{false, true, true}));

  // 0 makes the message unseen again, and the next ask goes by it. With saveSeenOnClose the close
  // is stored as seen yet still answers false; the ask after it gets true.
  engine::PlayerPrefs::SetInt("policy_seen", 0);
  message->saveSeenOnClose = true;
  answers.clear();
  ask();
  message->Close();
  ask();
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

TEST_F(ShellTest, ForcingALabelPutsItsTermBackAfterItsTextWasOverwritten) {
  services::LocalizationTables tables;
  tables.languages = {{"english", "en", false}};
  tables.terms["en"] = {{"CMN_CLOSE", "Close"}};
  auto localization = std::make_shared<services::Localization>(std::move(tables));
  ASSERT_TRUE(localization->SetCurrentLanguage("english", "en", false));
  // Set before the label is built, because the term needs it to look up its text by the end of the
  // first frame.
  services::Locator::Set<services::ILocalization>(localization);
  ui::Label* label = nullptr;
  ForceI2LocalizeLabel* force = nullptr;
  Build([&] {
    GameObject* g = GameObject::Create("Label");
    label = g->AddComponent<ui::Label>();
    g->AddComponent<services::LocalizationTerm>()->SetTerm("CMN_CLOSE");
    force = g->AddComponent<ForceI2LocalizeLabel>();
  });
  Frames(1);
  EXPECT_EQ(label->text, "Close");
  label->text = "something else";
  force->ForceUPdate();
  EXPECT_EQ(label->text, "Close");
  // Without a term on its object it changes nothing.
  GameObject* bare = GameObject::Create("Bare");
  ui::Label* plain = bare->AddComponent<ui::Label>();
  plain->text = "as it is";
  bare->AddComponent<ForceI2LocalizeLabel>()->ForceUPdate();
  EXPECT_EQ(plain->text, "as it is");
}

TEST_F(ShellTest, TweensOfATaggedObjectPlayForward) {
  ui::TweenPosition* tween = nullptr;
  Build([&] {
    GameObject* g = GameObject::Create("Panel");
    g->SetTag("tag_slide");
    tween = g->AddComponent<ui::TweenPosition>();
    tween->from = {0, 0, 0};
    tween->to = {10, 0, 0};
    tween->duration = 0.5f;
    // Off at first: an enabled tween would reach 10 unaided, and the test would prove nothing
    // about the call.
    tween->SetEnabled(false);
  });
  Frames(1);
  UIHelper::PlayTweensForward("tag_slide");
  UIHelper::PlayTweensForward("tag_nothing");  // logged, nothing else
  Advance(1);
  EXPECT_FLOAT_EQ(tween->transform().localPosition().x, 10);
}

TEST_F(ShellTest, ASpritesPixelsAreCopiedOutOfItsPicture) {
  // A 4 x 3 picture whose pixel (x, y) is {x, y, 7, 255}.
  ui::Texture2D atlas{"atlas", 4, 3, {}};
  // Rows are the outer loop, so pixel (x, y) starts at byte 4 * (4 * y + x); (2, 1) starts at 24.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      atlas.rgba.insert(atlas.rgba.end(), {uint8_t(x), uint8_t(y), 7, 255});
  // Fractions are cut off, not rounded: the rectangle becomes x 1, y 1, width 2, height 2, so
  // columns 1 and 2 of rows 1 and 2 are copied. Rounding would give x 2 and width 3.
  auto icon = UIHelper::ConvertSpriteToTexture2D(atlas, {1.9f, 1.2f, 2.7f, 2});
  ASSERT_EQ(icon->width, 2);
  ASSERT_EQ(icon->height, 2);
  EXPECT_EQ(icon->rgba, (std::vector<uint8_t>{1, 1, 7, 255, 2, 1, 7, 255,  //
                                              1, 2, 7, 255, 2, 2, 7, 255}));
  // A rectangle reaching past the picture is transparent there; huge sizes are bounded.
  auto edge = UIHelper::ConvertSpriteToTexture2D(atlas, {3, 2, 2, 2});
  // Only (3, 2) lies inside the picture; the other three pixels stay 0 in all four bytes.
  EXPECT_EQ(edge->rgba, (std::vector<uint8_t>{3, 2, 7, 255, 0, 0, 0, 0,  //
                                              0, 0, 0, 0, 0, 0, 0, 0}));
  // 1e30 does not fit an int, and casting it is undefined in C++, so the width has to be bounded
  // while it is still a float. The negative height becomes 0, which leaves no pixels whatever the
  // width.
  auto huge = UIHelper::ConvertSpriteToTexture2D(ui::Texture2D{}, {0, 0, 1e30f, -5});
  EXPECT_EQ(huge->height, 0);
  EXPECT_TRUE(huge->rgba.empty());
}

}  // namespace
