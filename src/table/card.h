#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"

class CardRef;
class CardStock;
namespace ui {
class Atlas;
struct AtlasSprite;
struct Material;
}  // namespace ui

// A card object on the table: a small mesh of the card's face (and back) from the table's
// atlas, drawn from the stock's material. It flies from a start pose to a target pose over
// a fixed time, reading the frame's time, and calls its callback once on arrival.
class Card : public engine::Component {
 public:
  using VoidCallback = std::function<void()>;
  static constexpr std::string_view CARD_BACK_PREFIX = "cardBg_";
  static constexpr std::string_view kTableCardTag = "tag_tableCard";
  static constexpr std::string_view kBackSubMesh = "back";

  // One material's part of the card: its own vertex list, triangles indexing it.
  struct SubMesh {
    std::shared_ptr<ui::Material> material;
    std::vector<engine::Vector3> VertexList;
    std::vector<int> IndexList;
    std::vector<engine::Vector2> TexCoords;
    std::vector<engine::Color> Colors;
    void AddVertex(engine::Vector3 position, engine::Vector2 uv, engine::Color colour);
    void AddTriangle(int a, int b, int c);
  };
  // The card's sub-meshes in the order made, one per material entry.
  struct CardMesh {
    std::vector<std::shared_ptr<ui::Material>> Materials;
    std::vector<std::shared_ptr<SubMesh>> MeshList;
    std::shared_ptr<SubMesh> NewSubMesh(std::shared_ptr<ui::Material> material);
    std::vector<engine::Vector3> Vertices() const;
    std::vector<engine::Vector2> TexCoords() const;
    std::vector<engine::Color> Colors() const;
  };

  std::shared_ptr<CardRef> Def;
  // Copied from the table's card manager when the card is built.
  std::shared_ptr<ui::Atlas> Atlas;
  engine::Ref<CardStock> Stock;

  // The last material made for cards, shared while its atlas texture and shader fit.
  static inline std::shared_ptr<ui::Material> LastMat;

  // With randomizePos the card lands a little off the target (x within 0.04, y within 0.01)
  // at the depth of the cards on the table, turned by a few degrees; otherwise at the
  // target, unturned.
  void SetFlyTarget(engine::Vector3 source, engine::Vector3 target, float duration, float scale,
                    bool randomizePos, VoidCallback callback);
  void SetFlyTarget(engine::Vector3 source, engine::Vector3 target, float duration,
                    engine::Quaternion rot, float scale, VoidCallback callback);
  bool IsFlying() const { return m_flying; }

  // The depth of the newest card on the table: 1.0 for the first of a trick down to 0.7
  // for the fourth, 0 for any other count of cards tagged as on the table.
  static float GetLastTableCardZPos();

  // Takes the atlas and stock of the table's card manager and builds the mesh once.
  void TryBuild();
  // Builds the mesh now (the face, and the back of the equipped card back when the stock
  // is two-sided); logged and skipped when the card is not valid.
  void Rebuild();
  // A definition, an atlas, a stock and its default material are all present.
  bool IsValid() const;
  bool IsBuilt() const { return m_built; }

  void Start() override;
  void Update() override;

 private:
  void Begin(engine::Vector3 source, engine::Vector3 target, float duration, float scale,
             VoidCallback callback);
  void Step();
  std::shared_ptr<SubMesh> GetMesh(const std::string& name, CardMesh& mesh,
                                   std::map<std::string, std::shared_ptr<SubMesh>>& table);
  void AddQuad(SubMesh& sub, const ui::AtlasSprite& sprite, bool back) const;

  bool m_built = false;
  bool m_flying = false;
  float m_flyTime = 0;
  float m_flyDuration = 0;
  float m_flyScaleSource = 1;
  float m_flyScale = 1;
  engine::Vector3 m_flySource{};
  engine::Vector3 m_flyTarget{};
  engine::Quaternion m_flyRotationSouce{};
  engine::Quaternion m_flyRotation{};
  VoidCallback callback;
};
