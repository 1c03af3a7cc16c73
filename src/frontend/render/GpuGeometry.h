#pragma once

#include <GL/glew.h>

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "frontend/render/TerrainPatches.h"

namespace rl {

struct StaticBatch;

/// Vertex and index buffers of one mesh or batch on the graphics card, laid out as
/// position, normal, uv, colour (locations 0..3).
struct GpuGeometry {
  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint ibo = 0;
  /// First index and index count of each submesh (a batch has one, ground its whole).
  std::vector<std::pair<GLsizei, GLsizei>> ranges;
  /// Ground only: its patches, each a stretch of the indices with its box.
  std::vector<TerrainPatches::Patch> patches;
  uint64_t lastUsedFrame = 0;
};

/// The card's copies of meshes (by Mesh::stamp) and static batches (by revision),
/// uploaded on first use and let go once unused for a while.
class GpuGeometryCache {
 public:
  GpuGeometryCache() = default;
  ~GpuGeometryCache();
  GpuGeometryCache(const GpuGeometryCache&) = delete;
  GpuGeometryCache& operator=(const GpuGeometryCache&) = delete;

  const GpuGeometry& of(const Mesh& mesh);
  const GpuGeometry& of(const StaticBatch& batch);
  /// A ground mesh with its first submesh's triangles in patches (`TerrainPatches`). A
  /// mesh is asked for either as ground or as a mesh, not both.
  const GpuGeometry& ofGround(const Mesh& mesh);
  /// Ends a frame: frees what has not been drawn for `keepFrames` frames.
  void endFrame(uint64_t keepFrames = 300);
  size_t size() const { return meshes_.size() + batches_.size(); }

 private:
  std::unordered_map<uint64_t, GpuGeometry> meshes_;
  std::unordered_map<uint64_t, GpuGeometry> batches_;
  uint64_t frame_ = 1;
};

}  // namespace rl
