/*
 * Runs tweens and sequences frame by frame and checks animated values and callback counts at exact
 * frames. The numbers rest on 60 frames per second, so a tween of 0.5 s ends on frame 30. Several
 * tests run extra frames after the end to show that nothing fires twice. The callbacks capture
 * local counters by reference, so the frames that fire them must run inside the test body.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/time.h"
#include "support/engine_fixture.h"
#include "ui/tween.h"
#include "ui/widget.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr double kFrame = 1.0 / 60.0;

class TweenTest : public testing_support::EngineTest {
 protected:
  GameObject* Make(const char* name = "Obj") { return GameObject::Create(name); }
};

// One tween of x from 1 towards 3 in 0.5 s; the delay and loops change where and when it ends.
// totalFrames includes the delay: 15 + 30 = 45 for "delayed".
struct LoopCase {
  const char* name;
  float delay;
  int loops;
  ui::LoopType type;
  bool relative;
  float endX;       // x where it ends
  float midX;       // x half way through the first loop (linear)
  int totalFrames;  // frames until it completes
};

class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, EndsExactlyOnTimeAndCompletesOnce) {
  const LoopCase& c = GetParam();
  GameObject* g = Make();
  // Starting at 1 rather than 0 tells a relative end value (1 + 3 = 4) from an absolute one (3).
  g->transform().SetLocalPosition({1, 0, 0});
  int completes = 0, kills = 0;
  ui::Tween t = ui::tweens::LocalMoveX(g->transform(), 3, 0.5f)
                    .SetEase(ui::Ease::Linear)
                    .SetDelay(c.delay)
                    .SetLoops(c.loops, c.type)
                    .SetRelative(c.relative)
                    .OnComplete([&] { ++completes; })
                    .OnKill([&] { ++kills; });
  int delayFrames = static_cast<int>(c.delay * 60 + 0.5);
  Frames(delayFrames + 15);
  EXPECT_NEAR(g->transform().localPosition().x, c.midX, 1e-4) << c.name;
  // Stops one frame before the end: for "delayed" that is 45 - 15 - 15 - 1 = 14 more frames. The
  // next single frame must then finish the tween.
  Frames(c.totalFrames - delayFrames - 15 - 1);
  EXPECT_EQ(completes, 0) << c.name;
  EXPECT_TRUE(t.IsActive());
  Frames(1);
  EXPECT_EQ(g->transform().localPosition().x, c.endX) << c.name;
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(t.IsActive());
  Frames(30);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(g->transform().localPosition().x, c.endX);
}

// Restart replays the same path, yoyo x2 comes back to 1, and incremental adds the distance of 2
// in each loop: 1 to 3, 5 and 7 in 90 frames.
INSTANTIATE_TEST_SUITE_P(
    Cases, TweenLoops,
    ::testing::Values(LoopCase{"once", 0, 1, ui::LoopType::Restart, false, 3, 2, 30},
                      LoopCase{"delayed", 0.25f, 1, ui::LoopType::Restart, false, 3, 2, 45},
                      LoopCase{"relative", 0, 1, ui::LoopType::Restart, true, 4, 2.5f, 30},
                      LoopCase{"restart x2", 0, 2, ui::LoopType::Restart, false, 3, 2, 60},
                      LoopCase{"yoyo x2", 0, 2, ui::LoopType::Yoyo, false, 1, 2, 60},
                      LoopCase{"incremental x3", 0, 3, ui::LoopType::Incremental, false, 7, 2, 90}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "restart x2"
      // becomes "restart_x2".
      std::string n = info.param.name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
  GameObject* a = Make("A");
  GameObject* b = Make("B");
  int completeA = 0, completeB = 0, killA = 0;
  ui::Tween ta = ui::tweens::LocalMoveX(a->transform(), 10, 1)
                     .SetEase(ui::Ease::Linear)
                     .OnComplete([&] { ++completeA; })
                     .OnKill([&] { ++killA; });
  ui::Tween tb =
      ui::tweens::LocalMoveX(b->transform(), 10, 1).SetEase(ui::Ease::Linear).OnComplete([&] {
        ++completeB;
      });
  Frames(30);
  // Stops the tween where it is, halfway at x = 5, and fires OnKill but not OnComplete. Kill(true)
  // instead jumps to the end value and completes.
  ta.Kill();
  tb.Kill(true);
  EXPECT_NEAR(a->transform().localPosition().x, 5, 1e-4);
  EXPECT_EQ(b->transform().localPosition().x, 10);
  EXPECT_EQ(completeA, 0);
  EXPECT_EQ(killA, 1);
  EXPECT_EQ(completeB, 1);
  Frames(60);
  EXPECT_NEAR(a->transform().localPosition().x, 5, 1e-4);
  EXPECT_EQ(completeA, 0);
  EXPECT_EQ(completeB, 1);
  ta.Kill(true);  // a killed tween stays killed
  EXPECT_EQ(completeA, 0);
}

TEST_F(TweenTest, KillByTargetAndDestroyedTarget) {
  GameObject* a = Make("A");
  GameObject* b = Make("B");
  int completes = 0;
  ui::tweens::LocalMoveX(a->transform(), 10, 1).OnComplete([&] { ++completes; });
  ui::tweens::Scale(a->transform(), 2, 1).OnComplete([&] { ++completes; });
  ui::Tween tb = ui::tweens::LocalMoveX(b->transform(), 10, 1).OnComplete([&] { ++completes; });
  EXPECT_EQ(ui::tweens::TweensOf(a), 2);
  // Finishes both tweens of a and returns how many it killed. They were made on the transform but
  // are found through the game object; b's tween is untouched.
  EXPECT_EQ(ui::tweens::Kill(a, true), 2);
  EXPECT_EQ(a->transform().localScale(), Vector3(2, 2, 2));
  EXPECT_EQ(completes, 2);
  ui::Material mat;
  ui::tweens::To([&] { return mat.GetFloat("_Glow"); }, [&](float v) { mat.SetFloat("_Glow", v); },
                 1, 1)
      .SetId("glow");
  Frames(1);
  EXPECT_EQ(ui::tweens::KillById("glow", true), 1);
  EXPECT_EQ(mat.GetFloat("_Glow"), 1);
  // A destroyed target ends its tween without completing it, so completes stays at 2.
  engine::Object::Destroy(b);
  Frames(90);
  EXPECT_FALSE(tb.IsActive());
  EXPECT_EQ(completes, 2);
}

TEST_F(TweenTest, AutoKillOffKeepsTheTweenForReplayBackwards) {
  GameObject* g = Make();
  int completes = 0, rewinds = 0;
  // With auto-kill off the tween outlives its completion; otherwise t would be inactive and there
  // would be nothing left to play backwards.
  ui::Tween t = ui::tweens::LocalMoveX(g->transform(), 4, 0.25f)
                    .SetEase(ui::Ease::InOutQuad)
                    .SetAutoKill(false)
                    .OnComplete([&] { ++completes; })
                    .OnRewind([&] { ++rewinds; });
  Frames(15);
  EXPECT_EQ(g->transform().localPosition().x, 4);
  EXPECT_TRUE(t.IsActive());
  EXPECT_TRUE(t.IsComplete());
  t.PlayBackwards();
  // One frame short of the full 15, so the start is not reached and OnRewind has not fired.
  Frames(14);
  EXPECT_GT(g->transform().localPosition().x, 0);
  EXPECT_EQ(rewinds, 0);
  Frames(1);
  EXPECT_EQ(g->transform().localPosition().x, 0);
  EXPECT_EQ(rewinds, 1);
  t.PlayForward();
  Frames(15);
  EXPECT_EQ(g->transform().localPosition().x, 4);
  EXPECT_EQ(completes, 2);
  t.Restart();
  EXPECT_EQ(g->transform().localPosition().x, 0);
  Frames(15);
  EXPECT_EQ(completes, 3);
}

TEST_F(TweenTest, FadeAndFromAndTimeScale) {
  GameObject* g = Make();
  auto* group = g->AddComponent<ui::CanvasGroup>();
  auto* label = g->AddComponent<ui::Label>();
  group->alpha = 0.2f;
  ui::tweens::Fade(*group, 1, 0.5f).SetEase(ui::Ease::OutQuad);
  label->SetAlpha(1);
  ui::tweens::Fade(*label, 0, 0.5f).From();  // jumps to 0 now, back to 1
  EXPECT_EQ(label->alpha(), 0);
  // Tweens on scaled time now need 60 frames for 0.5 s; the one with SetUpdate(true) still ends
  // after 30.
  engine::Time::SetTimeScale(0.5f);
  auto* sprite = g->AddComponent<ui::Sprite>();
  ui::tweens::FillAmount(*sprite, 0, 0.5f).SetUpdate(true);  // unscaled
  Frames(30);
  EXPECT_EQ(sprite->fillAmount(), 0);
  EXPECT_LT(group->alpha, 1);  // scaled time: half way
  Frames(30);
  EXPECT_EQ(group->alpha, 1);
  EXPECT_EQ(label->alpha(), 1);
}

TEST_F(TweenTest, SequenceRunsItsTimelineAndCallbacksOnce) {
  GameObject* g = Make();
  std::vector<std::string> log;
  auto at = [&](const char* what) {
    log.push_back(std::string(what) + "@" + std::to_string(engine::Time::frameCount()));
  };
  ui::Sequence s = ui::tweens::NewSequence();
  // The X move runs from 0 to 0.5 s with the scale beside it, "moved" fires at 0.5, the interval
  // lasts until 0.75 and the Y move until 1.25. That puts "moved" on frame 30 and the end on frame
  // 75. InsertCallback takes a time on the timeline, so 0.1 s falls on frame 6 although it is
  // chained last.
  s.AppendCallback([&] { at("begin"); })
      .Append(ui::tweens::LocalMoveX(g->transform(), 2, 0.5f).SetEase(ui::Ease::Linear))
      .Join(ui::tweens::Scale(g->transform(), 3, 0.25f).SetEase(ui::Ease::Linear))
      .AppendCallback([&] { at("moved"); })
      .AppendInterval(0.25f)
      .Append(
          ui::tweens::LocalMoveY(g->transform(), 5, 0.5f).SetEase(ui::Ease::Linear).OnComplete([&] {
            at("upDone");
          }))
      .InsertCallback(0.1f, [&] { at("inserted"); });
  s.OnComplete([&] { at("complete"); });
  EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
  Frames(15);
  EXPECT_EQ(g->transform().localScale(), Vector3(3, 3, 3));
  EXPECT_NEAR(g->transform().localPosition().x, 1, 1e-4);
  Frames(15);
  EXPECT_EQ(g->transform().localPosition().x, 2);
  EXPECT_EQ(g->transform().localPosition().y, 0);
  Frames(45);
  EXPECT_EQ(g->transform().localPosition().y, 5);
  // Frames past the end would show a callback firing a second time. On frame 75 the child's
  // OnComplete comes before the sequence's.
  Frames(30);
  std::vector<std::string> expected{"begin@1", "inserted@6", "moved@30", "upDone@75",
                                    "complete@75"};
  EXPECT_EQ(log, expected);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, LoopingSequenceResetsItsChildrenEachLoop) {
  GameObject* g = Make();
  int ticks = 0, steps = 0, completes = 0;
  ui::Sequence s = ui::tweens::NewSequence();
  s.Append(ui::tweens::LocalMoveX(g->transform(), 1, 0.25f).SetEase(ui::Ease::Linear))
      .AppendCallback([&] { ++ticks; });
  s.SetLoops(3).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
  Frames(15);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(g->transform().localPosition().x, 1);
  // Frame 16 is one frame into loop 2, so x is about 1/15; the child tween must have been put back
  // to its start.
  Frames(1);
  EXPECT_LT(g->transform().localPosition().x, 0.1f);  // back at the start of loop 2
  Frames(29);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(g->transform().localPosition().x, 1);
}

TEST_F(TweenTest, KillingASequenceMidwayStopsItsChildren) {
  GameObject* g = Make();
  int callbacks = 0;
  ui::Sequence s = ui::tweens::NewSequence();
  s.Append(ui::tweens::LocalMoveX(g->transform(), 1, 0.5f).SetEase(ui::Ease::Linear))
      .AppendCallback([&] { ++callbacks; })
      .Append(ui::tweens::LocalMoveX(g->transform(), 5, 0.5f));
  Frames(15);
  s.Kill();
  float x = g->transform().localPosition().x;
  Frames(60);
  EXPECT_EQ(g->transform().localPosition().x, x);
  EXPECT_EQ(callbacks, 0);
  ui::Sequence s2 = ui::tweens::NewSequence();
  s2.Append(ui::tweens::LocalMoveX(g->transform(), 1, 0.5f))
      .AppendCallback([&] { ++callbacks; })
      .Append(ui::tweens::LocalMoveX(g->transform(), 5, 0.5f));
  Frames(1);
  // Runs the rest of the timeline at once: the callback fires once and the second move leaves x at
  // 5.
  s2.Kill(true);
  EXPECT_EQ(g->transform().localPosition().x, 5);
  EXPECT_EQ(callbacks, 1);
}

TEST_F(TweenTest, CurvesAndEasesHitTheirEnds) {
  // Walks the enum by number, so the values from Linear to InOutBounce must be contiguous.
  for (int e = static_cast<int>(ui::Ease::Linear); e <= static_cast<int>(ui::Ease::InOutBounce);
       ++e) {
    EXPECT_EQ(ui::EaseValue(static_cast<ui::Ease>(e), 0), 0) << e;
    EXPECT_EQ(ui::EaseValue(static_cast<ui::Ease>(e), 1), 1) << e;
  }
  ui::AnimationCurve curve = ui::AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_EQ(curve.Evaluate(0.5f), 0.5f);
  EXPECT_LT(curve.Evaluate(0.25f), 0.25f);  // flat tangents: slow start
  // The curve rises to 1 at half time and returns to 0, so the tween reaches 8 at frame 30 and
  // finishes at its start, x = 0, not at the end value.
  ui::AnimationCurve punch({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
  GameObject* g = Make();
  ui::tweens::LocalMoveX(g->transform(), 8, 1).SetEase(punch);
  Frames(30);
  EXPECT_NEAR(g->transform().localPosition().x, 8, 1e-4);
  Frames(30);
  EXPECT_EQ(g->transform().localPosition().x, 0);
}

}  // namespace
