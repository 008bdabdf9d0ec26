/*
 * Runs an animation state machine on a game object: each frame it picks a transition, moves the
 * playhead and sends the clip events it passed to the object's components. The controller is
 * shared, read-only data; what changes per object is the parameter table, the current state name,
 * the time in it and an epoch counter. Setters only store values, which the next Step tests
 * against the transition conditions. Enter is the one place that switches state, and both it and
 * Rebind raise the epoch, so code that has just called out to a handler can tell that its state is
 * stale.
 */
#include "ui/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"

namespace ui {

// A linear search in which the first of several equal names wins. The pointer leads into the
// controller's own vector, so it is good only while that controller lives.
const AnimationClip* AnimatorController::FindClip(std::string_view clipName) const {
  for (auto& c : clips)
    if (c.name == clipName) return &c;
  return nullptr;
}

const AnimatorState* AnimatorController::FindState(std::string_view stateName) const {
  for (auto& s : states)
    if (s.name == stateName) return &s;
  return nullptr;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
  controller = std::move(c);
  Rebind();
}

void Animator::Awake() {
  // A setter, Play or Step may already have bound the animator; binding again here would throw
  // away the values set since.
  if (!_bound) Rebind();
}

void Animator::Rebind() {
  _values.clear();
  _state.clear();
  _time = 0;
  // Set even without a controller, so later calls do not rebind each time; SetController rebuilds
  // the table when one arrives.
  _bound = true;
  ++_epoch;
  if (!controller) return;
  for (auto& p : controller->parameters) {
    Value v{p.type};
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    // A trigger starts unset whatever its defaultBool says.
    v.b = p.type == AnimatorParameterType::Bool && p.defaultBool;
    _values[p.name] = v;
  }
  std::string first = controller->defaultState;
  if (first.empty() && !controller->states.empty()) first = controller->states.front().name;
  if (!first.empty()) Enter(first, 0);
}

Animator::Value* Animator::Find(std::string_view name, AnimatorParameterType type, bool quiet) {
  return const_cast<Value*>(static_cast<const Animator*>(this)->Find(name, type, quiet));
}

const Animator::Value* Animator::Find(std::string_view name, AnimatorParameterType type,
                                      bool quiet) const {
  auto it = _values.find(name);
  // A lookup for Bool also accepts a Trigger, but not the reverse: SetBool works on a trigger,
  // while SetTrigger on a bool only logs a warning.
  bool sameKind = it != _values.end() &&
                  (it->second.type == type || (type == AnimatorParameterType::Bool &&
                                               it->second.type == AnimatorParameterType::Trigger));
  if (!sameKind) {
    if (!quiet)
      engine::Debug::LogWarning("Animator: parameter '" + std::string(name) +
                                "' does not exist on " + gameObject().name());
    return nullptr;
  }
  return &it->second;
}

bool Animator::HasParameter(std::string_view name) const {
  return _values.count(name) > 0;
}

void Animator::SetTrigger(std::string_view name) {
  if (!_bound) Rebind();
  if (Value* v = Find(name, AnimatorParameterType::Trigger)) v->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (!_bound) Rebind();
  if (Value* v = Find(name, AnimatorParameterType::Trigger)) v->b = false;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (!_bound) Rebind();
  if (Value* v = Find(name, AnimatorParameterType::Bool)) v->b = value;
}
bool Animator::GetBool(std::string_view name) const {
  // Being const, the getters cannot bind: before the first bind they find an empty table and
  // return false or 0, without a warning.
  const Value* v = Find(name, AnimatorParameterType::Bool, true);
  return v && v->b;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (!_bound) Rebind();
  if (Value* v = Find(name, AnimatorParameterType::Float)) v->f = value;
}
float Animator::GetFloat(std::string_view name) const {
  const Value* v = Find(name, AnimatorParameterType::Float, true);
  return v ? v->f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (!_bound) Rebind();
  if (Value* v = Find(name, AnimatorParameterType::Int)) v->i = value;
}
int Animator::GetInteger(std::string_view name) const {
  const Value* v = Find(name, AnimatorParameterType::Int, true);
  return v ? v->i : 0;
}

const AnimationClip* Animator::CurrentClip() const {
  if (!controller) return nullptr;
  const AnimatorState* s = controller->FindState(_state);
  return s ? controller->FindClip(s->clip) : nullptr;
}

float Animator::StateSpeed() const {
  if (!controller) return 1;
  const AnimatorState* s = controller->FindState(_state);
  return s ? s->speed : 1;
}

float Animator::GetClipLength(std::string_view clipName) const {
  if (!controller) return 0;
  const AnimationClip* c = controller->FindClip(clipName);
  return c ? c->length : 0;
}

void Animator::Enter(const std::string& state, float atSeconds) {
  _state = state;
  _time = std::max(0.0f, atSeconds);
  // Lets the next Step include events placed at time 0. A state entered further in skips the
  // events up to its entry point.
  _enteredFresh = _time == 0;
  ++_epoch;
}

void Animator::Play(std::string_view state, int, float normalizedTime) {
  if (!_bound) Rebind();
  if (!controller || !controller->FindState(state)) {
    engine::Debug::LogWarning("Animator: no state named '" + std::string(state) + "' on " +
                              gameObject().name());
    return;
  }
  // Negative infinity is the default argument, meaning no time was given: a state already playing
  // carries on undisturbed. An explicit 0 restarts it instead.
  if (std::isinf(normalizedTime) && normalizedTime < 0) {
    if (_state == state) return;
    Enter(std::string(state), 0);
    return;
  }
  std::string name(state);
  const AnimatorState* s = controller->FindState(name);
  const AnimationClip* clip = s ? controller->FindClip(s->clip) : nullptr;
  float length = clip ? clip->length : 0;
  // Normalised time becomes seconds: 0.5 in a 2 s clip enters at 1 s. Without a clip the length is
  // 0, so the state is entered at its start.
  Enter(name, std::max(0.0f, normalizedTime) * length);
}

void Animator::SetPlaybackTime(float seconds) {
  // The epoch stays as it is, so when a handler calls this, the events already collected in
  // FireEvents still go out.
  _time = std::max(0.0f, seconds);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
  AnimatorStateInfo info;
  info.name = _state;
  const AnimationClip* clip = CurrentClip();
  info.length = clip ? clip->length : 0;
  info.loop = clip && clip->loop;
  // A state of length 0 counts as finished, so a transition with exit time 1 can leave it at once.
  info.normalizedTime = info.length > 0 ? static_cast<float>(_time / info.length) : 1;
  info.speed = speed * StateSpeed();
  return info;
}

bool Animator::Holds(const AnimatorCondition& c) const {
  auto it = _values.find(c.parameter);
  // An unknown parameter fails every mode, IfNot included.
  if (it == _values.end()) return false;
  const Value& v = it->second;
  float number = v.type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
  switch (c.mode) {
    case ConditionMode::If:
      return v.b;
    case ConditionMode::IfNot:
      return !v.b;
    case ConditionMode::Greater:
      return number > c.threshold;
    case ConditionMode::Less:
      return number < c.threshold;
    case ConditionMode::Equals:
      return number == c.threshold;
    case ConditionMode::NotEqual:
      return number != c.threshold;
  }
  return false;
}

bool Animator::TryTransition() {
  if (!controller) return false;
  float normalized = GetCurrentAnimatorStateInfo().normalizedTime;
  // The first pass looks only at any-state transitions, the second at those leaving the current
  // state, so the former win. Within a pass, list order decides.
  for (int pass = 0; pass < 2; ++pass) {
    for (auto& t : controller->transitions) {
      bool any = t.from.empty();
      if (pass == 0 ? !any : (any || t.from != _state)) continue;
      if (any && t.to == _state) continue;
      // The small margin keeps float rounding from delaying an exit by a frame.
      if (t.hasExitTime && normalized + 1e-5f < t.exitTime) continue;
      bool ok = std::all_of(t.conditions.begin(), t.conditions.end(),
                            [&](const AnimatorCondition& c) { return Holds(c); });
      if (!ok) continue;
      // Triggers are used up only once all conditions hold; a transition that fails leaves them
      // set for a later step.
      for (auto& c : t.conditions) {
        auto it = _values.find(c.parameter);
        if (it != _values.end() && it->second.type == AnimatorParameterType::Trigger)
          it->second.b = false;
      }
      if (!controller->FindState(t.to)) {
        engine::Debug::LogWarning("Animator: transition to a missing state '" + t.to + "'");
        return false;
      }
      Enter(t.to, 0);
      return true;
    }
  }
  return false;
}

void Animator::FireEvents(double from, double to, bool includeFrom) {
  const AnimationClip* clip = CurrentClip();
  if (!clip || clip->events.empty()) return;
  // Worked on as a copy, because a handler may replace the controller and free the clip while the
  // pointers in `fire` are still in use.
  std::vector<AnimationEvent> events = clip->events;
  std::stable_sort(events.begin(), events.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::string clipName = clip->name;
  double length = clip->length;
  bool loop = clip->loop && length > 0;
  // The margin absorbs the rounding of summed frame steps, so an event at the end of a
  // clip fires in the frame that reaches it.
  constexpr double eps = 1e-6;
  auto due = [&](double t) {
    // The start is excluded unless the state is fresh, since the previous step already fired an
    // event lying exactly there.
    return (includeFrom ? from - eps <= t : from + eps < t) && t <= to + eps;
  };
  std::vector<const AnimationEvent*> fire;
  if (!loop) {
    for (auto& e : events)
      if (e.time <= length && due(e.time)) fire.push_back(&e);
  } else {
    // Visits each loop the step touches. With length 1, an event at 0.25 and a step from 0.9 to
    // 2.3, loops 0 to 2 are tried and the event fires at 1.25 and 2.25.
    double c0 = std::floor((from - eps) / length), c1 = std::floor((to + eps) / length);
    for (double c = c0; c <= c1; ++c)
      for (auto& e : events)
        if (due(c * length + e.time)) fire.push_back(&e);
  }
  engine::Ref<Animator> self(this);
  const uint64_t epoch = _epoch;
  for (const AnimationEvent* e : fire) {
    if (!self || _epoch != epoch) return;  // a handler destroyed us or changed the state
    if (SendMessage(gameObject(), e->function, e->parameter) == 0)
      engine::Debug::LogWarning("Animator: the event '" + e->function + "' of clip '" + clipName +
                                "' has no receiver on " + gameObject().name());
  }
}

void Animator::Step(double seconds) {
  if (!_bound) Rebind();
  if (!controller || _state.empty()) return;
  engine::Ref<Animator> self(this);
  // Runs before time moves, so parameters set since the last step act now. `from` must be read
  // afterwards, as Enter resets the time.
  TryTransition();
  double from = _time;
  _time += seconds * speed * StateSpeed();
  bool fresh = _enteredFresh;
  // Cleared before the events go out: a handler may call Play, and the flag that Enter then sets
  // has to survive until the next step.
  _enteredFresh = false;
  const uint64_t epoch = _epoch;
  FireEvents(from, _time, fresh);
  if (!self || _epoch != epoch) return;
  // Lets an exit time reached in this step act in the same frame. The new state starts at 0; time
  // past the exit point is not carried over.
  TryTransition();
}

void Animator::Update() {
  const int64_t frame = engine::Engine::Current().timeState().frameCount;
  // Limits playback to one step per frame, even if Update is called again within it.
  if (_lastStepFrame == frame) return;
  _lastStepFrame = frame;
  Step(engine::Engine::Current().timeState().deltaTime);
}

void Animator::Describe(std::ostream& out) const {
  out << " state=" << (_state.empty() ? std::string("none") : _state)
      << " time=" << FormatFloat(static_cast<float>(_time));
  if (speed != 1) out << " speed=" << FormatFloat(speed);
}

}  // namespace ui
