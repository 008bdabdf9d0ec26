// What the window draws of a UI tree, without a display: where each widget and mesh lies
// on screen, the order the depth rules give, the list layout of a menu that leaves its
// buttons on one spot, and where a press lands.
#include "window/scene_view.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/engine_fixture.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/mesh.h"
#include "ui/widget.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

class SceneViewTest : public testing_support::EngineTest {
 protected:
  GameObject* Make(const std::string& name, GameObject* parent = nullptr, Vector3 at = {}) {
    GameObject* g = GameObject::Create(name, parent ? &parent->transform() : nullptr);
    g->transform().SetLocalPosition(at);
    return g;
  }
  GameObject* Panel(const std::string& name, int depth, GameObject* parent = nullptr) {
    GameObject* g = Make(name, parent);
    g->AddComponent<ui::Panel>()->depth = depth;
    return g;
  }
  // With an empty text no child label is made, which is the case where the view has to supply a
  // caption itself.
  ui::Button* Button(const std::string& name, GameObject* parent, Vector3 at = {},
                     const std::string& text = {}) {
    GameObject* g = Make(name, parent, at);
    g->AddComponent<ui::Sprite>()->depth = 10;
    g->AddComponent<ui::BoxCollider>()->size = {0.2f, 0.1f, 0.05f};
    if (!text.empty()) Make("Text", g)->AddComponent<ui::Label>()->text = text;
    return g->AddComponent<ui::Button>();
  }
  void Camera() {
    GameObject* c = Make("Main Camera", nullptr, {0, 0, -10});
    c->SetTag("MainCamera");
    // A size of 1 is half the view's height in units, so 2 units fill 1080 pixels. Tests that skip
    // this camera exercise the list layout instead.
    c->AddComponent<ui::Camera>()->orthographicSize = 1;
  }
  // A card's quad as the table builds it: 0.25 x 0.37, its bottom edge at the origin.
  GameObject* Card(const std::string& name, Vector3 at) {
    GameObject* g = Make(name, nullptr, at);
    auto mesh = std::make_shared<ui::Mesh>();
    mesh->vertices = {{-0.125f, 0.37f, 0}, {0.125f, 0.37f, 0}, {0.125f, 0, 0}, {-0.125f, 0, 0}};
    mesh->uv = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    mesh->SetSubMeshCount(1);
    // Seen from the camera at negative z, both triangles run clockwise: top left, top right,
    // bottom right. This winding decides which side is the face, so reordering the indices would
    // turn the card over.
    mesh->SetTriangles({0, 1, 2, 0, 2, 3}, 0);
    g->AddComponent<ui::MeshFilter>()->mesh = mesh;
    g->AddComponent<ui::MeshRenderer>()->sharedMaterials.push_back(
        std::make_shared<ui::Material>());
    auto* collider = g->AddComponent<ui::BoxCollider>();
    // The quad starts at the origin rather than being centred on it, so the box is raised by half
    // of 0.37 to cover the same area.
    collider->center = {0, 0.185f, 0};
    collider->size = {0.25f, 0.37f, 0.01f};
    return g;
  }
  // Names in the order of the view's items, the first drawn being the farthest back.
  std::vector<std::string> Order(const window::SceneView& view) {
    std::vector<std::string> names;
    for (const auto& item : view.items()) names.push_back(item.object->name());
    return names;
  }
};

TEST_F(SceneViewTest, DrawsTheWorldFarthestFirstThenPanelsByTheirDepthAndTheWidgetsDepth) {
  Camera();
  GameObject* cloth = Make("Cloth", nullptr, {0, 0, 5});
  cloth->AddComponent<ui::Texture>()->SetDimensions(1920, 1080);
  // Near is made before Far, High before Low and LowTop before LowBottom, so creation order cannot
  // produce the expected list by chance. From the camera at z = -10 the distances are 15 for the
  // cloth, 12 for Far and 11 for Near.
  Card("Near", {0.5f, 0, 1});
  Card("Far", {-0.5f, 0, 2});
  GameObject* high = Panel("High", 20);
  // Its depth of 1 is below both widgets of the other panel, yet it must be drawn last: the
  // panel's depth is compared before the widget's.
  Make("HighBack", high)->AddComponent<ui::Sprite>()->depth = 1;
  GameObject* low = Panel("Low", 5);
  Make("LowTop", low)->AddComponent<ui::Sprite>()->depth = 9;
  Make("LowBottom", low)->AddComponent<ui::Sprite>()->depth = 2;
  Frames(1);

  window::SceneView view;
  view.Build(1920, 1080);
  EXPECT_EQ(Order(view),
            (std::vector<std::string>{"Cloth", "Far", "Near", "LowBottom", "LowTop", "HighBack"}));
  // Through the camera: 540 pixels a unit, the origin at the screen's centre.
  const window::DrawItem* near = view.Find(GameObject::Find("Near"));
  ASSERT_TRUE(near);
  // The left edge is half a card width from its centre: 0.5 - 0.125 = 0.375 units, or 1162.5
  // pixels.
  EXPECT_NEAR(near->rect.x, 960 + 0.375f * 540, 0.5f);
  EXPECT_NEAR(near->rect.height, 0.37f * 540, 0.5f);
  // A press on the card lands on it; beside it, on nothing that takes touches.
  EXPECT_EQ(view.HitTest({960 + 0.5f * 540, 540 + 0.1f * 540}), GameObject::Find("Near"));
  EXPECT_EQ(view.HitTest({960, 540 + 0.9f * 540}), nullptr);
}

TEST_F(SceneViewTest, ACardTurnedOverShowsNoFaceAndTakesNoPress) {
  Camera();
  GameObject* card = Card("Turned", {0, 0, 1});
  // A half turn about the vertical axis leaves the box collider over the same area, so the press
  // below would still meet it. Getting nothing shows that the hidden face matters to the hit test
  // as well as to drawing.
  card->transform().SetLocalEulerAngles({0, 180, 0});
  Frames(1);
  window::SceneView view;
  view.Build(1920, 1080);
  EXPECT_EQ(view.Find(card), nullptr);
  EXPECT_EQ(view.HitTest({960, 540 + 0.1f * 540}), nullptr);
}

TEST_F(SceneViewTest, AMenuThatLeavesItsButtonsOnOneSpotIsShownAsAList) {
  GameObject* root = Panel("UI Root", 0);
  GameObject* home = Panel("Home", 10, root);
  Make("Title", home)->AddComponent<ui::Label>()->text = "Welcome";
  ui::Button* play = Button("Play", home, {}, "Play now");
  // Made without a position, like the button before it, so both share one spot; no camera is set
  // up in this test either.
  ui::Button* store = Button("Store", home);
  Make("Decoration", home)->AddComponent<ui::Sprite>()->depth = 3;
  Frames(1);

  window::SceneView view;
  view.Build(1920, 1080);
  const window::DrawItem* p = view.Find(&play->gameObject());
  const window::DrawItem* s = view.Find(&store->gameObject());
  const window::DrawItem* title = view.Find(GameObject::Find("Title"));
  ASSERT_TRUE(p && s && title);
  EXPECT_TRUE(p->laidOut && s->laidOut && title->laidOut);
  // Screen y grows upwards, so the first button has the larger y. The one pixel taken off lets
  // neighbours touch or round slightly into each other.
  EXPECT_GT(p->rect.y, s->rect.y + s->rect.height - 1) << "the buttons one below the other";
  EXPECT_GT(title->rect.y, p->rect.y + p->rect.height - 1) << "the texts above the buttons";
  // A button's text on it; a button without one shows its name; other pictures left out.
  const window::DrawItem* text = view.Find(&play->transform().Find("Text")->gameObject());
  ASSERT_TRUE(text);
  EXPECT_EQ(text->rect, p->rect);
  // The label is an item of its own on the button's rectangle, so a caption here would draw the
  // text twice.
  EXPECT_EQ(p->caption, "");
  EXPECT_EQ(s->caption, "Store");
  EXPECT_EQ(view.Find(GameObject::Find("Decoration")), nullptr);
  // A press where a button is drawn lands on it.
  const Vector2 centre{s->rect.x + s->rect.width / 2, s->rect.y + s->rect.height / 2};
  EXPECT_EQ(view.HitTest(centre), &store->gameObject());
}

TEST_F(SceneViewTest, APopupWithAScreenCatcherCoversTheMenuBelowIt) {
  GameObject* root = Panel("UI Root", 0);
  GameObject* home = Panel("Home", 10, root);
  ui::Button* play = Button("Play", home);
  Button("Store", home);
  // Depth 30 against 10 puts this panel in front of the menu; the catcher hides only what lies
  // below it.
  GameObject* popup = Panel("Popup", 30, root);
  GameObject* catcher = Make("Background", popup);
  catcher->AddComponent<ui::Sprite>();
  // The flag stands in for a size, which is left unset here.
  catcher->AddComponent<ui::BoxCollider>()->coversScreen = true;
  ui::Button* yes = Button("Yes", popup);
  Button("No", popup);
  Frames(1);

  window::SceneView view;
  view.Build(1920, 1080);
  // The covered button is dropped from the items altogether, not merely drawn underneath.
  EXPECT_EQ(view.Find(&play->gameObject()), nullptr) << "covered by the popup's catcher";
  const window::DrawItem* y = view.Find(&yes->gameObject());
  ASSERT_TRUE(y);
  const window::DrawItem* back = view.Find(catcher);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->kind, window::DrawKind::Backdrop);
  EXPECT_EQ(back->rect.width, 1920);
  // Five pixels inside the button's lower left corner, a point the catcher covers too, so the
  // button must win over the backdrop of its own panel.
  EXPECT_EQ(view.HitTest({y->rect.x + 5, y->rect.y + 5}), &yes->gameObject());
  EXPECT_EQ(view.HitTest({5, 5}), catcher) << "the catcher takes a press beside the buttons";
}

TEST_F(SceneViewTest, UnderACameraPlacedButtonsStayWhereTheTreePutsThem) {
  Camera();
  GameObject* hud = Panel("HUD", 0);
  // The buttons are 0.6 units apart and 0.2 wide, so they do not overlap and need no list. This
  // one is centred at 960 - 162 = 798 across and 540 + 108 = 648 up.
  ui::Button* a = Button("A", hud, {-0.3f, 0.2f});
  ui::Button* b = Button("B", hud, {0.3f, 0.2f});
  Make("Name", hud)->AddComponent<ui::Label>()->text = "Ahmad";
  // Shares both spot and text with the label before it, as a drop shadow would; unlike buttons on
  // one spot, this must not trigger the list layout.
  Make("Shadow", hud)->AddComponent<ui::Label>()->text = "Ahmad";
  Frames(1);

  window::SceneView view;
  view.Build(1920, 1080);
  for (ui::Button* button : {a, b}) {
    const window::DrawItem* item = view.Find(&button->gameObject());
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->laidOut);
    const Vector3 at = button->transform().position();
    EXPECT_NEAR(item->rect.x + item->rect.width / 2, 960 + at.x * 540, 0.5f);
    EXPECT_NEAR(item->rect.y + item->rect.height / 2, 540 + at.y * 540, 0.5f);
  }
  EXPECT_FALSE(view.Find(GameObject::Find("Name"))->laidOut) << "texts may lie on one another";
}

TEST(CardFaceTest, NamesOfTheDeckAreReadAndOthersAreNot) {
  struct Case {
    const char* name;
    bool face;
    char suit;
    const char* rank;
  };
  // Accepted names are a suit word, a hyphen and a rank, and the suit comes back as its capital
  // first letter. The refused rows each break one part: a known suit with rank 2, a known rank
  // with an unknown suit, a name of another form, and an empty one.
  const Case cases[] = {{"Heart-A", true, 'H', "A"}, {"Club-10", true, 'C', "10"},
                        {"Spade-7", true, 'S', "7"}, {"Diamond-K", true, 'D', "K"},
                        {"Heart-2", false, 0, ""},   {"Star-A", false, 0, ""},
                        {"cardBg_03", false, 0, ""}, {"", false, 0, ""}};
  for (const Case& c : cases) {
    // Fresh for each row, so a result left by the previous name cannot pass for this one.
    char suit = 0;
    std::string rank;
    EXPECT_EQ(window::ParseCardFace(c.name, suit, rank), c.face) << c.name;
    // The outputs are compared only for accepted names; what a refused name leaves in them is not
    // fixed by this test.
    if (c.face) {
      EXPECT_EQ(suit, c.suit) << c.name;
      EXPECT_EQ(rank, c.rank) << c.name;
    }
  }
}

}  // namespace
