#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/routine.h"

namespace engine {

class GameObject;
class Transform;
class Lifecycle;

struct Scene {
  std::string name;
  int buildIndex = -1;
  int handle = 0;
  bool IsValid() const { return handle != 0; }
  bool operator==(const Scene&) const = default;
};

enum class LoadSceneMode { Single = 0, Additive = 1 };

// An asynchronous scene load. Progress runs to 0.9 while the scene "loads"; it then waits
// for allowSceneActivation, activates at the end of a frame and completes.
class AsyncOperation {
 public:
  float progress() const { return _progress; }
  bool isDone() const { return _done; }
  bool allowSceneActivation = true;
  int priority = 0;
  Event<AsyncOperation*> completed;

  struct Awaiter {
    std::shared_ptr<AsyncOperation> op;
    bool await_ready() const noexcept { return op->isDone(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
      auto o = op;
      detail::SuspendOn(h, detail::MakePredicateWait([o] { return o->isDone(); }));
    }
    void await_resume() const noexcept {}
  };

 private:
  friend class SceneDirector;
  float _progress = 0;
  bool _done = false;
  std::string _sceneName;
  int _framesLoading = 0;
};

inline AsyncOperation::Awaiter operator co_await(const std::shared_ptr<AsyncOperation>& op) {
  return {op};
}

// Creates a scene's objects, as an editor's saved scene would.
using SceneBuilder = std::function<void()>;

namespace SceneManager {
// Scenes are registered by name with their build index before they are loaded.
void RegisterScene(std::string name, int buildIndex, SceneBuilder builder);
bool HasScene(std::string_view name);
// Replaces the current scene. Outside a frame the load happens at once; inside a frame it
// happens at the end of that frame (with the engine's splitSceneLoads, the old scene goes
// there and the new one is built at the start of the next frame; no scene is active in
// between). Objects marked to survive loads are kept.
void LoadScene(std::string_view name);
void LoadScene(int buildIndex);
std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
Scene GetActiveScene();
// Raised after a scene's objects have woken, before they start.
Event<Scene, LoadSceneMode>& sceneLoaded();
}  // namespace SceneManager

// A template: builds an object's components and children, as a saved template would.
struct Prefab {
  std::string name;
  std::function<void(GameObject& root)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

// Creates a copy of a template, under `parent` (local pose from the template) or at the
// root of the active scene. Its components wake when the whole copy is built.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
template <class T>
T* Instantiate(const Prefab& prefab, Transform* parent = nullptr) {
  GameObject* g = Instantiate(prefab, parent);
  return g ? g->GetComponent<T>() : nullptr;
}

// Templates by key, registered by the app and found by the content store.
namespace Prefabs {
void Register(std::string key, Prefab prefab);
const Prefab* Find(std::string_view key);
}  // namespace Prefabs

// A loaded scene: its root objects, in sibling order.
struct SceneData {
  int handle = 0;
  std::string name;
  int buildIndex = -1;
  bool survivors = false;  // the scene of objects kept across loads
  std::vector<std::unique_ptr<GameObject>> roots;
};

// The scenes of the world: the active one, the one of survivors (objects kept across
// loads) and, while a load runs, the one being built; the registered scenes and
// templates; and the loads asked for, which it performs at the end of a frame.
class SceneDirector {
 public:
  explicit SceneDirector(Lifecycle& lifecycle);
  SceneDirector(const SceneDirector&) = delete;
  SceneDirector& operator=(const SceneDirector&) = delete;

  // ---- the world
  SceneData* active() const { return _active; }
  SceneData& survivors() { return *_survivors; }
  // Where a new root object goes: the scene being built, else the active one.
  SceneData& RootTarget() { return _building ? *_building : *_active; }
  // Moves the root of the object's hierarchy to the survivors.
  void MarkSurvivor(Object* object);
  std::vector<GameObject*> RootObjects(bool includeSurvivors) const;
  template <class F>
  void ForEachObject(bool includeInactive, F&& fn) const;
  // Destroys every object of every scene (the engine's shutdown).
  void DestroyAll();

  // ---- scenes and templates
  void Register(std::string name, int buildIndex, SceneBuilder builder);
  bool Has(std::string_view name) const;
  std::string NameForIndex(int buildIndex) const;
  // Loads at once, or at the end of the frame when `atEndOfFrame`.
  void Load(std::string_view name, bool atEndOfFrame);
  std::shared_ptr<AsyncOperation> LoadAsync(std::string_view name);
  Scene Active() const;
  Event<Scene, LoadSceneMode>& loaded() { return _loaded; }
  // The loads asked for in this frame, and one step of each asynchronous load.
  void ProcessLoads();
  // With split loads, a load at the end of a frame only unloads the old scene; the new
  // one is built by BuildWaiting at the start of the next frame, so that no frame carries
  // both a scene's teardown and the next one's build.
  void SplitLoads(bool split) { _splitLoads = split; }
  void BuildWaiting();
  void RegisterPrefab(std::string key, Prefab prefab);
  const Prefab* FindPrefab(std::string_view key) const;

 private:
  void PerformLoad(const std::string& name, std::shared_ptr<AsyncOperation> op, bool mayWait);
  void Build(SceneData* scene, std::shared_ptr<AsyncOperation> op);
  static void Complete(AsyncOperation& op);  // done, at full progress, its listeners told

  Lifecycle& _lifecycle;
  std::vector<std::unique_ptr<SceneData>> _scenes;  // [0] survivors, [1] active
  SceneData* _survivors = nullptr;
  SceneData* _active = nullptr;
  SceneData* _building = nullptr;  // scene under construction during a load
  bool _splitLoads = false;
  SceneData* _waiting = nullptr;  // active, its build waiting for the next frame
  std::shared_ptr<AsyncOperation> _waitingOp;
  int _nextHandle = 1;

  struct Entry {
    int buildIndex;
    SceneBuilder builder;
  };
  std::map<std::string, Entry, std::less<>> _registry;
  std::deque<std::string> _pendingLoads;
  std::vector<std::shared_ptr<AsyncOperation>> _asyncLoads;
  Event<Scene, LoadSceneMode> _loaded;
  std::map<std::string, Prefab, std::less<>> _prefabs;
};

template <class F>
void SceneDirector::ForEachObject(bool includeInactive, F&& fn) const {
  auto visit = [&](const SceneData& s) {
    for (auto& root : s.roots) {
      root->Visit(includeInactive, [&](const GameObject& g) {
        fn(const_cast<GameObject&>(g));
        return true;
      });
    }
  };
  if (_active) visit(*_active);
  if (_building && _building != _active) visit(*_building);
  visit(*_survivors);
}

}  // namespace engine
