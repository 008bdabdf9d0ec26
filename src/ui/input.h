#pragma once

#include <limits>

#include "engine/game_object.h"
#include "engine/math.h"
#include "ui/describe.h"

namespace ui {

class BoxCollider;

enum class KeyCode {
  None,
  Escape,
  Return,
  Space,
  Backspace,
  Tab,
  Delete,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  engine::Vector2 position;
  engine::Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

// What scripts read of the device's input, frame by frame. The pointer is the one
// finger (or the left mouse button); both faces report it. "Down" and "Up" hold for the
// one frame in which the change happened.
namespace Input {
bool GetKeyDown(KeyCode key);
bool GetKey(KeyCode key);
bool GetKeyUp(KeyCode key);
bool anyKeyDown();
bool GetMouseButtonDown(int button);
bool GetMouseButton(int button);
bool GetMouseButtonUp(int button);
engine::Vector3 mousePosition();
int touchCount();
Touch GetTouch(int index);
}  // namespace Input

namespace Screen {
int width();
int height();
void SetResolution(int width, int height);
float dpi();
}  // namespace Screen

struct Ray {
  engine::Vector3 origin;
  engine::Vector3 direction{0, 0, 1};
  engine::Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A camera looking down its +z axis. Orthographic: `orthographicSize` is half the
// visible height in world units. Screen points are pixels from the bottom left, with z
// the distance in front of the camera; viewport points run from 0 to 1.
class Camera : public engine::Component, public Describable {
 public:
  bool orthographic = true;
  float orthographicSize = 1;
  float fieldOfView = 60;  // vertical, degrees, for perspective cameras
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;
  int cullingMask = -1;

  // The first enabled camera of an active object tagged "MainCamera", or null.
  static Camera* main();

  float aspect() const;
  engine::Vector3 WorldToScreenPoint(engine::Vector3 world) const;
  engine::Vector3 ScreenToWorldPoint(engine::Vector3 screen) const;
  engine::Vector3 WorldToViewportPoint(engine::Vector3 world) const;
  engine::Vector3 ViewportToWorldPoint(engine::Vector3 viewport) const;
  Ray ScreenPointToRay(engine::Vector3 screen) const;
  void Describe(std::ostream& out) const override;
};

struct RaycastHit {
  BoxCollider* collider = nullptr;
  engine::Vector3 point;
  float distance = 0;
  engine::Transform* transform() const;
};

namespace Physics {
// The nearest enabled box collider of an active object on a layer of `layerMask` that
// the ray meets within `maxDistance`.
bool Raycast(const Ray& ray, RaycastHit& hit,
             float maxDistance = std::numeric_limits<float>::infinity(), int layerMask = -1);
}  // namespace Physics

// ---- injected input ---------------------------------------------------------------
//
// Input is queued and played back by the frame loop, one step per frame, so tests and the
// headless front end drive the UI as a finger would. A tap presses in the next frame and
// releases (with the click) in the frame after; gestures queue behind each other.
//
// A touch aimed at an object reaches the enabled pointer handlers of that object (or of
// the nearest object above it that has handlers), unless the object is inactive, its
// collider is disabled, a canvas group above it blocks raycasts, it is faded out in its
// panel, or a shown screen-covering collider lies above it (that collider's object takes
// the touch instead). Buttons then apply their own enabled and interactable rules.

// Where an object shows on screen, through the main camera (its world x and y from the
// screen's centre when there is none).
engine::Vector2 ScreenPointOf(const engine::GameObject& object);

void Tap(engine::GameObject* target);
void Tap(engine::Component* target);
// A touch at a screen point: it lands on the first object the main camera's ray meets that
// can take a touch (by the rules above; the others let it through).
void TapAt(engine::Vector2 screen);
// Presses and holds on an object; Release lets go (a click when the pointer did not move).
void Press(engine::GameObject* target);
void Press(engine::Component* target);
// The same with the pointer at `screen` (a mouse press over the object as a window shows it).
void Press(engine::GameObject* target, engine::Vector2 screen);
// Presses and holds at a screen point: it lands where TapAt's touch would.
void PressAt(engine::Vector2 screen);
void MovePointer(engine::Vector2 screen);
void Release();
// Presses at `from`, moves to `to` over `steps` frames and releases: drag start, a drag
// per step, drag end; no click.
void Drag(engine::GameObject* target, engine::Vector2 fromScreen, engine::Vector2 toScreen,
          int steps);
void Drag(engine::Component* target, engine::Vector2 fromScreen, engine::Vector2 toScreen,
          int steps);
// The same in world positions, through the main camera.
void DragWorld(engine::GameObject* target, engine::Vector3 from, engine::Vector3 to, int steps);
void PressKey(KeyCode key);
// The device's back key (Escape).
void PressBack();
// Whether injected input is still waiting for frames.
bool InputPending();
// The object a touch would land on if it were aimed at `target` now (null: none).
engine::GameObject* ResolveTouch(engine::GameObject* target);

}  // namespace ui
