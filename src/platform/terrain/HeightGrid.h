#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace rl {

/// The heights of a terrain on a regular grid of `resolution` × `resolution` points
/// spread over `size` (metres along X and Z), centred on the local origin: point (i, j)
/// lies at x = −size.x / 2 + i · cell.x, z = −size.y / 2 + j · cell.y. Each cell is two
/// triangles split along the diagonal from (i + 1, j) to (i, j + 1), the split the
/// physics heightfield uses, so heights read here, rays and the drawn surface agree.
class HeightGrid {
 public:
  HeightGrid() = default;
  /// A flat grid at height 0; `resolution` at least 2, `size` positive.
  HeightGrid(int resolution, Vec2 size);

  int resolution() const { return resolution_; }
  Vec2 size() const { return size_; }
  /// Distance between neighbouring points along X and Z.
  Vec2 cellSize() const { return cell_; }

  /// Height of point (i, j): i along X, j along Z.
  float at(int i, int j) const { return heights_[index(i, j)]; }
  float& at(int i, int j) { return heights_[index(i, j)]; }
  /// Every height, row by row (j outer, i inner).
  const std::vector<float>& heights() const { return heights_; }

  /// The local position of point (i, j).
  Vec3 point(int i, int j) const;
  /// The grid coordinates (fractional) of a local position's X and Z.
  Vec2 gridCoordinates(float x, float z) const;
  /// True when the local X and Z lie over the grid (edges included).
  bool covers(float x, float z) const;

  /// The surface height over local X and Z; nothing outside the grid.
  std::optional<float> heightAt(float x, float z) const;
  /// The unit upward normal of the triangle over local X and Z (up outside the grid).
  Vec3 normalAt(float x, float z) const;
  /// A smooth unit normal at point (i, j) from its neighbours, for drawing and for the
  /// slope rules of painted layers.
  Vec3 pointNormal(int i, int j) const;
  /// The steepness at point (i, j) in degrees from level, from the same neighbours.
  float slopeDegrees(int i, int j) const;

  /// Lowest and highest height.
  std::pair<float, float> range() const;

  /// Appends the triangles of the cells whose centres lie within `halfExtent` of the
  /// origin along X and Z (every cell when `halfExtent` is 0 or less), counter-clockwise
  /// seen from above, as the navigation bake and the collider base take them.
  void appendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices,
                       float halfExtent = 0) const;

 private:
  size_t index(int i, int j) const {
    return static_cast<size_t>(j) * static_cast<size_t>(resolution_) + static_cast<size_t>(i);
  }

  int resolution_ = 0;
  Vec2 size_{0};
  Vec2 cell_{0};
  std::vector<float> heights_;
};

}  // namespace rl
