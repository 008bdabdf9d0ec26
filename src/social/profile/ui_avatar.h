#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/game_object.h"
#include "engine/routine.h"
#include "services/hook.h"

namespace ui {
class Atlas;
class Sprite;
}  // namespace ui

// Draws one avatar by sprite name ("avatar_07"; "None" shows the placeholder), at
// customAvatarHight / originalAvatarHight of the art's native size.
class UI_Avatar : public engine::Component {
 public:
  static constexpr std::string_view kNone = "None";

  // Height of the avatar art at its native size.
  int32_t originalAvatarHight = 288;
  // Height wanted on this widget; 0 takes the sprite's own height when first used.
  float customAvatarHight = 0;
  engine::Ref<engine::GameObject> goLodaing;
  engine::Ref<ui::Sprite> s_avatarPlaceHolder;
  // Found on the widget's own object.
  engine::Ref<ui::Sprite> s_avatar;
  float resizeRatio = 0;

  // Loads the avatar atlas that holds a sprite (the avatars loader installs it). Without
  // it the sprite keeps its atlas and is sized as square art of the native height.
  static services::Hook<engine::Future<std::shared_ptr<ui::Atlas>>(const std::string&)>
      LoadAvatarAtlas;

  void OnEnable() override;
  void UpdateSprite(const std::string& spriteName);

 private:
  void Init();
  void Resize(float nativeWidth, float nativeHeight);
  engine::Routine LoadAtlas(std::string spriteName);
  bool _inited = false;
};
