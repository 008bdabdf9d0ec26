/*
 * Shows either the subscription offer or the current run, chosen on each refresh by whether the
 * local user has an arena record. Opening, inventory updates and successful join or claim replies
 * lead to UpdateArenaUI, which rereads that record and redraws. A match result is kept as a flag
 * until the losses row or the wins counter has used it for its animation. Joining goes from the
 * button through OnCanJoinArena to a delayed server request.
 */
#include "progression/arena/arena_menu.h"

#include <algorithm>

#include "account/local_user_loader.h"
#include "account/misc_data.h"
#include "account/user.h"
#include "engine/log.h"
#include "foundation/audio_sound_manager.h"
#include "foundation/home_menu.h"
#include "foundation/popup_type.h"
#include "foundation/popups_manager.h"
#include "progression/arena/arena_info.h"
#include "progression/arena/arena_manager.h"
#include "progression/arena/ui_arena_loss_trial_item.h"
#include "ui/animator.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/widget.h"

namespace Arena {

namespace {

constexpr const char* kJoinCall = "CallArenaJoin";
constexpr const char* kWinsCall = "AnimateWins";
constexpr const char* kRewardsCall = "RepositionRewards";

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void ShowError(const Error& error) {
  if (auto* popups = PopupsManager::Instance())
    popups->ShowError(error);
  else
    engine::Debug::LogError("Arena: " + error.Content);
}

void ClearChildren(engine::Transform& parent) {
  for (engine::Transform* child : parent.children()) engine::Object::Destroy(&child->gameObject());
}

}  // namespace

ArenaMenu* ArenaMenu::Instance() {
  return _instance.get();
}

void ArenaMenu::Awake() {
  Menu::Awake();
  _instance = engine::Ref<ArenaMenu>(this);
  if (b_subscribe)
    b_subscribe->onClick->Add(
        this, [this] { OnClickSubscribe(); }, "Subscribe");
  if (b_play)
    b_play->onClick->Add(
        this, [this] { OnClickPlay(); }, "Play");
  if (b_collect)
    b_collect->onClick->Add(
        this, [this] { OnClickCollect(); }, "Collect");
  if (b_home)
    b_home->onClick->Add(
        this, [this] { Close(); }, "Home");
  OnCanJoinArena.AddListener(
      this,
      [this] {
        Show(go_subscribing, true);
        // A second click within the second restarts the wait, so both clicks send one join
        // request.
        CancelInvoke(kJoinCall);
        Invoke(kJoinCall, 1.0f, [this] { CallArenaJoin(); });
      },
      "ShowSubscribing");
  OnOpeningComplete.AddListener(
      this,
      [this] {
        if (!_refreshOnOpen) return;
        _refreshOnOpen = false;
        if (auto* audio = AudioSoundManager::Instance()) audio->PlayTrack("arenaMenu", true, false);
        UpdateArenaUI();
      },
      "RefreshOnOpen");
  LocalUserLoader::OnInventoryUpdated.AddListener(
      this,
      [this] {
        if (IsOpen) UpdateArenaUI();
      },
      "RefreshOnInventory");
  Show(go_subscribing, false);
}

void ArenaMenu::Start() {
  Menu::Start();
  if (homeMenu)
    homeMenu->OnHomeMenuOpen.AddListener(
        this,
        [this] {
          // CloseScreen rather than Close, because Close would ask for the home screen that is
          // already opening.
          if (IsOpen) CloseScreen();
        },
        "CloseWhenHomeOpens");
  // A match that ended while this screen was away reports its result now.
  if (auto* manager = ArenaManager::Instance())
    if (auto result = manager->TakePendingResult()) Open(*result);
}

void ArenaMenu::Open() {
  OpenWith(-1);
}

void ArenaMenu::Open(bool isWin) {
  OpenWith(isWin ? 1 : 0);
}

void ArenaMenu::OpenWith(int32_t flag) {
  // A plain open passes -1 and so keeps a result that is still waiting to be animated.
  if (flag >= 0) _displayChangeFlag = flag;
  _refreshOnOpen = true;
  if (homeMenu && homeMenu->IsOpen) homeMenu->Close();
  // An open screen is redrawn at once. Otherwise drawing waits for OnOpeningComplete, as
  // UpdateArenaUI returns early while IsOpen is false.
  if (IsOpen) {
    _refreshOnOpen = false;
    UpdateArenaUI();
    return;
  }
  // The qualifier matters: a plain Open() would dispatch to this class's override and come back
  // here endlessly.
  Menu::Open();
}

void ArenaMenu::CloseScreen() {
  Show(go_subscriptionMenu, false);
  Show(go_runMenu, false);
  Menu::Close();
  AudioSoundManager::ResumeSceneTrack();
}

void ArenaMenu::Close() {
  CloseScreen();
  if (auto* layer = StaticLayerMenu::Current())
    layer->OnClickHome();
  else if (homeMenu)
    homeMenu->Open();
}

void ArenaMenu::UpdateArenaUI(bool isWin) {
  // Set before the IsOpen check, so a result that arrives while the screen is closed is kept for a
  // later refresh.
  _displayChangeFlag = isWin ? 1 : 0;
  UpdateArenaUI();
}

void ArenaMenu::UpdateArenaUI() {
  if (!IsOpen) return;
  // A missing user, misc data or arena record counts as not being in a run.
  _arenaInfo = LocalUserLoader::User && LocalUserLoader::User->MiscData
                   ? LocalUserLoader::User->MiscData->ArenaInfo
                   : nullptr;
  if (!_arenaInfo)
    ShowSubscription();
  else
    ShowRun();
}

void ArenaMenu::ShowSubscription() {
  Show(go_runMenu, false);
  Show(go_subscriptionMenu, true);
  Show(go_notEnoughTickets, _ownedTickets == 0);
  // A new run shows its wins from the start.
  _lastWinsNumber = -1;
}

void ArenaMenu::ShowRun() {
  Show(go_subscriptionMenu, false);
  Show(go_runMenu, true);
  UpdateRun();
}

void ArenaMenu::UpdateRun() {
  // The losses row uses up flag 0 and the wins counter flag 1, and neither touches the other's
  // value, so one refresh animates at most one of them.
  UpdateLossesRow();
  UpdateMainButtons();
  UpdateWinsAndRewards();
}

// With MaxLoses 3 the run ends at the third loss, or at the fourth once the extra loss is
// unlocked.
bool ArenaMenu::IsRunOver(const ArenaInfo& info) {
  // The extra loss, once taken, ends the run as well.
  return info.Wins >= info.MaxWins ||
         info.Loses >= info.MaxLoses + (info.ExtraLossUnlocked ? 1 : 0);
}

void ArenaMenu::UpdateLossesRow() {
  if (!_arenaInfo) return;
  // A server value out of range shows as an empty row rather than thousands of slots.
  const int32_t maxLoses = std::clamp(_arenaInfo->MaxLoses, 0, 20);
  const int32_t loses = _arenaInfo->Loses;
  const size_t wanted = size_t(maxLoses) + 1;
  // Slots are reused between refreshes and rebuilt when the count changes or one of them is gone.
  // The count is one per allowed loss plus a last slot for the extra loss.
  if (_lossSlots.size() != wanted ||
      std::any_of(_lossSlots.begin(), _lossSlots.end(), [](const auto& slot) { return !slot; })) {
    if (t_lossesGrid) ClearChildren(*t_lossesGrid);
    _lossSlots.clear();
    if (lossSlotTemplate && t_lossesGrid)
      for (size_t i = 0; i < wanted; ++i)
        if (UI_ArenaLossTrialItem* slot = lossSlotTemplate(*t_lossesGrid))
          _lossSlots.emplace_back(slot);
  }
  // The newest loss, at index loses - 1, is the one animated. With maxLoses 3 and loses 2, slots 0
  // and 1 are crossed, slot 1 with the animation, and slot 2 stays plain.
  const bool fresh = _displayChangeFlag == 0;
  for (int32_t i = 0; i < maxLoses && size_t(i) < _lossSlots.size(); ++i)
    if (_lossSlots[size_t(i)])
      _lossSlots[size_t(i)]->UpadateData(i < loses, i == loses - 1 && fresh, false, false);
  if (size_t(maxLoses) < _lossSlots.size() && _lossSlots[size_t(maxLoses)]) {
    UI_ArenaLossTrialItem* extra = _lossSlots[size_t(maxLoses)].get();
    // With maxLoses 3 the last slot is a mystery below 3 losses, the buy button at 3 while the
    // extra loss is locked, plain at 3 once it is unlocked, and crossed at 4.
    if (loses == maxLoses && !_arenaInfo->ExtraLossUnlocked) {
      extra->UpadateData(false, false, false, true);
    } else {
      const bool isLoss = loses == maxLoses + 1;
      extra->UpadateData(isLoss, isLoss && fresh, loses < maxLoses, false);
    }
  }
  // Cleared so that the next refresh draws the same loss without replaying it.
  if (fresh) _displayChangeFlag = -1;
}

void ArenaMenu::UpdateMainButtons() {
  if (!_arenaInfo) return;
  const bool over = IsRunOver(*_arenaInfo);
  if (b_play) b_play->gameObject().SetActive(!over);
  if (b_collect) b_collect->gameObject().SetActive(over);
}

void ArenaMenu::UpdateWinsAndRewards() {
  // An unchanged win count leaves the counter and rewards alone, and a waiting win flag stays set
  // until the count moves.
  if (!_arenaInfo || _arenaInfo->Wins == _lastWinsNumber) return;
  if (t_rewardsGrid) ClearChildren(*t_rewardsGrid);
  _lastWinsNumber = _arenaInfo->Wins;
  const int32_t wins = _arenaInfo->Wins;
  if (_displayChangeFlag == 1) {
    // The count before this win is shown first: at 5 wins the label reads 4, then 5 a second later
    // as the animation plays.
    if (l_winsNumber) l_winsNumber->SetText(std::to_string(std::clamp(wins - 1, 0, 10)));
    CancelInvoke(kWinsCall);
    Invoke(kWinsCall, 1.0f, [this, wins] {
      ShowWins(wins);
      if (_winsAnimator) _winsAnimator->SetTrigger("play");
    });
    _displayChangeFlag = -1;
  } else {
    ShowWins(wins);
  }
  if (rewardItemTemplate && t_rewardsGrid)
    for (const auto& reward : _arenaInfo->ArenaRewards)
      if (reward) rewardItemTemplate(*t_rewardsGrid, *reward);
  Show(go_rewardsScrollArrows, _arenaInfo->ArenaRewards.size() > 4);
  CancelInvoke(kRewardsCall);
  Invoke(kRewardsCall, 0.5f, [this] {
    if (t_rewardsGrid)
      if (auto* grid = t_rewardsGrid->gameObject().GetComponent<ui::Grid>()) grid->Reposition();
  });
}

void ArenaMenu::ShowWins(int32_t wins) {
  if (l_winsNumber) l_winsNumber->SetText(std::to_string(wins));
  for (auto& bg : winsNumBgTiers) Show(bg, false);
  // Wins 0 to 3 give tier 0 and 4 to 7 give tier 1. With three backgrounds, 12 wins give tier 3,
  // which is held to index 2.
  const size_t tier = size_t(std::max(0, wins) / 4);
  if (!winsNumBgTiers.empty())
    Show(winsNumBgTiers[std::min(tier, winsNumBgTiers.size() - 1)], true);
}

void ArenaMenu::OnClickSubscribe() {
  // The entry is paid in the wallet's currency when the server takes the join; there are no
  // tickets to count here.
  OnCanJoinArena.Invoke();
}

void ArenaMenu::CallArenaJoin() {
  auto* manager = ArenaManager::Instance();
  if (!manager) {
    Show(go_subscribing, false);
    engine::Debug::LogError("ArenaMenu: no arena manager to join through");
    return;
  }
  // The reply may come after the menu has been destroyed, so the callback checks a Ref instead of
  // using this directly.
  engine::Ref<ArenaMenu> self(this);
  manager->Req_JoinArena(
      [self](const CustomDelegates::ErrorResult& error, std::shared_ptr<ArenaInfo>) {
        if (!self) return;
        Show(self->go_subscribing, false);
        if (error) {
          ShowError(*error);
          return;
        }
        if (self->_anim) self->_anim->SetTrigger("subscripeToInside");
        // The record in the reply is ignored. The refresh reads the user's MiscData, which must
        // hold the new run by now for the run screen to appear.
        self->UpdateArenaUI();
      });
}

void ArenaMenu::OnClickPlay() {
  auto* manager = ArenaManager::Instance();
  if (!manager) return;
  // A failed start is shown, and the versus screen released, by the challenge manager.
  manager->PlayArenaGame([](const CustomDelegates::ErrorResult& error) {
    if (error) engine::Debug::LogWarning("The arena match did not start: " + error->Content);
  });
}

void ArenaMenu::OnClickCollect() {
  auto* manager = ArenaManager::Instance();
  if (!manager) return;
  engine::Ref<ArenaMenu> self(this);
  manager->Req_ClaimReward(
      [self](const CustomDelegates::ErrorResult& error, const RewardsList& rewards) {
        if (!self) return;
        if (error) {
          ShowError(*error);
          return;
        }
        // Handed to the popup, so it may run later than the reply, hence the second check of self.
        auto back = [self] {
          if (!self) return;
          if (self->_anim) self->_anim->SetTrigger("insideToSubscripe");
          self->UpdateArenaUI();
        };
        if (auto* popups = PopupsManager::Instance())
          popups->ShowCongrats(RewardsCongratsType::BigCongrats, rewards, back, 0);
        else
          back();
      });
}

}  // namespace Arena
