/*
 * These tests check how widgets take their size, anchors or scale from something else: a picture,
 * a label, child items, the device, the camera or a frame index. Most are tables of cases, each
 * with the inputs and the exact whole-pixel result. The picture and camera tests build new objects
 * for every case and destroy them before the next. Some resizers are called directly, others act
 * during a frame, during Build or on an event, and the calls before each check show which applies.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "foundation/widget_resizers.h"
#include "social/profile/ui_frame.h"
#include "support/engine_fixture.h"
#include "ui/input.h"
#include "ui/widget.h"

namespace {

using engine::GameObject;

class WidgetResizersTest : public testing_support::EngineTest {
 protected:
  // A texture widget showing a picture of w x h with the resizer of type R on it.
  template <class R>
  R* Picture(int w, int h, ui::Texture** out) {
    // The size goes to the picture and not to the widget, whose own dimensions the caller sets
    // where they matter. The resizer is returned with its fields at their defaults, so a caller
    // must fill them before it runs the first frame.
    R* resizer = nullptr;
    Build([&] {
      GameObject* g = GameObject::Create("Picture");
      auto* texture = g->AddComponent<ui::Texture>();
      texture->mainTexture = std::make_shared<ui::Texture2D>();
      texture->mainTexture->width = w;
      texture->mainTexture->height = h;
      resizer = g->AddComponent<R>();
      *out = texture;
    });
    return resizer;
  }
};

TEST_F(WidgetResizersTest, RoundingGoesHalfToEven) {
  // Ties go to the even neighbour, on both sides of zero: 62.5 gives 62 but 63.5 gives 64.
  // std::round would give 63 for the first and -1 for -0.5. The 62.4 and 62.6 cases check that
  // values off the tie still go to the nearest.
  const std::pair<double, int> cases[] = {{62.5, 62}, {63.5, 64}, {62.4, 62}, {62.6, 63},
                                          {0.5, 0},   {1.5, 2},   {-0.5, 0},  {-1.5, -2}};
  for (const auto& [value, rounded] : cases) EXPECT_EQ(RoundHalfToEven(value), rounded) << value;
}

TEST_F(WidgetResizersTest, PicturesFitTheirGivenSideKeepingTheirProportions) {
  struct Case {
    int picW, picH;
    int height, width;
    bool preserve;
    int outW, outH;
  };
  // A side of 0 means "not given" and is worked out from the picture: 300x200 at height 100 gives
  // 300 * 100 / 200 = 150. The 125 and 127 wide pictures land exactly on a half (125 * 100 / 200 =
  // 62.5 and 127 * 8 / 16 = 63.5) to pin the rounding used.
  const Case cases[] = {
      {300, 200, 100, 0, true, 150, 100},    // height given
      {300, 200, 0, 120, true, 120, 80},     // width given
      {125, 200, 100, 0, true, 62, 100},     // 62.5 -> 62
      {127, 16, 8, 0, true, 64, 8},          // 63.5 -> 64
      {300, 200, 100, 120, true, 300, 200},  // both given: nothing beyond the picture
      {300, 200, 50, 70, false, 70, 50},     // proportions off: the sizes as given
  };
  for (const Case& c : cases) {
    ui::Texture* texture = nullptr;
    auto* resizer = Picture<UI_WidgetResizer>(c.picW, c.picH, &texture);
    // The widget starts at the picture's own size, which is also the result expected when both
    // sides are given and proportions are kept.
    texture->SetDimensions(c.picW, c.picH);
    resizer->height = c.height;
    resizer->width = c.width;
    resizer->preserveAspectRatio = c.preserve;
    Frames(1);
    resizer->ResizeSprite();
    EXPECT_EQ(texture->width, c.outW) << c.picW << "x" << c.picH;
    EXPECT_EQ(texture->height, c.outH) << c.picW << "x" << c.picH;
    engine::Object::Destroy(&texture->gameObject());
    Frames(1);
  }
}

TEST_F(WidgetResizersTest, OrientationResizerUsesItsOwnSizesForTallAndWidePictures) {
  struct Case {
    int picW, picH;
    int height, width, portraitHeight, portraitWidth, landscapeMaxWidth;
    int outW, outH;
  };
  // Tall: 200 * 200 / 300 = 133.3, so 133. Capped: height 100 would make the width 400, so it is
  // cut to 300 and the height follows as 300 * 100 / 400 = 75. In the last row the portrait height
  // of 200 is set but not used, since it would give 100x200; the portrait width of 90 decides and
  // the height becomes 90 * 400 / 200 = 180.
  const Case cases[] = {
      {200, 300, 100, 0, 200, 0, 0, 133, 200},   // tall: the portrait height
      {400, 100, 100, 0, 200, 0, 300, 300, 75},  // wide: capped
      {400, 100, 100, 0, 200, 0, 0, 400, 100},   // no cap
      {300, 200, 0, 150, 200, 90, 0, 150, 100},  // wide, width given
      {200, 400, 0, 150, 200, 90, 0, 90, 180},   // tall, the portrait width
  };
  for (const Case& c : cases) {
    ui::Texture* texture = nullptr;
    auto* resizer = Picture<UI_OrientationWidgetResizer>(c.picW, c.picH, &texture);
    resizer->height = c.height;
    resizer->width = c.width;
    resizer->portraitHeight = c.portraitHeight;
    resizer->portraitWidth = c.portraitWidth;
    resizer->landscapeMaxWidth = c.landscapeMaxWidth;
    Frames(2);  // fitted by the frame loop, once
    EXPECT_EQ(texture->width, c.outW) << c.picW << "x" << c.picH;
    EXPECT_EQ(texture->height, c.outH) << c.picW << "x" << c.picH;
    engine::Object::Destroy(&texture->gameObject());
    Frames(1);
  }
}

TEST_F(WidgetResizersTest, BoxesFollowTheirLabelAndBarsTheirItems) {
  ui::Sprite* box = nullptr;
  ui::Label* label = nullptr;
  ui::Sprite* bar = nullptr;
  std::vector<ui::Sprite*> items;
  Build([&] {
    GameObject* g = GameObject::Create("Box");
    box = g->AddComponent<ui::Sprite>();
    label = GameObject::Create("Label", &g->transform())->AddComponent<ui::Label>();
    auto* sizer = g->AddComponent<UI_MinmumHeightSizer>();
    sizer->label = label;
    sizer->minHeight = 120;
    sizer->topMargin = 10;
    sizer->BottomMargin = 15;
    GameObject* b = GameObject::Create("Bar");
    bar = b->AddComponent<ui::Sprite>();
    auto* objects = b->AddComponent<UI_WidgetObjectsResizer>();
    objects->padding = 12;
    // The widths add up to 125, and the padding of 12 is added once for the whole bar, not once
    // per item.
    for (int w : {40, 60, 25}) {
      GameObject* item = GameObject::Create("Item", &b->transform());
      auto* s = item->AddComponent<ui::Sprite>();
      s->width = w;
      items.push_back(s);
      objects->widgetObjects.emplace_back(s);
    }
  });
  items[2]->gameObject().SetActive(false);  // inactive items count too
  // With the margins this makes 50 + 10 + 15 = 75, below the minimum, so 120 holds. A label of 200
  // makes 225 and passes it.
  label->height = 50;
  Frames(1);
  EXPECT_EQ(box->height, 120);
  label->height = 200;
  Frames(1);
  EXPECT_EQ(box->height, 225);
  EXPECT_EQ(bar->width, 12 + 40 + 60 + 25);
}

TEST_F(WidgetResizersTest, AnchorsMoveOnlyForListedModelsInListedOrientations) {
  AnchoringSettings::deviceModel() = "Phone X1";
  ui::Sprite* widget = nullptr;
  UI_OverriteAnchoring* anchoring = nullptr;
  Build([&] {
    GameObject* g = GameObject::Create("Anchored");
    widget = g->AddComponent<ui::Sprite>();
    anchoring = g->AddComponent<UI_OverriteAnchoring>();
    anchoring->wdgtAnchored = widget;
    // This entry comes first and is for another model, so a component that simply took the first
    // entry would end up with 99 and not 40.
    CustomPosPerDevice other;
    other.DeviceModels = {"Tablet"};
    other.Left = {0, 99};
    CustomPosPerDevice mine;
    mine.DeviceModels = {"Phone X0", "Phone X1"};
    // A pair holds two positions: the second applies in the listed orientations, the first in the
    // others. The landscape screen below therefore gives 40, and the portrait one brings the
    // anchor back to 10.
    mine.Left = {10, 40};
    mine.Top = {5, 5};
    mine.orientations = {ScreenOrientation::LandscapeLeft};
    anchoring->CustomPoses = {other, mine};
  });
  ui::Screen::SetResolution(1920, 1080);
  Frames(1);
  EXPECT_EQ(anchoring->_customPos, 1);
  EXPECT_TRUE(widget->leftAnchor.set);
  EXPECT_EQ(widget->leftAnchor.absolute, 40);
  EXPECT_FALSE(widget->topAnchor.set);  // equal pair: untouched
  ui::Screen::SetResolution(1080, 1920);
  Frames(1);
  EXPECT_EQ(widget->leftAnchor.absolute, 10);

  AnchoringSettings::deviceModel() = "Unknown";
  ui::Sprite* untouched = nullptr;
  Build([&] {
    GameObject* g = GameObject::Create("Other");
    untouched = g->AddComponent<ui::Sprite>();
    auto* a = g->AddComponent<UI_OverriteAnchoring>();
    a->wdgtAnchored = untouched;
    CustomPosPerDevice mine;
    mine.DeviceModels = {"Phone X1"};
    mine.Left = {10, 40};
    // The screen is still 1080x1920 and this orientation is listed, so the unknown model is the
    // only thing that rules the entry out.
    mine.orientations = {ScreenOrientation::Portrait};
    a->CustomPoses = {mine};
  });
  Frames(2);
  EXPECT_EQ(untouched->GetComponent<UI_OverriteAnchoring>(), nullptr);  // removed itself
  EXPECT_FALSE(untouched->leftAnchor.set);
}

TEST_F(WidgetResizersTest, ObjectScaleFollowsTheCameraShape) {
  struct Case {
    int w, h;
    float scale;
  };
  const Case cases[] = {{1400, 1000, 0.001387925f}, {1500, 1000, 1.0f}, {2220, 1000, 0.001851852f}};
  for (const Case& c : cases) {
    // Set before Build, because the scale is checked as soon as Build returns, with no frame in
    // between. The camera is likewise created and tagged ahead of the object that is scaled by it.
    ui::Screen::SetResolution(c.w, c.h);
    GameObject* scaled = nullptr;
    Build([&] {
      GameObject* cam = GameObject::Create("Camera");
      cam->SetTag("MainCamera");
      cam->AddComponent<ui::Camera>();
      scaled = GameObject::Create("Scaled");
      scaled->AddComponent<Utilities::UI::AnchorObjectResizer>();
    });
    EXPECT_FLOAT_EQ(scaled->transform().localScale().y, c.scale) << c.w;
    engine::Object::Destroy(scaled);
    // The camera goes as well, so that the next case does not have two objects with the same tag.
    engine::Object::Destroy(GameObject::FindWithTag("MainCamera"));
    Frames(1);
  }
}

TEST_F(WidgetResizersTest, FrameSizesCoverMissingAndOutOfRangeIndexes) {
  UI_Frame* frame = nullptr;
  ui::Sprite* widget = nullptr;
  Build([&] {
    GameObject* g = GameObject::Create("Frame");
    widget = g->AddComponent<ui::Sprite>();
    frame = g->AddComponent<UI_Frame>();
    auto* sizes = g->AddComponent<Utilities::UI::UI_ResizeOnFrame>();
    sizes->uiFrame = frame;
    // Fractions are cut off, not rounded: 100.9 becomes 100.
    sizes->resizeValuesPerFrameIndx = {{100.9f, 110.2f}, {130, 140}};
  });
  Frames(1);
  // An index below the range takes the first size and one above it the last. Index 0 comes at the
  // end, when the widget is 130x140, so its check passes only if the size really changes back.
  const std::pair<int, std::pair<int, int>> cases[] = {
      {-1, {100, 110}}, {1, {130, 140}}, {7, {130, 140}}, {0, {100, 110}}};
  for (const auto& [index, size] : cases) {
    // The size is read right after the event without a frame, so the listener must resize at once.
    frame->OnSpriteUpdated.Invoke(index);
    EXPECT_EQ(widget->width, size.first) << index;
    EXPECT_EQ(widget->height, size.second) << index;
  }
}

}  // namespace
