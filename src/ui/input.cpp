/*
 * Plays queued touches and keys into the shared UiState and sends the results to pointer handlers.
 * Gesture functions such as Tap and Drag stamp steps with future frames. SyncInput applies the
 * steps that are due, once per frame, and sets the flags the Input functions read. A press picks
 * its object through the camera ray and the hit rules, and that object keeps the touch until
 * release. Handler calls are only queued while steps are applied; DeliverInput runs them
 * afterwards.
 */
#include "ui/input.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "ui/pointer.h"
#include "ui/ui_state.h"
#include "ui/widget.h"

namespace ui {

using detail::PointerStep;
using detail::State;
using detail::UiState;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

// ---------------------------------------------------------------------------------
// Screen

namespace Screen {
int width() {
  return State().screenWidth;
}
int height() {
  return State().screenHeight;
}
// Sizes are clamped to at least 1 because aspect and ScreenToWorldPoint divide by them.
void SetResolution(int w, int h) {
  auto& s = State();
  s.screenWidth = std::max(1, w);
  s.screenHeight = std::max(1, h);
}
float dpi() {
  return State().dpi;
}
}  // namespace Screen

// ---------------------------------------------------------------------------------
// Camera

Camera* Camera::main() {
  for (GameObject* g : GameObject::FindGameObjectsWithTag("MainCamera"))
    for (Camera* c : g->GetComponents<Camera>())
      if (c->enabled()) return c;
  return nullptr;
}

float Camera::aspect() const {
  return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

// Moves the point into camera space, then divides by half the visible extent at its depth. With
// orthographicSize 5 on a 200x100 screen, halfH is 5 and halfW is 10, so a point 5 to the right
// gives (0.5 + 1) * 0.5 = 0.75.
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 v = transform().rotation().Inverse() * (world - transform().position());
  // The lower bound keeps the perspective divisor positive for points at or behind the camera. The
  // returned z is still the real one, so callers can tell such points by its sign.
  float halfH = orthographic
                    ? orthographicSize
                    : std::max(1e-6f, v.z) * std::tan(fieldOfView * 0.5f * engine::Mathf::Deg2Rad);
  float halfW = halfH * aspect();
  // A camera with no visible extent maps every point to the centre instead of dividing by zero.
  if (halfH == 0 || halfW == 0) return {0.5f, 0.5f, v.z};
  return {(v.x / halfW + 1) * 0.5f, (v.y / halfH + 1) * 0.5f, v.z};
}

// The inverse of WorldToViewportPoint for points in front of the camera. In perspective, z sets
// how wide the view is, so z = 0 gives the camera's own position whatever x and y are.
Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
  float z = vp.z;
  float halfH =
      orthographic ? orthographicSize : z * std::tan(fieldOfView * 0.5f * engine::Mathf::Deg2Rad);
  float halfW = halfH * aspect();
  Vector3 view{(2 * vp.x - 1) * halfW, (2 * vp.y - 1) * halfH, z};
  return transform().position() + transform().rotation() * view;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 vp = WorldToViewportPoint(world);
  return {vp.x * Screen::width(), vp.y * Screen::height(), vp.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  return ViewportToWorldPoint({screen.x / Screen::width(), screen.y / Screen::height(), screen.z});
}

// Orthographic rays are parallel and differ in origin, which lies on the near plane. Perspective
// rays all start at the camera and pass through the screen point at depth 1; the screen z is
// ignored in both cases.
Ray Camera::ScreenPointToRay(Vector3 screen) const {
  Vector3 forward = transform().rotation() * Vector3::forward();
  if (orthographic) {
    Vector3 origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    return {origin, forward};
  }
  Vector3 far = ScreenToWorldPoint({screen.x, screen.y, 1});
  return {transform().position(), (far - transform().position()).normalized()};
}

void Camera::Describe(std::ostream& out) const {
  if (orthographic)
    out << " size=" << FormatFloat(orthographicSize);
  else
    out << " fov=" << FormatFloat(fieldOfView);
}

// ---------------------------------------------------------------------------------
// Physics

Transform* RaycastHit::transform() const {
  return collider ? &collider->transform() : nullptr;
}

namespace {
bool Receives(const GameObject& g);

// The nearest collider the ray meets among those `accept` lets through.
template <class Accept>
bool RaycastWhere(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                  Accept accept) {
  // Each box is tested in its own local space, where it is axis aligned. `best` starts at
  // maxDistance and shrinks with each accepted hit, and `hit` stays untouched when nothing is
  // accepted.
  bool found = false;
  float best = maxDistance;
  Vector3 dir = ray.direction.normalized();
  for (BoxCollider* c : engine::FindObjectsOfType<BoxCollider>()) {
    if (!c->enabled()) continue;
    if (layerMask != -1 && !(layerMask & (1 << c->gameObject().layer()))) continue;
    Transform& t = c->transform();
    Vector3 s = t.lossyScale();
    // A flattened box has no usable local space, and the division by scale below needs nonzero
    // values.
    if (s.x == 0 || s.y == 0 || s.z == 0) continue;
    Vector3 o = t.InverseTransformPoint(ray.origin);
    Vector3 d = t.rotation().Inverse() * dir;
    // The local direction is deliberately not normalized again, so the distances along it stay in
    // world units. For a box scaled by 2, a unit world direction becomes 0.5 locally, and a gap of
    // 3 local units gives 3 / 0.5 = 6.
    d = {d.x / s.x, d.y / s.y, d.z / s.z};
    Vector3 lo = c->center - c->size * 0.5f, hi = c->center + c->size * 0.5f;
    float tmin = -std::numeric_limits<float>::infinity();
    float tmax = std::numeric_limits<float>::infinity();
    const float oa[3] = {o.x, o.y, o.z}, da[3] = {d.x, d.y, d.z};
    const float la[3] = {lo.x, lo.y, lo.z}, ha[3] = {hi.x, hi.y, hi.z};
    bool miss = false;
    for (int k = 0; k < 3 && !miss; ++k) {
      // A ray parallel to this pair of faces never crosses them, so it can hit only if its origin
      // already lies between them.
      if (std::fabs(da[k]) < 1e-9f) {
        if (oa[k] < la[k] || oa[k] > ha[k]) miss = true;
        continue;
      }
      float t1 = (la[k] - oa[k]) / da[k], t2 = (ha[k] - oa[k]) / da[k];
      if (t1 > t2) std::swap(t1, t2);
      // tmin is the last entry over the three axes and tmax the first exit. If the entry comes
      // after the exit, the ray passes beside the box.
      tmin = std::max(tmin, t1);
      tmax = std::min(tmax, t2);
      if (tmin > tmax) miss = true;
    }
    // A negative entry means the box is behind the ray or the origin is inside it; neither counts
    // as a hit.
    if (miss || tmin < 0 || tmin > best) continue;
    if (found && tmin == best) continue;  // the first in hierarchy order wins a tie
    // Asked last, before anything is stored, so a refused collider neither shortens `best` nor
    // hides one behind it.
    if (!accept(*c)) continue;
    found = true;
    best = tmin;
    hit.collider = c;
    hit.distance = tmin;
    hit.point = ray.origin + dir * tmin;
  }
  return found;
}
}  // namespace

namespace Physics {
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  return RaycastWhere(ray, hit, maxDistance, layerMask, [](const BoxCollider&) { return true; });
}
}  // namespace Physics

// ---------------------------------------------------------------------------------
// Hit rules

namespace {

// Whether an object can take a touch at all. An object without a BoxCollider passes the collider
// test, so a touch can be aimed at it directly.
bool Receives(const GameObject& g) {
  if (!g.activeInHierarchy()) return false;
  if (auto* c = g.GetComponent<BoxCollider>(); c && !c->enabled()) return false;
  if (!GroupsAllowRaycasts(g)) return false;
  bool inPanel = false;
  for (const Transform* t = &g.transform(); t && !inPanel; t = t->parent())
    inPanel = t->gameObject().GetComponent<Panel>() != nullptr;
  // Fading matters only under a panel, counting one on the object itself. The widget's alpha, or 1
  // without a widget, is multiplied by that of the panels: 0.5 * 0.001 = 0.0005 is below the
  // limit, so the touch is refused.
  if (inPanel) {
    auto* w = g.GetComponent<Widget>();
    float a = (w ? w->alpha() : 1.0f) * PanelsAlpha(g);
    if (a < 0.001f) return false;
  }
  return true;
}

// The draw order used to compare objects: the nearest panel or canvas first, then the widget's
// depth. A widget of depth 7 in a panel of depth 2 gives {2, 7} and lies below {3, 0}. Outer
// panels do not count, and a panel wins over a canvas on the same object. With neither, the first
// part is INT_MIN.
std::pair<int, int> DepthKey(const GameObject& g) {
  int layer = INT_MIN;
  for (const Transform* t = &g.transform(); t; t = t->parent()) {
    if (auto* p = t->gameObject().GetComponent<Panel>()) {
      layer = p->depth;
      break;
    }
    if (auto* c = t->gameObject().GetComponent<Canvas>()) {
      layer = c->sortingOrder;
      break;
    }
  }
  auto* w = g.GetComponent<Widget>();
  return {layer, w ? w->depth : 0};
}

// The topmost screen-covering object that can take a touch, or null. With `above` set, a catcher
// must have a strictly greater key, so one at equal depth does not take the touch. Among equal
// catchers the first one found wins.
GameObject* TopCatcher(const GameObject* above) {
  GameObject* best = nullptr;
  std::pair<int, int> bestKey{INT_MIN, INT_MIN};
  std::pair<int, int> floor = above ? DepthKey(*above) : std::pair<int, int>{INT_MIN, INT_MIN};
  for (BoxCollider* c : engine::FindObjectsOfType<BoxCollider>()) {
    if (!c->coversScreen || !c->enabled()) continue;
    GameObject& g = c->gameObject();
    if (&g == above || !Receives(g)) continue;
    auto key = DepthKey(g);
    if (above && !(key > floor)) continue;
    if (!best || key > bestKey) {
      best = &g;
      bestKey = key;
    }
  }
  return best;
}

// The target must be able to take the touch itself before catchers are considered, so a refused
// target gives null even while a catcher is shown.
GameObject* Resolve(GameObject* target) {
  if (!target || !Receives(*target)) return nullptr;
  GameObject* catcher = TopCatcher(target);
  return catcher ? catcher : target;
}

GameObject* ResolveAt(Vector2 screen) {
  if (Camera* cam = Camera::main()) {
    // What cannot take a touch (faded out, under a group that lets raycasts through) lets it
    // through to what lies behind.
    RaycastHit hit;
    if (RaycastWhere(cam->ScreenPointToRay({screen.x, screen.y, 0}), hit, cam->farClipPlane,
                     cam->cullingMask,
                     [](const BoxCollider& c) { return Receives(c.gameObject()); }))
      return Resolve(&hit.collider->gameObject());
  }
  // Without a camera, or when the ray meets nothing that accepts, a screen-covering collider still
  // takes the touch wherever it lands.
  return TopCatcher(nullptr);
}

enum class Notify { PressDown, PressUp, Click, DragStart, Drag, DragEnd };

// The handlers a touch on `g` reaches: those of `g`, or else of the nearest object above
// that has some (not past an object with a collider of its own).
std::vector<engine::Ref<engine::Component>> HandlersFor(GameObject* g) {
  // Holds Refs rather than raw pointers because a handler run by Deliver may destroy another one
  // in this list. Disabled handlers do not count, so the search can go past an object whose
  // handlers are all off.
  std::vector<engine::Ref<engine::Component>> out;
  for (GameObject* o = g; o;) {
    for (auto& c : o->components())
      if (dynamic_cast<PointerHandler*>(c.get()) && c->enabled()) out.emplace_back(c.get());
    if (!out.empty() || o->GetComponent<BoxCollider>()) break;
    Transform* parent = o->transform().parent();
    o = parent ? &parent->gameObject() : nullptr;
  }
  return out;
}

// Handlers are looked up for each notification when it is delivered, not when it is queued, so
// changes made by earlier handlers take effect.
void Deliver(engine::Ref<GameObject> target, Notify kind, PointerEvent e) {
  GameObject* g = target.get();
  if (!g || !g->activeInHierarchy()) return;
  for (auto& ref : HandlersFor(g)) {
    engine::Component* c = ref.get();
    // An earlier handler in this loop may have destroyed or disabled this one, or deactivated its
    // object.
    if (!c || !c->enabled() || !c->gameObject().activeInHierarchy()) continue;
    auto* h = dynamic_cast<PointerHandler*>(c);
    switch (kind) {
      case Notify::PressDown:
        h->OnPress(true, e);
        break;
      case Notify::PressUp:
        h->OnPress(false, e);
        break;
      case Notify::Click:
        h->OnClick(e);
        break;
      case Notify::DragStart:
        h->OnDragStart(e);
        break;
      case Notify::Drag:
        h->OnDrag(e);
        break;
      case Notify::DragEnd:
        h->OnDragEnd(e);
        break;
    }
  }
}

// The event and the target are captured by value now. By the time the delivery runs, later steps
// may have moved the pointer or cleared `pressed`.
void Queue(detail::InputState& in, Notify kind) {
  PointerEvent e;
  e.position = in.position;
  e.pressPosition = in.pressPosition;
  e.delta = in.delta;
  e.pressed = in.pressed.get();
  e.dragging = in.dragging;
  engine::Ref<GameObject> target = in.pressed;
  in.deliveries.push_back([target, kind, e] { Deliver(target, kind, e); });
}

void ApplyStep(detail::InputState& in, const PointerStep& step) {
  switch (step.kind) {
    case PointerStep::Kind::Press:
      in.held = true;
      in.downThisFrame = true;
      in.delta = {};
      in.position = in.pressPosition = step.position;
      in.dragging = false;
      // The touch is resolved once, here. Later moves and the release go to this object even when
      // the pointer has left it.
      in.pressed = step.targeted ? Resolve(step.target.get()) : ResolveAt(step.position);
      if (step.targeted && !step.target)
        engine::Debug::LogWarning("ui input: the object a touch was aimed at is gone");
      if (in.pressed) Queue(in, Notify::PressDown);
      break;
    case PointerStep::Kind::Move:
      in.delta = step.position - in.position;
      in.position = step.position;
      in.movedThisFrame = true;
      if (in.held && in.pressed) {
        // There is no distance threshold: the first move starts the drag, even one of zero length,
        // and queues DragStart followed by Drag in the same step.
        if (!in.dragging) {
          in.dragging = true;
          Queue(in, Notify::DragStart);
        }
        Queue(in, Notify::Drag);
      }
      break;
    case PointerStep::Kind::Release:
      in.delta = step.position - in.position;
      in.position = step.position;
      in.held = false;
      in.upThisFrame = true;
      if (in.pressed) {
        // PressUp goes out before DragEnd or Click, and handlers can rely on that order. Both must
        // be queued before `pressed` is reset, since Queue reads the target from it.
        Queue(in, Notify::PressUp);
        Queue(in, in.dragging ? Notify::DragEnd : Notify::Click);
      }
      in.pressed.reset();
      in.dragging = false;
      break;
  }
}

}  // namespace

namespace detail {

void SyncInput(UiState& s) {
  auto& in = s.input;
  const int64_t f = CurrentFrame();
  // Later calls in the same frame must change nothing, or they would clear the flags and key lists
  // that other readers still need.
  if (in.syncedFrame == f) return;
  in.syncedFrame = f;
  in.downThisFrame = in.upThisFrame = in.movedThisFrame = false;
  in.delta = {};
  in.keysDown.clear();
  in.keysUp.clear();
  // Overdue key steps update keysHeld but are not reported as down or up. If a key goes down for
  // frame 10 and up for 11 and the first sync is in 12, it ends up not held and neither list names
  // it.
  while (!in.keySteps.empty() && in.keySteps.front().frame <= f) {
    KeyStep k = in.keySteps.front();
    in.keySteps.pop_front();
    if (k.up) {
      std::erase(in.keysHeld, k.key);
      if (k.frame == f) in.keysUp.push_back(k.key);
    } else {
      if (std::find(in.keysHeld.begin(), in.keysHeld.end(), k.key) == in.keysHeld.end())
        in.keysHeld.push_back(k.key);
      if (k.frame == f) in.keysDown.push_back(k.key);
    }
  }
  // Overdue pointer steps, unlike key steps, set their flags in the current frame. One sync may
  // therefore apply a press and its release together, leaving both downThisFrame and upThisFrame
  // set.
  while (!in.pointerSteps.empty() && in.pointerSteps.front().frame <= f) {
    PointerStep step = in.pointerSteps.front();
    in.pointerSteps.pop_front();
    ApplyStep(in, step);
  }
}

void DeliverInput(UiState& s) {
  // The batch is moved out before it runs because a handler that reads Input can trigger a sync
  // that queues more deliveries. Those go into the emptied list and run in the next round.
  while (!s.input.deliveries.empty()) {
    auto batch = std::move(s.input.deliveries);
    s.input.deliveries.clear();
    for (auto& d : batch) d();
  }
}

}  // namespace detail

// ---------------------------------------------------------------------------------
// Input face

namespace {
// Reading input brings the state up to the current frame first, so the answer does not depend on
// who reads first.
detail::InputState& Synced() {
  auto& s = State();
  detail::SyncInput(s);
  return s.input;
}
bool Has(const std::vector<KeyCode>& v, KeyCode k) {
  return std::find(v.begin(), v.end(), k) != v.end();
}
}  // namespace

namespace Input {
bool GetKeyDown(KeyCode key) {
  return Has(Synced().keysDown, key);
}
bool GetKey(KeyCode key) {
  return Has(Synced().keysHeld, key);
}
bool GetKeyUp(KeyCode key) {
  return Has(Synced().keysUp, key);
}
bool anyKeyDown() {
  auto& in = Synced();
  return !in.keysDown.empty() || in.downThisFrame;
}
bool GetMouseButtonDown(int button) {
  return button == 0 && Synced().downThisFrame;
}
bool GetMouseButton(int button) {
  return button == 0 && Synced().held;
}
bool GetMouseButtonUp(int button) {
  return button == 0 && Synced().upThisFrame;
}
Vector3 mousePosition() {
  auto& in = Synced();
  return {in.position.x, in.position.y, 0};
}
// The touch still counts in the frame of its release, so that a script can read its Ended phase.
int touchCount() {
  auto& in = Synced();
  return in.held || in.upThisFrame ? 1 : 0;
}
Touch GetTouch(int index) {
  auto& in = Synced();
  Touch t;
  // With no such touch the result is a default Touch, whose phase is Began, so callers should
  // check touchCount first.
  if (index != 0 || !(in.held || in.upThisFrame)) return t;
  t.position = in.position;
  t.deltaPosition = in.delta;
  // The order decides when several flags are set: a press and release in one frame report Began,
  // and a move and release report Ended.
  t.phase = in.downThisFrame    ? TouchPhase::Began
            : in.upThisFrame    ? TouchPhase::Ended
            : in.movedThisFrame ? TouchPhase::Moved
                                : TouchPhase::Stationary;
  return t;
}
}  // namespace Input

// ---------------------------------------------------------------------------------
// Injection

Vector2 ScreenPointOf(const GameObject& object) {
  Vector3 w = object.transform().position();
  if (Camera* cam = Camera::main()) {
    Vector3 s = cam->WorldToScreenPoint(w);
    return {s.x, s.y};
  }
  // Without a camera one world unit is one pixel: on a screen 800 wide, a world x of 10 gives 410.
  return {Screen::width() * 0.5f + w.x, Screen::height() * 0.5f + w.y};
}

namespace {
// The earliest frame a new step may use: after the current one and after the steps already queued.
// In frame 5 with nothing queued, a tap takes 6 and 7 and sets pointerFree to 8, where the next
// tap begins.
int64_t NextPointerFrame(detail::InputState& in) {
  return std::max(detail::CurrentFrame() + 1, in.pointerFree);
}

void Push(detail::InputState& in, int64_t frame, PointerStep::Kind kind, Vector2 pos,
          GameObject* target, bool targeted) {
  PointerStep step;
  step.frame = frame;
  step.kind = kind;
  step.position = pos;
  step.targeted = targeted;
  step.target = target;
  in.pointerSteps.push_back(step);
  // Release lets go at this position, which may belong to a step that has not been played yet.
  in.lastQueuedPosition = pos;
}

// Gestures must call this before NextPointerFrame, because the release it may queue takes a frame
// of its own. `holding` follows what has been queued, not what has been played.
detail::InputState& ForGesture() {
  auto& in = State().input;
  if (in.holding) {
    engine::Debug::LogWarning("ui input: a press was still held; it is released first");
    Release();
  }
  return in;
}

GameObject* ObjectOf(engine::Component* c) {
  return c ? &c->gameObject() : nullptr;
}
}  // namespace

void Tap(GameObject* target) {
  auto& in = ForGesture();
  // The position is fixed when the tap is queued, while what the touch lands on is decided when
  // the press is played. A null target still queues both steps; the press then logs a warning and
  // reaches nothing.
  Vector2 pos = target ? ScreenPointOf(*target) : Vector2{};
  int64_t p = NextPointerFrame(in);
  Push(in, p, PointerStep::Kind::Press, pos, target, true);
  Push(in, p + 1, PointerStep::Kind::Release, pos, target, true);
  in.pointerFree = p + 2;
}
void Tap(engine::Component* target) {
  Tap(ObjectOf(target));
}

void TapAt(Vector2 screen) {
  auto& in = ForGesture();
  int64_t p = NextPointerFrame(in);
  Push(in, p, PointerStep::Kind::Press, screen, nullptr, false);
  Push(in, p + 1, PointerStep::Kind::Release, screen, nullptr, false);
  in.pointerFree = p + 2;
}

void Press(GameObject* target) {
  auto& in = ForGesture();
  Vector2 pos = target ? ScreenPointOf(*target) : Vector2{};
  int64_t p = NextPointerFrame(in);
  Push(in, p, PointerStep::Kind::Press, pos, target, true);
  in.pointerFree = p + 1;
  // Stays set until Release, which lets MovePointer add steps to this press.
  in.holding = true;
}
void Press(GameObject* target, Vector2 screen) {
  auto& in = ForGesture();
  int64_t p = NextPointerFrame(in);
  Push(in, p, PointerStep::Kind::Press, screen, target, true);
  in.pointerFree = p + 1;
  in.holding = true;
}
void Press(engine::Component* target) {
  Press(ObjectOf(target));
}

void PressAt(Vector2 screen) {
  auto& in = ForGesture();
  int64_t p = NextPointerFrame(in);
  Push(in, p, PointerStep::Kind::Press, screen, nullptr, false);
  in.pointerFree = p + 1;
  in.holding = true;
}

void MovePointer(Vector2 screen) {
  auto& in = State().input;
  if (!in.holding) {
    engine::Debug::LogWarning("ui input: MovePointer without a press");
    return;
  }
  int64_t p = NextPointerFrame(in);
  Push(in, p, PointerStep::Kind::Move, screen, nullptr, false);
  in.pointerFree = p + 1;
}

void Release() {
  auto& in = State().input;
  if (!in.holding) {
    engine::Debug::LogWarning("ui input: Release without a press");
    return;
  }
  int64_t p = NextPointerFrame(in);
  Push(in, p, PointerStep::Kind::Release, in.lastQueuedPosition, nullptr, false);
  in.pointerFree = p + 1;
  in.holding = false;
}

void Drag(GameObject* target, Vector2 from, Vector2 to, int steps) {
  // The whole gesture is queued at once with its release, so `holding` is not set. With steps = 3
  // and x from 0 to 90, the press is at frame p, the moves to 30, 60 and 90 are at p + 1 to p + 3,
  // and the release is at p + 4.
  auto& in = ForGesture();
  steps = std::max(1, steps);
  int64_t p = NextPointerFrame(in);
  Push(in, p, PointerStep::Kind::Press, from, target, true);
  for (int k = 1; k <= steps; ++k) {
    float f = static_cast<float>(k) / static_cast<float>(steps);
    // The last step uses `to` itself, so rounding cannot leave the pointer slightly off.
    Vector2 pos = k == steps ? to : from + (to - from) * f;
    Push(in, p + k, PointerStep::Kind::Move, pos, nullptr, false);
  }
  Push(in, p + steps + 1, PointerStep::Kind::Release, to, nullptr, false);
  in.pointerFree = p + steps + 2;
}
void Drag(engine::Component* target, Vector2 from, Vector2 to, int steps) {
  Drag(ObjectOf(target), from, to, steps);
}

void DragWorld(GameObject* target, Vector3 from, Vector3 to, int steps) {
  auto toScreen = [](Vector3 w) -> Vector2 {
    if (Camera* cam = Camera::main()) {
      Vector3 s = cam->WorldToScreenPoint(w);
      return {s.x, s.y};
    }
    return {Screen::width() * 0.5f + w.x, Screen::height() * 0.5f + w.y};
  };
  // Both ends are converted now, so camera movement during the drag does not change the path.
  Drag(target, toScreen(from), toScreen(to), steps);
}

void PressKey(KeyCode key) {
  auto& in = State().input;
  int64_t p = std::max(detail::CurrentFrame() + 1, in.keyFree);
  in.keySteps.push_back({p, key, false});
  in.keySteps.push_back({p + 1, key, true});
  // Keys are timed apart from the pointer. The next key may go down in the frame this one comes
  // up: in frame 5, the first is down at 6 and up at 7, and the second is down at 7. The queue
  // order keeps the up step first, which matters when both are the same key.
  in.keyFree = p + 1;
}

void PressBack() {
  PressKey(KeyCode::Escape);
}

bool InputPending() {
  auto& in = State().input;
  // Deliveries count too: a step may have been applied while its handlers still wait to run.
  return !in.pointerSteps.empty() || !in.keySteps.empty() || !in.deliveries.empty();
}

GameObject* ResolveTouch(GameObject* target) {
  return Resolve(target);
}

}  // namespace ui
