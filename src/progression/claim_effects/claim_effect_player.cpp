/*
 * Sends icons flying from a claimed reward to the counter that shows it, and counts labels up or
 * down to new values. Rewards are first registered and matched to a target tag; Play then creates
 * an effect object for each and hands it the target's jar. The effect launches its icons on
 * timers, popping the jar on each arrival and closing it after the last. The label counter works
 * on its own, stepping towards a number by repeated delayed calls.
 */
#include "progression/claim_effects/claim_effect_player.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/random.h"
#include "engine/scene_manager.h"
#include "foundation/audio_sound_manager.h"
#include "progression/reward.h"
#include "progression/stats_entity.h"
#include "progression/vgood_entity.h"
#include "store/money_entity.h"
#include "store/vgood.h"
#include "ui/animator.h"
#include "ui/tween.h"
#include "ui/widget.h"

// ---- CurrencyClaimItem

void CurrencyClaimItem::Play(engine::Vector3 fromPosition, engine::Vector3 toPosition,
                             const ClaimEffectDTO& dto) {
  // Kept as a member because PlaySfx reads it after the delay, when the caller's dto may be gone.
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
  for (auto* item : GetComponentsInChildren<CurrencyClaimItem>(true))
    claimEffectItems.emplace_back(item);
}

// Takes the first threshold that is not below the amount. With 2 icons at 10 and 5 icons at 100,
// an amount of 50 shows 5 and an amount of 500 shows every icon there is.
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
  // Held to the number of icons, since the index below goes straight into claimEffectItems.
  const int32_t shown =
      std::min<int32_t>(ShownFor(amount), static_cast<int32_t>(claimEffectItems.size()));
  ClaimEffectDTO dto = defaultEffect;
  if (dto.sprite.empty() && gainedReward && gainedReward->Entity)
    dto.sprite = gainedReward->Entity->ID;
  for (int32_t i = 0; i < shown; ++i) {
    // Icon i starts after i intervals and counts as landed 0.7 s later. That delay matches the
    // tween in CurrencyClaimItem::Play, so the two must change together.
    Invoke("ShowItem_" + std::to_string(i), itemsShowingInterval * float(i),
           [this, i, shown, fromPosition, toPosition, dto] {
             engine::Vector3 start = fromPosition;
             start.x += engine::Random::Range(-srcRandomOffset.x, srcRandomOffset.x);
             start.y += engine::Random::Range(-srcRandomOffset.y, srcRandomOffset.y);
             if (auto* item = claimEffectItems[size_t(i)].get()) item->Play(start, toPosition, dto);
             Invoke("Reached_" + std::to_string(i), 0.7f, [this, i, shown] {
               if (auto* jar = targetJar.get()) {
                 jar->PlayPopEffect();
                 // The jar closes once the last icon is in.
                 if (i == shown - 1) {
                   // Cleared before closing so that OnDestroy does not close the jar again and
                   // take away another flight's count.
                   targetJar = {};
                   jar->Close();
                 }
               }
               if (ThisEffectPlayer) ThisEffectPlayer->OnItemReachedDestination.Invoke();
             });
           });
  }
  if (auto* jar = targetJar.get()) {
    jar->Open();
    // With no icons there is no arrival that would close the jar.
    if (shown <= 0) {
      targetJar = {};
      jar->Close();
    }
  }
  // With 10 icons at 0.08 s this runs at 0.8 s. The last icon starts at 0.72 s and lands at 1.42
  // s, before the object is destroyed at 1.6 s.
  Invoke("Finished", itemsShowingInterval * float(shown), [this] {
    if (ThisEffectPlayer) ThisEffectPlayer->OnEffectFinished.Invoke();
    // The object goes once its last icon has arrived.
    engine::Object::Destroy(&gameObject(), 0.8f);
  });
}

void ClaimEffect::OnDestroy() {
  // A flight cut short still closes its jar, so that the counter shows its value.
  if (auto* jar = targetJar.get()) jar->Close();
  targetJar = {};
}

// ---- ClaimEffectPlayer

void ClaimEffectPlayer::Start() {
  if (!from) from = engine::Ref<engine::Transform>(&transform());
}

// The first setting that matches the reward's category or currency is taken, and a reward without
// a match is dropped.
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
  // Both lists grow together, because Play pairs them by index.
  _recentlyClaimedRewards.push_back(std::move(reward));
  _registeredEffects.push_back(*found);
}

void ClaimEffectPlayer::Play(engine::Transform* optionalFrom) {
  // The new start point is kept for later plays as well.
  if (optionalFrom) from = engine::Ref<engine::Transform>(optionalFrom);
  Play();
}

void ClaimEffectPlayer::Play() {
  const auto rewards = std::move(_recentlyClaimedRewards);
  const auto effects = std::move(_registeredEffects);
  // A moved-from vector has no guaranteed content, so it is cleared before new rewards are
  // registered.
  _recentlyClaimedRewards.clear();
  _registeredEffects.clear();
  auto* effectsRef = EffectsRef::Instance();
  for (size_t i = 0; i < rewards.size() && i < effects.size(); ++i) {
    engine::GameObject* object = effectsRef ? effectsRef->InstantiateClaimEffectGo() : nullptr;
    engine::GameObject* target = engine::GameObject::FindWithTag(effects[i].targetTag);
    auto* effect = object ? object->GetComponent<ClaimEffect>() : nullptr;
    // A reward that lacks any of these is skipped and not queued again, and its unused effect
    // object is destroyed.
    if (!effect || !target || !from) {
      if (object) engine::Object::Destroy(object);
      continue;
    }
    // Icons move in the effect object's local space, so both world positions are converted into
    // it.
    const engine::Vector3 to =
        object->transform().InverseTransformPoint(target->transform().position());
    const engine::Vector3 start = object->transform().InverseTransformPoint(from->position());
    // Must be set before Play, which opens the jar. A target without a jar still gets its icons.
    effect->targetJar = engine::Ref<ClaimJar>(target->GetComponent<ClaimJar>());
    ++effectsStarted;
    effect->Play(start, to, rewards[i], this);
  }
}

// ---- EffectsRef

engine::GameObject* EffectsRef::InstantiateClaimEffectGo() const {
  engine::GameObject* root = engine::GameObject::FindWithTag("tag_MainUIRoot");
  if (!root) root = engine::GameObject::FindWithTag("tag_gameUIRoot");
  const engine::Prefab* prefab = engine::Prefabs::Find(pfp_ClaimEffect);
  if (!root || !prefab) return nullptr;
  return engine::Instantiate(*prefab, &root->transform());
}

// ---- ClaimJar

void ClaimJar::SetTrigger(const char* trigger) {
  if (auto* anim = _anim.get()) anim->SetTrigger(trigger);
}

void ClaimJar::Open() {
  ++_flights;
  SetTrigger("open");
}

void ClaimJar::Close() {
  // Two flights to one counter take this from 2 to 1 to 0, and IsOpen() turns false at 0. The
  // count drops before the event is raised, so listeners of the last landing already see a closed
  // jar.
  if (_flights > 0) --_flights;
  SetTrigger("close");
  if (_flights == 0) OnItemLanded.Invoke();
}

void ClaimJar::PlayPopEffect() {
  SetTrigger("pop");
  OnItemLanded.Invoke();
}

// ---- UI_LabelCounterEffect

void UI_LabelCounterEffect::Awake() {
  _label = engine::Ref<ui::Label>(GetComponent<ui::Label>());
  _currentValue = defaultInitialValue;
}

namespace {
// The whole text as a 64-bit integer; nothing when it is anything else ("1,000", "", "5x").
std::optional<int64_t> WholeNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  // strtoll does not reset errno on success, so an old ERANGE has to be cleared first.
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (errno == ERANGE || end == text.c_str() || *end != '\0') return std::nullopt;
  return static_cast<int64_t>(value);
}
}  // namespace

void UI_LabelCounterEffect::Play(const std::string& targetValueStr) {
  ui::Label* label = _label.get();
  if (!label) return;
  const std::optional<int64_t> target = WholeNumber(targetValueStr);
  // Not a number, or a label nobody sees: shown as it is, at once.
  if (!target || !gameObject().activeInHierarchy()) {
    CancelInvoke("Step");
    label->SetText(targetValueStr);
    if (target) _currentValue = _targetValue = *target;
    return;
  }
  // Starting from the text on the label lets a new target take over in the middle of a count
  // without a jump.
  _currentValue = WholeNumber(label->text).value_or(defaultInitialValue);
  _targetValue = *target;
  const int64_t difference = _targetValue - _currentValue;
  _countType = difference <= 0 ? CountType::down : CountType::up;
  const int32_t perSecond = std::max(1, stepsNumberPerSec);
  const double steps = std::max(1.0, double(totalDurationInSecs) * double(perSecond));
  // Away from zero, so that every step moves.
  const double step = double(difference) / steps;
  // From 100 to 200 in 1 s at 30 steps per second, 3.33 becomes 4 and 25 steps are enough. From 10
  // to 0, -0.33 becomes -1.
  _amountPerStep = static_cast<int64_t>(step > 0 ? std::ceil(step) : std::floor(step));
  _stepWaitTime = totalDurationInSecs / float(perSecond);
  // A step left from an earlier count would otherwise run beside the new one.
  CancelInvoke("Step");
  if (difference == 0) {
    // The text is still set, as the label may show no number while the default equals the target.
    label->SetText(targetValueStr);
    return;
  }
  Step();
}

bool UI_LabelCounterEffect::IsTargetReached() const {
  return _countType == CountType::up ? _currentValue >= _targetValue
                                     : _targetValue >= _currentValue;
}

void UI_LabelCounterEffect::Step() {
  // Settles on the target instead of passing it.
  _currentValue = _countType == CountType::up
                      ? std::min(_targetValue, _currentValue + _amountPerStep)
                      : std::max(_targetValue, _currentValue + _amountPerStep);
  if (_label) _label->SetText(std::to_string(_currentValue));
  // From 0 to 35 by 2, 34 is followed by 35 rather than 36, and no further step is scheduled.
  if (!IsTargetReached()) Invoke("Step", _stepWaitTime, [this] { Step(); });
}

void SetTextWithCounterEffect(ui::Label* label, const std::string& value) {
  if (!label) return;
  if (auto* counter = label->GetComponent<UI_LabelCounterEffect>())
    counter->Play(value);
  else
    label->SetText(value);
}
