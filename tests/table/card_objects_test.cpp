/*
 * Checks the cards of the table scene: their flight from the deck, the mesh and materials they are
 * built with, the limits on stock settings, and their depth order and restoration on the table.
 * Cards are mostly made through CardsHelper, and results are read from transforms, mesh data, the
 * log and the sounds played. Checks made during a flight depend on the exact number of frames run
 * before them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/card_ref.h"
#include "table/card_stock.h"
#include "table/cards_helper.h"
#include "table_scene_fixture.h"
#include "ui/atlas.h"
#include "ui/mesh.h"
#include "ui/widget.h"

namespace {

class CardObjectsTest : public table_testing::TableSceneTest {
 protected:
  // Fixes the final rotation at 30 degrees about z and the final scale at 1.5, the values the
  // flight test expects on landing. The index is not checked, so it must lie within
  // CARDS_BY_INDEX.
  engine::GameObject* Create(int32_t index, engine::Vector3 target, bool sound = false) {
    return CardsHelper::CreateCardAndMoveToPosition(
        target, CardsHelper::CARDS_BY_INDEX[size_t(index)], engine::Quaternion::Euler(0, 0, 30),
        sound, 1.5f);
  }
  // Needs a card that has been built, as neither the filter nor the mesh is tested for null.
  const ui::Mesh& MeshOf(engine::GameObject* card) {
    return *card->GetComponent<ui::MeshFilter>()->mesh;
  }
};

TEST_F(CardObjectsTest, ACardStartsFaceDownOnTheDeckAndFliesToItsTarget) {
  const engine::Vector3 target{0.5f, -0.2f, 1};
  engine::GameObject* card = Create(0, target, true);
  ASSERT_TRUE(card);
  EXPECT_EQ(card->name(), "Card_Ace_Heart");
  EXPECT_EQ(Create(31, target)->name(), "Card_King_Club");
  auto* collider = card->GetComponent<ui::BoxCollider>();
  EXPECT_EQ(collider->size, engine::Vector3(0.25f, 0.4f, 0.1f));
  EXPECT_EQ(collider->center, engine::Vector3(0, 0.2f, 0));
  engine::Transform* deck = SceneGeneralManager::Instance()->cardsParentTransform.get();
  EXPECT_EQ(card->transform().parent(), deck);
  EXPECT_LT(engine::Vector3::Distance(card->transform().position(), deck->position()), 1e-6f);
  EXPECT_NEAR(card->transform().rotation().eulerAngles().y, 180, 1e-3);
  EXPECT_FLOAT_EQ(card->transform().localScale().x, 0.7f);
  // Two cards exist by now, but only the first was created with sound.
  EXPECT_EQ(Played("cardDeal1"), 1);
  // A missing definition yields no object. It also makes no sound, although sound is requested:
  // the count is still one at the end.
  EXPECT_FALSE(CardsHelper::CreateCardAndMoveToPosition(target, nullptr, {}, true, 1));

  // The turn is done at half the flight; the move and the scale at its end.
  Frames(4);  // 0.0667 s of a 0.11 s flight
  const engine::Quaternion end = engine::Quaternion::Euler(0, 0, 30);
  EXPECT_LT(engine::Quaternion::Angle(card->transform().rotation(), end), 0.01f);
  EXPECT_LT(card->transform().position().x, target.x);
  // Seven frames make about 0.117 s, just past the 0.11 s flight; the four before were past its
  // half, 0.055 s.
  Frames(3);
  EXPECT_LT(engine::Vector3::Distance(card->transform().position(), target), 1e-6f);
  EXPECT_FLOAT_EQ(card->transform().localScale().x, 1.5f);
  EXPECT_EQ(Played("cardDeal1"), 1);
}

TEST_F(CardObjectsTest, TheMeshShowsTheFaceAndTheEquippedBack) {
  // Set before the card is created, and expected to select the sprite cardBg_03 for the back.
  LocalUserLoader::User->Equips->CardBgIndex = 3;
  engine::GameObject* card = Create(12, {});  // Spade-10
  const ui::Mesh& mesh = MeshOf(card);
  ASSERT_EQ(mesh.subMeshCount(), 2);
  ASSERT_EQ(mesh.vertices.size(), 8u);
  const float w = 0.25f, h = 0.4f;
  // The origin is the middle of the bottom edge: x runs from -0.125 to 0.125 and y from 0 to 0.4.
  // The face lists its corners from the top left, the back from the bottom left, which gives the
  // two sides opposite windings.
  const std::vector<engine::Vector3> corners = {{-w / 2, h, 0}, {w / 2, h, 0},  {w / 2, 0, 0},
                                                {-w / 2, 0, 0}, {-w / 2, 0, 0}, {w / 2, 0, 0},
                                                {w / 2, h, 0},  {-w / 2, h, 0}};
  for (size_t i = 0; i < corners.size(); ++i) EXPECT_EQ(mesh.vertices[i], corners[i]) << i;
  EXPECT_EQ(mesh.GetTriangles(0), (std::vector<int>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(mesh.GetTriangles(1), (std::vector<int>{4, 5, 6, 4, 6, 7})) << "the other winding";
  const auto& atlas = *SceneGeneralManager::Instance()->Atlas;
  const float s = float(atlas.texture->width);
  // Pairs the first vertex of each side with the sprite expected on it.
  for (auto [first, name] : {std::pair<size_t, std::string>{0, "Spade-10"}, {4, "cardBg_03"}}) {
    const ui::AtlasSprite* sprite = atlas.GetSprite(name);
    ASSERT_TRUE(sprite) << name;
    const float x0 = sprite->x / s, x1 = (sprite->x + sprite->width) / s;
    // Sprites measure y from the top of the atlas, texture coordinates from the bottom. In an
    // atlas 1000 wide, a sprite at y 100 with height 200 spans 0.9 down to 0.7. Width serves for
    // both axes, so the atlas has to be square.
    const float y0 = (s - sprite->y) / s, y1 = (s - sprite->y - sprite->height) / s;
    // Both sides use this order, but vertex 4 is a bottom corner, so on the back the sprite's top
    // edge lies along the card's bottom edge.
    const std::vector<engine::Vector2> uvs = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (size_t k = 0; k < 4; ++k) {
      EXPECT_NEAR(mesh.uv[first + k].x, uvs[k].x, 1e-6) << name << k;
      EXPECT_NEAR(mesh.uv[first + k].y, uvs[k].y, 1e-6) << name << k;
    }
  }
  EXPECT_EQ(mesh.colors, std::vector<engine::Color>(8, engine::Color::white()));
  EXPECT_NEAR(mesh.normals[0].z, -1, 1e-5);
  EXPECT_NEAR(mesh.normals[4].z, 1, 1e-5);
  EXPECT_EQ(mesh.bounds.size, engine::Vector3(w, h, 0));

  // Cards share one material over the atlas while the shader stays the same.
  auto* renderer = card->GetComponent<ui::MeshRenderer>();
  ASSERT_EQ(renderer->sharedMaterials.size(), 2u);
  EXPECT_EQ(renderer->sharedMaterials[0]->mainTexture, atlas.texture);
  auto* other = Create(20, {})->GetComponent<ui::MeshRenderer>();
  EXPECT_EQ(other->sharedMaterials[0], renderer->sharedMaterials[0]);
  SceneGeneralManager::Instance()->Stock->DefaultMaterial->shader = "Other";
  auto* third = Create(21, {})->GetComponent<ui::MeshRenderer>();
  EXPECT_NE(third->sharedMaterials[0], renderer->sharedMaterials[0]);
  // Tinting one card leaves the others as they are.
  renderer->material()->color = engine::Color(0.5f, 0.5f, 0.5f, 1);
  EXPECT_EQ(other->material()->color, engine::Color::white());

  // Applies to cards built from now on, which get the face alone.
  SceneGeneralManager::Instance()->Stock->TwoSided = false;
  EXPECT_EQ(MeshOf(Create(5, {})).subMeshCount(), 1);
}

TEST_F(CardObjectsTest, CardsWithoutWhatTheyAreBuiltFromAreNotBuilt) {
  auto* object = engine::GameObject::Create("Loose");
  auto* card = object->AddComponent<Card>();
  card->TryBuild();
  EXPECT_FALSE(card->IsBuilt());
  EXPECT_TRUE(LogContains("The card definition is not valid."));
  EXPECT_FALSE(object->GetComponent<ui::MeshFilter>());
  card->Def = CardsHelper::CARDS_BY_INDEX[2];
  Frames(1);  // the card tries again when it starts
  EXPECT_TRUE(card->IsBuilt());
}

TEST_F(CardObjectsTest, StockSettingsAreClamped) {
  auto* stock = SceneGeneralManager::Instance()->Stock.get();
  // Smooth falls to 0 when it is negative or the corner is 0 or 0.001. Sides below 0.01 are raised
  // to it. A corner of 1 on a 0.2 by 0.4 card comes down to 0.05, a quarter of the shorter side.
  struct Case {
    int32_t smooth;
    engine::Vector2 size;
    float corner;
    int32_t wantSmooth;
    engine::Vector2 wantSize;
    float wantCorner;
  } cases[] = {
      {-2, {0.25f, 0.4f}, 0.05f, 0, {0.25f, 0.4f}, 0.05f},
      {3, {0.001f, -1}, 0, 0, {0.01f, 0.01f}, 0},
      {3, {0.2f, 0.4f}, 1, 3, {0.2f, 0.4f}, 0.05f},
      {3, {0.25f, 0.4f}, 0.001f, 0, {0.25f, 0.4f}, 0.001f},
  };
  for (const auto& c : cases) {
    stock->Smooth = c.smooth;
    stock->Size = c.size;
    stock->CornerSize = c.corner;
    stock->Validate();
    EXPECT_EQ(stock->Smooth, c.wantSmooth);
    EXPECT_EQ(stock->Size, c.wantSize);
    EXPECT_FLOAT_EQ(stock->CornerSize, c.wantCorner);
  }
  // Makes sure the messages expected below come from clearing the two names and not from an
  // earlier row.
  EXPECT_FALSE(LogContains("must be set"));
  stock->Paper.clear();
  stock->Back.clear();
  stock->Validate();
  EXPECT_TRUE(LogContains("Paper must be set to a valid shape from your atlas."));
  EXPECT_TRUE(LogContains("Back must be set to a valid shape from your atlas."));
}

TEST_F(CardObjectsTest, TableCardsLieInPlayingOrder) {
  std::vector<engine::GameObject*> cards;
  // Each card is tagged before the query and so counts itself: one card gives 1.0, the next three
  // lower it by 0.1 each, and the fifth gives 0.
  for (float want : {1.0f, 0.9f, 0.8f, 0.7f, 0.0f}) {
    cards.push_back(Create(int32_t(cards.size()), {}));
    cards.back()->SetTag(std::string(Card::kTableCardTag));
    EXPECT_FLOAT_EQ(Card::GetLastTableCardZPos(), want);
  }

  // After a resynchronisation the table's cards are put back at their seats.
  SeatPlayers(0);
  for (auto* card : cards) engine::Object::Destroy(card);
  // Lets the destroyed cards go before the deck's children are counted.
  Frames(1);
  SceneGeneralManager::Instance()->SyncTableWithCards({-1, -1, -1, -1}, players);
  EXPECT_EQ(SceneGeneralManager::Instance()->cardsParentTransform->childCount(), 0);
  // An entry of -1 means no card at that seat. 40 is no card index, so seat 2 is logged and north
  // stays empty, but the entry after it is still handled and west gets card 30.
  SceneGeneralManager::Instance()->SyncTableWithCards({5, -1, 40, 30}, players);
  Advance(0.2);
  Hand* south = HandAt(PlayerPos::SOUTH);
  ASSERT_TRUE(south->cardOnTable);
  EXPECT_EQ(south->cardOnTable->Def->Index, 5);
  EXPECT_LT(engine::Vector3::Distance(south->cardOnTable->transform().position(),
                                      Seat(PlayerPos::SOUTH)->tPlayerTablePos->position()),
            1e-6f);
  EXPECT_FLOAT_EQ(south->cardOnTable->transform().localScale().x, 1.19f);
  EXPECT_FALSE(HandAt(PlayerPos::NORTH)->cardOnTable);
  EXPECT_EQ(HandAt(PlayerPos::WEST)->cardOnTable->Def->Index, 30);
  EXPECT_TRUE(LogContains("The table card of seat 2 could not be put back"));
  // Restored cards are silent, and no Create call in this test asked for sound, so the count is
  // zero for the whole test.
  EXPECT_EQ(Played("cardDeal1"), 0);
}

}  // namespace
