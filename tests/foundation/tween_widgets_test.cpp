/*
 * These tests put one tween component on a freshly built game object, start it through a method
 * call, a toggle or an activation, and read back the widget's value. Time passes only where a test
 * calls Advance (seconds) or Frames, so a check between two calls sees the tween exactly as the
 * last one left it. The advances are chosen to fall just before or just after a tween's end;
 * whoever changes a duration must move them too. Build fills the pointers declared outside it, and
 * the rest of the test uses them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "foundation/canvas_alpha_tween.h"
#include "foundation/tween_widgets.h"
#include "support/engine_fixture.h"
#include "ui/controls.h"
#include "ui/mesh.h"
#include "ui/tweener.h"
#include "ui/widget.h"

namespace {

using engine::GameObject;

class TweenWidgetsTest : public testing_support::EngineTest {};

TEST_F(TweenWidgetsTest, SliderTweenEndsOnItsValueAndASecondStartReplacesTheFirst) {
  ui::Slider* slider = nullptr;
  SliderTween* tween = nullptr;
  Build([&] {
    GameObject* g = GameObject::Create("Slider");
    slider = g->AddComponent<ui::Slider>();
    tween = g->AddComponent<SliderTween>();
  });
  tween->_tweenDuration = 0.5f;
  tween->_setValueAtTweenStart = true;
  tween->_startValue = 0.2f;
  tween->_endValue = 0.8f;
  // The first tween would end 0.5 s after this call. The restart comes at 0.25 s, so the first
  // check (0.55 s) lies past the old end but only 0.3 s into the new tween, and a value still
  // below 0.8 shows that the first one no longer drives the slider. At 0.6 s into the second it
  // has arrived.
  tween->TweenSlider();
  EXPECT_FLOAT_EQ(slider->value(), 0.2f);
  Advance(0.25);
  tween->TweenSlider();  // restarts from the start value, one tween only
  Advance(0.3);
  EXPECT_LT(slider->value(), 0.8f);
  Advance(0.3);
  EXPECT_FLOAT_EQ(slider->value(), 0.8f);
  // A finished tween must leave the active list, and the replaced one must not linger there
  // either.
  EXPECT_EQ(ui::tweens::ActiveCount(), 0);
}

TEST_F(TweenWidgetsTest, ToggleLookJumpsToTheOtherStateAndTweensToItsOwn) {
  ui::Toggle* toggle = nullptr;
  ui::Sprite* sprite = nullptr;
  UI_ToggleDoTweener* look = nullptr;
  Build([&] {
    GameObject* g = GameObject::Create("Toggle");
    sprite = g->AddComponent<ui::Sprite>();
    toggle = g->AddComponent<ui::Toggle>();
    look = g->AddComponent<UI_ToggleDoTweener>();
    look->toggle = toggle;
    look->activatedTween.tweenWidth = true;
    look->activatedTween.targetWidth = 200;
    look->activatedTween.tweenDuration = 0.4f;
    look->activatedTween.tweenAlpha = true;
    look->activatedTween.targetAlpha = 1;
    // The off look names a target width but does not switch tweenWidth on. The value still
    // matters: it is where the width starts when the toggle goes on.
    look->deactivatedTween.targetWidth = 120;
    look->deactivatedTween.targetAlpha = 0;
    look->deactivatedTween.tweenAlpha = true;
    look->deactivatedTween.tweenDuration = 0.4f;
  });
  Frames(1);
  EXPECT_EQ(sprite->alpha(), 0);  // the look of the present (off) state, without animation
  EXPECT_EQ(sprite->width, 100);  // the off look does not set the width

  toggle->Set(true);
  // No frame runs between Set and this check, so the jump has to happen inside the toggle's change
  // notification and not in a later update.
  EXPECT_EQ(sprite->width, 120);  // jumped to the other state's target
  // Half of the 0.4 s has passed here, so the width must lie strictly between the 120 it jumped to
  // and the 200 it is heading for; the next advance brings the total to 0.5 s.
  Advance(0.2);
  EXPECT_GT(sprite->width, 120);
  EXPECT_LT(sprite->width, 200);
  Advance(0.3);
  EXPECT_EQ(sprite->width, 200);
  EXPECT_FLOAT_EQ(sprite->alpha(), 1);

  toggle->Set(false);  // the off look animates only the alpha
  Advance(0.5);
  // The off look's target width of 120 must not be applied here, because its width tween is not
  // switched on.
  EXPECT_EQ(sprite->width, 200);
  EXPECT_FLOAT_EQ(sprite->alpha(), 0);
}

TEST_F(TweenWidgetsTest, CanvasFadeUsesTheSeparateDurationOfEachDirection) {
  ui::CanvasGroup* group = nullptr;
  CanvasAlphaTween* fade = nullptr;
  Build([&] {
    GameObject* g = GameObject::Create("Canvas");
    group = g->AddComponent<ui::CanvasGroup>();
    group->alpha = 0;
    fade = g->AddComponent<CanvasAlphaTween>();
    fade->_separteDuration = true;
    fade->_openDuration = 0.5f;
    fade->_closeDuration = 1.0f;
    // The shared duration is a decoy. If it were used in spite of the separate ones, the fade
    // would be over after 0.1 s and the check at 0.3 s would find alpha already at 1.
    fade->_tweenDuration = 0.1f;
  });
  fade->OpenCanvas();
  Advance(0.3);
  EXPECT_LT(group->alpha, 1);
  Advance(0.3);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  fade->CloseCanvas();
  // 0.6 s lies between the opening time of 0.5 s and the closing time of 1 s, so a close that
  // wrongly took the opening time would already be at 0 here.
  Advance(0.6);
  EXPECT_GT(group->alpha, 0);
  Advance(0.5);
  EXPECT_FLOAT_EQ(group->alpha, 0);
}

TEST_F(TweenWidgetsTest, MaterialTweensPlayOnFreshCopiesAndStopWhenInactive) {
  auto base = std::make_shared<ui::Material>();
  base->name = "Shine";
  GameObject* g = nullptr;
  UI_MaterialTweener* tweener = nullptr;
  ui::Sprite* sprite = nullptr;
  Build([&] {
    g = GameObject::Create("Shiny");
    sprite = g->AddComponent<ui::Sprite>();
    tweener = g->AddComponent<UI_MaterialTweener>();
    tweener->_materialAnimation.material = base;
    // The two tweens overlap: the float runs from 0 to 1 s, while the colour waits 0.5 s and then
    // runs for 0.5 s. Both are therefore over at 1 s, and the advance of 1.1 s covers them.
    MaterialTweener first;
    first._materialID = "_Offset";
    first._startValueFloat = 0;
    first._endValueFloat = 2;
    first._tweenDuration = 1;
    first._tweenStartDelay = 0;
    MaterialTweener colour;
    colour._materialID = "_Tint";
    colour._type = TweenType::Color;
    colour._startValueColor = {0, 0, 0, 1};
    colour._endValueColor = {1, 0.5f, 0, 1};
    colour._tweenDuration = 0.5f;
    colour._tweenStartDelay = 0.5f;
    tweener->_materialAnimation._TweenObjects = {first, colour};
  });
  ASSERT_TRUE(sprite->material);
  // Compared by address, since a copy may well be equal to its source in content.
  EXPECT_NE(sprite->material.get(), base.get());
  Advance(1.1);
  EXPECT_FLOAT_EQ(sprite->material->GetFloat("_Offset"), 2);
  EXPECT_FLOAT_EQ(sprite->material->GetColor("_Tint").g, 0.5f);
  EXPECT_TRUE(base->floats.empty());  // the definition's material is never touched

  g->SetActive(false);
  EXPECT_TRUE(tweener->isDisabled);
  g->SetActive(true);  // a new copy, from the start values again
  // Read with no frame in between: the old copy had reached 2, so 0 shows that activation alone
  // brought a new copy at its start value.
  EXPECT_FLOAT_EQ(sprite->material->GetFloat("_Offset"), 0);
  // Switched off while the new tweens have barely begun, so the count below is 0 only if
  // deactivation stops them instead of letting them run out.
  g->SetActive(false);
  Frames(1);
  EXPECT_EQ(ui::tweens::ActiveCount(), 0);
}

TEST_F(TweenWidgetsTest, DisplayShowsForItsTimeAndASecondDisplayRestartsIt) {
  ui::Sprite* sprite = nullptr;
  UI_DisplayAlphaTweener* display = nullptr;
  Build([&] {
    GameObject* g = GameObject::Create("Toast");
    sprite = g->AddComponent<ui::Sprite>();
    sprite->SetAlpha(0);
    display = g->AddComponent<UI_DisplayAlphaTweener>();
    display->tweenDuration = 0.2f;
    display->displayDuration = 1;
  });
  Frames(1);
  display->Display();
  Advance(0.6);
  EXPECT_FLOAT_EQ(sprite->alpha(), 1);
  display->Display();  // shown again: the first fade-out is dropped
  // 1.2 s after the first call but only 0.6 s after the second. The last advance then reaches 1.4
  // s after the second call, enough for 0.2 s of fading in, 1 s of display and 0.2 s of fading out
  // one after the other.
  Advance(0.6);
  EXPECT_FLOAT_EQ(sprite->alpha(), 1);
  Advance(0.8);
  EXPECT_FLOAT_EQ(sprite->alpha(), 0);
}

TEST_F(TweenWidgetsTest, AnimationFrameEventsRunTheirCallbacksInOrder) {
  AnimEventsHandler* handler = nullptr;
  // The callbacks hold this vector by reference, so it has to outlive every CallEvent.
  std::vector<std::string> ran;
  Build([&] {
    handler = GameObject::Create("Anim")->AddComponent<AnimEventsHandler>();
    handler->FrameOfDelegates.push_back(
        {5, {[&] { ran.push_back("a5"); }, [&] { ran.push_back("b5"); }}});
    handler->FrameOfDelegates.push_back({6, {}});
    // One callback can be shared by several frames. Frame 5 also has callbacks of its own, and
    // those run before the shared one.
    handler->DelegateOfFrames.push_back({{5, 9}, [&] { ran.push_back("shared"); }});
  });
  Frames(1);
  struct Case {
    int frame;
    std::vector<std::string> calls;
    const char* log;
  };
  const Case cases[] = {
      {5, {"a5", "b5", "shared"}, nullptr},
      {9, {"shared"}, nullptr},
      {6, {}, "The event key is in the dictionary but has no event delgates! ok? ok!"},
      {7, {}, "There is no event key in the dictionary with this value:7! ok? ok!"},
  };
  for (const Case& c : cases) {
    ran.clear();
    // Cleared for each case, so that a message logged by an earlier frame cannot satisfy a later
    // check.
    ClearLog();
    handler->CallEvent(c.frame);
    EXPECT_EQ(ran, c.calls) << c.frame;
    if (c.log) EXPECT_TRUE(LogContains(c.log)) << c.frame;
  }
}

TEST_F(TweenWidgetsTest, RenderTextureSetterShowsTheLastTextureOfTheSpriteNameOnce) {
  ui::Sprite* sprite = nullptr;
  ui::Texture* texture = nullptr;
  UI_RenderTextureSetter* setter = nullptr;
  auto named = [](const std::string& name) {
    auto t = std::make_shared<ui::Texture2D>();
    t->name = name;
    return t;
  };
  // Two separate textures carry the same name, so the pointer comparison below can tell which of
  // them was picked.
  auto first = named("frame_3"), second = named("frame_3"), other = named("frame_4");
  Build([&] {
    GameObject* g = GameObject::Create("Frame");
    sprite = g->AddComponent<ui::Sprite>();
    sprite->spriteName = "frame_3";
    texture = GameObject::Create("Texture")->AddComponent<ui::Texture>();
    setter = g->AddComponent<UI_RenderTextureSetter>();
    setter->s_displaySprite = sprite;
    setter->t_renderTexture = texture;
    setter->renderTextures = {first, other, second};
  });
  Frames(1);
  EXPECT_EQ(texture->mainTexture, second);
  EXPECT_TRUE(setter->isRenderTextureSet);
  // This name is in the list too, so a second lookup would find a match and replace the texture.
  sprite->spriteName = "frame_4";
  Frames(2);
  EXPECT_EQ(texture->mainTexture, second);  // once set, it does not look again
}

TEST_F(TweenWidgetsTest, HandPointerShowsAfterItsDelayAndALaterCallReplacesIt) {
  ui::Sprite* hand = nullptr;
  UI_HandPointer* pointer = nullptr;
  Build([&] {
    GameObject* g = GameObject::Create("Hand");
    hand = g->AddComponent<ui::Sprite>();
    pointer = g->AddComponent<UI_HandPointer>();
    pointer->wgdt_Parent = hand;
  });
  Frames(1);
  EXPECT_EQ(hand->alpha(), 0);
  pointer->Display(1);
  Advance(0.5);
  pointer->Display(1);
  // 1.2 s after the first call, which would have shown the hand at 1 s, and 0.7 s after the
  // second. The next advance reaches 1.1 s after the second call, past its delay.
  Advance(0.7);
  EXPECT_EQ(hand->alpha(), 0);
  Advance(0.4);
  EXPECT_EQ(hand->alpha(), 1);
}

}  // namespace
