#pragma once

#include <memory>
#include <vector>

#include "platform/core/Math.h"

class btCollisionShape;

namespace rl {

/// A physics heightfield of `columns` × `rows` heights (row by row, X inner, Z outer),
/// its points `spacing` apart along X and Z and its heights multiplied by `heightScale`,
/// centred on the origin in X and Z with height 0 at the origin: what a terrain hands the
/// physics world as its shape. Each cell is split along the diagonal from column i + 1,
/// row j to column i, row j + 1. The shape keeps its own copy of the heights. Rays,
/// sweeps, overlaps and bodies meet it like any level collider.
std::unique_ptr<btCollisionShape> makeHeightfieldShape(int columns, int rows,
                                                       std::vector<float> heights, Vec2 spacing,
                                                       float heightScale);

}  // namespace rl
