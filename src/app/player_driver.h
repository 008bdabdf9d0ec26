#pragma once

#include <functional>
#include <iosfwd>
#include <string>

namespace app {

// How a run is driven like a person at the screen: the driver reads the UI tree (visible
// buttons, their labels, the cards in the south hand) and acts through injected taps.
// --autoplay runs it on its own; --play asks the person at the terminal, reading the
// choices from `in` and printing each screen to `out`.
struct PlayerDriverRun {
  bool interactive = false;
  std::istream* in = nullptr;
  std::ostream* out = nullptr;
  // A run on its own gives up after this many seconds of wall-clock time (0: never).
  double timeLimitSeconds = 0;
};

// Started once the first scene is loading; it reports its end with EndPlayerDriverRun.
using PlayerDriver = std::function<void(const PlayerDriverRun& run)>;

// The driver the program runs with --autoplay and --play; none until one is installed.
void InstallPlayerDriver(PlayerDriver driver);
bool HasPlayerDriver();
// Starts the installed driver (false when there is none).
bool StartPlayerDriver(const PlayerDriverRun& run);
// The driver is done: the program quits with `status` (0: the match ended normally and
// the home screen is back), `reason` printed when it is not 0.
void EndPlayerDriverRun(int status, const std::string& reason);
// The status the driver ended with; -1 while it runs or when it never ended.
int PlayerDriverStatus();
// The driver stands in for the person: its own work (reading the UI tree each frame) is
// not the program's, and --frame-times leaves it out. A driver adds the processor time each
// of its frames took; the total since the start is read back.
void AddPlayerDriverWork(double seconds);
double PlayerDriverWorkSeconds();

}  // namespace app
