#include "progression/claim_effects/claim_effect_player.h"

#include <algorithm>
#include <cstdlib>

#include "engine/random.h"
#include "foundation/audio_sound_manager.h"
#include "progression/reward.h"
#include "progression/stats_entity.h"
#include "progression/vgood_entity.h"
#include "store/money_entity.h"
#include "store/vgood.h"
#include "ui/tween.h"
#include "ui/widget.h"

// ---- CurrencyClaimItem

void CurrencyClaimItem::Play(engine::Vector3 fromPosition, engine::Vector3 toPosition,
                             const ClaimEffectDTO& dto) {
  _effectDTO = dto;
  gameObject().SetActive(true);
  if (auto* sprite = GetComponent<ui::Sprite>()) sprite->spriteName = dto.sprite;
  transform().SetLocalPosition(fromPosition);
  ui::tweens::LocalMove(transform(), toPosition, 0.7f).OnComplete([this] {
    gameObject().SetActive(false);
  });
  if (!dto.soundEffect.empty()) Invoke("PlaySfx", dto.soundDelay, [this] { PlaySfx(); });
}

void CurrencyClaimItem::PlaySfx() {
  AudioSoundManager::PlaySFX(_effectDTO.soundEffect);
}

// ---- ClaimEffect

void ClaimEffect::Awake() {
  if (!claimEffectItems.empty()) return;
  for (int i = 0; i < kItems; ++i) {
    auto* icon = engine::GameObject::Create("Item_" + std::to_string(i), &transform());
    icon->AddComponent<ui::Sprite>()->depth = 50;
    claimEffectItems.emplace_back(icon->AddComponent<CurrencyClaimItem>());
    icon->SetActive(false);
  }
}

int32_t ClaimEffect::ShownFor(int64_t amount) const {
  for (const auto& threshold : defaultEffect.effectThresholds)
    if (threshold.atCurrencyAmount >= amount) return threshold.shownAmount;
  return static_cast<int32_t>(claimEffectItems.size());
}

void ClaimEffect::Play(engine::Vector3 fromPosition, engine::Vector3 toPosition,
                       std::shared_ptr<Reward> gainedReward, ClaimEffectPlayer* effectPlayer) {
  ThisEffectPlayer = engine::Ref<ClaimEffectPlayer>(effectPlayer);
  const int64_t amount =
      gainedReward && gainedReward->Entity ? static_cast<int64_t>(gainedReward->Entity->Amount) : 0;
  const int32_t shown =
      std::min<int32_t>(ShownFor(amount), static_cast<int32_t>(claimEffectItems.size()));
  ClaimEffectDTO dto = defaultEffect;
  if (dto.sprite.empty() && gainedReward && gainedReward->Entity)
    dto.sprite = gainedReward->Entity->ID;
  for (int32_t i = 0; i < shown; ++i) {
    Invoke("ShowItem_" + std::to_string(i), itemsShowingInterval * float(i),
           [this, i, fromPosition, toPosition, dto] {
             engine::Vector3 start = fromPosition;
             start.x += engine::Random::Range(-srcRandomOffset.x, srcRandomOffset.x);
             start.y += engine::Random::Range(-srcRandomOffset.y, srcRandomOffset.y);
             if (auto* item = claimEffectItems[size_t(i)].get()) item->Play(start, toPosition, dto);
             Invoke("Reached_" + std::to_string(i), 0.7f, [this] {
               if (ThisEffectPlayer) ThisEffectPlayer->OnItemReachedDestination.Invoke();
             });
           });
  }
  Invoke("Finished", itemsShowingInterval * float(shown), [this] {
    if (ThisEffectPlayer) ThisEffectPlayer->OnEffectFinished.Invoke();
    // The object goes once its last icon has arrived.
    engine::Object::Destroy(&gameObject(), 0.8f);
  });
}

// ---- ClaimEffectPlayer

void ClaimEffectPlayer::Start() {
  if (!from) from = engine::Ref<engine::Transform>(&transform());
}

void ClaimEffectPlayer::RegisterClaimEffect(std::shared_ptr<Reward> reward) {
  if (!reward || !reward->Entity) return;
  const PlayableEffectSettings* found = nullptr;
  switch (reward->Type) {
    case RewardType::vgood:
      if (auto* good = dynamic_cast<VGoodEntity*>(reward->Entity.get()))
        for (const auto& s : playableVGoodsEffects)
          if (good->VGoodDef && s.category == good->VGoodDef->Category) {
            found = &s;
            break;
          }
      break;
    case RewardType::money:
      if (auto* money = dynamic_cast<MoneyEntity*>(reward->Entity.get()))
        for (const auto& s : playableMoneyEffects)
          if (s.currency == money->Currency) {
            found = &s;
            break;
          }
      break;
    case RewardType::stats:
      if (auto* stats = dynamic_cast<StatsEntity*>(reward->Entity.get()))
        for (const auto& s : playableStatsEffects)
          if (s.category == stats->StatsCategory) {
            found = &s;
            break;
          }
      break;
  }
  if (!found) return;
  _recentlyClaimedRewards.push_back(std::move(reward));
  _registeredEffects.push_back(*found);
}

void ClaimEffectPlayer::Play(engine::Transform* optionalFrom) {
  if (optionalFrom) from = engine::Ref<engine::Transform>(optionalFrom);
  Play();
}

void ClaimEffectPlayer::Play() {
  const auto rewards = std::move(_recentlyClaimedRewards);
  const auto effects = std::move(_registeredEffects);
  _recentlyClaimedRewards.clear();
  _registeredEffects.clear();
  for (size_t i = 0; i < rewards.size() && i < effects.size(); ++i) {
    engine::GameObject* root = engine::GameObject::FindWithTag("tag_MainUIRoot");
    if (!root) root = engine::GameObject::FindWithTag("tag_gameUIRoot");
    engine::GameObject* target = engine::GameObject::FindWithTag(effects[i].targetTag);
    if (!root || !target || !from) continue;
    auto* object = engine::GameObject::Create("ClaimEffect", &root->transform());
    auto* effect = object->AddComponent<ClaimEffect>();
    const engine::Vector3 to =
        object->transform().InverseTransformPoint(target->transform().position());
    const engine::Vector3 start = object->transform().InverseTransformPoint(from->position());
    ++effectsStarted;
    effect->Play(start, to, rewards[i], this);
  }
}

// ---- UI_LabelCounterEffect

void UI_LabelCounterEffect::Awake() {
  _label = engine::Ref<ui::Label>(GetComponent<ui::Label>());
  _currentValue = defaultInitialValue;
}

void UI_LabelCounterEffect::Play(const std::string& targetValueStr) {
  char* end = nullptr;
  const long long target = std::strtoll(targetValueStr.c_str(), &end, 10);
  if (!_label || end == targetValueStr.c_str() || *end != '\0') {
    // Not a number: shown as it is.
    if (_label) _label->SetText(targetValueStr);
    return;
  }
  if (!_started && _label) {
    const long long shown = std::strtoll(_label->text.c_str(), nullptr, 10);
    _currentValue = shown;
  }
  _started = true;
  _targetValue = target;
  _countType = _targetValue >= _currentValue ? CountType::up : CountType::down;
  const int64_t steps =
      std::max<int64_t>(1, int64_t(totalDurationInSecs * float(stepsNumberPerSec)));
  _amountPerStep = std::max<int64_t>(1, std::llabs(_targetValue - _currentValue) / steps);
  _stepWaitTime = 1.0f / float(std::max(1, stepsNumberPerSec));
  CancelInvoke("Step");
  Step();
}

void UI_LabelCounterEffect::Step() {
  if (_countType == CountType::up)
    _currentValue = std::min(_targetValue, _currentValue + _amountPerStep);
  else
    _currentValue = std::max(_targetValue, _currentValue - _amountPerStep);
  if (_label) _label->SetText(std::to_string(_currentValue));
  if (!IsTargetReached()) Invoke("Step", _stepWaitTime, [this] { Step(); });
}

void SetTextWithCounterEffect(ui::Label* label, const std::string& value) {
  if (!label) return;
  if (auto* counter = label->GetComponent<UI_LabelCounterEffect>())
    counter->Play(value);
  else
    label->SetText(value);
}
