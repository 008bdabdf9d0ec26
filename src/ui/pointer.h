#pragma once

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/math.h"

namespace ui {

// What a pointer notification carries. Positions are in screen pixels, origin at the
// bottom left.
struct PointerEvent {
  engine::Vector2 position;               // where the pointer is now
  engine::Vector2 pressPosition;          // where it went down
  engine::Vector2 delta;                  // movement since the last notification
  engine::GameObject* pressed = nullptr;  // the object the press landed on
  bool dragging = false;
};

// Implemented by components that react to touches on their object (alongside
// engine::Component). The input layer calls every enabled handler of the touched object,
// in component order: a press and a release, then a click when the pointer did not move,
// or drag start, drag steps and drag end when it did.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPress(bool /*pressed*/, const PointerEvent& /*e*/) {}
  virtual void OnClick(const PointerEvent& /*e*/) {}
  virtual void OnDragStart(const PointerEvent& /*e*/) {}
  virtual void OnDrag(const PointerEvent& /*e*/) {}
  virtual void OnDragEnd(const PointerEvent& /*e*/) {}
};

// Pointer notifications of an object as events, for code that listens to an object it
// does not own.
class EventListener : public engine::Component, public PointerHandler {
 public:
  static EventListener* Get(engine::GameObject& object);

  engine::Event<engine::GameObject*> onClick;
  engine::Event<engine::GameObject*, bool> onPress;
  engine::Event<engine::GameObject*> onDragStart;
  engine::Event<engine::GameObject*, engine::Vector2> onDrag;
  engine::Event<engine::GameObject*> onDragEnd;

  void OnPress(bool pressed, const PointerEvent& e) override;
  void OnClick(const PointerEvent& e) override;
  void OnDragStart(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnDragEnd(const PointerEvent& e) override;
};

}  // namespace ui
