// Every term a label of the program's scenes shows has its text in every shipped language:
// each scene is built as the program builds it and every LocalizationTerm in its tree
// (inactive parts, popups and templates included) is looked up in the shipped term files.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/scenes/scenes.h"
#include "engine/engine.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "services/localization.h"
#include "services/localization_term.h"
#include "services/locator.h"
#include "support/engine_fixture.h"
#include "support/fake_device_services.h"
#include "support/fake_http_client.h"

namespace {

class SceneTermsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    testing_support::InstallFakeDeviceServices();
    // Nothing answers: the scenes are only built, not driven.
    services::Locator::Set<services::IHttpClient>(
        std::make_shared<testing_support::FakeHttpClient>());
    services::LocalizationSettings settings;
    settings.dataRoot = std::string(BALOOT_TEST_SOURCE_DIR) + "/data";
    services::Locator::Set<services::ILocalization>(services::Localization::Create(settings));
    app::scenes::Settings() = {};
    app::scenes::Settings().remoteConfigServerUrl = "http://config.test";
    app::RegisterScenesAndTemplates();
  }
  void TearDown() override { services::Locator::Clear(); }

  // The terms of every label in the loaded scenes, each with the object that shows it.
  static std::map<std::string, std::string> TermsInTree() {
    std::map<std::string, std::string> terms;
    for (auto* term : engine::FindObjectsOfType<services::LocalizationTerm>(true)) {
      const std::string& key = term->Term();
      if (key.empty() || key == "NO_TERM") continue;
      terms.emplace(key, term->gameObject().name());
    }
    return terms;
  }
};

TEST_F(SceneTermsTest, EveryTermTheScenesShowHasATextInEveryLanguage) {
  auto tables = services::LocalizationTables::LoadFolder(std::string(BALOOT_TEST_SOURCE_DIR) +
                                                         "/data/localization");
  ASSERT_TRUE(tables);
  ASSERT_GE(tables->terms.size(), 2u);

  std::map<std::string, std::string> used;
  std::map<std::string, std::set<std::string>> missing;  // term -> languages without it
  for (const char* scene : {"InitScene", "LoadingScene", "MenuScene", "GameScene",
                            "MaintenanceScene", "MenuSceneUGUI", "WelcomeGameScene"}) {
    engine::SceneManager::LoadScene(scene);
    // The scene is built and its components have started (some set their terms then).
    Frames(3);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, scene);
    for (const auto& [term, object] : TermsInTree()) {
      used.emplace(term, object + " in " + scene);
      for (const auto& [language, texts] : tables->terms)
        if (!texts.count(term)) missing[term].insert(language);
    }
  }
  // The walk found the home screen's and the rooms menus' labels.
  for (const char* term : {"MM_PLAY_NOW", "MM_ROOMS", "CMN_KICK", "MM_Collections"})
    EXPECT_TRUE(used.count(term)) << term;
  for (const auto& [term, languages] : missing)
    ADD_FAILURE() << term << " (" << used[term] << ") has no text in "
                  << ::testing::PrintToString(languages);
}

TEST_F(SceneTermsTest, TheFirstSceneSetsTheLanguageItIsGivenAndTheChoiceIsRemembered) {
  auto localization = services::Locator::Find<services::ILocalization>();
  for (bool english : {true, false}) {
    SCOPED_TRACE(english);
    app::scenes::Settings().isEnglishDefault = english;
    engine::SceneManager::LoadScene("InitScene");
    Frames(3);
    const std::string code = english ? "en" : "ar";
    EXPECT_EQ(localization->CurrentLanguage().code, code);
    EXPECT_EQ(engine::PlayerPrefs::GetString("localization_language", ""), code);
    // The labels show the language's text.
    engine::SceneManager::LoadScene("LoadingScene");
    Frames(3);
    bool found = false;
    for (auto* term : engine::FindObjectsOfType<services::LocalizationTerm>(true))
      if (term->Term() == "LGN_TITLE") {
        found = true;
        if (english)
          EXPECT_EQ(term->DisplayText(), "Log in");
        else
          EXPECT_NE(term->DisplayText().find_first_not_of("Log in"), std::string::npos);
      }
    EXPECT_TRUE(found);
    // The next start finds the language it was left in.
    services::LocalizationSettings settings;
    settings.dataRoot = std::string(BALOOT_TEST_SOURCE_DIR) + "/data";
    EXPECT_EQ(services::Localization::Create(settings)->CurrentLanguage().code, code);
  }
}

}  // namespace
