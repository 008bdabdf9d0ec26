#pragma once

// The whole program in process, from its first scene, against the local server: the
// device's preferences live in a file of the test's folder, so a restart of the engine is
// the app's next start on the same phone.

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "integration/client_fixture.h"

namespace integration {

class ProgramRunTest : public ClientTest {
 protected:
  void TearDown() override;
  // Starts the app (again): a fresh engine over the same preferences file, the program's
  // own services, scenes and templates, and its first scene.
  void StartApp();
  std::string ActiveScene() const;
  bool ReachesScene(const std::string& scene);
  // Taps an object as a person would: once it shows and nothing covers it (a popup that
  // opened after an answer, a screen still fading in), then runs a few frames.
  void TapOn(engine::Component* target);
  void TapOn(engine::GameObject* target);
  // Runs a script of the server as the signed-in user; its answer's "response".
  nlohmann::json RunScript(const std::string& path, const nlohmann::json& args);
};

}  // namespace integration
