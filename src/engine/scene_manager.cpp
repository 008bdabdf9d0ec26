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
  explicit Building(Lifecycle& lifecycle) : lifecycle_(lifecycle) { lifecycle_.BeginBuild(); }
  ~Building() { lifecycle_.EndBuild(); }
  Building(const Building&) = delete;
  Building& operator=(const Building&) = delete;

 private:
  Lifecycle& lifecycle_;
};

void LogNotRegistered(std::string_view name) {
  Debug::LogError("Scene '" + std::string(name) + "' couldn't be loaded: it is not registered");
}
}  // namespace

SceneDirector::SceneDirector(Lifecycle& lifecycle) : lifecycle_(lifecycle) {
  auto survivors = std::make_unique<SceneData>();
  survivors->handle = nextHandle_++;
  survivors->name = "DontDestroyOnLoad";
  survivors->survivors = true;
  survivors_ = survivors.get();
  scenes_.push_back(std::move(survivors));
  auto first = std::make_unique<SceneData>();
  first->handle = nextHandle_++;
  first->name = "Untitled";
  active_ = first.get();
  scenes_.push_back(std::move(first));
}

// ---------------------------------------------------------------------------------
// The world

void SceneDirector::MarkSurvivor(Object* object) {
  GameObject* g = dynamic_cast<GameObject*>(object);
  if (!g)
    if (auto* c = dynamic_cast<Component*>(object)) g = &c->gameObject();
  if (!g) return;
  GameObject& root = g->transform().root()->gameObject();
  if (root.scene_ == survivors_) return;
  auto owned = root.DetachFromOwner();
  if (!owned) return;
  root.scene_ = survivors_;
  survivors_->roots.push_back(std::move(owned));
}

std::vector<GameObject*> SceneDirector::RootObjects(bool includeSurvivors) const {
  std::vector<GameObject*> out;
  if (active_)
    for (auto& r : active_->roots) out.push_back(r.get());
  if (building_ && building_ != active_)
    for (auto& r : building_->roots) out.push_back(r.get());
  if (includeSurvivors)
    for (auto& r : survivors_->roots) out.push_back(r.get());
  return out;
}

void SceneDirector::DestroyAll() {
  for (auto& scene : scenes_) {
    std::vector<GameObject*> roots;
    for (auto& r : scene->roots) roots.push_back(r.get());
    for (GameObject* r : roots) lifecycle_.DestroyTree(r);
  }
  scenes_.clear();
  survivors_ = active_ = building_ = nullptr;
}

// ---------------------------------------------------------------------------------
// Scenes

void SceneDirector::Register(std::string name, int buildIndex, SceneBuilder builder) {
  registry_[std::move(name)] = {buildIndex, std::move(builder)};
}

bool SceneDirector::Has(std::string_view name) const {
  return registry_.count(name) > 0;
}

std::string SceneDirector::NameForIndex(int buildIndex) const {
  for (auto& [name, entry] : registry_)
    if (entry.buildIndex == buildIndex) return name;
  return {};
}

void SceneDirector::Load(std::string_view name, bool atEndOfFrame) {
  if (!Has(name)) {
    LogNotRegistered(name);
    return;
  }
  if (atEndOfFrame)
    pendingLoads_.emplace_back(name);
  else
    PerformLoad(std::string(name));
}

std::shared_ptr<AsyncOperation> SceneDirector::LoadAsync(std::string_view name) {
  if (!Has(name)) {
    LogNotRegistered(name);
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName_ = std::string(name);
  asyncLoads_.push_back(op);
  return op;
}

Scene SceneDirector::Active() const {
  if (!active_) return {};
  return {active_->name, active_->buildIndex, active_->handle};
}

void SceneDirector::PerformLoad(const std::string& name) {
  auto it = registry_.find(name);
  if (it == registry_.end()) return;
  // The old scene goes first, except its survivors (already moved out of it).
  SceneData* old = active_;
  auto fresh = std::make_unique<SceneData>();
  fresh->handle = nextHandle_++;
  fresh->name = name;
  fresh->buildIndex = it->second.buildIndex;
  SceneData* next = fresh.get();
  scenes_.push_back(std::move(fresh));
  if (old) {
    std::vector<GameObject*> roots;
    for (auto& r : old->roots) roots.push_back(r.get());
    for (GameObject* r : roots) lifecycle_.DestroyTree(r);
    std::erase_if(scenes_, [old](auto& s) { return s.get() == old; });
  }
  active_ = next;
  building_ = next;
  {
    Building scope(lifecycle_);
    it->second.builder();
  }
  building_ = nullptr;
  loaded_.Invoke(Active(), LoadSceneMode::Single);
}

void SceneDirector::ProcessLoads() {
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

void SceneDirector::RegisterPrefab(std::string key, Prefab prefab) {
  prefabs_[std::move(key)] = std::move(prefab);
}

const Prefab* SceneDirector::FindPrefab(std::string_view key) const {
  auto it = prefabs_.find(key);
  return it == prefabs_.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------------------------
// Faces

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
