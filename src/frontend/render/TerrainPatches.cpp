/*
 * Sorts a ground mesh's triangles into a grid of squares over X and Z, then works out which
 * stretches of the index list a view needs. `of` writes the filled squares one after another into
 * `indices`, so each patch is a start, a count and a box. `seenRuns` relies on that order:
 * neighbours in the list can be joined by comparing numbers alone.
 */
#include "frontend/render/TerrainPatches.h"

#include <algorithm>

namespace rl {

TerrainPatches TerrainPatches::of(const Mesh& mesh, int across) {
  TerrainPatches out;
  if (mesh.submeshes.empty() || mesh.vertices.empty()) {
    return out;
  }
  across = std::max(across, 1);
  const std::vector<int>& triangles = mesh.submeshes[0];
  const size_t vertexCount = mesh.vertices.size();
  Vec3 lo = mesh.vertices[0];
  Vec3 hi = lo;
  for (const Vec3& v : mesh.vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  // The floor keeps a mesh with no extent along X or Z from dividing by zero in `square`.
  const Vec2 span{std::max(hi.x - lo.x, 1e-6f), std::max(hi.z - lo.z, 1e-6f)};
  auto square = [&](const Vec3& p) {
    // With `across` at 4, a `t` of 0.6 gives cell 2; the far edge's `t` of 1 gives 4, which is
    // clamped to 3.
    const auto cell = [across](float t) {
      return std::clamp(static_cast<int>(t * static_cast<float>(across)), 0, across - 1);
    };
    return cell((p.z - lo.z) / span.y) * across + cell((p.x - lo.x) / span.x);
  };

  const auto squares = static_cast<size_t>(across) * static_cast<size_t>(across);
  std::vector<std::vector<uint32_t>> filed(squares);
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
    auto valid = [vertexCount](int i) { return i >= 0 && static_cast<size_t>(i) < vertexCount; };
    if (!valid(a) || !valid(b) || !valid(c)) {
      continue;
    }
    const Vec3 centre =
        (mesh.vertices[static_cast<size_t>(a)] + mesh.vertices[static_cast<size_t>(b)] +
         mesh.vertices[static_cast<size_t>(c)]) /
        3.0f;
    std::vector<uint32_t>& run = filed[static_cast<size_t>(square(centre))];
    // The corners keep their order, so the triangle's winding survives the regrouping.
    run.insert(run.end(),
               {static_cast<uint32_t>(a), static_cast<uint32_t>(b), static_cast<uint32_t>(c)});
  }
  out.indices.reserve(triangles.size());
  for (const std::vector<uint32_t>& run : filed) {
    if (run.empty()) {
      continue;
    }
    // The box comes from the corners, not the square: a triangle filed by its centre may reach
    // past the square's sides.
    Vec3 pLo = mesh.vertices[run[0]];
    Vec3 pHi = pLo;
    for (const uint32_t i : run) {
      pLo = glm::min(pLo, mesh.vertices[i]);
      pHi = glm::max(pHi, mesh.vertices[i]);
    }
    out.patches.push_back(Patch{static_cast<uint32_t>(out.indices.size()),
                                static_cast<uint32_t>(run.size()), Bounds::fromMinMax(pLo, pHi)});
    out.indices.insert(out.indices.end(), run.begin(), run.end());
  }
  return out;
}

void TerrainPatches::seenRuns(const std::vector<Patch>& patches, const Frustum& seen,
                              std::vector<Run>& out) {
  out.clear();
  for (const Patch& p : patches) {
    if (!seen.canSee(p.bounds)) {
      continue;
    }
    // A run {0, 30} followed by a patch {30, 12} becomes {0, 42}; an unseen patch between two seen
    // ones starts a new run.
    if (!out.empty() && out.back().first + out.back().count == p.first) {
      out.back().count += p.count;
    } else {
      out.push_back(Run{p.first, p.count});
    }
  }
}

}  // namespace rl
