/*
 * Keeps widget sizes, anchors and scales in step with pictures, labels, neighbouring items, screen
 * shape and device model. The picture resizers compare the widget's present aspect ratio with the
 * one they last stored and fit again only on a difference, while the height, row and anchoring
 * components work out their result every frame. The scale for special screen shapes is set once in
 * Awake, and the frame resizer acts when its UI_Frame reports a new index.
 */
#include "foundation/widget_resizers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>

#include "social/profile/ui_frame.h"
#include "ui/atlas.h"
#include "ui/input.h"
#include "ui/widget.h"

int32_t RoundHalfToEven(double value) {
  const double floor = std::floor(value);
  const double diff = value - floor;
  double r = floor;
  // An exact half goes up only from an odd floor: -2.5 has floor -3 and becomes -2.
  if (diff > 0.5 || (diff == 0.5 && std::fmod(floor, 2.0) != 0)) r = floor + 1;
  // Casting a double outside the int32 range is undefined, so the result is held at the limits
  // first.
  if (r > 2147483647.0) return 2147483647;
  if (r < -2147483648.0) return -2147483647 - 1;
  return static_cast<int32_t>(r);
}

// ---- UI_WidgetResizer

void UI_WidgetResizer::Start() {
  if (!widget) widget = engine::Ref<ui::Widget>(GetComponent<ui::Widget>());
}

float UI_WidgetResizer::AspectOf(const ui::Widget& w) {
  return w.height != 0 ? static_cast<float>(w.width) / static_cast<float>(w.height) : 0.0f;
}

void UI_WidgetResizer::Update() {
  if (widget && currentAspectRatio != AspectOf(*widget)) ResizeSprite();
}

// Leaves the widget at the native size, so callers must set the final size afterwards. Reads
// widget unchecked; ResizeSprite tests it before. With no picture found, the widget's present size
// gives the ratio.
float UI_WidgetResizer::MakeNativeSize() {
  ui::Widget& w = *widget;
  if (auto* texture = dynamic_cast<ui::Texture*>(&w); texture && texture->mainTexture) {
    w.SetDimensions(texture->mainTexture->width, texture->mainTexture->height);
  } else if (auto* sprite = dynamic_cast<ui::Sprite*>(&w); sprite && atlas) {
    if (const ui::AtlasSprite* s = atlas->GetSprite(sprite->spriteName))
      w.SetDimensions(s->width, s->height);
  }
  currentAspectRatio = AspectOf(w);
  return currentAspectRatio;
}

void UI_WidgetResizer::ResizeSprite() {
  if (!widget) widget = engine::Ref<ui::Widget>(GetComponent<ui::Widget>());
  if (!widget || !resize) return;
  ui::Widget& w = *widget;
  if (!preserveAspectRatio) {
    w.SetDimensions(width, height);
    currentAspectRatio = AspectOf(w);
    return;
  }
  if (height != 0 && width == 0) {
    // A 400x300 picture at height 100: 1.3333 * 100 rounds to 133.
    const float a = MakeNativeSize();
    w.SetDimensions(RoundHalfToEven(static_cast<double>(a) * height), height);
  } else if (height == 0 && width != 0) {
    const float a = MakeNativeSize();
    if (a <= 0) return;  // a picture without a height has no proportions to keep
    w.SetDimensions(width, RoundHalfToEven(width / static_cast<double>(a)));
  } else {
    return;
  }
  // Taken from the rounded size, not the picture: 133 / 100 is 1.33, not 1.3333. Storing the
  // picture's ratio would make Update see a difference and resize every frame.
  currentAspectRatio = AspectOf(w);
}

// ---- UI_OrientationWidgetResizer

float UI_OrientationWidgetResizer::GetAspectRatio() {
  return MakeNativeSize();
}

void UI_OrientationWidgetResizer::ResizeSprite() {
  if (!widget) widget = engine::Ref<ui::Widget>(GetComponent<ui::Widget>());
  if (!widget || !resize) return;
  if (!preserveAspectRatio) {
    widget->SetDimensions(width, height);
    currentAspectRatio = AspectOf(*widget);
    return;
  }
  if (height != 0 && width == 0)
    ResizeHeightBasedOnOreintation(GetAspectRatio());
  else if (height == 0 && width != 0)
    ResizeWidthBasedOnOreintation(GetAspectRatio());
  else
    return;
  currentAspectRatio = AspectOf(*widget);
}

void UI_OrientationWidgetResizer::ResizeHeightBasedOnOreintation(float a) {
  ui::Widget& w = *widget;
  if (a < 1) {
    w.SetDimensions(RoundHalfToEven(static_cast<double>(a) * portraitHeight), portraitHeight);
    return;
  }
  w.SetDimensions(RoundHalfToEven(static_cast<double>(a) * height), height);
  // With a = 2, height 100 and a cap of 150, 200x100 becomes 150x75. A cap of 0 means none.
  if (landscapeMaxWidth != 0 && w.width > landscapeMaxWidth)
    w.SetDimensions(landscapeMaxWidth, RoundHalfToEven(landscapeMaxWidth / static_cast<double>(a)));
}

void UI_OrientationWidgetResizer::ResizeWidthBasedOnOreintation(float a) {
  if (a <= 0) return;
  // A square picture counts as landscape, as it does in ResizeHeightBasedOnOreintation.
  const int32_t w = a >= 1 ? width : portraitWidth;
  widget->SetDimensions(w, RoundHalfToEven(w / static_cast<double>(a)));
}

// ---- UI_MinmumHeightSizer

void UI_MinmumHeightSizer::Start() {
  if (!widget) widget = engine::Ref<ui::Widget>(GetComponent<ui::Widget>());
}

void UI_MinmumHeightSizer::Update() {
  if (!widget || !label || !setMinHeight) return;
  // Label 40 with margins 10 and 10 gives 60; a minHeight of 80 then wins.
  widget->height = std::max(label->height + topMargin + BottomMargin, minHeight);
}

// ---- UI_WidgetObjectsResizer

void UI_WidgetObjectsResizer::Start() {
  if (!widget) widget = engine::Ref<ui::Widget>(GetComponent<ui::Widget>());
}

void UI_WidgetObjectsResizer::Update() {
  ResizeByArray();
  if (widget && widget->width != currentWidth) widget->width = currentWidth;
}

void UI_WidgetObjectsResizer::ResizeByArray() {
  // An empty list keeps the last currentWidth.
  if (widgetObjects.empty()) return;
  objectsWidth = 0;
  for (const auto& w : widgetObjects)
    if (w) objectsWidth += w->width;
  // Padding is added once for the whole row; destroyed items add nothing.
  currentWidth = padding + objectsWidth;
}

// ---- anchoring

ScreenOrientation CurrentScreenOrientation() {
  // A square screen is Portrait. Only these two values come out, so an entry listing just
  // LandscapeRight or PortraitUpsideDown is never applied.
  return ui::Screen::width() > ui::Screen::height() ? ScreenOrientation::LandscapeLeft
                                                    : ScreenOrientation::Portrait;
}

std::string& AnchoringSettings::deviceModel() {
  // The lambda runs once, on the first call; a file that cannot be read leaves the model empty.
  // Callers get a reference, so a value set through it is seen by every later Start.
  static std::string model = [] {
    std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
    std::string name;
    std::getline(in, name);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
    return name;
  }();
  return model;
}

void UI_OverriteAnchoring::Start() {
  deviceModel = AnchoringSettings::deviceModel();
  _customPos = -1;
  // The first entry listing this model wins; later ones are not looked at. With no match the
  // component removes itself.
  for (size_t i = 0; i < CustomPoses.size() && _customPos < 0; ++i) {
    const auto& models = CustomPoses[i].DeviceModels;
    if (std::find(models.begin(), models.end(), deviceModel) != models.end())
      _customPos = static_cast<int>(i);
  }
  if (_customPos < 0) Destroy(this);
}

void UI_OverriteAnchoring::Update() {
  if (_customPos < 0) return;
  const auto& orientations = CustomPoses[_customPos].orientations;
  if (std::find(orientations.begin(), orientations.end(), CurrentScreenOrientation()) !=
      orientations.end())
    ApplyAnchoringChanges();
  else
    UndoAnchoringChanges();
}

bool UI_OverriteAnchoring::HasCustomValue(const TwoPositions& poses) {
  return poses.oldPos != poses.newPos;
}

namespace {

void SetSides(ui::Widget& w, const CustomPosPerDevice& pos, bool apply) {
  auto side = [apply](ui::Widget::SideAnchor& anchor, const TwoPositions& p) {
    // Equal values mean the side is not customised, and its anchor is left as it is.
    if (!UI_OverriteAnchoring::HasCustomValue(p)) return;
    anchor.set = true;
    anchor.absolute = apply ? p.newPos : p.oldPos;
  };
  side(w.leftAnchor, pos.Left);
  side(w.rightAnchor, pos.Right);
  side(w.topAnchor, pos.Top);
  side(w.bottomAnchor, pos.Bottom);
}

}  // namespace

void UI_OverriteAnchoring::ApplyAnchoringChanges() {
  if (wdgtAnchored && _customPos >= 0) SetSides(*wdgtAnchored, CustomPoses[_customPos], true);
}

void UI_OverriteAnchoring::UndoAnchoringChanges() {
  if (wdgtAnchored && _customPos >= 0) SetSides(*wdgtAnchored, CustomPoses[_customPos], false);
}

// ---- AnchorObjectResizer

void Utilities::UI::AnchorObjectResizer::Awake() {
  DetectPlatformAndReanchore();
}

void Utilities::UI::AnchorObjectResizer::DetectPlatformAndReanchore() {
  ui::Camera* camera = ui::Camera::main();
  if (!camera) return;
  const float a = camera->aspect();
  // The 0.1 tolerance takes in 4:3 (1.333) but not 16:9 (1.78), which keeps the scale it already
  // has.
  if (std::fabs(a - iPadAspectRatio) <= 0.1f)
    transform().SetLocalScale({iPadScaleX, iPadScaleX, iPadScaleX});
  else if (std::fabs(a - iPhoneXAspectRatio) <= 0.1f)
    transform().SetLocalScale({iPhoneXScaleX, iPhoneXScaleX, iPhoneXScaleX});
}

// ---- UI_ResizeOnFrame

void Utilities::UI::UI_ResizeOnFrame::Start() {
  if (!thisWidget) thisWidget = engine::Ref<ui::Widget>(GetComponent<ui::Widget>());
  if (uiFrame)
    uiFrame->OnSpriteUpdated.AddListener(
        this, [this](int32_t index) { Resize(index); }, "Resize");
}

void Utilities::UI::UI_ResizeOnFrame::Resize(int32_t frameIndex) {
  if (!thisWidget || resizeValuesPerFrameIndx.empty()) return;
  // Raised to 0 before the cast: -1 turned into size_t would be huge and pick the last entry.
  const size_t index =
      std::min(static_cast<size_t>(std::max(frameIndex, 0)), resizeValuesPerFrameIndx.size() - 1);
  const engine::Vector2 s = resizeValuesPerFrameIndx[index];
  thisWidget->SetDimensions(static_cast<int>(s.x), static_cast<int>(s.y));
}
