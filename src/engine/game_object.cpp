/*
 * Keeps the object tree. A parent's transform, or a scene's root list for an object without a
 * parent, owns each placed object through a unique_ptr, while a separate list of plain pointers
 * holds the order of the children. A change of parent or of the active flag recomputes the stored
 * active-in-hierarchy flags down the subtree and hands the objects that flipped to the lifecycle.
 * World poses are not stored; they are worked out from the local values along the parent chain.
 */
#include "engine/game_object.h"

#include <algorithm>
#include <map>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

// ---------------------------------------------------------------------------------
// GameObject

GameObject::GameObject(std::string name) : _name(std::move(name)) {
  // The transform goes straight into the list instead of through Attach, with its awake and start
  // flags already set, so the lifecycle is not told of it.
  auto t = std::make_unique<Transform>();
  _transform = t.get();
  t->_gameObject = this;
  t->_isTransform = true;
  t->_awakeCalled = true;
  t->_startCalled = true;
  _components.push_back(std::move(t));
}

namespace {
constexpr std::string_view kUntagged = "Untagged";

// How many objects have each tag but the default one, so that a search for a tag nobody
// has (what managers that look for an optional object do every frame) skips the walk.
// Never freed: objects may go after static destruction began.
std::map<std::string, int, std::less<>>& TagCounts() {
  static auto* counts = new std::map<std::string, int, std::less<>>();
  return *counts;
}
void CountTag(std::string_view tag, int delta) {
  if (tag == kUntagged) return;
  auto& counts = TagCounts();
  auto it = counts.find(tag);
  if (it == counts.end()) it = counts.emplace(std::string(tag), 0).first;
  it->second += delta;
  // An entry goes at zero, because TagInUse tests presence and not the number. With two objects
  // tagged "Enemy", the count falls from 2 to 1, and the second removal erases the entry.
  if (it->second <= 0) counts.erase(it);
}
bool TagInUse(std::string_view tag) {
  // The default tag is not counted, so its absence from the table proves nothing and the search
  // has to walk.
  if (tag == kUntagged) return true;
  return TagCounts().contains(tag);
}
}  // namespace

GameObject::~GameObject() {
  // Balances the count SetTag took; without it a tag would look in use after its last object is
  // gone.
  CountTag(_tag, -1);
}

void GameObject::SetTag(std::string tag) {
  if (tag == _tag) return;
  // Must come before the move below, which overwrites the old tag.
  CountTag(_tag, -1);
  _tag = std::move(tag);
  CountTag(_tag, +1);
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
  GameObject* g = owned.get();
  if (parent) {
    // Linked by hand rather than through MoveUnder: a new object holds nothing but its transform,
    // so the active flag can be copied from the parent without telling the lifecycle.
    g->_transform->_parent = parent;
    parent->_children.push_back(g->_transform);
    parent->_owned.push_back(std::move(owned));
    g->_activeInHierarchy = parent->gameObject().activeInHierarchy();
  } else {
    SceneData& target = Engine::Current().scenes().RootTarget();
    // Set on roots alone; a descendant finds its scene by walking up to its root, so moving a
    // subtree needs no update below its top.
    g->_scene = &target;
    target.roots.push_back(std::move(owned));
  }
  return g;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  // The back pointer and the list entry are in place before the lifecycle hears of the component,
  // so it can already be reached from its object.
  c->_gameObject = this;
  _components.push_back(std::move(component));
  Engine::Current().lifecycle().Attached(c);
}

bool GameObject::IsDead(const Component* c) {
  return !c->lifeToken()->alive;
}

const std::string& GameObject::sceneName() const {
  static const std::string none;
  SceneData* s = rootScene();
  return s ? s->name : none;
}

bool GameObject::isDontDestroyOnLoad() const {
  SceneData* s = rootScene();
  return s && s->survivors;
}

SceneData* GameObject::rootScene() const {
  const Transform* t = _transform;
  while (t->parent()) t = t->parent();
  return t->gameObject()._scene;
}

// Unlinks the object and passes its ownership to the caller; dropping the result destroys the
// object. The result is null when no owner's list held it.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
  std::unique_ptr<GameObject> owned;
  Transform& t = *_transform;
  if (t._parent) {
    auto& kids = t._parent->_children;
    kids.erase(std::remove(kids.begin(), kids.end(), &t), kids.end());
    auto& own = t._parent->_owned;
    // Searched on its own rather than by the child's index: SetSiblingIndex reorders _children and
    // leaves _owned as it was.
    auto it = std::find_if(own.begin(), own.end(), [&](auto& p) { return p.get() == this; });
    if (it != own.end()) {
      owned = std::move(*it);
      own.erase(it);
    }
    t._parent = nullptr;
  } else if (_scene) {
    auto& roots = _scene->roots;
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == this; });
    if (it != roots.end()) {
      owned = std::move(*it);
      roots.erase(it);
    }
    _scene = nullptr;
  }
  return owned;
}

void GameObject::MoveUnder(Transform* parent) {
  // Read before detaching, which clears both _parent and _scene and would leave nothing to walk up
  // to.
  SceneData* scene = rootScene();
  auto owned = DetachFromOwner();
  if (!owned) return;
  Transform& t = *_transform;
  if (parent) {
    t._parent = parent;
    parent->_children.push_back(&t);
    parent->_owned.push_back(std::move(owned));
  } else {
    // A child moved out to the root stays in the scene it was in; the active scene is the
    // fallback.
    _scene = scene ? scene : Engine::Current().scenes().active();
    _scene->roots.push_back(std::move(owned));
  }
  bool parentActive = !parent || parent->gameObject().activeInHierarchy();
  std::vector<GameObject*> changed;
  UpdateActiveInHierarchy(parentActive, changed);
  if (!changed.empty()) {
    // One test covers the whole list: descendants can flip only along with this object and in the
    // same direction, since nothing below an inactive object is active.
    if (_activeInHierarchy)
      Engine::Current().lifecycle().Activated(changed);
    else
      Engine::Current().lifecycle().Deactivated(changed);
  }
}

// Appends the objects whose flag flipped, parents before children. An object counts as active when
// it and all its ancestors are set active.
void GameObject::UpdateActiveInHierarchy(bool parentActive, std::vector<GameObject*>& changed) {
  bool now = parentActive && _activeSelf;
  if (now != _activeInHierarchy) {
    _activeInHierarchy = now;
    changed.push_back(this);
  }
  for (Transform* child : _transform->_children)
    child->gameObject().UpdateActiveInHierarchy(now, changed);
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  bool parentActive = !_transform->_parent || _transform->_parent->gameObject()._activeInHierarchy;
  std::vector<GameObject*> changed;
  UpdateActiveInHierarchy(parentActive, changed);
  // Under an inactive parent, switching on sets _activeSelf, but the result is false && true =
  // false, so nothing flips and the lifecycle is not called. The setting takes effect once the
  // parent becomes active.
  if (changed.empty()) return;
  if (_activeInHierarchy)
    Engine::Current().lifecycle().Activated(changed);
  else
    Engine::Current().lifecycle().Deactivated(changed);
}

bool GameObject::Visit(bool includeInactive,
                       const std::function<bool(const GameObject&)>& visitor) const {
  // Skips this subtree but returns true, so siblings are still visited; false from the visitor
  // ends the entire walk.
  if (!includeInactive && !_activeInHierarchy) return true;
  if (!visitor(*this)) return false;
  // Copy: a visitor may reparent. Most objects have few children, copied on the stack.
  const auto& kids = _transform->_children;
  constexpr size_t kOnStack = 16;
  Transform* onStack[kOnStack];
  std::vector<Transform*> onHeap;
  Transform* const* children = onStack;
  // The copy holds plain pointers, so the children must stay alive until the loop has passed them.
  // Up to 16 fit on the stack; 17 go to the heap.
  if (kids.size() <= kOnStack) {
    std::copy(kids.begin(), kids.end(), onStack);
  } else {
    onHeap = kids;
    children = onHeap.data();
  }
  const size_t count = kids.size();
  for (size_t i = 0; i < count; ++i)
    if (!children[i]->gameObject().Visit(includeInactive, visitor)) return false;
  return true;
}

static GameObject* FindByPathFrom(const std::vector<GameObject*>& roots, std::string_view path) {
  bool absolute = !path.empty() && path[0] == '/';
  if (absolute) path.remove_prefix(1);
  // "/Canvas/Panel/Title" loses its leading slash, then splits into first "Canvas" and rest
  // "Panel/Title". The same path without the slash gives the same search.
  std::string_view first = path.substr(0, path.find('/'));
  std::string_view rest =
      path.size() > first.size() ? path.substr(first.size() + 1) : std::string_view{};
  for (GameObject* root : roots) {
    if (!root->activeInHierarchy() || root->name() != first) continue;
    if (rest.empty()) return root;
    Transform* t = root->transform().Find(rest);
    // Roots may share a name, so a miss under one goes on to the next. Checking the last object is
    // enough, as its flag already covers its ancestors.
    if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
  }
  return nullptr;
}

GameObject* GameObject::Find(std::string_view name) {
  if (name.find('/') != std::string_view::npos)
    return FindByPathFrom(Engine::Current().RootObjects(), name);
  GameObject* found = nullptr;
  Engine::Current().ForEachObject(false, [&](GameObject& g) {
    // The callback has no way to stop the walk, so the test of found keeps the first match.
    if (!found && g.name() == name) found = &g;
  });
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  // A counted tag may belong to an inactive object alone, so the walk can still end with null.
  if (!TagInUse(tag)) return nullptr;
  GameObject* found = nullptr;
  Engine::Current().ForEachObject(false, [&](GameObject& g) {
    if (!found && g.CompareTag(tag)) found = &g;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  if (!TagInUse(tag)) return out;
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
  return _gameObject->transform();
}
const std::string& Component::name() const {
  return _gameObject->name();
}
void Component::SetName(std::string name) {
  _gameObject->SetName(std::move(name));
}

void Component::SetEnabled(bool enabled) {
  if (_isTransform || _enabled == enabled) return;
  _enabled = enabled;
  Engine::Current().lifecycle().EnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
  // An enabled component on an active object still answers false until _enableCalled is set.
  return _enabled && _gameObject->activeInHierarchy() && _enableCalled;
}

// ---------------------------------------------------------------------------------
// Transform

Transform::Transform() = default;

Transform::WorldPose Transform::worldPose() const {
  // The same arithmetic, in the same order, as composing each parent's pose in turn.
  const Transform* chain[64];
  int depth = 0;
  const Transform* t = this;
  // Fills the chain from this transform upwards, so the topmost one comes last. For three levels
  // it holds this, parent, root, with depth 3.
  for (; t && depth < 64; t = t->_parent) chain[depth++] = t;
  WorldPose pose;
  // Still non-null only when 64 levels were taken and more remain above; otherwise the last entry
  // is the root and its local values are the starting pose.
  if (t) {
    pose = t->worldPose();  // a tree deeper than the buffer: the rest recursively
  } else {
    const Transform* top = chain[--depth];
    pose = {top->_localPosition, top->_localRotation, top->_localScale};
  }
  while (depth > 0) {
    const Transform* c = chain[--depth];
    // Position goes first: it has to be mapped through the parent's pose, before this level's
    // rotation and scale are folded in.
    pose.position = pose.TransformPoint(c->_localPosition);
    pose.rotation = pose.rotation * c->_localRotation;
    pose.scale = Vector3::Scale(pose.scale, c->_localScale);
  }
  return pose;
}

Vector3 Transform::position() const {
  // The local position is expressed in the parent's space, so this transform's own rotation and
  // scale play no part.
  return _parent ? _parent->worldPose().TransformPoint(_localPosition) : _localPosition;
}
void Transform::SetPosition(Vector3 world) {
  _localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
}
Quaternion Transform::rotation() const {
  return _parent ? _parent->rotation() * _localRotation : _localRotation;
}
void Transform::SetRotation(Quaternion world) {
  // World rotation is parent * local, so the parent's inverse has to be applied from the left.
  _localRotation = _parent ? _parent->rotation().Inverse() * world : world;
}
Vector3 Transform::lossyScale() const {
  return _parent ? Vector3::Scale(_parent->lossyScale(), _localScale) : _localScale;
}
Vector3 Transform::TransformPoint(Vector3 local) const {
  return worldPose().TransformPoint(local);
}
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const WorldPose pose = worldPose();
  Vector3 s = pose.scale;
  // Undoes the pose in reverse: translation, then rotation, then scale.
  Vector3 v = pose.rotation.Inverse() * (world - pose.position);
  // An axis scaled to zero cannot be inverted and yields 0 instead of an infinity. An offset of 6
  // at scale 2 gives 3; at scale 0 it gives 0.
  auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  // Starts at the new parent itself, so parenting an object to itself is refused too. A cycle
  // would make the walks up the parent chain endless.
  for (Transform* p = parent; p; p = p->_parent)
    if (p == this) {
      Debug::LogError("Transform::SetParent: a parent cannot be its own descendant");
      return;
    }
  // These derive from the current parent chain, so they must be read before the move.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  gameObject().MoveUnder(parent);
  // Otherwise the local values are kept and the object shifts in the world with its new parent.
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vector3 ps = _parent ? _parent->lossyScale() : Vector3::one();
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    // A world scale of 2 under a parent scaled 4 becomes a local scale of 0.5.
    _localScale = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
  }
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->_parent) t = t->_parent;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return _children[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    // The first child of that name is taken, active or not, and there is no going back: if it
    // lacks the next part, a later child of the same name is not tried.
    for (Transform* c : current->_children)
      if (c->gameObject().name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  // An empty path leaves current at the start, which counts as not found.
  return current == this ? nullptr : const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& other) const {
  // The walk starts at this transform, so it counts as a child of itself.
  for (const Transform* t = this; t; t = t->_parent)
    if (t == &other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!_parent) {
    // Roots have no parent list; their order is that of the scene's root list.
    SceneData* s = gameObject().rootScene();
    if (!s) return 0;
    for (size_t i = 0; i < s->roots.size(); ++i)
      if (s->roots[i].get() == &gameObject()) return static_cast<int>(i);
    return 0;
  }
  auto& v = _parent->_children;
  return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!_parent) {
    SceneData* s = gameObject().rootScene();
    if (!s) return;
    auto it = std::find_if(s->roots.begin(), s->roots.end(),
                           [&](auto& r) { return r.get() == &gameObject(); });
    if (it == s->roots.end()) return;
    // Ownership is taken out first, since erasing a filled slot would destroy the object.
    auto owned = std::move(*it);
    s->roots.erase(it);
    // Clamped after the removal, against the shortened list. With four roots, index 10 becomes 3,
    // the last place; index -2 becomes 0.
    size_t at = std::min(static_cast<size_t>(std::max(index, 0)), s->roots.size());
    s->roots.insert(s->roots.begin() + static_cast<long>(at), std::move(owned));
    return;
  }
  auto& v = _parent->_children;
  v.erase(std::find(v.begin(), v.end(), this));
  size_t at = std::min(static_cast<size_t>(std::max(index, 0)), v.size());
  v.insert(v.begin() + static_cast<long>(at), this);
}

void Transform::SetAsLastSibling() {
  // Larger than any real list, so the clamp turns it into the end.
  SetSiblingIndex(1 << 30);
}

// ---------------------------------------------------------------------------------
// BuildScope

BuildScope::BuildScope() {
  // The destructor makes the matching call, also when an exception leaves the block. Each end
  // reaches the engine current at that moment, so the same one must be current at both.
  Engine::Current().lifecycle().BeginBuild();
}
BuildScope::~BuildScope() {
  Engine::Current().lifecycle().EndBuild();
}

}  // namespace engine
