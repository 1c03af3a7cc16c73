/*
 * Builds vertex arrays and buffers on the first request for a mesh, ground or batch and hands back
 * the same copy afterwards. Each request marks the entry with the current frame, and endFrame()
 * frees entries by that mark before it moves the counter on. A returned reference therefore holds
 * at least until endFrame(), as adding to an unordered_map doesn't move its elements. Uploads and
 * releases, the destructor's included, need the GL context to be current.
 */
#include "frontend/render/GpuGeometry.h"

#include "frontend/render/StaticBatches.h"
#include "platform/render/Mesh.h"

namespace rl {

namespace {

/// Ground is cut into this many patches along each side: 144 for a level's terrain, small
/// enough that the sun's shadow box and the view leave most of them out.
constexpr int kGroundPatchesAcross = 12;

struct Vertex {
  float position[3];
  float normal[3];
  float uv[2];
  float color[4];
};
// Both kinds are read with the same stride and offsets, twelve floats or 48 bytes a vertex, so a
// change of field order must be made in both structs.
static_assert(sizeof(Vertex) == sizeof(BatchVertex), "batches upload as they are");

GpuGeometry upload(const void* vertices, size_t vertexCount, const std::vector<uint32_t>& indices) {
  GpuGeometry g;
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ibo);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * sizeof(Vertex)), vertices,
               GL_STATIC_DRAW);
  // The vertex array records this index buffer binding, so it has to be bound first and unbound
  // before anything else binds an index buffer.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
  return g;
}

void release(GpuGeometry& g) {
  glDeleteBuffers(1, &g.vbo);
  glDeleteBuffers(1, &g.ibo);
  glDeleteVertexArrays(1, &g.vao);
}

template <class Map>
void dropUnused(Map& map, uint64_t frame, uint64_t keep) {
  for (auto it = map.begin(); it != map.end();) {
    // With frame 10 and keep 2, an entry last used in frame 7 goes (9 < 10) and one from frame 8
    // stays. Adding on the left avoids unsigned wrap-around in the first frames, when frame is
    // smaller than keep.
    if (it->second.lastUsedFrame + keep < frame) {
      release(it->second);
      it = map.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace

GpuGeometryCache::~GpuGeometryCache() {
  for (auto& [key, g] : meshes_) {
    release(g);
  }
  for (auto& [key, g] : batches_) {
    release(g);
  }
}

namespace {

std::vector<Vertex> verticesOf(const Mesh& mesh) {
  std::vector<Vertex> vertices(mesh.vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    Vertex& v = vertices[i];
    const Vec3& p = mesh.vertices[i];
    // Normals, uvs and colours may be shorter than the positions; the gaps get an upward normal,
    // zero uv and the default colour.
    const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3{0, 1, 0};
    const Vec2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vec2{0};
    const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color{};
    v = Vertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a}};
  }
  return vertices;
}

}  // namespace

const GpuGeometry& GpuGeometryCache::of(const Mesh& mesh) {
  auto it = meshes_.find(mesh.stamp());
  if (it == meshes_.end()) {
    const std::vector<Vertex> vertices = verticesOf(mesh);
    std::vector<uint32_t> indices;
    std::vector<std::pair<GLsizei, GLsizei>> ranges;
    for (const auto& submesh : mesh.submeshes) {
      // Taken before the insert, so the size is the submesh's first index: submeshes of 6 and 3
      // indices give {0, 6} and {6, 3}.
      ranges.emplace_back(static_cast<GLsizei>(indices.size()),
                          static_cast<GLsizei>(submesh.size()));
      indices.insert(indices.end(), submesh.begin(), submesh.end());
    }
    GpuGeometry g = upload(vertices.data(), vertices.size(), indices);
    g.ranges = std::move(ranges);
    it = meshes_.emplace(mesh.stamp(), std::move(g)).first;
  }
  it->second.lastUsedFrame = frame_;
  return it->second;
}

const GpuGeometry& GpuGeometryCache::ofGround(const Mesh& mesh) {
  auto it = meshes_.find(mesh.stamp());
  if (it == meshes_.end()) {
    TerrainPatches patches = TerrainPatches::of(mesh, kGroundPatchesAcross);
    // The patches bring their own index order but the vertices stay in the mesh's. The temporary
    // vertex array lives until upload() returns, which is long enough as glBufferData copies it.
    GpuGeometry g = upload(verticesOf(mesh).data(), mesh.vertices.size(), patches.indices);
    g.ranges = {{0, static_cast<GLsizei>(patches.indices.size())}};
    g.patches = std::move(patches.patches);
    it = meshes_.emplace(mesh.stamp(), std::move(g)).first;
  }
  it->second.lastUsedFrame = frame_;
  return it->second;
}

const GpuGeometry& GpuGeometryCache::of(const StaticBatch& batch) {
  auto it = batches_.find(batch.revision);
  if (it == batches_.end()) {
    GpuGeometry g = upload(batch.vertices.data(), batch.vertices.size(), batch.indices);
    g.ranges = {{0, static_cast<GLsizei>(batch.indices.size())}};
    it = batches_.emplace(batch.revision, std::move(g)).first;
  }
  it->second.lastUsedFrame = frame_;
  return it->second;
}

void GpuGeometryCache::endFrame(uint64_t keepFrames) {
  // A rebuilt batch's old copy is never asked for again: let it go soon.
  dropUnused(batches_, frame_, 2);
  dropUnused(meshes_, frame_, keepFrames);
  ++frame_;
}

}  // namespace rl
