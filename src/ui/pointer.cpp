/*
 * Forwards an object's pointer callbacks to events, passing the object along so that one
 * subscriber can serve several objects.
 */
#include "ui/pointer.h"

namespace ui {

// Callers share the listener already on the object, so their subscriptions collect on the same
// events.
EventListener* EventListener::Get(engine::GameObject& object) {
  if (auto* l = object.GetComponent<EventListener>()) return l;
  return object.AddComponent<EventListener>();
}

void EventListener::OnPress(bool pressed, const PointerEvent&) {
  onPress.Invoke(&gameObject(), pressed);
}
void EventListener::OnClick(const PointerEvent&) {
  onClick.Invoke(&gameObject());
}
void EventListener::OnDragStart(const PointerEvent&) {
  onDragStart.Invoke(&gameObject());
}
void EventListener::OnDrag(const PointerEvent& e) {
  onDrag.Invoke(&gameObject(), e.delta);
}
void EventListener::OnDragEnd(const PointerEvent&) {
  onDragEnd.Invoke(&gameObject());
}

}  // namespace ui
