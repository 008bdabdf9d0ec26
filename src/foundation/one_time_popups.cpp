/*
 * Implements popups that depend on stored flags, scene events or rewards. The one-time message and
 * the welcome panel keep their state in PlayerPrefs, so it outlasts the session. The
 * congratulation instead waits for its opening to complete before it fills its slots.
 */
#include "foundation/one_time_popups.h"

#include "engine/game_object.h"
#include "engine/prefs.h"
#include "foundation/grid_widgets.h"
#include "foundation/rewards_popup.h"
#include "progression/reward.h"
#include "progression/stats_entity.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/widget.h"

// ---------------------------------------------------------------- one-time message

void OneTimeMessageMenu::Start() {
  if (openOnStart && !Accepted()) Open();
}

bool OneTimeMessageMenu::Accepted() const {
  return engine::PlayerPrefs::GetInt(playerPrefsKey, 0) != 0;
}

void OneTimeMessageMenu::CheckAndOpenWithDelegate(CustomDelegates::BoolDelegate del) {
  // Stored before Open, because the answer comes later from SaveMsgSeen or Close; a message
  // accepted earlier answers true at once without opening.
  agreementDelegate = std::move(del);
  if (!Accepted()) {
    Open();
    return;
  }
  // The delegate is moved out and the member cleared before the call, so it is answered once and
  // may itself register a new one.
  auto answer = std::move(agreementDelegate);
  agreementDelegate = nullptr;
  if (answer) answer(true);
}

void OneTimeMessageMenu::SaveMsgSeen() {
  engine::PlayerPrefs::SetInt(playerPrefsKey, 1);
  auto answer = std::move(agreementDelegate);
  agreementDelegate = nullptr;
  if (answer) answer(true);
  // Calls the base version on purpose: this class's Close would come back here when
  // saveSeenOnClose is set, without end.
  Menu::Close();
}

void OneTimeMessageMenu::Close() {
  Menu::Close();
  auto answer = std::move(agreementDelegate);
  agreementDelegate = nullptr;
  if (answer) answer(false);
  if (saveSeenOnClose) SaveMsgSeen();
}

OneTimeMessageMenu* OneTimeMessageMenu::UserPolicy() {
  engine::GameObject* g = engine::GameObject::FindWithTag(kUserPolicyTag);
  return g ? g->GetComponent<OneTimeMessageMenu>() : nullptr;
}

// ---------------------------------------------------------------- two-button message

void TitleMsgPopup::Start() {
  if (b_confirm)
    b_confirm->onClick->Add(
        this, [this] { OnClickConfirm(); }, "OnClickConfirm");
  if (b_cancel)
    b_cancel->onClick->Add(
        this, [this] { OnClickCancel(); }, "OnClickCancel");
}

void TitleMsgPopup::OnClickConfirm() {
  // The scene's event is raised before Close, so its listeners run ahead of the closing steps.
  _onClickConfirmEvent.Invoke();
  Close();
}

void TitleMsgPopup::OnClickCancel() {
  _onClickCancelEvent.Invoke();
  Close();
}

// ---------------------------------------------------------------- offer

void OfferPopup::Start() {
  for (auto& button : b_closeBtns)
    if (button)
      button->onClick->Add(
          this, [this] { Close(); }, "Close");
}

// ---------------------------------------------------------------- welcome

void WelcomePopup::Awake() {
  SetWelcomeDataParam();
}

void WelcomePopup::SetWelcomeDataParam() {
  // A missing key reads as 1, which means a first run. Otherwise the alpha set in the scene is
  // left as it is.
  if (p_welcome && engine::PlayerPrefs::GetInt(kIsFirstTimeKey, 1) != 0) p_welcome->alpha = 1;
}

void WelcomePopup::Start() {
  if (b_close)
    b_close->onClick->Add(
        this, [this] { Close(); }, "Close");
}

void WelcomePopup::Open() {
  if (p_welcome) p_welcome->alpha = 1;
}

void WelcomePopup::Close() {
  if (p_welcome) p_welcome->alpha = 0;
  // Written on closing and not on showing, so a session that ends with the panel still up shows it
  // again next time.
  engine::PlayerPrefs::SetInt(kIsFirstTimeKey, 0);
}

// ---------------------------------------------------------------- congratulation

void GameCongratsPopup::InitPopupData(const RewardsList& rewards) {
  // Slots under the grid start hidden, and FillSlots turns on those that have a reward.
  if (g_rewards)
    for (engine::Transform* child : g_rewards->transform().children())
      child->gameObject().SetActive(false);
  _rewards = rewards;
  // Removing the earlier listener first keeps a second call before the opening from filling the
  // slots twice.
  OnOpeningComplete.RemoveListenersOf(this);
  OnOpeningComplete.AddListener(this, &GameCongratsPopup::FillSlots, "FillSlots");
}

void GameCongratsPopup::FillSlots() {
  for (const auto& reward : _rewards) {
    if (!reward) continue;
    engine::GameObject* slot = nullptr;
    if (reward->Type == RewardType::stats) {
      auto stats = std::dynamic_pointer_cast<StatsEntity>(reward->Entity);
      // Among the stats, experience points alone have a slot; rewards of other kinds leave `slot`
      // null and are skipped. Two money rewards share the coins slot, and the later one updates it
      // last.
      if (stats && stats->StatsCategory == StatsCategory::expPoints) slot = goExpReward.get();
    } else if (reward->Type == RewardType::money) {
      slot = goCoinsReward.get();
    }
    if (!slot) continue;
    slot->SetActive(true);
    if (RewardsPopup::ItemUpdater.IsInstalled()) RewardsPopup::ItemUpdater(*slot, reward);
  }
  // Runs after the slots are switched on, so the layout can take them into account.
  if (ui::Grid* grid = g_rewards.get()) NGUIExtensions::RepositionAfterDelay(*grid, 0.1f);
}
