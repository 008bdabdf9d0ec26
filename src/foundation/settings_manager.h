#pragma once

#include <cstdint>

#include "foundation/singleton.h"

// How cards are played at the table.
enum class CardPlayController : int32_t { Dragging = 0, Tabbing = 1 };

// The local game settings.
struct Settings {
  bool sfxEnabled = true;
  bool musicEnabled = true;
  CardPlayController cardPlayController = CardPlayController::Tabbing;
  bool viberationEnabled = true;
};

// A room's turn time, table background and free-play flag.
struct RoomSettings {
  int32_t playSpeed = 10;
  int32_t backgroundIndex = 0;
  int32_t isFreePlay = 0;
};

struct RatingSettings {
  bool dontAskAgain = false;
};

// The user's local preferences, kept in the device's stored preferences (a flag is
// stored as 1 or 0 and reads as true only when it is 1). Applies the sound preferences
// to the sound package at start, on every change and whenever the device's mute switch
// changes (looked at once a second).
class SettingsManager : public Singleton<SettingsManager> {
 public:
  static constexpr const char* SFX_SETTING_KEY = "sfxEnabled";
  static constexpr const char* MUSIC_SETTING_KEY = "musicEnabled";
  static constexpr const char* VIBERATION_SETTING_KEY = "viberationEnabled";
  static constexpr const char* CARD_CONT_KEY = "cardController";
  static constexpr const char* TRAINING_PLAY_SPEED_KEY = "training_playSpeed";
  static constexpr const char* TRAINING_BG_INDEX_KEY = "training_backgroundIndex";
  static constexpr const char* TRAINING_IS_FREE_PLAY_INDEX_KEY = "training_isFreePlay";
  static constexpr const char* INSIDE_ROOM_PLAY_SPEED_KEY = "insideRoom_playSpeed";
  static constexpr const char* INSIDE_ROOM_BG_INDEX_KEY = "insideRoom_backgroundIndex";
  static constexpr const char* INSIDE_IS_FREE_PLAY_INDEX_KEY = "insideRoom_isFreePlay";
  static constexpr const char* DONT_ASK_AGAIN_KEY = "rating_dontAskAgain";
  // The music's volume whenever the sound preferences are applied.
  static constexpr float kMusicVolume = 0.5f;
  // The scene object whose toggle mutes the in-match interactions.
  static constexpr const char* kMuteInteractionsTag = "tag_muteInteractions";

  const ::Settings& Settings() const { return _gameSettings; }

  void Awake() override;
  void Start() override;

  void UpdateSoundSettings(bool _sfxEnabled, bool _musicEnabled);
  void UpdateCardPlaySetting(CardPlayController _controller);
  void UpdateViberateSetting(bool _viberate);

  void ApplySoundSettings();
  // Silences effects and music without touching the preferences; the next
  // ApplySoundSettings restores them.
  void MuteSoundsTemp();
  void UpdateMuteState();
  void InitVibrationSDK();

  bool IsInterActionsMuted() const;

  RoomSettings GetTrainingSettings();
  void SaveTrainingSettings(int32_t playSpeed, int32_t backgroundIndex, bool isFreePlay);
  // New private rooms always start from these values, whatever was saved.
  RoomSettings GetInsideRoomSettings();
  void SaveInsideRoomSettings(int32_t playSpeed, int32_t backgroundIndex, bool isFreePlay);
  RatingSettings GetRatingSettings();
  void SaveRatingSetting(bool dontAskAgain);

 private:
  ::Settings _gameSettings;
  RoomSettings _trainingSettings;
  RoomSettings _insideRoomSettings;
  RatingSettings _ratingSettings;
  bool oldMuteState = false;
};
