/*
 * Runs value animations and sequences of them. Each frame UpdateTweens advances the top-level
 * tweens: Advance turns frame time into a position in seconds, GotoPosition stores it, applies it
 * and fires the callbacks, and Apply either writes an interpolated value or moves the children of
 * a sequence. The Tween and Sequence handles share that state through a pointer, and the makers at
 * the end build and register it. Callbacks may kill, restart or create tweens, so they run from
 * copies and `killed` is read again before work goes on.
 */
#include "ui/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "ui/controls.h"
#include "ui/tween_core.h"
#include "ui/ui_state.h"
#include "ui/widget.h"

namespace ui {
namespace detail {

namespace {
// Absorbs the rounding of summed frame steps, so a tween ends on the frame at its end.
constexpr double kEps = 1e-6;
}  // namespace

// ---------------------------------------------------------------------------------
// TweenCore

void TweenCore::EnsureStarted(bool fire) {
  if (started) return;
  // Set before Startup and the callback, so a callback that reaches this tween again does not
  // start it twice.
  started = true;
  Startup();
  if (fire && onStart) {
    auto fn = onStart;
    fn();
  }
}

void TweenCore::Advance(double dt) {
  if (killed || !playing) return;
  if (!delayDone) {
    // The delay belongs to forward play only; a tween running backwards skips it.
    if (backwards) {
      delayDone = true;
    } else {
      delayElapsed += dt;
      if (delayElapsed < delay - kEps) return;
      // The part of the frame left after the delay is played at once: with a delay of 0.5, 0.4
      // waited and a step of 0.2, the tween moves by 0.1.
      dt = std::max(0.0, delayElapsed - delay);
      delayDone = true;
    }
  }
  EnsureStarted(true);
  if (killed) return;
  double total = FullDuration();
  // A single step may cover several loops; GotoPosition sorts out how many ends were passed.
  double to = backwards ? position - dt : position + dt;
  if (!backwards && to >= total - kEps) to = total;
  if (backwards && to <= kEps) to = 0;
  if (duration > 0) {
    // Snap to a loop boundary that the frame steps reach up to rounding.
    double k = std::round(to / duration);
    // With a duration of 1, a sum of 1.9999999 becomes 2, so the loop end is counted in this frame
    // and not in the next.
    if (std::fabs(to - k * duration) < kEps) to = k * duration;
  }
  GotoPosition(to, true);
}

// Turns a position into a loop number and the time within it. With a duration of 2 and 3 loops,
// position 5 gives loop 2 and local time 1.
void TweenCore::Split(double pos, int& loop, double& local) const {
  int count = loops < 0 ? std::numeric_limits<int>::max() : std::max(loops, 1);
  if (duration <= 0) {
    loop = loops < 0 ? 0 : count - 1;
    local = 0;
    return;
  }
  double k = std::floor(pos / duration);
  // The end of the last loop stays in that loop at full time: position 6 of 3 loops of 2 is loop 2
  // at time 2, not the start of a fourth loop, which would throw the value back.
  if (k >= count) {
    loop = count - 1;
    local = duration;
    return;
  }
  loop = static_cast<int>(std::max(0.0, k));
  local = std::clamp(pos - loop * duration, 0.0, duration);
}

float TweenCore::EasedAt(double local, int loop) const {
  // A tween without length counts as being at its end, so it writes its final value at once.
  double t = duration > 0 ? local / duration : 1.0;
  // Time is mirrored before easing, so the way back retraces the same curve in reverse.
  if (loopType == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
  float ft = static_cast<float>(std::clamp(t, 0.0, 1.0));
  return useCurve ? curve.Evaluate(ft) : EaseValue(ease, ft);
}

// Both frame steps and jumps come through here. With `fire` false the value moves and the end is
// still handled, but the start, update, step, complete and rewind callbacks stay silent.
void TweenCore::GotoPosition(double to, bool fire) {
  double from = position;
  // Stored before Apply and the callbacks, so a callback that restarts or moves the tween has the
  // last word on the position.
  position = to;
  Apply(from, to, fire);
  if (killed) return;
  if (fire && onUpdate) {
    auto fn = onUpdate;
    fn();
    if (killed) return;
  }
  double total = FullDuration();
  if (fire && onStepComplete && to > from) {
    int crossed = 0;
    if (duration > 0) {
      double count = loops < 0 ? std::numeric_limits<double>::infinity() : std::max(loops, 1);
      // Counts the loop ends passed in this step: with a duration of 1 and 3 loops, going from 0.9
      // to 2.1 gives 2. Capping both sides at the loop count keeps the last end from being counted
      // again.
      crossed = static_cast<int>(std::min(std::floor(to / duration), count) -
                                 std::min(std::floor(from / duration), count));
    }
    for (int i = 0; i < crossed && !killed; ++i) {
      auto fn = onStepComplete;
      fn();
    }
  }
  if (killed) return;
  // The flag lets a tween of zero length complete, since its position is already at the total
  // before the first step. Otherwise completion needs a move from below the end, so playing back
  // and then forward again completes again.
  if (to >= total && (from < total || !completeFired)) {
    completeFired = true;
    // Without a duration no loop end can be computed above, so the one step is reported here.
    if (fire && duration <= 0 && onStepComplete) {
      auto fn = onStepComplete;
      fn();
      if (killed) return;
    }
    if (fire && onComplete) {
      auto fn = onComplete;
      fn();
      if (killed) return;
    }
    // A completion callback may have restarted the tween.
    if (!nested && completeFired && position >= total && !backwards) {
      // Only top-level tweens die or stop here; a nested one stays alive because its sequence may
      // rewind or repeat it.
      if (autoKill)
        DoKill(false);
      else
        playing = false;
    }
    return;
  }
  // Reported only on arrival from a later position, so resting at the start does not repeat it.
  if (to <= 0 && from > 0 && (backwards || nested)) {
    if (fire && onRewind) {
      auto fn = onRewind;
      fn();
      if (killed) return;
    }
    if (!nested && backwards && position <= 0) playing = false;
  }
}

// Moves a child to time `t`, counted from its place in the sequence and including its own delay:
// with a delay of 0.5, `t` = 0.8 means position 0.3.
void TweenCore::GotoNested(double t, bool fire) {
  if (killed) return;
  if (TargetGone()) {
    killed = true;
    return;
  }
  double p = t - delay;
  if (!started) {
    // A child still in its delay is not started, so its start value is read only when it really
    // begins.
    if (p < -kEps) return;
    EnsureStarted(fire);
    if (killed) return;
  }
  double total = FullDuration();
  if (p > total - kEps) p = total;
  if (duration > 0 && p > 0 && p < total) {
    double k = std::round(p / duration);
    if (std::fabs(p - k * duration) < kEps) p = k * duration;
  }
  // The sequence may pass times outside the child's span; clamping parks the child at its start or
  // its end.
  GotoPosition(std::clamp(p, 0.0, total), fire);
}

void TweenCore::DoComplete() {
  if (killed) return;
  delayDone = true;
  EnsureStarted(true);
  if (killed) return;
  // GotoPosition finishes a tween only when it runs forward, so the direction is reset before the
  // jump.
  backwards = false;
  double total = FullDuration();
  if (std::isinf(total)) {
    // Forever-looping: end the loop under way and count that as the end.
    double end = duration > 0 ? (std::floor(position / duration) + 1) * duration : 0;
    // With a duration of 1 and position 2.5 this goes to 3. The total is infinite here, so
    // GotoPosition never sees an end, and the completion callback and the kill have to follow
    // below.
    GotoPosition(end, true);
    if (killed) return;
    if (onComplete) {
      auto fn = onComplete;
      fn();
    }
    if (!killed && !nested && autoKill) DoKill(false);
    return;
  }
  GotoPosition(total, true);
}

void TweenCore::DoKill(bool complete) {
  if (killed) return;
  // Completing may already kill the tween through autoKill; the check that follows then returns,
  // so onKill runs once.
  if (complete && !Complete()) DoComplete();
  if (killed) return;
  // Marked dead before onKill runs, so a Kill from inside that callback does nothing.
  killed = true;
  playing = false;
  KillChildren();
  if (onKill) {
    auto fn = onKill;
    fn();
  }
}

// Clears progress only. `started` and the captured start values remain, so a replay follows the
// same path and does not read the target anew.
void TweenCore::ResetState() {
  position = 0;
  completeFired = false;
  enteredLoop = -1;
}

// ---------------------------------------------------------------------------------
// ValueTween

void ValueTween::Startup() {
  // Start values are read when the tween first runs, after its delay, so one tween can pick up
  // where an earlier one left the value. A relative 5 from a start of 10 ends at 15. ApplyFrom has
  // already fixed both ends, so they are kept.
  if (fromApplied) return;
  start = get();
  for (int c = 0; c < channels; ++c) end[c] = relative ? start[c] + given[c] : given[c];
}

// Swaps the ends: the current value becomes the goal and the given one the start, written at once.
// A value at 3 with 10 given jumps to 10 and then runs back to 3.
void ValueTween::ApplyFrom() {
  std::array<float, 4> current = get();
  for (int c = 0; c < channels; ++c) {
    end[c] = current[c];
    start[c] = relative ? current[c] + given[c] : given[c];
  }
  fromApplied = true;
  set(start);
}

void ValueTween::Apply(double, double to, bool) {
  if (!set) return;
  int loop;
  double local;
  Split(to, loop, local);
  float e = EasedAt(local, loop);
  std::array<float, 4> v = start;
  for (int c = 0; c < channels; ++c) {
    float diff = end[c] - start[c];
    float lo = start[c], hi = end[c];
    // Each loop carries on from the end of the one before: from 0 to 10, loop 2 runs from 20 to
    // 30.
    if (loopType == LoopType::Incremental && loop > 0) {
      lo = start[c] + diff * static_cast<float>(loop);
      hi = start[c] + diff * static_cast<float>(loop + 1);
    }
    // Exact ends bypass the arithmetic, so rounding cannot leave the final value slightly off its
    // goal.
    v[c] = e == 0 ? lo : e == 1 ? hi : lo + (hi - lo) * e;
  }
  set(v);
}

// ---------------------------------------------------------------------------------
// SequenceCore

double SequenceCore::ItemEnd(const Item& item) const {
  if (!item.tween) return item.at;
  return item.at + item.tween->delay + item.tween->FullDuration();
}

void SequenceCore::Recompute() {
  // The length only grows, because it may include an appended interval that no item covers.
  for (auto& item : items) duration = std::max(duration, ItemEnd(item));
}

void SequenceCore::KillChildren() {
  // Children are only marked dead; their own onKill callbacks do not run.
  for (auto& item : items)
    if (item.tween) item.tween->killed = true;
}

void SequenceCore::ResetState() {
  TweenCore::ResetState();
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (it->tween) it->tween->ResetState();
}

void SequenceCore::ResetChildren() {
  // Latest first, so that values shared by several children end on the earliest start.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    auto& t = it->tween;
    if (!t || t->killed || !t->started) continue;
    // Writes the start value without callbacks. The child must still hold its old position at this
    // point, so the state is cleared afterwards.
    t->GotoPosition(0, false);
    t->ResetState();
  }
}

// Moves the items from time `a` to time `b` of one pass through the sequence. It goes in list
// order forwards and in reverse order backwards, so where items share a value, the one that should
// win is written last.
void SequenceCore::Timeline(double a, double b, bool includeStart, bool fire) {
  if (b >= a) {
    for (size_t i = 0; i < items.size() && !killed; ++i) {
      // A copy keeps the tween or callback alive while it runs, even if the list changes under it.
      Item item = items[i];
      if (!item.tween) {
        double t = item.at;
        // The start is left out and the end included, so a callback at 1.0 runs in the step from
        // 0.9 to 1.0 and not again in the step from 1.0 to 1.1. `includeStart` lets in callbacks
        // at the very start.
        bool due = (a + kEps < t || (includeStart && std::fabs(t - a) <= kEps)) && t <= b + kEps;
        if (due && fire && item.callback) item.callback();
        continue;
      }
      auto& child = item.tween;
      if (child->killed) continue;
      double s = item.at;
      double e = ItemEnd(item);
      if (!child->started && b < s + child->delay - kEps) continue;
      // A finished child is left alone; applying it each frame would overwrite later children that
      // change the same value.
      if (child->started && a >= e && b >= e && child->completeFired) continue;
      child->GotoNested(b - s, fire);
    }
  } else {
    for (size_t n = items.size(); n-- > 0 && !killed;) {
      Item item = items[n];
      if (!item.tween) {
        double t = item.at;
        // Backwards the interval is turned round: the time arrived at counts and the time left
        // does not.
        if (b - kEps <= t && t < a - kEps && fire && item.callback) item.callback();
        continue;
      }
      auto& child = item.tween;
      if (child->killed || !child->started) continue;
      double s = item.at;
      // A child already back at its start is skipped, so it does not overwrite what an earlier
      // child is now rewinding.
      if (a <= s && child->position <= 0) continue;
      child->GotoNested(b - s, fire);
    }
  }
}

// Cuts the move into one stretch per loop and plays each on the timeline, because a single step
// can cross several loop ends. Odd Yoyo loops run the timeline in reverse: with a length of 2,
// going from 1.5 to 2.5 plays 1.5 to 2, then 2 to 1.5.
void SequenceCore::Apply(double from, double to, bool fire) {
  const double d = duration;
  const int count = loops < 0 ? std::numeric_limits<int>::max() : std::max(loops, 1);
  auto yoyoOdd = [&](int k) { return loopType == LoopType::Yoyo && k % 2 == 1; };
  auto loopAt = [&](double pos) {
    if (d <= 0) return 0;
    double k = std::floor(pos / d);
    return static_cast<int>(std::clamp(k, 0.0, static_cast<double>(count - 1)));
  };
  if (to >= from) {
    double pos = from;
    for (;;) {
      int k = loopAt(pos);
      if (enteredLoop < k || enteredLoop < 0) {
        // A repeated loop starts with its children put back; a Yoyo loop goes on from where they
        // are.
        if (k > 0 && !yoyoOdd(k) && loopType != LoopType::Yoyo) ResetChildren();
        enteredLoop = k;
        // A pass of no length that includes its start runs the callbacks at time 0, which the
        // normal step leaves out.
        if (!yoyoOdd(k)) Timeline(0, 0, true, fire);
        if (killed) return;
      }
      double loopStart = k * d, loopEnd = (k + 1) * d;
      double segEnd = std::min(to, loopEnd);
      double la = pos - loopStart, lb = segEnd - loopStart;
      if (yoyoOdd(k))
        Timeline(d - la, d - lb, false, fire);
      else
        Timeline(la, lb, false, fire);
      // Stopping exactly on a loop end does not enter the next loop; that waits for the next step,
      // so the end values are there to be seen.
      if (killed || d <= 0 || to <= loopEnd || k >= count - 1) return;
      pos = loopEnd;
    }
  }
  double pos = from;
  for (;;) {
    if (d <= 0) {
      Timeline(0, 0, false, fire);
      return;
    }
    int k = loopAt(pos);
    if (k > 0 && pos <= k * d) --k;  // at a boundary, the loop that ends there
    double loopStart = k * d;
    double segEnd = std::max(to, loopStart);
    double la = pos - loopStart, lb = segEnd - loopStart;
    if (yoyoOdd(k))
      Timeline(d - la, d - lb, false, fire);
    else
      Timeline(la, lb, false, fire);
    if (killed || to >= loopStart || k == 0) return;
    // Rewinding left the children at their starts, but the earlier loop must be unwound from its
    // end, so they are moved there silently.
    if (loopType != LoopType::Yoyo) Timeline(0, d, false, false);  // the loop before, at its end
    // Lowered so that turning forward again enters the later loop afresh.
    enteredLoop = k - 1;
    pos = loopStart;
  }
}

// ---------------------------------------------------------------------------------
// Running

void Register(const std::shared_ptr<TweenCore>& core) {
  // The frame number keeps a new tween still until the next frame, which leaves time to finish
  // setting it up.
  core->createdFrame = CurrentFrame();
  State().tweens.push_back(core);
}

void UpdateTweens(UiState& s) {
  if (s.tweens.empty()) return;
  const auto& ts = s.engine->timeState();
  const int64_t frame = CurrentFrame();
  // Callbacks may register tweens while this loop runs; they join the real list and are left out
  // of this pass.
  auto list = s.tweens;
  for (auto& t : list) {
    if (t->killed || t->nested || t->createdFrame >= frame) continue;
    if (t->TargetGone()) {
      // When the target is gone, the tween ends quietly, without its complete or kill callbacks.
      t->killed = true;
      t->KillChildren();
      continue;
    }
    t->Advance(t->ignoreTimeScale ? ts.unscaledDeltaTime : ts.deltaTime);
  }
  // Nested tweens leave the list as well, since their sequence holds and moves them; keeping them
  // would advance them twice.
  std::erase_if(s.tweens, [](auto& t) { return t->killed || t->nested; });
}

std::shared_ptr<ValueTween> MakeValueTween(int channels, std::function<std::array<float, 4>()> get,
                                           std::function<void(const std::array<float, 4>&)> set,
                                           std::array<float, 4> to, float duration) {
  auto core = std::make_shared<ValueTween>();
  core->channels = channels;
  core->get = std::move(get);
  core->set = std::move(set);
  core->given = to;
  core->duration = std::max(0.0f, duration);
  Register(core);
  return core;
}

}  // namespace detail

// ---------------------------------------------------------------------------------
// Tween handle

using detail::TweenCore;

// An empty handle ignores the setting and still returns itself, so a chain of calls needs no
// checks.
#define UI_TWEEN_SET(body) \
  if (_core) {             \
    body;                  \
  }                        \
  return *this

Tween& Tween::SetDelay(float seconds) {
  UI_TWEEN_SET(_core->delay = std::max(0.0f, seconds));
}
Tween& Tween::SetEase(Ease ease) {
  UI_TWEEN_SET(_core->ease = ease; _core->useCurve = false);
}
Tween& Tween::SetEase(const AnimationCurve& curve) {
  UI_TWEEN_SET(_core->curve = curve; _core->useCurve = true);
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  // Zero loops is taken as one; a negative count repeats forever.
  UI_TWEEN_SET(_core->loops = loops == 0 ? 1 : loops; _core->loopType = type);
}
Tween& Tween::SetRelative(bool relative) {
  UI_TWEEN_SET(_core->relative = relative);
}
Tween& Tween::SetAutoKill(bool autoKill) {
  UI_TWEEN_SET(_core->autoKill = autoKill);
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  UI_TWEEN_SET(_core->ignoreTimeScale = ignoreTimeScale);
}
Tween& Tween::SetId(std::string id) {
  UI_TWEEN_SET(_core->id = std::move(id));
}
// The owning object is kept next to the target, so a tween on a component is also found through
// its GameObject.
Tween& Tween::SetTarget(engine::Object* target) {
  UI_TWEEN_SET(_core->hasTarget = target != nullptr; _core->target = target;
               auto* c = dynamic_cast<engine::Component*>(target);
               _core->owner = c ? &c->gameObject() : dynamic_cast<engine::GameObject*>(target));
}
// Acts at once and uses the relative setting as it is now, so SetRelative has to come before it.
// Sequences are left unchanged.
Tween& Tween::From() {
  UI_TWEEN_SET(if (auto* v = dynamic_cast<detail::ValueTween*>(_core.get())) v->ApplyFrom());
}
Tween& Tween::OnStart(std::function<void()> fn) {
  UI_TWEEN_SET(_core->onStart = std::move(fn));
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
  UI_TWEEN_SET(_core->onUpdate = std::move(fn));
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
  UI_TWEEN_SET(_core->onStepComplete = std::move(fn));
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  UI_TWEEN_SET(_core->onComplete = std::move(fn));
}
Tween& Tween::OnKill(std::function<void()> fn) {
  UI_TWEEN_SET(_core->onKill = std::move(fn));
}
Tween& Tween::OnRewind(std::function<void()> fn) {
  UI_TWEEN_SET(_core->onRewind = std::move(fn));
}

#undef UI_TWEEN_SET

namespace {
// Playback controls ignore a nested tween, because its sequence decides its position. Kill does
// not use this test and reaches nested ones too.
bool Usable(const std::shared_ptr<TweenCore>& c) {
  return c && !c->killed && !c->nested;
}

// Puts the values back as they were at the start; the delay is waited out again if asked.
void BackToStart(TweenCore& c, bool includeDelay) {
  // A tween that has not started has played nothing, so only its direction and delay need
  // resetting.
  if (c.started) {
    c.GotoPosition(0, false);
    c.ResetState();
    if (auto* seq = dynamic_cast<detail::SequenceCore*>(&c)) seq->ResetChildren();
  }
  c.backwards = false;
  c.delayElapsed = 0;
  c.delayDone = !includeDelay || c.delay <= 0;
}
}  // namespace

void Tween::Play() {
  if (Usable(_core)) _core->playing = true;
}
void Tween::Pause() {
  if (Usable(_core)) _core->playing = false;
}
void Tween::PlayForward() {
  if (!Usable(_core)) return;
  _core->backwards = false;
  // At the end there is nothing left to play, so the tween stays stopped; PlayBackwards does the
  // same at position 0.
  _core->playing = !_core->Complete();
}
void Tween::PlayBackwards() {
  if (!Usable(_core)) return;
  _core->backwards = true;
  _core->playing = _core->position > 0;
}
void Tween::Restart(bool includeDelay) {
  if (!Usable(_core)) return;
  BackToStart(*_core, includeDelay);
  _core->playing = true;
}
void Tween::Rewind() {
  if (!Usable(_core)) return;
  BackToStart(*_core, true);
  _core->playing = false;
}
void Tween::Complete() {
  if (Usable(_core)) _core->DoComplete();
}
void Tween::Kill(bool complete) {
  if (_core && !_core->killed) _core->DoKill(complete);
}
// Jumps past the delay without the progress callbacks. Landing on the end in forward direction
// still finishes the tween, so with autoKill it is killed and onKill runs.
void Tween::Goto(float seconds, bool andPlay) {
  if (!Usable(_core)) return;
  _core->delayDone = true;
  _core->EnsureStarted(false);
  _core->GotoPosition(std::clamp<double>(seconds, 0.0, _core->FullDuration()), false);
  _core->playing = andPlay;
}

bool Tween::IsActive() const {
  return _core && !_core->killed;
}
bool Tween::IsPlaying() const {
  return IsActive() && _core->playing;
}
bool Tween::IsComplete() const {
  return _core && _core->started && _core->Complete();
}
bool Tween::IsBackwards() const {
  return _core && _core->backwards;
}
float Tween::Duration(bool includeLoops) const {
  if (!_core) return 0;
  return static_cast<float>(includeLoops ? _core->FullDuration() : _core->duration);
}
float Tween::Elapsed(bool includeLoops) const {
  if (!_core) return 0;
  if (includeLoops || _core->duration <= 0) return static_cast<float>(_core->position);
  // Gives the time within the current loop: position 5 with a duration of 2 reads as 1.
  return static_cast<float>(std::fmod(_core->position, _core->duration));
}
int Tween::CompletedLoops() const {
  if (!_core || _core->duration <= 0) return _core && _core->completeFired ? 1 : 0;
  // The small addition makes up for division that lands just under a whole number: 0.3 / 0.1 is
  // 2.9999999999999996 in doubles and should count as 3 loops.
  return static_cast<int>(std::floor(_core->position / _core->duration + 1e-9));
}
float Tween::delay() const {
  return _core ? static_cast<float>(_core->delay) : 0.0f;
}
const std::string& Tween::id() const {
  static const std::string none;
  return _core ? _core->id : none;
}

// ---------------------------------------------------------------------------------
// Sequence

namespace {
// Gives the sequence only while it can still be edited, and null for an empty, killed or started
// one. The callers ask this before Adopt, so a refused edit does not leave the tween marked as
// nested.
detail::SequenceCore* Seq(const std::shared_ptr<TweenCore>& c) {
  auto* s = dynamic_cast<detail::SequenceCore*>(c.get());
  if (!s || s->killed) return nullptr;
  if (s->started) {
    engine::Debug::LogWarning("Sequence: cannot change a sequence that is already running");
    return nullptr;
  }
  return s;
}

bool Adopt(detail::SequenceCore& seq, const Tween& t) {
  auto& c = t.core();
  // A tween belongs to one sequence at most, and a sequence cannot contain itself.
  if (!c || c->killed || c->nested || c.get() == &seq) return false;
  c->nested = true;
  if (c->loops < 0) {
    engine::Debug::LogWarning("Sequence: a forever-looping tween inside a sequence runs once");
    // An endless child would give the sequence an infinite length, and nothing could follow it.
    c->loops = 1;
  }
  return true;
}

void ShiftAll(detail::SequenceCore& s, double by) {
  for (auto& item : s.items) item.at += by;
  s.lastAppendedAt += by;
  s.duration += by;
}
}  // namespace

// The new tween starts at the current end. Its delay, duration and loops are measured now, so they
// should be set before it is added.
Sequence& Sequence::Append(Tween t) {
  if (auto* s = Seq(_core); s && Adopt(*s, t)) {
    s->lastAppendedAt = s->duration;
    s->items.push_back({s->duration, t.core(), {}});
    s->Recompute();
  }
  return *this;
}
// Starts together with the last appended tween: after appending 1 second and joining 2 seconds,
// both start at 0 and the next append starts at 2.
Sequence& Sequence::Join(Tween t) {
  if (auto* s = Seq(_core); s && Adopt(*s, t)) {
    s->items.push_back({s->lastAppendedAt, t.core(), {}});
    s->Recompute();
  }
  return *this;
}
Sequence& Sequence::Prepend(Tween t) {
  if (auto* s = Seq(_core); s && Adopt(*s, t)) {
    double length = t.core()->delay + t.core()->FullDuration();
    // Existing items make room first: putting 1 second before a sequence of 3 moves them all by 1
    // and makes the length 4. A Join after this runs beside the prepended tween.
    ShiftAll(*s, length);
    s->items.insert(s->items.begin(), {0.0, t.core(), {}});
    s->lastAppendedAt = 0;
    s->Recompute();
  }
  return *this;
}
// Overlaps are allowed, and the place used by Join does not change.
Sequence& Sequence::Insert(float at, Tween t) {
  if (auto* s = Seq(_core); s && Adopt(*s, t)) {
    s->items.push_back({std::max(0.0f, at), t.core(), {}});
    s->Recompute();
  }
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  // The gap exists only as extra length; no item stands for it.
  if (auto* s = Seq(_core)) s->duration += std::max(0.0f, seconds);
  return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
  if (auto* s = Seq(_core)) ShiftAll(*s, std::max(0.0f, seconds));
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  // Runs at the present end and adds no length, so a later append starts at the same time.
  if (auto* s = Seq(_core)) s->items.push_back({s->duration, nullptr, std::move(fn)});
  return *this;
}
Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
  if (auto* s = Seq(_core)) {
    s->items.push_back({std::max(0.0f, at), nullptr, std::move(fn)});
    s->Recompute();
  }
  return *this;
}
Sequence& Sequence::PrependCallback(std::function<void()> fn) {
  // Nothing is shifted; being first in the list makes it run before other items at time 0.
  if (auto* s = Seq(_core)) s->items.insert(s->items.begin(), {0.0, nullptr, std::move(fn)});
  return *this;
}

// ---------------------------------------------------------------------------------
// Makers

namespace tweens {

namespace {
using engine::Vector3;
using A4 = std::array<float, 4>;

A4 FromV3(Vector3 v) {
  return {v.x, v.y, v.z, 0};
}
Vector3 ToV3(const A4& a) {
  return {a[0], a[1], a[2]};
}
A4 FromColor(engine::Color c) {
  return {c.r, c.g, c.b, c.a};
}
engine::Color ToColor(const A4& a) {
  return {a[0], a[1], a[2], a[3]};
}

template <class T>
Tween Targeted(T& target, int channels, std::function<A4(T&)> get,
               std::function<void(T&, const A4&)> set, A4 to, float duration) {
  // The functions hold a reference that can be tested, not a bare pointer, so reading or writing
  // after the target is destroyed does nothing.
  engine::Ref<T> ref(&target);
  auto core = detail::MakeValueTween(
      channels,
      [ref, get] {
        T* t = ref.get();
        return t ? get(*t) : A4{};
      },
      [ref, set](const A4& v) {
        if (T* t = ref.get()) set(*t, v);
      },
      to, duration);
  Tween tween(core);
  // Lets the tween be found by target, and lets the runner drop it once the target is gone.
  tween.SetTarget(&target);
  return tween;
}

// Most targets tween a single number.
template <class T>
Tween TargetedScalar(T& target, std::function<float(T&)> get, std::function<void(T&, float)> set,
                     float to, float duration) {
  return Targeted<T>(
      target, 1,
      [get](T& x) {
        return A4{get(x), 0, 0, 0};
      },
      [set](T& x, const A4& v) { set(x, v[0]); }, {to, 0, 0, 0}, duration);
}

using engine::Transform;
using TransformGetter = Vector3 (Transform::*)() const;
using TransformSetter = void (Transform::*)(Vector3);

Tween TransformVector(Transform& t, TransformGetter get, TransformSetter set, Vector3 to,
                      float duration) {
  return Targeted<Transform>(
      t, 3, [get](Transform& x) { return FromV3((x.*get)()); },
      [set](Transform& x, const A4& v) { (x.*set)(ToV3(v)); }, FromV3(to), duration);
}

// One axis of the position; the others stay where they are at each step.
Tween MoveAxis(Transform& t, bool local, float Vector3::*axis, float to, float duration) {
  TransformGetter get = local ? &Transform::localPosition : &Transform::position;
  TransformSetter set = local ? &Transform::SetLocalPosition : &Transform::SetPosition;
  return TargetedScalar<Transform>(
      t, [get, axis](Transform& x) { return (x.*get)().*axis; },
      [get, set, axis](Transform& x, float v) {
        // Reading the whole position at each step lets MoveX and MoveY run on one object together.
        Vector3 p = (x.*get)();
        p.*axis = v;
        (x.*set)(p);
      },
      to, duration);
}
}  // namespace

Tween Move(Transform& t, Vector3 to, float duration) {
  return TransformVector(t, &Transform::position, &Transform::SetPosition, to, duration);
}
Tween MoveX(Transform& t, float to, float duration) {
  return MoveAxis(t, false, &Vector3::x, to, duration);
}
Tween MoveY(Transform& t, float to, float duration) {
  return MoveAxis(t, false, &Vector3::y, to, duration);
}
Tween LocalMove(Transform& t, Vector3 to, float duration) {
  return TransformVector(t, &Transform::localPosition, &Transform::SetLocalPosition, to, duration);
}
Tween LocalMoveX(Transform& t, float to, float duration) {
  return MoveAxis(t, true, &Vector3::x, to, duration);
}
Tween LocalMoveY(Transform& t, float to, float duration) {
  return MoveAxis(t, true, &Vector3::y, to, duration);
}
Tween Scale(Transform& t, Vector3 to, float duration) {
  return TransformVector(t, &Transform::localScale, &Transform::SetLocalScale, to, duration);
}
Tween Scale(Transform& t, float to, float duration) {
  return Scale(t, Vector3{to, to, to}, duration);
}
// Angles are interpolated one by one as plain numbers, so going from 350 to 10 turns back through
// 180 and does not take the short way.
Tween Rotate(Transform& t, Vector3 to, float duration) {
  return TransformVector(t, &Transform::eulerAngles, &Transform::SetEulerAngles, to, duration);
}
Tween LocalRotate(Transform& t, Vector3 to, float duration) {
  return TransformVector(t, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles, to,
                         duration);
}

Tween Fade(CanvasGroup& g, float to, float duration) {
  return TargetedScalar<CanvasGroup>(
      g, [](CanvasGroup& x) { return x.alpha; }, [](CanvasGroup& x, float v) { x.alpha = v; }, to,
      duration);
}
Tween Fade(Widget& w, float to, float duration) {
  return TargetedScalar<Widget>(
      w, [](Widget& x) { return x.alpha(); }, [](Widget& x, float v) { x.SetAlpha(v); }, to,
      duration);
}
Tween Fade(Panel& p, float to, float duration) {
  return TargetedScalar<Panel>(
      p, [](Panel& x) { return x.alpha; }, [](Panel& x, float v) { x.alpha = v; }, to, duration);
}
Tween Color(Widget& w, engine::Color to, float duration) {
  return Targeted<Widget>(
      w, 4, [](Widget& x) { return FromColor(x.color); },
      [](Widget& x, const A4& v) { x.color = ToColor(v); }, FromColor(to), duration);
}
Tween Width(Widget& w, float to, float duration) {
  return TargetedScalar<Widget>(
      w, [](Widget& x) { return static_cast<float>(x.width); },
      [](Widget& x, float v) { x.width = static_cast<int>(std::lround(v)); }, to, duration);
}
Tween Height(Widget& w, float to, float duration) {
  return TargetedScalar<Widget>(
      w, [](Widget& x) { return static_cast<float>(x.height); },
      [](Widget& x, float v) { x.height = static_cast<int>(std::lround(v)); }, to, duration);
}
Tween FillAmount(Sprite& s, float to, float duration) {
  return TargetedScalar<Sprite>(
      s, [](Sprite& x) { return x.fillAmount(); }, [](Sprite& x, float v) { x.SetFillAmount(v); },
      to, duration);
}
Tween Value(ProgressBar& b, float to, float duration) {
  return TargetedScalar<ProgressBar>(
      b, [](ProgressBar& x) { return x.value(); }, [](ProgressBar& x, float v) { x.SetValue(v); },
      to, duration);
}

// No target is set here, so killing by target passes this tween by until SetTarget is called.
// Whatever the functions capture must live as long as the tween.
Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
  return Tween(detail::MakeValueTween(
      1,
      [get] {
        return A4{get ? get() : 0.0f, 0, 0, 0};
      },
      [set](const A4& v) {
        if (set) set(v[0]);
      },
      {to, 0, 0, 0}, duration));
}
Tween To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to,
         float duration) {
  return Tween(detail::MakeValueTween(
      3, [get] { return get ? FromV3(get()) : A4{}; },
      [set](const A4& v) {
        if (set) set(ToV3(v));
      },
      FromV3(to), duration));
}
Tween To(std::function<engine::Color()> get, std::function<void(engine::Color)> set,
         engine::Color to, float duration) {
  return Tween(detail::MakeValueTween(
      4, [get] { return get ? FromColor(get()) : A4{}; },
      [set](const A4& v) {
        if (set) set(ToColor(v));
      },
      FromColor(to), duration));
}

// Registered at once and first advanced in the next frame, so items are best added right after
// creation; once it has started, further edits are refused.
Sequence NewSequence() {
  auto core = std::make_shared<detail::SequenceCore>();
  detail::Register(core);
  return Sequence(core);
}

namespace {
bool Targets(const TweenCore& t, const engine::Object* target) {
  // A null target matches nothing, so it cannot select tweens that have no target.
  if (!target || !t.hasTarget) return false;
  return t.target.get() == target || static_cast<const engine::Object*>(t.owner.get()) == target;
}

bool Live(const TweenCore& t) {
  // A nested tween is reached only through its sequence, so the calls below neither act on it nor
  // count it.
  return !t.killed && !t.nested;
}

// Over a copy of the list, and checking each one as it comes: the callbacks of one tween
// may create or kill others.
template <class Pick, class Act>
int EachLive(Pick pick, Act act) {
  int n = 0;
  auto list = detail::State().tweens;
  for (auto& t : list) {
    if (!Live(*t) || !pick(*t)) continue;
    act(*t);
    ++n;
  }
  return n;
}

template <class Pick>
int CountLive(Pick pick) {
  int n = 0;
  for (auto& t : detail::State().tweens)
    if (Live(*t) && pick(*t)) ++n;
  return n;
}
}  // namespace

int Kill(const engine::Object* target, bool complete) {
  return EachLive([target](const TweenCore& t) { return Targets(t, target); },
                  [complete](TweenCore& t) { t.DoKill(complete); });
}

// Tweens created by callbacks during this call are not in the copied list and stay alive.
int KillAll(bool complete) {
  return EachLive([](const TweenCore&) { return true; },
                  [complete](TweenCore& t) { t.DoKill(complete); });
}

int KillById(std::string_view id, bool complete) {
  return EachLive([id](const TweenCore& t) { return t.id == id; },
                  [complete](TweenCore& t) { t.DoKill(complete); });
}

// A tween that loops forever is ended at the close of its current loop.
int Complete(const engine::Object* target) {
  return EachLive([target](const TweenCore& t) { return Targets(t, target); },
                  [](TweenCore& t) { t.DoComplete(); });
}

int TweensOf(const engine::Object* target) {
  return CountLive([target](const TweenCore& t) { return Targets(t, target); });
}

// A sequence counts as one, however many tweens it holds.
int ActiveCount() {
  return CountLive([](const TweenCore&) { return true; });
}

}  // namespace tweens
}  // namespace ui
