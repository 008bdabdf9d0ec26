#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/routine.h"

namespace engine {

class GameObject;
class Transform;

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
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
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
  friend class Engine;
  float progress_ = 0;
  bool done_ = false;
  std::string sceneName_;
  int framesLoading_ = 0;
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
// happens at the end of that frame. Objects marked to survive loads are kept.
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

}  // namespace engine
