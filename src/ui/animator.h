#pragma once

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "ui/describe.h"
#include "ui/messages.h"

namespace ui {

// A call placed in a clip at a time: the animator sends `function` to its object's
// components (see MessageReceiver) when playback passes `time`.
struct AnimationEvent {
  float time = 0;
  std::string function;
  MessageArg parameter;
};

struct AnimationClip {
  std::string name;
  float length = 0;  // seconds
  bool loop = false;
  std::vector<AnimationEvent> events;
};

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// A trigger or bool (If / IfNot), or a number compared with `threshold`.
struct AnimatorCondition {
  ConditionMode mode = ConditionMode::If;
  std::string parameter;
  float threshold = 0;
};

// A change of state, taken at once (no blending) when every condition holds and, with
// `hasExitTime`, once the state's normalised time has reached `exitTime`. An empty `from`
// is the any-state: it leaves whatever state plays (never into the state itself).
struct AnimatorTransition {
  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
};

struct AnimatorState {
  std::string name;
  std::string clip;  // name of a clip of the controller; empty: a state of length 0
  float speed = 1;
};

// What an editor's animation controller holds: clips, states, transitions, parameters.
struct AnimatorController {
  std::string name;
  std::vector<AnimationClip> clips;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::vector<AnimatorParameter> parameters;
  std::string defaultState;  // empty: the first state

  const AnimationClip* FindClip(std::string_view clipName) const;
  const AnimatorState* FindState(std::string_view stateName) const;
  const std::vector<AnimationClip>& animationClips() const { return clips; }
};

struct AnimatorStateInfo {
  std::string name;
  float normalizedTime = 0;  // past 1 for a clip that has ended, counting loops for looped
  float length = 0;
  float speed = 1;
  bool loop = false;
  bool IsName(std::string_view n) const { return name == n; }
};

// Plays an animation controller on its object, one layer, on the engine clock (scaled
// time, times `speed`). Parameters set before a frame are seen in that frame's step;
// triggers stay set until a transition uses them. Events fire once each time playback
// passes them.
class Animator : public engine::Component, public Describable {
 public:
  std::shared_ptr<const AnimatorController> controller;
  float speed = 1;

  const AnimatorController* runtimeAnimatorController() const { return controller.get(); }
  void SetController(std::shared_ptr<const AnimatorController> c);

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // Jumps to a state; `normalizedTime` in clip lengths (omitted: the start, or where it
  // is when the state already plays). Events before that point do not fire.
  void Play(std::string_view state, int layer = -1,
            float normalizedTime = -std::numeric_limits<float>::infinity());
  // Seconds into the current state.
  float playbackTime() const { return static_cast<float>(_time); }
  void SetPlaybackTime(float seconds);
  // Back to the default state at its start, parameters at their defaults.
  void Rebind();

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  const std::string& currentState() const { return _state; }
  float GetClipLength(std::string_view clipName) const;  // 0 when missing

  // Advances by `seconds` of state time (before speed), as a frame does.
  void Step(double seconds);

  void Awake() override;
  void Update() override;
  void Describe(std::ostream& out) const override;

 private:
  struct Value {
    AnimatorParameterType type;
    float f = 0;
    int i = 0;
    bool b = false;
  };
  Value* Find(std::string_view name, AnimatorParameterType type, bool quiet = false);
  const Value* Find(std::string_view name, AnimatorParameterType type, bool quiet = false) const;
  void Enter(const std::string& state, float atSeconds);
  bool TryTransition();
  bool Holds(const AnimatorCondition& c) const;
  void FireEvents(double from, double to, bool includeFrom);
  const AnimationClip* CurrentClip() const;
  float StateSpeed() const;

  std::map<std::string, Value, std::less<>> _values;
  std::string _state;
  double _time = 0;  // seconds into the state (past the length for an ended clip)
  bool _bound = false;
  bool _enteredFresh = false;  // events at the state's start are still due
  int64_t _lastStepFrame = -1;
  uint64_t _epoch = 0;  // counts state changes, so events of a left state stop
};

}  // namespace ui
