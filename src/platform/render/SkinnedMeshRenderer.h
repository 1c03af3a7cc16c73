#pragma once

#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/render/Renderer.h"

namespace rl {

class SceneObject;

/// A character's body mesh bent by its bones. Posing is left to the window front end; the
/// game shows, hides and re-materials it, so the mesh is drawn as stored here.
class SkinnedMeshRenderer : public Renderer {
 public:
  static constexpr const char* kTypeName = "SkinnedMeshRenderer";

  std::shared_ptr<Mesh> sharedMesh;
  std::vector<Ref<SceneObject>> bones;
  Ref<SceneObject> rootBone;

  const Mesh* shownMesh() const override { return sharedMesh.get(); }

  template <class V>
  void fields(V& v) {
    rendererFields(v);
    v("sharedMesh", sharedMesh);
    v("bones", bones);
    v("rootBone", rootBone);
  }
};

}  // namespace rl
