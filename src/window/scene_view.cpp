/*
 * Turns the live object tree into a flat, back-to-front list of draw items in screen pixels, and
 * finds the object under a point. Build runs a Builder once: Walk collects entries from each root,
 * with the group and the control they belong to, then Finish lays out crowded groups, sorts and
 * moves the items out. Entries refer to one another by their index in _entries, so unwanted ones
 * are marked hidden and not removed. HitTest and Find read the stored items and so describe the
 * tree as it was at the last Build.
 */
#include "window/scene_view.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/engine.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/mesh.h"
#include "ui/widget.h"

namespace window {

namespace {

using engine::GameObject;
using engine::Rect;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

// A button, toggle or input field: what the list layout places.
bool IsControl(const GameObject& g) {
  return g.GetComponent<ui::Button>() || g.GetComponent<ui::Toggle>() ||
         g.GetComponent<ui::InputField>();
}

// An enabled collider is not enough, since the groups around the object can still refuse touches.
// The result only decides whether an item gets a target; it is drawn either way.
bool TakesTouches(const GameObject& g) {
  auto* c = g.GetComponent<ui::BoxCollider>();
  return c && c->enabled() && ui::GroupsAllowRaycasts(g);
}

// World position to screen pixels, with y growing upwards. Without a camera, world units count as
// pixels from the centre: (100, -40) on 1920 x 1080 becomes (1060, 500).
struct Projector {
  ui::Camera* camera = nullptr;
  int width = 1920, height = 1080;
  Vector2 operator()(Vector3 world) const {
    if (camera) {
      Vector3 s = camera->WorldToScreenPoint(world);
      return {s.x, s.y};
    }
    return {width * 0.5f + world.x, height * 0.5f + world.y};
  }
};

// A drawing group: the objects under one panel (and not under a nested one).
struct Group {
  int depth = INT_MIN;  // INT_MIN: no panel (the world)
  // Set by Layout when the whole group goes into the list, so that PlaceList hides its leftover
  // pictures. It stays false under a camera.
  bool unplaced = false;
};

struct Entry {
  DrawItem item;
  // Index into _groups; 0 is the world.
  int group = 0;
  int widgetDepth = 0;
  float z = 0;       // distance from the camera, for the world's objects
  int control = -1;  // index of the entry of the control this one belongs to
  // A label outside any control. Together with the controls, these are the entries Layout checks
  // for shared spots.
  bool freeLabel = false;
  bool hidden = false;
  size_t order = 0;
};

// The projected position is where the pivot lies, so the pivot's share of the size is taken off to
// reach the bottom-left corner: 200 x 100 at (500, 300) with a pivot offset of (0.5, 0.5) starts
// at (400, 250). The absolute scale keeps the size positive for mirrored objects.
Rect WidgetRect(const ui::Widget& w, const Projector& project) {
  const Transform& t = w.transform();
  Vector2 at = project(t.position());
  Vector3 s = t.lossyScale();
  const float width = float(w.width) * std::fabs(s.x), height = float(w.height) * std::fabs(s.y);
  Vector2 po = ui::PivotOffset(w.pivot);
  return {at.x - po.x * width, at.y - po.y * height, width, height};
}

Vector2 Center(const Rect& r) {
  return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// Twice the signed area of a, b, c: positive when they turn anticlockwise with y upwards, negative
// when clockwise, zero when in line. (0,0), (1,0), (0,1) gives 1.
float Cross(Vector2 a, Vector2 b, Vector2 c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Inside means on the same side of all three edges, whichever way the triangle turns. A zero
// counts for neither side, so a point on an edge is inside.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  const float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
  const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

class Builder {
 public:
  Builder(int width, int height) {
    _project.width = width;
    _project.height = height;
    _project.camera = ui::Camera::main();
    // The world's group must come first, because Build starts each root in group 0.
    _groups.push_back({});
  }

  // Visits an object before its children, so entries are stored in tree order, which the stable
  // sort later keeps between equals. group and control are passed by value: a panel or control
  // found here changes them for its own subtree, not for its siblings.
  void Walk(GameObject& g, int group, int control) {
    if (!g.activeInHierarchy()) return;
    // A disabled panel opens no group; its objects stay in the group around it.
    if (auto* p = g.GetComponent<ui::Panel>(); p && p->enabled()) {
      _groups.push_back({p->depth, false});
      group = int(_groups.size()) - 1;
    }
    const bool isControl = IsControl(g);
    const int before = int(_entries.size());
    AddWidgets(g, group, control);
    if (isControl) {
      // The control's own entry: its first widget, or a place holder for a bare control.
      if (int(_entries.size()) == before) {
        Entry e;
        e.item.kind = DrawKind::Sprite;
        e.item.object = &g;
        Vector2 at = _project(g.transform().position());
        e.item.rect = {at.x - 50, at.y - 50, 100, 100};
        // Clear, so Finish drops the place holder unless PlaceList gives it a place and a colour.
        e.item.color = engine::Color::clear();
        e.group = group;
        e.order = _entries.size();
        _entries.push_back(std::move(e));
      }
      // Valid in both cases: the first widget's entry or the place holder just added. The children
      // carry this index, by which PlaceList finds a button's texts.
      control = before;
      _entries[size_t(before)].item.control = true;
      // AddWidgets gave this entry the control around it. A control belongs to none, or PlaceList
      // could take a nested one for a picture of the outer one.
      _entries[size_t(before)].control = -1;
    }
    for (Transform* child : g.transform().children()) Walk(child->gameObject(), group, control);
  }

  // Layout comes first, because it changes the hidden flags, rects, kinds and alphas read below.
  // The items are moved out, so a Builder serves for one call.
  std::vector<DrawItem> Finish() {
    Layout();
    // Pointers into _entries, so no entry may be added from here on.
    std::vector<Entry*> shown;
    for (auto& e : _entries)
      if (!e.hidden && e.item.color.a > 0.001f) shown.push_back(&e);
    // In the world a larger z is drawn earlier. Among panels the panel's depth decides before the
    // widget's: a widget of depth 9 in a panel of depth 1 lies below one of depth 0 in a panel of
    // depth 2.
    std::stable_sort(shown.begin(), shown.end(), [this](const Entry* a, const Entry* b) {
      const Group& ga = _groups[size_t(a->group)];
      const Group& gb = _groups[size_t(b->group)];
      // A mesh counts as part of the world even inside a panel, so it is sorted by z and lies
      // below the panels' widgets.
      const bool wa = a->item.kind == DrawKind::Mesh || ga.depth == INT_MIN;
      const bool wb = b->item.kind == DrawKind::Mesh || gb.depth == INT_MIN;
      if (wa != wb) return wa;  // the world below the panels
      if (wa) return a->z > b->z;
      return std::tie(ga.depth, a->widgetDepth) < std::tie(gb.depth, b->widgetDepth);
    });
    std::vector<DrawItem> out;
    out.reserve(shown.size());
    for (Entry* e : shown) out.push_back(std::move(e->item));
    return out;
  }

 private:
  // Adds an entry for each visible widget, then one for the mesh. Empty labels and widgets of
  // other types than the three below add nothing, so even a control can come out without an entry.
  void AddWidgets(GameObject& g, int group, int control) {
    const bool touches = TakesTouches(g);
    for (auto* w : g.GetComponents<ui::Widget>()) {
      if (!w->isVisible()) continue;
      Entry e;
      e.group = group;
      e.control = control;
      e.widgetDepth = w->depth;
      e.item.object = &g;
      e.item.rect = WidgetRect(*w, _project);
      e.item.color = w->color;
      e.item.color.a = w->finalAlpha();
      e.item.target = touches ? &g : nullptr;
      if (auto* label = dynamic_cast<ui::Label*>(w)) {
        if (label->text.empty()) continue;
        e.item.kind = DrawKind::Label;
        e.item.label = label;
        // Text takes no press itself; HitTest goes on to what lies below it.
        e.item.target = nullptr;
        e.freeLabel = control < 0;
      } else if (auto* sprite = dynamic_cast<ui::Sprite*>(w)) {
        auto* c = g.GetComponent<ui::BoxCollider>();
        e.item.kind = c && c->coversScreen ? DrawKind::Backdrop : DrawKind::Sprite;
        // The catcher's own size gives way to the whole screen, so when it takes touches it does
        // so at any point.
        if (e.item.kind == DrawKind::Backdrop)
          e.item.rect = {0, 0, float(_project.width), float(_project.height)};
        e.item.atlas = sprite->atlas;
        e.item.picture = sprite->spriteName;
        e.item.fill = sprite->type == ui::SpriteType::Filled ? sprite->fillAmount() : 1.0f;
      } else if (auto* texture = dynamic_cast<ui::Texture*>(w)) {
        e.item.kind = DrawKind::Texture;
        e.item.texture = texture->mainTexture;
        e.item.picture = texture->mainTexture ? texture->mainTexture->name : g.name();
      } else {
        continue;
      }
      e.z = Depth(g);
      e.order = _entries.size();
      _entries.push_back(std::move(e));
    }
    AddMesh(g, group, control, touches);
  }

  // The sort key of the world's entries: the camera's depth, or the plain z without one. Either
  // way the larger value counts as farther away.
  float Depth(const GameObject& g) const {
    Vector3 p = g.transform().position();
    if (_project.camera) {
      Vector3 s = _project.camera->WorldToScreenPoint(p);
      return s.z;
    }
    return p.z;
  }

  // Projects the mesh, keeps the triangles that face the viewer and takes their bounding box. If
  // none does, no entry is added and the mesh is neither drawn nor hit.
  void AddMesh(GameObject& g, int group, int control, bool touches) {
    auto* filter = g.GetComponent<ui::MeshFilter>();
    auto* renderer = g.GetComponent<ui::MeshRenderer>();
    if (!filter || !renderer || !filter->mesh || !renderer->enabled()) return;
    const ui::Mesh& mesh = *filter->mesh;
    const Transform& t = g.transform();
    std::vector<Vector2> screen;
    screen.reserve(mesh.vertices.size());
    // Runs parallel to mesh.vertices, so the triangles' indices fit both.
    for (const Vector3& v : mesh.vertices) screen.push_back(_project(t.TransformPoint(v)));
    Entry e;
    e.item.kind = DrawKind::Mesh;
    e.item.object = &g;
    e.item.target = touches ? &g : nullptr;
    e.item.color = engine::Color::white();
    e.item.color.a = ui::GroupsAlpha(g);
    e.group = group;
    e.control = control;
    // Starts inside out, so the first vertex kept sets all four sides. Back faces do not widen the
    // box.
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
      MeshPart part;
      // A sub-mesh without a material of its own keeps null, which the drawing accepts.
      if (size_t(s) < renderer->sharedMaterials.size())
        part.material = renderer->sharedMaterials[size_t(s)];
      const auto& tris = mesh.GetTriangles(s);
      for (size_t k = 0; k + 2 < tris.size(); k += 3) {
        const size_t a = size_t(tris[k]), b = size_t(tris[k + 1]), c = size_t(tris[k + 2]);
        // Front faces turn clockwise on a screen whose y grows upwards.
        if (Cross(screen[a], screen[b], screen[c]) >= 0) continue;
        // Corners are copied, not indexed: three in a row form a triangle, as HitTest and the
        // drawing expect.
        for (size_t index : {a, b, c}) {
          MeshVertex v;
          v.position = screen[index];
          // Meshes may come without uvs or colours; zero and white take their place.
          v.uv = index < mesh.uv.size() ? mesh.uv[index] : Vector2{};
          v.color = index < mesh.colors.size() ? mesh.colors[index] : engine::Color::white();
          part.triangles.push_back(v);
          minX = std::min(minX, v.position.x);
          minY = std::min(minY, v.position.y);
          maxX = std::max(maxX, v.position.x);
          maxY = std::max(maxY, v.position.y);
        }
      }
      if (!part.triangles.empty()) e.item.parts.push_back(std::move(part));
    }
    if (e.item.parts.empty()) return;
    e.item.rect = {minX, minY, maxX - minX, maxY - minY};
    e.z = Depth(g);
    e.order = _entries.size();
    _entries.push_back(std::move(e));
  }

  // Groups whose buttons and texts share a spot get the list layout, all in one list:
  // the groups from the topmost one with a screen catcher up (what lies below it is
  // covered), texts first, then the controls.
  void Layout() {
    // Per group, the entries that may be listed, in tree order.
    std::vector<std::vector<size_t>> items(_groups.size());
    for (size_t i = 0; i < _entries.size(); ++i) {
      const Entry& e = _entries[i];
      if (e.item.control || e.freeLabel) items[size_t(e.group)].push_back(i);
    }
    std::vector<size_t> unplaced;
    for (size_t g = 0; g < _groups.size(); ++g) {
      // Under a camera (the table) the scene places its widgets, and texts may lie on one
      // another (a name and its shadow): only the buttons that share a spot are listed,
      // the rest of their group stays where it is.
      std::map<std::pair<long, long>, std::vector<size_t>> spots;
      bool shared = false;
      for (size_t i : items[g]) {
        if (_project.camera && !_entries[i].item.control) continue;
        // Centres are rounded to whole pixels, so (100.2, 50.4) and (99.8, 49.6) share the spot
        // (100, 50).
        Vector2 c = Center(_entries[i].item.rect);
        auto& at = spots[{std::lround(c.x), std::lround(c.y)}];
        at.push_back(i);
        shared = shared || at.size() > 1;
      }
      if (!shared) continue;
      if (_project.camera) {
        items[g].clear();
        for (auto& [spot, list] : spots)
          if (list.size() > 1) items[g].insert(items[g].end(), list.begin(), list.end());
        // The map yields its spots by coordinate; sorting the indices restores the tree order.
        std::sort(items[g].begin(), items[g].end());
      } else {
        // Without a camera, one shared spot sends the whole group to the list, including entries
        // that had a place of their own.
        _groups[g].unplaced = true;
      }
      unplaced.push_back(g);
    }
    if (unplaced.empty()) return;
    std::stable_sort(unplaced.begin(), unplaced.end(),
                     [this](size_t a, size_t b) { return _groups[a].depth < _groups[b].depth; });
    // Only what a touch can reach is listed: what a shown screen catcher covers is not.
    std::vector<size_t> list;
    std::vector<bool> listed(_groups.size(), false);
    for (size_t g : unplaced) {
      listed[g] = _groups[g].unplaced;
      for (size_t i : items[g]) {
        Entry& e = _entries[i];
        // Walk received the object as non-const, so taking off the const that DrawItem adds is
        // valid.
        auto* object = const_cast<GameObject*>(e.item.object);
        // Listed only when a touch on the object resolves to that same object; the others are
        // hidden, not left where they were.
        if (ui::ResolveTouch(object) == object)
          list.push_back(i);
        else
          e.hidden = true;
      }
    }
    PlaceList(list, listed);
  }

  // Stacks the texts from the top, sets the controls in a centred grid below, then goes through
  // all entries to attach or hide the rest. That last pass relies on laidOut, so it must follow
  // both loops. listed is indexed by group.
  void PlaceList(const std::vector<size_t>& list, const std::vector<bool>& listed) {
    const float w = float(_project.width), h = float(_project.height);
    std::vector<size_t> labels, controls;
    for (size_t i : list) (_entries[i].item.control ? controls : labels).push_back(i);
    constexpr float kLine = 44, kButtonH = 60, kGap = 14;
    constexpr size_t kMaxLabels = 6;
    // The top edge of the next row; it falls, as y grows upwards. At height 1080 the first text
    // spans 971.2 to 1015.2.
    float y = h * 0.94f;
    for (size_t n = 0; n < labels.size(); ++n) {
      Entry& e = _entries[labels[n]];
      // Further texts are hidden and take no height, which leaves room for the controls.
      if (n >= kMaxLabels) {
        e.hidden = true;
        continue;
      }
      e.item.rect = {w * 0.1f, y - kLine, w * 0.8f, kLine};
      e.item.laidOut = true;
      y -= kLine;
    }
    const int count = int(controls.size());
    const float top = y - 20;
    // At height 1080 with two texts, top is 907.2 and 887.2 / 74 gives 11 rows; 15 controls then
    // need 25 / 11 = 2 columns. The lower limit of 1 avoids a division by zero on a low screen.
    const int perColumn = std::max(1, int((top - 20) / (kButtonH + kGap)));
    const int columns = std::max(1, (count + perColumn - 1) / perColumn);
    const float buttonW = std::min(380.0f, (w - 80) / float(columns) - kGap);
    // Centred without the gap after the last column: two columns of 380 on a width of 1920 start
    // at 573.
    const float left = (w - (float(columns) * (buttonW + kGap) - kGap)) * 0.5f;
    std::map<int, Rect> placed;
    for (int k = 0; k < count; ++k) {
      // Columns fill from the top: with 11 rows, k = 12 lands in column 1, row 1.
      const int column = k / perColumn, row = k % perColumn;
      Rect r{left + float(column) * (buttonW + kGap),
             top - float(row + 1) * kButtonH - float(row) * kGap, buttonW, kButtonH};
      Entry& e = _entries[controls[size_t(k)]];
      e.item.rect = r;
      e.item.laidOut = true;
      e.item.kind = DrawKind::Sprite;
      // Place holders and other transparent controls become opaque, or Finish would drop them.
      if (e.item.color.a <= 0.001f) e.item.color = {1, 1, 1, 1};
      placed[int(controls[size_t(k)])] = r;
    }
    // What belongs to a placed control: its texts on it, its other pictures left out; the
    // rest of a listed group's pictures are left out too, but its screen catcher stays.
    // A control without a text of its own shows its name.
    std::map<int, bool> captioned;
    for (size_t i = 0; i < _entries.size(); ++i) {
      Entry& e = _entries[i];
      if (e.item.laidOut || e.hidden || e.item.kind == DrawKind::Backdrop) continue;
      if (e.control >= 0) {
        auto it = placed.find(e.control);
        if (it != placed.end()) {
          // A new index starts as false, so the first text in tree order takes the control's rect
          // and later ones are hidden.
          if (e.item.kind == DrawKind::Label && !captioned[e.control]) {
            e.item.rect = it->second;
            e.item.laidOut = true;
            captioned[e.control] = true;
          } else {
            e.hidden = true;
          }
          continue;
        }
      }
      // Groups under a camera are not marked in listed, so their other pictures survive.
      if (listed[size_t(e.group)]) e.hidden = true;
    }
    for (auto& [index, r] : placed)
      if (!captioned[index])
        _entries[size_t(index)].item.caption = _entries[size_t(index)].item.object->name();
  }

  Projector _project;
  std::vector<Group> _groups;
  std::vector<Entry> _entries;
};

}  // namespace

// The list is emptied first, so without an engine there is nothing to draw or hit. The items hold
// raw pointers to objects and labels: build again before using them once objects may have been
// destroyed.
void SceneView::Build(int width, int height) {
  _width = width;
  _height = height;
  _items.clear();
  if (!engine::Engine::HasCurrent()) return;
  Builder builder(width, height);
  for (GameObject* root : engine::Engine::Current().RootObjects(true)) builder.Walk(*root, 0, -1);
  _items = builder.Finish();
}

// Searches from the last drawn item back, so the topmost wins. For a mesh the rect is only a quick
// test; a point inside the box but outside its triangles falls through to what lies below.
GameObject* SceneView::HitTest(Vector2 p) const {
  for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
    const DrawItem& item = *it;
    if (!item.target || !item.rect.Contains(p)) continue;
    if (item.kind != DrawKind::Mesh) return item.target;
    for (const MeshPart& part : item.parts)
      for (size_t k = 0; k + 2 < part.triangles.size(); k += 3)
        if (InTriangle(p, part.triangles[k].position, part.triangles[k + 1].position,
                       part.triangles[k + 2].position))
          return item.target;
  }
  return nullptr;
}

// Goes in drawing order, so of several items the lowest one is returned.
const DrawItem* SceneView::Find(const GameObject* object) const {
  for (const DrawItem& item : _items)
    if (item.object == object) return &item;
  return nullptr;
}

// Splits at the first dash and compares both halves exactly: "Club-10" gives 'C' and "10", while
// "Heart-6" fails on its rank. The outputs may have been written even then, so use them only when
// the result is true.
bool ParseCardFace(const std::string& picture, char& suit, std::string& rank) {
  const size_t dash = picture.find('-');
  if (dash == std::string::npos) return false;
  const std::string s = picture.substr(0, dash);
  rank = picture.substr(dash + 1);
  static const std::pair<const char*, char> kSuits[] = {
      {"Heart", 'H'}, {"Spade", 'S'}, {"Diamond", 'D'}, {"Club", 'C'}};
  suit = 0;
  for (const auto& [name, letter] : kSuits)
    if (s == name) suit = letter;
  static const char* kRanks[] = {"A", "7", "8", "9", "10", "J", "Q", "K"};
  bool knownRank = false;
  for (const char* r : kRanks) knownRank = knownRank || rank == r;
  return suit != 0 && knownRank;
}

}  // namespace window
