#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/routine.h"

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
  // The badge drawn as a sprite loaded from the content ("badge_NN").
  engine::Ref<ui::Sprite> sr_badge;
  std::vector<engine::Ref<ui::Widget>> coloredAsStatus;
  std::vector<engine::Ref<ui::Sprite>> badges;

  void Start() override;
  // Loads the shown user's profile (the local user's when none is shown) and shows it; a
  // failed load is shown in the error popup, whose confirm button asks again.
  void OpenProfile();
  // Shows `user`; its profile photo is fetched `delayRangeMax` seconds later.
  void UpdateUser(std::shared_ptr<User> user, bool updateAvatar, int32_t delayRangeMax);
  void UpdateUI(bool updateAvatar, int32_t delayRangeMax);
  // Clears the view: no picture, button or badge, the placeholder name, level "0" and an
  // empty bar against what level 1 needs.
  void ResetProfile(const std::string& placeHolderName);

 private:
  // Puts the content's sprite `name` into `sr_badge` once loaded, unless the holder shows
  // another badge by then.
  static engine::Task<void> LoadBadge(engine::Ref<UI_ProfileHolder> self, std::string name);
  std::string _srBadgeName;
};
