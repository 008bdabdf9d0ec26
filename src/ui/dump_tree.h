#pragma once

#include <ostream>
#include <string>

namespace ui {

struct DumpOptions {
  bool includeInactive = false;  // inactive objects are shown marked "(inactive)"
  bool includeSurvivors = true;  // the objects kept across scene loads
};

// Prints the active scene's objects, and then those kept across loads, one per line,
// indented by depth: name, "#tag" when tagged, and each component but the transform as
// [Type key=value ...] with the state a renderer would draw (text, sprite, alpha, enabled,
// values). A disabled component shows as [Type off ...]. The output depends only on the
// tree, so it can be compared in tests and read by a headless front end.
void DumpTree(std::ostream& out, const DumpOptions& options = {});
std::string DumpTreeString(const DumpOptions& options = {});

}  // namespace ui
