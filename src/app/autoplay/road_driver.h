#pragma once

#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/autoplay/table_autoplayer.h"
#include "app/player_driver.h"

namespace engine {
class GameObject;
}

namespace app::autoplay {

// The whole road of a player, from the logo screen to the home screen after a match,
// driven through what the screen shows: it reads the UI tree once per frame, prints what
// changed, and acts through injected taps only. On its own (--autoplay) it presses "play
// now", takes the cheapest tier it can afford, waits through the search and the versus
// screen, lets the table player play the match and leaves through the end-of-game
// screen's exit. With a person (--play) every screen's choices are printed numbered and
// the chosen one is tapped; a choice may also be typed as its label.
class RoadDriver {
 public:
  // The lines a person typed, read on their own thread so that the frames go on.
  class InputLines {
   public:
    void Push(std::string line);
    void Close();
    bool Pop(std::string& line);
    bool Ended();

   private:
    std::mutex _mutex;
    std::deque<std::string> _lines;
    bool _closed = false;
  };

  RoadDriver(const PlayerDriverRun& run, std::shared_ptr<InputLines> input);

  // One look at the screen; called once per frame.
  void Frame();
  bool finished() const { return _finished; }

  // A choice of the screen: what it says and the tap it makes.
  struct Choice {
    std::string label;
    std::string key;  // identifies the choice across frames
    std::function<void()> act;
  };

 private:
  enum class Phase { ToHome, Home, Tiers, Search, Table, Leaving, Done };

  void Print(const std::string& line);
  void End(int status, const std::string& reason);

  void WatchScreen();
  void WatchTable();
  void WatchVersus();
  std::string HomeLine();
  bool CountersSettled();

  void Autoplay();
  void AutoHome();
  void AutoTiers();
  void AutoTable();

  void Interactive();
  std::vector<Choice> Choices();
  void PrintChoices(const std::vector<Choice>& choices);

  bool AtHome() const;
  bool TiersOpen() const;
  bool OnTable() const;
  double Now() const;

  PlayerDriverRun _run;
  std::shared_ptr<InputLines> _input;
  TableAutoPlayer _table;
  Phase _phase = Phase::ToHome;
  bool _finished = false;
  double _startedAt = -1;
  bool _matchPlayed = false;
  int32_t _homeTaps = 0;
  double _tappedAt = -1;
  double _searchSeenAt = -1;
  int32_t _searches = 0;

  // What was printed last, so that only changes are printed.
  std::string _lastScene;
  std::string _lastHome;
  std::string _lastVersus;
  std::string _lastTrick;
  std::string _lastScores;
  bool _roundShown = false;
  bool _endShown = false;
  double _endShownAt = -1;
  int32_t _tricks = 0;
  int32_t _rounds = 0;
  std::string _finalScore;
  double _sinceHomeSeen = -1;

  // Interactive: the choices printed and not answered yet.
  std::string _shownKeys;
  std::string _stableKeys;
  double _stableSince = -1;
  std::vector<Choice> _prompted;
  std::string _answeredKeys;
  double _answeredAt = -1;
  engine::GameObject* _playingCard = nullptr;
};

// The driver the program runs with --autoplay and --play.
void InstallRoadDriver();

}  // namespace app::autoplay
