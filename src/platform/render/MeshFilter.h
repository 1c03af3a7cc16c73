#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace rl {

/// Holds the mesh an object shows (and a mesh collider may use). Meshes are shared
/// between copies of an object until one is edited.
class MeshFilter : public Component {
 public:
  static constexpr const char* kTypeName = "MeshFilter";

  std::shared_ptr<Mesh> mesh;

  template <class V>
  void fields(V&) {}
};

}  // namespace rl
