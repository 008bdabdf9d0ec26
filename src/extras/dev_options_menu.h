#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "foundation/menu.h"
#include "store/money_entity.h"
#include "ui/callback_list.h"

namespace ui {
class Toggle;
}

namespace Testing {

// The testers' switches, as stored in the preferences.
struct DevOptions {
  bool ForceAhwa = false;
  std::string GameDeckName = "Default";
  bool FastAIPlay = false;
  bool FastForcePlay = false;
  bool DisableAfkKick = false;
  bool TestGameRewards = false;
};

// A pop-up list of texts with the one chosen.
class PopupList : public engine::Component {
 public:
  std::vector<std::string> items;
  std::string value;
  ui::Callbacks onChange = ui::MakeCallbacks();

  // Chooses a value; with `notify` the change callbacks run.
  void Set(const std::string& v, bool notify = true);
};

// The developer-options menu: its switches are stored in the preferences and sent with a
// tester's match requests.
class DevOptionsMenu : public Menu {
 public:
  static constexpr const char* kAhwaKey = "DevOptions_ahwa";
  static constexpr const char* kDeckKey = "DevOptions_deck";
  static constexpr const char* kFastAIPlayKey = "DevOptions_fastAIPlay";
  static constexpr const char* kFastForcePlayKey = "DevOptions_fastForcePlay";
  static constexpr const char* kDisableAfkKickKey = "DevOptions_disableAfkKick";
  static constexpr const char* kTestGameRewardsKey = "DevOptions_testGameRewards";
  static constexpr const char* kDefaultDeck = "Default";

  engine::Ref<ui::Toggle> tog_ahwa;
  engine::Ref<PopupList> deckList;
  engine::Ref<ui::Toggle> tog_fastAIPlay;
  engine::Ref<ui::Toggle> tog_fastForcePlay;
  engine::Ref<ui::Toggle> tog_disableAfkKick;
  engine::Ref<ui::Toggle> tog_testGameRewards;
  std::string deckSelection;

  static DevOptions Load();

  void Start() override;
  void Open() override;
  void SaveOptions();
  void SaveDeckSelection();
};

// Asks the back end to apply the result of a won or lost game without playing it; the app
// learns the new values at its next data reload.
class EndGameSimulator : public engine::Component {
 public:
  static constexpr const char* RequestInputFormat = "\"gameType\":\"{0}\",\"hasWonGame\":{1}";
  static constexpr const char* BCScriptPath = "root/testing/SimulateEndGame";

  void SimulateWin(const std::string& gameType);
  void SimulateLose(const std::string& gameType);
  // The script's arguments; nothing when the text names no game type.
  static std::optional<std::string> RequestFor(const std::string& gameType, bool hasWonGame);

 private:
  void Simulate(const std::string& gameType, bool hasWonGame);
};

// Opens the scene that holds the simulators.
class TestingSimulatorsOpener : public engine::Component {
 public:
  static constexpr const char* kScene = "TestingSimulators";
  void OpenScene();
};

// Reports what the signed-in user holds of a good and of a currency (it grants nothing).
class RewardPlayerSimulator : public engine::Component {
 public:
  std::string VGoodID;
  int VGoodQuantity = 0;
  MoneyEntity Money;

  void RewardVgood();
  void RewardMoney();
};

}  // namespace Testing
