#include "engine/lifecycle.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/routine_scheduler.h"
#include "engine/timed_calls.h"

namespace engine {

std::vector<Ref<Component>> Lifecycle::BehavioursOf(const std::vector<GameObject*>& objects) {
  std::vector<Ref<Component>> comps;
  for (GameObject* g : objects)
    for (auto& c : g->components_)
      if (!c->isTransform_) comps.emplace_back(c.get());
  return comps;
}

// What deactivation and destruction share: routines stop, OnDisable once if enabled.
void Lifecycle::Disable(Component* c, bool cancelTimedCalls) {
  routines_.Stop(c, {}, true);
  if (cancelTimedCalls) timedCalls_.Cancel(c, {}, true);
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
}

void Lifecycle::Attached(Component* c) {
  behavioursDirty_ = true;
  c->behaviourSlot_ = behaviours_.size();
  behaviours_.push_back(c);
  if (!c->gameObject_->activeInHierarchy()) return;
  if (buildDepth_ > 0) {
    pendingWake_.emplace_back(c);
    return;
  }
  Wake(c);
}

void Lifecycle::Wake(Component* c) {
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

void Lifecycle::QueueStart(Component* c) {
  if (c->startCalled_ || c->startQueued_) return;
  c->startQueued_ = true;
  startQueue_.emplace_back(c);
}

void Lifecycle::EndBuild() {
  if (--buildDepth_ > 0) return;
  buildDepth_ = 0;
  // Wake in creation order; a component woken by an earlier one's Awake is skipped.
  for (size_t i = 0; i < pendingWake_.size(); ++i) {
    Component* c = pendingWake_[i].get();
    if (c && c->gameObject_->activeInHierarchy()) Wake(c);
  }
  pendingWake_.clear();
}

void Lifecycle::Activated(const std::vector<GameObject*>& objects) {
  std::vector<Ref<Component>> comps = BehavioursOf(objects);
  if (buildDepth_ > 0) {
    for (auto& c : comps) pendingWake_.push_back(c);
    return;
  }
  for (auto& r : comps) {
    Component* c = r.get();
    if (c && c->gameObject_->activeInHierarchy()) Wake(c);
  }
}

void Lifecycle::Deactivated(const std::vector<GameObject*>& objects) {
  std::vector<Ref<Component>> comps = BehavioursOf(objects);
  for (auto& r : comps)
    if (r) Disable(r.get(), false);
}

void Lifecycle::EnabledChanged(Component* c) {
  if (!c->gameObject_->activeInHierarchy()) return;
  if (c->enabled_) {
    if (buildDepth_ > 0 && !c->awakeCalled_) {
      pendingWake_.emplace_back(c);
      return;
    }
    Wake(c);
  } else if (c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
}

void Lifecycle::RunStarts() {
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

void Lifecycle::RunUpdates(bool late) {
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

void Lifecycle::RequestDestroy(Object* object, float delay) {
  if (delay <= 0) object->destroyPending_ = true;
  destroyQueue_.push_back({Ref<Object>(object), time_.time + std::max(0.0f, delay)});
}

void Lifecycle::ProcessDestroys() {
  if (destroyQueue_.empty()) return;
  std::vector<PendingDestroy> keep;
  auto queue = std::move(destroyQueue_);
  destroyQueue_.clear();
  for (auto& d : queue) {
    if (!d.object) continue;
    if (d.due <= time_.time + detail::kTimeEpsilon)
      DestroyNow(d.object.get());
    else
      keep.push_back(std::move(d));
  }
  for (auto& d : destroyQueue_) keep.push_back(std::move(d));
  destroyQueue_ = std::move(keep);
}

void Lifecycle::ReleaseSlot(Component* c) {
  if (c->behaviourSlot_ < behaviours_.size() && behaviours_[c->behaviourSlot_] == c) {
    behaviours_[c->behaviourSlot_] = nullptr;
    behavioursDirty_ = true;
  }
}

void Lifecycle::DestroyTree(GameObject* root) {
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
    routines_.Stop(c, {}, true);  // OnDisable of another component may have started one
    timedCalls_.Cancel(c, {}, true);
    if (c->awakeCalled_) c->OnDestroy();
  }
  for (GameObject* g : objects) {
    g->life_->alive = false;
    for (auto& c : g->components_) {
      c->life_->alive = false;
      ReleaseSlot(c.get());
    }
  }
  auto owned = root->DetachFromOwner();
  // `owned` frees the tree here; children go with their parent.
}

void Lifecycle::DestroyNow(Object* object) {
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
  routines_.Stop(c, {}, true);
  timedCalls_.Cancel(c, {}, true);
  c->life_->alive = false;
  ReleaseSlot(c);
  auto& comps = c->gameObject_->components_;
  auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == c; });
  if (it != comps.end()) comps.erase(it);
}

void Lifecycle::Compact() {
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

}  // namespace engine
