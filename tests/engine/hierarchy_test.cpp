/*
 * Checks the object tree: lookups by name, path, tag and type, the order they walk in, poses
 * passed down from parent to child, and what reparenting or instantiating does to active state and
 * waking. A test builds a small tree with GameObject::Create, changes it through transforms or
 * SetActive, then reads it back. No frame is run here, so the expectations cover what takes effect
 * inside the calls themselves.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "support/engine_fixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

struct Marker : Component {
  int value = 0;
};
struct Other : Component {};

using HierarchyTest = EngineTest;

TEST_F(HierarchyTest, FindsByNameTagAndTypeHonouringActiveState) {
  GameObject* root = GameObject::Create("root");
  GameObject* a = GameObject::Create("a", &root->transform());
  GameObject* b = GameObject::Create("b", &a->transform());
  b->SetTag("tag_hand");
  b->AddComponent<Marker>()->value = 7;
  GameObject* hidden = GameObject::Create("hidden", &root->transform());
  hidden->SetTag("tag_hand");
  hidden->AddComponent<Marker>()->value = 9;
  // hidden shares its tag and component type with b, so a lookup that ignored active state would
  // count two or could return the wrong one.
  hidden->SetActive(false);

  EXPECT_EQ(GameObject::Find("b"), b);
  EXPECT_EQ(GameObject::Find("root/a/b"), b);
  EXPECT_EQ(GameObject::Find("hidden"), nullptr);
  EXPECT_EQ(GameObject::FindWithTag("tag_hand"), b);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("tag_hand").size(), 1u);
  EXPECT_EQ(FindObjectsOfType<Marker>().size(), 1u);
  EXPECT_EQ(FindObjectsOfType<Marker>(true).size(), 2u);
  EXPECT_EQ(root->GetComponentInChildren<Marker>()->value, 7);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
  // The upward search begins at the object itself, so b finds its own Marker though a and root
  // have none.
  EXPECT_EQ(b->GetComponentInParent<Marker>(), b->GetComponent<Marker>());
  EXPECT_EQ(root->GetComponentInChildren<Other>(true), nullptr);
  EXPECT_EQ(root->transform().Find("a/b"), &b->transform());
  EXPECT_EQ(root->transform().Find("a/x"), nullptr);
}

TEST_F(HierarchyTest, HierarchyOrderIsCreationAndSiblingOrder) {
  GameObject* root = GameObject::Create("root");
  GameObject* first = GameObject::Create("first", &root->transform());
  GameObject* second = GameObject::Create("second", &root->transform());
  first->AddComponent<Marker>()->value = 1;
  second->AddComponent<Marker>()->value = 2;
  EXPECT_EQ(FindObjectOfType<Marker>()->value, 1);
  // Creation order stays the same here, so the changed result below must come from sibling order.
  second->transform().SetAsFirstSibling();
  EXPECT_EQ(FindObjectOfType<Marker>()->value, 2);
  EXPECT_EQ(root->transform().GetChild(0), &second->transform());
  EXPECT_EQ(first->transform().GetSiblingIndex(), 1);
}

TEST_F(HierarchyTest, WorldPoseFollowsParentsAndSurvivesReparenting) {
  GameObject* parent = GameObject::Create("p");
  parent->transform().SetLocalPosition({10, 0, 0});
  parent->transform().SetLocalEulerAngles({0, 0, 90});
  parent->transform().SetLocalScale({2, 2, 2});
  GameObject* child = GameObject::Create("c", &parent->transform());
  child->transform().SetLocalPosition({1, 0, 0});
  // Scale, then rotation, then translation: (1, 0, 0) doubles to (2, 0, 0), the quarter turn about
  // z makes it (0, 2, 0), and the parent's offset gives (10, 2, 0).
  Vector3 world = child->transform().position();
  EXPECT_NEAR(world.x, 10, 1e-4);
  EXPECT_NEAR(world.y, 2, 1e-4);
  child->transform().SetPosition({0, 0, 0});
  EXPECT_NEAR(child->transform().position().x, 0, 1e-4);
  EXPECT_NEAR(child->transform().position().y, 0, 1e-4);

  child->transform().SetPosition({3, 4, 5});
  child->transform().SetParent(nullptr);  // keeps the world pose
  EXPECT_NEAR(child->transform().localPosition().x, 3, 1e-4);
  EXPECT_NEAR(child->transform().localPosition().y, 4, 1e-4);
  // The factor 2 used to come from the parent; without one it has to move into the child's local
  // scale.
  EXPECT_NEAR(child->transform().localScale().x, 2, 1e-4);
  child->transform().SetParent(&parent->transform(), false);  // keeps the local pose
  // Keeping the world pose (3, 4, 5) under this parent would have given a local x of 2, so 3 tells
  // the two modes apart.
  EXPECT_NEAR(child->transform().localPosition().x, 3, 1e-4);
}

TEST_F(HierarchyTest, EulerAnglesReadBackAsSet) {
  struct Case {
    Vector3 e;
  } cases[] = {{{0, 0, 0}}, {{0, 180, 9}}, {{0, 0, 359.3f}}, {{30, 45, 60}}, {{0, 90, 0}}};
  for (auto& c : cases) {
    Vector3 back = Quaternion::Euler(c.e).eulerAngles();
    // Different angle triples can name one rotation, 359.3 and -0.7 degrees for instance, so the
    // rotations are compared and not the angles.
    Quaternion q1 = Quaternion::Euler(c.e), q2 = Quaternion::Euler(back);
    EXPECT_LT(Quaternion::Angle(q1, q2), 0.01f) << c.e.x << "," << c.e.y << "," << c.e.z;
  }
}

TEST_F(HierarchyTest, ReparentingUnderAnInactiveParentDeactivates) {
  struct Counter : Component {
    int disables = 0, enables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
  };
  GameObject* hidden = GameObject::Create("hidden");
  hidden->SetActive(false);
  // Added on an active root, which counts the first enable; leaving the hidden parent later counts
  // the second.
  auto* c = GameObject::Create("c")->AddComponent<Counter>();
  c->transform().SetParent(&hidden->transform());
  EXPECT_FALSE(c->gameObject().activeInHierarchy());
  EXPECT_EQ(c->disables, 1);
  c->transform().SetParent(nullptr);
  EXPECT_EQ(c->enables, 2);
}

TEST_F(HierarchyTest, InstantiateBuildsATemplateUnderAParentBeforeWaking) {
  struct Card : Component {
    int index = -1;
    int indexAtAwake = -2;
    void Awake() override { indexAtAwake = index; }
  };
  // index is set after AddComponent returns, so Awake sees 5 only if Instantiate holds waking back
  // until the builder is done. Woken inside AddComponent it would record -1, and -2 would mean
  // that Awake never ran.
  Prefab card{"Card", [](GameObject& root) {
                root.AddComponent<Card>()->index = 5;
                GameObject::Create("Face", &root.transform());
              }};
  GameObject* table = GameObject::Create("table");
  Card* made = Instantiate<Card>(card, &table->transform());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->indexAtAwake, 5);
  EXPECT_EQ(made->transform().parent(), &table->transform());
  EXPECT_NE(made->transform().Find("Face"), nullptr);
  EXPECT_EQ(Instantiate(Prefab{}), nullptr);
}

TEST_F(HierarchyTest, ParentCannotBecomeItsOwnDescendant) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b", &a->transform());
  // b is already under a, so this would close a loop; the call is refused with a log line and a
  // stays a root.
  a->transform().SetParent(&b->transform());
  EXPECT_EQ(a->transform().parent(), nullptr);
  EXPECT_TRUE(LogContains("own descendant"));
}

}  // namespace
