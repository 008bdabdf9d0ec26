/*
 * Checks helper widgets for grids: a paged carousel, a container sized to its lines, the staggered
 * opening of list items, columns chosen by screen shape, magnified items and repeated
 * repositioning, along with the name order CultureNameLess gives. The widget tests make and
 * configure their objects inside Build, then let frames or time pass before they read the result.
 * The carousel tests share one builder, which collects the indexes raised by OnCenterChanged in
 * the fixture's centred list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "foundation/grid_widgets.h"
#include "support/engine_fixture.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/layout.h"
#include "ui/tween_animation.h"
#include "ui/widget.h"

namespace {

using engine::GameObject;

class GridWidgetsTest : public testing_support::EngineTest {
 protected:
  // A carousel of `count` children under a clipping scroll view, snapping at once.
  UI_GridMoveByButtons* Carousel(int count, int perPage, bool disableArrows = true) {
    UI_GridMoveByButtons* pager = nullptr;
    Build([&] {
      GameObject* view = GameObject::Create("View");
      auto* panel = view->AddComponent<ui::Panel>();
      panel->clipping = ui::Clipping::SoftClip;
      panel->clipSize = {300, 300};
      view->AddComponent<ui::ScrollView>();
      GameObject* g = GameObject::Create("Grid", &view->transform());
      grid = g->AddComponent<ui::Grid>();
      grid->cellWidth = 300;
      for (int i = 0; i < count; ++i)
        GameObject::Create("Item" + std::to_string(i), &g->transform());
      // With no duration the centring does not take time, so a test can read the selected index
      // right after Next or Prev.
      g->AddComponent<ui::CenterOnChild>()->duration = 0;
      pager = g->AddComponent<UI_GridMoveByButtons>();
      pager->MaxPerPage = perPage;
      pager->disableArrowsOnScrolEnd = disableArrows;
      pager->nextButton = GameObject::Create("Next")->AddComponent<ui::Button>();
      pager->prevButton = GameObject::Create("Prev")->AddComponent<ui::Button>();
      // Makes one dot per child, not per page: seven children with three to a page still get seven
      // dots.
      for (int i = 0; i < count; ++i)
        pager->tog_pagesDots.emplace_back(
            GameObject::Create("Dot" + std::to_string(i))->AddComponent<ui::Toggle>());
    });
    // Added before the first frame runs, so whatever that frame raises is recorded too. A test
    // that wants only later events has to compare with the size at that point.
    pager->OnCenterChanged.AddListener([this](int32_t s) { centred.push_back(s); });
    Frames(1);
    return pager;
  }
  static bool Shown(const engine::Ref<ui::Button>& b) { return b->gameObject().activeSelf(); }
  ui::Grid* grid = nullptr;
  std::vector<int32_t> centred;
};

TEST_F(GridWidgetsTest, CarouselPagesToTheEndsAndItsArrowsFollow) {
  UI_GridMoveByButtons* pager = Carousel(3, 1);
  EXPECT_EQ(pager->GetSelectedIndex(), 0);
  pager->Next();
  pager->Next();
  EXPECT_EQ(pager->GetSelectedIndex(), 2);
  EXPECT_FALSE(Shown(pager->nextButton));
  EXPECT_TRUE(Shown(pager->prevButton));
  EXPECT_TRUE(pager->tog_pagesDots[2]->value());
  EXPECT_FALSE(pager->tog_pagesDots[0]->value());

  pager->Next();  // at the end: stays
  EXPECT_EQ(pager->GetSelectedIndex(), 2);
  pager->Prev();
  EXPECT_EQ(pager->GetSelectedIndex(), 1);
  EXPECT_TRUE(Shown(pager->nextButton));
  EXPECT_TRUE(Shown(pager->prevButton));
  EXPECT_EQ(centred.back(), 1);
}

TEST_F(GridWidgetsTest, CarouselWithOneChildIgnoresNext) {
  UI_GridMoveByButtons* pager = Carousel(1, 1);
  // The state is taken before Next and compared afterwards, so the test demands only that nothing
  // changes, not how the arrows look with a single child.
  const bool next = Shown(pager->nextButton), prev = Shown(pager->prevButton);
  const size_t raised = centred.size();
  pager->Next();
  EXPECT_EQ(pager->GetSelectedIndex(), 0);
  EXPECT_EQ(Shown(pager->nextButton), next);
  EXPECT_EQ(Shown(pager->prevButton), prev);
  EXPECT_EQ(centred.size(), raised);
}

TEST_F(GridWidgetsTest, PagingBackFromInsideTheFirstPageStopsAtTheFirstChild) {
  UI_GridMoveByButtons* pager = Carousel(7, 3);
  struct Step {
    bool next;
    int index;
  };
  // With seven children and three to a page, the pages start at 0, 3 and 6. A further Next stays
  // at 6, and a further Prev stays at 0.
  const Step steps[] = {{true, 3}, {true, 6}, {true, 6}, {false, 3}, {false, 0}, {false, 0}};
  for (const Step& s : steps) {
    s.next ? pager->Next() : pager->Prev();
    EXPECT_EQ(pager->GetSelectedIndex(), s.index);
  }
  // Selects a child in the middle of the first page, which paging from 0 in steps of three does
  // not reach.
  pager->SelectBg(2);
  pager->Prev();  // a page back from index 2 would start at -1
  EXPECT_EQ(pager->GetSelectedIndex(), 0);
  pager->SelectBg(-4);  // out of range: nothing
  pager->SelectBg(99);
  EXPECT_EQ(pager->GetSelectedIndex(), 0);
  // Looks at the raised events as well as the final index: a -1 that was raised and then corrected
  // would show up here.
  for (int32_t s : centred) EXPECT_GE(s, 0);
}

TEST_F(GridWidgetsTest, GridResizerSizesTheContainerToItsLines) {
  struct Case {
    int active, inactive, perLine;
    float cell, padding;
    int height;
  };
  const Case cases[] = {
      {7, 0, 3, 100, 20, 320},  // three lines
      {6, 2, 3, 100, 20, 220},  // inactive children do not count
      {0, 1, 3, 100, 20, 20},   // no lines: the padding
      {5, 0, 0, 80, 10, 90},    // no line limit: one line
      {1, 0, 4, 33.5f, 0, 33},  // truncated
  };
  for (const Case& c : cases) {
    ui::Widget* box = nullptr;
    GameObject* g = nullptr;
    Build([&] {
      g = GameObject::Create("Container");
      box = g->AddComponent<ui::Sprite>();
      auto* gr = g->AddComponent<ui::Grid>();
      gr->maxPerLine = c.perLine;
      gr->cellHeight = c.cell;
      // The first c.active children stay on and the rest are switched off.
      for (int i = 0; i < c.active + c.inactive; ++i)
        GameObject::Create("C" + std::to_string(i), &g->transform())->SetActive(i < c.active);
      auto* resizer = g->AddComponent<UI_GridResizer>();
      resizer->paddingSize = {0, c.padding};
    });
    Frames(2);
    EXPECT_EQ(box->height, c.height) << c.active << "/" << c.perLine;
    engine::Object::Destroy(g);
    Frames(1);
  }
}

TEST_F(GridWidgetsTest, GridResizerTweensTheHeightWhenAsked) {
  ui::Widget* box = nullptr;
  Build([&] {
    GameObject* g = GameObject::Create("Container");
    box = g->AddComponent<ui::Sprite>();
    // Starts from 0, so that a height between the two ends can be told from both of them.
    box->height = 0;
    auto* gr = g->AddComponent<ui::Grid>();
    gr->maxPerLine = 2;
    gr->cellHeight = 100;
    for (int i = 0; i < 3; ++i) GameObject::Create("C" + std::to_string(i), &g->transform());
    auto* resizer = g->AddComponent<UI_GridResizer>();
    resizer->enableTween = true;
    resizer->tweenDuration = 0.5f;
  });
  // Three children at two per line make two lines, so the target is 200. Half of the duration has
  // passed here, and the second Advance brings the total to 0.65 seconds, past the end at 0.5.
  Advance(0.25);
  EXPECT_GT(box->height, 0);
  EXPECT_LT(box->height, 200);
  Advance(0.4);
  EXPECT_EQ(box->height, 200);
}

// Names are first compared with case folded, and the plain text decides only between equal keys,
// so ABC comes before abc. Digits are compared one by one: item10 comes before item2 because 1 is
// less than 2.
TEST_F(GridWidgetsTest, NamesSortTheSameWayEverywhere) {
  struct Case {
    const char* a;
    const char* b;
    bool less;
  };
  const Case cases[] = {
      {"apple", "Banana", true},  // case folded
      {"Zebra", "apple", false},
      {"item10", "item2", true},  // characters, not numbers
      {"abc", "ABC", false},      // equal keys: the plain text decides
      {"ABC", "abc", true},
      {"\xD8\xA3\xD8\xAD\xD9\x85\xD8\xAF", "\xD8\xA7\xD8\xAD\xD9\x85\xD8\xAF\xD9\x8A", true},
      {"\xD9\x85\xD9\x8F\xD8\xAD\xD9\x85\xD8\xAF", "\xD9\x85\xD8\xAD\xD9\x85\xD8\xAF", false},
      {"zed", "\xD8\xA8", true},  // Latin before Arabic
  };
  for (const Case& c : cases) EXPECT_EQ(CultureNameLess(c.a, c.b), c.less) << c.a << " " << c.b;
}

TEST_F(GridWidgetsTest, AGrowingListOpensItsNewItemsInDescendingNameOrder) {
  GameObject* list = nullptr;
  UI_GridStaggerTweener* stagger = nullptr;
  // Captures list by reference while it is still null, so it may be called only once Build has
  // created the list.
  auto item = [&](const std::string& name) {
    GameObject* g = GameObject::Create(name, &list->transform());
    GameObject* anim = GameObject::Create("Anim", &g->transform());
    // Each item carries two tweens, of which delayOf reads the first.
    for (int k = 0; k < 2; ++k) {
      auto* t = anim->AddComponent<ui::TweenAnimation>();
      t->animationType = ui::TweenAnimation::Type::Scale;
      t->autoPlay = false;
      t->delay = -1;  // a delay no playing leaves
    }
    return g;
  };
  Build([&] {
    list = GameObject::Create("List");
    stagger = list->AddComponent<UI_GridStaggerTweener>();
    for (const char* n : {"topic_d", "topic_b", "topic_a", "topic_c"}) item(n);
  });
  stagger->GetAndTweenObjects();  // 0 -> 4: ascending
  auto delayOf = [&](const char* name) {
    return list->transform()
        .Find(name)
        ->GetChild(0)
        ->gameObject()
        .GetComponents<ui::TweenAnimation>()[0]
        ->delay;
  };
  // The delays grow by 0.05 per item, starting at 0.05, so the fourth item in ascending order
  // waits 0.20.
  EXPECT_FLOAT_EQ(delayOf("topic_a"), 0.05f);
  EXPECT_FLOAT_EQ(delayOf("topic_d"), 0.20f);

  // Puts the delays back to -1, so that values left by the first call cannot pass for results of
  // the second.
  for (const char* n : {"topic_a", "topic_b", "topic_c", "topic_d"})
    list->transform()
        .Find(n)
        ->GetChild(0)
        ->gameObject()
        .GetComponents<ui::TweenAnimation>()[0]
        ->delay = -1;
  item("topic_e");
  item("topic_f");
  stagger->GetAndTweenObjects();  // 4 -> 6: the first two by name, descending
  // The list grew by two, and that number decides how many items play, not which ones were added:
  // topic_a and topic_b are taken from the front by name and played in reverse. topic_c keeps its
  // -1.
  EXPECT_FLOAT_EQ(delayOf("topic_b"), 0.05f);
  EXPECT_FLOAT_EQ(delayOf("topic_a"), 0.10f);
  EXPECT_FLOAT_EQ(delayOf("topic_c"), -1);

  list->transform().Find("topic_f")->gameObject().SetActive(false);
  stagger->GetAndTweenObjects();  // shrinking plays nothing
  EXPECT_FLOAT_EQ(delayOf("topic_c"), -1);
}

TEST_F(GridWidgetsTest, ColumnsFollowTheScreenShape) {
  ui::Grid* g = nullptr;
  Build([&] {
    GameObject* o = GameObject::Create("Grid");
    g = o->AddComponent<ui::Grid>();
    o->AddComponent<UI_AspectRatioColumnLimiter>()->grid = g;
  });
  // What counts is width divided by height: 1.78 and 2.0 give four columns, 2.17 and 2.5 give
  // five, so the change lies above 2.0 and no higher than 2.17.
  const std::pair<std::pair<int, int>, int> cases[] = {
      {{2170, 1000}, 5}, {{1780, 1000}, 4}, {{2000, 1000}, 4}, {{2500, 1000}, 5}};
  for (const auto& [size, columns] : cases) {
    ui::Screen::SetResolution(size.first, size.second);
    // One frame after the resolution changes, the running component must have set the new number
    // of columns.
    Frames(1);
    EXPECT_EQ(g->maxPerLine, columns) << size.first << "x" << size.second;
  }
}

// The curve rises from 0.8 at distance 0 to 2.0 at distance 10. Item A is level with the middle
// and reads 0.8, which is raised to 1.0; item B is 10 away and reads 2.0, which is lowered to 1.5.
TEST_F(GridWidgetsTest, MagnifierClampsTheCurveBetweenOneAndOneAndAHalf) {
  GameObject* a = nullptr;
  GameObject* b = nullptr;
  Build([&] {
    GameObject* o = GameObject::Create("Grid");
    auto* gr = o->AddComponent<ui::Grid>();
    a = GameObject::Create("A", &o->transform());
    b = GameObject::Create("B", &o->transform());
    GameObject* mid = GameObject::Create("Mid");
    auto* magnifier = o->AddComponent<Utilities::UI::CenterItemMagnifier>();
    magnifier->g_items = gr;
    magnifier->midPivote = &mid->transform();
    magnifier->resizeCurve = ui::AnimationCurve::Linear(0, 0.8f, 10, 2.0f);
  });
  a->transform().SetPosition({0, 0, 0});
  b->transform().SetPosition({10, 0, 0});
  // The unusual z shows that magnifying leaves the depth scale as it was.
  b->transform().SetLocalScale({1, 1, 7});
  Frames(1);
  EXPECT_FLOAT_EQ(a->transform().localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(b->transform().localScale().x, 1.5f);
  EXPECT_FLOAT_EQ(b->transform().localScale().z, 7);
}

// The first call alone would end at 1.0 seconds; the second, made at 0.5, ends at 1.5. At 1.2 the
// flag must still be set, so the end of the first call must not clear it. At 1.6 both are over and
// it is false.
TEST_F(GridWidgetsTest, FrameRepositionerLastsUntilTheLaterCallEnds) {
  UI_GridFrameRepositioner* repos = nullptr;
  Build([&] {
    GameObject* o = GameObject::Create("Grid");
    o->AddComponent<ui::Grid>();
    repos = o->AddComponent<UI_GridFrameRepositioner>();
  });
  repos->FramesResposition(1);
  Advance(0.5);
  repos->FramesResposition(1);
  Advance(0.7);
  EXPECT_TRUE(repos->needsRepos);
  Advance(0.4);
  EXPECT_FALSE(repos->needsRepos);
}

}  // namespace
