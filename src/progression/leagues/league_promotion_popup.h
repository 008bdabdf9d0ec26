#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/menu.h"

class User;
class UI_ProfileHolder;
namespace ui {
class Button;
class Label;
}  // namespace ui

namespace Leagues::UI {

// Celebrates a new league rank: the rank's name appears after the animation, then the
// continue button; with a frame reward the user's profile is shown wearing the new frame.
// One copy per promotion; closing destroys it.
class LeaguePromotionPopup : public Menu {
 public:
  float _endAnimationDelay = 2.0f;
  std::string _audioClipName = "league_promotion";
  float _audioStartDelay = 0.2f;
  engine::Ref<ui::Label> l_rankName;
  engine::Ref<ui::Button> b_nextButton;
  engine::Ref<UI_ProfileHolder> profile;
  engine::Ref<Menu> FrameRewardMenu;

  void Start() override;
  void Open(bool withFrameReward, int32_t framIndex);
  void Close() override;
  void PlaySoundEffect();
  void EnableRankName();
  void EnableClickHereToContinue();
  static std::shared_ptr<User> CloneLocalUser(int32_t frameIndex);

  // The frame the popup showed (-1 without a frame reward).
  int32_t ShownFrame() const { return _shownFrame; }

 private:
  int32_t _shownFrame = -1;
};

}  // namespace Leagues::UI
