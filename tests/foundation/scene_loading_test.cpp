/*
 * Checks that a scene change waits for what the player sees: the start-up bar must arrive, or the
 * overlay must cover the screen, before the next scene becomes active. The base fixture registers
 * three scenes, enters InitScene and builds a loader with its bar; the derived one adds an overlay
 * with a fading panel. Each test is one timeline, in which later checks count on the seconds
 * already spent.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene_manager.h"
#include "foundation/default_loading_screen.h"
#include "foundation/general_events_holder.h"
#include "foundation/loading_scene_observer.h"
#include "foundation/scene_smooth_loader.h"
#include "support/engine_fixture.h"
#include "ui/controls.h"
#include "ui/tweener.h"
#include "ui/widget.h"

namespace {

using engine::GameObject;

class SceneLoadingTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    engine::SceneManager::RegisterScene("InitScene", 0, [] { GameObject::Create("Init"); });
    engine::SceneManager::RegisterScene("LoadingScene", 1, [] {
      GameObject::Create("Observer")->AddComponent<LoadingSceneObserver>();
    });
    engine::SceneManager::RegisterScene("MenuScene", 3, [] { GameObject::Create("Menu"); });
    engine::SceneManager::LoadScene("InitScene");
    Build([&] {
      GameObject* g = GameObject::Create("Managers");
      holder = g->AddComponent<GeneralEventsHolder>();
      loader = g->AddComponent<SceneSmoothLoader>();
      // A child of Managers, so the bar shares its parent's life; it is still read after InitScene
      // has been left.
      bar = GameObject::Create("Bar", &g->transform())->AddComponent<ui::ProgressBar>();
      loader->progressBar = bar;
    });
    holder->OnLoadingSceneStarted.AddListener([this] { ++loadingStarted; });
  }
  std::string Active() const { return engine::SceneManager::GetActiveScene().name; }

  GeneralEventsHolder* holder = nullptr;
  SceneSmoothLoader* loader = nullptr;
  ui::ProgressBar* bar = nullptr;
  int loadingStarted = 0;
};

TEST_F(SceneLoadingTest, StartUpBarMovesAtItsTopSpeedAndActivatesEachSceneOnArrival) {
  loader->LoadLoadingScene();
  // The two loads share one bar. This one fills it to 0.5, which takes 0.5 / 0.25 = 2 s; the
  // checks at 1.98 s and 2.08 s bracket that moment.
  EXPECT_EQ(loader->percentageFactor, 0.5f);
  Advance(1);
  // The scene reports 0.9 within frames, yet the bar moves at 0.25 a second.
  EXPECT_NEAR(bar->value(), 0.25f, 0.01f);
  EXPECT_EQ(Active(), "InitScene");
  Advance(0.98);
  EXPECT_EQ(Active(), "InitScene");
  Advance(0.1);
  EXPECT_EQ(Active(), "LoadingScene");
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);
  EXPECT_FALSE(loader->isLoading);
  EXPECT_EQ(loadingStarted, 1);

  loader->LoadMenuScene();
  Advance(1);
  // On from where the loading scene left it; the first frames' low progress may pull the
  // bar back a step before it climbs.
  EXPECT_NEAR(bar->value(), 0.74f, 0.015f);
  EXPECT_EQ(Active(), "LoadingScene");
  Advance(1.1);
  EXPECT_EQ(Active(), "MenuScene");
  ASSERT_NE(SceneSmoothLoader::Instance(), nullptr);
  Advance(4.9);
  EXPECT_NE(SceneSmoothLoader::Instance(), nullptr);
  Advance(0.2);
  EXPECT_EQ(SceneSmoothLoader::Instance(), nullptr);  // removed 5 s after the menu loaded
  // Entering the menu raised no second event. Only the counter is read here, since loader must not
  // be used after its removal.
  EXPECT_EQ(loadingStarted, 1);
}

class OverlayTest : public SceneLoadingTest {
 protected:
  void SetUp() override {
    // The base goes first: it registers the scenes and enters InitScene, where the overlay tests
    // start.
    SceneLoadingTest::SetUp();
    Build([&] {
      GameObject* g = GameObject::Create("Overlay");
      g->AddComponent<ui::Panel>()->alpha = 0;
      fade = g->AddComponent<ui::TweenAlpha>();
      fade->from = 0;
      fade->to = 1;
      fade->duration = 0.2f;
      // Left off so that the panel stays at alpha 0 until the screen plays the fade.
      fade->SetEnabled(false);
      screen = g->AddComponent<DefaultLoadingScreen>();
      tips = GameObject::Create("Tips", &g->transform())->AddComponent<ui::Label>();
      screen->l_tips = tips;
    });
  }
  float Alpha() const { return screen->GetComponent<ui::Panel>()->alpha; }
  DefaultLoadingScreen* screen = nullptr;
  ui::TweenAlpha* fade = nullptr;
  ui::Label* tips = nullptr;
};

TEST_F(OverlayTest, CoversTheSceneChangeUntilTheDestinationIsActive) {
  screen->Display("MenuScene", 1);
  screen->Display("LoadingScene", 0);  // one load at a time: ignored
  EXPECT_TRUE(screen->IsOpened);
  EXPECT_EQ(tips->text, "CMN_TIP_00");
  // The fade takes 0.2 s and the load waits 1 s, so at 0.5 s the screen is fully covered while the
  // old scene is still active.
  Advance(0.5);
  EXPECT_EQ(Alpha(), 1);
  EXPECT_EQ(Active(), "InitScene");
  Advance(0.6);
  EXPECT_EQ(Active(), "MenuScene");
  EXPECT_FALSE(screen->IsOpened);
  EXPECT_FALSE(screen->loadingSceneLocked);
  Advance(0.5);
  EXPECT_EQ(Alpha(), 0);
  EXPECT_EQ(LogCount("LoadingScene"), 0);

  // Its destination is still the active scene, so an overlay shown without a load closes.
  screen->DisplayWithoutLoading();
  EXPECT_TRUE(screen->IsOpened);
  Frames(1);
  EXPECT_FALSE(screen->IsOpened);
}

TEST_F(OverlayTest, CallerDecidesWhenTheLoadStarts) {
  engine::Event<> ready;
  // With an event passed in, a delay of 0 does not start the load; the overlay stays open until
  // ready is invoked.
  screen->Display("LoadingScene", 0, &ready);
  Advance(2);
  EXPECT_EQ(Active(), "InitScene");
  EXPECT_TRUE(screen->IsOpened);
  ready.Invoke();
  Advance(0.2);
  EXPECT_EQ(Active(), "LoadingScene");
  EXPECT_FALSE(screen->IsOpened);
}

}  // namespace
