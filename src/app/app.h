#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

struct Options {
  double seconds = -1;     // stop after this much time (negative: run until the app quits)
  int64_t frames = -1;     // or after this many frames
  bool dumpUi = false;     // print the UI tree when the run ends
  std::string dataDir;     // where preferences and caches live
  std::string server;      // the local server's address; default: the client settings
  std::string untilScene;  // stop once this scene has been loaded
  bool autoplay = false;   // play a match from the logo screen back home, by itself
  bool play = false;       // the same road, asking the person at the terminal
  double speed = 1;        // the frame clock's speed against the wall clock
  bool speedGiven = false;
  double timeLimit = 600;   // --autoplay gives up after this many seconds
  int32_t lesson = 0;       // --lesson N: play lesson N (1 to 4) to its end, offline
  bool window = false;      // show the UI in a window and take the mouse and keys
  std::string screenshot;   // with --window: the last frame is written here (BMP) at the end
  bool frameTimes = false;  // print the frame times per scene when the run ends
  bool help = false;
  std::string error;  // set when the command line was not understood
};

Options ParseOptions(const std::vector<std::string>& args);
void PrintHelp(std::ostream& out);

// Registers every scene builder and template with the current engine.
void RegisterScenesAndTemplates();

// The address of the server the client talks to: BALOOT_SERVER, else the client settings.
std::string ServerUrl(const std::string& sourceDir);

// Installs the services the program runs with in the Locator: network (HTTP, web sockets,
// the content store of `serverUrl`), device and sound, localisation from the shipped data.
void InstallServices(engine::Engine& engine, const std::string& serverUrl,
                     const std::string& dataDir, const std::string& sourceDir);

// The program: builds the first scene and runs the frame loop. Returns the exit status.
int Main(int argc, char** argv);

}  // namespace app
