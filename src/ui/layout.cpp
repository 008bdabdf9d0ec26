/*
 * Places children in grids and tables, and scrolls content under a clipped panel. Grid and Table
 * lay out on Start, and again in Update when repositionNow is set. ScrollView moves its own
 * transform and shifts the panel's clip window the opposite way; pointer events reach it directly
 * or through DragScrollView. CenterOnChild listens for the end of a drag, picks the child nearest
 * the panel's centre and moves the view there through MoveRelative.
 */
#include "ui/layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/log.h"

namespace ui {

using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {
std::vector<Transform*> ActiveChildren(const Transform& parent, bool hideInactive) {
  std::vector<Transform*> out;
  for (Transform* c : parent.children())
    if (!hideInactive || c->gameObject().activeSelf()) out.push_back(c);
  return out;
}

void SortByName(std::vector<Transform*>& list) {
  // The sort is stable, so children with equal names keep their sibling order.
  std::stable_sort(list.begin(), list.end(), [](Transform* a, Transform* b) {
    return a->gameObject().name() < b->gameObject().name();
  });
}
}  // namespace

// ---------------------------------------------------------------------------------
// Grid

std::vector<Transform*> Grid::GetChildList() const {
  auto list = ActiveChildren(transform(), hideInactive);
  if (sorting == Sorting::Alphabetic)
    SortByName(list);
  else if (sorting == Sorting::Custom && onCustomSort)
    std::stable_sort(list.begin(), list.end(), onCustomSort);
  return list;
}

Transform* Grid::GetChild(int index) const {
  auto list = GetChildList();
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<size_t>(index)];
}

// The index follows the current sorting and hideInactive setting, and is -1 for a child that is
// not listed. The list is rebuilt on each call.
int Grid::GetIndex(const Transform* child) const {
  auto list = GetChildList();
  auto it = std::find(list.begin(), list.end(), child);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Grid::Reposition() {
  // Cleared first, so a request made by onReposition below survives until the next Update.
  repositionNow = false;
  auto list = GetChildList();
  struct Cell {
    Transform* t;
    int col, row;
  };
  std::vector<Cell> cells;
  int maxCol = 0, maxRow = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    int n = static_cast<int>(i);
    int along = maxPerLine > 0 ? n % maxPerLine : n;
    int line = maxPerLine > 0 ? n / maxPerLine : 0;
    int col = arrangement == Arrangement::Horizontal ? along : line;
    int row = arrangement == Arrangement::Horizontal ? line : along;
    maxCol = std::max(maxCol, col);
    maxRow = std::max(maxRow, row);
    cells.push_back({list[i], col, row});
  }
  Vector2 po = PivotOffset(pivot);
  float maxX = maxCol * cellWidth, minY = -maxRow * cellHeight;
  // Shifts the block of cell origins so that the pivot falls on the grid's own origin. Three
  // columns of width 100 give maxX 200; with a pivot offset of 0.5, px is 100 and the columns land
  // at -100, 0 and 100.
  float px = maxX * po.x, py = minY + (0 - minY) * po.y;
  for (auto& c : cells) {
    Vector3 p = c.t->localPosition();
    p.x = c.col * cellWidth - px;
    p.y = -c.row * cellHeight - py;
    c.t->SetLocalPosition(p);
  }
  if (onReposition) onReposition();
}

void Grid::Start() {
  Reposition();
}

void Grid::Update() {
  if (repositionNow) Reposition();
}

void Grid::Describe(std::ostream& out) const {
  out << " cells=" << GetChildList().size() << " perLine=" << maxPerLine;
}

// ---------------------------------------------------------------------------------
// Table

std::vector<Transform*> Table::GetChildList() const {
  auto list = ActiveChildren(transform(), hideInactive);
  if (sorting == Sorting::Alphabetic)
    SortByName(list);
  else if (sorting == Sorting::Custom && onCustomSort)
    std::stable_sort(list.begin(), list.end(), onCustomSort);
  return list;
}

namespace {
// The union of the widgets under `t`, in t's local space (scale and rotation aside).
engine::Rect ContentBounds(Transform& t) {
  float minX = std::numeric_limits<float>::max(), minY = minX;
  // lowest() is needed because min() for a float is the smallest positive value, which would be
  // wrong for content at negative coordinates.
  float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
  bool any = false;
  for (Widget* w : t.gameObject().GetComponentsInChildren<Widget>()) {
    Vector3 p = t.InverseTransformPoint(w->transform().position());
    engine::Rect r = w->localRect();
    minX = std::min(minX, p.x + r.x);
    minY = std::min(minY, p.y + r.y);
    maxX = std::max(maxX, p.x + r.x + r.width);
    maxY = std::max(maxY, p.y + r.y + r.height);
    any = true;
  }
  // A child without widgets has an empty rectangle, so it takes up only the padding.
  if (!any) return {};
  return {minX, minY, maxX - minX, maxY - minY};
}
}  // namespace

void Table::Reposition() {
  repositionNow = false;
  auto list = GetChildList();
  // Without a column count everything goes in one row. The minimum of 1 keeps perRow usable as a
  // divisor when the list is empty.
  int perRow = columns > 0 ? columns : std::max<int>(1, static_cast<int>(list.size()));
  // Rounds up: 7 children in rows of 3 give (7 + 2) / 3 = 3 rows.
  int rows = list.empty() ? 0 : (static_cast<int>(list.size()) + perRow - 1) / perRow;
  std::vector<engine::Rect> bounds;
  std::vector<float> colWidth(static_cast<size_t>(perRow), 0),
      rowHeight(static_cast<size_t>(rows), 0);
  for (size_t i = 0; i < list.size(); ++i) {
    bounds.push_back(ContentBounds(*list[i]));
    size_t c = i % static_cast<size_t>(perRow), r = i / static_cast<size_t>(perRow);
    colWidth[c] = std::max(colWidth[c], bounds.back().width);
    rowHeight[r] = std::max(rowHeight[r], bounds.back().height);
  }
  // A second pass is needed because a cell's place depends on the largest sizes in the columns and
  // rows before it, known only once all children are measured.
  for (size_t i = 0; i < list.size(); ++i) {
    size_t c = i % static_cast<size_t>(perRow), r = i / static_cast<size_t>(perRow);
    float x = padding.x, y = padding.y;
    // Padding applies on both sides of a cell. With padding 5 and a first column 40 wide, the
    // second column's content starts at 5 + 40 + 10 = 55.
    for (size_t k = 0; k < c; ++k) x += colWidth[k] + 2 * padding.x;
    for (size_t k = 0; k < r; ++k) y += rowHeight[k] + 2 * padding.y;
    const engine::Rect& b = bounds[i];
    Vector3 p = list[i]->localPosition();
    // Subtracting the bounds' own offset puts the content's edge, not the child's pivot, at the
    // cell's start. Going down, it is the top edge that is aligned.
    p.x = x - b.x;
    p.y = direction == Direction::Down ? -y - (b.y + b.height) : y - b.y;
    list[i]->SetLocalPosition(p);
  }
  if (onReposition) onReposition();
}

void Table::Start() {
  Reposition();
}

void Table::Update() {
  if (repositionNow) Reposition();
}

void Table::Describe(std::ostream& out) const {
  out << " cells=" << GetChildList().size() << " columns=" << columns;
}

// ---------------------------------------------------------------------------------
// ScrollView

void ScrollView::Awake() {
  // Records the rest position once. MoveRelative and ResetPosition also call this, so that a move
  // made before Awake does not become the rest position.
  if (!_rested) {
    _rested = true;
    _restPosition = transform().localPosition();
  }
}

Panel* ScrollView::panel() const {
  return GetComponent<Panel>();
}

void ScrollView::MoveRelative(Vector3 offset) {
  if (!_rested) Awake();
  if (movement == Movement::Horizontal) offset.y = 0;
  if (movement == Movement::Vertical) offset.x = 0;
  offset.z = 0;
  if (offset.x == 0 && offset.y == 0) return;
  transform().SetLocalPosition(transform().localPosition() + offset);
  if (Panel* p = panel()) {
    // The clip window is part of the moving transform, so it shifts back by the same amount to
    // stay in place on screen. Moving the content by -50 adds 50 to clipOffset.x.
    p->clipOffset.x -= offset.x;
    p->clipOffset.y -= offset.y;
  }
  onMoved.Invoke();
}

void ScrollView::ResetPosition() {
  if (!_rested) Awake();
  Vector3 back = _restPosition - transform().localPosition();
  Movement saved = movement;
  // The axis limit is lifted so that the view returns on both axes. Listeners of onMoved run while
  // movement is still Unrestricted.
  movement = Movement::Unrestricted;
  MoveRelative(back);
  movement = saved;
}

Vector2 ScrollView::scrollOffset() const {
  Vector3 d = transform().localPosition() - _restPosition;
  return {d.x, d.y};
}

void ScrollView::Press(bool pressed) {
  // A dragged release arrives as OnPress(false) and then OnDragEnd, and both end up here. Clearing
  // _dragging first makes onDragFinished run once, and a plain click does not run it.
  if (!pressed && _dragging) {
    _dragging = false;
    if (Callbacks list = onDragFinished) list->Execute();
  }
}

void ScrollView::Drag(Vector2 delta) {
  // Blocks new movement only; Press(false) can still finish a drag that began before the view was
  // switched off.
  if (!interactable || !enabled()) return;
  if (!_dragging) {
    _dragging = true;
    if (Callbacks list = onDragStarted) list->Execute();
  }
  MoveRelative({delta.x, delta.y, 0});
}

void ScrollView::OnPress(bool pressed, const PointerEvent&) {
  Press(pressed);
}
void ScrollView::OnDrag(const PointerEvent& e) {
  Drag(e.delta);
}
void ScrollView::OnDragEnd(const PointerEvent&) {
  Press(false);
}

void ScrollView::Describe(std::ostream& out) const {
  Vector2 o = scrollOffset();
  out << " offset=" << FormatFloat(o.x) << "," << FormatFloat(o.y);
}

ScrollView* DragScrollView::View() {
  // The view found is kept for later calls, and the search repeats while there is none.
  if (!scrollView) scrollView = GetComponentInParent<ScrollView>();
  return scrollView.get();
}

void DragScrollView::Start() {
  View();
}
void DragScrollView::OnPress(bool pressed, const PointerEvent&) {
  if (ScrollView* v = View()) v->Press(pressed);
}
void DragScrollView::OnDrag(const PointerEvent& e) {
  if (ScrollView* v = View()) v->Drag(e.delta);
}
void DragScrollView::OnDragEnd(const PointerEvent&) {
  if (ScrollView* v = View()) v->Press(false);
}

// ---------------------------------------------------------------------------------
// CenterOnChild

ScrollView* CenterOnChild::scrollView() const {
  return GetComponentInParent<ScrollView>(true);
}

void CenterOnChild::Start() {
  if (_hooked) return;
  if (ScrollView* sv = scrollView()) {
    // Set only once a view is found, so a Start without one does not count as hooked.
    _hooked = true;
    // The callback holds a Ref because the scroll view may outlive this component.
    engine::Ref<CenterOnChild> self(this);
    sv->onDragFinished->Add(
        this,
        [self] {
          if (self) self->Recenter();
        },
        "Recenter");
  }
}

namespace {
Vector3 PanelCenter(const Panel& p) {
  return {p.clipOffset.x + p.clipCenter.x, p.clipOffset.y + p.clipCenter.y, 0};
}
}  // namespace

void CenterOnChild::Recenter() {
  ScrollView* sv = scrollView();
  Panel* panel = sv ? sv->panel() : nullptr;
  if (!panel) {
    engine::Debug::LogWarning("CenterOnChild: no scroll view with a panel above " + name());
    return;
  }
  Vector3 center = PanelCenter(*panel);
  Transform* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (Transform* c : transform().children()) {
    if (!c->gameObject().activeInHierarchy()) continue;
    Vector3 p = panel->transform().InverseTransformPoint(c->position());
    float dx = p.x - center.x, dy = p.y - center.y;
    if (sv->movement == ScrollView::Movement::Horizontal) dy = 0;
    if (sv->movement == ScrollView::Movement::Vertical) dx = 0;
    // Squared distance is enough for comparing. On a tie the earlier child stays, and with no
    // active child CenterOn gets null and does nothing.
    float d = dx * dx + dy * dy;
    if (d < bestDistance) {
      bestDistance = d;
      best = c;
    }
  }
  CenterOn(best);
}

void CenterOnChild::CenterOn(Transform* target) {
  if (!target) return;
  ScrollView* sv = scrollView();
  Panel* panel = sv ? sv->panel() : nullptr;
  engine::Ref<CenterOnChild> self(this);
  _centered = &target->gameObject();
  onCenter.Invoke(&target->gameObject());
  // A handler of onCenter may have destroyed this component, and the code below uses its members.
  if (!self) return;
  if (!panel) {
    onFinished.Invoke();
    return;
  }
  Vector3 p = panel->transform().InverseTransformPoint(target->position());
  // With the panel's centre at 0 and the child at 120, the offset is -120. MoveRelative then adds
  // 120 to clipOffset.x, which brings the centre onto the child.
  Vector3 offset = PanelCenter(*panel) - p;
  offset.z = 0;
  // Stops an earlier move, which would otherwise go on pushing the view along with the new one.
  _move.Kill();
  if (duration <= 0) {
    sv->MoveRelative(offset);
    onFinished.Invoke();
    return;
  }
  engine::Ref<ScrollView> view(sv);
  // The fraction of the offset already moved, shared by the tween's getter and setter. Each step
  // applies just the difference: going from 0.4 to 0.7 moves by 0.3 of the offset, so the steps
  // add up to the whole and other moves made meanwhile are kept.
  auto applied = std::make_shared<float>(0.0f);
  _move = tweens::To([applied] { return *applied; },
                     [view, applied, offset](float v) {
                       if (view) view->MoveRelative(offset * (v - *applied));
                       *applied = v;
                     },
                     1.0f, duration)
              .SetEase(Ease::OutCubic)
              .SetTarget(sv)
              .OnComplete([self] {
                if (self) self->onFinished.Invoke();
              });
}

void CenterOnChild::Describe(std::ostream& out) const {
  out << " centered=" << (_centered ? _centered->name() : std::string("none"));
}

// ---------------------------------------------------------------------------------
// ScrollRect

void ScrollRect::SetNormalizedPosition(Vector2 p) {
  p.x = engine::Mathf::Clamp01(p.x);
  p.y = engine::Mathf::Clamp01(p.y);
  // Compared after clamping, so asking for 1.5 on an axis already at 1 changes nothing there and
  // raises no event by itself.
  if (p == _position) return;
  _position = p;
  onValueChanged.Invoke(p);
}

void ScrollRect::Describe(std::ostream& out) const {
  out << " position=" << FormatFloat(_position.x) << "," << FormatFloat(_position.y);
}

}  // namespace ui
