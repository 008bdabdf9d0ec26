/*
 * Compares the local user's experience with a cubic level curve and pays for the levels gained.
 * Experience updates raise the user's level at once, while payment waits for the home menu to open
 * and find latestLevel behind the user's level. If the level rewards are not cached yet, they are
 * requested first, and the answer resumes the pending level-up. latestLevel marks how far payment
 * has come, so it has to move only after the rewards between it and the new level were collected.
 */
#include "progression/experience/experience_manager.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "account/bc_config.h"
#include "account/local_user_loader.h"
#include "account/statistics.h"
#include "account/user.h"
#include "account/wallet.h"
#include "data/enum_names.h"
#include "engine/log.h"
#include "foundation/general_events_holder.h"
#include "foundation/popups_manager.h"
#include "progression/reward.h"
#include "progression/reward_manager.h"
#include "services/braincloud/client.h"
#include "store/money_entity.h"

namespace {

// The highest level the formula is asked for: its experience still fits 32 bits.
constexpr int32_t kMaxLevel = 1500;

}  // namespace

// Level 1 gives (0.4 + 0.8 + 10) / 2 = 5.6, so 6; level 2 gives 13.2, so 13; level 10 gives 290.
// Levels above kMaxLevel return the same value as kMaxLevel.
int32_t ExperienceManager::ExpNeededForLevel(int32_t level) {
  if (level <= 0) return 0;
  if (level > kMaxLevel) level = kMaxLevel;
  // In single precision, step by step, as the level bars draw it.
  const float x = static_cast<float>(level);
  const float p = std::pow(x, 3.0f);
  const float a = p * 0.4f;
  const float b = (x * x) * 0.8f;
  const float c = static_cast<float>(10 * level);
  const float s = (a + b) + c;
  const float h = s * 0.5f;
  return static_cast<int32_t>(std::nearbyint(static_cast<double>(h)));
}

void ExperienceManager::Start() {
  LocalUserLoader::OnExpUpdated.AddListener(this, &ExperienceManager::UpdateLocalUserLevel,
                                            "UpdateLocalUserLevel");
  // A new sign-in may bring another user, whose level must not be compared with the previous
  // one's. The next home menu opening then just records the level.
  LocalUserLoader::OnAuthenticated.AddListener(
      this, [this] { latestLevel = -1; }, "ResetLatestLevel");
  if (auto* events = GeneralEventsHolder::Instance())
    events->OnHomeMenuOpened.AddListener(this, &ExperienceManager::OnHomeMenuOpened,
                                         "OnHomeMenuOpened");
}

void ExperienceManager::OnDestroy() {
  LocalUserLoader::OnExpUpdated.RemoveListenersOf(this);
  LocalUserLoader::OnAuthenticated.RemoveListenersOf(this);
  if (auto* events = GeneralEventsHolder::Instance())
    events->OnHomeMenuOpened.RemoveListenersOf(this);
}

void ExperienceManager::UpdateLocalUserLevel() {
  const auto& user = LocalUserLoader::User;
  if (!user || !user->Stats) return;
  int32_t level = std::max<int32_t>(user->Level, 0);
  const int32_t exp = user->Stats->ExpPoints;
  static const CurrencyMoneyMap kNoWallet;
  // With level 1 and 13 experience, level 2 needs 13 and is reached, level 3 needs 24 and ends the
  // loop. The kMaxLevel bound is required because the formula stops growing there, so very high
  // experience would otherwise keep the loop running forever.
  while (level < kMaxLevel && exp >= ExpNeededForLevel(level + 1)) {
    ++level;
    // Listeners run before user->Level is written, so they must take the new level from the
    // argument.
    OnPlayerLeveledUp.Invoke(level, user->Wallet ? user->Wallet->OwnedMoney : kNoWallet);
  }
  if (level > user->Level) user->Level = level;
}

bool ExperienceManager::CheckUserLeveledUp(int32_t currLevel) const {
  // Without the -1 test, the first home menu opening after a sign-in would count every level the
  // user already had as newly gained.
  return latestLevel != -1 && latestLevel < currLevel;
}

void ExperienceManager::OnHomeMenuOpened() {
  const auto& user = LocalUserLoader::User;
  if (!user) return;
  if (CheckUserLeveledUp(user->Level))
    ProcessPlayerLevelUp();
  else
    latestLevel = user->Level;
}

void ExperienceManager::ProcessPlayerLevelUp() {
  // Returning here leaves latestLevel unchanged, so the level-up stays pending until the answer
  // arrives or the home menu opens again.
  if (!levelsDataCache) {
    RequestLevelsMetaData();
    return;
  }
  // ShowPlayerLevelUp reads latestLevel as the start of its range; updating it first would leave
  // that range empty.
  ShowPlayerLevelUp();
  UpdateLatestLevel();
}

void ExperienceManager::RequestLevelsMetaData() {
  if (_requesting) return;
  auto bc = BrainCloud::BCConfig::AppClient();
  if (!bc) {
    engine::Debug::LogWarning("ExperienceManager: no client of the newer back end");
    return;
  }
  _requesting = true;
  engine::Ref<ExperienceManager> self(this);
  bc->gamification().ReadXpLevelsMetaData(
      [self](const std::string& response) {
        ExperienceManager* m = self.get();
        if (!m) return;
        m->_requesting = false;
        m->UpdateExpLevelsCache(response);
        // A level-up may have been shown meanwhile; only one still pending is shown.
        const auto& user = LocalUserLoader::User;
        if (m->levelsDataCache && user && m->CheckUserLeveledUp(user->Level))
          m->ProcessPlayerLevelUp();
      },
      [self](int status, int reasonCode, const std::string& error) {
        // Clearing the flag lets a later home menu opening try the request again.
        if (ExperienceManager* m = self.get()) m->_requesting = false;
        engine::Debug::LogError("Failed | " + std::to_string(status) + "  " +
                                std::to_string(reasonCode) + "  " + error);
      });
}

void ExperienceManager::UpdateExpLevelsCache(const std::string& json) {
  if (levelsDataCache) return;
  // With exceptions turned off, malformed text yields a discarded value that is not an object, so
  // it ends in the error below and the cache stays empty.
  const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
  const nlohmann::json* levels = nullptr;
  if (parsed.is_object() && parsed.contains("data") && parsed["data"].is_object() &&
      parsed["data"].contains("xp_levels") && parsed["data"]["xp_levels"].is_array())
    levels = &parsed["data"]["xp_levels"];
  if (!levels) {
    engine::Debug::LogError("ExperienceManager: the levels metadata has no \"xp_levels\" list");
    return;
  }
  std::vector<RewardsList> cache;
  for (const auto& element : *levels) {
    RewardsList rewards;
    const nlohmann::json* currencies = nullptr;
    if (element.is_object() && element.contains("reward") && element["reward"].is_object() &&
        element["reward"].contains("currency") && element["reward"]["currency"].is_object())
      currencies = &element["reward"]["currency"];
    if (currencies) {
      for (auto it = currencies->begin(); it != currencies->end(); ++it) {
        if (!it.value().is_number_integer()) continue;
        const int64_t amount = it.value().get<int64_t>();
        // An amount outside 32 bits or below 0 pays nothing.
        if (amount <= 0 || amount > INT32_MAX) continue;
        // An unknown currency name is stored as none and left out later, when the rewards are
        // collected.
        const Currency currency = EnumParse<Currency>(it.key()).value_or(Currency::none);
        rewards.push_back(
            std::make_shared<Reward>(std::make_shared<MoneyEntity>(currency, double(amount))));
      }
    }
    // An entry is added even for an element without a usable reward; skipping it would shift every
    // later level's rewards by one.
    cache.push_back(std::move(rewards));
  }
  levelsDataCache = std::move(cache);
}

void ExperienceManager::ShowPlayerLevelUp() {
  const auto& user = LocalUserLoader::User;
  if (!user || !levelsDataCache) return;
  const int32_t newLevel = user->Level;
  RewardsList collected;
  // Levels the metadata does not list pay nothing.
  const auto listed = static_cast<int32_t>(levelsDataCache->size());
  // Going from level 2 to level 4 reads entries 2 and 3, which hold the rewards of levels 3 and 4.
  for (int32_t i = std::max<int32_t>(latestLevel, 0); i < newLevel && i < listed; ++i) {
    for (const auto& reward : (*levelsDataCache)[size_t(i)]) {
      auto* money = dynamic_cast<MoneyEntity*>(reward->Entity.get());
      // A currency this client does not know is neither granted nor shown.
      if (!money || money->Currency == Currency::none) continue;
      std::shared_ptr<Reward> same;
      // The static cast relies on collected receiving nothing but MoneyEntity rewards below.
      for (const auto& c : collected)
        if (static_cast<MoneyEntity*>(c->Entity.get())->Currency == money->Currency) same = c;
      // Amounts of one currency are summed into a new Reward, so 100 and 150 become a single 250.
      // Adding to the cached reward instead would change what that level pays next time.
      if (same)
        same->Entity->Amount += money->Amount;
      else
        collected.push_back(std::make_shared<Reward>(
            std::make_shared<MoneyEntity>(money->Currency, money->Amount)));
    }
  }
  RewardManager::Reward(collected, nullptr);
  if (auto* popups = PopupsManager::Instance())
    popups->ShowLevelUp(
        latestLevel, newLevel, collected, [] {}, 0);
}

void ExperienceManager::UpdateLatestLevel() {
  if (const auto& user = LocalUserLoader::User) latestLevel = user->Level;
}
