#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/currency.h"
#include "data/stats_category.h"
#include "data/vgood_category.h"
#include "engine/event.h"
#include "engine/game_object.h"

class Reward;
namespace ui {
class Label;
}

// Where the icons of a claimed reward fly: the scene object with this tag.
struct PlayableEffectSettings {
  std::string targetTag;
};
struct VGoodsEffectSettings : PlayableEffectSettings {
  VGoodCategory category{};
};
struct CurrencyEffectsSettings : PlayableEffectSettings {
  ::Currency currency{};
};
struct StatsEffectSettings : PlayableEffectSettings {
  StatsCategory category{};
};

// How a reward's flight looks: its icon and how many icons an amount shows (up to
// `atCurrencyAmount`, `shownAmount` icons; thresholds in ascending order).
struct ClaimEffectDTO {
  struct CurrencyEffectThreshold {
    int32_t atCurrencyAmount = 0;
    int32_t shownAmount = 0;
  };
  std::string sprite;
  std::string soundEffect;
  float soundDelay = 0;
  std::vector<CurrencyEffectThreshold> effectThresholds;
};

class ClaimEffectPlayer;

// One flying icon.
class CurrencyClaimItem : public engine::Component {
 public:
  static constexpr const char* PLAY = "play";
  // Flies from `fromPosition` to `toPosition` (local to the effect object) in 0.7 s.
  void Play(engine::Vector3 fromPosition, engine::Vector3 toPosition, const ClaimEffectDTO& dto);
  void PlaySfx();

 private:
  ClaimEffectDTO _effectDTO;
};

// The effect object of one claimed reward: its icons fly one after another.
class ClaimEffect : public engine::Component {
 public:
  static constexpr int kItems = 10;
  float itemsShowingInterval = 0.08f;
  engine::Vector3 srcRandomOffset{};
  ClaimEffectDTO defaultEffect;
  std::vector<engine::Ref<CurrencyClaimItem>> claimEffectItems;
  engine::Ref<ClaimEffectPlayer> ThisEffectPlayer;

  void Awake() override;
  void Play(engine::Vector3 fromPosition, engine::Vector3 toPosition,
            std::shared_ptr<Reward> gainedReward, ClaimEffectPlayer* effectPlayer);
  // How many icons an amount shows.
  int32_t ShownFor(int64_t amount) const;
};

// Collects the rewards a screen granted and plays one flight per reward from `from` to the
// counter that shows it; a reward of a kind without settings flies nowhere.
class ClaimEffectPlayer : public engine::Component {
 public:
  engine::Ref<engine::Transform> from;
  std::vector<VGoodsEffectSettings> playableVGoodsEffects;
  std::vector<StatsEffectSettings> playableStatsEffects;
  std::vector<CurrencyEffectsSettings> playableMoneyEffects;
  // Once per icon, when it arrives.
  engine::Event<> OnItemReachedDestination;
  // When an effect has shown all its icons.
  engine::Event<> OnEffectFinished;

  void Start() override;
  void RegisterClaimEffect(std::shared_ptr<Reward> reward);
  void Play();
  void Play(engine::Transform* optionalFrom);
  bool IsEmptyEffects() const { return _recentlyClaimedRewards.empty(); }
  // Effects started by the last plays (for a screen that waits for them).
  int32_t effectsStarted = 0;

 private:
  std::vector<std::shared_ptr<Reward>> _recentlyClaimedRewards;
  std::vector<PlayableEffectSettings> _registeredEffects;
};

// A label that counts to a new number in `totalDurationInSecs`.
class UI_LabelCounterEffect : public engine::Component {
 public:
  enum class CountType { up = 0, down = 1 };
  float totalDurationInSecs = 1;
  int64_t defaultInitialValue = 0;
  int32_t stepsNumberPerSec = 30;

  void Awake() override;
  void Play(const std::string& targetValueStr);
  bool IsTargetReached() const { return _currentValue == _targetValue; }

 private:
  void Step();
  engine::Ref<ui::Label> _label;
  int64_t _currentValue = 0;
  int64_t _targetValue = 0;
  int64_t _amountPerStep = 1;
  float _stepWaitTime = 0;
  CountType _countType = CountType::up;
  bool _started = false;
};

// Sets a counter's text, counting to it when the label has a UI_LabelCounterEffect.
void SetTextWithCounterEffect(ui::Label* label, const std::string& value);
