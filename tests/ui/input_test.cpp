/*
 * Sends simulated taps, drags, presses and the back key and checks who is notified in which frame.
 * A gesture call only queues work; Frames then plays it out, and handlers append lines such as
 * "A:down@1" to one shared log that is compared in full. Since the log holds both order and frame
 * number, it also pins down how many frames a gesture takes. Later tests check which object ends
 * up with a touch, given depth, bubbling, colliders and the camera.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/time.h"
#include "support/engine_fixture.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/pointer.h"
#include "ui/widget.h"

namespace {

using engine::GameObject;
using engine::Vector2;

// Gives the frame suffix of a log line. A negative offset names an earlier frame, for checks made
// after the frames ran: at frame 12, F(-1) gives "@11".
std::string F(int offset = 0) {
  return "@" + std::to_string(engine::Time::frameCount() + offset);
}

// Writes down every notification it gets, with the frame.
class Recorder : public engine::Component, public ui::PointerHandler {
 public:
  // Must be set before the first event, since the handlers use it without a null check.
  std::vector<std::string>* log = nullptr;
  void OnPress(bool pressed, const ui::PointerEvent&) override {
    log->push_back(name() + (pressed ? ":down" : ":up") + F());
  }
  void OnClick(const ui::PointerEvent&) override { log->push_back(name() + ":click" + F()); }
  void OnDragStart(const ui::PointerEvent&) override { log->push_back(name() + ":start" + F()); }
  void OnDrag(const ui::PointerEvent& e) override {
    log->push_back(name() + ":drag(" + std::to_string(static_cast<int>(e.delta.x)) + ")" + F());
  }
  void OnDragEnd(const ui::PointerEvent&) override { log->push_back(name() + ":end" + F()); }
};

// Reads the device as a card on the table does, every frame.
class Poller : public engine::Component {
 public:
  std::vector<std::string>* log = nullptr;
  void Update() override {
    if (ui::Input::GetMouseButtonDown(0)) log->push_back("mouseDown" + F());
    if (ui::Input::GetMouseButtonUp(0)) log->push_back("mouseUp" + F());
    // The count is tested first, so touch 0 is read only when there is one.
    if (ui::Input::touchCount() == 1 && ui::Input::GetTouch(0).phase == ui::TouchPhase::Moved)
      log->push_back("moved" + F());
    if (ui::Input::GetKeyDown(ui::KeyCode::Escape)) log->push_back("back" + F());
    if (ui::Input::GetKey(ui::KeyCode::Escape)) log->push_back("backHeld" + F());
    if (ui::Input::GetKeyUp(ui::KeyCode::Escape)) log->push_back("backUp" + F());
  }
};

class InputTest : public testing_support::EngineTest {
 protected:
  // Each target writes to the fixture's log under its own name, so the log also shows the order
  // between objects.
  GameObject* Target(const char* name, GameObject* parent = nullptr) {
    GameObject* g = GameObject::Create(name, parent ? &parent->transform() : nullptr);
    g->AddComponent<Recorder>()->log = &log;
    return g;
  }
  std::vector<std::string> log;
};

TEST_F(InputTest, DragDeliversStartStepsAndEndWithoutAClick) {
  GameObject* card = Target("Card");
  GameObject::Create("Poll")->AddComponent<Poller>()->log = &log;
  // Three steps over 60 pixels in x give a delta of 20 each. The press takes frame 1, the steps
  // frames 2 to 4 and the release frame 5, so six frames leave nothing pending.
  ui::Drag(card, Vector2{100, 100}, Vector2{160, 130}, 3);
  EXPECT_TRUE(ui::InputPending());
  Frames(6);
  EXPECT_FALSE(ui::InputPending());
  // In each frame the poller's line comes before Card's, and no click follows the release because
  // the press turned into a drag.
  std::vector<std::string> expected{"mouseDown@1", "Card:down@1",                         //
                                    "moved@2",     "Card:start@2",    "Card:drag(20)@2",  //
                                    "moved@3",     "Card:drag(20)@3",                     //
                                    "moved@4",     "Card:drag(20)@4",                     //
                                    "mouseUp@5",   "Card:up@5",       "Card:end@5"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(ui::Input::mousePosition(), engine::Vector3(160, 130, 0));
  EXPECT_FALSE(ui::Input::GetMouseButton(0));
}

TEST_F(InputTest, GesturesQueueAndHeldPressesReleaseLater) {
  GameObject* a = Target("A");
  GameObject* b = Target("B");
  ui::Tap(a);
  ui::Tap(b);
  ui::Press(a);
  // Each tap takes two frames, one for the press and one for the release with its click. A uses
  // frames 1 and 2, B uses 3 and 4, and the held press lands on frame 5.
  Frames(5);
  EXPECT_TRUE(ui::Input::GetMouseButton(0));
  // Moving while held starts a drag on A. The delta of -920 is 40 minus the x = 960 where the
  // pointer stood.
  ui::MovePointer({40, 0});
  ui::Release();
  Frames(3);
  std::vector<std::string> expected{"A:down@1",       "A:up@2",    "A:click@2", "B:down@3",
                                    "B:up@4",         "B:click@4", "A:down@5",  "A:start@6",
                                    "A:drag(-920)@6", "A:up@7",    "A:end@7"};
  EXPECT_EQ(log, expected);
}

TEST_F(InputTest, BackKeyIsDownForOneFrame) {
  GameObject::Create("Poll")->AddComponent<Poller>()->log = &log;
  Frames(1);
  // Only queues the key: it reads as not down until the next frame, which is frame 2 here.
  ui::PressBack();
  EXPECT_FALSE(ui::Input::GetKeyDown(ui::KeyCode::Escape));
  Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"back@2", "backHeld@2", "backUp@3"}));
}

TEST_F(InputTest, AShownScreenCatcherTakesTouchesMeantForWhatLiesBelow) {
  GameObject* menu = GameObject::Create("Menu");
  menu->AddComponent<ui::Panel>()->depth = 0;
  GameObject* play = Target("Play", menu);
  play->AddComponent<ui::BoxCollider>();

  GameObject* blocker = GameObject::Create("Blocker");
  auto* blockerPanel = blocker->AddComponent<ui::Panel>();
  blockerPanel->depth = 5;
  blocker->AddComponent<ui::BoxCollider>()->coversScreen = true;
  blocker->AddComponent<Recorder>()->log = &log;

  GameObject* popup = GameObject::Create("Popup");
  popup->AddComponent<ui::Panel>()->depth = 10;
  GameObject* ok = Target("Ok", popup);

  // Play lies at depth 0, under the catcher at depth 5, so the catcher gets its tap. Ok sits at
  // depth 10, above the catcher, and keeps its own.
  ui::Tap(play);
  ui::Tap(ok);
  Frames(4);
  EXPECT_EQ(log, (std::vector<std::string>{"Blocker:down@1", "Blocker:up@2", "Blocker:click@2",
                                           "Ok:down@3", "Ok:up@4", "Ok:click@4"}));
  EXPECT_EQ(ui::ResolveTouch(play), blocker);
  blockerPanel->alpha = 0;  // the blocker is closed
  EXPECT_EQ(ui::ResolveTouch(play), play);
}

TEST_F(InputTest, TouchesBubbleToTheNearestHandlerAbove) {
  GameObject* g = GameObject::Create("Button");
  g->AddComponent<ui::Sprite>();
  auto* b = g->AddComponent<ui::Button>();
  int clicks = 0;
  b->onClick->Add([&] { ++clicks; });
  GameObject* text = GameObject::Create("Text", &g->transform());
  text->AddComponent<ui::Label>();
  GameObject* inner = GameObject::Create("Collider", &g->transform());
  inner->AddComponent<ui::BoxCollider>();  // an object with its own collider does not bubble
  ui::Tap(text);
  ui::Tap(inner);
  Frames(4);
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, TapAtHitsTheNearestColliderThroughTheCamera) {
  GameObject* cam = GameObject::Create("Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({0, 0, -10});
  auto* camera = cam->AddComponent<ui::Camera>();
  // Half the view height in world units: 400 pixels cover 4 units, so 1 unit is 100 pixels. World
  // x = 0.1 then falls at 400 + 10 = 410, and viewport y = 0.1 at -2 + 0.4 = -1.6.
  camera->orthographicSize = 2;
  ui::Screen::SetResolution(800, 400);

  GameObject* back = Target("Back");
  back->AddComponent<ui::BoxCollider>()->size = {1, 1, 0.1f};
  GameObject* front = Target("Front");
  front->transform().SetPosition({0.3f, 0, -1});
  front->AddComponent<ui::BoxCollider>()->size = {1, 1, 0.1f};
  GameObject* other = Target("Other");
  other->transform().SetPosition({3, 1.5f, 0});
  other->AddComponent<ui::BoxCollider>();
  other->SetLayer(5);

  engine::Vector3 screen = camera->WorldToScreenPoint({0.1f, 0, 0});
  EXPECT_NEAR(screen.x, 410, 1e-3);
  EXPECT_NEAR(screen.y, 200, 1e-3);
  EXPECT_NEAR(camera->ScreenToWorldPoint({410, 200, 10}).x, 0.1f, 1e-5);
  EXPECT_NEAR(camera->ViewportToWorldPoint({0, 0.1f, 10}).y, -1.6f, 1e-5);

  ui::TapAt({screen.x, screen.y});  // both boxes: the front one is nearer
  ui::TapAt({350, 200});            // x = -0.25: only the back box
  // A tap that hits nothing still takes its two frames, 5 and 6, which is why Other is pressed at
  // frame 7.
  ui::TapAt({10, 10});              // nothing there
  ui::TapAt(ui::ScreenPointOf(*other));
  Frames(8);
  EXPECT_EQ(log, (std::vector<std::string>{"Front:down@1", "Front:up@2", "Front:click@2",
                                           "Back:down@3", "Back:up@4", "Back:click@4",
                                           "Other:down@7", "Other:up@8", "Other:click@8"}));
  ui::RaycastHit hit;
  // Other is on layer 5, so a mask with just bit 0 misses it and one with bit 5 finds it.
  EXPECT_FALSE(ui::Physics::Raycast(
      camera->ScreenPointToRay(camera->WorldToScreenPoint({3, 1.5f, 0})), hit, 100, 1 << 0));
  EXPECT_TRUE(ui::Physics::Raycast(
      camera->ScreenPointToRay(camera->WorldToScreenPoint({3, 1.5f, 0})), hit, 100, 1 << 5));
  EXPECT_EQ(hit.transform(), &other->transform());
  EXPECT_NEAR(hit.distance, 9.2f, 1e-4);  // from the near plane to the front face
}

// A touch at a screen point goes through what cannot take it (a closed popup, a group
// that lets raycasts through) to the nearest collider behind that can.
TEST_F(InputTest, TapAtGoesThroughCollidersThatTakeNoTouch) {
  GameObject* cam = GameObject::Create("Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({0, 0, -10});
  cam->AddComponent<ui::Camera>()->orthographicSize = 2;
  ui::Screen::SetResolution(800, 400);

  GameObject* menu = GameObject::Create("Menu");
  menu->AddComponent<ui::Panel>();
  GameObject* play = Target("Play", menu);
  play->AddComponent<ui::Sprite>();
  play->AddComponent<ui::BoxCollider>();

  GameObject* popup = GameObject::Create("Popup");
  auto* popupPanel = popup->AddComponent<ui::Panel>();
  popupPanel->depth = 10;
  GameObject* ok = Target("Ok", popup);
  ok->transform().SetPosition({0, 0, -1});
  ok->AddComponent<ui::Sprite>();
  ok->AddComponent<ui::BoxCollider>();

  GameObject* glass = Target("Glass");
  glass->transform().SetPosition({0, 0, -2});
  glass->AddComponent<ui::BoxCollider>();
  auto* group = glass->AddComponent<ui::CanvasGroup>();

  // The three colliders line up at z = 0, -1 and -2 with the camera at -10, so Glass is nearest.
  // Each later case lets the touch pass one more of them.
  struct Case {
    float popupAlpha;
    bool glassBlocks;
    const char* taker;
  };
  const Case cases[] = {{1, true, "Glass"}, {1, false, "Ok"}, {0, false, "Play"}};
  for (const Case& c : cases) {
    popupPanel->alpha = c.popupAlpha;
    group->blocksRaycasts = c.glassBlocks;
    log.clear();
    ui::TapAt(ui::ScreenPointOf(*play));
    Frames(2);
    // Both frames of the tap have run by now, so the press belongs to the frame before the current
    // one.
    EXPECT_EQ(log, (std::vector<std::string>{std::string(c.taker) + ":down" + F(-1),
                                             std::string(c.taker) + ":up" + F(),
                                             std::string(c.taker) + ":click" + F()}))
        << c.taker;
  }
}

TEST_F(InputTest, ListenersAndObjectsThatGoAway) {
  GameObject* g = GameObject::Create("Avatar");
  auto* l = ui::EventListener::Get(*g);
  // A second Get returns the same listener instead of adding another.
  EXPECT_EQ(ui::EventListener::Get(*g), l);
  int clicks = 0;
  l->onClick.AddListener([&](GameObject* who) {
    EXPECT_EQ(who, g);
    ++clicks;
  });
  ui::Tap(g);
  Frames(1);
  g->SetActive(false);  // released while hidden: no click
  Frames(1);
  g->SetActive(true);
  ui::Tap(g);
  // The tap is still queued when its target is destroyed, so it must end without a click.
  engine::Object::Destroy(g);
  Frames(3);
  EXPECT_EQ(clicks, 0);
  ui::Tap(static_cast<GameObject*>(nullptr));
  Frames(2);
  EXPECT_TRUE(LogContains("gone"));
}

}  // namespace
