#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "foundation/singleton.h"

// The table's thrown-emoji manager: throws arrive from the room and play one at a time.
class TEmojiesManager : public SceneSingleton<TEmojiesManager> {
 public:
  static constexpr std::string_view kMuteInteractionsTag = "tag_muteInteractions";

  // Pending throws as (emoji index, sender seat, target seat).
  std::vector<engine::Vector3> EmojiQueue;
  // No throw is playing.
  bool isEmojisReady = true;

  // A received throw. While interactions are muted a throw whose sender is not
  // `localPlayer` is dropped (receivers pass -1, so every received throw is). Otherwise it
  // plays at once when nothing plays and nothing waits, else it waits its turn.
  void CheckEmojiQueue(int32_t EmojiIndex, int32_t SenderIndex, int32_t TargetIndex,
                       int32_t localPlayer);
  // Plays a throw at once, outside the queue. The table's effects provide it.
  virtual void DisplayEmoji(int32_t tEmojiIndex, int32_t senderIndex, int32_t targetIndex);
  // The playing effect ended.
  void OnCurrentEmojiFinished() { PlayNextEmoji(); }
  void PlayNextEmoji();

  // The scene's interactions toggle (tagged "tag_muteInteractions") is off.
  static bool IsInterActionsMuted();
};
