#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"
#include "platform/terrain/HeightGrid.h"
#include "platform/terrain/TerrainNoise.h"

namespace rl {

/// A patch of ground forced to one height: fully inside `radius` of `center` (the
/// terrain's local X and Z), blending back into the ground over `falloff` metres beyond.
/// Level builders put one under every camp, yard and road so buildings stand level.
struct TerrainFlatArea {
  Vec2 center{0};
  float radius = 10;
  float falloff = 10;
  float height = 0;

  template <class V>
  void fields(V& v) {
    v("center", center);
    v("radius", radius);
    v("falloff", falloff);
    v("height", height);
  }
};

/// One kind of ground covering the terrain: its surface tag (what footsteps and bullet
/// impacts sound like), how it looks (a colour, optionally times a texture repeating every
/// `tiling` metres) and where it lies. How much of the ground it covers at each point of
/// the grid (0..1) comes from a weight map when one is named (a greyscale PNG under
/// data/resources, white covers fully, seen from above with its top edge towards +Z),
/// otherwise from the rules: full cover between `minHeight` and `maxHeight` (local
/// metres) and between `minSlope` and `maxSlope` (degrees from level), fading to none over
/// `heightBlend` metres and `slopeBlend` degrees outside them. Layers are painted in list
/// order, each over those before it, so a later layer's full cover hides the earlier
/// ones; ground that no layer covers is the first layer's. A point's weights add up to 1.
struct TerrainLayer {
  std::string surfaceTag;
  Color color;
  std::string texture;
  float tiling = 4;
  std::string weightMap;
  float minHeight = -10000;
  float maxHeight = 10000;
  float heightBlend = 1;
  float minSlope = 0;
  float maxSlope = 90;
  float slopeBlend = 5;

  template <class V>
  void fields(V& v) {
    v("surfaceTag", surfaceTag);
    v("color", color);
    v("texture", texture);
    v("tiling", tiling);
    v("weightMap", weightMap);
    v("minHeight", minHeight);
    v("maxHeight", maxHeight);
    v("heightBlend", heightBlend);
    v("minSlope", minSlope);
    v("maxSlope", maxSlope);
    v("slopeBlend", slopeBlend);
  }
};

/// Open ground: a height grid `size` metres across X and Z, centred on the object, its
/// heights from a greyscale PNG (`heightMap` under data/resources, black 0, white
/// `heightScale` metres, seen from above with its top edge towards +Z) or from seeded noise
/// (`seed`, `noise`: 0 .. `heightScale` metres), then levelled under its flat areas.
/// Covered by up to four blended layers of ground (see TerrainLayer).
///
/// A TerrainCollider on the same object gives the physics world a heightfield of the same
/// triangles (rays, sweeps, bodies and the player meet it) and, marked
/// `navigationStatic`, puts them into the navigation bake. The window draws the terrain
/// with its layers blended.
///
/// A fault in the height data (a missing or unreadable picture, a size, resolution or
/// noise setting out of range) is one log line naming the scene file, the object and the
/// field, and the terrain lies flat at height 0 instead.
class Terrain : public Component {
 public:
  static constexpr const char* kTypeName = "Terrain";
  static constexpr int kMaxLayers = 4;
  static constexpr int kMaxResolution = 1025;

  Vec2 size{100, 100};
  /// Grid points along each side, 2 .. kMaxResolution.
  int resolution = 65;
  float heightScale = 10;
  std::string heightMap;
  int seed = 0;
  TerrainNoise noise;
  std::vector<TerrainFlatArea> flatAreas;
  std::vector<TerrainLayer> layers;

  template <class V>
  void fields(V& v) {
    v("size", size);
    v("resolution", resolution);
    v("heightScale", heightScale);
    v("heightMap", heightMap);
    v("seed", seed);
    v("noise", noise);
    v("flatAreas", flatAreas);
    v("layers", layers);
  }

  /// Builds the ground from the fields if nothing asked for it before.
  void awake() override;
  void onEnable() override;
  void onDisable() override;

  /// Builds the ground again from the fields (after changing them at run time) and hands
  /// the physics world the new shape of the object's TerrainCollider.
  void rebuild();

  /// The heights, in the object's local space.
  const HeightGrid& grid() const;
  /// The world height of the ground under a world position; nothing off the terrain.
  std::optional<float> heightAt(const Vec3& worldPosition) const;
  /// The world-space upward normal of the ground under a world position.
  Vec3 normalAt(const Vec3& worldPosition) const;
  /// The layer with the greatest weight at a world position (blended between the grid
  /// points round it): its surface tag names the ground for footsteps. Null off the
  /// terrain or when it has no layers.
  const TerrainLayer* dominantLayerAt(const Vec3& worldPosition) const;
  /// The weight (0..1) of layer `layer` at grid point (i, j).
  float weight(int layer, int i, int j) const;
  /// The layers drawn and weighed: the first kMaxLayers of `layers`.
  int layerCount() const;

  /// The ground as the window draws it, in local space: grid points with smooth normals,
  /// local X and Z in metres as texture coordinates, and the weights of layers 0..3 as
  /// vertex colours (r, g, b, a). Made on first use; a new one after each rebuild.
  std::shared_ptr<const Mesh> mesh() const;
  /// The ground's box in world space.
  Bounds worldBounds() const;

 private:
  using Weights = std::array<float, kMaxLayers>;

  void ensureBuilt() const;
  /// The first fault of the height description, as "field: what is wrong"; empty when
  /// the fields describe ground that can be built.
  std::string heightFault() const;
  void buildHeights() const;
  void paintLayers() const;
  /// "FILE: object PATH, field Terrain.FIELD" for log lines.
  std::string where(const std::string& field) const;
  /// A world position in the object's local space.
  Vec3 toLocal(const Vec3& worldPosition) const;

  mutable bool built_ = false;
  mutable HeightGrid grid_;
  mutable std::vector<Weights> weights_;
  mutable std::shared_ptr<Mesh> mesh_;
};

}  // namespace rl
