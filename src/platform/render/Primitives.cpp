#include "platform/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace rl {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

/// Collects vertices and triangles; each triangle is wound so that its front faces the
/// way its corners' normals point, and zero-area triangles (at poles) are left out.
class MeshBuilder {
 public:
  explicit MeshBuilder(std::string name) { mesh_->name = std::move(name); }

  int vertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
    mesh_->vertices.push_back(p);
    mesh_->normals.push_back(n);
    mesh_->uv.push_back(uv);
    return static_cast<int>(mesh_->vertices.size()) - 1;
  }

  void triangle(int a, int b, int c) {
    const auto& v = mesh_->vertices;
    const Vec3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
    if (face == Vec3{0}) {
      return;
    }
    const auto& n = mesh_->normals;
    if (glm::dot(face, n[a] + n[b] + n[c]) < 0) {
      std::swap(b, c);
    }
    indices_.insert(indices_.end(), {a, b, c});
  }

  void quad(int a, int b, int c, int d) {
    triangle(a, b, c);
    triangle(a, c, d);
  }

  std::shared_ptr<Mesh> finish() {
    mesh_->submeshes = {std::move(indices_)};
    mesh_->recalculateBounds();
    return std::move(mesh_);
  }

 private:
  std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
  std::vector<int> indices_;
};

/// One point of a profile turned round the Y axis: distance from the axis, height, and the
/// normal in the (outward, up) plane.
struct ProfilePoint {
  float radius;
  float y;
  Vec2 normal;
};

/// Direction at `angle` radians above the horizontal, exact at the poles so that a pole's
/// ring collapses onto one point.
Vec2 profileNormal(float angle) {
  const float half = std::numbers::pi_v<float> * 0.5f;
  if (std::abs(std::abs(angle) - half) < 1e-6f) {
    return Vec2{0, angle > 0 ? 1.0f : -1.0f};
  }
  return Vec2{std::cos(angle), std::sin(angle)};
}

/// Turns a profile (bottom to top) round the Y axis; consecutive points form bands.
void lathe(MeshBuilder& b, const std::vector<ProfilePoint>& profile) {
  const int columns = Primitives::kSegments + 1;  // the seam is doubled for the UVs
  std::vector<int> rows;
  for (size_t i = 0; i < profile.size(); ++i) {
    const ProfilePoint& p = profile[i];
    const float v = static_cast<float>(i) / static_cast<float>(profile.size() - 1);
    for (int j = 0; j < columns; ++j) {
      const float u = static_cast<float>(j) / static_cast<float>(Primitives::kSegments);
      const float a = u * kTwoPi;
      const float c = std::cos(a), s = std::sin(a);
      const int id = b.vertex(Vec3{p.radius * c, p.y, p.radius * s},
                              Vec3{p.normal.x * c, p.normal.y, p.normal.x * s}, Vec2{u, v});
      if (j == 0) {
        rows.push_back(id);
      }
    }
  }
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    for (int j = 0; j < Primitives::kSegments; ++j) {
      const int a = rows[i] + j, d = rows[i] + j + 1;
      const int bb = rows[i + 1] + j, c = rows[i + 1] + j + 1;
      b.quad(a, bb, c, d);
    }
  }
}

/// Profile of a half sphere of `radius` centred at height `centerY`; `upper` runs from the
/// equator to the top pole, otherwise from the bottom pole to the equator.
void addHemisphere(std::vector<ProfilePoint>& profile, float radius, float centerY, bool upper,
                   int bands) {
  for (int i = 0; i <= bands; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(bands);
    const Vec2 n = profileNormal((upper ? t : t - 1.0f) * std::numbers::pi_v<float> * 0.5f);
    profile.push_back({radius * n.x, centerY + radius * n.y, n});
  }
}

/// A flat disc cap at height `y` facing up or down.
void addCap(MeshBuilder& b, float radius, float y, bool up) {
  const Vec3 n{0, up ? 1.0f : -1.0f, 0};
  const int center = b.vertex(Vec3{0, y, 0}, n, Vec2{0.5f, 0.5f});
  for (int j = 0; j <= Primitives::kSegments; ++j) {
    const float a = kTwoPi * static_cast<float>(j) / static_cast<float>(Primitives::kSegments);
    const float c = std::cos(a), s = std::sin(a);
    b.vertex(Vec3{radius * c, y, radius * s}, n, Vec2{0.5f + 0.5f * c, 0.5f + 0.5f * s});
  }
  for (int j = 0; j < Primitives::kSegments; ++j) {
    b.triangle(center, center + 1 + j, center + 2 + j);
  }
}

}  // namespace

std::shared_ptr<Mesh> Primitives::box(const Vec3& size) {
  MeshBuilder b("Box");
  const Vec3 h = size * 0.5f;
  // Each face: its normal and the two edge directions across it.
  const Vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const auto& f : faces) {
    const Vec3 c = f[0] * h, u = f[1] * h, v = f[2] * h;
    const int a = b.vertex(c - u - v, f[0], {0, 0});
    const int bb = b.vertex(c + u - v, f[0], {1, 0});
    const int cc = b.vertex(c + u + v, f[0], {1, 1});
    const int d = b.vertex(c - u + v, f[0], {0, 1});
    b.quad(a, bb, cc, d);
  }
  return b.finish();
}

std::shared_ptr<Mesh> Primitives::sphere(float diameter) {
  MeshBuilder b("Sphere");
  std::vector<ProfilePoint> profile;
  const float r = diameter * 0.5f;
  for (int i = 0; i <= kBands; ++i) {
    const Vec2 n =
        profileNormal((static_cast<float>(i) / kBands - 0.5f) * std::numbers::pi_v<float>);
    profile.push_back({r * n.x, r * n.y, n});
  }
  lathe(b, profile);
  return b.finish();
}

std::shared_ptr<Mesh> Primitives::capsule(float diameter, float height) {
  MeshBuilder b("Capsule");
  const float r = diameter * 0.5f;
  const float half = std::max(height * 0.5f - r, 0.0f);  // half length of the straight part
  std::vector<ProfilePoint> profile;
  addHemisphere(profile, r, -half, false, kBands / 2);
  addHemisphere(profile, r, half, true, kBands / 2);
  lathe(b, profile);
  return b.finish();
}

std::shared_ptr<Mesh> Primitives::cylinder(float diameter, float height) {
  MeshBuilder b("Cylinder");
  const float r = diameter * 0.5f, h = height * 0.5f;
  lathe(b, {{r, -h, {1, 0}}, {r, h, {1, 0}}});
  addCap(b, r, h, true);
  addCap(b, r, -h, false);
  return b.finish();
}

std::shared_ptr<Mesh> Primitives::plane(float width, float depth) {
  MeshBuilder b("Plane");
  const float x = width * 0.5f, z = depth * 0.5f;
  const Vec3 up{0, 1, 0};
  const int a = b.vertex({-x, 0, -z}, up, {0, 0});
  const int bb = b.vertex({x, 0, -z}, up, {1, 0});
  const int c = b.vertex({x, 0, z}, up, {1, 1});
  const int d = b.vertex({-x, 0, z}, up, {0, 1});
  b.quad(a, bb, c, d);
  return b.finish();
}

std::shared_ptr<Mesh> Primitives::byName(std::string_view shape, const Vec3& size) {
  if (shape == "box") {
    return box(size);
  }
  if (shape == "sphere") {
    return sphere(size.x);
  }
  if (shape == "capsule") {
    return capsule(size.x, size.y);
  }
  if (shape == "cylinder") {
    return cylinder(size.x, size.y);
  }
  if (shape == "plane") {
    return plane(size.x, size.z);
  }
  return nullptr;
}

}  // namespace rl
