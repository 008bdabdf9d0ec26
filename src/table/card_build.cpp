/*
 * Builds a card's mesh from atlas sprites: a quad for the face and, for a two-sided stock, another
 * for the back. TryBuild fetches the atlas and stock and calls Rebuild, which collects the quads
 * as sub-meshes through GetMesh and AddQuad, then joins them into one mesh with one material entry
 * per sub-mesh. The material is shared between cards through LastMat.
 */
#include <cstdio>

#include "account/equips.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "engine/log.h"
#include "match/card_ref.h"
#include "table/card.h"
#include "table/card_stock.h"
#include "table/scene_general_manager.h"
#include "ui/atlas.h"
#include "ui/mesh.h"
#include "ui/widget.h"

namespace {

std::string BackSpriteName() {
  int32_t index = 0;
  // Without a loaded user or equips the index stays 0, giving "cardBg_00"; index 7 gives
  // "cardBg_07".
  if (const auto& user = LocalUserLoader::User; user && user->Equips)
    index = user->Equips->CardBgIndex;
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", static_cast<int>(index));
  return std::string(Card::CARD_BACK_PREFIX) + digits;
}

}  // namespace

void Card::SubMesh::AddVertex(engine::Vector3 position, engine::Vector2 uv, engine::Color colour) {
  VertexList.push_back(position);
  TexCoords.push_back(uv);
  Colors.push_back(colour);
}

// The indices count within this sub-mesh; Rebuild shifts them when the sub-meshes are joined.
void Card::SubMesh::AddTriangle(int a, int b, int c) {
  IndexList.insert(IndexList.end(), {a, b, c});
}

std::shared_ptr<Card::SubMesh> Card::CardMesh::NewSubMesh(std::shared_ptr<ui::Material> material) {
  auto sub = std::make_shared<SubMesh>();
  sub->material = material;
  Materials.push_back(std::move(material));
  MeshList.push_back(sub);
  return sub;
}

// Joins the lists in MeshList order. TexCoords and Colors use the same order, so entry n of each
// belongs to the same vertex, and Rebuild's offsets depend on it too.
std::vector<engine::Vector3> Card::CardMesh::Vertices() const {
  std::vector<engine::Vector3> all;
  for (const auto& sub : MeshList)
    all.insert(all.end(), sub->VertexList.begin(), sub->VertexList.end());
  return all;
}

std::vector<engine::Vector2> Card::CardMesh::TexCoords() const {
  std::vector<engine::Vector2> all;
  for (const auto& sub : MeshList)
    all.insert(all.end(), sub->TexCoords.begin(), sub->TexCoords.end());
  return all;
}

std::vector<engine::Color> Card::CardMesh::Colors() const {
  std::vector<engine::Color> all;
  for (const auto& sub : MeshList) all.insert(all.end(), sub->Colors.begin(), sub->Colors.end());
  return all;
}

void Card::Start() {
  TryBuild();
}

void Card::TryBuild() {
  // Atlas and stock are taken again on each call, even for a card already built, whose mesh then
  // stays as it is.
  if (auto* manager = SceneGeneralManager::Instance()) {
    Atlas = manager->Atlas;
    Stock = manager->Stock;
  }
  if (m_built) return;
  Rebuild();
  // A card that could not be built yet tries again when it starts.
  m_built = IsValid();
}

bool Card::IsValid() const {
  return Def && Atlas && Stock && Stock->DefaultMaterial;
}

// Gives one sub-mesh per name within a single rebuild. The stock, its default material and the
// atlas are dereferenced unchecked, so IsValid must hold.
std::shared_ptr<Card::SubMesh> Card::GetMesh(
    const std::string& name, CardMesh& mesh,
    std::map<std::string, std::shared_ptr<SubMesh>>& table) {
  if (auto it = table.find(name); it != table.end()) return it->second;
  const auto& defaultMaterial = *Stock->DefaultMaterial;
  // A new material is made only when the texture or shader differs from the last one. Cards built
  // earlier keep theirs through their own shared pointers.
  if (!LastMat || LastMat->mainTexture != Atlas->texture ||
      LastMat->shader != defaultMaterial.shader) {
    LastMat = ui::Material::Instantiate(defaultMaterial);
    LastMat->mainTexture = Atlas->texture;
  }
  auto sub = mesh.NewSubMesh(LastMat);
  table.emplace(name, sub);
  return sub;
}

void Card::AddQuad(SubMesh& sub, const ui::AtlasSprite& sprite, bool back) const {
  const float w = Stock->Size.x, h = Stock->Size.y;
  // Atlas rows count from the top and the atlas is square: its width scales both axes.
  const float s = Atlas->texture && Atlas->texture->width > 0 ? float(Atlas->texture->width) : 1.0f;
  // Pixel rectangles become texture coordinates with v counted from the bottom. In an atlas 1024
  // wide, a sprite at x 256, y 128, sized 128 by 256, spans u 0.25 to 0.375 and v 0.875 down to
  // 0.625.
  const float xMin = float(sprite.x), xMax = float(sprite.x + sprite.width);
  const float yMin = float(sprite.y), yMax = float(sprite.y + sprite.height);
  const engine::Vector2 uvs[4] = {{xMin / s, (s - yMin) / s},
                                  {xMax / s, (s - yMin) / s},
                                  {xMax / s, (s - yMax) / s},
                                  {xMin / s, (s - yMax) / s}};
  // The card's origin is the middle of its bottom edge: x runs from -w/2 to w/2 and y from 0 to h.
  const engine::Vector3 topLeft{-w / 2, h, 0}, topRight{w / 2, h, 0};
  const engine::Vector3 bottomRight{w / 2, 0, 0}, bottomLeft{-w / 2, 0, 0};
  const engine::Vector3 face[4] = {topLeft, topRight, bottomRight, bottomLeft};
  // These corners run in the opposite winding to the face's, so the same triangle indices give a
  // quad facing the other way.
  const engine::Vector3 rear[4] = {bottomLeft, bottomRight, topRight, topLeft};
  // Indices start after the vertices already present: with four there, the triangles are 4, 5, 6
  // and 4, 6, 7.
  const int first = static_cast<int>(sub.VertexList.size());
  for (int k = 0; k < 4; ++k)
    sub.AddVertex(back ? rear[k] : face[k], uvs[k], engine::Color::white());
  sub.AddTriangle(first, first + 1, first + 2);
  sub.AddTriangle(first, first + 2, first + 3);
}

void Card::Rebuild() {
  if (!IsValid()) {
    engine::Debug::LogWarning("The card definition is not valid.");
    return;
  }
  Stock->Validate();
  std::map<std::string, std::shared_ptr<SubMesh>> table;
  CardMesh cardMesh;

  const std::string faceName = Def->GetSpriteName();
  if (const ui::AtlasSprite* face = Atlas->GetSprite(faceName))
    AddQuad(*GetMesh(faceName, cardMesh, table), *face, false);
  else
    engine::Debug::LogWarning("The table's atlas has no sprite " + faceName);
  if (Stock->TwoSided) {
    const std::string backName = BackSpriteName();
    if (const ui::AtlasSprite* back = Atlas->GetSprite(backName))
      AddQuad(*GetMesh(std::string(kBackSubMesh), cardMesh, table), *back, true);
    else
      engine::Debug::LogWarning("The table's atlas has no card back " + backName);
  }

  // Existing components are reused, so a repeated rebuild replaces the mesh without adding a
  // second filter or renderer.
  auto* filter = GetComponent<ui::MeshFilter>();
  if (!filter) filter = gameObject().AddComponent<ui::MeshFilter>();
  auto* renderer = GetComponent<ui::MeshRenderer>();
  if (!renderer) renderer = gameObject().AddComponent<ui::MeshRenderer>();

  auto mesh = std::make_shared<ui::Mesh>();
  mesh->name = gameObject().name();
  mesh->vertices = cardMesh.Vertices();
  mesh->uv = cardMesh.TexCoords();
  mesh->colors = cardMesh.Colors();
  mesh->SetSubMeshCount(static_cast<int>(cardMesh.MeshList.size()));
  // Counts the vertices of the sub-meshes already joined. With a four-vertex face first, the
  // back's indices 0 to 3 become 4 to 7.
  int offset = 0;
  for (size_t i = 0; i < cardMesh.MeshList.size(); ++i) {
    const auto& sub = *cardMesh.MeshList[i];
    std::vector<int> triangles;
    for (int index : sub.IndexList) triangles.push_back(index + offset);
    mesh->SetTriangles(std::move(triangles), static_cast<int>(i));
    offset += static_cast<int>(sub.VertexList.size());
  }
  mesh->RecalculateBounds();
  mesh->RecalculateNormals();
  filter->mesh = std::move(mesh);
  // The materials are in the order of the sub-meshes, so entry i draws sub-mesh i.
  renderer->sharedMaterials = cardMesh.Materials;
}
