/*
 * Steps tweens frame by frame and checks the value they write, when they finish and which way they
 * run. A 0.5 second tween ends on its 30th frame, so a frame stands for 1/60 second and the frame
 * counts below come from durations. Most tests take a switched-off tween from the fixture, set its
 * ends, play it, and read both the driven component and the shared count of finish callbacks.
 */
#include <gtest/gtest.h>

#include "engine/time.h"
#include "support/engine_fixture.h"
#include "ui/tweener.h"
#include "ui/widget.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class TweenerTest : public testing_support::EngineTest {
 protected:
  // An idle tween on a fresh object, as a builder leaves one.
  template <class T>
  T* Idle(GameObject*& g, float duration = 0.5f) {
    g = GameObject::Create("Tweened");
    T* t = g->AddComponent<T>();
    // Switched off before a frame runs, so nothing moves until the test has set both ends and
    // calls a play method.
    t->SetEnabled(false);
    t->duration = duration;
    t->onFinished->Add([this] { ++finished; });
    return t;
  }
  int finished = 0;
};

TEST_F(TweenerTest, ForwardAndReverseLandOnTheEndsAndFinishOncePerPlay) {
  GameObject* g;
  auto* t = Idle<ui::TweenPosition>(g);
  t->from = {0, 0, 0};
  t->to = {0.3f, 0.7f, 0};
  t->PlayForward();
  Frames(29);
  EXPECT_NE(g->transform().localPosition(), t->to);
  EXPECT_EQ(finished, 0);
  Frames(1);
  // Compared exactly: the last frame must write the end value itself, not an interpolation that
  // rounds close to it.
  EXPECT_EQ(g->transform().localPosition(), t->to);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(t->enabled());
  Frames(30);
  EXPECT_EQ(finished, 1);

  t->PlayReverse();
  Frames(15);
  EXPECT_NEAR(g->transform().localPosition().y, 0.35f, 1e-4);
  Frames(15);
  EXPECT_EQ(g->transform().localPosition(), t->from);
  EXPECT_EQ(finished, 2);
}

TEST_F(TweenerTest, DelayRestartsWithEachPlayAndResetShowsTheStart) {
  GameObject* g;
  auto* t = Idle<ui::TweenAlpha>(g, 0.25f);
  auto* w = g->AddComponent<ui::Sprite>();
  t->from = 0;
  t->to = 1;
  t->delay = 0.5f;
  // 0.4 is neither end of the tween, so a write during the delay would show.
  w->SetAlpha(0.4f);
  t->PlayForward();
  Frames(29);
  EXPECT_EQ(w->alpha(), 0.4f);  // still waiting
  Frames(1);
  EXPECT_EQ(w->alpha(), 0);  // the delay is over: at the start
  Frames(15);
  EXPECT_EQ(w->alpha(), 1);
  EXPECT_EQ(finished, 1);
  t->ResetToBeginning();
  EXPECT_EQ(w->alpha(), 0);
  t->PlayForward();
  // The delay counts again: 30 frames of waiting and 15 of fading make 45, so frame 44 is still
  // unfinished.
  Frames(44);
  EXPECT_EQ(finished, 1);
  Frames(1);
  EXPECT_EQ(finished, 2);
}

TEST_F(TweenerTest, LoopStylesNeverFinish) {
  GameObject* g;
  auto* t = Idle<ui::TweenScale>(g, 0.5f);
  t->from = {1, 1, 1};
  t->to = {2, 2, 2};
  t->style = ui::Tweener::Style::PingPong;
  t->PlayForward();
  Frames(45);  // out and a half way back
  EXPECT_NEAR(g->transform().localScale().x, 1.5f, 1e-4);
  EXPECT_FALSE(t->isForward());
  Frames(15);
  EXPECT_NEAR(g->transform().localScale().x, 1, 1e-4);
  Frames(120);
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(t->enabled());
  t->style = ui::Tweener::Style::Loop;
  t->ResetToBeginning();
  t->PlayForward();
  // A pass takes 30 frames, so 36 is one pass and 6 frames: 1 + 6/30 = 1.2. Going back and forth
  // would give 1.8.
  Frames(36);
  EXPECT_NEAR(g->transform().localScale().x, 1.2f, 1e-4);
}

TEST_F(TweenerTest, FinishedCallbackCanReplayAndTimeScaleIsIgnored) {
  GameObject* g;
  auto* t = Idle<ui::TweenColor>(g, 0.25f);
  auto* w = g->AddComponent<ui::Label>();
  t->from = engine::Color::white();
  t->to = engine::Color::red();
  int reversed = 0;
  t->onFinished->Add([&] {
    EXPECT_EQ(ui::Tweener::current(), t);
    // The replay finishes too and calls this again; the direction check stops it from restarting
    // without end.
    if (t->isForward()) {
      ++reversed;
      t->PlayReverse();
    }
  });
  // At scale 0 scaled time stands still, so any progress below must come from unscaled time.
  engine::Time::SetTimeScale(0);
  t->PlayForward();
  Frames(15);
  EXPECT_EQ(w->color, engine::Color::red());
  Frames(15);
  EXPECT_EQ(w->color, engine::Color::white());
  EXPECT_EQ(reversed, 1);
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(ui::Tweener::current(), nullptr);
}

TEST_F(TweenerTest, BeginMakesAndPlaysATweenFromThePresentValue) {
  GameObject* g = GameObject::Create("Panel");
  auto* p = g->AddComponent<ui::Panel>();
  p->alpha = 0.5f;
  auto* t = ui::TweenAlpha::Begin(*g, 0.5f, 0);
  Frames(15);
  EXPECT_NEAR(p->alpha, 0.25f, 1e-4);
  Frames(15);
  EXPECT_EQ(p->alpha, 0);
  EXPECT_EQ(ui::TweenAlpha::Begin(*g, 0.1f, 1), t);  // reused
}

TEST_F(TweenerTest, TransformTweenFollowsTwoPoses) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  a->transform().SetPosition({-1, 0, 0});
  b->transform().SetPosition({3, 2, 0});
  b->transform().SetLocalScale({2, 2, 2});
  b->transform().SetLocalEulerAngles({0, 0, 90});
  GameObject* g;
  auto* t = Idle<ui::TweenTransform>(g, 0.5f);
  t->from = &a->transform();
  t->to = &b->transform();
  t->PlayForward();
  // Halfway between x = -1 and x = 3 is 1.
  Frames(15);
  EXPECT_NEAR(g->transform().position().x, 1, 1e-4);
  Frames(15);
  EXPECT_EQ(g->transform().position(), b->transform().position());
  EXPECT_EQ(g->transform().localScale(), Vector3(2, 2, 2));
  EXPECT_NEAR(g->transform().eulerAngles().z, 90, 1e-3);
}

}  // namespace
