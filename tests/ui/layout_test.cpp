/*
 * Checks how the layout components place and scroll their children: grid, table, scroll view with
 * centring, and scroll rect. The grid cases come from one parameter table and call Reposition
 * directly; other tests run frames to reach the automatic layout or a timed move. The centring
 * tests share a fixture with three 200-wide items in a 300-wide clip region, and check both
 * positions and notifications.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/engine_fixture.h"
#include "ui/input.h"
#include "ui/layout.h"
#include "ui/widget.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

class LayoutTest : public testing_support::EngineTest {};

// One run of the parameterized test. The name becomes part of the test's name, so it must be
// unique and use only letters, digits and underscores.
struct GridCase {
  const char* name;
  ui::Grid::Arrangement arrangement;
  int maxPerLine;
  ui::Pivot pivot;
  ui::Grid::Sorting sorting;
  bool hideInactive;
  std::map<std::string, Vector2> expected;  // child name -> local position
};

class GridLayout : public LayoutTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridLayout, RepositionPlacesCells) {
  const GridCase& c = GetParam();
  GameObject* g = GameObject::Create("Grid");
  auto* grid = g->AddComponent<ui::Grid>();
  grid->cellWidth = 100;
  grid->cellHeight = 50;
  grid->arrangement = c.arrangement;
  grid->maxPerLine = c.maxPerLine;
  grid->pivot = c.pivot;
  grid->sorting = c.sorting;
  grid->hideInactive = c.hideInactive;
  // Created out of alphabetical order, so Sorting::None and Sorting::Alphabetic give different
  // results.
  for (const char* n : {"d", "b", "hidden", "a", "c"}) {
    GameObject* child = GameObject::Create(n, &g->transform());
    // A start position that no cell uses: a child the grid skips stays at (7, 7), and z = 3 must
    // survive the layout.
    child->transform().SetLocalPosition({7, 7, 3});
    if (std::string(n) == "hidden") child->SetActive(false);
  }
  int repositions = 0;
  grid->onReposition = [&] { ++repositions; };
  grid->Reposition();
  EXPECT_EQ(repositions, 1);
  for (auto& [name, pos] : c.expected) {
    Vector3 p = g->transform().Find(name)->localPosition();
    EXPECT_EQ(Vector2(p.x, p.y), pos) << c.name << " " << name;
    EXPECT_EQ(p.z, 3) << "z is kept";
  }
}

// With maxPerLine 0 all cells share one line. The pivot shifts the whole block by the distance
// between its first and last cells: four centred cells span 300, so x starts at -150; in
// right_pivot two columns span 100 and two rows 50, so x starts at -100 and y at 25.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridLayout,
    ::testing::Values(
        GridCase{"two_per_line_unsorted",
                 ui::Grid::Arrangement::Horizontal,
                 2,
                 ui::Pivot::TopLeft,
                 ui::Grid::Sorting::None,
                 true,
                 {{"d", {0, 0}},
                  {"b", {100, 0}},
                  {"a", {0, -50}},
                  {"c", {100, -50}},
                  {"hidden", {7, 7}}}},
        GridCase{"sorted_by_name",
                 ui::Grid::Arrangement::Horizontal,
                 3,
                 ui::Pivot::TopLeft,
                 ui::Grid::Sorting::Alphabetic,
                 true,
                 {{"a", {0, 0}}, {"b", {100, 0}}, {"c", {200, 0}}, {"d", {0, -50}}}},
        GridCase{"inactive_kept",
                 ui::Grid::Arrangement::Horizontal,
                 0,
                 ui::Pivot::TopLeft,
                 ui::Grid::Sorting::None,
                 false,
                 {{"d", {0, 0}},
                  {"b", {100, 0}},
                  {"hidden", {200, 0}},
                  {"a", {300, 0}},
                  {"c", {400, 0}}}},
        GridCase{"vertical",
                 ui::Grid::Arrangement::Vertical,
                 3,
                 ui::Pivot::TopLeft,
                 ui::Grid::Sorting::Alphabetic,
                 true,
                 {{"a", {0, 0}}, {"b", {0, -50}}, {"c", {0, -100}}, {"d", {100, 0}}}},
        GridCase{"centred",
                 ui::Grid::Arrangement::Horizontal,
                 0,
                 ui::Pivot::Center,
                 ui::Grid::Sorting::Alphabetic,
                 true,
                 {{"a", {-150, 0}}, {"b", {-50, 0}}, {"c", {50, 0}}, {"d", {150, 0}}}},
        GridCase{"right_pivot",
                 ui::Grid::Arrangement::Horizontal,
                 2,
                 ui::Pivot::Right,
                 ui::Grid::Sorting::Alphabetic,
                 true,
                 {{"a", {-100, 25}}, {"b", {0, 25}}, {"c", {-100, -25}}, {"d", {0, -25}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutTest, GridLaysOutOnStartAndOnRequest) {
  GameObject* g = GameObject::Create("Grid");
  auto* grid = g->AddComponent<ui::Grid>();
  grid->cellWidth = 10;
  GameObject* a = GameObject::Create("a", &g->transform());
  GameObject* b = GameObject::Create("b", &g->transform());
  Frames(1);
  EXPECT_EQ(b->transform().localPosition().x, 10);
  a->SetActive(false);
  // Asks for a new layout in the next frame. With a hidden, b moves to the first cell and becomes
  // index 0, and index 1 is past the end.
  grid->repositionNow = true;
  Frames(1);
  EXPECT_EQ(b->transform().localPosition().x, 0);
  EXPECT_EQ(grid->GetIndex(&b->transform()), 0);
  EXPECT_EQ(grid->GetChild(1), nullptr);
}

TEST_F(LayoutTest, TableSizesRowsAndColumnsByContent) {
  GameObject* t = GameObject::Create("Table");
  auto* table = t->AddComponent<ui::Table>();
  table->columns = 2;
  table->padding = {5, 2};
  // The size sits on a sprite below the cell object, so the table has to measure a cell's
  // descendants.
  auto cell = [&](const char* name, int w, int h) {
    GameObject* c = GameObject::Create(name, &t->transform());
    auto* s = GameObject::Create("bg", &c->transform())->AddComponent<ui::Sprite>();
    s->SetDimensions(w, h);
    return c;
  };
  GameObject* a = cell("a", 100, 40);
  GameObject* b = cell("b", 60, 80);
  GameObject* c = cell("c", 120, 20);
  table->Reposition();
  // Columns 120 and 60 wide, rows 80 and 20 high, each cell padded on both sides.
  EXPECT_EQ(a->transform().localPosition(), Vector3(5 + 50, -2 - 20, 0));
  // The x of b is the left padding 5, the first column's 120, then 10 for the paddings where the
  // two columns meet, and 30, half of b's own width. Cells sit at the top left of their slot: a is
  // offset by 50, half its own width, not by 60, half its column's.
  EXPECT_EQ(b->transform().localPosition(), Vector3(5 + 120 + 10 + 30, -2 - 40, 0));
  EXPECT_EQ(c->transform().localPosition(), Vector3(5 + 60, -(2 + 80 + 4) - 10, 0));
}

class CenterTest : public LayoutTest {
 protected:
  void SetUp() override {
    view = GameObject::Create("Scroll");
    auto* panel = view->AddComponent<ui::Panel>();
    panel->clipping = ui::Clipping::SoftClip;
    // The visible region spans x = 0 to 300 with its middle at 150, while the grid puts the items
    // at x = 0, 200 and 400.
    panel->clipCenter = {150, 0};
    panel->clipSize = {300, 100};
    scroll = view->AddComponent<ui::ScrollView>();
    GameObject* g = GameObject::Create("Grid", &view->transform());
    grid = g->AddComponent<ui::Grid>();
    grid->cellWidth = 200;
    center = g->AddComponent<ui::CenterOnChild>();
    center->duration = 0.25f;
    for (const char* n : {"bg0", "bg1", "bg2"}) {
      GameObject* item = GameObject::Create(n, &g->transform());
      item->AddComponent<ui::Sprite>()->SetDimensions(200, 100);
      item->AddComponent<ui::BoxCollider>();
      item->AddComponent<ui::DragScrollView>();
    }
    grid->Reposition();
    center->onCenter.AddListener([this](GameObject* go) { centred.push_back(go->name()); });
    center->onFinished.AddListener([this] { ++finished; });
  }
  // Gives the child's x relative to the clip region as scrolled: clipOffset is taken off, so 150,
  // the region's centre, means centred at any scroll offset.
  float ChildInView(int i) {
    Vector3 p = view->transform().InverseTransformPoint(grid->GetChild(i)->position());
    return p.x - view->GetComponent<ui::Panel>()->clipOffset.x;
  }
  GameObject* view = nullptr;
  ui::ScrollView* scroll = nullptr;
  ui::Grid* grid = nullptr;
  ui::CenterOnChild* center = nullptr;
  std::vector<std::string> centred;
  int finished = 0;
};

TEST_F(CenterTest, CentresAChildAndReportsWhenTheMoveEnds) {
  // Picks the child and reports onCenter at once; onFinished waits for the move, which takes 0.25
  // s or 15 frames.
  center->CenterOn(grid->GetChild(2));
  EXPECT_EQ(center->centeredObject()->name(), "bg2");
  EXPECT_EQ(centred, std::vector<std::string>{"bg2"});
  Frames(14);
  EXPECT_EQ(finished, 0);
  Frames(1);
  EXPECT_EQ(finished, 1);
  EXPECT_NEAR(ChildInView(2), 150, 1e-3);  // in the middle of the clip region
  EXPECT_NEAR(scroll->scrollOffset().x, -250, 1e-3);
  // The offset goes from -250 to -120, which puts bg1 at 200 - 120 = 80 and bg2 at 280. bg1 is
  // then nearest to 150, so Recenter picks it.
  scroll->MoveRelative({130, 40, 0});  // vertical movement is ignored
  EXPECT_NEAR(scroll->scrollOffset().y, 0, 1e-6);
  // A zero duration makes the move finish inside the call, with no frame in between.
  center->duration = 0;
  center->Recenter();
  EXPECT_EQ(centred.back(), "bg1");
  EXPECT_EQ(finished, 2);
  EXPECT_NEAR(ChildInView(1), 150, 1e-3);
  scroll->ResetPosition();
  EXPECT_EQ(scroll->scrollOffset(), Vector2(0, 0));
  EXPECT_EQ(view->GetComponent<ui::Panel>()->clipOffset, Vector2(0, 0));
}

TEST_F(CenterTest, DraggingContentScrollsAndRecentresOnRelease) {
  center->duration = 0;
  int started = 0;
  scroll->onDragStarted->Add([&] { ++started; });
  GameObject* item = grid->GetChild(1) ? &grid->GetChild(1)->gameObject() : nullptr;
  ui::Drag(item, {500, 300}, {440, 300}, 3);  // 60 pixels to the left: bg1 is nearest
  // The press and the three steps take four frames, so the drag is still held here; the release
  // comes in the fifth.
  Frames(4);
  EXPECT_TRUE(scroll->isDragging());
  EXPECT_NEAR(scroll->scrollOffset().x, -60, 1e-3);
  Frames(1);
  EXPECT_FALSE(scroll->isDragging());
  EXPECT_EQ(started, 1);
  EXPECT_EQ(centred, std::vector<std::string>{"bg1"});
  EXPECT_NEAR(ChildInView(1), 150, 1e-3);
}

TEST_F(LayoutTest, ScrollRectClampsAndReports) {
  auto* rect = GameObject::Create("Store")->AddComponent<ui::ScrollRect>();
  std::vector<float> seen;
  rect->onValueChanged.AddListener([&](Vector2 p) { seen.push_back(p.y); });
  rect->SetVerticalNormalizedPosition(1);  // already there
  rect->SetVerticalNormalizedPosition(0.5f);
  // Clamped to 0. Only real changes are reported, so setting 1 at the start adds nothing to seen.
  rect->SetVerticalNormalizedPosition(-3);
  EXPECT_EQ(seen, (std::vector<float>{0.5f, 0}));
}

}  // namespace
