#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"

namespace ui {
class Atlas;
class Label;
class Widget;
}  // namespace ui
class UI_Frame;

// Rounds to the nearest whole number, halves to the even neighbour (62.5 -> 62, 63.5 -> 64).
int32_t RoundHalfToEven(double value);

// Fits its widget to a height or a width, keeping the picture's proportions.
class UI_WidgetResizer : public engine::Component {
 public:
  bool resize = true;
  bool preserveAspectRatio = true;
  int32_t height = 100;
  int32_t width = 0;
  float currentAspectRatio = 0;
  engine::Ref<ui::Widget> widget;
  // Where a sprite's native size is looked up (a texture widget knows its own).
  std::shared_ptr<ui::Atlas> atlas;

  void Start() override;
  void Update() override;
  virtual void ResizeSprite();

 protected:
  // Sets the widget to its picture's native size; its aspect ratio (0 when it has none).
  float MakeNativeSize();
  static float AspectOf(const ui::Widget& w);
};

// The same fit with its own sizes for tall pictures and a cap for wide ones.
class UI_OrientationWidgetResizer : public UI_WidgetResizer {
 public:
  int32_t portraitHeight = 200;
  int32_t portraitWidth = 0;
  int32_t landscapeMaxWidth = 0;

  void ResizeSprite() override;
  float GetAspectRatio();
  void ResizeHeightBasedOnOreintation(float aspect);
  void ResizeWidthBasedOnOreintation(float aspect);
};

// Keeps a box at least as tall as its label plus margins.
class UI_MinmumHeightSizer : public engine::Component {
 public:
  engine::Ref<ui::Label> label;
  bool setMinHeight = true;
  int32_t minHeight = 0;
  int32_t topMargin = 0;
  int32_t BottomMargin = 0;
  engine::Ref<ui::Widget> widget;

  void Start() override;
  void Update() override;
};

// Sizes a bar to the sum of its items' widths plus padding.
class UI_WidgetObjectsResizer : public engine::Component {
 public:
  std::vector<engine::Ref<ui::Widget>> widgetObjects;
  int32_t padding = 0;
  engine::Ref<ui::Widget> widget;
  int32_t objectsWidth = 0;
  int32_t currentWidth = 0;

  void Start() override;
  void Update() override;
  void ResizeByArray();
};

enum class ScreenOrientation : int32_t {
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4
};
// The screen's orientation by its shape: landscape when wider than tall.
ScreenOrientation CurrentScreenOrientation();

// The device model the anchoring overrides are chosen by.
struct AnchoringSettings {
  // Read once from the system (the machine's product name); tests may set it.
  static std::string& deviceModel();
};

struct TwoPositions {
  int32_t oldPos = 0;
  int32_t newPos = 0;
};

struct CustomPosPerDevice {
  std::vector<std::string> DeviceModels;
  TwoPositions Left, Right, Top, Bottom;
  std::vector<ScreenOrientation> orientations;
};

// Moves a widget's anchors on listed device models in listed orientations.
class UI_OverriteAnchoring : public engine::Component {
 public:
  engine::Ref<ui::Widget> wdgtAnchored;
  std::vector<CustomPosPerDevice> CustomPoses;
  int _customPos = -1;  // index into CustomPoses, -1 for none
  std::string deviceModel;

  void Start() override;
  void Update() override;
  void ApplyAnchoringChanges();
  void UndoAnchoringChanges();
  static bool HasCustomValue(const TwoPositions& poses);
};

namespace Utilities::UI {

// Scales its object for the two screen shapes that need it.
class AnchorObjectResizer : public engine::Component {
 public:
  static constexpr float iPadAspectRatio = 1.33f;
  static constexpr float iPhoneXAspectRatio = 2.16f;
  float iPadScaleX = 0.001387925f;
  float iPhoneXScaleX = 0.001851852f;

  void Awake() override;
  void DetectPlatformAndReanchore();
};

// Sizes its widget per avatar-frame index.
class UI_ResizeOnFrame : public engine::Component {
 public:
  engine::Ref<::UI_Frame> uiFrame;
  std::vector<engine::Vector2> resizeValuesPerFrameIndx;
  engine::Ref<ui::Widget> thisWidget;

  void Start() override;
  // Indexes below 0 use entry 0; beyond the list, the last entry.
  void Resize(int32_t frameIndex);
};

}  // namespace Utilities::UI
