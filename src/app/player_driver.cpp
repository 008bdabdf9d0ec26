/*
 * Keeps the one installed driver, its exit status and its summed work time in a single
 * function-local static, which the free functions share and which is created on first use.
 */
#include "app/player_driver.h"

#include <iostream>

#include "engine/application.h"

namespace app {

namespace {
struct State {
  PlayerDriver driver;
  int status = -1;
  double workSeconds = 0;
};
State& Driver() {
  static State state;
  return state;
}
}  // namespace

void InstallPlayerDriver(PlayerDriver driver) {
  Driver().driver = std::move(driver);
}

bool HasPlayerDriver() {
  return static_cast<bool>(Driver().driver);
}

bool StartPlayerDriver(const PlayerDriverRun& run) {
  if (!Driver().driver) return false;
  // Reset before the call, because a driver that ends inside it sets its own status, which must
  // survive.
  Driver().status = -1;
  Driver().driver(run);
  return true;
}

void EndPlayerDriverRun(int status, const std::string& reason) {
  Driver().status = status;
  if (status != 0) std::cerr << "baloot: " << reason << "\n";
  engine::Application::Quit();
}

int PlayerDriverStatus() {
  return Driver().status;
}

void AddPlayerDriverWork(double seconds) {
  Driver().workSeconds += seconds;
}

double PlayerDriverWorkSeconds() {
  return Driver().workSeconds;
}

}  // namespace app
