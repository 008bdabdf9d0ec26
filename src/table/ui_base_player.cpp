/*
 * Drives one seat at the table: it takes a player, shows the avatar as a still sprite or as an
 * animated object, and plays bubbles, emojis and effects on it. SetPlayerInfo stores the player
 * before anything else, because the avatar index, bubble background and emoji codes are later read
 * back from it. The _animated flag splits most display paths in two. An animated avatar is made
 * asynchronously through the CreateAnimatedAvatar hook, so code that uses it looks up the
 * reference afresh and does nothing while it is empty.
 */
#include "table/ui_base_player.h"

#include <cstdio>
#include <exception>

#include "account/equips.h"
#include "account/user.h"
#include "chat/voice/ui_voip.h"
#include "engine/log.h"
#include "engine/random.h"
#include "match/player.h"
#include "social/profile/ui_profile_holder.h"
#include "table/chat_bubble.h"
#include "table/event_once.h"
#include "table/table_audio.h"
#include "table/ui_animated_avatar.h"
#include "table/ui_f_emojie.h"
#include "ui/animator.h"
#include "ui/controls.h"
#include "ui/tweener.h"
#include "ui/widget.h"

namespace {
// Pads to at least two digits: 7 gives "07", while 123 stays "123". Sixteen chars hold any int32_t
// with its sign and terminator.
std::string TwoDigits(int32_t value) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", static_cast<int>(value));
  return digits;
}

std::string AvatarSprite(int32_t index) {
  return "avatar_" + TwoDigits(index);
}

// "fEmojie_03" -> "03".
std::string SecondSegment(const std::string& id) {
  // An id without an underscore gives an empty string; with a second underscore the segment ends
  // there, so "a_03_x" also gives "03".
  const auto first = id.find('_');
  if (first == std::string::npos) return {};
  const auto second = id.find('_', first + 1);
  return id.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

void SetSprite(const engine::Ref<ui::Sprite>& sprite, std::string_view name) {
  if (auto* s = sprite.get()) s->spriteName = std::string(name);
}
}  // namespace

services::Hook<engine::Task<UI_AnimatedAvatar*>(engine::Ref<engine::Transform> parent,
                                                int32_t avatarIndex)>
    UI_BasePlayer::CreateAnimatedAvatar{"UI_BasePlayer::CreateAnimatedAvatar"};

void UI_BasePlayer::Start() {
  if (ui::Button* button = b_tEmojiSend.get())
    button->onClick->Add(
        this,
        [this] {
          OnTEmojiSendRequested.Invoke(this);
          StartTEmojieSendLoading();
        },
        "OpenTEmojiesMenu");
}

void UI_BasePlayer::SetPlayerInfo(std::shared_ptr<::Player> player) {
  _player = std::move(player);
  // A null player is stored too, which empties the seat for the getters (GetTableIndex then gives
  // -1), but no widget is touched.
  if (!_player) return;
  const std::shared_ptr<User>& user = _player->User;
  SetAvatarInfo(user && user->Equips ? user->Equips->AvatarIndex : 0);
  // A negative seat index counts as 0, so the delay cannot go below zero.
  const int32_t photoDelay = std::max(_player->SeatIndex, 0) / 2;
  if (auto* holder = cmp_profileHolder.get()) holder->UpdateUser(user, !_animated, photoDelay);
  if (auto* still = staticAvatarProfile.get()) {
    still->gameObject().SetActive(showAvatarOnlyOnAction);
    still->UpdateUser(user, true, 0);
  }
  // Seats 0 and 2 share one frame and seats 1 and 3 the other, so partners are told apart by the
  // parity of the seat.
  const std::string_view frame = _player->SeatIndex % 2 == 0 ? kTeamFrameA : kTeamFrameB;
  SetSprite(s_frame, frame);
  SetSprite(s_frameStaticAvatar, frame);
  if (auto* voip = ui_Voip.get()) voip->UpdateUI(user);
}

void UI_BasePlayer::SetAvatarInfo(int32_t avatarIndex) {
  if (!gameObject().activeInHierarchy()) {
    // A hidden seat cannot wait for an animated avatar; its still avatar is set now.
    if (!_animated) SetSprite(s_avatar, AvatarSprite(avatarIndex));
    return;
  }
  // The routine is restarted under one name, so a run still waiting for an earlier avatar does not
  // carry on beside the new one.
  StopCoroutine("AvatarRoutine");
  StartCoroutine(AvatarRoutine(avatarIndex), "AvatarRoutine");
}

engine::Routine UI_BasePlayer::AvatarRoutine(int32_t avatarIndex) {
  const auto& user = _player ? _player->User : nullptr;
  // Without a profile picture there is nothing to show between actions, so the avatar stays
  // visible. The routine only clears this flag and never sets it again.
  if (user && !user->HasProfilePic()) showAvatarOnlyOnAction = false;
  if (!_animated) {
    SetSprite(s_avatar, AvatarSprite(avatarIndex));
    co_return;
  }
  SetSprite(s_avatar, "none");
  // An avatar that already has the wanted index is kept. Otherwise the reference is emptied along
  // with the destroyed object, so the checks below see a free slot and make a new one.
  if (UI_AnimatedAvatar* existing = cmp_animatedAvatar.get();
      existing && existing->AvatarIndex != avatarIndex) {
    engine::Object::Destroy(&existing->gameObject());
    cmp_animatedAvatar.reset();
  }
  if (!cmp_animatedAvatar && !CreateAnimatedAvatar.IsInstalled())
    services::LogHookNotInstalled(CreateAnimatedAvatar.Name());
  if (!cmp_animatedAvatar && CreateAnimatedAvatar.IsInstalled()) {
    UI_AnimatedAvatar* made = nullptr;
    // The hook call and the wait share one try block, so a throw from either leaves made null. The
    // seat then has no avatar until a later SetAvatarInfo tries again.
    try {
      auto task = CreateAnimatedAvatar(tAnimAvatarParent, avatarIndex);
      made = co_await std::move(task);
    } catch (const std::exception& e) {
      engine::Debug::LogWarning(std::string("The seat's animated avatar could not be made: ") +
                                e.what());
    }
    cmp_animatedAvatar = made;
    // The index is kept on the avatar for the comparison above on the next run, and as the
    // fallback in GetPlayerAvatarIndex.
    if (made) made->AvatarIndex = avatarIndex;
  }
  if (showAvatarOnlyOnAction)
    if (UI_AnimatedAvatar* avatar = cmp_animatedAvatar.get()) avatar->gameObject().SetActive(false);
}

int32_t UI_BasePlayer::BubbleBackground() const {
  const auto& user = _player ? _player->User : nullptr;
  return user && user->Equips ? user->Equips->ChatBubbleBgIndex : 0;
}

void UI_BasePlayer::ShowChatBubble(const std::string& text, bool ignoreTrans, float duration,
                                   bool enableDelay) {
  if (!cmpBubble) return;
  const auto& user = _player ? _player->User : nullptr;
  // This path uses its own duration and translation setting, not the caller's. The background is
  // read when the bubble appears, so it follows whoever is seated by then.
  if (enableDelay && user && user->AIType == AITypes::aiUsers) {
    const float delay = engine::Random::Range(2.0f, 5.0f);
    Invoke("DelayedChatBubble", delay, [this, text] {
      if (ChatBubble* bubble = cmpBubble.get()) bubble->Show(text, false, 2, BubbleBackground());
    });
    return;
  }
  cmpBubble->Show(text, ignoreTrans, duration, BubbleBackground());
}

void UI_BasePlayer::HideChatBubble() {
  // The pending line is cancelled first; otherwise a delayed bubble could still pop up after the
  // hide.
  CancelInvoke("DelayedChatBubble");
  if (ChatBubble* bubble = cmpBubble.get()) bubble->Hide();
}

engine::Vector3 UI_BasePlayer::GetTEmojiePosition() const {
  return tTEmojieLocation ? tTEmojieLocation->position() : transform().position();
}

int32_t UI_BasePlayer::GetTableIndex() const {
  return _player ? _player->SeatIndex : -1;
}

PlayerPos UI_BasePlayer::GetHandPosition() const {
  return _player ? _player->HandPos : PlayerPos::NONE;
}

// The equipped avatar comes first, then the index of the animated avatar already made, then 0.
int32_t UI_BasePlayer::GetPlayerAvatarIndex() const {
  if (_player && _player->User && _player->User->Equips) return _player->User->Equips->AvatarIndex;
  if (UI_AnimatedAvatar* avatar = cmp_animatedAvatar.get()) return avatar->AvatarIndex;
  return 0;
}

void UI_BasePlayer::StartTEmojieSendLoading() {
  if (ui::Button* button = b_tEmojiSend.get())
    if (auto* animator = button->GetComponent<ui::Animator>()) animator->SetBool("move", true);
}

void UI_BasePlayer::OnSendEmojieFinished() {
  if (ui::Button* button = b_tEmojiSend.get())
    if (auto* animator = button->GetComponent<ui::Animator>()) animator->SetBool("move", false);
}

// With avatar index 7, "fEmojie_03" becomes "fEmojie_07_03". Pass the short id: a finished code
// fed back in would yield its avatar part, not its emoji part.
std::string UI_BasePlayer::FEmojiIdWithAvatarIndex(const std::string& id) const {
  return "fEmojie_" + TwoDigits(GetPlayerAvatarIndex()) + "_" + SecondSegment(id);
}

bool UI_BasePlayer::AnimatedAvatarVisible() const {
  UI_AnimatedAvatar* avatar = cmp_animatedAvatar.get();
  return avatar && avatar->gameObject().activeSelf();
}

void UI_BasePlayer::DisplayFaceEmojie(const std::string& id, bool disableAudio,
                                      engine::Event<>* onEnd) {
  const std::string code = FEmojiIdWithAvatarIndex(id);
  if (_animated) {
    UI_AnimatedAvatar* avatar = cmp_animatedAvatar.get();
    if (!avatar) return;
    // In this mode a visible avatar means an action is still playing, so the new emoji is dropped,
    // sound included.
    if (showAvatarOnlyOnAction && AnimatedAvatarVisible()) return;
    avatar->gameObject().SetActive(true);
    // The animated avatar gets the plain id, while the sound is looked up by the code that
    // includes the avatar index.
    avatar->PlayFaceEmoji(id, onEnd, showAvatarOnlyOnAction);
    if (!disableAudio) TableAudio::PlaySound_FaceEmojie(code);
    return;
  }
  ui::Sprite* sprite = s_avatar.get();
  auto* fade = sprite ? sprite->GetComponent<ui::TweenAlpha>() : nullptr;
  if (!fade) return;
  UI_fEmojie* face = cmp_fEmojie.get();
  // The avatar's fade lasts as long as the emoji, so the two stay in step; 1.5 equals the default
  // of DisplayDuration.
  fade->duration = face ? face->DisplayDuration : 1.5f;
  fade->Toggle();
  if (!disableAudio) TableAudio::PlaySound_FaceEmojie(code);
  if (face) face->Display(code);
}

void UI_BasePlayer::DisplayFaceEmojie(const std::string& id, engine::Event<>& onEnd) {
  const std::string code = FEmojiIdWithAvatarIndex(id);
  engine::Ref<ui::Sprite> sprite = s_avatar;
  if (auto* s = sprite.get()) s->SetAlpha(0);
  // The sprite is captured by reference handle and tested again, since it may be gone when the
  // caller raises onEnd.
  OnNextRaise(onEnd, this, [sprite] {
    if (auto* s = sprite.get()) s->SetAlpha(1);
  });
  TableAudio::PlaySound_FaceEmojie(code);
  if (UI_fEmojie* face = cmp_fEmojie.get()) face->Display(code, onEnd);
}

void UI_BasePlayer::DisplayAvatarSprite(const std::string& spriteName, float delay) {
  if (_animated) return;
  SetSprite(s_avatar, spriteName);
  // The equipped index is read when the delay ends, so an avatar changed in the meantime is the
  // one restored.
  Invoke("ResetAvatar", delay, [this] { ResetAvatar(); });
}

void UI_BasePlayer::DisplayAnimatedAvatarEffect(const std::string& effectName) {
  if (!_animated) return;
  UI_AnimatedAvatar* avatar = cmp_animatedAvatar.get();
  if (!avatar) return;
  // Same rule as for face emojis: an avatar already out for an action is not interrupted.
  if (showAvatarOnlyOnAction && AnimatedAvatarVisible()) return;
  avatar->gameObject().SetActive(true);
  avatar->PlaySpecialEffect(effectName, showAvatarOnlyOnAction);
}

void UI_BasePlayer::ResetAvatar() {
  SetSprite(s_avatar, AvatarSprite(GetPlayerAvatarIndex()));
}
