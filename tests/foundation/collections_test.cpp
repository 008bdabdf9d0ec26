/*
 * Exercises the small collection helpers: a dictionary with a capacity, null and empty checks, a
 * list of scene components, a map built from UI data arrays, and the reader of a data object's key
 * list. The dictionary, null check and key list tests work on plain values. The component list and
 * the map tests run on the engine fixture, because they create game objects, step frames or read
 * the log. No state passes from one test to another.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/bcgs_data.h"
#include "engine/engine.h"
#include "foundation/collections_extension.h"
#include "foundation/gs_data_extension.h"
#include "foundation/limited_dictonary.h"
#include "foundation/ui_list.h"
#include "foundation/ui_prefab_data_map.h"
#include "support/engine_fixture.h"

namespace {

using testing_support::EngineTest;

TEST(LimitedDictonaryTest, ForgetsTheKeyAddedFirst) {
  LimitedDictonary<int, std::string> dict(20);
  // Adds 21 keys to a capacity of 20, so the add of key 20 pushes out key 0 and the count stays at
  // 20.
  for (int k = 0; k <= 20; ++k) dict.Add(k, "v" + std::to_string(k));
  EXPECT_EQ(dict.Count(), 20);
  EXPECT_FALSE(dict.ContainsKey(0));
  EXPECT_EQ(dict[20], "v20");
  EXPECT_THROW(dict[0], std::out_of_range);
}

TEST(LimitedDictonaryTest, PresentKeyKeepsItsValueAndPlace) {
  // In the last row, "a" and "b" fill a capacity of 2 with values 0 and 1. Adding "a" again first
  // drops the oldest entry, which is "a" itself, so the key is then absent and goes in afresh with
  // value 2. In the first row there is room, so the second "c" changes nothing and the value stays
  // 2, not 5.
  struct Case {
    const char* name;
    int capacity;
    std::vector<std::string> adds;  // each added with value = its position in this list
    std::vector<std::string> kept;  // keys present afterwards
    std::string probe;
    int probeValue;
  } cases[] = {
      {"NotFull", 20, {"a", "b", "c", "d", "e", "c"}, {"a", "b", "c", "d", "e"}, "c", 2},
      // A full dictionary still gives up its oldest entry before the present key is met.
      {"FullPresentKey", 3, {"a", "b", "c", "b"}, {"b", "c"}, "b", 1},
      {"FullOldestKeyReturns", 2, {"a", "b", "a"}, {"a", "b"}, "a", 2},
  };
  for (const auto& c : cases) {
    LimitedDictonary<std::string, int> dict(c.capacity);
    for (size_t i = 0; i < c.adds.size(); ++i) dict.Add(c.adds[i], static_cast<int>(i));
    EXPECT_EQ(dict.Count(), static_cast<int>(c.kept.size())) << c.name;
    for (const auto& k : c.kept) EXPECT_TRUE(dict.ContainsKey(k)) << c.name << " " << k;
    EXPECT_EQ(dict[c.probe], c.probeValue) << c.name;
  }
  // With a capacity of zero an add stores nothing and does not throw.
  LimitedDictonary<int, int> none(0);
  none.Add(1, 1);
  EXPECT_EQ(none.Count(), 0);
}

TEST(CollectionsExtensionTest, MissingAndEmptyCollections) {
  std::vector<int>* missing = nullptr;
  std::vector<int> empty, one{1};
  std::shared_ptr<std::vector<int>> nothing;
  EXPECT_TRUE(CollectionsExtension::IsNullOrEmpty(missing));
  EXPECT_TRUE(CollectionsExtension::IsNullOrEmpty(&empty));
  EXPECT_TRUE(CollectionsExtension::IsNullOrEmpty(empty));
  EXPECT_TRUE(CollectionsExtension::IsNullOrEmpty(nothing));
  EXPECT_FALSE(CollectionsExtension::IsNullOrEmpty(&one));
  EXPECT_FALSE(CollectionsExtension::IsNullOrEmpty(std::make_shared<std::vector<int>>(one)));
}

class Widget : public engine::Component {};

class UIListTest : public EngineTest {};

TEST_F(UIListTest, DisableAllSwitchesOffEveryLiveElement) {
  Utilities::UI::UIList<Widget> list;
  for (const char* name : {"a", "b", "c"})
    list.push_back(engine::GameObject::Create(name)->AddComponent<Widget>());
  // The destroyed element keeps its slot, so the size stays 3, but its reference tests false once
  // the frame has run. DisableAll has to step over it and still reach the element behind it.
  engine::Object::Destroy(&list[1]->gameObject());
  Frames(1);
  list.DisableAll();
  EXPECT_EQ(list.size(), 3u);
  EXPECT_FALSE(list[0]->gameObject().activeSelf());
  EXPECT_FALSE(list[1]);
  EXPECT_FALSE(list[2]->gameObject().activeSelf());
}

class CreateMapTest : public EngineTest {};

TEST_F(CreateMapTest, KeysByCategoryInArrayOrder) {
  EXPECT_TRUE(UIDataMapExtenstion::CreateMap(std::vector<CustomUIDataMaps::MoneyUIData>{}).empty());

  std::vector<CustomUIDataMaps::StatsUIData> array(3);
  array[0].Category = StatsCategory::rankPoints;
  array[1].Category = StatsCategory::expPoints;
  array[2].Category = StatsCategory::rankPoints;
  // Entries 0 and 2 share a category. Naming the later prefab shows which one the map kept, and
  // the clash is expected in the log under the category's name.
  array[2].Prefab.name = "second";
  auto map = UIDataMapExtenstion::CreateMap(array);
  ASSERT_EQ(map.size(), 2u);
  EXPECT_EQ(map.begin()->first, StatsCategory::rankPoints);
  EXPECT_EQ(map.at(StatsCategory::rankPoints).Prefab.name, "");  // the first one is kept
  EXPECT_TRUE(LogContains("rankPoints"));
}

TEST_F(CreateMapTest, InstantiatesTheTemplateOfACategory) {
  UIPrefabDataMap<Currency, Widget> entry;
  EXPECT_EQ(entry.Instantiate(), nullptr);  // no template set
  entry.Category = Currency::gems;
  entry.Prefab = {"gems", [](engine::GameObject& root) { root.AddComponent<Widget>(); }};
  Widget* copy = entry.Instantiate();
  ASSERT_NE(copy, nullptr);
}

TEST(GSDataExtensionTest, ReadsTheKeysList) {
  auto keys = std::vector<std::string>{"k1", "k2"};
  BCGSData data(BCGSMap{{"keys", keys}});
  EXPECT_EQ(*GSDataExtension::GetKeysList(data), keys);
  // Data without a "keys" entry gives an empty result, not an empty list.
  EXPECT_FALSE(GSDataExtension::GetKeysList(BCGSData()));
}

}  // namespace
