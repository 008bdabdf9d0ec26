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
#include "foundation/singleton.h"

class Reward;
namespace ui {
class Animator;
class Label;
class Panel;
}  // namespace ui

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

class ClaimJar;

// The effect object of one claimed reward: its icons fly one after another. Its icons are
// the CurrencyClaimItems among its children (the template "ClaimEffect" has kItems).
class ClaimEffect : public engine::Component {
 public:
  static constexpr int kItems = 10;
  float itemsShowingInterval = 0.08f;
  engine::Vector3 srcRandomOffset{};
  ClaimEffectDTO defaultEffect;
  std::vector<engine::Ref<CurrencyClaimItem>> claimEffectItems;
  engine::Ref<ClaimEffectPlayer> ThisEffectPlayer;
  // The jar of the counter the icons fly to, when it has one: opened for the flight,
  // popped by every icon that arrives, closed when the last has.
  engine::Ref<ClaimJar> targetJar;

  void Awake() override;
  void OnDestroy() override;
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

// The template of the claim effect objects, instantiated under the main UI root (or, in a
// match, the game's UI root) for every flight.
class EffectsRef : public Singleton<EffectsRef> {
 public:
  static constexpr const char* kClaimEffectKey = "ClaimEffect";
  std::string pfp_ClaimEffect = kClaimEffectKey;

  // A new effect object under the object tagged "tag_MainUIRoot", or "tag_gameUIRoot" when
  // there is none; null without a root or a template.
  engine::GameObject* InstantiateClaimEffectGo() const;
};

// A jar on a counter that claimed icons fly to: it opens when a flight starts, pops as
// each icon arrives and closes when the flight is over. A counter holds its new value back
// while its jar is open and counts up to it as the icons land (OnItemLanded).
class ClaimJar : public engine::Component {
 public:
  engine::Ref<ui::Animator> _anim;
  engine::Ref<ui::Panel> canvas;
  // Raised on every pop and when the last flight closes the jar.
  engine::Event<> OnItemLanded;

  void Open();
  void Close();
  void PlayPopEffect();
  // A flight to this jar is under way.
  bool IsOpen() const { return _flights > 0; }

 private:
  void SetTrigger(const char* trigger);
  int32_t _flights = 0;
};

// A label that counts to a new number in `totalDurationInSecs`.
class UI_LabelCounterEffect : public engine::Component {
 public:
  enum class CountType { up = 0, down = 1 };
  float totalDurationInSecs = 1;
  int64_t defaultInitialValue = 0;
  int32_t stepsNumberPerSec = 30;

  void Awake() override;
  // Counts from the number the label shows (`defaultInitialValue` when it shows none) to
  // the target in steps of (target - current) / (duration x steps per second), rounded
  // away from zero. A text that is not a whole number, or a label that is not shown, is
  // set at once.
  void Play(const std::string& targetValueStr);
  bool IsTargetReached() const;

 private:
  void Step();
  engine::Ref<ui::Label> _label;
  int64_t _currentValue = 0;
  int64_t _targetValue = 0;
  int64_t _amountPerStep = 1;
  float _stepWaitTime = 0;
  CountType _countType = CountType::up;
};

// Sets a counter's text, counting to it when the label has a UI_LabelCounterEffect.
void SetTextWithCounterEffect(ui::Label* label, const std::string& value);
