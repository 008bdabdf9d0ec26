/*
 * Drives the loading bar animator, the looping sprite fill and the self-closing logo on simulated
 * time and compares their values with steps worked out by hand. The fixture puts the slider and
 * its animator on one object and the splash events on another, and counts both completion events,
 * so a test can tell one announcement from several. Checks build on the time already spent, so
 * changing one Advance shifts those after it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/splash_events_holder.h"
#include "foundation/tween_filled_scale.h"
#include "foundation/ui_game_logo.h"
#include "foundation/ui_progress_bar_fill_animator.h"
#include "support/engine_fixture.h"
#include "ui/animator.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace {

using engine::GameObject;

class ProgressWidgetsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    Build([&] {
      GameObject* g = GameObject::Create("Splash");
      splash = g->AddComponent<SplashEventsHolder>();
      GameObject* b = GameObject::Create("Bar");
      slider = b->AddComponent<ui::Slider>();
      fill = b->AddComponent<UI_ProgressBarFillAnimator>();
      fill->pb_progressBar = slider;
    });
    fill->OnLoadingAmountFinished.AddListener([this] { ++finished; });
    splash->OnLoadingBarCompleted.AddListener([this] { ++barCompleted; });
  }
  SplashEventsHolder* splash = nullptr;
  ui::Slider* slider = nullptr;
  UI_ProgressBarFillAnimator* fill = nullptr;
  int finished = 0, barCompleted = 0;
};

TEST_F(ProgressWidgetsTest, LogoBarStepsToItsTargetInAboutItsTotalTime) {
  fill->StartLoadingFillAmount(50);
  EXPECT_NEAR(slider->value(), 0.5f / 30, 1e-5);  // the first step runs at once
  Advance(1);
  // Steps come 0.1 s apart: ten in this second and the one at the call make eleven.
  EXPECT_NEAR(slider->value(), 11 * 0.5f / 30, 1e-4);
  Advance(2.1);
  EXPECT_GE(slider->value(), 0.5f);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(fill->IsInvoking("UpdateFillAmount"));
}

TEST_F(ProgressWidgetsTest, LaterTargetKeepsTheRunningStep) {
  fill->StartLoadingFillAmount(30);
  Advance(0.35);
  fill->StartLoadingFillAmount(80);
  Advance(5);
  // With the old step of 0.3 / 30 = 0.01 the bar would stand near 0.54 by now, so the step size
  // follows the new target. Passing 0.3 on the way announces nothing, hence one finish.
  EXPECT_GE(slider->value(), 0.8f);
  EXPECT_LT(slider->value(), 0.8f + 0.8f / 30 + 1e-4f);  // stopped at its first step past 0.8
  EXPECT_EQ(finished, 1);

  fill->StartLoadingFillAmount(150);  // capped at a full bar
  EXPECT_FLOAT_EQ(fill->_newValue, 1.0f);
}

TEST_F(ProgressWidgetsTest, JumpToEndFillsAndAnnouncesTheEnd) {
  fill->JumpToEnd(true);
  EXPECT_EQ(slider->value(), 1);
  EXPECT_EQ(barCompleted, 1);
  fill->CacheNewValue(3, 4);
  EXPECT_FLOAT_EQ(fill->_newValue, 0.75f);
}

TEST_F(ProgressWidgetsTest, LoopingFillRestartsAfterItIsFull) {
  ui::Sprite* sprite = nullptr;
  TweenFilledScale* loop = nullptr;
  Build([&] {
    GameObject* g = GameObject::Create("Spinner");
    sprite = g->AddComponent<ui::Sprite>();
    sprite->SetFillAmount(0);
    loop = g->AddComponent<TweenFilledScale>();
  });
  const float step = 0.1f / 1.5f;
  EXPECT_NEAR(sprite->fillAmount(), step, 1e-5);
  Advance(0.1);
  EXPECT_NEAR(sprite->fillAmount(), 2 * step, 1e-5);
  // 15 steps reach 1.0; the next restarts from 0 and adds one step.
  std::vector<float> seen;
  for (int i = 0; i < 15; ++i) {
    Advance(0.1);
    seen.push_back(sprite->fillAmount());
  }
  // Build took step 1 and the Advance before the loop step 2, so seen[i] holds step i + 3:
  // seen[12] is step 15, a full sprite, and seen[13] is the first step of the next round.
  EXPECT_FLOAT_EQ(seen[12], 1.0f);
  EXPECT_NEAR(seen[13], step, 1e-5);
  loop->gameObject().SetActive(false);
  const float stopped = sprite->fillAmount();
  Advance(1);
  EXPECT_EQ(sprite->fillAmount(), stopped);
}

TEST_F(ProgressWidgetsTest, LogoClosesItselfWhenItsAnimationAllows) {
  UI_GameLogo* logo = nullptr;
  Build([&] {
    GameObject* g = GameObject::Create("Logo");
    logo = g->AddComponent<UI_GameLogo>();
  });
  // The reference turns false once the logo is destroyed, where the raw pointer would dangle.
  engine::Ref<UI_GameLogo> alive(logo);
  Frames(1);
  logo->OnAnimationCanClose.Invoke();
  Advance(1.0);
  EXPECT_TRUE(alive);
  Advance(0.15);
  EXPECT_FALSE(alive);
}

}  // namespace
