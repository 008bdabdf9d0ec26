#pragma once

#include <cstddef>
#include <cstdint>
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
      : _time(time), _routines(routines), _timedCalls(timedCalls) {}
  Lifecycle(const Lifecycle&) = delete;
  Lifecycle& operator=(const Lifecycle&) = delete;

  // Changes of the world the lifecycle follows.
  void Attached(Component* component);
  void Activated(const std::vector<GameObject*>& objects);
  void Deactivated(const std::vector<GameObject*>& objects);
  void EnabledChanged(Component* component);
  void BeginBuild() { ++_buildDepth; }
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
  // Records whether the component is due its updates (started, enabled, its OnEnable
  // called, its object active), so that the frame's walk skips the others without
  // touching them; called wherever one of those changes.
  void Track(Component* c);

  const FrameTime& _time;
  RoutineScheduler& _routines;
  TimedCalls& _timedCalls;

  std::vector<Component*> _behaviours;  // update order; null slots compacted each frame
  std::vector<uint8_t> _live;           // per slot: what Track last found
  bool _behavioursDirty = false;
  // For Update [0] and LateUpdate [1]: the slots of the behaviours that may have one of
  // their own, in update order; rebuilt after a compaction or once one turned out to
  // have none.
  std::vector<size_t> _ownSlots[2];
  bool _ownSlotsStale[2] = {false, false};
  // Of those, the slots that were due when the list was last made; made again when one
  // turns due (one that turns off stays listed and is passed by).
  std::vector<size_t> _dueSlots[2];
  bool _dueSlotsStale[2] = {true, true};
  int _buildDepth = 0;
  std::vector<Ref<Component>> _pendingWake;
  std::vector<Ref<Component>> _startQueue;

  struct PendingDestroy {
    Ref<Object> object;
    double due;
  };
  std::vector<PendingDestroy> _destroyQueue;
};

}  // namespace engine
