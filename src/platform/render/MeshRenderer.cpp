/*
 * Gets the mesh from the object's MeshFilter; null without a filter or mesh.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/SceneObject.h"

namespace rl {

const Mesh* MeshRenderer::shownMesh() const {
  const MeshFilter* filter = component<MeshFilter>();
  return filter != nullptr ? filter->mesh.get() : nullptr;
}

}  // namespace rl
