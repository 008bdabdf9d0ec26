#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data/time_span.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "ui/callback_list.h"

class Quest;
class Timer;
class UI_VirtualEntity;
namespace ui {
class Button;
class Grid;
class Label;
class ProgressBar;
class Sprite;
}  // namespace ui

// A quest's button: start (go where the quest is done), claim, in progress, or the
// completed mark.
class UI_QuestButton : public engine::Component {
 public:
  engine::Ref<ui::Button> b_Start;
  engine::Ref<ui::Button> b_Claim;
  engine::Ref<ui::Button> b_InProgress;  // optional
  engine::Ref<engine::GameObject> goCompleted;

  // Shows the one control that fits; the start or claim button then runs `questActions`.
  void InitButton(ui::Callbacks questActions, bool isCompleted, int32_t isClaimed);
};

// One quest's row or cell: its title and its button; a claim goes through the quests
// manager behind the simple loading popup.
class UI_QuestItem : public engine::Component {
 public:
  static constexpr const char* QUEST_NAME_PREFIX = "MM_QUEST_ITEM_";

  engine::Ref<ui::Label> l_QuestName;
  engine::Ref<UI_QuestButton> cmp_QuestButton;
  float overriteRewardsSize = 1;
  engine::Ref<ui::Label> l_progressNeededSpecial;  // optional
  int32_t progressNeededSpecialAddition = 0;

  virtual void UpdateQuest(std::shared_ptr<Quest> quest, bool currentQuest);
  void ClaimReward();
  const std::shared_ptr<Quest>& quest() const { return _quest; }

 protected:
  // The claim's actions: one action, the claim (premium or not).
  ui::Callbacks ClaimActions(bool premium);
  void Claim(bool premium);
  // Title and special label.
  void UpdateTexts();

  std::shared_ptr<Quest> _quest;
  // Closes the claim's loading popup.
  engine::Event<> _claimLoadingComplete;
  bool _claiming = false;
};

// A row of the daily tasks: progress bar and the rewards.
class UI_HorizontalQuestItem : public UI_QuestItem {
 public:
  engine::Ref<ui::ProgressBar> cmp_progBar;
  engine::Ref<ui::Label> l_progress;
  engine::Ref<ui::Grid> g_rewards;
  // The view of one reward (a UI_VirtualEntity).
  engine::Prefab pfbReward;

  void UpdateQuest(std::shared_ptr<Quest> quest, bool currentQuest) override;
  virtual void UpdateQuest(std::shared_ptr<Quest> quest);
};

// The daily path's last quest, done when all the others are claimed, with the time left.
class UI_LastHorizontalQuestItem : public UI_HorizontalQuestItem {
 public:
  engine::Ref<engine::GameObject> goQuestContent;
  engine::Ref<Timer> cmp_timer;
  engine::Ref<engine::GameObject> goComeBackTomorrow;

  void UpdateQuest(std::shared_ptr<Quest> quest, TimeSpan timeLeft);
};

// A cell of an ordered track.
class UI_VerticalQuestItem : public UI_QuestItem {
 public:
  engine::Ref<engine::GameObject> goGlow;  // optional
  engine::Ref<ui::Label> l_Amount;         // optional
  engine::Ref<engine::GameObject> s_ProgressDot;

  void UpdateQuest(std::shared_ptr<Quest> quest, bool currentQuest) override;

 protected:
  void UpdateDot();
  bool _isCurrentQuest = false;
};

// A track cell that shows its first reward's picture.
class UI_QuestItem_LootBox : public UI_VerticalQuestItem {
 public:
  engine::Ref<ui::Sprite> s_Prize;

  void UpdateQuest(std::shared_ptr<Quest> quest, bool currentQuest) override;
};

// A cell of the premium-pass track: the free reward and the pass's reward, each with its
// button, and the skip button of the current quest.
class UI_VerticalPremiumQuestItem : public UI_VerticalQuestItem {
 public:
  static constexpr const char* kPremiumPass = "pass_02";

  engine::Ref<UI_VirtualEntity> defaultRewardItem;
  engine::Ref<UI_VirtualEntity> premiumRewardItem;
  engine::Ref<UI_QuestButton> premiumQuestBtn;
  engine::Ref<ui::Button> b_skipToNextQuest;
  engine::Ref<ui::Label> l_skipPrice;

  void Start() override;
  void UpdateQuest(std::shared_ptr<Quest> quest, bool currentQuest) override;
  void ClaimRewardPremium();
  void OnClickSkipToNextQuest();
  static bool OwnsPremiumPass();
};
