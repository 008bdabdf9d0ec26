#pragma once

#include <functional>
#include <vector>

#include "engine/event.h"
#include "engine/game_object.h"
#include "ui/callback_list.h"
#include "ui/describe.h"
#include "ui/pointer.h"
#include "ui/tween.h"
#include "ui/widget.h"

namespace ui {

// Lays its direct children out in cells. With `maxPerLine` > 0 a line holds that many
// cells before the next line starts; 0 puts every child on one line. Cells grow along +x
// and lines along -y (Horizontal), or the other way round (Vertical). The pivot says
// which point of the laid-out block sits at the grid's origin.
class Grid : public engine::Component, public Describable {
 public:
  enum class Arrangement { Horizontal, Vertical };
  enum class Sorting { None, Alphabetic, Custom };

  Arrangement arrangement = Arrangement::Horizontal;
  Sorting sorting = Sorting::None;
  Pivot pivot = Pivot::TopLeft;
  int maxPerLine = 0;
  float cellWidth = 200;
  float cellHeight = 200;
  bool hideInactive = true;
  // Lays out at the next frame's update (set it after adding children in bulk).
  bool repositionNow = false;
  std::function<bool(engine::Transform*, engine::Transform*)> onCustomSort;
  std::function<void()> onReposition;

  void Reposition();
  // The children in layout order (active ones only when `hideInactive`).
  std::vector<engine::Transform*> GetChildList() const;
  engine::Transform* GetChild(int index) const;
  int GetIndex(const engine::Transform* child) const;

  void Start() override;
  void Update() override;
  void Describe(std::ostream& out) const override;
};

// Rows and columns sized by their content: each child's size is the union of the
// widgets in it, each column as wide as its widest cell, each row as high as its highest.
class Table : public engine::Component, public Describable {
 public:
  enum class Direction { Down, Up };
  enum class Sorting { None, Alphabetic, Custom };

  int columns = 0;  // 0: one row
  Direction direction = Direction::Down;
  Sorting sorting = Sorting::None;
  engine::Vector2 padding{0, 0};
  bool hideInactive = true;
  bool repositionNow = false;
  std::function<bool(engine::Transform*, engine::Transform*)> onCustomSort;
  std::function<void()> onReposition;

  void Reposition();
  std::vector<engine::Transform*> GetChildList() const;

  void Start() override;
  void Update() override;
  void Describe(std::ostream& out) const override;
};

class CenterOnChild;

// A scrolling area of the widget toolkit, on an object with a clipping panel. Scrolling
// moves the object and shifts the panel's clip offset back, so the visible region stays
// where it is while the content moves through it.
class ScrollView : public engine::Component, public PointerHandler, public Describable {
 public:
  enum class Movement { Horizontal, Vertical, Unrestricted };

  Movement movement = Movement::Horizontal;
  bool interactable = true;
  Callbacks onDragStarted = MakeCallbacks();
  Callbacks onDragFinished = MakeCallbacks();
  engine::Event<> onMoved;

  // Moves the content by `offset` (in the panel's local space), limited to the axis.
  void MoveRelative(engine::Vector3 offset);
  // Back to where the content was when the view woke.
  void ResetPosition();
  // The content's offset from that position.
  engine::Vector2 scrollOffset() const;
  bool isDragging() const { return _dragging; }
  Panel* panel() const;

  // Called by the drag relays of the content.
  void Press(bool pressed);
  void Drag(engine::Vector2 screenDelta);

  void Awake() override;
  void OnPress(bool pressed, const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnDragEnd(const PointerEvent& e) override;
  void Describe(std::ostream& out) const override;

 private:
  engine::Vector3 _restPosition;
  bool _dragging = false;
  bool _rested = false;
};

// Put on content items: their drags scroll the view above them.
class DragScrollView : public engine::Component, public PointerHandler {
 public:
  engine::Ref<ScrollView> scrollView;  // the nearest one above when unset

  void Start() override;
  void OnPress(bool pressed, const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnDragEnd(const PointerEvent& e) override;

 private:
  ScrollView* View();
};

// Snaps a scroll view so that one child of this object sits in the middle of the view's
// clip region. `onCenter` tells the child at once; `onFinished` once the move has ended
// (after `duration` seconds; at once with 0). A drag that ends recentres.
class CenterOnChild : public engine::Component, public Describable {
 public:
  float duration = 0.2f;
  // How many neighbours on each side count as near the centre (read by content code).
  int centerFromIndex = 0;
  engine::Event<engine::GameObject*> onCenter;
  engine::Event<> onFinished;

  // Centres on the active child nearest to the middle.
  void Recenter();
  void CenterOn(engine::Transform* target);
  engine::GameObject* centeredObject() const { return _centered.get(); }
  ScrollView* scrollView() const;

  void Start() override;
  void Describe(std::ostream& out) const override;

 private:
  engine::Ref<engine::GameObject> _centered;
  Tween _move;
  bool _hooked = false;
};

// The canvas toolkit's scrolling area: positions from 0 to 1 on each axis.
class ScrollRect : public engine::Component, public Describable {
 public:
  bool horizontal = false;
  bool vertical = true;
  engine::Ref<engine::Transform> content;
  engine::Event<engine::Vector2> onValueChanged;

  engine::Vector2 normalizedPosition() const { return _position; }
  void SetNormalizedPosition(engine::Vector2 p);
  float horizontalNormalizedPosition() const { return _position.x; }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition({v, _position.y}); }
  float verticalNormalizedPosition() const { return _position.y; }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition({_position.x, v}); }
  void Describe(std::ostream& out) const override;

 private:
  engine::Vector2 _position{0, 1};
};

}  // namespace ui
