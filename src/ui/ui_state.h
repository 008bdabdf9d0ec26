#pragma once

// Per-engine state of the UI layer (internal). It lives in the engine's frame hooks, so
// it ends with its engine and a new engine starts with a fresh one.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"

namespace ui {
enum class KeyCode;
namespace detail {

struct TweenCore;

struct PointerStep {
  enum class Kind { Press, Move, Release };
  int64_t frame = 0;
  Kind kind = Kind::Press;
  engine::Vector2 position;
  bool targeted = false;
  engine::Ref<engine::GameObject> target;
};

struct KeyStep {
  int64_t frame = 0;
  KeyCode key;
  bool up = false;
};

struct InputState {
  std::deque<PointerStep> pointerSteps;
  int64_t pointerFree = 0;  // first frame a new gesture may use
  std::deque<KeyStep> keySteps;
  int64_t keyFree = 0;
  bool holding = false;  // a press was queued without its release yet
  engine::Vector2 lastQueuedPosition;

  int64_t syncedFrame = -1;
  bool held = false;
  bool downThisFrame = false, upThisFrame = false, movedThisFrame = false;
  engine::Vector2 position, pressPosition, delta;
  std::vector<KeyCode> keysDown, keysUp, keysHeld;
  engine::Ref<engine::GameObject> pressed;
  bool dragging = false;
  std::vector<std::function<void()>> deliveries;
};

struct UiState {
  engine::Engine* engine = nullptr;
  InputState input;
  std::vector<std::shared_ptr<TweenCore>> tweens;
  int screenWidth = 1920;
  int screenHeight = 1080;
  float dpi = 320;
};

// The state of the current engine, made (and hooked into its frames) on first use.
UiState& State();
// Brings the input state up to the current frame.
void SyncInput(UiState& s);
void DeliverInput(UiState& s);
void UpdateTweens(UiState& s);
int64_t CurrentFrame();

}  // namespace detail
}  // namespace ui
