#pragma once

#include <vector>

#include "account/user.h"
#include "engine/game_object.h"
#include "engine/math.h"

// A user's presence dot: one object per status (offline, online, in game), one shown.
class UI_UserStatus : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> goStatusObjs;
  std::vector<engine::Color> statusColorsOrdered;

  void UpdateData(UserStatus status);
  UserStatus Status() const { return _status; }
  // The colour of the current status (white when none is set for it).
  engine::Color Color() const;

 private:
  UserStatus _status = UserStatus::offline;
};
