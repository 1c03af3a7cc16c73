/*
 * Converts shared meshes and materials to and from scene JSON, with null standing for no resource
 * in both directions. Reading fills a fresh object and hands it over only once it is complete, so
 * a failed read leaves the output null. Meshes are also checked for consistency and given their
 * derived data.
 */
#include "platform/render/RenderCodecs.h"

#include <fmt/format.h>

#include <string>

namespace rl {

namespace {

/// First fault of a mesh read from scene data, or empty.
std::string meshFault(const Mesh& m) {
  const size_t n = m.vertices.size();
  // An empty list means the attribute is absent, which is allowed.
  auto wrongLength = [n](size_t size) { return size != 0 && size != n; };
  if (wrongLength(m.normals.size()) || wrongLength(m.tangents.size()) || wrongLength(m.uv.size()) ||
      wrongLength(m.uv2.size()) || wrongLength(m.colors.size())) {
    return "a per-vertex list is not as long as \"vertices\"";
  }
  for (size_t s = 0; s < m.submeshes.size(); ++s) {
    if (m.submeshes[s].size() % 3 != 0) {
      return fmt::format("submesh {} index count is not a multiple of three", s);
    }
    for (int i : m.submeshes[s]) {
      // The sign is tested first, since a negative index cast to size_t would turn into a huge
      // number.
      if (i < 0 || static_cast<size_t>(i) >= n) {
        return "submesh " + std::to_string(s) + " index " + std::to_string(i) + " names no vertex";
      }
    }
  }
  return {};
}

}  // namespace

bool readJson(const Json& j, std::shared_ptr<Mesh>& out, ReadContext& ctx) {
  out.reset();
  if (j.is_null()) {
    return true;
  }
  auto mesh = std::make_shared<Mesh>();
  if (!readJson(j, *mesh, ctx)) {
    return false;
  }
  // This has to come before the normals are computed, because recalculateNormals indexes the
  // vertices without range checks.
  if (const std::string fault = meshFault(*mesh); !fault.empty()) {
    ctx.failHere(fault);
    return false;
  }
  if (mesh->normals.empty()) {
    mesh->recalculateNormals();
  }
  // The box is not among the mesh's fields, so it is rebuilt on each read.
  mesh->recalculateBounds();
  out = std::move(mesh);
  return true;
}

Json writeJson(const std::shared_ptr<Mesh>& mesh) {
  if (!mesh) {
    return nullptr;
  }
  JsonFieldWriter w;
  mesh->fields(w);
  return w.out;
}

bool readJson(const Json& j, std::shared_ptr<Material>& out, ReadContext& ctx) {
  out.reset();
  if (j.is_null()) {
    return true;
  }
  auto material = std::make_shared<Material>();
  if (!readJson(j, *material, ctx)) {
    return false;
  }
  out = std::move(material);
  return true;
}

Json writeJson(const std::shared_ptr<Material>& material) {
  if (!material) {
    return nullptr;
  }
  JsonFieldWriter w;
  material->fields(w);
  return w.out;
}

}  // namespace rl
