/*
 * Implements the testers' tools: a menu that keeps its switches in the preferences, and components
 * that simulate a finished game, open the simulators' scene and log what the user owns. Load and
 * the menu share the same preference keys, with flags stored as 1 or 0, so what SaveOptions writes
 * is what a later Load reads. The end-game simulator turns a game type and a result into a JSON
 * request, runs a back-end script with it and logs what the answer reports.
 */
#include "extras/dev_options_menu.h"

#include <cctype>
#include <cmath>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "account/inventory.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "account/wallet.h"
#include "data/match_enums.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "services/braincloud/client.h"
#include "services/json.h"
#include "services/locator.h"
#include "ui/controls.h"

namespace Testing {

namespace {
// Only a stored 1 counts as on; a missing key or another number reads as off.
bool Flag(const char* key) {
  return engine::PlayerPrefs::GetInt(key, 0) == 1;
}
// A toggle that is not assigned leaves the stored value as it was.
void SetFlag(const char* key, const engine::Ref<ui::Toggle>& toggle) {
  if (toggle) engine::PlayerPrefs::SetInt(key, toggle->value() ? 1 : 0);
}
void ShowFlag(const char* key, const engine::Ref<ui::Toggle>& toggle) {
  if (toggle) toggle->Set(Flag(key), false);
}
// %g keeps six significant digits and drops trailing zeros: 2.50 gives "2.5", while 1234567 gives
// "1.23457e+06".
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
  // A deck stored as an empty text also falls back to the default, so callers of Load never get an
  // empty name.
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

std::optional<std::string> EndGameSimulator::RequestFor(const std::string& gameType,
                                                        bool hasWonGame) {
  // A member name or any number, as the enumeration's parser takes them.
  bool number = !gameType.empty();
  // A minus sign counts only in front: "12" and "-3" are numbers, "1-2" is not. The empty text and
  // a lone "-" are ruled out separately, as this loop finds no fault with them.
  for (size_t i = 0; i < gameType.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(gameType[i])) && !(i == 0 && gameType[i] == '-'))
      number = false;
  if (gameType == "-") number = false;
  if (!number && !EnumParse<GameType>(gameType)) return std::nullopt;
  std::string members = RequestInputFormat;
  // A win for "3" gives {"gameType":"3","hasWonGame":1}. The outer braces are added at the end,
  // since RequestInputFormat holds only the members. It must keep both placeholders: replace
  // throws when the position passed to it is the "not found" value of find.
  members.replace(members.find("{0}"), 3, gameType);
  members.replace(members.find("{1}"), 3, hasWonGame ? "1" : "0");
  return "{" + members + "}";
}

void EndGameSimulator::SimulateWin(const std::string& gameType) {
  Simulate(gameType, true);
}

void EndGameSimulator::SimulateLose(const std::string& gameType) {
  Simulate(gameType, false);
}

void EndGameSimulator::Simulate(const std::string& gameType, bool hasWonGame) {
  const std::optional<std::string> request = RequestFor(gameType, hasWonGame);
  if (!request) {
    engine::Debug::LogError("Error parsing the game type from the button onclick event");
    return;
  }
  auto bc = services::Locator::Find<BrainCloud::Client>();
  if (!bc) {
    engine::Debug::LogError("EndGameSimulator: no back-end client");
    return;
  }
  bc->scripts().Run(
      BCScriptPath, BrainCloud::JsonText(*request),
      [](const std::string& json) {
        // With exceptions turned off, malformed text parses to a discarded value. That is not an
        // object, so `response` stays null and the handler returns below.
        const Json answer = Json::parse(json, nullptr, false);
        const Json* response = nullptr;
        if (answer.is_object() && answer.contains("data") && answer["data"].is_object() &&
            answer["data"].contains("response"))
          response = &answer["data"]["response"];
        if (!response || !response->is_object()) return;
        // value() throws on anything but an object, which is why `response` is checked first.
        // Without the member, the empty object used instead has no "data", so the experience log
        // is skipped and the level-up check still runs.
        const Json xp = response->value("incrementExperiencePoints", Json::object());
        if (xp.is_object() && xp.contains("data") && xp["data"].is_object()) {
          // value() returns a new object here, and binding it to a const reference keeps it alive
          // to the end of the block.
          const Json& points = xp["data"].value("experiencePoints", Json());
          if (points.is_number())
            engine::Debug::Log("new xp = " + std::to_string(points.get<int64_t>()));
        }
        if (response->contains("levelUpData")) engine::Debug::Log("new level up");
      },
      [](int /*status*/, int reasonCode, const std::string& /*error*/) {
        engine::Debug::LogError("Error in running script testing/SimulateEndGame: " +
                                std::to_string(reasonCode));
      });
}

void TestingSimulatorsOpener::OpenScene() {
  // Checked first, so a build without the scene logs an error and stays where it is.
  if (!engine::SceneManager::HasScene(kScene)) {
    engine::Debug::LogError(std::string("The scene ") + kScene + " is not in this build");
    return;
  }
  engine::SceneManager::LoadScene(kScene);
}

void RewardPlayerSimulator::RewardVgood() {
  const auto& user = LocalUserLoader::User;
  // With no signed-in user, or a user without an inventory, the count is 0 and the "no items" line
  // is logged.
  const int32_t owned = user && user->Inventory ? user->Inventory->GetOwnedQuantity(VGoodID) : 0;
  if (owned <= 0)
    engine::Debug::Log("Player has no items of id: " + VGoodID + " yet");
  else
    engine::Debug::Log("Player had: " + std::to_string(owned) + " of item : " + VGoodID);
}

void RewardPlayerSimulator::RewardMoney() {
  const auto& user = LocalUserLoader::User;
  // A missing user or wallet counts as an amount of 0, which is still logged.
  const double amount =
      user && user->Wallet ? user->Wallet->GetOwnedMoneyOfCurrency(Money.Currency) : 0;
  const std::string currency(EnumToString(Money.Currency));
  engine::Debug::Log("Player had: " + Amount(amount) + " of currency : " + currency);
  engine::Debug::Log("Player now has: " + Amount(amount) + " of currency : " + currency);
}

}  // namespace Testing
