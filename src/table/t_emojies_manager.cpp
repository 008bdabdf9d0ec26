#include "table/t_emojies_manager.h"

#include "ui/controls.h"

bool TEmojiesManager::IsInterActionsMuted() {
  auto* object = engine::GameObject::FindWithTag(kMuteInteractionsTag);
  if (!object) return false;
  auto* toggle = object->GetComponent<ui::Toggle>();
  return toggle && !toggle->value();
}

void TEmojiesManager::CheckEmojiQueue(int32_t EmojiIndex, int32_t SenderIndex, int32_t TargetIndex,
                                      int32_t localPlayer) {
  if (IsInterActionsMuted() && SenderIndex != localPlayer) return;
  if (isEmojisReady && EmojiQueue.empty()) {
    isEmojisReady = false;
    DisplayEmoji(EmojiIndex, SenderIndex, TargetIndex);
    return;
  }
  EmojiQueue.push_back({float(EmojiIndex), float(SenderIndex), float(TargetIndex)});
}

void TEmojiesManager::DisplayEmoji(int32_t, int32_t, int32_t) {}

void TEmojiesManager::PlayNextEmoji() {
  if (EmojiQueue.empty()) {
    isEmojisReady = true;
    return;
  }
  const engine::Vector3 next = EmojiQueue.front();
  EmojiQueue.erase(EmojiQueue.begin());
  DisplayEmoji(int32_t(next.x), int32_t(next.y), int32_t(next.z));
}
