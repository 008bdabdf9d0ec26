#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"

class User;
class UI_AvatarAndPictureWithFrame;
class UI_DisplayNameEffect;
class UI_ProgBarWithValue;
class UI_UserStatus;
namespace ui {
class Button;
class Label;
class Sprite;
class Widget;
}  // namespace ui

// The compact view of a user: picture or avatar with frame, name in its effect, short
// code, level, presence and badge. Every widget is optional.
class UI_ProfileHolder : public engine::Component {
 public:
  static constexpr std::string_view kBotNameKey = "GP_AI_BOT_";

  std::shared_ptr<User> profileUser;
  bool isMine = false;
  engine::Ref<UI_AvatarAndPictureWithFrame> uiAvatarAndPictureWithFrame;
  engine::Ref<UI_DisplayNameEffect> uiDisplayNameEffect;
  engine::Ref<ui::Label> l_playerName;
  engine::Ref<ui::Button> b_openProfile;
  engine::Ref<ui::Label> l_shortCode;
  engine::Ref<UI_ProgBarWithValue> cmp_progBar;
  engine::Ref<ui::Label> l_expLevel;
  engine::Ref<UI_UserStatus> uiStatus;
  engine::Ref<ui::Sprite> s_badge;
  std::vector<engine::Ref<ui::Widget>> coloredAsStatus;
  std::vector<engine::Ref<ui::Sprite>> badges;

  void Start() override;
  // Loads the shown user's profile (the local user's when none is shown) and shows it.
  void OpenProfile();
  // Shows `user`; its profile photo is fetched `delayRangeMax` seconds later.
  void UpdateUser(std::shared_ptr<User> user, bool updateAvatar, int32_t delayRangeMax);
  void UpdateUI(bool updateAvatar, int32_t delayRangeMax);
  void ResetProfile(const std::string& placeHolderName);
};
