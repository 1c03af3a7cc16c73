#include "tools/MeshCombiner.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"

namespace rl {

namespace {

/// Widens the box lo..hi around `count` points. Its corners stay in registers here, where
/// in the combine's loop they would go through memory on every point.
void widenBox(const Vec3* points, int count, Vec3& lo, Vec3& hi) {
  Vec3 a = lo;
  Vec3 b = hi;
  for (int i = 0; i < count; ++i) {
    a = glm::min(a, points[i]);
    b = glm::max(b, points[i]);
  }
  lo = a;
  hi = b;
}

/// Two materials draw alike: the same one, or one of the same name, colour, texture,
/// decal switch and numbers (scene data gives every renderer its own copy).
bool sameLook(const Material* a, const Material* b) {
  if (a == b) {
    return true;
  }
  if (a == nullptr || b == nullptr) {
    return false;
  }
  if (a->name != b->name || !(a->color == b->color) || a->texture != b->texture ||
      a->decal != b->decal || a->floats.size() != b->floats.size()) {
    return false;
  }
  for (size_t i = 0; i < a->floats.size(); ++i) {
    if (a->floats[i].name != b->floats[i].name || a->floats[i].value != b->floats[i].value) {
      return false;
    }
  }
  return true;
}

/// The renderer that draws an object's mesh filter: its mesh renderer, else any other.
Renderer* rendererOf(const SceneObject& object) {
  if (auto* mesh = object.component<MeshRenderer>()) {
    return mesh;
  }
  return object.component<Renderer>();
}

void collectBelow(const SceneObject& object, std::vector<MeshFilter*>& out) {
  for (Transform* child : object.transform().children()) {
    SceneObject& o = child->object();
    if (!o.activeSelf()) {
      continue;
    }
    auto* filter = o.component<MeshFilter>();
    Renderer* renderer = rendererOf(o);
    if (filter != nullptr && renderer != nullptr && renderer->enabled()) {
      out.push_back(filter);
    }
    collectBelow(o, out);
  }
}

}  // namespace

// ---- createEvent ----

CreateMeshEvent::Handle CreateMeshEvent::addListener(CreateMesh listener) {
  const Handle handle = next_++;
  listeners_.emplace_back(handle, std::move(listener));
  return handle;
}

bool CreateMeshEvent::removeListener(Handle handle) {
  const auto it = std::find_if(listeners_.begin(), listeners_.end(),
                               [handle](const auto& l) { return l.first == handle; });
  if (it == listeners_.end()) {
    return false;
  }
  listeners_.erase(it);
  return true;
}

void CreateMeshEvent::invoke(SceneObject& mesh, const std::string& folderPatch) const {
  // A copy, so a listener may add or remove listeners while it runs.
  const auto listeners = listeners_;
  for (const auto& l : listeners) {
    if (l.second) {
      l.second(mesh, folderPatch);
    }
  }
}

// ---- combining ----

std::vector<MeshFilter*> MeshCombiner::childMeshFilters() const {
  std::vector<MeshFilter*> found;
  collectBelow(object(), found);
  if (found.empty()) {
    return found;
  }
  // One renderer draws the combined mesh, with one set of shadow and batching switches:
  // a child drawn otherwise than the first stays out and goes on drawing by itself.
  const Renderer& first = *rendererOf(found.front()->object());
  std::vector<MeshFilter*> out;
  out.reserve(found.size());
  for (MeshFilter* f : found) {
    const Renderer& r = *rendererOf(f->object());
    if (r.shadowCastingMode == first.shadowCastingMode &&
        r.receiveShadows == first.receiveShadows && r.staticBatching == first.staticBatching) {
      out.push_back(f);
    }
  }
  return out;
}

void MeshCombiner::CombineChildren() {
  combine();
}

CombineResult MeshCombiner::combine() {
  CombineResult result;
  const std::string where = object().path();
  // Refusals come before any change, so a refused combine leaves the scene as it was.
  const std::vector<MeshFilter*> children = childMeshFilters();
  const bool anyMesh = std::any_of(children.begin(), children.end(),
                                   [](const MeshFilter* f) { return f->mesh != nullptr; });
  if (!anyMesh) {
    result.fault = "MeshCombiner on " + where + ": no mesh below the object; nothing combined";
    Log::warning("{}", result.fault);
    return result;
  }
  for (const MeshFilter* f : children) {
    if (f->mesh && f->mesh->vertexCount() >= kVertexLimit) {
      result.fault = "MeshCombiner on " + where + ": the mesh of " + f->object().path() +
                     " holds " + std::to_string(f->mesh->vertexCount()) +
                     " vertices, more than one combined mesh holds (" +
                     std::to_string(kVertexLimit - 1) + "); nothing combined";
      Log::warning("{}", result.fault);
      return result;
    }
  }
  combineInto(result);
  return result;
}

void MeshCombiner::combineInto(CombineResult& result) {
  SceneObject& self = object();
  const std::vector<MeshFilter*> children = childMeshFilters();
  if (children.size() == 1) {
    // One child mesh: nothing to merge. The child stays as it is and so does this object
    // (no empty mesh components left behind); only the combiner goes.
    result.untouched.emplace_back(&self);
    engine().destroy(*this);
    return;
  }
  if (children.empty()) {
    return;  // a group holds at least two children; kept for safety
  }

  std::vector<CombineEntry> entries;
  entries.reserve(children.size());
  int total = 0;
  for (MeshFilter* f : children) {
    CombineEntry e;
    e.mesh = f->mesh;
    e.matrix = f->object().transform().localToWorld();
    if (e.mesh) {
      e.subMeshCount = e.mesh->subMeshCount();
      total += e.mesh->vertexCount();
    }
    if (Renderer* r = rendererOf(f->object())) {
      e.materials = r->materials;
    }
    entries.push_back(std::move(e));
  }
  if (total >= kVertexLimit) {
    Split(children, result);
    return;
  }

  auto* filter = self.component<MeshFilter>();
  if (filter == nullptr) {
    filter = &self.addComponent<MeshFilter>();
  }
  auto* renderer = self.component<MeshRenderer>();
  if (renderer == nullptr) {
    renderer = &self.addComponent<MeshRenderer>();
  }
  // The combined renderer draws as the first child did: its shadows and batching.
  if (const Renderer* first = rendererOf(children.front()->object())) {
    renderer->shadowCastingMode = first->shadowCastingMode;
    renderer->receiveShadows = first->receiveShadows;
    renderer->staticBatching = first->staticBatching;
  }
  std::vector<std::shared_ptr<Material>> materials;
  std::shared_ptr<Mesh> mesh = GetMesh(entries, total, &materials);
  if (!mesh) {
    return;
  }
  filter->mesh = mesh;
  renderer->materials = std::move(materials);
  result.groups.emplace_back(&self);
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].mesh) {
      ++result.meshes;
      result.merged.emplace_back(&children[i]->object());
    }
  }
  result.vertices += mesh->vertexCount();
  result.submeshes += mesh->subMeshCount();
  if (combineToPrefab) {
    createEvent.invoke(self, folderPatch);
  }
}

void MeshCombiner::Split(const std::vector<MeshFilter*>& meshFilters, CombineResult& result) {
  SceneObject& self = object();
  Engine& e = engine();
  SceneObject* groups[2] = {&e.createObject(self.name()), &e.createObject(self.name())};
  MeshCombiner* combiners[2];
  for (int g = 0; g < 2; ++g) {
    MeshCombiner& c = groups[g]->addComponent<MeshCombiner>();
    // Each group is prepared as this object was: same settings, same listeners.
    c.combineToPrefab = combineToPrefab;
    c.folderPatch = folderPatch;
    c.createEvent = createEvent;
    combiners[g] = &c;
  }
  const size_t half = meshFilters.size() / 2;
  std::vector<Ref<SceneObject>> moved;
  moved.reserve(meshFilters.size());
  for (const MeshFilter* f : meshFilters) {
    moved.emplace_back(&f->object());
  }
  for (size_t i = 0; i < moved.size(); ++i) {
    SceneObject& child = *moved[i];
    child.transform().setParent(&groups[i < half ? 0 : 1]->transform(), true);
  }
  // What is left below this object holds no mesh (colliders, sounds, empty parents):
  // it goes with the first group rather than being destroyed with this object.
  std::vector<Transform*> rest = self.transform().children();
  for (Transform* t : rest) {
    t->setParent(&groups[0]->transform(), true);
  }
  Ref<SceneObject> second(groups[1]);
  Ref<MeshCombiner> secondCombiner(combiners[1]);
  combiners[0]->combineInto(result);
  if (secondCombiner) {
    secondCombiner->combineInto(result);
  }
  e.destroy(self);
}

void MeshCombiner::DestroyChildren() {
  std::vector<Ref<SceneObject>> doomed;
  for (MeshFilter* f : childMeshFilters()) {
    doomed.emplace_back(&f->object());
  }
  for (Ref<SceneObject>& o : doomed) {
    // One destroyed with its parent before its turn is simply passed over.
    if (o) {
      engine().destroy(*o);
    }
  }
}

// ---- building the mesh ----

void MeshCombiner::GetVertices(int vertexcount, const Vec3* sources, Vec3* target, int& offset,
                               const Mat4& matrix) {
  Vec3* out = target + offset;
  if (matrix[0][3] == 0 && matrix[1][3] == 0 && matrix[2][3] == 0 && matrix[3][3] == 1) {
    // A placement (no projective row): w is exactly 1, so the division changes nothing.
    const glm::mat3 turn(matrix);
    const Vec3 move(matrix[3]);
    for (int i = 0; i < vertexcount; ++i) {
      out[i] = turn * sources[i] + move;
    }
  } else {
    for (int i = 0; i < vertexcount; ++i) {
      const Vec4 p = matrix * Vec4(sources[i], 1.0f);
      out[i] = Vec3(p) / p.w;
    }
  }
  offset += vertexcount;
}

void MeshCombiner::GetTangents(int vertexcount, const Vec4* sources, Vec4* target, int& offset,
                               const Mat4& matrix) {
  const glm::mat3 turn(matrix);
  Vec4* out = target + offset;
  for (int i = 0; i < vertexcount; ++i) {
    const Vec3 t = turn * Vec3(sources[i]);
    const float d = glm::dot(t, t);
    out[i] = Vec4(d > 0 ? t * glm::inversesqrt(d) : t, sources[i].w);
  }
  offset += vertexcount;
}

std::shared_ptr<Mesh> MeshCombiner::GetMesh(const std::vector<CombineEntry>& entries,
                                            int vertexCount,
                                            std::vector<std::shared_ptr<Material>>* materials) {
  std::vector<const CombineEntry*> kept;
  kept.reserve(entries.size());
  int total = 0;
  bool anyUv = false;
  bool allUv2 = true;
  bool allColors = true;
  bool anyTangents = false;
  size_t indexTotal = 0;
  for (const CombineEntry& e : entries) {
    if (!e.mesh) {
      continue;
    }
    const Mesh& m = *e.mesh;
    kept.push_back(&e);
    total += m.vertexCount();
    for (const auto& list : m.submeshes) {
      indexTotal += list.size();
    }
    anyUv = anyUv || !m.uv.empty();
    anyTangents = anyTangents || !m.tangents.empty();
    allUv2 = allUv2 && m.uv2.size() == m.vertices.size();
    allColors = allColors && m.colors.size() == m.vertices.size();
  }
  if (kept.empty()) {
    return nullptr;
  }
  // The count asked for is the sum of the kept meshes; the meshes themselves decide.
  (void)vertexCount;

  auto mesh = std::make_shared<Mesh>();
  mesh->name = "CombineMesh";
  const size_t count = static_cast<size_t>(total);
  mesh->vertices.resize(count);
  mesh->normals.assign(count, Vec3(0));
  // A child without tangents or a first texture channel leaves zeros on its vertices, so
  // the other children's values stay on their own vertices. The second channel and the
  // colours are kept only when every child has them.
  if (anyTangents) {
    mesh->tangents.assign(count, Vec4(0));
  }
  if (anyUv) {
    mesh->uv.assign(count, Vec2(0));
  }
  if (allUv2) {
    mesh->uv2.resize(count);
  }
  if (allColors) {
    mesh->colors.resize(count);
  }

  // Triangles by material: a child's submesh s goes to the combined submesh of the
  // material it is drawn with, its indices raised by the vertices of the children before
  // it. A child with fewer submeshes than another simply adds nothing to the rest.
  std::vector<std::shared_ptr<Material>> looks;
  std::vector<std::vector<int>> lists;
  Vec3 lo(std::numeric_limits<float>::max());
  Vec3 hi(-std::numeric_limits<float>::max());
  Vec3* positions = mesh->vertices.data();
  Vec3* normals = mesh->normals.data();
  int offset = 0;
  // Child by child, every list at once, while the child's vertices are still at hand.
  for (const CombineEntry* e : kept) {
    const Mesh& m = *e->mesh;
    const int n = m.vertexCount();
    const int base = offset;
    int at = base;
    GetVertices(n, m.vertices.data(), positions, at, e->matrix);
    if (anyTangents && m.tangents.size() == m.vertices.size()) {
      at = base;
      GetTangents(n, m.tangents.data(), mesh->tangents.data(), at, e->matrix);
    }
    auto copyChannel = [base](const auto& in, auto& out) {
      std::memcpy(out.data() + base, in.data(), in.size() * sizeof(in[0]));
    };
    if (anyUv && m.uv.size() == m.vertices.size()) {
      copyChannel(m.uv, mesh->uv);
    }
    if (allUv2) {
      copyChannel(m.uv2, mesh->uv2);
    }
    if (allColors) {
      copyChannel(m.colors, mesh->colors);
    }
    widenBox(positions + base, n, lo, hi);
    for (int s = 0; s < m.subMeshCount(); ++s) {
      std::shared_ptr<Material> material;
      if (!e->materials.empty()) {
        material = e->materials[std::min(static_cast<size_t>(s), e->materials.size() - 1)];
      }
      size_t slot = 0;
      while (slot < looks.size() && !sameLook(looks[slot].get(), material.get())) {
        ++slot;
      }
      if (slot == looks.size()) {
        looks.push_back(material);
        lists.emplace_back();
        if (slot == 0) {
          lists[0].reserve(indexTotal);  // most combines are of one material
        }
      }
      const std::vector<int>& in = m.submeshes[static_cast<size_t>(s)];
      std::vector<int>& out = lists[slot];
      const size_t start = out.size();
      out.resize(start + in.size());
      int* shifted = out.data() + start;
      // Normals from the world-space triangles: each corner gathers the unnormalised
      // cross product of its triangles, so larger triangles weigh more.
      for (size_t t = 0; t + 2 < in.size(); t += 3) {
        const int a = in[t] + base;
        const int b = in[t + 1] + base;
        const int c = in[t + 2] + base;
        shifted[t] = a;
        shifted[t + 1] = b;
        shifted[t + 2] = c;
        const Vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
      }
    }
    offset += n;
  }
  for (Vec3& normal : mesh->normals) {
    const float d = glm::dot(normal, normal);
    normal = d > 0 ? normal * glm::inversesqrt(d) : Vec3(0);
  }
  if (lists.empty()) {
    lists.emplace_back();
    looks.emplace_back();
  }
  mesh->submeshes = std::move(lists);
  mesh->bounds = count > 0 ? Bounds::fromMinMax(lo, hi) : Bounds{};
  mesh->markModified();
  if (materials != nullptr) {
    for (auto& look : looks) {
      if (!look) {
        look = std::make_shared<Material>();
      }
    }
    *materials = std::move(looks);
  }
  return mesh;
}

}  // namespace rl
