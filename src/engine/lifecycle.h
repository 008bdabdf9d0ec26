#pragma once

#include <cstddef>
#include <vector>

#include "engine/object.h"
#include "engine/time.h"

namespace engine {

class Component;
class GameObject;
class RoutineScheduler;
class TimedCalls;

// The lifecycle of components: Awake and OnEnable as they become active (held back while
// a build scope is open), Start before their first update, Update and LateUpdate in the
// order they were added, OnDisable and OnDestroy as they go. Destruction asked for in a
// frame happens at its end.
class Lifecycle {
 public:
  Lifecycle(const FrameTime& time, RoutineScheduler& routines, TimedCalls& timedCalls)
      : time_(time), routines_(routines), timedCalls_(timedCalls) {}
  Lifecycle(const Lifecycle&) = delete;
  Lifecycle& operator=(const Lifecycle&) = delete;

  // Changes of the world the lifecycle follows.
  void Attached(Component* component);
  void Activated(const std::vector<GameObject*>& objects);
  void Deactivated(const std::vector<GameObject*>& objects);
  void EnabledChanged(Component* component);
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();

  // The frame's calls.
  void RunStarts();
  void RunUpdates(bool late);

  // Destruction.
  void RequestDestroy(Object* object, float delay);
  void ProcessDestroys();  // the requests that are due
  void DestroyNow(Object* object);
  void DestroyTree(GameObject* root);
  // Drops the update slots of destroyed components.
  void Compact();

 private:
  static std::vector<Ref<Component>> BehavioursOf(const std::vector<GameObject*>& objects);
  void Disable(Component* c, bool cancelTimedCalls);
  void Wake(Component* c);
  void QueueStart(Component* c);
  void ReleaseSlot(Component* c);

  const FrameTime& time_;
  RoutineScheduler& routines_;
  TimedCalls& timedCalls_;

  std::vector<Component*> behaviours_;  // update order; null slots compacted each frame
  bool behavioursDirty_ = false;
  int buildDepth_ = 0;
  std::vector<Ref<Component>> pendingWake_;
  std::vector<Ref<Component>> startQueue_;

  struct PendingDestroy {
    Ref<Object> object;
    double due;
  };
  std::vector<PendingDestroy> destroyQueue_;
};

}  // namespace engine
