#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderCodecs.h"

namespace rl {

/// Holds the mesh an object shows (and a mesh collider may use). Meshes are shared
/// between copies of an object until one is edited.
///
/// Scene data either spells the mesh out ("mesh") or names a simple solid ("primitive":
/// "box", "sphere", "capsule", "cylinder" or "plane", sized by "size"; see Primitives),
/// which is built when the object comes to life.
class MeshFilter : public Component {
 public:
  static constexpr const char* kTypeName = "MeshFilter";

  std::shared_ptr<Mesh> mesh;
  std::string primitive;
  Vec3 size{1, 1, 1};

  /// Builds the named primitive when no mesh is set yet; anyone who needs the mesh
  /// before this object has woken (a collider on it) may call it. An unknown primitive
  /// is logged once and leaves the filter empty.
  void ensureMesh();

  void awake() override { ensureMesh(); }

  template <class V>
  void fields(V& v) {
    v("mesh", mesh);
    v("primitive", primitive);
    v("size", size);
  }

 private:
  bool primitiveTried_ = false;
};

}  // namespace rl
