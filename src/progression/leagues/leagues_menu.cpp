/*
 * Drives the league screen, its energy counter and the energy recharge popup. Opening the screen
 * first asks the leagues manager for the ladder and the energy record, and the menu appears only
 * once both have arrived without an error. Drawing then combines that ladder with the local user's
 * statistics, while the energy counter also follows the manager's energy event and its own timer.
 * Server answers come back through callbacks that hold a weak-style reference to the screen and
 * test it before touching the screen. Starting a match and recharging go through the manager,
 * whereas the gift claim runs its server script directly.
 */
#include "progression/leagues/leagues_menu.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <string>

#include "account/bc_config.h"
#include "account/json_data_fetcher.h"
#include "account/local_user_loader.h"
#include "account/misc_data.h"
#include "account/statistics.h"
#include "account/user.h"
#include "engine/prefs.h"
#include "foundation/arabic_helper.h"
#include "foundation/home_menu.h"
#include "foundation/popups_manager.h"
#include "foundation/priority_menus_displayer.h"
#include "foundation/timer.h"
#include "progression/claim_effects/claim_effect_player.h"
#include "progression/leaderboards/leaderboards_menu.h"
#include "progression/leagues/leagues_manager.h"
#include "progression/reward.h"
#include "progression/reward_manager.h"
#include "services/braincloud/client.h"
#include "store/money_entity.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace Leagues::UI {

namespace {

void ShowError(const CustomDelegates::ErrorResult& error) {
  if (auto* popups = PopupsManager::Instance()) popups->ShowError(error);
}

// The localisation term is disabled before the text is set because these labels show computed
// text, not a looked-up key. A missing label is ignored, so callers need no check of their own.
void SetNumber(ui::Label* label, const std::string& text) {
  if (!label) return;
  ArabicHelper::DisableLocalizatioTerm(label);
  label->SetText(text);
}

// These names serve as sprite names and, in upper case, as the tail of a localisation key, so
// changing an enum's text also changes which art and wording are looked up.
std::string Name(LeagueRankType type) {
  return std::string(EnumToString(type));
}

}  // namespace

// ---- UI_Energy

void UI_Energy::UpdateData(const std::shared_ptr<EnergyData>& data) {
  // Without a record nothing is redrawn and no further refresh is scheduled.
  if (!data) return;
  if (l_currentEnergy) {
    ArabicHelper::DisableLocalizatioTerm(l_currentEnergy.get());
    SetTextWithCounterEffect(l_currentEnergy.get(), std::to_string(data->CurrentEnergyBalance));
  }
  SetNumber(l_maxEnergy.get(), "/" + std::to_string(data->EnergySettings.MaxEnergy));
  const TimeSpan span = data->CalcSpanTillNextEnergyCharge();
  if (energyTimer) energyTimer->StartCountingDown(span, 0);
  const double seconds = span.TotalSeconds();
  // UpdateEnergy ends in UpdateData, which schedules the next refresh, so the counter keeps itself
  // going from one energy point to the next. A span already past is raised to a delay of zero.
  Invoke("UpdateEnergy", seconds > 0 ? static_cast<float>(seconds) : 0.0f,
         [this] { UpdateEnergy(); });
}

void UI_Energy::UpdateEnergy() {
  auto* manager = LeaguesManager::Instance();
  if (!manager) return;
  manager->UpdateEnergy();
  UpdateData(manager->EnergyData);
}

// ---- EnergyRechargePopup

void EnergyRechargePopup::Awake() {
  Menu::Awake();
  if (rechargeButton)
    rechargeButton->onClick->Set([this] { OnClickedRecharge(); }, "OnClickedRecharge");
}

void EnergyRechargePopup::Open() {
  Menu::Open();
  // The price comes from the user's own copy of the energy record, not the manager's. With no user
  // or record, the label keeps its earlier text.
  const auto& me = LocalUserLoader::User;
  _energyData = me && me->MiscData ? me->MiscData->EnergyData : nullptr;
  if (_energyData && l_price) {
    const Cost cost = _energyData->CalcRechargeCost();
    SetNumber(l_price.get(), std::to_string(static_cast<int64_t>(cost.Money.Amount)) + " " +
                                 std::string(EnumToString(cost.Money.Currency)));
  }
}

void EnergyRechargePopup::OnClickedRecharge() {
  auto* manager = LeaguesManager::Instance();
  if (!manager || _recharging) return;
  _recharging = true;
  // The balance is noted before the request because the answer replaces the manager's record, and
  // the gain can then only be found by subtraction: 3 before and 10 after make 7 points fly.
  const int64_t before = manager->EnergyData ? manager->EnergyData->CurrentEnergyBalance : 0;
  engine::Ref<EnergyRechargePopup> self(this);
  manager->Req_RechargeEnergy([self, before](const CustomDelegates::ErrorResult& error,
                                             const std::shared_ptr<EnergyData>& data) {
    if (!self) return;
    // Cleared ahead of the error check, so a failed recharge can be tried again. Until the answer
    // arrives, further clicks are ignored.
    self->_recharging = false;
    self->Close();
    if (error) {
      ShowError(error);
      return;
    }
    self->_energyData = data;
    // The recharged points fly to the energy counter.
    const int64_t gained = data ? data->CurrentEnergyBalance - before : 0;
    // A balance that did not grow plays no effect.
    if (auto* effects = self->energyClaimEffectPlayer.get(); effects && gained > 0) {
      effects->RegisterClaimEffect(std::make_shared<Reward>(
          std::make_shared<MoneyEntity>(Currency::energy, double(gained))));
      effects->Play();
    }
  });
}

// ---- LeaguesMenu

void LeaguesMenu::Start() {
  Menu::Start();
  if (b_startGame) b_startGame->onClick->Set([this] { OnClickStartGame(); }, "OnClickStartGame");
  if (b_leaderboards)
    b_leaderboards->onClick->Set([this] { OnClickLeaderboards(); }, "OnClickLeaderboards");
  if (b_claimGift) b_claimGift->onClick->Set([this] { OnClickClaimGift(); }, "OnClickClaimGift");
  if (b_recharge)
    b_recharge->onClick->Set(
        [this] {
          if (energyRechargePopup) energyRechargePopup->Open();
        },
        "OpenEnergyRecharge");
  if (b_rankRewards)
    b_rankRewards->onClick->Set(
        [this] {
          if (rankRewardsMenu) rankRewardsMenu->Open();
        },
        "OpenRankRewards");
  // The listener is registered under this screen as owner, which is what lets OnDestroy remove it.
  // It captures a bare pointer, so it must not outlive the screen.
  if (auto* manager = LeaguesManager::Instance())
    manager->OnEnergyDataUpdated.AddListener(
        this,
        [this](const std::shared_ptr<EnergyData>& data) {
          if (enegry) enegry->UpdateData(data);
        },
        "UpdateEnergy");
}

void LeaguesMenu::OnDestroy() {
  if (auto* manager = LeaguesManager::Instance())
    manager->OnEnergyDataUpdated.RemoveListenersOf(this);
}

void LeaguesMenu::Open() {
  auto* manager = LeaguesManager::Instance();
  if (!manager || _loading) return;
  // Blocks a second request while one is under way; the answer clears it on success and failure
  // alike.
  _loading = true;
  engine::Ref<LeaguesMenu> self(this);
  manager->Req_LoadLeaguesData([self](const CustomDelegates::ErrorResult& error,
                                      const std::shared_ptr<Leagues::LeaguesData>& data,
                                      const std::shared_ptr<EnergyData>& energy) {
    if (!self) return;
    self->_loading = false;
    self->_loadFailed = static_cast<bool>(error);
    if (error) {
      // The screen stays closed; opening it again asks again.
      ShowError(error);
      return;
    }
    self->_leaguesData = data;
    self->_energyData = energy;
    // The qualified call runs the base opening. Calling the override here would start another load
    // instead of showing the screen.
    self->Menu::Open();
    self->UpdateUI();
  });
}

void LeaguesMenu::Close() {
  if (PriorityMenusDisplayer::Instance()) {
    // Registered before the base Close so the listener is in place even if closing completes at
    // once. The displayer is looked up again inside, as it may be gone by then.
    OnClosingComplete.AddListener(
        [] {
          if (auto* d = PriorityMenusDisplayer::Instance()) d->ForceRefetch();
        },
        "ForceRefetch");
  }
  Menu::Close();
}

// December rolls over to January of the next year. Part days are dropped: from 30 December 12:00
// to 1 January is 1.5 days, which gives 1, and the last day of a month gives 0.
int32_t LeaguesMenu::DaysLeftInPeriod(DateTime now) {
  int year = now.Year();
  int month = now.Month() + 1;
  if (month > 12) {
    month = 1;
    ++year;
  }
  const DateTime end(year, month, 1, 0, 0, 0, 0, DateTimeKind::Utc);
  return static_cast<int32_t>((end - now).TotalDays());
}

void LeaguesMenu::UpdateUI() {
  const auto& me = LocalUserLoader::User;
  // Rank and points come from the user's statistics and the thresholds from the ladder, so the
  // screen is left as it was if either is absent.
  if (!me || !me->Stats || !_leaguesData) return;
  const Statistics& stats = *me->Stats;
  const LeagueRankType cur = stats.CurrentLeagueRank();
  const int32_t points = stats.RankPoints;
  // Capped at 5, so a rank numbered 5 is its own next rank and the cast never goes beyond that
  // number.
  const auto next = static_cast<LeagueRankType>(std::min(5, static_cast<int32_t>(cur) + 1));
  if (s_playerRank) s_playerRank->spriteName = Name(cur);
  if (s_toRankSmall) s_toRankSmall->spriteName = Name(next);
  if (s_fromRankSmall)
    s_fromRankSmall->spriteName =
        next == LeagueRankType::champions ? Name(LeagueRankType::champions) : Name(cur);
  SetNumber(l_currentRankPoints.get(), std::to_string(points));
  const LeagueRank* nextRank = _leaguesData->RankOf(next);
  // The target is the first point of the next rank's range; a rank missing from the ladder shows
  // as "/0".
  SetNumber(l_nextRankPoints.get(),
            "/" + std::to_string(nextRank ? nextRank->RankPointsRange.start : 0));
  if (pb_rankProgress) {
    // The bar stays full for champions, who have no higher rank to fill it towards.
    float progress = 1;
    if (cur != LeagueRankType::champions) {
      const LeagueRank* rank = _leaguesData->RankOf(cur);
      const int64_t width = rank ? rank->RankPointsRange.length : 0;
      // Progress is measured within the current rank's range. With 150 points in a range starting
      // at 100 with length 200, it is 50 / 200 = 0.25. A missing rank has width 0, so this test
      // also guards the pointer and the division.
      progress =
          width > 0 ? float(double(points - rank->RankPointsRange.start) / double(width)) : 0;
    }
    // Points outside the rank's range would give a value below 0 or above 1.
    pb_rankProgress->SetValue(std::clamp(progress, 0.0f, 1.0f));
  }
  std::string upper = Name(cur);
  // The character goes through unsigned char because toupper is undefined for negative values
  // other than EOF.
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (l_playerRank) ArabicHelper::AssignKeyToLabel(l_playerRank.get(), "MM_RANK_" + upper);
  SetNumber(l_numberOfGames.get(), std::to_string(stats.LeaguesGames));
  if (l_endsIn)
    ArabicHelper::AssignKeyToLabel(l_endsIn.get(), "MM_LEAGUE_EXPIRES_IN_DAYS",
                                   {std::to_string(DaysLeftInPeriod(DateTime::UtcNow()))});
  // The gift is offered only in bronze, after exactly one league game, and while the local claimed
  // flag is unset.
  if (goClaimGift)
    goClaimGift->SetActive(
        cur == LeagueRankType::bronze && stats.LeaguesGames == 1 &&
        engine::PlayerPrefs::GetInt(LocalUserLoader::kClaimedLeaguesGiftKey, 0) == 0);
  if (enegry && _energyData) enegry->UpdateData(_energyData);
}

void LeaguesMenu::OnClickStartGame() {
  if (auto* manager = LeaguesManager::Instance())
    manager->RequestPlayGame([](const CustomDelegates::ErrorResult& error) {
      if (error) ShowError(error);
    });
}

void LeaguesMenu::OnClickLeaderboards() {
  Close();
  // The leaderboards open half a second after this screen is told to close.
  Invoke("DelayedOpenLeaderboards", 0.5f, [this] { DelayedOpenLeaderboards(); });
}

void LeaguesMenu::DelayedOpenLeaderboards() {
  auto* layer = StaticLayerMenu::Current();
  if (!layer || !layer->leaderboardsMainMenu) return;
  Menu* board = layer->leaderboardsMainMenu.get();
  // The category is set before the board opens. A board of another type still opens, just without
  // a chosen category.
  if (auto* menu = dynamic_cast<Leaderboards::UI::LeaderboardsMainMenu*>(board))
    menu->lastOpenedCategory = Leaderboards::LeaderboardCategory::highestRankPoints;
  engine::Ref<LeaguesMenu> self(this);
  // The listener needs its own token, which exists only after AddListener returns, so both share
  // it through a pointer. Removing itself makes the return to leagues happen once, not on later
  // closings of the board.
  auto token = std::make_shared<engine::ListenerToken>();
  *token = board->OnClosingComplete.AddListener(
      [self, board, token] {
        board->OnClosingComplete.RemoveListener(*token);
        if (self) self->Open();
      },
      "BackToLeagues");
  board->Open();
}

void LeaguesMenu::OnClickClaimGift() {
  auto bc = BrainCloud::BCConfig::AppClient();
  if (!bc) return;
  engine::Ref<LeaguesMenu> self(this);
  bc->scripts().Run(kClaimGiftScript, Json::object(), [self](const std::string& answer) {
    // Parsing with exceptions off turns a malformed answer into a non-object, which falls through
    // to an empty response.
    Json parsed = Json::parse(answer, nullptr, false);
    Json result = parsed.is_object() && parsed.contains("data") && parsed["data"].is_object()
                      ? parsed["data"].value("response", Json::object())
                      : Json::object();
    RewardsList rewards = JSONDataFetcher::CreateRewardsList(result, "rewards");
    // Asked for once: the offer goes whether or not the server granted anything.
    engine::PlayerPrefs::SetInt(LocalUserLoader::kClaimedLeaguesGiftKey, 1);
    // Checked after the flag is stored, so the claim is remembered even if the screen was
    // destroyed while waiting.
    if (!self) return;
    if (rewards.empty()) {
      // Redrawing hides the claim button, since the flag is now set.
      self->UpdateUI();
      return;
    }
    if (auto* popups = PopupsManager::Instance())
      popups->ShowCongrats(RewardsCongratsType::SmallCongrats, rewards, [self, rewards] {
        // The icons set off before the grant, so the counters count up as they land.
        if (self)
          if (auto* effects = self->giftClaimEffectPlayer.get()) {
            for (const auto& reward : rewards) effects->RegisterClaimEffect(reward);
            effects->Play();
          }
        // The grant does not depend on the screen: it runs even if the screen was destroyed while
        // the congratulations were showing.
        RewardManager::Reward(rewards, nullptr);
        if (self) self->UpdateUI();
      });
    // Raised right after the popup is requested, without waiting for its callback, and only when
    // rewards came back.
    if (auto* manager = LeaguesManager::Instance()) manager->OnClaimedFirstGamePrize.Invoke();
  });
}

}  // namespace Leagues::UI
