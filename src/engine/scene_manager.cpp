/*
 * Owns the scenes, whose root lists own the objects, and swaps the active one on a load: the old
 * roots are destroyed, the registered builder fills the new scene, then listeners are told and the
 * asynchronous operation completes. Requests run at once or are queued for ProcessLoads, and with
 * split loads the build is left to BuildWaiting. The free functions at the end forward to the
 * current engine.
 */
#include "engine/scene_manager.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/lifecycle.h"
#include "engine/log.h"

namespace engine {

namespace {
// Holds the lifecycle calls of what a builder creates until it is done.
class Building {
 public:
  explicit Building(Lifecycle& lifecycle) : _lifecycle(lifecycle) { _lifecycle.BeginBuild(); }
  ~Building() { _lifecycle.EndBuild(); }
  Building(const Building&) = delete;
  Building& operator=(const Building&) = delete;

 private:
  Lifecycle& _lifecycle;
};

void LogNotRegistered(std::string_view name) {
  Debug::LogError("Scene '" + std::string(name) + "' couldn't be loaded: it is not registered");
}
}  // namespace

// Handles start at 1, so the survivors get 1, "Untitled" gets 2, and 0 stays free to mean no
// scene. The raw pointers stay valid as _scenes grows because each scene is allocated on its own.
SceneDirector::SceneDirector(Lifecycle& lifecycle) : _lifecycle(lifecycle) {
  auto survivors = std::make_unique<SceneData>();
  survivors->handle = _nextHandle++;
  survivors->name = "DontDestroyOnLoad";
  survivors->survivors = true;
  _survivors = survivors.get();
  _scenes.push_back(std::move(survivors));
  auto first = std::make_unique<SceneData>();
  first->handle = _nextHandle++;
  first->name = "Untitled";
  _active = first.get();
  _scenes.push_back(std::move(first));
}

// ---------------------------------------------------------------------------------
// The world

void SceneDirector::MarkSurvivor(Object* object) {
  GameObject* g = dynamic_cast<GameObject*>(object);
  if (!g)
    if (auto* c = dynamic_cast<Component*>(object)) g = &c->gameObject();
  if (!g) return;
  // Survival applies to a whole hierarchy: marking a grandchild moves its topmost ancestor with
  // everything below it. PerformLoad destroys only what is still in the old scene's roots, so the
  // moved tree is kept.
  GameObject& root = g->transform().root()->gameObject();
  if (root._scene == _survivors) return;
  auto owned = root.DetachFromOwner();
  if (!owned) return;
  root._scene = _survivors;
  _survivors->roots.push_back(std::move(owned));
}

std::vector<GameObject*> SceneDirector::RootObjects(bool includeSurvivors) const {
  std::vector<GameObject*> out;
  if (_active)
    for (auto& r : _active->roots) out.push_back(r.get());
  // PerformLoad makes the new scene active before building it, so the two pointers are often
  // equal; the test keeps its roots from being listed twice.
  if (_building && _building != _active)
    for (auto& r : _building->roots) out.push_back(r.get());
  if (includeSurvivors)
    for (auto& r : _survivors->roots) out.push_back(r.get());
  return out;
}

void SceneDirector::DestroyAll() {
  for (auto& scene : _scenes) {
    // The pointers are copied so that the walk does not depend on the roots list staying unchanged
    // while trees are destroyed.
    std::vector<GameObject*> roots;
    for (auto& r : scene->roots) roots.push_back(r.get());
    for (GameObject* r : roots) _lifecycle.DestroyTree(r);
  }
  _scenes.clear();
  _survivors = _active = _building = _waiting = nullptr;
  _waitingOp.reset();
}

// ---------------------------------------------------------------------------------
// Scenes

void SceneDirector::Register(std::string name, int buildIndex, SceneBuilder builder) {
  // Registering a name again replaces its index and builder.
  _registry[std::move(name)] = {buildIndex, std::move(builder)};
}

bool SceneDirector::Has(std::string_view name) const {
  return _registry.count(name) > 0;
}

// Entries are walked in name order, so if two scenes share an index the alphabetically first wins.
// An empty result means no match.
std::string SceneDirector::NameForIndex(int buildIndex) const {
  for (auto& [name, entry] : _registry)
    if (entry.buildIndex == buildIndex) return name;
  return {};
}

void SceneDirector::Load(std::string_view name, bool atEndOfFrame) {
  if (!Has(name)) {
    LogNotRegistered(name);
    return;
  }
  if (atEndOfFrame)
    _pendingLoads.emplace_back(name);
  else
    PerformLoad(std::string(name), nullptr, false);
}

// The operation is shared between the caller and the queue; an unregistered name gives null
// instead of an operation.
std::shared_ptr<AsyncOperation> SceneDirector::LoadAsync(std::string_view name) {
  if (!Has(name)) {
    LogNotRegistered(name);
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->_sceneName = std::string(name);
  _asyncLoads.push_back(op);
  return op;
}

Scene SceneDirector::Active() const {
  // While a split load waits for its build, the active scene is still an empty shell, so an
  // invalid Scene is returned.
  if (!_active || _active == _waiting) return {};
  return {_active->name, _active->buildIndex, _active->handle};
}

void SceneDirector::PerformLoad(const std::string& name, std::shared_ptr<AsyncOperation> op,
                                bool mayWait) {
  auto it = _registry.find(name);
  if (it == _registry.end()) return;
  // A load asked for while another waits for its build replaces it.
  if (_waiting) {
    _waiting = nullptr;
    // The replaced operation is completed although its scene was never built; otherwise routines
    // awaiting it would wait forever.
    if (auto superseded = std::move(_waitingOp)) Complete(*superseded);
  }
  // The old scene goes first, except its survivors (already moved out of it).
  SceneData* old = _active;
  auto fresh = std::make_unique<SceneData>();
  fresh->handle = _nextHandle++;
  fresh->name = name;
  fresh->buildIndex = it->second.buildIndex;
  SceneData* next = fresh.get();
  _scenes.push_back(std::move(fresh));
  // Noted before the old scene is gone. Waiting only pays off after a real teardown, so a load
  // over an empty scene, such as the initial one, is built at once even with split loads.
  const bool tornDown = old && !old->roots.empty();
  if (old) {
    std::vector<GameObject*> roots;
    for (auto& r : old->roots) roots.push_back(r.get());
    for (GameObject* r : roots) _lifecycle.DestroyTree(r);
    // Frees the old SceneData, which leaves _active dangling until the assignment below.
    std::erase_if(_scenes, [old](auto& s) { return s.get() == old; });
  }
  _active = next;
  if (_splitLoads && mayWait && tornDown) {
    _waiting = next;
    _waitingOp = std::move(op);
    return;
  }
  Build(next, std::move(op));
}

void SceneDirector::Build(SceneData* scene, std::shared_ptr<AsyncOperation> op) {
  // Registry entries are never removed, so the name PerformLoad found is still there. If it was
  // registered anew while the scene waited, the newer builder runs.
  auto it = _registry.find(scene->name);
  _building = scene;
  {
    // The inner block ends the build before the loaded event is raised, while _building still
    // directs new root objects to this scene.
    Building scope(_lifecycle);
    it->second.builder();
  }
  _building = nullptr;
  _loaded.Invoke(Active(), LoadSceneMode::Single);
  if (op) Complete(*op);
}

void SceneDirector::Complete(AsyncOperation& op) {
  op._progress = 1.0f;
  op._done = true;
  op.completed.Invoke(&op);
}

void SceneDirector::BuildWaiting() {
  if (!_waiting) return;
  SceneData* scene = _waiting;
  // Cleared before Build, because Active() returns no scene while the two pointers match, and
  // listeners are to receive the new one.
  _waiting = nullptr;
  Build(scene, std::move(_waitingOp));
}

void SceneDirector::ProcessLoads() {
  // Without split loads, queued loads of A then B are both carried out, and B ends up active. Once
  // a load is waiting for its build, the rest stay queued for a later call.
  while (!_pendingLoads.empty() && !_waiting) {
    std::string name = std::move(_pendingLoads.front());
    _pendingLoads.pop_front();
    PerformLoad(name, nullptr, true);
  }
  if (_asyncLoads.empty()) return;
  // A copy, since builders and listeners run by PerformLoad may ask for further loads; it also
  // keeps each operation alive after its removal from the queue.
  auto ops = _asyncLoads;
  for (auto& op : ops) {
    if (op->_progress < 0.9f) {
      op->_framesLoading += 1;
      // Three calls bring progress to 0.3, 0.6 and 0.9, so activation comes on the fourth at the
      // earliest. The cap makes the value exactly 0.9f, which ends the test above.
      op->_progress = std::min(0.9f, 0.3f * static_cast<float>(op->_framesLoading));
      continue;
    }
    // A held-back operation stays queued at 0.9 and is looked at again on each call.
    if (!op->allowSceneActivation || _waiting) continue;
    std::erase(_asyncLoads, op);
    PerformLoad(op->_sceneName, op, true);
  }
}

void SceneDirector::RegisterPrefab(std::string key, Prefab prefab) {
  _prefabs[std::move(key)] = std::move(prefab);
}

// The pointer refers into the map, whose nodes do not move when other keys are added; registering
// the same key again changes the template behind it.
const Prefab* SceneDirector::FindPrefab(std::string_view key) const {
  auto it = _prefabs.find(key);
  return it == _prefabs.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------------------------
// Faces

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
  if (!prefab) {
    Debug::LogError("Instantiate: the template is empty");
    return nullptr;
  }
  // Opened before the root exists, so that no component wakes until the template has added all the
  // others.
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
// The index is first turned into a name; from there on it is an ordinary load by name.
void LoadScene(int buildIndex) {
  std::string name = Engine::Current().scenes().NameForIndex(buildIndex);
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

}  // namespace engine
