/*
 * Stages the celebration of a promotion as a timed sequence: Start hides the rank name and the
 * continue button, and Open schedules the sound, the name and the button one after another. The
 * continue button closes the popup, which also destroys it.
 */
#include "progression/leagues/league_promotion_popup.h"

#include "account/equips.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "foundation/audio_sound_manager.h"
#include "social/profile/ui_profile_holder.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace Leagues::UI {

void LeaguePromotionPopup::Start() {
  Menu::Start();
  if (b_nextButton) b_nextButton->gameObject().SetActive(false);
  if (l_rankName) l_rankName->color.a = 0;
}

void LeaguePromotionPopup::Open(bool withFrameReward, int32_t framIndex) {
  Menu::Open();
  _shownFrame = withFrameReward ? framIndex : -1;
  if (withFrameReward) {
    // With a frame menu the profile changes only once that menu has finished opening; without one
    // it changes right away.
    if (FrameRewardMenu) {
      engine::Ref<LeaguePromotionPopup> self(this);
      FrameRewardMenu->OnOpeningComplete.AddListener(
          this,
          [self, framIndex] {
            if (self && self->profile)
              self->profile->UpdateUser(CloneLocalUser(framIndex), true, 0);
          },
          "ShowFrameReward");
      FrameRewardMenu->Open();
    } else if (profile) {
      profile->UpdateUser(CloneLocalUser(framIndex), true, 0);
    }
  }
  if (b_nextButton) b_nextButton->onClick->Set([this] { Close(); }, "Close");
  Invoke("PlaySoundEffect", _audioStartDelay, [this] { PlaySoundEffect(); });
  // With the default delays the sound plays at 0.2 s, the name appears at 2.0 - 0.5 = 1.5 s and
  // the button at 2.0 s. The max keeps an animation delay below 0.5 from giving a negative wait.
  Invoke("EnableRankName", std::max(0.0f, _endAnimationDelay - 0.5f), [this] { EnableRankName(); });
  Invoke("EnableClickHereToContinue", _endAnimationDelay, [this] { EnableClickHereToContinue(); });
}

void LeaguePromotionPopup::Close() {
  Menu::Close();
  engine::Object::Destroy(&gameObject());
}

void LeaguePromotionPopup::PlaySoundEffect() {
  AudioSoundManager::PlaySFX(_audioClipName);
}

void LeaguePromotionPopup::EnableRankName() {
  if (l_rankName) l_rankName->color.a = 1;
}

void LeaguePromotionPopup::EnableClickHereToContinue() {
  if (b_nextButton) b_nextButton->gameObject().SetActive(true);
}

// Builds a separate user wearing the given frame, so the preview leaves the real user's Equips
// alone. Without a loaded user it has an empty name, no picture and avatar 0.
std::shared_ptr<User> LeaguePromotionPopup::CloneLocalUser(int32_t frameIndex) {
  const auto& me = LocalUserLoader::User;
  auto user =
      std::make_shared<User>("", me ? me->Name : std::string(), me ? me->ProfilePic : nullptr,
                             me && me->Equips ? me->Equips->AvatarIndex : 0, frameIndex);
  return user;
}

}  // namespace Leagues::UI
