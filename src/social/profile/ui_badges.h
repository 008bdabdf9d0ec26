#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/routine.h"

class User;
namespace ui {
class Grid;
class Sprite;
}  // namespace ui

// A row of a user's active badges. Each badge sprite sits on an object named "b_" and the
// badge id; only the user's active badges are shown, in a grid laid out again shortly after.
class UI_Badges : public engine::Component {
 public:
  static constexpr std::string_view kBadgeObjectPrefix = "b_";
  static constexpr double kRepositionDelaySeconds = 0.1;

  engine::Ref<ui::Grid> g_badges;
  std::vector<engine::Ref<ui::Sprite>> s_Badges;

  void OnEnable() override;
  void UpdateData(const std::shared_ptr<User>& user);
  // Hides every badge.
  void ResetUI();
  // The sprite of a badge id, or null when the row has none.
  ui::Sprite* SpriteOf(const std::string& badgeId) const;

 private:
  void FillMap();
  engine::Routine RepositionLater();

  std::map<std::string, engine::Ref<ui::Sprite>> dict_BadgesMap;
};
