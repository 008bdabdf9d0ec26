#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace services {

// How a recording service gives its later answers (an ad that loaded, a purchase that
// went through): by default on the next frame, through the main-thread queue, as the
// real client's callbacks would arrive; in manual mode they are held until the test
// releases them, so it can look at the state in between (and they are held, too, while
// no engine runs). Answers still queued when the service is gone are dropped.
class Deferred {
 public:
  Deferred() = default;
  ~Deferred();
  Deferred(const Deferred&) = delete;
  Deferred& operator=(const Deferred&) = delete;

  void SetManual(bool manual) { _manual = manual; }
  bool manual() const { return _manual; }
  void Run(std::function<void()> answer);
  // Runs the held answers in the order given (answers they give in turn are held for
  // the next release); returns how many ran.
  int ReleaseAll();
  size_t held() const { return _held.size(); }

 private:
  bool _manual = false;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
  std::vector<std::function<void()>> _held;
};

}  // namespace services
