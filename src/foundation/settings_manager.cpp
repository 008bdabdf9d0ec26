/*
 * Keeps the player's settings in memory and in the stored preferences, and passes the sound flags
 * on to the audio system. Awake reads the stored values before Start applies them, and Start also
 * begins a once-a-second check of the device's mute switch. The update methods change memory and
 * storage together, while ApplySoundSettings works from memory alone. Training and rating settings
 * are read from storage when asked for.
 */
#include "foundation/settings_manager.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "services/audio/audio_system.h"
#include "services/device/mute_switch.h"
#include "services/device/vibration.h"
#include "services/locator.h"
#include "ui/controls.h"

namespace {

// Only a stored 1 counts as on; any other number reads as off, and the fallback decides when the
// key has never been written.
bool ReadFlag(const char* key, int32_t fallback) {
  return engine::PlayerPrefs::GetInt(key, fallback) == 1;
}

void WriteFlag(const char* key, bool value) {
  engine::PlayerPrefs::SetInt(key, value ? 1 : 0);
}

}  // namespace

void SettingsManager::Awake() {
  Singleton<SettingsManager>::Awake();
  // A duplicate of the singleton stops here and in Start, so it neither reads settings nor starts
  // a second mute check.
  if (!IsInstance()) return;
  _gameSettings.sfxEnabled = ReadFlag(SFX_SETTING_KEY, 1);
  _gameSettings.musicEnabled = ReadFlag(MUSIC_SETTING_KEY, 1);
  _gameSettings.viberationEnabled = ReadFlag(VIBERATION_SETTING_KEY, 1);
  // Only 0 selects Dragging; a missing key or any other number gives Tabbing.
  // UpdateCardPlaySetting stores the enum's own number, so Dragging has to keep the value 0 for a
  // saved choice to survive a restart.
  _gameSettings.cardPlayController = engine::PlayerPrefs::GetInt(CARD_CONT_KEY, 1) == 0
                                         ? CardPlayController::Dragging
                                         : CardPlayController::Tabbing;
}

void SettingsManager::Start() {
  if (!IsInstance()) return;
  InvokeRepeating("UpdateMuteState", 0, 1, [this] { UpdateMuteState(); });
  ApplySoundSettings();
  InitVibrationSDK();
}

void SettingsManager::UpdateSoundSettings(bool _sfxEnabled, bool _musicEnabled) {
  _gameSettings.sfxEnabled = _sfxEnabled;
  _gameSettings.musicEnabled = _musicEnabled;
  WriteFlag(SFX_SETTING_KEY, _sfxEnabled);
  WriteFlag(MUSIC_SETTING_KEY, _musicEnabled);
  // Comes after the fields are set, because it reads the flags from them and not from its caller.
  ApplySoundSettings();
}

void SettingsManager::UpdateCardPlaySetting(CardPlayController _controller) {
  _gameSettings.cardPlayController = _controller;
  engine::PlayerPrefs::SetInt(CARD_CONT_KEY, static_cast<int32_t>(_controller));
}

void SettingsManager::UpdateViberateSetting(bool _viberate) {
  _gameSettings.viberationEnabled = _viberate;
  WriteFlag(VIBERATION_SETTING_KEY, _viberate);
}

void SettingsManager::ApplySoundSettings() {
  auto audio = services::Locator::Find<services::AudioSystem>();
  if (!audio) return;
  audio->SetMusicVolume(kMusicVolume);
  audio->SetSfxMuted(!_gameSettings.sfxEnabled);
  audio->SetMusicMuted(!_gameSettings.musicEnabled);
}

// Leaves the fields and the stored flags alone, so the next ApplySoundSettings, whether from a
// settings change or a flip of the mute switch, brings back the player's own choice.
void SettingsManager::MuteSoundsTemp() {
  auto audio = services::Locator::Find<services::AudioSystem>();
  if (!audio) return;
  audio->SetSfxMuted(true);
  audio->SetMusicMuted(true);
}

void SettingsManager::UpdateMuteState() {
  auto muteSwitch = services::Locator::Find<services::MuteSwitch>();
  // A device without a switch never changes state.
  if (!muteSwitch) return;
  const bool muted = muteSwitch->IsMuted();
  // Acting only on a change matters: applying the settings every second would end a temporary mute
  // almost at once.
  if (muted == oldMuteState) return;
  oldMuteState = muted;
  ApplySoundSettings();
}

void SettingsManager::InitVibrationSDK() {
  if (auto vibration = services::Locator::Find<services::Vibration>()) vibration->Init();
}

bool SettingsManager::IsInterActionsMuted() const {
  engine::GameObject* g = engine::GameObject::FindWithTag(kMuteInteractionsTag);
  if (!g) return false;
  auto* toggle = g->GetComponent<ui::Toggle>();
  // Interactions count as muted only when a tagged object has a toggle and that toggle is off;
  // without the object or the toggle they are not muted.
  return toggle && !toggle->value();
}

// Reads storage on every call, so the fields are refreshed before the copy is returned; with
// nothing saved the result is speed 10, background 0 and free play 0.
RoomSettings SettingsManager::GetTrainingSettings() {
  _trainingSettings.playSpeed = engine::PlayerPrefs::GetInt(TRAINING_PLAY_SPEED_KEY, 10);
  _trainingSettings.backgroundIndex = engine::PlayerPrefs::GetInt(TRAINING_BG_INDEX_KEY, 0);
  _trainingSettings.isFreePlay = engine::PlayerPrefs::GetInt(TRAINING_IS_FREE_PLAY_INDEX_KEY, 0);
  return _trainingSettings;
}

void SettingsManager::SaveTrainingSettings(int32_t playSpeed, int32_t backgroundIndex,
                                           bool isFreePlay) {
  _trainingSettings.playSpeed = playSpeed;
  _trainingSettings.backgroundIndex = backgroundIndex;
  engine::PlayerPrefs::SetInt(TRAINING_PLAY_SPEED_KEY, playSpeed);
  engine::PlayerPrefs::SetInt(TRAINING_BG_INDEX_KEY, backgroundIndex);
  WriteFlag(TRAINING_IS_FREE_PLAY_INDEX_KEY, isFreePlay);
}

RoomSettings SettingsManager::GetInsideRoomSettings() {
  _insideRoomSettings = RoomSettings{10, 0, 1};
  return _insideRoomSettings;
}

void SettingsManager::SaveInsideRoomSettings(int32_t playSpeed, int32_t backgroundIndex,
                                             bool isFreePlay) {
  engine::PlayerPrefs::SetInt(INSIDE_ROOM_PLAY_SPEED_KEY, playSpeed);
  engine::PlayerPrefs::SetInt(INSIDE_ROOM_BG_INDEX_KEY, backgroundIndex);
  WriteFlag(INSIDE_IS_FREE_PLAY_INDEX_KEY, isFreePlay);
}

RatingSettings SettingsManager::GetRatingSettings() {
  // Stays false until a choice has been saved.
  _ratingSettings.dontAskAgain = ReadFlag(DONT_ASK_AGAIN_KEY, 0);
  return _ratingSettings;
}

void SettingsManager::SaveRatingSetting(bool dontAskAgain) {
  _ratingSettings.dontAskAgain = dontAskAgain;
  WriteFlag(DONT_ASK_AGAIN_KEY, dontAskAgain);
}
