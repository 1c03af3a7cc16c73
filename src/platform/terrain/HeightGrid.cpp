/*
 * Keeps a square grid of heights centred on the origin of the XZ plane, answers height, normal and
 * slope queries, and exports triangles. `heightAt`, `normalAt` and `appendTriangles` split each
 * cell along the same diagonal, from (i + 1, j) to (i, j + 1), so queries agree with the exported
 * surface; a change to one must be made in all three. `pointNormal` and `slopeDegrees` use
 * differences between neighbouring points instead.
 */
#include "platform/terrain/HeightGrid.h"

#include <algorithm>
#include <cmath>

namespace rl {

namespace {

/// The cell holding grid coordinate `g` along one axis and the fraction across it.
std::pair<int, float> cellOf(float g, int resolution) {
  // The far edge belongs to the last cell: with 5 points, g = 4 gives cell 3 and fraction 1, so
  // reading point cell + 1 stays in range.
  const int cell = std::clamp(static_cast<int>(std::floor(g)), 0, resolution - 2);
  return {cell, g - static_cast<float>(cell)};
}

}  // namespace

// N points span N − 1 cells, so 5 points over a size of 100 are 25 apart; the resolution must be
// at least 2 for a usable cell size.
HeightGrid::HeightGrid(int resolution, Vec2 size)
    : resolution_(resolution),
      size_(size),
      cell_(size / static_cast<float>(resolution - 1)),
      heights_(static_cast<size_t>(resolution) * static_cast<size_t>(resolution), 0.0f) {}

Vec3 HeightGrid::point(int i, int j) const {
  return Vec3{-0.5f * size_.x + static_cast<float>(i) * cell_.x, at(i, j),
              -0.5f * size_.y + static_cast<float>(j) * cell_.y};
}

Vec2 HeightGrid::gridCoordinates(float x, float z) const {
  return Vec2{(x + 0.5f * size_.x) / cell_.x, (z + 0.5f * size_.y) / cell_.y};
}

bool HeightGrid::covers(float x, float z) const {
  // The resolution test also protects `cellOf`, whose clamp needs an upper bound of at least 0.
  return resolution_ >= 2 && std::abs(x) <= 0.5f * size_.x && std::abs(z) <= 0.5f * size_.y;
}

std::optional<float> HeightGrid::heightAt(float x, float z) const {
  if (!covers(x, z)) {
    return std::nullopt;
  }
  const Vec2 g = gridCoordinates(x, z);
  const auto [i, fx] = cellOf(g.x, resolution_);
  const auto [j, fz] = cellOf(g.y, resolution_);
  const float h00 = at(i, j), h10 = at(i + 1, j), h01 = at(i, j + 1), h11 = at(i + 1, j + 1);
  // The near triangle's plane starts from h00: heights 0, h10 = 2 and h01 = 4 at fractions 0.25
  // and 0.5 give 2.5.
  if (fx + fz <= 1) {
    return h00 + fx * (h10 - h00) + fz * (h01 - h00);
  }
  // The far triangle is measured back from h11. On the diagonal both formulas give the same
  // height, so there is no step.
  return h11 + (1 - fx) * (h01 - h11) + (1 - fz) * (h10 - h11);
}

Vec3 HeightGrid::normalAt(float x, float z) const {
  if (!covers(x, z)) {
    return kUp;
  }
  const Vec2 g = gridCoordinates(x, z);
  const auto [i, fx] = cellOf(g.x, resolution_);
  const auto [j, fz] = cellOf(g.y, resolution_);
  Vec3 a, b, c;
  // Both corner orders make the cross product point up; swapping two corners would turn the normal
  // downwards.
  if (fx + fz <= 1) {
    a = point(i, j), b = point(i, j + 1), c = point(i + 1, j);
  } else {
    a = point(i + 1, j), b = point(i, j + 1), c = point(i + 1, j + 1);
  }
  return glm::normalize(glm::cross(b - a, c - a));
}

namespace {

/// The height's rise per metre along X and Z at point (i, j), from its neighbours (one
/// side only at the rim).
Vec2 gradientAt(const HeightGrid& g, int i, int j) {
  const int last = g.resolution() - 1;
  const int left = std::max(i - 1, 0), right = std::min(i + 1, last);
  const int back = std::max(j - 1, 0), front = std::min(j + 1, last);
  // The divisor is the real distance between the points read: two cells inside the grid, one at
  // the rim.
  return Vec2{
      (g.at(right, j) - g.at(left, j)) / (static_cast<float>(right - left) * g.cellSize().x),
      (g.at(i, front) - g.at(i, back)) / (static_cast<float>(front - back) * g.cellSize().y)};
}

}  // namespace

Vec3 HeightGrid::pointNormal(int i, int j) const {
  const Vec2 d = gradientAt(*this, i, j);
  return glm::normalize(Vec3{-d.x, 1, -d.y});
}

float HeightGrid::slopeDegrees(int i, int j) const {
  const Vec2 d = gradientAt(*this, i, j);
  // The gradient's length is the tangent of the steepest slope, so a length of 1 gives 45 degrees.
  return std::atan(std::sqrt(d.x * d.x + d.y * d.y)) * 57.2957795f;
}

std::pair<float, float> HeightGrid::range() const {
  if (heights_.empty()) {
    return {0.0f, 0.0f};
  }
  const auto [lo, hi] = std::minmax_element(heights_.begin(), heights_.end());
  return {*lo, *hi};
}

void HeightGrid::appendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices,
                                 float halfExtent) const {
  if (resolution_ < 2) {
    return;
  }
  // The span of cells whose centres lie inside the extent, along one axis.
  auto span = [&](float size, float cell) -> std::pair<int, int> {
    const int cells = resolution_ - 1;
    if (halfExtent <= 0) {
      return {0, cells - 1};
    }
    // Cell k has its centre at (k + 0.5) · cell − size / 2. Size 100, cell 10 and extent 20 give
    // cells 3 to 6, with centres from −15 to 15.
    const int first = static_cast<int>(std::ceil((0.5f * size - halfExtent) / cell - 0.5f));
    const int last = static_cast<int>(std::floor((0.5f * size + halfExtent) / cell - 0.5f));
    return {std::max(first, 0), std::min(last, cells - 1)};
  };
  const auto [i0, i1] = span(size_.x, cell_.x);
  const auto [j0, j1] = span(size_.y, cell_.y);
  // An extent too small to reach a cell centre leaves the span empty, and nothing is appended.
  if (i0 > i1 || j0 > j1) {
    return;
  }
  // Indices start after the vertices already in the list, so earlier geometry there stays valid.
  const int base = static_cast<int>(vertices.size());
  // A run of cells has one more point than cells: cells 3 to 6 need 5 columns.
  const int columns = i1 - i0 + 2;
  for (int j = j0; j <= j1 + 1; ++j) {
    for (int i = i0; i <= i1 + 1; ++i) {
      vertices.push_back(point(i, j));
    }
  }
  const int firstColumn = i0;
  const int firstRow = j0;
  auto corner = [&](int i, int j) { return base + (j - firstRow) * columns + (i - firstColumn); };
  for (int j = j0; j <= j1; ++j) {
    for (int i = i0; i <= i1; ++i) {
      indices.insert(indices.end(), {corner(i, j), corner(i, j + 1), corner(i + 1, j)});
      indices.insert(indices.end(), {corner(i + 1, j), corner(i, j + 1), corner(i + 1, j + 1)});
    }
  }
}

}  // namespace rl
