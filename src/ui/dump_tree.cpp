/*
 * Walks the object tree of the current engine and writes it as indented text. DumpTree prints the
 * active scene's roots first, then the roots found only in the wider list, and DumpObject recurses
 * through the children of each. DumpTreeString runs the same walk into a string.
 */
#include "ui/dump_tree.h"

#include <sstream>

#include "engine/engine.h"
#include "engine/type_name.h"
#include "ui/describe.h"

namespace ui {

namespace {
void DumpObject(std::ostream& out, const engine::GameObject& g, int depth,
                const DumpOptions& options) {
  // Returning here drops the whole subtree, since the children are visited at the end of this
  // call.
  if (!options.includeInactive && !g.activeInHierarchy()) return;
  if (g.IsDestroyPending()) return;
  out << std::string(static_cast<size_t>(depth) * 2, ' ') << g.name();
  if (g.tag() != "Untagged") out << " #" << g.tag();
  if (!g.activeSelf()) out << " (inactive)";
  for (auto& c : g.components()) {
    if (dynamic_cast<const engine::Transform*>(c.get())) continue;
    // Components that are dead or waiting to be destroyed are left out, as pending objects are.
    if (!c->lifeToken()->alive || c->IsDestroyPending()) continue;
    out << " [" << engine::ShortTypeName(typeid(*c));
    if (!c->enabled()) out << " off";
    if (auto* d = dynamic_cast<const Describable*>(c.get())) d->Describe(out);
    out << "]";
  }
  out << "\n";
  for (engine::Transform* child : g.transform().children())
    DumpObject(out, child->gameObject(), depth + 1, options);
}
}  // namespace

void DumpTree(std::ostream& out, const DumpOptions& options) {
  engine::Engine& e = engine::Engine::Current();
  out << "scene " << QuoteText(e.ActiveScene().name) << "\n";
  for (engine::GameObject* root : e.RootObjects(false))
    if (!root->IsDestroyPending()) DumpObject(out, *root, 1, options);
  if (!options.includeSurvivors) return;
  // Survivors are the roots in the first list but not in the second.
  auto all = e.RootObjects(true);
  auto scene = e.RootObjects(false);
  bool header = false;
  for (engine::GameObject* root : all) {
    if (std::find(scene.begin(), scene.end(), root) != scene.end()) continue;
    if (root->IsDestroyPending()) continue;
    if (!header) {
      out << "survivors\n";
      header = true;
    }
    DumpObject(out, *root, 1, options);
  }
}

std::string DumpTreeString(const DumpOptions& options) {
  std::ostringstream out;
  DumpTree(out, options);
  return out.str();
}

}  // namespace ui
