#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/match_enums.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/scene_manager.h"
#include "foundation/custom_delegates.h"
#include "foundation/singleton.h"

class TEmojieAnimEvents;
class VGood;

// The table's thrown-emoji manager: it sends the local player's throws, and plays the
// throws the room sends back one at a time, in arrival order. What the room sends is
// checked first (emoji index, sender and target seats), at most kMaxQueuedEmojis wait (the
// oldest gives way), and an effect that never reports its end is cut after
// kEffectWatchdogSeconds so that the queue moves on.
class TEmojiesManager : public SceneSingleton<TEmojiesManager> {
 public:
  static constexpr std::string_view kMuteInteractionsTag = "tag_muteInteractions";
  static constexpr size_t kMaxQueuedEmojis = 20;
  static constexpr float kEffectWatchdogSeconds = 8.0f;

  using OnEmojieSent = std::function<void(const CustomDelegates::ErrorResult& error)>;

  // Pending throws as (emoji index, sender seat, target seat).
  std::vector<engine::Vector3> EmojiQueue;
  // The effect templates, by emoji index.
  std::vector<engine::Prefab> EmojiPrefabs;
  // No throw is playing.
  bool isEmojisReady = true;
  // One object per template, reused by every throw of its kind.
  bool enablePooling = true;
  std::map<std::string, engine::Ref<engine::GameObject>> EmojiInstances;

  void OnDestroy() override;

  // Sends a throw of the good at the target table index over the room.
  void SendEmoji(const VGood& tEmoji, int32_t targetIndex, OnEmojieSent del);
  // A received throw. While interactions are muted a throw whose sender is not
  // `localPlayer` is dropped (receivers pass -1, so every received throw is). A throw whose
  // indexes are not an effect and two seats of the match is logged and dropped. Otherwise
  // it plays at once when nothing plays and nothing waits, else it waits its turn.
  void CheckEmojiQueue(int32_t EmojiIndex, int32_t SenderIndex, int32_t TargetIndex,
                       int32_t localPlayer);
  // Plays a throw at once, outside the queue; false when it could not be played.
  virtual bool DisplayEmoji(int32_t tEmojiIndex, int32_t senderIndex, int32_t targetIndex);
  // The playing effect ended.
  void OnCurrentEmojiFinished();
  // An effect's hook reported its end: only the end of the effect the queue waits for
  // moves the queue on.
  void OnEffectFinished(const TEmojieAnimEvents* hook);
  void PlayNextEmoji();
  // The effect object for an emoji index (null for an index without a template).
  engine::GameObject* ObjectPooling(int32_t index);

  static engine::Vector3 GetPlayerPosition(int32_t index);
  static PlayerPos GetPlayerPosByIndex(int32_t index);
  static int32_t GetPlayerIndexByPos(PlayerPos pos);

  // The scene's interactions toggle (tagged "tag_muteInteractions") is off.
  static bool IsInterActionsMuted();

 private:
  bool IsPlayableThrow(int32_t emoji, int32_t sender, int32_t target) const;
  // Plays a queued throw, watched; false when it could not be played.
  bool PlayWatched(int32_t emoji, int32_t sender, int32_t target);
  void EffectEnded();

  // The hook of the effect the queue waits for, and its object when it is not reused.
  engine::Ref<TEmojieAnimEvents> _playingHook;
  engine::Ref<engine::GameObject> _playingCopy;
  engine::GameObject* _lastEffect = nullptr;
};
