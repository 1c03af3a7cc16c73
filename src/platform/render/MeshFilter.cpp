/*
 * Builds a filter's named primitive on first need. The tried flag is set before the lookup, so
 * later calls neither repeat the warning nor rebuild a mesh that was since removed.
 */
#include "platform/render/MeshFilter.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Primitives.h"

namespace rl {

void MeshFilter::ensureMesh() {
  if (mesh || primitive.empty() || primitiveTried_) {
    return;
  }
  primitiveTried_ = true;
  mesh = Primitives::byName(primitive, size);
  if (!mesh) {
    Log::warning(
        "object {}: MeshFilter.primitive '{}' is not box, sphere, capsule, "
        "cylinder or plane; the object shows no mesh",
        object().path(), primitive);
  }
}

}  // namespace rl
