#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {

class Component;
class Transform;
class Engine;
struct SceneData;

// A named, tagged node of a scene. It owns its components (the transform first) and its
// children. Create one with GameObject::Create; it belongs to the active scene (or to the
// scene being built) until it is destroyed.
class GameObject final : public Object {
 public:
  static GameObject* Create(std::string name = "New Game Object", Transform* parent = nullptr);
  ~GameObject() override;

  const std::string& name() const override { return _name; }
  void SetName(std::string name) override { _name = std::move(name); }
  const std::string& tag() const { return _tag; }
  void SetTag(std::string tag);
  bool CompareTag(std::string_view tag) const { return _tag == tag; }
  int layer() const { return _layer; }
  void SetLayer(int layer) { _layer = layer; }

  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);

  Transform& transform() const { return *_transform; }
  // The scene the object's root belongs to (its name, "DontDestroyOnLoad" for survivors).
  const std::string& sceneName() const;
  bool isDontDestroyOnLoad() const;

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto owned = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsDead(c.get())) return t;
    return nullptr;
  }
  template <class T>
  bool TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsDead(c.get())) out.push_back(t);
    return out;
  }
  // Searches this object and then its descendants, depth first, in sibling order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    Visit(includeInactive, [&](const GameObject& g) {
      found = g.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    Visit(includeInactive, [&](const GameObject& g) {
      for (T* t : g.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

  // Active objects only, as scripts expect. A name may be a path "Parent/Child". A search
  // for a tag that no object has returns at once.
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static GameObject* FindGameObjectWithTag(std::string_view tag) { return FindWithTag(tag); }
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  // Depth-first walk of this object and its descendants; inactive branches are skipped
  // unless asked for. The visitor returns false to stop.
  bool Visit(bool includeInactive, const std::function<bool(const GameObject&)>& visitor) const;

 private:
  friend class Transform;
  friend class Component;
  friend class Lifecycle;
  friend class SceneDirector;
  explicit GameObject(std::string name);
  void Attach(std::unique_ptr<Component> component);
  static bool IsDead(const Component* c);
  void UpdateActiveInHierarchy(bool parentActive, std::vector<GameObject*>& changed);
  // The scene of the object's root.
  SceneData* rootScene() const;
  // Takes the object out of its parent or its scene and hands over its ownership.
  std::unique_ptr<GameObject> DetachFromOwner();
  // Moves the object under `parent`, or to the root of its scene.
  void MoveUnder(Transform* parent);

  std::string _name;
  std::string _tag = "Untagged";
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  Transform* _transform = nullptr;
  std::vector<std::unique_ptr<Component>> _components;
  SceneData* _scene = nullptr;  // set for roots; children follow their root
};

// Base of all behaviour attached to game objects. Lifecycle calls come in the usual
// order: Awake and OnEnable when created active (or when first activated), Start before
// the first Update, OnDisable when disabled or deactivated, OnDestroy when destroyed.
class Component : public Object {
 public:
  Component();
  ~Component() override;

  GameObject& gameObject() const { return *_gameObject; }
  Transform& transform() const;
  const std::string& name() const override;
  void SetName(std::string name) override;
  const std::string& tag() const { return _gameObject->tag(); }
  bool CompareTag(std::string_view tag) const { return _gameObject->CompareTag(tag); }

  bool enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // A component without an Update (LateUpdate) of its own reaches these: they mark it,
  // and the frame loop passes it by from then on.
  virtual void Update() { _ownUpdate = false; }
  virtual void LateUpdate() { _ownLateUpdate = false; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool) {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationQuit() {}

  template <class T>
  T* GetComponent() const {
    return _gameObject->GetComponent<T>();
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    return _gameObject->GetComponents<T>();
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
  }
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    return _gameObject->GetComponentInParent<T>(includeInactive);
  }

  // Routines run while the object is active; deactivating or destroying it stops them.
  // Starting one on an inactive object is refused (an empty handle and a warning).
  RoutineHandle StartCoroutine(Routine routine, std::string name = {});
  void StopCoroutine(const RoutineHandle& handle);
  void StopCoroutine(std::string_view name);
  void StopAllCoroutines();

  // Timed calls, identified by (component, name). A delay of 0 runs in the next frame,
  // never synchronously. They die with the component, not with deactivation.
  void Invoke(std::string name, float delay, std::function<void()> fn);
  void InvokeRepeating(std::string name, float delay, float period, std::function<void()> fn);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const;

 private:
  friend class GameObject;
  friend class Lifecycle;
  friend class RoutineScheduler;
  friend class TimedCalls;
  GameObject* _gameObject = nullptr;
  bool _enabled = true;
  bool _awakeCalled = false;
  bool _enableCalled = false;  // OnEnable ran without a matching OnDisable
  bool _startCalled = false;
  bool _startQueued = false;
  bool _isTransform = false;
  bool _ownUpdate = true;
  bool _ownLateUpdate = true;
  size_t _behaviourSlot = static_cast<size_t>(-1);
  int _routineCount = 0;
  std::vector<uint64_t> _timerIds;
};

class Transform final : public Component {
 public:
  Transform();

  Vector3 localPosition() const { return _localPosition; }
  void SetLocalPosition(Vector3 p) { _localPosition = p; }
  Quaternion localRotation() const { return _localRotation; }
  void SetLocalRotation(Quaternion q) { _localRotation = q; }
  Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { _localRotation = Quaternion::Euler(e); }
  Vector3 localScale() const { return _localScale; }
  void SetLocalScale(Vector3 s) { _localScale = s; }

  // The world pose, worked out in one walk up the parents: position() and its siblings each
  // take it whole, and a caller that needs several of its parts (or the world points of many
  // children) takes it once.
  struct WorldPose {
    Vector3 position{};
    Quaternion rotation{};
    Vector3 scale{1, 1, 1};
    Vector3 TransformPoint(Vector3 local) const {
      return position + rotation * Vector3::Scale(scale, local);
    }
  };
  WorldPose worldPose() const;

  Vector3 position() const;
  void SetPosition(Vector3 world);
  Quaternion rotation() const;
  void SetRotation(Quaternion world);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  Vector3 lossyScale() const;

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }

  Transform* parent() const { return _parent; }
  // Moves the object under `parent` (nullptr: to the root of its scene). With
  // worldPositionStays the world pose is kept, else the local pose.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root();
  int childCount() const { return static_cast<int>(_children.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return _children; }
  // A direct child by name, or a path "a/b/c" of names.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& other) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

 private:
  friend class GameObject;
  Vector3 _localPosition{};
  Quaternion _localRotation{};
  Vector3 _localScale{1, 1, 1};
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;                // sibling order
  std::vector<std::unique_ptr<GameObject>> _owned;  // the child objects
};

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const Transform* t = _transform; t; t = t->parent()) {
    const GameObject& g = t->gameObject();
    if (!includeInactive && !g.activeInHierarchy()) continue;
    if (T* c = g.GetComponent<T>()) return c;
  }
  return nullptr;
}

// Builds a hierarchy of objects whose lifecycle calls wait until the scope ends, so a
// builder can set fields and wire references before any Awake runs (as a scene editor's
// data is in place before a loaded scene wakes). Scopes nest.
class BuildScope {
 public:
  BuildScope();
  ~BuildScope();
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;
};

}  // namespace engine
