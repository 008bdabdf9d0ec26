#include "extras/dev_options_menu.h"

#include <cmath>
#include <cstdio>

#include "backend/inventory.h"
#include "backend/local_user_loader.h"
#include "backend/user.h"
#include "backend/wallet.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "ui/controls.h"

namespace Testing {

namespace {
bool Flag(const char* key) {
  return engine::PlayerPrefs::GetInt(key, 0) == 1;
}
void SetFlag(const char* key, const engine::Ref<ui::Toggle>& toggle) {
  if (toggle) engine::PlayerPrefs::SetInt(key, toggle->value() ? 1 : 0);
}
void ShowFlag(const char* key, const engine::Ref<ui::Toggle>& toggle) {
  if (toggle) toggle->Set(Flag(key), false);
}
std::string Amount(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}
}  // namespace

void PopupList::Set(const std::string& v, bool notify) {
  value = v;
  if (notify) onChange->Execute();
}

DevOptions DevOptionsMenu::Load() {
  DevOptions options;
  options.ForceAhwa = Flag(kAhwaKey);
  options.GameDeckName = engine::PlayerPrefs::GetString(kDeckKey, kDefaultDeck);
  if (options.GameDeckName.empty()) options.GameDeckName = kDefaultDeck;
  options.FastAIPlay = Flag(kFastAIPlayKey);
  options.FastForcePlay = Flag(kFastForcePlayKey);
  options.DisableAfkKick = Flag(kDisableAfkKickKey);
  options.TestGameRewards = Flag(kTestGameRewardsKey);
  return options;
}

void DevOptionsMenu::Start() {
  if (deckList)
    deckList->onChange->Add(
        this, [this] { SaveDeckSelection(); }, "SaveDeckSelection");
}

void DevOptionsMenu::Open() {
  Menu::Open();
  ShowFlag(kAhwaKey, tog_ahwa);
  ShowFlag(kFastAIPlayKey, tog_fastAIPlay);
  ShowFlag(kFastForcePlayKey, tog_fastForcePlay);
  ShowFlag(kDisableAfkKickKey, tog_disableAfkKick);
  ShowFlag(kTestGameRewardsKey, tog_testGameRewards);
  if (deckList) deckList->Set(engine::PlayerPrefs::GetString(kDeckKey, kDefaultDeck), false);
}

void DevOptionsMenu::SaveDeckSelection() {
  if (deckList) deckSelection = deckList->value;
}

void DevOptionsMenu::SaveOptions() {
  SetFlag(kAhwaKey, tog_ahwa);
  SetFlag(kFastAIPlayKey, tog_fastAIPlay);
  SetFlag(kFastForcePlayKey, tog_fastForcePlay);
  SetFlag(kDisableAfkKickKey, tog_disableAfkKick);
  SetFlag(kTestGameRewardsKey, tog_testGameRewards);
  engine::PlayerPrefs::SetString(kDeckKey, deckSelection);
}

void TestingSimulatorsOpener::OpenScene() {
  if (!engine::SceneManager::HasScene(kScene)) {
    engine::Debug::LogError(std::string("The scene ") + kScene + " is not in this build");
    return;
  }
  engine::SceneManager::LoadScene(kScene);
}

void RewardPlayerSimulator::RewardVgood() {
  const auto& user = LocalUserLoader::User;
  const int32_t owned = user && user->Inventory ? user->Inventory->GetOwnedQuantity(VGoodID) : 0;
  if (owned <= 0)
    engine::Debug::Log("Player has no items of id: " + VGoodID + " yet");
  else
    engine::Debug::Log("Player had: " + std::to_string(owned) + " of item : " + VGoodID);
}

void RewardPlayerSimulator::RewardMoney() {
  const auto& user = LocalUserLoader::User;
  const double amount =
      user && user->Wallet ? user->Wallet->GetOwnedMoneyOfCurrency(Money.Currency) : 0;
  const std::string currency(EnumToString(Money.Currency));
  engine::Debug::Log("Player had: " + Amount(amount) + " of currency : " + currency);
  engine::Debug::Log("Player now has: " + Amount(amount) + " of currency : " + currency);
}

}  // namespace Testing
