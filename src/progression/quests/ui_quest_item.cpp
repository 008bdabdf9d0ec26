/*
 * Fills quest rows and track cells from a shared Quest and turns their buttons into navigation or
 * claims. An item's UpdateQuest stores the quest, sets the labels and picks an action list, and
 * InitButton then decides which control is visible and runs that list. A click on a claim button
 * ends in UI_QuestItem::Claim, which sends the quest to QuestsManager, behind a loading popup when
 * there is a PopupsManager. _claiming marks a request in flight, and _claimLoadingComplete is
 * raised on its answer. The answer does not redraw the item, so a new state shows at the next
 * UpdateQuest.
 */
#include "progression/quests/ui_quest_item.h"

#include <algorithm>

#include "account/inventory.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "foundation/arabic_helper.h"
#include "foundation/popups_manager.h"
#include "foundation/timer.h"
#include "progression/quests/quest_path.h"
#include "progression/quests/quests_manager.h"
#include "progression/reward.h"
#include "store/ui_virtual_entity.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/widget.h"

namespace {

// BindActions removes the listener of this name before adding the new one, so a reused button does
// not also run an earlier quest's actions.
constexpr const char* kQuestActions = "QuestActions";

void SetShown(engine::Component* c, bool shown) {
  if (c) c->gameObject().SetActive(shown);
}
void SetShown(engine::GameObject* g, bool shown) {
  if (g) g->SetActive(shown);
}

// A null list and an empty one mean the same here: nothing to run.
bool HasActions(const ui::Callbacks& actions) {
  return actions && !actions->empty();
}

// The button runs the actions given last, beside whatever else its scene put on it.
void BindActions(ui::Button* button, const ui::Callbacks& actions) {
  if (!button) return;
  button->onClick->Remove(kQuestActions);
  // The listener needs its own copy of the handle, because the reference parameter may be gone by
  // the time of a click.
  ui::Callbacks run = actions;
  button->onClick->Add(
      button, [run] { run->Execute(); }, kQuestActions);
}

// Pads to at least two digits: 7 gives "07", 12 gives "12", and 100 stays "100".
std::string TwoDigits(size_t i) {
  return (i < 10 ? "0" : "") + std::to_string(i);
}

}  // namespace

// ---- UI_QuestButton

void UI_QuestButton::InitButton(ui::Callbacks questActions, bool isCompleted, int32_t isClaimed) {
  // Everything goes off first, since an item can be filled again with another quest; the early
  // returns below count on this.
  SetShown(b_Start.get(), false);
  SetShown(b_Claim.get(), false);
  SetShown(b_InProgress.get(), false);
  SetShown(goCompleted.get(), false);
  // A claimed value of 1 wins over the other arguments, so the completed mark shows even when
  // actions were passed.
  if (isClaimed == 1) {
    SetShown(goCompleted.get(), true);
    return;
  }
  if (!HasActions(questActions)) {
    SetShown(b_InProgress.get(), true);
    return;
  }
  // A locked quest shows nothing.
  if (isCompleted && isClaimed != 0) return;
  // A completed quest gets here only with isClaimed 0, because 1 returned at the top and other
  // values returned just above. An unfinished quest gets here whenever it has actions, and then
  // offers the start button.
  ui::Button* shown = isCompleted ? b_Claim.get() : b_Start.get();
  SetShown(shown, true);
  BindActions(shown, questActions);
}

// ---- UI_QuestItem

void UI_QuestItem::UpdateTexts() {
  if (!_quest) return;
  // The label's key is the prefix plus the id, so a QuestID of "win" would look up
  // "MM_QUEST_ITEM_win".
  if (l_QuestName)
    ArabicHelper::AssignKeyToLabel(l_QuestName.get(), QUEST_NAME_PREFIX + _quest->QuestID);
  // The sum is made in 64 bits so that a large ProgressNeeded cannot overflow. A need of 9 with an
  // addition of 1 shows "10".
  if (l_progressNeededSpecial)
    l_progressNeededSpecial->SetText(
        std::to_string(int64_t(_quest->ProgressNeeded) + progressNeededSpecialAddition));
}

// The action holds a Ref and tests it when run, since the button keeps the list and may run it
// after the item is gone.
ui::Callbacks UI_QuestItem::ClaimActions(bool premium) {
  auto actions = ui::MakeCallbacks();
  engine::Ref<UI_QuestItem> self(this);
  actions->Add(
      this,
      [self, premium] {
        if (self) self->Claim(premium);
      },
      premium ? "ClaimRewardPremium" : "ClaimReward");
  return actions;
}

void UI_QuestItem::UpdateQuest(std::shared_ptr<Quest> quest, bool) {
  _quest = std::move(quest);
  if (!_quest) return;
  UpdateTexts();
  // Only this state gets the claim action; the others pass the quest's own navigation list.
  // Completed with Claimed 0 leads to the claim button, unfinished with navigation to the start
  // button, unfinished without navigation to the in-progress one, and Claimed 1 to the completed
  // mark.
  const bool claimable = _quest->Completed && _quest->Claimed == 0;
  if (cmp_QuestButton)
    cmp_QuestButton->InitButton(claimable ? ClaimActions(false) : _quest->GotoQuestActions,
                                _quest->Completed, _quest->Claimed);
}

void UI_QuestItem::ClaimReward() {
  Claim(false);
}

// Common path of the free and the premium claim. Both share _claiming, so on a cell with two
// buttons the second claim has to wait for the first one's answer.
void UI_QuestItem::Claim(bool premium) {
  auto* popups = PopupsManager::Instance();
  auto* manager = QuestsManager::Instance();
  // One claim at a time from this item; the server refuses a second claim anyway.
  if (!_quest || !manager || _claiming) return;
  _claiming = true;
  engine::Ref<UI_QuestItem> self(this);
  // The request keeps the quest it was started for, even if UpdateQuest puts another one into the
  // item meanwhile.
  std::shared_ptr<Quest> quest = _quest;
  auto claim = [self, quest, premium] {
    // Looked up again because the popup may run this step later, when the manager or the item may
    // no longer exist.
    auto* m = QuestsManager::Instance();
    if (!self || !m) return;
    m->Req_ClaimQuestReward(quest, premium, [self](const CustomDelegates::ErrorResult& error) {
      if (!self) return;
      // Cleared on success and on error alike, so a failed claim can be tried again.
      self->_claiming = false;
      if (error)
        if (auto* p = PopupsManager::Instance()) p->ShowError(error);
      // Raised for both outcomes, otherwise the loading popup would stay open after an error.
      self->_claimLoadingComplete.Invoke();
    });
  };
  // With a popups manager the claim is handed over to be run by the loading popup; without one it
  // starts at once.
  if (popups)
    popups->ShowSimpleLoading(_claimLoadingComplete, 0, claim);
  else
    claim();
}

// ---- UI_HorizontalQuestItem

void UI_HorizontalQuestItem::UpdateQuest(std::shared_ptr<Quest> quest, bool currentQuest) {
  // This overload refreshes only the title and the button. The progress bar and the rewards are
  // filled by the one-argument overload.
  UI_QuestItem::UpdateQuest(std::move(quest), currentQuest);
}

void UI_HorizontalQuestItem::UpdateQuest(std::shared_ptr<Quest> quest) {
  UI_QuestItem::UpdateQuest(std::move(quest), false);
  if (!_quest) return;
  // At least 1, so a quest that needs 0 does not divide by zero. Progress 3 of 5 fills the bar to
  // 0.6; 7 of 5 is clamped to 1.0 while the label still reads "7/5".
  const int32_t needed = std::max(_quest->ProgressNeeded, 1);
  if (cmp_progBar) cmp_progBar->SetValue(std::clamp(float(_quest->Progress) / needed, 0.0f, 1.0f));
  if (l_progress)
    l_progress->SetText(std::to_string(_quest->Progress) + "/" +
                        std::to_string(_quest->ProgressNeeded));
  if (!g_rewards) return;
  engine::Transform& row = g_rewards->transform();
  // Counting down keeps the remaining indexes valid even if a destroyed child leaves the row at
  // once.
  for (int i = row.childCount() - 1; i >= 0; --i)
    engine::Object::Destroy(&row.GetChild(i)->gameObject());
  if (!pfbReward) return;
  for (size_t i = 0; i < _quest->Rewards.size(); ++i) {
    const auto& reward = _quest->Rewards[i];
    if (!reward || !reward->Entity) continue;
    engine::GameObject* view = engine::Instantiate(pfbReward, &row);
    if (!view) continue;
    // The number is the place in Rewards, not a count of views: if entry 1 is skipped, the names
    // are questReward_00 and questReward_02.
    view->SetName("questReward_" + TwoDigits(i));
    view->transform().SetLocalScale(engine::Vector3(overriteRewardsSize, overriteRewardsSize, 1));
    if (auto* entity = view->GetComponent<UI_VirtualEntity>())
      entity->UpdateData(reward->Entity, nullptr);
  }
  engine::Ref<ui::Grid> grid = g_rewards;
  // The grid may be destroyed during the delay, so the callback tests its Ref.
  Invoke("RepositionRewards", 0.2f, [grid] {
    if (grid) grid->Reposition();
  });
}

// ---- UI_LastHorizontalQuestItem

void UI_LastHorizontalQuestItem::UpdateQuest(std::shared_ptr<Quest> quest, TimeSpan timeLeft) {
  // Calls the one-argument overload, so this row gets the progress bar and reward views as well.
  UI_HorizontalQuestItem::UpdateQuest(std::move(quest));
  if (!_quest) return;
  const bool completed = _quest->Completed;
  const bool claimed = _quest->Claimed == 1;
  if (cmp_timer) cmp_timer->StartCountingDown(timeLeft);
  // Overrides what InitButton chose by hiding the whole button component. Unfinished shows the
  // timer and the content, completed but unclaimed shows the button and the content, and completed
  // and claimed shows the timer and the come-back notice.
  SetShown(cmp_QuestButton.get(), completed && !claimed);
  SetShown(cmp_timer.get(), claimed || !completed);
  SetShown(goComeBackTomorrow.get(), completed && claimed);
  SetShown(goQuestContent.get(), !(completed && claimed));
}

// ---- UI_VerticalQuestItem

void UI_VerticalQuestItem::UpdateDot() {
  SetShown(s_ProgressDot.get(), _quest && _quest->Completed);
}

void UI_VerticalQuestItem::UpdateQuest(std::shared_ptr<Quest> quest, bool currentQuest) {
  UI_QuestItem::UpdateQuest(std::move(quest), currentQuest);
  _isCurrentQuest = currentQuest;
  if (!_quest) return;
  // Hidden first, because a reused cell may still show an earlier quest's amount. It comes back
  // only for a first reward of more than 1.
  SetShown(l_Amount.get(), false);
  UpdateDot();
  SetShown(goGlow.get(), currentQuest);
  if (l_Amount && !_quest->Rewards.empty() && _quest->Rewards[0]->Entity &&
      _quest->Rewards[0]->Entity->Amount > 1) {
    SetShown(l_Amount.get(), true);
    // The cast makes the text a whole number whatever type Amount has: 250 shows as "250".
    l_Amount->SetText(std::to_string(int64_t(_quest->Rewards[0]->Entity->Amount)));
  }
}

// ---- UI_QuestItem_LootBox

void UI_QuestItem_LootBox::UpdateQuest(std::shared_ptr<Quest> quest, bool currentQuest) {
  UI_VerticalQuestItem::UpdateQuest(std::move(quest), currentQuest);
  // The entity's ID doubles as the sprite name. Without a first reward the sprite keeps the name
  // it had.
  if (_quest && s_Prize && !_quest->Rewards.empty() && _quest->Rewards[0]->Entity)
    s_Prize->spriteName = _quest->Rewards[0]->Entity->ID;
}

// ---- UI_VerticalPremiumQuestItem

bool UI_VerticalPremiumQuestItem::OwnsPremiumPass() {
  // False while no user or inventory is loaded, which hides the premium claim button until
  // UpdateQuest runs again.
  const auto& user = LocalUserLoader::User;
  return user && user->Inventory && user->Inventory->OwnsAny(kPremiumPass);
}

void UI_VerticalPremiumQuestItem::Start() {
  if (!b_skipToNextQuest) return;
  engine::Ref<UI_VerticalPremiumQuestItem> self(this);
  b_skipToNextQuest->onClick->Add(
      this,
      [self] {
        if (self) self->OnClickSkipToNextQuest();
      },
      "OnClickSkipToNextQuest");
}

// Does not call the parent's UpdateQuest: this cell has two buttons with separate claim states,
// and it leaves l_Amount and goGlow untouched.
void UI_VerticalPremiumQuestItem::UpdateQuest(std::shared_ptr<Quest> quest, bool currentQuest) {
  _quest = std::move(quest);
  _isCurrentQuest = currentQuest;
  if (!_quest) return;
  UpdateDot();
  const bool hasRewards = !_quest->Rewards.empty();
  const bool hasPremium = !_quest->PremiumRewards.empty();
  SetShown(defaultRewardItem.get(), hasRewards);
  if (hasRewards && defaultRewardItem)
    defaultRewardItem->UpdateData(_quest->Rewards[0]->Entity, nullptr);
  SetShown(premiumRewardItem.get(), hasPremium);
  if (hasPremium && premiumRewardItem)
    premiumRewardItem->UpdateData(_quest->PremiumRewards[0]->Entity, nullptr);
  UpdateTexts();

  SetShown(cmp_QuestButton.get(), hasRewards);
  if (cmp_QuestButton && hasRewards)
    cmp_QuestButton->InitButton(
        _quest->Completed && _quest->Claimed == 0 ? ClaimActions(false) : _quest->GotoQuestActions,
        _quest->Completed, _quest->Claimed);
  // Before completion everyone sees the premium button; after it, only owners of the pass do, so a
  // player without it is offered no premium claim.
  const bool premiumShown = hasPremium && (!_quest->Completed || OwnsPremiumPass());
  SetShown(premiumQuestBtn.get(), premiumShown);
  // PremiumClaimed decides here instead of Claimed, so one reward can show as claimed while the
  // other can still be collected.
  if (premiumQuestBtn && premiumShown)
    premiumQuestBtn->InitButton(_quest->Completed && _quest->PremiumClaimed == 0
                                    ? ClaimActions(true)
                                    : _quest->GotoQuestActions,
                                _quest->Completed, _quest->PremiumClaimed);

  // The skip is offered for the current, unfinished quest only, and not for the one with Order 0.
  const bool skip = !_quest->Completed && currentQuest && _quest->Order != 0;
  SetShown(b_skipToNextQuest.get(), skip);
  // Ten per missing step: 20 of 50 done gives (50 - 20) * 10 = 300. This is display only, since
  // the skip request passes the quest and no price.
  if (skip && l_skipPrice)
    l_skipPrice->SetText(std::to_string((int64_t(_quest->ProgressNeeded) - _quest->Progress) * 10));
}

void UI_VerticalPremiumQuestItem::ClaimRewardPremium() {
  Claim(true);
}

// Without a popups manager the question cannot be asked, so nothing is skipped. The error callback
// uses no member of the cell and therefore needs no Ref to it.
void UI_VerticalPremiumQuestItem::OnClickSkipToNextQuest() {
  auto* popups = PopupsManager::Instance();
  if (!popups || !_quest) return;
  engine::Ref<UI_VerticalPremiumQuestItem> self(this);
  popups->ShowQuestion("MSG_SURE_TO_SKIP_QUEST", [self](bool yes) {
    auto* manager = QuestsManager::Instance();
    if (!yes || !self || !manager) return;
    manager->Req_SkipNextQuest(self->_quest, [](const CustomDelegates::ErrorResult& error) {
      if (error)
        if (auto* p = PopupsManager::Instance()) p->ShowError(error);
    });
  });
}
