#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

struct Options {
  double seconds = -1;  // stop after this much time (negative: run until the app quits)
  int64_t frames = -1;  // or after this many frames
  bool dumpUi = false;  // print the UI tree when the run ends
  std::string dataDir;  // where preferences and caches live
  bool help = false;
  std::string error;  // set when the command line was not understood
};

Options ParseOptions(const std::vector<std::string>& args);
void PrintHelp(std::ostream& out);

// Registers every scene builder and template with the current engine.
void RegisterScenesAndTemplates();

// The program: builds the first scene and runs the frame loop. Returns the exit status.
int Main(int argc, char** argv);

}  // namespace app
