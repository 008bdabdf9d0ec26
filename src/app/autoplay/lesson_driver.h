#pragma once

#include <cstdint>
#include <iosfwd>
#include <set>
#include <string>

#include "app/autoplay/table_autoplayer.h"

namespace app::autoplay {

// Plays a lesson of the tutorial scene to its end as a person would: it reads the shown
// dialogue and the buttons and cards the overlay offers, and acts through injected taps
// only. A choice or card the lesson refuses is not tried again in the same step, so the
// driver finds the one action each step waits for. It prints each step's text.
class LessonDriver {
 public:
  LessonDriver(int32_t lesson, std::ostream* out) : _lesson(lesson), _out(out) {}

  // One look at the screen; called once per frame. True once the lesson has ended.
  bool Frame();
  bool ended() const { return _ended; }
  // The lesson ran every one of its steps.
  bool completed() const { return _completed; }
  int32_t stepsSeen() const { return _lastStep; }
  int32_t taps() const { return _taps; }
  // Taps the lesson refused (a wrong card or choice).
  int32_t refused() const { return _refused; }

 private:
  void Print(const std::string& line);
  std::string Tap(engine::GameObject* object, const std::string& what);

  int32_t _lesson;
  std::ostream* _out;
  TableAutoPlayer _table;
  bool _ended = false;
  bool _completed = false;
  bool _listening = false;
  int32_t _reported = 0;
  int32_t _total = 0;
  int32_t _lastStep = 0;
  std::string _lastText;
  std::set<std::string> _tried;
  std::string _pendingTry;
  int32_t _pendingStep = -1;
  int32_t _taps = 0;
  int32_t _refused = 0;
  float _waitUntil = 0;
};

}  // namespace app::autoplay
