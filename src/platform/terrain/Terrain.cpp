/*
 * Turns the component's fields into ground in a fixed order: a height grid first, then the layer
 * weights that depend on its heights and slopes, and a drawable mesh only when one is asked for.
 * The results sit in mutable members behind the built_ flag, so const queries can trigger the
 * first build. World queries move the position into local space, read the grid there and carry the
 * answer back. Changed fields have no effect on built heights or weights until rebuild() runs.
 */
#include "platform/terrain/Terrain.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/RenderWorld.h"
#include "platform/resources/Resources.h"
#include "platform/terrain/GreyscaleImage.h"

namespace rl {

namespace {

// Equal to the upper clamp in TerrainNoise::sample; raising only this one would accept octaves
// that the sampler then drops.
constexpr int kMaxOctaves = 12;

bool finite(float v) {
  return std::isfinite(v);
}

/// 1 between `lo` and `hi`, falling to 0 over `blend` outside them.
float ramp(float value, float lo, float hi, float blend) {
  // Distance past the nearer bound, 0 inside the range. With a range of 0..30 and a blend of 5, a
  // value of 32 is 2 outside and gives 1 - 2 / 5 = 0.6.
  const float outside = std::max({lo - value, value - hi, 0.0f});
  if (outside <= 0) {
    return 1;
  }
  // A blend of 0 makes a hard edge and must not reach the division.
  return blend > 0 ? std::max(1 - outside / blend, 0.0f) : 0.0f;
}

// The curve is level at both ends, so a flat area joins its surroundings without a crease.
float smoothstep(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

/// A picture under data/resources read as greys, or nothing with the reason in `why`.
std::optional<GreyscaleImage> loadPicture(const Engine& engine, const std::string& path,
                                          std::string& why) {
  std::optional<ImageResource> found;
  {
    // The resource service says what is wrong with the path; that goes into our one line.
    LogCapture quiet;
    const Resources* resources = engine.service<Resources>();
    found = resources != nullptr ? resources->loadTexture(path) : std::nullopt;
    if (!found) {
      why = quiet.lines().empty() ? "no picture \"" + path + "\"" : quiet.lines().front().text;
      return std::nullopt;
    }
  }
  std::string reason;
  std::optional<GreyscaleImage> image = GreyscaleImage::load(found->file, reason);
  if (!image) {
    why = fmt::format("{} cannot be read as a picture ({})", found->path, reason);
  }
  return image;
}

/// Where grid point (i, j) lies on a picture covering the terrain seen from above, its
/// top edge towards +Z.
Vec2 pictureCoordinates(int i, int j, int resolution) {
  // Needs a resolution of at least 2, or this divides by zero. Rows run towards +Z while v runs
  // down the picture, hence the flip: at resolution 3, point (0, 0) reads (0, 1) and point (2, 2)
  // reads (1, 0).
  const float last = static_cast<float>(resolution - 1);
  return Vec2{static_cast<float>(i) / last, 1 - static_cast<float>(j) / last};
}

}  // namespace

void Terrain::awake() {
  ensureBuilt();
}

void Terrain::onEnable() {
  ensureBuilt();
  if (RenderWorld* world = engine().service<RenderWorld>()) {
    world->add(*this);
  }
}

// The built ground is kept, so height and layer queries still answer while the component is
// disabled.
void Terrain::onDisable() {
  if (RenderWorld* world = engine().service<RenderWorld>()) {
    world->remove(*this);
  }
}

// The grid is rebuilt before the collider refreshes, so that the new heights are in place by then.
// Callers still holding the previous mesh keep it alive; the next mesh() call makes another.
void Terrain::rebuild() {
  built_ = false;
  ensureBuilt();
  if (TerrainCollider* collider = object().component<TerrainCollider>()) {
    collider->refreshShape();
  }
}

std::string Terrain::where(const std::string& field) const {
  const std::string& file = engine().scenes().activeScene().file;
  return fmt::format("{}object {}, field Terrain.{}", file.empty() ? "" : file + ": ",
                     object().path(), field);
}

Vec3 Terrain::toLocal(const Vec3& worldPosition) const {
  return transform().inverseTransformPoint(worldPosition);
}

void Terrain::ensureBuilt() const {
  if (built_) {
    return;
  }
  // Ground that fell back to flat counts as built too, so its warning appears once per build and
  // not at every query.
  built_ = true;
  // Heights come first because painting reads height and slope from the finished grid.
  buildHeights();
  paintLayers();
  mesh_.reset();
}

// Each message must start with the field name and a colon: buildHeights splits there to name the
// field in the log. Checks stop at the first fault found.
std::string Terrain::heightFault() const {
  // The finite tests are needed because a not-a-number value compares false with 0 and would pass
  // the range tests.
  if (!finite(size.x) || !finite(size.y) || size.x <= 0 || size.y <= 0) {
    return fmt::format("size: [{}, {}] is not two lengths above 0", size.x, size.y);
  }
  if (resolution < 2 || resolution > kMaxResolution) {
    return fmt::format("resolution: {} is not 2..{}", resolution, kMaxResolution);
  }
  if (!finite(heightScale) || heightScale < 0) {
    return fmt::format("heightScale: {} is not a height of 0 or more", heightScale);
  }
  // Noise settings matter only without a height map, so a picture-based terrain is not rejected
  // for them.
  if (heightMap.empty()) {
    if (noise.octaves < 1 || noise.octaves > kMaxOctaves) {
      return fmt::format("noise.octaves: {} is not 1..{}", noise.octaves, kMaxOctaves);
    }
    if (!finite(noise.featureSize) || noise.featureSize <= 0) {
      return fmt::format("noise.featureSize: {} is not a length above 0", noise.featureSize);
    }
    if (!finite(noise.persistence) || noise.persistence < 0 || noise.persistence > 1) {
      return fmt::format("noise.persistence: {} is not 0..1", noise.persistence);
    }
    if (!finite(noise.lacunarity) || noise.lacunarity < 1) {
      return fmt::format("noise.lacunarity: {} is not 1 or more", noise.lacunarity);
    }
  }
  for (size_t k = 0; k < flatAreas.size(); ++k) {
    const TerrainFlatArea& a = flatAreas[k];
    if (!finite(a.radius) || !finite(a.falloff) || a.radius < 0 || a.falloff < 0) {
      return fmt::format("flatAreas[{}]: radius {} and falloff {} must be 0 or more", k, a.radius,
                         a.falloff);
    }
    if (!finite(a.height) || !finite(a.center.x) || !finite(a.center.y)) {
      return fmt::format("flatAreas[{}]: centre and height must be numbers", k);
    }
  }
  return {};
}

void Terrain::buildHeights() const {
  // Splits the fault at its first colon, so later colons, as in a picture's path, do no harm.
  // "size: [0, 5] is not..." gives the field "size" and a rest that brings its own leading space.
  auto flat = [this](const std::string& fault) {
    const size_t colon = fault.find(':');
    Log::warning("{}:{}; the terrain lies flat", where(fault.substr(0, colon)),
                 fault.substr(colon + 1));
    // Supplies the default for whichever of size and resolution is unusable; the valid one is
    // kept. A resolution of 1 with a size of 50 by 50 gives 65 points a side over 50 by 50 metres.
    const Terrain defaults;
    const bool sizeOk = finite(size.x) && finite(size.y) && size.x > 0 && size.y > 0;
    const bool resolutionOk = resolution >= 2 && resolution <= kMaxResolution;
    grid_ =
        HeightGrid(resolutionOk ? resolution : defaults.resolution, sizeOk ? size : defaults.size);
  };

  // Must precede building the grid, which requires a resolution of at least 2 and a positive size.
  if (const std::string fault = heightFault(); !fault.empty()) {
    flat(fault);
    return;
  }
  grid_ = HeightGrid(resolution, size);
  if (!heightMap.empty()) {
    std::string why;
    const std::optional<GreyscaleImage> picture = loadPicture(engine(), heightMap, why);
    if (!picture) {
      flat("heightMap: " + why);
      return;
    }
    for (int j = 0; j < resolution; ++j) {
      for (int i = 0; i < resolution; ++i) {
        const Vec2 uv = pictureCoordinates(i, j, resolution);
        grid_.at(i, j) = heightScale * picture->sample(uv.x, uv.y);
      }
    }
  }
  // A negative seed wraps modulo 2^32, so -1 becomes 4294967295 and is still a distinct seed.
  const auto noiseSeed = static_cast<uint32_t>(seed);
  // One pull per flat area, allocated once and overwritten for each grid point.
  std::vector<float> pulls(flatAreas.size());
  for (int j = 0; j < resolution; ++j) {
    for (int i = 0; i < resolution; ++i) {
      const Vec3 p = grid_.point(i, j);
      // How strongly each flat area holds this point; the last one that holds it fully
      // decides its height alone, so the ground beneath need not be worked out.
      size_t from = 0;
      bool covered = false;
      for (size_t k = 0; k < flatAreas.size(); ++k) {
        const TerrainFlatArea& area = flatAreas[k];
        const float d = std::hypot(p.x - area.center.x, p.z - area.center.y);
        // Full pull inside the radius, then an eased fade. With radius 10 and falloff 10, a point
        // 12.5 away gets smoothstep(0.75), about 0.84. A falloff of 0 ends sharply and avoids
        // dividing by zero.
        pulls[k] = d <= area.radius   ? 1.0f
                   : area.falloff > 0 ? smoothstep(1 - (d - area.radius) / area.falloff)
                                      : 0.0f;
        if (pulls[k] >= 1) {
          from = k;
          covered = true;
        }
      }
      // The picture's height written above, or 0 from the fresh grid when there is no picture.
      float h = p.y;
      if (!covered && heightMap.empty()) {
        // Maps noise from -1..1 to 0..heightScale: a sample of -0.5 at scale 10 gives 2.5.
        h = heightScale * (0.5f + 0.5f * noise.sample(p.x, p.z, noiseSeed));
      }
      // Areas apply in list order, each moving the height towards its own by its pull, so later
      // ones weigh more. From 4, a pull of 0.5 towards 10 gives 7. When covered, the first step
      // has pull 1 and replaces h.
      for (size_t k = from; k < flatAreas.size(); ++k) {
        h += pulls[k] * (flatAreas[k].height - h);
      }
      grid_.at(i, j) = h;
    }
  }
}

void Terrain::paintLayers() const {
  // Taken from the grid, not the field, because flat fallback ground may have another resolution.
  const int res = grid_.resolution();
  const int count = layerCount();
  if (static_cast<int>(layers.size()) > kMaxLayers) {
    Log::warning("{}: {} layers; only the first {} cover the ground", where("layers"),
                 layers.size(), kMaxLayers);
  }
  // Without layers the drawn ground still has all its weight in the first slot.
  weights_.assign(static_cast<size_t>(res) * static_cast<size_t>(res), Weights{1, 0, 0, 0});
  if (count == 0) {
    return;
  }

  std::vector<std::optional<GreyscaleImage>> maps(static_cast<size_t>(count));
  // Marks layers whose picture failed to load. Without it they would look like layers with no
  // weight map and be painted by the height and slope rules.
  std::vector<char> left(static_cast<size_t>(count), 0);
  for (int k = 0; k < count; ++k) {
    const TerrainLayer& layer = layers[static_cast<size_t>(k)];
    if (layer.weightMap.empty()) {
      continue;
    }
    std::string why;
    maps[static_cast<size_t>(k)] = loadPicture(engine(), layer.weightMap, why);
    if (!maps[static_cast<size_t>(k)]) {
      Log::warning("{}: {}; the layer covers nothing",
                   where(fmt::format("layers[{}].weightMap", k)), why);
      left[static_cast<size_t>(k)] = 1;
    }
  }

  for (int j = 0; j < res; ++j) {
    for (int i = 0; i < res; ++i) {
      const float height = grid_.at(i, j);
      const float slope = grid_.slopeDegrees(i, j);
      const Vec2 uv = pictureCoordinates(i, j, res);
      Weights& w =
          weights_[static_cast<size_t>(j) * static_cast<size_t>(res) + static_cast<size_t>(i)];
      // Each layer is painted over those before it: its cover hides that share of them.
      w = Weights{};
      float covered = 0;
      for (int k = 0; k < count; ++k) {
        const TerrainLayer& layer = layers[static_cast<size_t>(k)];
        const auto& map = maps[static_cast<size_t>(k)];
        float cover = 0;
        if (map) {
          cover = map->sample(uv.x, uv.y);
        } else if (left[static_cast<size_t>(k)] == 0) {
          cover = ramp(height, layer.minHeight, layer.maxHeight, layer.heightBlend) *
                  ramp(slope, layer.minSlope, layer.maxSlope, layer.slopeBlend);
        }
        cover = std::clamp(cover, 0.0f, 1.0f);
        // Covers of 0.5 and 0.5 leave weights 0.25 and 0.5; covered reaches 0.75, and the first
        // layer takes the missing 0.25, so the sum is 1.
        for (int m = 0; m < k; ++m) {
          w[static_cast<size_t>(m)] *= 1 - cover;
        }
        w[static_cast<size_t>(k)] = cover;
        // Stays equal to the sum of the weights so far.
        covered = cover + covered * (1 - cover);
      }
      // Ground no layer claims is the first layer's.
      w[0] += 1 - covered;
    }
  }
}

const HeightGrid& Terrain::grid() const {
  ensureBuilt();
  return grid_;
}

int Terrain::layerCount() const {
  return std::min(static_cast<int>(layers.size()), kMaxLayers);
}

// Only the local X and Z choose the spot; the height of the given position does not matter.
std::optional<float> Terrain::heightAt(const Vec3& worldPosition) const {
  ensureBuilt();
  const Vec3 local = toLocal(worldPosition);
  const std::optional<float> h = grid_.heightAt(local.x, local.z);
  if (!h) {
    return std::nullopt;
  }
  // The whole point is transformed because position, rotation and scale can all affect world Y.
  return transform().transformPoint(Vec3{local.x, *h, local.z}).y;
}

Vec3 Terrain::normalAt(const Vec3& worldPosition) const {
  ensureBuilt();
  const Vec3 local = toLocal(worldPosition);
  // Normals go to world space through the inverse transpose, so squashed terrain tilts
  // its normals the right way.
  const glm::mat3 toWorld = glm::transpose(glm::inverse(glm::mat3(transform().localToWorld())));
  // The inverse transpose does not preserve length under scaling, hence the normalising.
  return glm::normalize(toWorld * grid_.normalAt(local.x, local.z));
}

// Gives 0 for a layer or point out of range instead of indexing past the weights.
float Terrain::weight(int layer, int i, int j) const {
  ensureBuilt();
  const int res = grid_.resolution();
  if (layer < 0 || layer >= layerCount() || i < 0 || j < 0 || i >= res || j >= res) {
    return 0;
  }
  return weights_[static_cast<size_t>(j) * static_cast<size_t>(res) + static_cast<size_t>(i)]
                 [static_cast<size_t>(layer)];
}

// The pointer refers into `layers`, so it must not be kept across changes to that list.
const TerrainLayer* Terrain::dominantLayerAt(const Vec3& worldPosition) const {
  ensureBuilt();
  const Vec3 local = toLocal(worldPosition);
  if (layerCount() == 0 || !grid_.covers(local.x, local.z)) {
    return nullptr;
  }
  const int res = grid_.resolution();
  const Vec2 g = grid_.gridCoordinates(local.x, local.z);
  // Stops at the last cell so that i + 1 stays on the grid: at resolution 65 the far edge has
  // coordinate 64, which becomes cell 63 with fraction 1.
  const int i = std::clamp(static_cast<int>(std::floor(g.x)), 0, res - 2);
  const int j = std::clamp(static_cast<int>(std::floor(g.y)), 0, res - 2);
  const float fx = g.x - static_cast<float>(i), fz = g.y - static_cast<float>(j);
  int best = 0;
  float bestWeight = -1;
  for (int k = 0; k < layerCount(); ++k) {
    // Blends along X on the cell's two rows, then between the rows along Z.
    const float near = weight(k, i, j) + fx * (weight(k, i + 1, j) - weight(k, i, j));
    const float far = weight(k, i, j + 1) + fx * (weight(k, i + 1, j + 1) - weight(k, i, j + 1));
    const float w = near + fz * (far - near);
    // Strictly greater, so on a tie the earlier layer wins.
    if (w > bestWeight) {
      best = k;
      bestWeight = w;
    }
  }
  return &layers[static_cast<size_t>(best)];
}

std::shared_ptr<const Mesh> Terrain::mesh() const {
  ensureBuilt();
  if (mesh_) {
    return mesh_;
  }
  auto made = std::make_shared<Mesh>();
  made->name = "Terrain";
  const int res = grid_.resolution();
  const size_t points = static_cast<size_t>(res) * static_cast<size_t>(res);
  made->vertices.reserve(points);
  made->normals.reserve(points);
  made->uv.reserve(points);
  made->colors.reserve(points);
  for (int j = 0; j < res; ++j) {
    for (int i = 0; i < res; ++i) {
      const Vec3 p = grid_.point(i, j);
      made->vertices.push_back(p);
      made->normals.push_back(grid_.pointNormal(i, j));
      made->uv.push_back(Vec2{p.x, p.z});
      const Weights& w =
          weights_[static_cast<size_t>(j) * static_cast<size_t>(res) + static_cast<size_t>(i)];
      // Uses four weights by position, so this line depends on kMaxLayers being 4.
      made->colors.push_back(Color{w[0], w[1], w[2], w[3]});
    }
  }
  std::vector<Vec3> unused;
  std::vector<int> triangles;
  // Only the indices are kept. They must fit the vertices pushed above, which relies on the
  // row-by-row order and on taking every cell.
  grid_.appendTriangles(unused, triangles);
  made->submeshes.push_back(std::move(triangles));
  made->recalculateBounds();
  mesh_ = std::move(made);
  return mesh_;
}

// Builds the mesh if needed. The transform is read on each call, so moving the object needs no
// rebuild.
Bounds Terrain::worldBounds() const {
  return mesh()->bounds.transformed(transform().localToWorld());
}

}  // namespace rl
