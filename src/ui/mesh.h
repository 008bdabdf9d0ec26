#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"
#include "ui/describe.h"

namespace ui {

struct Material;

// An axis-aligned box: its centre and full size.
struct Bounds {
  engine::Vector3 center;
  engine::Vector3 size;
  engine::Vector3 min() const { return center - size * 0.5f; }
  engine::Vector3 max() const { return center + size * 0.5f; }
  bool operator==(const Bounds&) const = default;
};

// Geometry as a renderer would upload it: one vertex list with texture coordinates and
// colours, and one triangle list per sub-mesh (each drawn with the material of the same
// position in its renderer). Nothing draws it here; it is kept as data.
class Mesh {
 public:
  std::string name;
  std::vector<engine::Vector3> vertices;
  std::vector<engine::Vector2> uv;
  std::vector<engine::Color> colors;
  std::vector<engine::Vector3> normals;
  Bounds bounds;

  int subMeshCount() const { return static_cast<int>(_subMeshes.size()); }
  // Grows or shrinks the sub-mesh list; new sub-meshes start without triangles.
  void SetSubMeshCount(int count);
  // Three vertex indexes per triangle. Refused (logged, nothing changed) for a sub-mesh
  // that does not exist, a count that is not a multiple of three, or an index outside
  // the vertex list.
  bool SetTriangles(std::vector<int> triangles, int subMesh);
  const std::vector<int>& GetTriangles(int subMesh) const;
  // Every sub-mesh's triangles, in sub-mesh order.
  std::vector<int> triangles() const;

  // The box around every vertex (empty at the origin without vertices).
  void RecalculateBounds();
  // Per vertex, the normalised sum of the normals of the triangles that use it.
  void RecalculateNormals();
  void Clear();

 private:
  std::vector<std::vector<int>> _subMeshes;
};

// Holds the mesh an object shows.
class MeshFilter : public engine::Component, public Describable {
 public:
  std::shared_ptr<Mesh> mesh;
  void Describe(std::ostream& out) const override;
};

// Draws the mesh of the object's filter with one material per sub-mesh. The shared
// materials may be used by many renderers; `material()` gives this renderer its own copy
// of the first one (made on first use), so tinting one object leaves the others alone.
class MeshRenderer : public engine::Component, public Describable {
 public:
  std::vector<std::shared_ptr<Material>> sharedMaterials;

  std::shared_ptr<Material> sharedMaterial() const;
  // Null without materials.
  std::shared_ptr<Material> material();
  void Describe(std::ostream& out) const override;

 private:
  std::shared_ptr<Material> _instance;
  std::shared_ptr<Material> _instanceOf;
};

}  // namespace ui
