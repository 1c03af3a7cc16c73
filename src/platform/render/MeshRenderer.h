#pragma once

#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"

namespace rl {

/// Draws the mesh of the MeshFilter on the same object.
class MeshRenderer : public Renderer {
 public:
  static constexpr const char* kTypeName = "MeshRenderer";

  const Mesh* shownMesh() const override;

  template <class V>
  void fields(V& v) {
    rendererFields(v);
  }
};

}  // namespace rl
