#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"

namespace ui {
struct Material;
struct Texture2D;
class Label;
class Sprite;
}  // namespace ui

namespace window {

// What the window draws of one widget or mesh, in game screen pixels (the UI's screen,
// ui::Screen::width() x height(), origin at the bottom left).
enum class DrawKind {
  Sprite,    // a picture of an atlas (or its stand-in)
  Texture,   // a picture of its own (a photo), or its stand-in
  Backdrop,  // a screen-covering catcher's sprite: drawn over the whole screen
  Label,     // text
  Mesh,      // triangles (the cards)
};

struct MeshVertex {
  engine::Vector2 position;  // screen
  engine::Vector2 uv;
  engine::Color color;
};

// One sub-mesh's front-facing triangles (three vertices each) and its material.
struct MeshPart {
  std::shared_ptr<ui::Material> material;
  std::vector<MeshVertex> triangles;
};

struct DrawItem {
  DrawKind kind = DrawKind::Sprite;
  const engine::GameObject* object = nullptr;
  engine::Rect rect;                       // where it is drawn (the mesh's bounding box for a mesh)
  engine::Color color;                     // tint, its alpha the final alpha
  std::string atlas;                       // sprites
  std::string picture;                     // the sprite's or the texture's name
  std::shared_ptr<ui::Texture2D> texture;  // textures
  float fill = 1;                          // filled sprites
  const ui::Label* label = nullptr;
  std::vector<MeshPart> parts;  // meshes
  // The object a press here goes to (the object itself when it takes touches), or null.
  engine::GameObject* target = nullptr;
  bool control = false;  // a button, toggle or input field
  bool laidOut = false;  // placed by the window's list layout (see below)
  std::string caption;   // a laid-out control without a text of its own: its name
};

// The widget tree seen from the screen: every shown widget and mesh of the loaded scenes,
// where it lies on screen (through the main camera, or from the screen's centre without
// one) and in the order the UI's depth rules draw it: the objects outside any panel first
// (the table, the cards), farthest from the camera first; then the widgets of panels by
// the panel's depth and the widget's depth, in tree order when equal.
//
// A panel whose buttons and texts the scene left on one spot (menus that are not laid
// out yet) is shown as a list: its texts in a column at the top, its buttons, toggles and
// inputs in a grid below, each button's own text on it; its other pictures are left out
// and its screen catcher covers the screen.
class SceneView {
 public:
  // Reads the current engine's tree for a screen of `width` x `height`.
  void Build(int width, int height);
  const std::vector<DrawItem>& items() const { return _items; }
  // The object that a press at `screen` goes to: the topmost drawn item under the point
  // that takes touches; null when none does.
  engine::GameObject* HitTest(engine::Vector2 screen) const;
  // The item drawn for an object (the first when it has several), or null.
  const DrawItem* Find(const engine::GameObject* object) const;
  int width() const { return _width; }
  int height() const { return _height; }

 private:
  std::vector<DrawItem> _items;
  int _width = 1920;
  int _height = 1080;
};

// Stand-in helpers, shared by the renderer and its tests.
// A card face name of the content ("Heart-A", "Club-10"): its suit (H, S, D, C) and rank;
// false for any other name.
bool ParseCardFace(const std::string& picture, char& suit, std::string& rank);

}  // namespace window
