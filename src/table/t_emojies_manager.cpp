/*
 * Received throws enter through CheckEmojiQueue, which plays them through PlayWatched or stores
 * them in EmojiQueue. An effect's end, whether reported by its hook, by OnCurrentEmojiFinished or
 * by the watchdog, leads to EffectEnded, which starts the next waiting throw. isEmojisReady stays
 * false from the start of a throw until PlayNextEmoji finds nothing left to play. SendEmoji is a
 * separate path: it hands a local throw to the lobby logic and leaves the queue alone.
 */
#include "table/t_emojies_manager.h"

#include "engine/log.h"
#include "match/challenge.h"
#include "match/challenge_manager.h"
#include "match/lobby_logic.h"
#include "match/match_shell.h"
#include "match/player.h"
#include "store/vgood.h"
#include "table/t_emoji_effects.h"
#include "table/ui_player.h"
#include "ui/controls.h"

namespace {

std::shared_ptr<Challenge> CurrentChallenge() {
  auto* manager = ChallengeManager::Instance();
  return manager ? manager->CurrentChallenge() : nullptr;
}

std::string Throw(int32_t emoji, int32_t sender, int32_t target) {
  return std::to_string(emoji) + " from " + std::to_string(sender) + " at " +
         std::to_string(target);
}

}  // namespace

// Muting needs a tagged object with a toggle that is off; when either is missing, interactions
// count as not muted.
bool TEmojiesManager::IsInterActionsMuted() {
  auto* object = engine::GameObject::FindWithTag(kMuteInteractionsTag);
  if (!object) return false;
  auto* toggle = object->GetComponent<ui::Toggle>();
  return toggle && !toggle->value();
}

// The watchdog's callback captures this manager, so it must not outlive it.
void TEmojiesManager::OnDestroy() {
  CancelInvoke("EmojiWatchdog");
}

// `del` gets the error when there is no match or the send fails, and an empty result on success.
// The callback captures only `del`, not the manager, so a late answer does not depend on this
// object.
void TEmojiesManager::SendEmoji(const VGood& tEmoji, int32_t targetIndex, OnEmojieSent del) {
  auto* logic = Gameplay::LobbyLogic::Instance();
  if (!logic) {
    Error error(ErrorType::OtherError, "no match to throw in");
    engine::Debug::LogWarning("A thrown emoji with no match to send it to");
    MatchShell::ShowError(error);
    if (del) del(error);
    return;
  }
  logic->SendTEmojie(
      tEmoji, targetIndex, [del](const CustomDelegates::ErrorResult& error, int32_t) {
        if (error) {
          engine::Debug::LogWarning("A thrown emoji was not sent: " + error->Content);
          MatchShell::ShowError(*error);
          if (del) del(error);
          return;
        }
        if (del) del(std::nullopt);
        if (auto* manager = ChallengeManager::Instance()) manager->OnEmojiSent.Invoke();
      });
}

// The same seat may be sender and target. With no current challenge only the ranges are checked.
bool TEmojiesManager::IsPlayableThrow(int32_t emoji, int32_t sender, int32_t target) const {
  if (emoji < 0 || size_t(emoji) >= EmojiPrefabs.size()) return false;
  if (sender < 0 || sender > 3 || target < 0 || target > 3) return false;
  // Within a match both seats must be taken.
  if (auto challenge = CurrentChallenge())
    return challenge->Players[size_t(sender)] && challenge->Players[size_t(target)];
  return true;
}

void TEmojiesManager::CheckEmojiQueue(int32_t EmojiIndex, int32_t SenderIndex, int32_t TargetIndex,
                                      int32_t localPlayer) {
  // Muting is tested on arrival only, so throws already waiting still play after the toggle is
  // switched off.
  if (IsInterActionsMuted() && SenderIndex != localPlayer) return;
  if (!IsPlayableThrow(EmojiIndex, SenderIndex, TargetIndex)) {
    engine::Debug::LogWarning("A thrown emoji outside the table dropped: " +
                              Throw(EmojiIndex, SenderIndex, TargetIndex));
    return;
  }
  // Both conditions matter: a new throw must not overtake those already waiting.
  if (isEmojisReady && EmojiQueue.empty()) {
    isEmojisReady = false;
    // If the throw cannot be played, PlayNextEmoji finds the queue empty and sets isEmojisReady
    // back to true.
    if (!PlayWatched(EmojiIndex, SenderIndex, TargetIndex)) PlayNextEmoji();
    return;
  }
  // With 20 waiting, the front one is erased before the new one is added, so the size stays at 20.
  if (EmojiQueue.size() >= kMaxQueuedEmojis) {
    const engine::Vector3 oldest = EmojiQueue.front();
    engine::Debug::LogWarning("Too many thrown emojis waiting; dropped the oldest: " +
                              Throw(int32_t(oldest.x), int32_t(oldest.y), int32_t(oldest.z)));
    EmojiQueue.erase(EmojiQueue.begin());
  }
  // The indexes travel as floats; whole numbers this small are exact, so the casts in
  // PlayNextEmoji give them back unchanged.
  EmojiQueue.push_back({float(EmojiIndex), float(SenderIndex), float(TargetIndex)});
}

// Instances are kept by template name, so templates sharing a name share one object. An entry
// whose reference has become null is replaced by a fresh instance.
engine::GameObject* TEmojiesManager::ObjectPooling(int32_t index) {
  if (index < 0 || size_t(index) >= EmojiPrefabs.size() || !EmojiPrefabs[size_t(index)])
    return nullptr;
  const engine::Prefab& prefab = EmojiPrefabs[size_t(index)];
  if (enablePooling) {
    auto found = EmojiInstances.find(prefab.name);
    if (found != EmojiInstances.end())
      if (engine::GameObject* pooled = found->second.get()) return pooled;
  }
  engine::GameObject* made = engine::Instantiate(prefab);
  if (made && enablePooling) EmojiInstances[prefab.name] = made;
  return made;
}

bool TEmojiesManager::DisplayEmoji(int32_t tEmojiIndex, int32_t senderIndex, int32_t targetIndex) {
  // Cleared first so that a failed throw leaves no earlier object for PlayWatched to pick up.
  _lastEffect = nullptr;
  engine::GameObject* object = ObjectPooling(tEmojiIndex);
  auto* effect = object ? object->GetComponentInChildren<TEmoji_Base>(true) : nullptr;
  if (!effect) {
    engine::Debug::LogWarning("No effect for thrown emoji " + std::to_string(tEmojiIndex));
    return false;
  }
  _lastEffect = object;
  effect->ThrowEmoji(GetPlayerPosition(senderIndex), GetPlayerPosition(targetIndex),
                     GetPlayerPosByIndex(senderIndex), GetPlayerPosByIndex(targetIndex));
  return true;
}

bool TEmojiesManager::PlayWatched(int32_t emoji, int32_t sender, int32_t target) {
  if (!DisplayEmoji(emoji, sender, target)) return false;
  engine::GameObject* object = _lastEffect;
  auto* effect = object ? object->GetComponentInChildren<TEmoji_Base>(true) : nullptr;
  // Kept so that OnEffectFinished can tell this effect's end from another's. An effect without a
  // hook is ended by OnCurrentEmojiFinished or the watchdog.
  _playingHook = effect ? effect->animEvents.get() : nullptr;
  _playingCopy = enablePooling ? nullptr : object;
  Invoke("EmojiWatchdog", kEffectWatchdogSeconds, [this] {
    engine::Debug::LogWarning("A thrown-emoji effect did not end in time; the next one plays");
    EffectEnded();
  });
  return true;
}

void TEmojiesManager::OnEffectFinished(const TEmojieAnimEvents* hook) {
  // If one effect is cut after 8 seconds and a different one starts, a late report from the first
  // does not match and cannot cut the second short.
  if (isEmojisReady || !hook || hook != _playingHook.get()) return;
  EffectEnded();
}

void TEmojiesManager::OnCurrentEmojiFinished() {
  if (isEmojisReady) return;
  EffectEnded();
}

void TEmojiesManager::EffectEnded() {
  // The timer and both references must be cleared before PlayNextEmoji, because PlayWatched sets
  // them again for the next throw; a timer left running would cut that one short.
  CancelInvoke("EmojiWatchdog");
  _playingHook.reset();
  // A copy made for one throw goes with it.
  if (engine::GameObject* copy = _playingCopy.get()) engine::Object::Destroy(copy);
  _playingCopy.reset();
  PlayNextEmoji();
}

void TEmojiesManager::PlayNextEmoji() {
  // Each entry is removed before it is tried, so throws that cannot be played are skipped until
  // one starts or the queue is empty.
  while (!EmojiQueue.empty()) {
    const engine::Vector3 next = EmojiQueue.front();
    EmojiQueue.erase(EmojiQueue.begin());
    if (PlayWatched(int32_t(next.x), int32_t(next.y), int32_t(next.z))) return;
  }
  isEmojisReady = true;
}

// Gives the zero vector without a challenge, for an index outside 0 to 3, for an empty seat or for
// a player without a seat widget.
engine::Vector3 TEmojiesManager::GetPlayerPosition(int32_t index) {
  auto challenge = CurrentChallenge();
  if (!challenge || index < 0 || index > 3) return {};
  const auto& player = challenge->Players[size_t(index)];
  UI_Player* seat = player ? player->UiComponent.get() : nullptr;
  return seat ? seat->GetTEmojiePosition() : engine::Vector3{};
}

PlayerPos TEmojiesManager::GetPlayerPosByIndex(int32_t index) {
  auto challenge = CurrentChallenge();
  if (!challenge || index < 0 || index > 3) return PlayerPos::NONE;
  const auto& player = challenge->Players[size_t(index)];
  return player ? player->HandPos : PlayerPos::NONE;
}

// The first player with this position wins; 0 is the answer both for seat 0 and when nobody
// matches.
int32_t TEmojiesManager::GetPlayerIndexByPos(PlayerPos pos) {
  auto challenge = CurrentChallenge();
  if (!challenge) return 0;
  for (const auto& player : challenge->Players)
    if (player && player->HandPos == pos) return player->SeatIndex;
  return 0;
}
