#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace rl {

class Renderer;
class RenderWorld;

/// Which part of a camera's drawing a surface belongs to.
enum class SurfacePass { Opaque = 0, Decal = 1, Transparent = 2 };

/// One corner of merged level geometry, already in world space, with its material's
/// colour folded in.
struct BatchVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
  Color color;
};

/// What static surfaces must share to be drawn in one call: texture, layer (cameras
/// choose by layer), shadow behaviour, pass, and a patch of ground (so a camera still
/// skips the patches it cannot see).
struct BatchLook {
  std::string texture;
  int layer = 0;
  bool castsShadows = true;
  bool shadowsOnly = false;
  bool receivesShadows = true;
  SurfacePass pass = SurfacePass::Opaque;
  int cellX = 0;
  int cellZ = 0;

  auto tie() const {
    return std::tie(texture, layer, castsShadows, shadowsOnly, receivesShadows, pass, cellX, cellZ);
  }
  bool operator<(const BatchLook& o) const { return tie() < o.tie(); }
};

/// The merged geometry of one look.
struct StaticBatch {
  BatchLook look;
  Bounds bounds;
  std::vector<BatchVertex> vertices;
  std::vector<uint32_t> indices;
  /// New for every rebuild in the run: whoever keeps a copy (the graphics card's) renews
  /// it when this changes.
  uint64_t revision = 0;
};

/// The level's static renderers (`Renderer::staticBatching`) merged by look, so a level of
/// thousands of crates and walls is a handful of draws. Each frame `update` compares every
/// static renderer with what its batch was built from — mesh, pose, materials, layer,
/// shadows, switched on — and rebuilds only the batches that changed. No graphics calls:
/// the drawing side uploads what `batches()` lists.
class StaticBatches {
 public:
  /// Ground patches are squares of this many world units.
  static constexpr float kCellSize = 64;

  void update(const RenderWorld& world);

  /// Current batches, in a stable order; none is empty.
  const std::vector<const StaticBatch*>& batches() const { return list_; }
  /// Batches rebuilt by the last update (0 on a frame where nothing changed).
  int rebuiltLastUpdate() const { return rebuilt_; }
  /// How many static renderers the batches hold.
  size_t memberCount() const { return members_.size(); }

 private:
  struct Member {
    uint64_t signature = 0;
    std::vector<BatchLook> looks;  // one per submesh drawn
    uint64_t seenInUpdate = 0;
  };
  struct Group {
    StaticBatch batch;
    std::vector<const Renderer*> members;
    bool dirty = false;
  };

  static uint64_t signatureOf(const Renderer& renderer);
  static std::vector<BatchLook> looksOf(const Renderer& renderer);
  void markDirty(const std::vector<BatchLook>& looks);
  void rebuild(Group& group);

  std::unordered_map<const Renderer*, Member> members_;
  std::map<BatchLook, Group> groups_;
  std::vector<const StaticBatch*> list_;
  uint64_t updates_ = 0;
  int rebuilt_ = 0;
};

/// The look a material and renderer give a surface, without the ground patch.
SurfacePass surfacePassOf(bool decal, float alpha);

}  // namespace rl
