/*
 * Drives component callbacks from changes in the object tree and from the frame loop. Attached,
 * Activated and EnabledChanged lead to Wake, which runs Awake and OnEnable and queues Start;
 * RunStarts then makes a component due, and RunUpdates walks the due slots. Flags on the component
 * record which callbacks have run, and Track copies their combined result into a per-slot mark.
 * Callbacks may destroy, disable or create anything, so lists are held as Ref or moved out before
 * they are walked, and state is set before each call. Destruction first empties a slot, and
 * Compact closes the gaps later.
 */
#include "engine/lifecycle.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/routine_scheduler.h"
#include "engine/timed_calls.h"

namespace engine {

// Takes a snapshot before any callback runs. A Ref reads as empty once its component is destroyed,
// so callers test each entry before use. Transforms are left out and get no lifecycle calls
// through these lists.
std::vector<Ref<Component>> Lifecycle::BehavioursOf(const std::vector<GameObject*>& objects) {
  std::vector<Ref<Component>> comps;
  comps.reserve(objects.size() * 2);
  for (GameObject* g : objects)
    for (auto& c : g->_components)
      if (!c->_isTransform) comps.emplace_back(c.get());
  return comps;
}

// What deactivation and destruction share: routines stop, OnDisable once if enabled.
void Lifecycle::Disable(Component* c, bool cancelTimedCalls) {
  _routines.Stop(c, {}, true);
  if (cancelTimedCalls) _timedCalls.Cancel(c, {}, true);
  if (c->_enableCalled) {
    // Cleared before the call, so an OnDisable that disables the component again doesn't run
    // twice.
    c->_enableCalled = false;
    Track(c);
    c->OnDisable();
  }
}

void Lifecycle::Track(Component* c) {
  const size_t slot = c->_behaviourSlot;
  // Ignores a component with no slot (the default index is out of range) or one whose slot was
  // already released.
  if (slot >= _behaviours.size() || _behaviours[slot] != c) return;
  const bool due =
      c->_startCalled && c->_enabled && c->_enableCalled && c->_gameObject->_activeInHierarchy;
  // Only a change from not due to due needs a new list; the walk skips slots that turned off.
  if (due && !_live[slot]) _dueSlotsStale[0] = _dueSlotsStale[1] = true;
  _live[slot] = due;
}

void Lifecycle::Attached(Component* c) {
  _behavioursDirty = true;
  // Slots are handed out in rising order, so appending keeps the own-slot lists sorted, which the
  // search in RunUpdates relies on.
  c->_behaviourSlot = _behaviours.size();
  _behaviours.push_back(c);
  _live.push_back(0);
  for (auto& slots : _ownSlots) slots.push_back(c->_behaviourSlot);
  if (!c->_gameObject->activeInHierarchy()) return;
  if (_buildDepth > 0) {
    _pendingWake.emplace_back(c);
    return;
  }
  Wake(c);
}

void Lifecycle::Wake(Component* c) {
  // Awake and OnEnable may destroy the component, so the Ref is tested after each before the
  // component is touched again. An Awake that disables its component also prevents OnEnable here.
  Ref<Component> ref(c);
  if (!c->_awakeCalled) {
    c->_awakeCalled = true;
    c->Awake();
  }
  if (ref && c->_enabled && !c->_enableCalled && c->_gameObject->activeInHierarchy()) {
    c->_enableCalled = true;
    Track(c);
    c->OnEnable();
    if (ref) QueueStart(c);
  }
}

void Lifecycle::QueueStart(Component* c) {
  if (c->_startCalled || c->_startQueued) return;
  c->_startQueued = true;
  _startQueue.emplace_back(c);
}

void Lifecycle::EndBuild() {
  if (--_buildDepth > 0) return;
  // Reset to zero in case an unmatched call took the depth below it.
  _buildDepth = 0;
  // Wake in creation order; a component woken by an earlier one's Awake is skipped.
  for (size_t i = 0; i < _pendingWake.size(); ++i) {
    // Walked by index because a callback may append to the list. Activity is checked now, since
    // the builder may have deactivated the object after it was queued.
    Component* c = _pendingWake[i].get();
    if (c && c->_gameObject->activeInHierarchy()) Wake(c);
  }
  _pendingWake.clear();
}

void Lifecycle::Activated(const std::vector<GameObject*>& objects) {
  std::vector<Ref<Component>> comps = BehavioursOf(objects);
  if (_buildDepth > 0) {
    for (auto& c : comps) _pendingWake.push_back(c);
    return;
  }
  for (auto& r : comps) {
    Component* c = r.get();
    if (c && c->_gameObject->activeInHierarchy()) Wake(c);
  }
}

void Lifecycle::Deactivated(const std::vector<GameObject*>& objects) {
  std::vector<Ref<Component>> comps = BehavioursOf(objects);
  // Timed calls survive deactivation, hence the false; routines do not.
  for (auto& r : comps)
    if (r) Disable(r.get(), false);
}

void Lifecycle::EnabledChanged(Component* c) {
  Track(c);
  if (!c->_gameObject->activeInHierarchy()) return;
  if (c->_enabled) {
    // Only a first wake is held back by a build scope; a component that is already awake gets its
    // OnEnable at once.
    if (_buildDepth > 0 && !c->_awakeCalled) {
      _pendingWake.emplace_back(c);
      return;
    }
    Wake(c);
  } else if (c->_enableCalled) {
    // Unlike Disable, this leaves routines running.
    c->_enableCalled = false;
    Track(c);
    c->OnDisable();
  }
}

void Lifecycle::RunStarts() {
  if (_startQueue.empty()) return;
  // Moved out so that components queued by a Start go into a fresh queue and wait for the next
  // call.
  auto queue = std::move(_startQueue);
  _startQueue.clear();
  for (auto& r : queue) {
    Component* c = r.get();
    if (!c) continue;
    // Cleared even when Start can't run now, otherwise QueueStart would refuse the component
    // later.
    c->_startQueued = false;
    if (c->_startCalled) continue;
    if (c->_enabled && c->_enableCalled && c->_gameObject->activeInHierarchy()) {
      c->_startCalled = true;
      Track(c);
      c->Start();
    }
    // A component not eligible now is queued again by its next OnEnable.
  }
}

void Lifecycle::RunUpdates(bool late) {
  const int pass = late ? 1 : 0;
  std::vector<size_t>& slots = _ownSlots[pass];
  auto own = [late](const Component* c) { return late ? c->_ownLateUpdate : c->_ownUpdate; };
  if (_ownSlotsStale[pass]) {
    slots.clear();
    for (size_t i = 0; i < _behaviours.size(); ++i)
      if (_behaviours[i] && own(_behaviours[i])) slots.push_back(i);
    _ownSlotsStale[pass] = false;
    _dueSlotsStale[pass] = true;
  }
  // The pass walks the slots that were due when the list was made, in update order. A
  // component that turns due meanwhile has the list made again, and the walk goes on after
  // the slot it had reached, so it updates in this pass if it comes later in the order, as
  // if every slot had been looked at in turn. Behaviours added meanwhile wait for the next
  // frame (they cannot have started).
  std::vector<size_t>& due = _dueSlots[pass];
  const size_t limit = _behaviours.size();
  auto list = [&] {
    due.clear();
    for (size_t slot : slots)
      if (slot < limit && _live[slot]) due.push_back(slot);
    _dueSlotsStale[pass] = false;
  };
  if (_dueSlotsStale[pass]) list();
  for (size_t k = 0; k < due.size();) {
    const size_t slot = due[k++];
    if (!_live[slot]) continue;
    Component* c = _behaviours[slot];
    // The live mark is only as recent as the last Track call, so the flags are read again here.
    if (!c || !c->_startCalled || !c->_enabled || !c->_enableCalled ||
        !c->_gameObject->_activeInHierarchy)
      continue;
    // The base Update or LateUpdate cleared the flag in an earlier pass, so the slot is dropped
    // when the list is next rebuilt.
    if (!own(c)) {
      _ownSlotsStale[pass] = true;
      continue;
    }
    if (late)
      c->LateUpdate();
    else
      c->Update();
    if (_dueSlotsStale[pass]) {
      list();
      // Example: due is 0, 2, 5 and slot 2 has just run. If slot 3 turns due, the list becomes 0,
      // 2, 3, 5 and the walk goes on at 3. If slot 1 turns due instead, the walk goes on at 5 and
      // slot 1 waits for the next pass.
      k = static_cast<size_t>(std::upper_bound(due.begin(), due.end(), slot) - due.begin());
    }
  }
}

void Lifecycle::RequestDestroy(Object* object, float delay) {
  // Marked at once, although the object is freed only when ProcessDestroys reaches it. A negative
  // delay counts as zero.
  if (delay <= 0) object->_destroyPending = true;
  _destroyQueue.push_back({Ref<Object>(object), _time.time + std::max(0.0f, delay)});
}

void Lifecycle::ProcessDestroys() {
  if (_destroyQueue.empty()) return;
  std::vector<PendingDestroy> keep;
  auto queue = std::move(_destroyQueue);
  _destroyQueue.clear();
  for (auto& d : queue) {
    if (!d.object) continue;
    if (d.due <= _time.time + detail::kTimeEpsilon)
      DestroyNow(d.object.get());
    else
      keep.push_back(std::move(d));
  }
  // Requests made by callbacks during this pass follow the kept ones and wait for the next call,
  // even with no delay.
  for (auto& d : _destroyQueue) keep.push_back(std::move(d));
  _destroyQueue = std::move(keep);
}

void Lifecycle::ReleaseSlot(Component* c) {
  if (c->_behaviourSlot < _behaviours.size() && _behaviours[c->_behaviourSlot] == c) {
    // Emptied rather than erased, so other components' slot numbers stay valid, also in the middle
    // of an update walk.
    _behaviours[c->_behaviourSlot] = nullptr;
    _behavioursDirty = true;
  }
}

void Lifecycle::DestroyTree(GameObject* root) {
  // Every object of the tree, parents before children (nothing runs while it is walked).
  std::vector<GameObject*> objects;
  std::vector<GameObject*> toVisit{root};
  while (!toVisit.empty()) {
    GameObject* g = toVisit.back();
    toVisit.pop_back();
    objects.push_back(g);
    const auto& children = g->_transform->children();
    // Pushed in reverse because the stack pops the last first: children A, B are pushed as B, A
    // and visited as A, B.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      toVisit.push_back(&(*it)->gameObject());
  }
  std::vector<Ref<Component>> comps = BehavioursOf(objects);
  // The whole tree is disabled before the first OnDestroy runs.
  for (auto& r : comps)
    if (r) Disable(r.get(), true);
  for (auto& r : comps) {
    Component* c = r.get();
    if (!c) continue;
    _routines.Stop(c, {}, true);  // OnDisable of another component may have started one
    _timedCalls.Cancel(c, {}, true);
    // A component that never woke gets no OnDestroy.
    if (c->_awakeCalled) c->OnDestroy();
  }
  for (GameObject* g : objects) {
    // Everything, transforms included, is marked dead before the memory goes.
    g->_life->alive = false;
    for (auto& c : g->_components) {
      c->_life->alive = false;
      ReleaseSlot(c.get());
    }
  }
  auto owned = root->DetachFromOwner();
  // `owned` frees the tree here; children go with their parent.
}

void Lifecycle::DestroyNow(Object* object) {
  if (!object || !object->_life->alive) return;
  if (auto* g = dynamic_cast<GameObject*>(object)) {
    DestroyTree(g);
    return;
  }
  auto* c = dynamic_cast<Component*>(object);
  if (!c) return;
  if (c->_isTransform) {
    Debug::LogError("Destroying the transform component is not permitted; destroy the object");
    return;
  }
  // OnDisable and OnDestroy may themselves destroy this component, so the Ref is tested after
  // each.
  Ref<Component> ref(c);
  Disable(c, true);
  if (!ref) return;
  if (c->_awakeCalled) c->OnDestroy();
  if (!ref) return;
  // Stopped again because OnDestroy may have started routines or timed calls.
  _routines.Stop(c, {}, true);
  _timedCalls.Cancel(c, {}, true);
  c->_life->alive = false;
  ReleaseSlot(c);
  auto& comps = c->_gameObject->_components;
  auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == c; });
  if (it != comps.end()) comps.erase(it);
}

// Closes the gaps while keeping update order: A, null, C becomes A, C, and C's slot changes from 2
// to 1. It must not run during an update walk, which holds slot numbers.
void Lifecycle::Compact() {
  if (!_behavioursDirty) return;
  size_t w = 0;
  for (size_t r = 0; r < _behaviours.size(); ++r) {
    if (!_behaviours[r]) continue;
    _behaviours[w] = _behaviours[r];
    _live[w] = _live[r];
    _behaviours[w]->_behaviourSlot = w;
    ++w;
  }
  _behaviours.resize(w);
  _live.resize(w);
  _behavioursDirty = false;
  // The own-slot lists hold old numbers; rebuilding them also makes RunUpdates remake the due
  // lists.
  _ownSlotsStale[0] = _ownSlotsStale[1] = true;
}

}  // namespace engine
