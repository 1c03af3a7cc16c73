/*
 * Merges static renderers into world-space vertex and index lists, one pair per look, and keeps
 * them current from frame to frame. `update` hashes each renderer, moves it between groups when
 * the hash differs, drops those it did not meet, then rebuilds the dirty groups. `members_`
 * remembers the looks each renderer joined, so it can leave those groups by pointer value alone.
 * The drop must come before the rebuild, because the rebuild follows the member pointers.
 */
#include "frontend/render/StaticBatches.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <functional>

#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"

namespace rl {

namespace {

// The old hash is shifted into each step, so order counts: two different materials swapped between
// slots change the result, barring a collision.
uint64_t mix(uint64_t h, uint64_t v) {
  // FNV-1a over the value's bytes, folded in one step per word.
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h * 0x100000001b3ull;
}

// Works on the bit pattern, so 0.0 and -0.0 count as different; the worst outcome is a needless
// rebuild.
uint64_t mixFloat(uint64_t h, float f) {
  return mix(h, std::bit_cast<uint32_t>(f));
}

// The counter is shared by all instances, so two of them never hand out the same revision. It
// starts at 1, which leaves 0 for a batch not built yet.
uint64_t nextRevision() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

/// The material drawn on a submesh: its own slot, else the last one, else none.
const Material* materialFor(const Renderer& r, size_t submesh) {
  if (r.materials.empty()) {
    return nullptr;
  }
  // With 2 materials, submesh 2 takes slot min(2, 1) = 1. The slot itself may be null, so callers
  // still have to check.
  return r.materials[std::min(submesh, r.materials.size() - 1)].get();
}

// A normal of almost no length would divide into infinities or NaN, so the fallback takes its
// place.
Vec3 unitOr(const Vec3& v, const Vec3& fallback) {
  const float length = glm::length(v);
  return length > 1e-12f ? v / length : fallback;
}

Bounds merge(const Bounds& a, const Bounds& b) {
  return Bounds::fromMinMax(glm::min(a.min(), b.min()), glm::max(a.max(), b.max()));
}

}  // namespace

// Decal wins over alpha, so a half-transparent decal is still drawn with the decals.
SurfacePass surfacePassOf(bool decal, float alpha) {
  if (decal) {
    return SurfacePass::Decal;
  }
  return alpha < 1 ? SurfacePass::Transparent : SurfacePass::Opaque;
}

// Needs a shown mesh, which `update` checks first. Whatever `looksOf` or `rebuild` reads has to be
// mixed in here, directly or through a stamp, or a change to it would leave the old geometry in
// the batch.
uint64_t StaticBatches::signatureOf(const Renderer& r) {
  const Mesh* mesh = r.shownMesh();
  uint64_t h = mix(0xcbf29ce484222325ull, mesh->stamp());
  h = mix(h, r.transform().worldStamp());
  h = mix(h, static_cast<uint64_t>(r.object().layer()));
  h = mix(h, static_cast<uint64_t>(r.shadowCastingMode));
  h = mix(h, r.receiveShadows ? 1 : 0);
  for (const auto& material : r.materials) {
    if (!material) {
      // An empty slot is mixed in too, so a material moving from slot 0 to slot 1 is noticed.
      h = mix(h, 0);
      continue;
    }
    h = mixFloat(h, material->color.r);
    h = mixFloat(h, material->color.g);
    h = mixFloat(h, material->color.b);
    h = mixFloat(h, material->color.a);
    h = mix(h, std::hash<std::string>{}(material->texture));
    h = mix(h, material->decal ? 1 : 0);
  }
  return h;
}

// Gives one look per submesh in submesh order; `rebuild` uses the same index for both.
std::vector<BatchLook> StaticBatches::looksOf(const Renderer& r) {
  const Mesh* mesh = r.shownMesh();
  const Bounds bounds = r.worldBounds();
  std::vector<BatchLook> looks;
  for (size_t s = 0; s < mesh->submeshes.size(); ++s) {
    const Material* material = materialFor(r, s);
    BatchLook look;
    look.texture = material ? material->texture : std::string();
    look.layer = r.object().layer();
    look.castsShadows = r.shadowCastingMode != ShadowCastingMode::Off;
    look.shadowsOnly = r.shadowCastingMode == ShadowCastingMode::ShadowsOnly;
    look.receivesShadows = r.receiveShadows;
    look.pass = material ? surfacePassOf(material->decal, material->color.a) : SurfacePass::Opaque;
    // `floor` rather than a plain cast: x = -10 gives cell -1, where a cast would put it in cell 0
    // together with x = 10. The centre alone decides, so a large mesh can reach beyond its patch.
    look.cellX = static_cast<int>(std::floor(bounds.center.x / kCellSize));
    look.cellZ = static_cast<int>(std::floor(bounds.center.z / kCellSize));
    looks.push_back(std::move(look));
  }
  return looks;
}

void StaticBatches::markDirty(const std::vector<BatchLook>& looks) {
  for (const BatchLook& look : looks) {
    groups_[look].dirty = true;
  }
}

void StaticBatches::update(const RenderWorld& world) {
  ++updates_;
  rebuilt_ = 0;
  auto leave = [this](const Renderer* r, const std::vector<BatchLook>& looks) {
    for (const BatchLook& look : looks) {
      Group& g = groups_[look];
      g.members.erase(std::remove(g.members.begin(), g.members.end(), r), g.members.end());
      g.dirty = true;
    }
  };

  // Join, or rejoin when anything the batch was built from has changed.
  for (const Renderer* r : world.renderers()) {
    if (!r->staticBatching || r->shownMesh() == nullptr) {
      continue;
    }
    const uint64_t signature = signatureOf(*r);
    auto [it, joined] = members_.try_emplace(r);
    Member& m = it->second;
    // Has to be set before the early `continue`, or unchanged renderers would be dropped by the
    // sweep below.
    m.seenInUpdate = updates_;
    if (!joined && m.signature == signature) {
      continue;
    }
    // Leaves by the old looks, so this must run before `m.looks` is overwritten.
    if (!joined) {
      leave(r, m.looks);
    }
    m.signature = signature;
    m.looks = looksOf(*r);
    for (const BatchLook& look : m.looks) {
      Group& g = groups_[look];
      // Several submeshes can share a look. The renderer is listed once, because `rebuild` gathers
      // all its matching submeshes itself and a second entry would double the geometry.
      if (std::find(g.members.begin(), g.members.end(), r) == g.members.end()) {
        g.members.push_back(r);
      }
      g.dirty = true;
    }
  }

  // Renderers switched off or destroyed since the last update leave their batches. Their
  // pointers are only compared here, never followed.
  for (auto it = members_.begin(); it != members_.end();) {
    if (it->second.seenInUpdate != updates_) {
      leave(it->first, it->second.looks);
      it = members_.erase(it);
    } else {
      ++it;
    }
  }

  bool changed = false;
  for (auto it = groups_.begin(); it != groups_.end();) {
    Group& g = it->second;
    if (g.dirty) {
      changed = true;
      g.dirty = false;
      if (g.members.empty()) {
        it = groups_.erase(it);
        continue;
      }
      g.batch.look = it->first;
      rebuild(g);
      ++rebuilt_;
    }
    ++it;
  }
  // Map nodes do not move, so these pointers hold until a group is erased, and an erased group
  // also sets `changed`. The map's order keeps the list stable.
  if (changed) {
    list_.clear();
    for (const auto& [look, g] : groups_) {
      list_.push_back(&g.batch);
    }
  }
}

void StaticBatches::rebuild(Group& g) {
  StaticBatch& b = g.batch;
  b.vertices.clear();
  b.indices.clear();
  b.revision = nextRevision();
  bool first = true;
  for (const Renderer* r : g.members) {
    const Mesh& mesh = *r->shownMesh();
    const std::vector<BatchLook> looks = looksOf(*r);
    const Mat4 model = r->transform().localToWorld();
    // The inverse transpose keeps normals at right angles to surfaces under uneven scale; `unitOr`
    // then restores their length.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    // The mesh's corners are copied once per material landing here (usually once), since
    // each corner carries its material's colour.
    const Material* copiedFor = nullptr;
    uint32_t base = 0;
    bool copied = false;
    for (size_t s = 0; s < looks.size(); ++s) {
      if (looks[s].tie() != b.look.tie()) {
        continue;
      }
      const Material* material = materialFor(*r, s);
      // Only the latest material is remembered, so slots A, B, A of one look copy the corners
      // three times.
      if (!copied || material != copiedFor) {
        copied = true;
        copiedFor = material;
        // Mesh indices count from 0, so they are shifted past what the batch already holds: with 8
        // vertices there, index 3 becomes 11.
        base = static_cast<uint32_t>(b.vertices.size());
        const Color c = material ? material->color : Color{};
        for (size_t v = 0; v < mesh.vertices.size(); ++v) {
          BatchVertex out;
          out.position = Vec3(model * Vec4(mesh.vertices[v], 1));
          out.normal = v < mesh.normals.size() ? unitOr(normalMatrix * mesh.normals[v], kUp) : kUp;
          out.uv = v < mesh.uv.size() ? mesh.uv[v] : Vec2{0};
          const Color tint = v < mesh.colors.size() ? mesh.colors[v] : Color{};
          out.color = Color{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
          b.vertices.push_back(out);
        }
      }
      for (int index : mesh.submeshes[s]) {
        b.indices.push_back(base + static_cast<uint32_t>(index));
      }
    }
    const Bounds bounds = r->worldBounds();
    // The first member replaces the bounds left from the previous build instead of growing them.
    b.bounds = first ? bounds : merge(b.bounds, bounds);
    first = false;
  }
}

}  // namespace rl
