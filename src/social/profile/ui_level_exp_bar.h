#pragma once

#include <memory>

#include "engine/game_object.h"

class User;
class UI_ProgBarWithValue;
namespace ui {
class Label;
}

// A user's level with the experience bar of that level: the level label (and its first
// child label) counts up to the level, the bar reads the experience against what the next
// level needs and fills with the part of the level already done.
class UI_LevelExpBar : public engine::Component {
 public:
  engine::Ref<ui::Label> l_level;
  engine::Ref<UI_ProgBarWithValue> expPointsBar;

  void UpdateData(const std::shared_ptr<User>& user);

  // The bar of `user`'s level: text E against N (what level L + 1 needs), fill
  // (E - B) / (N - B) with B what level L needed, kept within 0..1.
  static void FillExpBar(UI_ProgBarWithValue& bar, const User& user);
};
