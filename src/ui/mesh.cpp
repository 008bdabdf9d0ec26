/*
 * Keeps mesh geometry consistent and derives its box and normals on request. Triangles are checked
 * against the vertex list as it stands when they are set, so vertices go in first, then the
 * sub-mesh count, then the triangles. The renderer half hands out either the shared material or a
 * private copy.
 */
#include "ui/mesh.h"

#include <algorithm>
#include <limits>

#include "engine/log.h"
#include "ui/widget.h"

namespace ui {

void Mesh::SetSubMeshCount(int count) {
  _subMeshes.resize(static_cast<size_t>(std::max(0, count)));
}

bool Mesh::SetTriangles(std::vector<int> tris, int subMesh) {
  if (subMesh < 0 || subMesh >= subMeshCount()) {
    engine::Debug::LogError("Mesh " + name + ": no sub-mesh " + std::to_string(subMesh));
    return false;
  }
  if (tris.size() % 3 != 0) {
    engine::Debug::LogError("Mesh " + name + ": triangle list is not a multiple of three");
    return false;
  }
  // With 4 vertices the accepted indexes are 0 to 3. The list is stored only after all its indexes
  // have passed.
  const int count = static_cast<int>(vertices.size());
  for (int index : tris)
    if (index < 0 || index >= count) {
      engine::Debug::LogError("Mesh " + name + ": triangle index " + std::to_string(index) +
                              " is outside the " + std::to_string(count) + " vertices");
      return false;
    }
  _subMeshes[size_t(subMesh)] = std::move(tris);
  return true;
}

// The reference points into the sub-mesh list, so it must not be kept across a resize or Clear.
const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
  static const std::vector<int> kNone;
  if (subMesh < 0 || subMesh >= subMeshCount()) return kNone;
  return _subMeshes[size_t(subMesh)];
}

std::vector<int> Mesh::triangles() const {
  std::vector<int> all;
  for (const auto& sub : _subMeshes) all.insert(all.end(), sub.begin(), sub.end());
  return all;
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds = {};
    return;
  }
  // Starting from a real vertex rather than zero keeps the origin out of the box: x values from 2
  // to 6 give centre 4 and size 4.
  engine::Vector3 lo = vertices.front(), hi = vertices.front();
  for (const auto& v : vertices) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  bounds = {(lo + hi) * 0.5f, hi - lo};
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), engine::Vector3{});
  for (const auto& sub : _subMeshes)
    for (size_t t = 0; t + 2 < sub.size(); t += 3) {
      const size_t a = size_t(sub[t]), b = size_t(sub[t + 1]), c = size_t(sub[t + 2]);
      // Left unnormalised on purpose of weight: its length is twice the triangle's area, so larger
      // triangles pull the shared normal further.
      const engine::Vector3 n =
          engine::Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
      normals[a] += n;
      normals[b] += n;
      normals[c] += n;
    }
  for (auto& n : normals) n = n.normalized();
}

void Mesh::Clear() {
  vertices.clear();
  uv.clear();
  colors.clear();
  normals.clear();
  _subMeshes.clear();
  bounds = {};
}

void MeshFilter::Describe(std::ostream& out) const {
  if (!mesh) return;
  out << " vertices=" << mesh->vertices.size() << " subMeshes=" << mesh->subMeshCount();
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
  return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

std::shared_ptr<Material> MeshRenderer::material() {
  auto shared = sharedMaterial();
  if (!shared) return nullptr;
  // The pointer is compared, not the contents, so putting another material in first place makes a
  // fresh copy and drops the old tint.
  if (!_instance || _instanceOf != shared) {
    _instance = Material::Instantiate(*shared);
    _instanceOf = shared;
  }
  return _instance;
}

void MeshRenderer::Describe(std::ostream& out) const {
  out << " materials=" << sharedMaterials.size();
  if (_instance) out << " color=" << _instance->color.ToHtmlRGB();
}

}  // namespace ui
