/*
 * Shows the object whose place in the list equals the status value and picks the colour at the
 * same place.
 */
#include "social/profile/ui_user_status.h"

void UI_UserStatus::UpdateData(UserStatus status) {
  _status = status;
  for (size_t i = 0; i < goStatusObjs.size(); ++i)
    if (auto* object = goStatusObjs[i].get())
      object->SetActive(static_cast<int>(i) == static_cast<int>(status));
}

engine::Color UI_UserStatus::Color() const {
  // A negative value turns into a huge index here, so the one comparison covers it and gives
  // white.
  const auto index = static_cast<size_t>(_status);
  return index < statusColorsOrdered.size() ? statusColorsOrdered[index] : engine::Color::white();
}
