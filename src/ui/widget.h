#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"
#include "ui/describe.h"

namespace ui {

// Picture data as the renderer would upload it (a downloaded photo, a render target).
struct Texture2D {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows from the top; may be empty
};

// A material: a shader name with named properties. Renderers that need their own copy
// take one with Instantiate.
struct Material {
  std::string name;
  std::string shader;
  std::shared_ptr<Texture2D> mainTexture;
  engine::Color color = engine::Color::white();
  std::map<std::string, float> floats;
  std::map<std::string, engine::Color> colors;
  std::map<std::string, engine::Vector3> vectors;  // four-component vectors keep w = 0
  std::map<std::string, int> ints;

  static std::shared_ptr<Material> Instantiate(const Material& source) {
    return std::make_shared<Material>(source);
  }
  float GetFloat(const std::string& property) const;
  void SetFloat(const std::string& property, float value) { floats[property] = value; }
  engine::Color GetColor(const std::string& property) const;
  void SetColor(const std::string& property, engine::Color value) { colors[property] = value; }
};

enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
// The pivot as a fraction of the size: (0, 1) top left ... (1, 0) bottom right.
engine::Vector2 PivotOffset(Pivot pivot);

class Panel;

// Base of everything the renderer draws: a rectangle of `width` x `height` around the
// object's position (placed by `pivot`), tinted by `color`, drawn in `depth` order inside
// its panel. Its alpha is the colour's alpha.
class Widget : public engine::Component, public Describable {
 public:
  // One side's anchor: held at `absolute` pixels from its anchor target when `set`.
  struct SideAnchor {
    bool set = false;
    int absolute = 0;
  };

  engine::Color color = engine::Color::white();
  int width = 100;
  int height = 100;
  int depth = 0;
  Pivot pivot = Pivot::Center;
  SideAnchor leftAnchor, rightAnchor, topAnchor, bottomAnchor;

  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  void SetDimensions(int w, int h) {
    width = w;
    height = h;
  }
  // The alpha drawn: own alpha times every canvas group and panel above it.
  float finalAlpha() const;
  // Drawn at all: active, enabled and not faded out in its panels.
  bool isVisible() const;
  // The nearest panel on this object or above it, or null.
  Panel* panel() const;
  // The widget's rectangle in its own local space.
  engine::Rect localRect() const;

  void Describe(std::ostream& out) const override;

 protected:
  void DescribeBase(std::ostream& out) const;
};

// Text. `term` and `termParams` are where the localisation layer keeps what the text was
// made from; the label itself only draws `text`.
class Label : public Widget {
 public:
  std::string text;
  int fontSize = 24;
  std::string font;
  std::string term;
  std::vector<std::pair<std::string, std::string>> termParams;
  // Wrap width, in characters, for right-to-left text laid out by the text helpers; -1 none.
  int maxCharsPerLine = -1;
  int maxLineCount = 0;  // 0: unlimited

  void SetText(std::string t) { text = std::move(t); }
  void Describe(std::ostream& out) const override;
};

enum class SpriteType { Simple, Sliced, Tiled, Filled };
enum class FillDirection { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// A picture from an atlas. The canvas toolkit's image is the same widget.
class Sprite : public Widget {
 public:
  std::string atlas;
  std::string spriteName;
  SpriteType type = SpriteType::Simple;
  FillDirection fillDirection = FillDirection::Horizontal;
  bool invert = false;
  bool raycastTarget = true;
  std::shared_ptr<Material> material;

  float fillAmount() const { return _fillAmount; }
  void SetFillAmount(float v) { _fillAmount = engine::Mathf::Clamp01(v); }
  void Describe(std::ostream& out) const override;

 private:
  float _fillAmount = 1;
};

// A picture that is not in an atlas (photos, render targets).
class Texture : public Widget {
 public:
  std::shared_ptr<Texture2D> mainTexture;
  std::shared_ptr<Material> material;
  void Describe(std::ostream& out) const override;
};

enum class Clipping { None, SoftClip, ConstrainButDontClip };

// A drawing group of the widget toolkit: every widget under it is multiplied by its alpha
// and drawn in its depth order; nested panels multiply.
class Panel : public engine::Component, public Describable {
 public:
  float alpha = 1;
  int depth = 0;
  int sortingOrder = 0;
  Clipping clipping = Clipping::None;
  // The clip region in the panel's local space: centre and size.
  engine::Vector2 clipCenter{0, 0};
  engine::Vector2 clipSize{0, 0};
  // How far the content has been scrolled; moves opposite to the panel's transform.
  engine::Vector2 clipOffset{0, 0};

  float finalAlpha() const;
  Panel* parentPanel() const;
  void Describe(std::ostream& out) const override;
};

// The canvas toolkit's root of a drawing tree; `sortingOrder` orders canvases.
class Canvas : public engine::Component, public Describable {
 public:
  int sortingOrder = 0;
  void Describe(std::ostream& out) const override;
};

// The canvas toolkit's fade and input switch for a subtree.
class CanvasGroup : public engine::Component, public Describable {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
  void Describe(std::ostream& out) const override;
};

// What takes touches on an object. Disabling it makes the object deaf to input (the
// widget toolkit's buttons are disabled this way). `coversScreen` marks a full-screen
// catcher: while it is shown it takes every touch meant for what lies below it.
class BoxCollider : public engine::Component, public Describable {
 public:
  engine::Vector3 center{0, 0, 0};
  engine::Vector3 size{1, 1, 1};
  bool isTrigger = false;
  bool coversScreen = false;
  void Describe(std::ostream& out) const override;
};

// Input flows only where every canvas group above allows it (true when there is none).
bool GroupsAllowInteraction(const engine::GameObject& object);
bool GroupsAllowRaycasts(const engine::GameObject& object);
float GroupsAlpha(const engine::GameObject& object);
// The alpha of the widget-toolkit panels above (and on) the object: 1 with none.
float PanelsAlpha(const engine::GameObject& object);

}  // namespace ui
