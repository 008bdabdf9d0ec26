/*
 * Tests the status bar chosen per scene, the network and battery display, the two activators and
 * the news item. The fixture registers empty scenes and builds one controller with four inactive
 * bars, and the first test then loads scenes and looks at which bar is active. The other tests
 * build their own objects and use the fixture for its engine. The display test drives the bar
 * through a recording status service, which it changes between frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "foundation/device_status_controller.h"
#include "foundation/scene_widgets.h"
#include "services/device/device_status.h"
#include "services/locator.h"
#include "support/engine_fixture.h"
#include "ui/widget.h"

namespace {

using engine::GameObject;

// The same controller and bars are checked after several scene loads, so they have to survive a
// scene change.
class DeviceStatusTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    engine::SceneManager::RegisterScene("MenuScene", 3, [] {});
    engine::SceneManager::RegisterScene("GameScene", 4, [] {});
    engine::SceneManager::RegisterScene("CupGameScene", 9, [] {});
    Build([&] {
      GameObject* g = GameObject::Create("DeviceStatusController");
      controller = g->AddComponent<DeviceStatusController>();
      // Bars start switched off, so one found active was switched on by the controller. Being
      // children of the controller, they also need its object active to be seen.
      auto bar = [&](const char* name) {
        GameObject* o = GameObject::Create(name, &g->transform());
        o->SetActive(false);
        return engine::Ref<GameObject>(o);
      };
      fallback = bar("Default");
      menuBar = bar("Menu");
      gameBar = bar("Game");
      secondGameBar = bar("Game2");
      controller->defaultStatusObject = fallback;
      // An entry holds the scene, its bar and whether a bar shows there at all. GameScene is
      // listed twice to settle which entry counts, and CupGameScene is left out so that it falls
      // to the default.
      controller->sceneStatusObjects = {{Scenes::MenuScene, menuBar, false},
                                        {Scenes::GameScene, gameBar, true},
                                        {Scenes::GameScene, secondGameBar, true}};
    });
  }
  // Runs two frames after the load, so the controller has reacted before a test looks at the bars.
  void Load(const char* scene) {
    engine::SceneManager::LoadScene(scene);
    Frames(2);
  }
  DeviceStatusController* controller = nullptr;
  engine::Ref<GameObject> fallback, menuBar, gameBar, secondGameBar;
};

TEST_F(DeviceStatusTest, EachSceneShowsItsOwnBarOrTheDefault) {
  Load("MenuScene");  // listed but switched off: nothing shows
  EXPECT_FALSE(menuBar->activeSelf());
  EXPECT_FALSE(fallback->activeSelf());
  Load("CupGameScene");  // not listed: the default
  EXPECT_TRUE(fallback->activeSelf());
  Load("GameScene");  // the first entry wins
  EXPECT_TRUE(gameBar->activeSelf());
  EXPECT_FALSE(secondGameBar->activeSelf());
  EXPECT_FALSE(fallback->activeSelf());
  // The controller must also remember the bar it shows, as that is the one to hide at the next
  // scene change.
  EXPECT_EQ(controller->currentStatusObject.get(), gameBar.get());
}

TEST_F(DeviceStatusTest, TheBarShowsTheDeviceNetworkAndBattery) {
  // The test keeps its own pointer to the service held by the locator, so changing its fields
  // changes what the bar reads on the next frame.
  auto status = std::make_shared<services::RecordingDeviceStatus>();
  services::Locator::Set<services::DeviceStatus>(status);
  ui::Sprite* network = nullptr;
  ui::Sprite* battery = nullptr;
  ui::Sprite* charging = nullptr;
  ui::Label* percent = nullptr;
  Build([&] {
    GameObject* g = GameObject::Create("Bar");
    auto* bar = g->AddComponent<UI_DeviceStatusBar>();
    bar->s_network = network = GameObject::Create("N", &g->transform())->AddComponent<ui::Sprite>();
    bar->s_battery = battery = GameObject::Create("B", &g->transform())->AddComponent<ui::Sprite>();
    bar->s_charging = charging =
        GameObject::Create("C", &g->transform())->AddComponent<ui::Sprite>();
    bar->l_batteryPercent = percent =
        GameObject::Create("P", &g->transform())->AddComponent<ui::Label>();
  });
  // The level is a fraction from 0 to 1, or negative when unknown, and charge is the expected
  // alpha of the charging sprite. 0.456 is shown as 46%, while the fill keeps the exact 0.456. For
  // -1 the text is empty and the fill is 0.
  struct Case {
    services::NetworkReachability net;
    services::BatteryStatus battery;
    float level;
    const char* sprite;
    float charge;
    const char* text;
  };
  const Case cases[] = {
      {services::NetworkReachability::ViaLocalAreaNetwork, services::BatteryStatus::Discharging,
       0.8f, "status_network_wifi", 0, "80%"},
      {services::NetworkReachability::ViaCarrierDataNetwork, services::BatteryStatus::Charging,
       0.456f, "status_network_mobile", 1, "46%"},
      {services::NetworkReachability::NotReachable, services::BatteryStatus::Unknown, -1,
       "status_network_none", 0, ""},
  };
  for (const Case& c : cases) {
    status->network = c.net;
    status->battery = c.battery;
    status->level = c.level;
    Frames(1);
    EXPECT_EQ(network->spriteName, c.sprite);
    EXPECT_EQ(charging->alpha(), c.charge);
    EXPECT_EQ(percent->text, c.text);
    EXPECT_FLOAT_EQ(battery->fillAmount(), c.level < 0 ? 0 : c.level);
  }
}

TEST_F(DeviceStatusTest, ActivatorsToggleByTheirOwnFlagOrByBeingShown) {
  GameObject* parent = nullptr;
  GameObject* child = nullptr;
  Build([&] {
    parent = GameObject::Create("Parent");
    child = GameObject::Create("Child", &parent->transform());
    child->AddComponent<ObjectActivator>();
    child->AddComponent<UI_ObjectActivator>();
  });
  // The child's own flag stays true although its parent hides it. UI_ObjectActivator goes by what
  // is shown, sees the child hidden and switches it on, which changes nothing. ObjectActivator
  // goes by the flag, finds it true and switches it off.
  parent->SetActive(false);
  child->GetComponent<UI_ObjectActivator>()->ToggleActivition();
  EXPECT_TRUE(child->activeSelf());  // not shown, so it is switched on (again)
  child->GetComponent<ObjectActivator>()->ToggleActivation();
  EXPECT_FALSE(child->activeSelf());
}

TEST_F(DeviceStatusTest, NewsItemsShowWhatTheyAreGiven) {
  UI_NewsFeedItem* item = nullptr;
  Build([&] {
    GameObject* g = GameObject::Create("News");
    item = g->AddComponent<UI_NewsFeedItem>();
    item->image = GameObject::Create("Image", &g->transform())->AddComponent<ui::Texture>();
    item->text = GameObject::Create("Text", &g->transform())->AddComponent<ui::Label>();
  });
  auto picture = std::make_shared<ui::Texture2D>();
  picture->width = 320;
  picture->height = 180;
  // The widget takes its size from the picture.
  item->FillItemUI(picture, std::string("hello"));
  EXPECT_TRUE(item->image->gameObject().activeSelf());
  EXPECT_EQ(item->image->width, 320);
  EXPECT_EQ(item->text->text, "hello");
  // A null picture hides the image object, while an empty text still counts as given and keeps the
  // label active. A missing text, as in the last call, hides the label.
  item->FillItemUI(nullptr, std::string());
  EXPECT_FALSE(item->image->gameObject().activeSelf());
  EXPECT_TRUE(item->text->gameObject().activeSelf());
  EXPECT_EQ(item->text->text, "");
  item->FillItemUI(nullptr, std::nullopt);
  EXPECT_FALSE(item->text->gameObject().activeSelf());
}

}  // namespace
