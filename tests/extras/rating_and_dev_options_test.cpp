/*
 * Drives the rating popup, its feedback form, the developer options menu and the end-of-game
 * simulator as live scene objects, with the content store and the back end replaced by fakes. The
 * fixture loads a scene with the shared menus and adds a popups manager that knows the loading and
 * message popups. A test then taps or calls a menu, steps frames or time so that deferred work can
 * run, and checks open flags, stored preferences, message terms or the requests the fake recorded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/scenes/scenes.h"
#include "app/templates/templates.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "extras/dev_options_menu.h"
#include "extras/rate_us_popup.h"
#include "foundation/loading_popup.h"
#include "foundation/menus_ref_cache.h"
#include "foundation/message_popup.h"
#include "foundation/popups_manager.h"
#include "services/braincloud/client.h"
#include "services/locator.h"
#include "support/engine_fixture.h"
#include "support/fake_braincloud.h"
#include "support/fake_content_store.h"
#include "ui/controls.h"
#include "ui/input.h"

namespace {

using engine::GameObject;

class ExtrasTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    // Popups are reached through asset references, so the content store and the templates are put
    // in place before the objects that refer to them are built.
    services::Locator::Set<services::IContentStore>(
        std::make_shared<testing_support::FakeContentStore>());
    app::templates::RegisterAll();
    engine::SceneManager::RegisterScene("LoadingScene", 1, [] {
      app::scenes::AddSharedMenus(app::scenes::AddUIRoot());
      GameObject::Create("MenusRefCache")->AddComponent<MenusRefCache>();
    });
    engine::SceneManager::LoadScene("LoadingScene");
    Build([] {
      auto* popups = GameObject::Create("PopupsManager")->AddComponent<PopupsManager>();
      // Just these two popup types get an entry, so a test that raises another type has to add it
      // here.
      for (PopupType type : {PopupType::Loading, PopupType::Message}) {
        PopupsManager::PopupUIData data;
        data.Type = type;
        data._popupAssetRef = services::AssetReference(app::templates::PopupKey(type));
        popups->_popupsUIData.push_back(data);
      }
    });
    rateUs = MenusRefCache::GetMenu<RateUsPopup>();
    feedback = MenusRefCache::GetMenu<RatingFeedbackPopup>();
    Frames(1);
  }
  std::vector<bool> Stars() const {
    std::vector<bool> on;
    for (auto& s : rateUs->tog_stars) on.push_back(s->value());
    return on;
  }
  // Returns null until a message popup exists, so a test asserts on it once before reading its
  // label.
  MessagePopup* Message() const { return engine::FindObjectOfType<MessagePopup>(); }

  RateUsPopup* rateUs = nullptr;
  RatingFeedbackPopup* feedback = nullptr;
};

TEST_F(ExtrasTest, StarsUpToThePressedOneAreOnAndFewerThanFiveAskForFeedback) {
  ASSERT_NE(rateUs, nullptr);
  rateUs->Open();
  Frames(1);
  // Index 2 is the third star: toggles 0 to 2 come on, 3 and 4 stay off, and the count is 3, which
  // is below five and so leads to the feedback form.
  ui::Tap(rateUs->tog_stars[2].get());
  Frames(2);
  EXPECT_EQ(Stars(), (std::vector<bool>{true, true, true, false, false}));
  EXPECT_EQ(rateUs->_starsCount, 3);
  ui::Tap(rateUs->b_submit.get());
  Frames(3);
  EXPECT_TRUE(feedback->IsOpen);
  EXPECT_FALSE(rateUs->IsOpen);
  // Submitting a rating sets the same preference as the "don't ask again" toggle, which is why the
  // Open below has no effect.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("rating_dontAskAgain"), 1);
  rateUs->Open();  // never asked again
  Frames(2);
  EXPECT_FALSE(rateUs->IsOpen);
}

TEST_F(ExtrasTest, LaterAsksAgainUnlessToldNotTo) {
  // The order matters: the first pass stores 0, so the popup can open again for the second pass.
  // With true first, the second Open would be refused.
  for (bool dontAsk : {false, true}) {
    SCOPED_TRACE(dontAsk);
    rateUs->Open();
    Frames(1);
    ASSERT_TRUE(rateUs->IsOpen);
    rateUs->tog_dontAskAgain->Set(dontAsk);
    ui::Tap(rateUs->b_later.get());
    Frames(3);
    EXPECT_FALSE(rateUs->IsOpen);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("rating_dontAskAgain"), dontAsk ? 1 : 0);
  }
  rateUs->OpenAfter(2);
  // Three seconds run past the delay of two, so the popup is closed because of the stored
  // preference and not because its time has yet to come.
  Advance(3);
  EXPECT_FALSE(rateUs->IsOpen);
}

TEST_F(ExtrasTest, FeedbackIsSentAsAReportAndKeptWhenItFails) {
  std::vector<std::pair<int32_t, std::string>> reports;
  bool fail = true;
  // The handler refers to the two locals above, so changing fail alters the next answer without
  // installing it again. It answers before it returns, which lets the test count reports straight
  // after SendFeedBack.
  RatingFeedbackPopup::SubmitUserReport.Install(
      [&](int32_t type, const std::string& content, CustomDelegates::DefaultErrorDelegate del) {
        reports.emplace_back(type, content);
        if (fail)
          del(Error(ErrorType::BrainCloud, "ERR_40001"));
        else
          del(std::nullopt);
      });
  feedback->Open();
  // Empty input stops before the handler: the user gets a message and no report is recorded.
  feedback->SendFeedBack();  // nothing typed
  Frames(3);
  ASSERT_NE(Message(), nullptr);
  EXPECT_EQ(Message()->l_content->term, "MSG_ENTER_MORE_DETAILS_CONTACT_US");
  EXPECT_TRUE(reports.empty());

  feedback->tf_issueInput->Insert("cards freeze");
  feedback->SendFeedBack();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].first, 0);
  EXPECT_EQ(reports[0].second, "MSG_SUBJECT: RATING_FEEDBACK MSG_CONTENT: cards freeze");
  // The report is recorded at once, but the message about its result is checked only after this
  // time has run.
  Advance(1.5);
  EXPECT_EQ(Message()->l_content->term, "MSG_MESSAGE_IS_NOT_SENT_TRY_AGAIN");
  EXPECT_EQ(feedback->tf_issueInput->value(), "cards freeze");  // kept for a retry

  fail = false;
  // Nothing is typed again: the text kept from the failed attempt is what gets sent, and success
  // is what clears the field and closes the form.
  feedback->SendFeedBack();
  Advance(1.5);
  EXPECT_EQ(Message()->l_content->term, "MSG_THANKS_FOR_SENDING_FEEDBACK");
  EXPECT_EQ(feedback->tf_issueInput->value(), "");
  EXPECT_FALSE(feedback->IsOpen);
  auto* loading = engine::FindObjectOfType<LoadingPopup>();
  ASSERT_NE(loading, nullptr);
  EXPECT_FALSE(loading->IsOpen);  // closed when the report was answered
}

TEST_F(ExtrasTest, DeveloperOptionsAreStoredAndReadBack) {
  Testing::DevOptions none = Testing::DevOptionsMenu::Load();
  EXPECT_FALSE(none.ForceAhwa || none.FastAIPlay || none.FastForcePlay || none.DisableAfkKick ||
               none.TestGameRewards);
  EXPECT_EQ(none.GameDeckName, "Default");

  auto* menu = MenusRefCache::GetMenu<Testing::DevOptionsMenu>();
  ASSERT_NE(menu, nullptr);
  menu->Open();
  menu->tog_fastForcePlay->Set(true);
  menu->tog_disableAfkKick->Set(true);
  menu->SaveOptions();  // the deck list untouched: an empty name, read as the default
  Testing::DevOptions saved = Testing::DevOptionsMenu::Load();
  EXPECT_TRUE(saved.FastForcePlay);
  EXPECT_TRUE(saved.DisableAfkKick);
  EXPECT_FALSE(saved.ForceAhwa);
  EXPECT_EQ(saved.GameDeckName, "Default");

  menu->deckList->Set("Sawa");
  menu->SaveOptions();
  EXPECT_EQ(Testing::DevOptionsMenu::Load().GameDeckName, "Sawa");
  menu->Close();
  Frames(2);
  // Puts the switch out of step with the stored value while the menu is closed, so the true seen
  // after Open must come from storage.
  menu->tog_fastForcePlay->Set(false, false);
  menu->Open();  // the switches show what is stored
  EXPECT_TRUE(menu->tog_fastForcePlay->value());
  EXPECT_EQ(menu->deckList->value, "Sawa");
}

TEST_F(ExtrasTest, EndOfGameSimulatorAsksTheBackEndWithTheButtonsGameType) {
  auto fake = testing_support::FakeBrainCloud::Create(engine());
  auto client = fake->Install(engine());
  client->auth().AuthenticateAnonymous(true);
  // Gives the sign-in time to be answered before the simulator runs its scripts.
  Frames(3);
  // One answer feeds both log checks below: 120 is the experience reported, and the levelUpData
  // object leads to the level-up line even though its list is empty.
  fake->RespondScript(Testing::EndGameSimulator::BCScriptPath,
                      R"({"incrementExperiencePoints":{"data":{"experiencePoints":120}},)"
                      R"("levelUpData":{"oldLevel":4,"newLevelsData":[]}})");
  Testing::EndGameSimulator* simulator = nullptr;
  Build([&] {
    simulator = GameObject::Create("Simulator")->AddComponent<Testing::EndGameSimulator>();
  });
  simulator->SimulateLose("leagues");
  simulator->SimulateWin("3");
  // A name such as "leagues" and a number such as "3" are both accepted and sent as given. This
  // one fails to parse, so it is logged and never sent, leaving two calls from three clicks.
  simulator->SimulateWin("nonsense");
  Frames(3);
  auto calls = fake->ScriptCalls(Testing::EndGameSimulator::BCScriptPath);
  ASSERT_EQ(calls.size(), 2u);
  // The dumped text is compared exactly, so hasWonGame has to be the number 0 or 1 and not a
  // boolean.
  EXPECT_EQ(calls[0].ScriptData().dump(), R"({"gameType":"leagues","hasWonGame":0})");
  EXPECT_EQ(calls[1].ScriptData().dump(), R"({"gameType":"3","hasWonGame":1})");
  EXPECT_TRUE(LogContains("Error parsing the game type from the button onclick event"));
  EXPECT_TRUE(LogContains("new xp = 120"));
  EXPECT_TRUE(LogContains("new level up"));

  // Replaces the successful answer for the same script. The log is expected to carry the second
  // number, 40385, and not the 400.
  fake->RespondScript(Testing::EndGameSimulator::BCScriptPath,
                      testing_support::BrainCloudAnswer::Fail(400, 40385));
  simulator->SimulateWin("cup");
  Frames(3);
  EXPECT_TRUE(LogContains("Error in running script testing/SimulateEndGame: 40385"));
}

}  // namespace
