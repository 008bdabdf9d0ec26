#include "engine/engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <ctime>
#include <thread>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/type_name.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
std::mutex g_queueMutex;
std::weak_ptr<MainThreadQueue> g_queue;
int64_t g_nextObjectId = 1;
// A wait that ends between two frames resumes on the first frame at or after its end;
// the margin absorbs the rounding of summed frame steps.
constexpr double kTimeEpsilon = 1e-7;

int64_t SystemNowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

[[noreturn]] void FatalDeadReference(const char* what) {
  Debug::LogError(std::string(what) + ": the object was destroyed or never set");
  std::abort();
}

// ---------------------------------------------------------------------------------
// Object

Object::Object() : id_(g_nextObjectId++), life_(std::make_shared<LifeToken>()) {
  life_->object = this;
}

Object::~Object() {
  life_->alive = false;
  life_->object = nullptr;
}

void Object::Destroy(Object* object, float delay) {
  if (object && Engine::HasCurrent()) Engine::Current().RequestDestroy(object, delay);
}
void Object::DestroyImmediate(Object* object) {
  if (object && Engine::HasCurrent()) Engine::Current().DestroyNow(object);
}
void Object::DontDestroyOnLoad(Object* object) {
  if (object && Engine::HasCurrent()) Engine::Current().MarkSurvivor(object);
}

// ---------------------------------------------------------------------------------
// GameObject

GameObject::GameObject(std::string name) : name_(std::move(name)) {
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  t->gameObject_ = this;
  t->isTransform_ = true;
  t->awakeCalled_ = true;
  t->startCalled_ = true;
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return Engine::Current().CreateObject(std::move(name), parent);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  Engine::Current().Attached(c);
}

bool GameObject::IsDead(const Component* c) {
  return !c->lifeToken()->alive;
}

const std::string& GameObject::sceneName() const {
  static const std::string none;
  SceneData* s = Engine::Current().SceneOf(*this);
  return s ? s->name : none;
}

bool GameObject::isDontDestroyOnLoad() const {
  SceneData* s = Engine::Current().SceneOf(*this);
  return s && s->survivors;
}

void GameObject::UpdateActiveInHierarchy(bool parentActive, std::vector<GameObject*>& changed) {
  bool now = parentActive && activeSelf_;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    changed.push_back(this);
  }
  for (Transform* child : transform_->children_)
    child->gameObject().UpdateActiveInHierarchy(now, changed);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  bool parentActive = !transform_->parent_ || transform_->parent_->gameObject().activeInHierarchy_;
  std::vector<GameObject*> changed;
  UpdateActiveInHierarchy(parentActive, changed);
  if (changed.empty()) return;
  if (activeInHierarchy_)
    Engine::Current().Activated(changed);
  else
    Engine::Current().Deactivated(changed);
}

bool GameObject::Visit(bool includeInactive,
                       const std::function<bool(const GameObject&)>& visitor) const {
  if (!includeInactive && !activeInHierarchy_) return true;
  if (!visitor(*this)) return false;
  // Copy: a visitor may reparent.
  auto children = transform_->children_;
  for (Transform* child : children)
    if (!child->gameObject().Visit(includeInactive, visitor)) return false;
  return true;
}

static GameObject* FindByPathFrom(const std::vector<GameObject*>& roots, std::string_view path) {
  bool absolute = !path.empty() && path[0] == '/';
  if (absolute) path.remove_prefix(1);
  std::string_view first = path.substr(0, path.find('/'));
  std::string_view rest =
      path.size() > first.size() ? path.substr(first.size() + 1) : std::string_view{};
  for (GameObject* root : roots) {
    if (!root->activeInHierarchy() || root->name() != first) continue;
    if (rest.empty()) return root;
    Transform* t = root->transform().Find(rest);
    if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
  }
  return nullptr;
}

GameObject* GameObject::Find(std::string_view name) {
  if (name.find('/') != std::string_view::npos)
    return FindByPathFrom(Engine::Current().RootObjects(), name);
  GameObject* found = nullptr;
  Engine::Current().ForEachObject(false, [&](GameObject& g) {
    if (!found && g.name() == name) found = &g;
  });
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  Engine::Current().ForEachObject(false, [&](GameObject& g) {
    if (!found && g.CompareTag(tag)) found = &g;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  Engine::Current().ForEachObject(false, [&](GameObject& g) {
    if (g.CompareTag(tag)) out.push_back(&g);
  });
  return out;
}

// ---------------------------------------------------------------------------------
// Component

Component::Component() = default;
Component::~Component() = default;

Transform& Component::transform() const {
  return gameObject_->transform();
}
const std::string& Component::name() const {
  return gameObject_->name();
}
void Component::SetName(std::string name) {
  gameObject_->SetName(std::move(name));
}

void Component::SetEnabled(bool enabled) {
  if (isTransform_ || enabled_ == enabled) return;
  enabled_ = enabled;
  Engine::Current().ComponentEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_->activeInHierarchy() && enableCalled_;
}

RoutineHandle Component::StartCoroutine(Routine routine, std::string name) {
  return Engine::Current().StartRoutine(std::move(routine), this, std::move(name));
}
void Component::StopCoroutine(const RoutineHandle& handle) {
  if (handle) Engine::Current().StopRoutine(handle.id);
}
void Component::StopCoroutine(std::string_view name) {
  Engine::Current().StopRoutines(this, name, false);
}
void Component::StopAllCoroutines() {
  Engine::Current().StopRoutines(this, {}, true);
}

void Component::Invoke(std::string name, float delay, std::function<void()> fn) {
  Engine::Current().AddTimer(this, std::move(name), delay, -1, std::move(fn));
}
void Component::InvokeRepeating(std::string name, float delay, float period,
                                std::function<void()> fn) {
  Engine::Current().AddTimer(this, std::move(name), delay, std::max(0.0f, period), std::move(fn));
}
void Component::CancelInvoke(std::string_view name) {
  Engine::Current().CancelTimers(this, name, false);
}
void Component::CancelInvoke() {
  Engine::Current().CancelTimers(this, {}, true);
}
bool Component::IsInvoking(std::string_view name) const {
  return Engine::Current().HasTimer(this, name, false);
}
bool Component::IsInvoking() const {
  return Engine::Current().HasTimer(this, {}, true);
}

bool RoutineHandle::IsRunning() const {
  return id != 0 && Engine::HasCurrent() && Engine::Current().IsRoutineRunning(id);
}

// ---------------------------------------------------------------------------------
// Transform

Transform::Transform() = default;

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}
void Transform::SetPosition(Vector3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}
Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}
void Transform::SetRotation(Quaternion world) {
  localRotation_ = parent_ ? parent_->rotation().Inverse() * world : world;
}
Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}
Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 p = position() + rotation() * Vector3::Scale(lossyScale(), local);
  return p;
}
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector3 s = lossyScale();
  Vector3 v = rotation().Inverse() * (world - position());
  auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (Transform* p = parent; p; p = p->parent_)
    if (p == this) {
      Debug::LogError("Transform::SetParent: a parent cannot be its own descendant");
      return;
    }
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  Engine::Current().Reparent(gameObject(), parent);
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
  }
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : current->children_)
      if (c->gameObject().name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return current == this ? nullptr : const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) {
    SceneData* s = Engine::Current().SceneOf(gameObject());
    if (!s) return 0;
    for (size_t i = 0; i < s->roots.size(); ++i)
      if (s->roots[i].get() == &gameObject()) return static_cast<int>(i);
    return 0;
  }
  auto& v = parent_->children_;
  return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) {
    SceneData* s = Engine::Current().SceneOf(gameObject());
    if (!s) return;
    auto it = std::find_if(s->roots.begin(), s->roots.end(),
                           [&](auto& r) { return r.get() == &gameObject(); });
    if (it == s->roots.end()) return;
    auto owned = std::move(*it);
    s->roots.erase(it);
    size_t at = std::min(static_cast<size_t>(std::max(index, 0)), s->roots.size());
    s->roots.insert(s->roots.begin() + static_cast<long>(at), std::move(owned));
    return;
  }
  auto& v = parent_->children_;
  v.erase(std::find(v.begin(), v.end(), this));
  size_t at = std::min(static_cast<size_t>(std::max(index, 0)), v.size());
  v.insert(v.begin() + static_cast<long>(at), this);
}

void Transform::SetAsLastSibling() {
  SetSiblingIndex(1 << 30);
}

// ---------------------------------------------------------------------------------
// BuildScope

BuildScope::BuildScope() {
  Engine::Current().BeginBuild();
}
BuildScope::~BuildScope() {
  Engine::Current().EndBuild();
}

// ---------------------------------------------------------------------------------
// Engine: construction

Engine::Engine() : Engine(Options{}) {}

Engine::Engine(Options options) : options_(std::move(options)) {
  if (g_current) Debug::LogWarning("Engine: a second engine replaces the current one");
  g_current = this;
  prefs_ = options_.prefs ? options_.prefs : std::make_shared<MemoryPrefsStore>();
  rng_.seed(options_.seed);
  mainQueue_ = std::make_shared<MainThreadQueue>();
  {
    std::lock_guard<std::mutex> lock(g_queueMutex);
    g_queue = mainQueue_;
  }
  mainThreadId_ = std::this_thread::get_id();
  if (options_.manualClock) {
    clockBaseMs_ = options_.clockStartMs;
    localOffsetMinutes_ = options_.localOffsetMinutes;
    localOffsetSet_ = true;
  }
  app_.dataPath = DefaultDataFolder();

  auto survivors = std::make_unique<SceneData>();
  survivors->handle = nextSceneHandle_++;
  survivors->name = "DontDestroyOnLoad";
  survivors->survivors = true;
  survivors_ = survivors.get();
  scenes_.push_back(std::move(survivors));
  auto first = std::make_unique<SceneData>();
  first->handle = nextSceneHandle_++;
  first->name = "Untitled";
  active_ = first.get();
  scenes_.push_back(std::move(first));
}

Engine::~Engine() {
  // Routines first: their frames hold references into components.
  for (auto& c : chains_)
    if (c->root) {
      c->root.destroy();
      c->root = {};
    }
  chains_.clear();
  chainById_.clear();
  timers_.clear();
  for (auto& scene : scenes_) {
    std::vector<GameObject*> roots;
    for (auto& r : scene->roots) roots.push_back(r.get());
    for (GameObject* r : roots) DestroyTree(r);
  }
  scenes_.clear();
  {
    std::lock_guard<std::mutex> lock(g_queueMutex);
    if (g_queue.lock() == mainQueue_) g_queue.reset();
  }
  if (g_current == this) g_current = nullptr;
}

Engine& Engine::Current() {
  if (!g_current) {
    Debug::LogError("Engine::Current: no engine exists");
    std::abort();
  }
  return *g_current;
}
bool Engine::HasCurrent() {
  return g_current != nullptr;
}

// ---------------------------------------------------------------------------------
// Engine: frames

template <class F>
static void ForEachEnabledComponent(const Engine& world, F&& fn) {
  // Collected first: a callback may create or destroy objects.
  std::vector<Ref<Component>> targets;
  world.ForEachObject(false, [&](GameObject& g) {
    for (auto& c : g.components())
      if (c->isActiveAndEnabled()) targets.emplace_back(c.get());
  });
  for (auto& t : targets)
    if (t) fn(*t);
}

void Engine::Advance(double seconds) {
  double remaining = seconds;
  const double step = options_.fixedStep > 0 ? options_.fixedStep : 1.0 / 60.0;
  while (remaining > kTimeEpsilon) {
    double dt = remaining < step - kTimeEpsilon ? remaining : step;
    Step(dt);
    remaining -= dt;
  }
}

void Engine::AdvanceFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step(options_.fixedStep);
}

void Engine::Step(double dt) {
  if (inFrame_) {
    Debug::LogError("Engine::Step called from inside a frame");
    return;
  }
  inFrame_ = true;
  time_.frameCount += 1;
  time_.unscaledDeltaTime = dt;
  time_.unscaledTime += dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.realtime += dt;
  time_.smoothDeltaTime =
      time_.frameCount == 1 ? time_.deltaTime : time_.smoothDeltaTime * 0.8 + time_.deltaTime * 0.2;

  mainQueue_->Drain();
  RunStarts();
  RunUpdates(false);
  for (size_t i = 0; i < updateHooks_.size(); ++i) {
    auto hook = updateHooks_[i].second;
    hook();
  }
  RunTimers();
  RunRoutines(false);
  RunUpdates(true);
  for (size_t i = 0; i < lateHooks_.size(); ++i) {
    auto hook = lateHooks_[i].second;
    hook();
  }
  RunRoutines(true);
  ProcessSceneLoads();
  ProcessDestroys();
  Compact();
  inFrame_ = false;
}

int64_t Engine::Run(const RunOptions& options) {
  using clock = std::chrono::steady_clock;
  const int fps = options.targetFps > 0 ? options.targetFps : 60;
  const auto frameLength = std::chrono::duration<double>(1.0 / fps);
  auto start = clock::now();
  auto last = start;
  auto next = start;
  int64_t frames = 0;
  while (!quitRequested_) {
    if (options.maxFrames >= 0 && frames >= options.maxFrames) break;
    if (options.maxSeconds >= 0 &&
        std::chrono::duration<double>(clock::now() - start).count() >= options.maxSeconds)
      break;
    auto now = clock::now();
    double dt =
        options_.manualClock ? 1.0 / fps : std::chrono::duration<double>(now - last).count();
    dt = std::min(dt, 1.0 / 3.0);  // a stalled frame does not fast-forward the world
    last = now;
    Step(dt);
    ++frames;
    next += std::chrono::duration_cast<clock::duration>(frameLength);
    if (next > clock::now())
      std::this_thread::sleep_until(next);
    else
      next = clock::now();
  }
  if (quitRequested_) ForEachEnabledComponent(*this, [](Component& c) { c.OnApplicationQuit(); });
  return frames;
}

int Engine::AddUpdateHook(std::function<void()> hook) {
  updateHooks_.emplace_back(nextHookId_, std::move(hook));
  return nextHookId_++;
}
int Engine::AddLateUpdateHook(std::function<void()> hook) {
  lateHooks_.emplace_back(nextHookId_, std::move(hook));
  return nextHookId_++;
}
void Engine::RemoveHook(int id) {
  std::erase_if(updateHooks_, [id](auto& p) { return p.first == id; });
  std::erase_if(lateHooks_, [id](auto& p) { return p.first == id; });
}

void Engine::SetApplicationFocus(bool focused) {
  focused_ = focused;
  ForEachEnabledComponent(*this, [focused](Component& c) { c.OnApplicationFocus(focused); });
}

void Engine::SetApplicationPause(bool paused) {
  paused_ = paused;
  ForEachEnabledComponent(*this, [paused](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::RequestQuit() {
  quitRequested_ = true;
}

std::vector<GameObject*> Engine::RootObjects(bool includeSurvivors) const {
  std::vector<GameObject*> out;
  if (active_)
    for (auto& r : active_->roots) out.push_back(r.get());
  if (building_ && building_ != active_)
    for (auto& r : building_->roots) out.push_back(r.get());
  if (includeSurvivors)
    for (auto& r : survivors_->roots) out.push_back(r.get());
  return out;
}

size_t Engine::RunningRoutineCount() const {
  size_t n = 0;
  for (auto& c : chains_)
    if (!c->finished && !c->stopRequested) ++n;
  return n;
}
size_t Engine::PendingTimerCount() const {
  return timers_.size();
}

// ---------------------------------------------------------------------------------
// Engine: clock

int64_t Engine::UtcNowMs() const {
  if (options_.manualClock)
    return clockBaseMs_ +
           static_cast<int64_t>(std::llround((time_.unscaledTime - clockBaseUnscaled_) * 1000.0));
  return SystemNowMs() + realOffsetMs_;
}

void Engine::SetUtcNowMs(int64_t ms) {
  if (options_.manualClock) {
    clockBaseMs_ = ms;
    clockBaseUnscaled_ = time_.unscaledTime;
  } else {
    realOffsetMs_ = ms - SystemNowMs();
  }
}

int Engine::LocalOffsetMinutes(int64_t utcMs) const {
  if (localOffsetSet_) return localOffsetMinutes_;
  std::time_t t = static_cast<std::time_t>(utcMs / 1000);
  std::tm local{};
  localtime_r(&t, &local);
  return static_cast<int>(local.tm_gmtoff / 60);
}

void Engine::SetLocalOffsetMinutes(int minutes) {
  localOffsetMinutes_ = minutes;
  localOffsetSet_ = true;
}

// ---------------------------------------------------------------------------------
// Engine: objects and lifecycle

SceneData* Engine::SceneOf(const GameObject& object) const {
  const Transform* t = &object.transform();
  while (t->parent()) t = t->parent();
  return t->gameObject().scene_;
}

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
  std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
  GameObject* g = owned.get();
  if (parent) {
    g->transform_->parent_ = parent;
    parent->children_.push_back(g->transform_);
    parent->owned_.push_back(std::move(owned));
    g->activeInHierarchy_ = parent->gameObject().activeInHierarchy();
  } else {
    SceneData* target = building_ ? building_ : active_;
    g->scene_ = target;
    target->roots.push_back(std::move(owned));
  }
  return g;
}

std::unique_ptr<GameObject> Engine::DetachOwned(GameObject& object) {
  std::unique_ptr<GameObject> owned;
  Transform& t = object.transform();
  if (t.parent_) {
    auto& kids = t.parent_->children_;
    kids.erase(std::remove(kids.begin(), kids.end(), &t), kids.end());
    auto& own = t.parent_->owned_;
    auto it = std::find_if(own.begin(), own.end(), [&](auto& p) { return p.get() == &object; });
    if (it != own.end()) {
      owned = std::move(*it);
      own.erase(it);
    }
    t.parent_ = nullptr;
  } else if (object.scene_) {
    auto& roots = object.scene_->roots;
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == &object; });
    if (it != roots.end()) {
      owned = std::move(*it);
      roots.erase(it);
    }
    object.scene_ = nullptr;
  }
  return owned;
}

void Engine::Reparent(GameObject& object, Transform* parent) {
  SceneData* scene = SceneOf(object);
  auto owned = DetachOwned(object);
  if (!owned) return;
  Transform& t = object.transform();
  if (parent) {
    t.parent_ = parent;
    parent->children_.push_back(&t);
    parent->owned_.push_back(std::move(owned));
  } else {
    object.scene_ = scene ? scene : active_;
    object.scene_->roots.push_back(std::move(owned));
  }
  bool parentActive = !parent || parent->gameObject().activeInHierarchy();
  std::vector<GameObject*> changed;
  object.UpdateActiveInHierarchy(parentActive, changed);
  if (!changed.empty()) {
    if (object.activeInHierarchy())
      Activated(changed);
    else
      Deactivated(changed);
  }
}

void Engine::MarkSurvivor(Object* object) {
  GameObject* g = dynamic_cast<GameObject*>(object);
  if (!g)
    if (auto* c = dynamic_cast<Component*>(object)) g = &c->gameObject();
  if (!g) return;
  GameObject& root = g->transform().root()->gameObject();
  if (root.scene_ == survivors_) return;
  auto owned = DetachOwned(root);
  if (!owned) return;
  root.scene_ = survivors_;
  survivors_->roots.push_back(std::move(owned));
}

std::vector<Ref<Component>> Engine::BehavioursOf(const std::vector<GameObject*>& objects) {
  std::vector<Ref<Component>> comps;
  for (GameObject* g : objects)
    for (auto& c : g->components_)
      if (!c->isTransform_) comps.emplace_back(c.get());
  return comps;
}

// What deactivation and destruction share: routines stop, OnDisable once if enabled.
void Engine::Disable(Component* c, bool cancelTimers) {
  StopRoutines(c, {}, true);
  if (cancelTimers) CancelTimers(c, {}, true);
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
}

void Engine::Attached(Component* c) {
  behavioursDirty_ = true;
  c->behaviourSlot_ = behaviours_.size();
  behaviours_.push_back(c);
  if (!c->gameObject_->activeInHierarchy()) return;
  if (buildDepth_ > 0) {
    pendingWake_.emplace_back(c);
    return;
  }
  WakeComponent(c);
}

void Engine::WakeComponent(Component* c) {
  Ref<Component> ref(c);
  if (!c->awakeCalled_) {
    c->awakeCalled_ = true;
    c->Awake();
  }
  if (ref && c->enabled_ && !c->enableCalled_ && c->gameObject_->activeInHierarchy()) {
    c->enableCalled_ = true;
    c->OnEnable();
    if (ref) QueueStart(c);
  }
}

void Engine::QueueStart(Component* c) {
  if (c->startCalled_ || c->startQueued_) return;
  c->startQueued_ = true;
  startQueue_.emplace_back(c);
}

void Engine::EndBuild() {
  if (--buildDepth_ > 0) return;
  buildDepth_ = 0;
  // Wake in creation order; a component woken by an earlier one's Awake is skipped.
  for (size_t i = 0; i < pendingWake_.size(); ++i) {
    Component* c = pendingWake_[i].get();
    if (c && c->gameObject_->activeInHierarchy()) WakeComponent(c);
  }
  pendingWake_.clear();
}

void Engine::Activated(const std::vector<GameObject*>& objects) {
  std::vector<Ref<Component>> comps = BehavioursOf(objects);
  if (buildDepth_ > 0) {
    for (auto& c : comps) pendingWake_.push_back(c);
    return;
  }
  for (auto& r : comps) {
    Component* c = r.get();
    if (c && c->gameObject_->activeInHierarchy()) WakeComponent(c);
  }
}

void Engine::Deactivated(const std::vector<GameObject*>& objects) {
  std::vector<Ref<Component>> comps = BehavioursOf(objects);
  for (auto& r : comps)
    if (r) Disable(r.get(), false);
}

void Engine::ComponentEnabledChanged(Component* c) {
  if (!c->gameObject_->activeInHierarchy()) return;
  if (c->enabled_) {
    if (buildDepth_ > 0 && !c->awakeCalled_) {
      pendingWake_.emplace_back(c);
      return;
    }
    WakeComponent(c);
  } else if (c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
}

void Engine::RunStarts() {
  if (startQueue_.empty()) return;
  auto queue = std::move(startQueue_);
  startQueue_.clear();
  for (auto& r : queue) {
    Component* c = r.get();
    if (!c) continue;
    c->startQueued_ = false;
    if (c->startCalled_) continue;
    if (c->enabled_ && c->enableCalled_ && c->gameObject_->activeInHierarchy()) {
      c->startCalled_ = true;
      c->Start();
    }
    // A component not eligible now is queued again by its next OnEnable.
  }
}

void Engine::RunUpdates(bool late) {
  const size_t count = behaviours_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = behaviours_[i];
    if (!c || !c->startCalled_ || !c->enabled_ || !c->enableCalled_ ||
        !c->gameObject_->activeInHierarchy_)
      continue;
    if (late)
      c->LateUpdate();
    else
      c->Update();
  }
}

void Engine::RequestDestroy(Object* object, float delay) {
  if (delay <= 0) object->destroyPending_ = true;
  destroyQueue_.push_back({Ref<Object>(object), time_.time + std::max(0.0f, delay)});
}

void Engine::ProcessDestroys() {
  if (destroyQueue_.empty()) return;
  std::vector<PendingDestroy> keep;
  auto queue = std::move(destroyQueue_);
  destroyQueue_.clear();
  for (auto& d : queue) {
    if (!d.object) continue;
    if (d.due <= time_.time + kTimeEpsilon)
      DestroyNow(d.object.get());
    else
      keep.push_back(std::move(d));
  }
  for (auto& d : destroyQueue_) keep.push_back(std::move(d));
  destroyQueue_ = std::move(keep);
}

void Engine::DestroyTree(GameObject* root) {
  // Every object of the tree, parents before children.
  std::vector<GameObject*> objects;
  root->Visit(true, [&](const GameObject& g) {
    objects.push_back(const_cast<GameObject*>(&g));
    return true;
  });
  std::vector<Ref<Component>> comps = BehavioursOf(objects);
  for (auto& r : comps)
    if (r) Disable(r.get(), true);
  for (auto& r : comps) {
    Component* c = r.get();
    if (!c) continue;
    StopRoutines(c, {}, true);  // OnDisable of another component may have started one
    CancelTimers(c, {}, true);
    if (c->awakeCalled_) c->OnDestroy();
  }
  for (GameObject* g : objects) {
    g->life_->alive = false;
    for (auto& c : g->components_) {
      c->life_->alive = false;
      if (c->behaviourSlot_ < behaviours_.size() && behaviours_[c->behaviourSlot_] == c.get()) {
        behaviours_[c->behaviourSlot_] = nullptr;
        behavioursDirty_ = true;
      }
    }
  }
  auto owned = DetachOwned(*root);
  // `owned` frees the tree here; children go with their parent.
}

void Engine::DestroyNow(Object* object) {
  if (!object || !object->life_->alive) return;
  if (auto* g = dynamic_cast<GameObject*>(object)) {
    DestroyTree(g);
    return;
  }
  auto* c = dynamic_cast<Component*>(object);
  if (!c) return;
  if (c->isTransform_) {
    Debug::LogError("Destroying the transform component is not permitted; destroy the object");
    return;
  }
  Ref<Component> ref(c);
  Disable(c, true);
  if (!ref) return;
  if (c->awakeCalled_) c->OnDestroy();
  if (!ref) return;
  StopRoutines(c, {}, true);
  CancelTimers(c, {}, true);
  c->life_->alive = false;
  if (c->behaviourSlot_ < behaviours_.size() && behaviours_[c->behaviourSlot_] == c) {
    behaviours_[c->behaviourSlot_] = nullptr;
    behavioursDirty_ = true;
  }
  auto& comps = c->gameObject_->components_;
  auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == c; });
  if (it != comps.end()) comps.erase(it);
}

void Engine::Compact() {
  if (!behavioursDirty_) return;
  size_t w = 0;
  for (size_t r = 0; r < behaviours_.size(); ++r) {
    if (!behaviours_[r]) continue;
    behaviours_[w] = behaviours_[r];
    behaviours_[w]->behaviourSlot_ = w;
    ++w;
  }
  behaviours_.resize(w);
  behavioursDirty_ = false;
}

// ---------------------------------------------------------------------------------
// Engine: routines

namespace detail {
void Suspend(PromiseBase& promise, std::coroutine_handle<> leaf, Wait wait) {
  RoutineChain* chain = promise.chain;
  if (!chain) {
    Debug::LogError("routine: a wait outside a started routine");
    return;
  }
  chain->leaf = leaf;
  chain->wait = std::move(wait);
  chain->parked = true;
}

Wait MakeSecondsWait(double seconds, bool realtime) {
  const auto& t = Engine::Current().timeState();
  Wait w;
  w.kind = realtime ? Wait::Kind::RealTime : Wait::Kind::ScaledTime;
  w.frame = t.frameCount;
  w.until = (realtime ? t.realtime : t.time) + std::max(0.0, seconds);
  return w;
}

Wait MakeFrameWait(Wait::Kind kind) {
  Wait w;
  w.kind = kind;
  w.frame = Engine::Current().timeState().frameCount;
  return w;
}

Wait MakePredicateWait(std::function<bool()> predicate) {
  Wait w;
  w.kind = Wait::Kind::Predicate;
  w.frame = Engine::Current().timeState().frameCount;
  w.predicate = std::move(predicate);
  return w;
}

void MarkChainFinished(PromiseBase& root) {
  if (root.chain) root.chain->finished = true;
}
}  // namespace detail

RoutineHandle Engine::StartRoutine(Routine routine, Component* owner, std::string name) {
  auto h = routine.release();
  if (!h) return {};
  if (owner && !owner->gameObject().activeInHierarchy()) {
    Debug::LogWarning("Coroutine couldn't be started because the game object '" +
                      owner->gameObject().name() + "' is inactive");
    h.destroy();
    return {};
  }
  return StartChain(h, &h.promise(), owner, std::move(name), nullptr);
}

RoutineHandle Engine::StartChain(std::coroutine_handle<> root, PromiseBase* rootPromise,
                                 Component* owner, std::string name,
                                 std::function<void(PromiseBase&)> onFinished) {
  auto chain = std::make_unique<RoutineChain>();
  chain->id = nextChainId_++;
  chain->name = std::move(name);
  chain->root = root;
  chain->rootPromise = rootPromise;
  chain->leaf = root;
  chain->owner = owner;
  if (owner) {
    chain->ownerLife = owner->lifeToken();
    ++owner->routineCount_;
  }
  chain->onFinished = std::move(onFinished);
  rootPromise->chain = chain.get();
  RoutineChain* raw = chain.get();
  chains_.push_back(std::move(chain));
  chainById_[raw->id] = raw;
  RoutineHandle handle{raw->id};
  ResumeChain(*raw);  // runs to its first wait, as a started routine does
  return handle;
}

void Engine::ResumeChain(RoutineChain& chain) {
  RoutineChain* previous = resuming_;
  resuming_ = &chain;
  chain.running = true;
  chain.parked = false;
  chain.leaf.resume();
  chain.running = false;
  resuming_ = previous;
  if (chain.finished) {
    FinishChain(chain);
  } else if (chain.stopRequested) {
    DestroyChain(chain);
  } else if (!chain.parked) {
    // Suspended on something that is not an engine wait: it can never resume.
    Debug::LogError("routine '" + chain.name + "' suspended outside the engine's waits; stopped");
    DestroyChain(chain);
  }
}

void Engine::FinishChain(RoutineChain& chain) {
  PromiseBase* p = chain.rootPromise;
  if (p && p->exception && !chain.onFinished) {
    try {
      std::rethrow_exception(p->exception);
    } catch (const std::exception& e) {
      Debug::LogError("routine '" + chain.name + "' failed: " + e.what());
    } catch (...) {
      Debug::LogError("routine '" + chain.name + "' failed");
    }
  }
  auto onFinished = std::move(chain.onFinished);
  chain.onFinished = nullptr;
  if (onFinished && p) onFinished(*p);
  DestroyChain(chain);
}

void Engine::DestroyChain(RoutineChain& chain) {
  if (chain.root) {
    auto root = chain.root;
    chain.root = {};
    chain.finished = true;
    root.destroy();
  }
  if (chain.owner && chain.ownerLife.lock() && chain.owner->routineCount_ > 0)
    --chain.owner->routineCount_;
  chain.owner = nullptr;
  chainById_.erase(chain.id);
  chain.stopRequested = true;  // marks the slot for removal
}

void Engine::StopRoutine(uint64_t id) {
  auto it = chainById_.find(id);
  if (it == chainById_.end()) return;
  RoutineChain& chain = *it->second;
  if (chain.running) {
    chain.stopRequested = true;
    return;
  }
  // A parent in the middle of resuming this one is running, not this chain.
  DestroyChain(chain);
}

void Engine::StopRoutines(Component* owner, std::string_view name, bool all) {
  if (!owner || owner->routineCount_ == 0) return;
  std::vector<uint64_t> ids;
  for (auto& c : chains_)
    if (c->owner == owner && c->root && (all || c->name == name)) ids.push_back(c->id);
  for (uint64_t id : ids) StopRoutine(id);
}

bool Engine::IsRoutineRunning(uint64_t id) const {
  auto it = chainById_.find(id);
  return it != chainById_.end() && !it->second->finished && !it->second->stopRequested;
}

void Engine::RunRoutines(bool endOfFrame) {
  const size_t count = chains_.size();
  const int64_t frame = time_.frameCount;
  for (size_t i = 0; i < count; ++i) {
    RoutineChain* c = chains_[i].get();
    if (!c->root || c->finished || c->stopRequested || !c->parked) continue;
    const Wait& w = c->wait;
    bool ready = false;
    if (endOfFrame) {
      ready = w.kind == Wait::Kind::EndOfFrame && frame >= w.frame;
    } else if (w.kind != Wait::Kind::EndOfFrame && frame > w.frame) {
      switch (w.kind) {
        case Wait::Kind::Frames:
          ready = true;
          break;
        case Wait::Kind::ScaledTime:
          ready = time_.time + kTimeEpsilon >= w.until;
          break;
        case Wait::Kind::RealTime:
          ready = time_.realtime + kTimeEpsilon >= w.until;
          break;
        case Wait::Kind::Predicate:
          ready = !w.predicate || w.predicate();
          break;
        case Wait::Kind::EndOfFrame:
          break;
      }
    }
    if (!ready) continue;
    // The predicate may have stopped this very routine.
    if (!c->root || c->stopRequested) continue;
    ResumeChain(*c);
  }
  std::erase_if(chains_, [](const std::unique_ptr<RoutineChain>& c) { return !c->root; });
}

// ---------------------------------------------------------------------------------
// Engine: timed calls

void Engine::AddTimer(Component* owner, std::string name, double delay, double period,
                      std::function<void()> fn) {
  Timer t;
  t.id = nextTimerId_++;
  t.owner = owner;
  t.name = std::move(name);
  t.due = time_.time + std::max(0.0, delay);
  t.period = period;
  t.frame = time_.frameCount;
  t.fn = std::move(fn);
  timerHeap_.push({t.due, nextTimerSeq_++, t.id});
  if (owner) owner->timerIds_.push_back(t.id);
  timers_.emplace(t.id, std::move(t));
}

void Engine::CancelTimers(Component* owner, std::string_view name, bool all) {
  if (!owner || owner->timerIds_.empty()) return;
  auto& ids = owner->timerIds_;
  for (size_t i = 0; i < ids.size();) {
    auto it = timers_.find(ids[i]);
    if (it == timers_.end()) {
      ids.erase(ids.begin() + static_cast<long>(i));
      continue;
    }
    if (all || it->second.name == name) {
      timers_.erase(it);
      ids.erase(ids.begin() + static_cast<long>(i));
      continue;
    }
    ++i;
  }
}

bool Engine::HasTimer(const Component* owner, std::string_view name, bool any) const {
  if (!owner) return false;
  for (uint64_t id : owner->timerIds_) {
    auto it = timers_.find(id);
    if (it != timers_.end() && (any || it->second.name == name)) return true;
  }
  return false;
}

void Engine::RunTimers() {
  std::vector<TimerKey> deferred;
  const int64_t frame = time_.frameCount;
  while (!timerHeap_.empty()) {
    TimerKey key = timerHeap_.top();
    if (key.due > time_.time + kTimeEpsilon) break;
    timerHeap_.pop();
    auto it = timers_.find(key.id);
    if (it == timers_.end()) continue;  // cancelled
    Timer& t = it->second;
    if (t.frame >= frame) {  // scheduled in this frame: never runs in the same frame
      deferred.push_back(key);
      continue;
    }
    // The callable is moved out while it runs: it may cancel its own timer.
    auto fn = std::move(t.fn);
    Component* owner = t.owner;
    uint64_t id = t.id;
    if (t.period < 0) {
      timers_.erase(it);
      if (owner) std::erase(owner->timerIds_, id);
      fn();
    } else {
      t.due += t.period;
      if (t.due <= time_.time) t.due = time_.time;  // a period shorter than a frame: once a frame
      t.frame = frame;
      deferred.push_back({t.due, nextTimerSeq_++, id});
      fn();
      auto again = timers_.find(id);
      if (again != timers_.end() && !again->second.fn) again->second.fn = std::move(fn);
    }
  }
  for (auto& k : deferred) timerHeap_.push(k);
}

// ---------------------------------------------------------------------------------
// Engine: scenes

void Engine::RegisterScene(std::string name, int buildIndex, SceneBuilder builder) {
  sceneRegistry_[std::move(name)] = {buildIndex, std::move(builder)};
}

bool Engine::HasScene(std::string_view name) const {
  return sceneRegistry_.count(name) > 0;
}

std::string Engine::SceneNameForIndex(int buildIndex) const {
  for (auto& [name, entry] : sceneRegistry_)
    if (entry.buildIndex == buildIndex) return name;
  return {};
}

void Engine::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    Debug::LogError("Scene '" + std::string(name) + "' couldn't be loaded: it is not registered");
    return;
  }
  if (inFrame_)
    pendingLoads_.emplace_back(name);
  else
    PerformLoad(std::string(name));
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName_ = std::string(name);
  if (!HasScene(name)) {
    Debug::LogError("Scene '" + std::string(name) + "' couldn't be loaded: it is not registered");
    return nullptr;
  }
  asyncLoads_.push_back(op);
  return op;
}

Scene Engine::ActiveScene() const {
  if (!active_) return {};
  return {active_->name, active_->buildIndex, active_->handle};
}

void Engine::PerformLoad(const std::string& name) {
  auto it = sceneRegistry_.find(name);
  if (it == sceneRegistry_.end()) return;
  // The old scene goes first, except its survivors (already moved out of it).
  SceneData* old = active_;
  auto fresh = std::make_unique<SceneData>();
  fresh->handle = nextSceneHandle_++;
  fresh->name = name;
  fresh->buildIndex = it->second.buildIndex;
  SceneData* next = fresh.get();
  scenes_.push_back(std::move(fresh));
  if (old) {
    std::vector<GameObject*> roots;
    for (auto& r : old->roots) roots.push_back(r.get());
    for (GameObject* r : roots) DestroyTree(r);
    std::erase_if(scenes_, [old](auto& s) { return s.get() == old; });
  }
  active_ = next;
  building_ = next;
  {
    BuildScope scope;
    it->second.builder();
  }
  building_ = nullptr;
  sceneLoaded_.Invoke(ActiveScene(), LoadSceneMode::Single);
}

void Engine::ProcessSceneLoads() {
  while (!pendingLoads_.empty()) {
    std::string name = std::move(pendingLoads_.front());
    pendingLoads_.pop_front();
    PerformLoad(name);
  }
  if (asyncLoads_.empty()) return;
  auto ops = asyncLoads_;
  for (auto& op : ops) {
    if (op->progress_ < 0.9f) {
      op->framesLoading_ += 1;
      op->progress_ = std::min(0.9f, 0.3f * static_cast<float>(op->framesLoading_));
      continue;
    }
    if (!op->allowSceneActivation) continue;
    std::erase(asyncLoads_, op);
    PerformLoad(op->sceneName_);
    op->progress_ = 1.0f;
    op->done_ = true;
    op->completed.Invoke(op.get());
  }
}

void Engine::RegisterPrefab(std::string key, Prefab prefab) {
  prefabs_[std::move(key)] = std::move(prefab);
}

const Prefab* Engine::FindPrefab(std::string_view key) const {
  auto it = prefabs_.find(key);
  return it == prefabs_.end() ? nullptr : &it->second;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
  if (!prefab) {
    Debug::LogError("Instantiate: the template is empty");
    return nullptr;
  }
  BuildScope scope;
  GameObject* root = GameObject::Create(prefab.name, parent);
  prefab.build(*root);
  return root;
}

namespace Prefabs {
void Register(std::string key, Prefab prefab) {
  Engine::Current().RegisterPrefab(std::move(key), std::move(prefab));
}
const Prefab* Find(std::string_view key) {
  return Engine::Current().FindPrefab(key);
}
}  // namespace Prefabs

namespace SceneManager {
void RegisterScene(std::string name, int buildIndex, SceneBuilder builder) {
  Engine::Current().RegisterScene(std::move(name), buildIndex, std::move(builder));
}
bool HasScene(std::string_view name) {
  return Engine::Current().HasScene(name);
}
void LoadScene(std::string_view name) {
  Engine::Current().LoadScene(name);
}
void LoadScene(int buildIndex) {
  std::string name = Engine::Current().SceneNameForIndex(buildIndex);
  if (name.empty()) {
    Debug::LogError("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
    return;
  }
  Engine::Current().LoadScene(name);
}
std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name) {
  return Engine::Current().LoadSceneAsync(name);
}
Scene GetActiveScene() {
  return Engine::Current().ActiveScene();
}
Event<Scene, LoadSceneMode>& sceneLoaded() {
  return Engine::Current().sceneLoaded();
}
}  // namespace SceneManager

// ---------------------------------------------------------------------------------
// Faces

namespace Time {
float time() {
  return static_cast<float>(Engine::Current().timeState().time);
}
double timeAsDouble() {
  return Engine::Current().timeState().time;
}
float deltaTime() {
  return static_cast<float>(Engine::Current().timeState().deltaTime);
}
float smoothDeltaTime() {
  return static_cast<float>(Engine::Current().timeState().smoothDeltaTime);
}
float unscaledTime() {
  return static_cast<float>(Engine::Current().timeState().unscaledTime);
}
float unscaledDeltaTime() {
  return static_cast<float>(Engine::Current().timeState().unscaledDeltaTime);
}
float realtimeSinceStartup() {
  return static_cast<float>(Engine::Current().timeState().realtime);
}
int64_t frameCount() {
  return Engine::Current().timeState().frameCount;
}
float timeScale() {
  return Engine::Current().timeState().timeScale;
}
void SetTimeScale(float scale) {
  Engine::Current().timeState().timeScale = std::max(0.0f, scale);
}
}  // namespace Time

namespace Clock {
int64_t UtcNowMs() {
  return Engine::Current().UtcNowMs();
}
void SetUtcNowMs(int64_t ms) {
  Engine::Current().SetUtcNowMs(ms);
}
int LocalOffsetMinutes(int64_t utcMs) {
  return Engine::Current().LocalOffsetMinutes(utcMs);
}
int LocalOffsetMinutes() {
  return LocalOffsetMinutes(UtcNowMs());
}
void SetLocalOffsetMinutes(int minutes) {
  Engine::Current().SetLocalOffsetMinutes(minutes);
}
int64_t LocalNowMs() {
  return ToLocalMs(UtcNowMs());
}
}  // namespace Clock

namespace Random {
void InitState(uint64_t seed) {
  Engine::Current().rng().seed(seed);
}
int Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(Engine::Current().rng());
}
float Range(float min, float max) {
  if (max < min) std::swap(min, max);
  std::uniform_real_distribution<double> d(0.0, 1.0);
  return min + (max - min) * static_cast<float>(d(Engine::Current().rng()));
}
float value() {
  return Range(0.0f, 1.0f);
}
}  // namespace Random

namespace Application {
void Quit() {
  Engine::Current().RequestQuit();
}
bool isQuitting() {
  return Engine::Current().quitRequested();
}
bool isFocused() {
  return Engine::Current().focused();
}
bool isPaused() {
  return Engine::Current().paused();
}
std::string version() {
  return Engine::Current().app().version;
}
void SetVersion(std::string version) {
  Engine::Current().app().version = std::move(version);
}
std::string identifier() {
  return Engine::Current().app().identifier;
}
std::string platform() {
  return Engine::Current().app().platform;
}
void SetPlatform(std::string platform) {
  Engine::Current().app().platform = std::move(platform);
}
std::string persistentDataPath() {
  return Engine::Current().app().dataPath;
}
void SetPersistentDataPath(std::string path) {
  Engine::Current().app().dataPath = std::move(path);
}
int targetFrameRate() {
  return Engine::Current().app().targetFrameRate;
}
void SetTargetFrameRate(int fps) {
  Engine::Current().app().targetFrameRate = fps;
}
}  // namespace Application

// ---------------------------------------------------------------------------------
// Main thread

void MainThreadQueue::Post(std::function<void()> job) {
  std::lock_guard<std::mutex> lock(mutex_);
  jobs_.push_back(std::move(job));
}

int MainThreadQueue::Drain() {
  std::vector<std::function<void()>> jobs;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs.swap(jobs_);
  }
  for (auto& j : jobs) j();
  return static_cast<int>(jobs.size());
}

size_t MainThreadQueue::Pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return jobs_.size();
}

namespace MainThread {
std::shared_ptr<MainThreadQueue> Queue() {
  std::lock_guard<std::mutex> lock(g_queueMutex);
  return g_queue.lock();
}
void Post(std::function<void()> job) {
  if (auto q = Queue()) q->Post(std::move(job));
}
bool IsMainThread() {
  return Engine::HasCurrent() && Engine::Current().mainThreadId() == std::this_thread::get_id();
}
}  // namespace MainThread

namespace detail {
uint64_t NextListenerId() {
  static uint64_t next = 1;
  return next++;
}
}  // namespace detail

}  // namespace engine
