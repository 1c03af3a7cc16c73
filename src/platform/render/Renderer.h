#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderCodecs.h"

namespace rl {

/// Whether and how a renderer's mesh casts shadows.
enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

/// What mesh renderers and skinned mesh renderers have in common: the materials they
/// draw with, their shadow settings and whether any camera can see them. Not a component
/// of its own in scene data; `component<Renderer>()` finds either kind.
class Renderer : public Component {
 public:
  /// Names the kind in messages about references to "a renderer".
  static constexpr const char* kTypeName = "Renderer";

  /// One material per submesh; shared with copies of this object.
  std::vector<std::shared_ptr<Material>> materials;
  ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
  bool receiveShadows = true;
  /// Level geometry that stays put: the front end merges it with the other static
  /// renderers of its look into a few large draws. Moving or re-colouring one still
  /// shows, at the cost of rebuilding its batch.
  bool staticBatching = false;

  /// The first material, shared with other renderers; null when there is none.
  Material* sharedMaterial() const { return materials.empty() ? nullptr : materials[0].get(); }
  /// This renderer's own copy of the first material, made on first use so that tinting
  /// one object leaves the others that share the material alone. A renderer without
  /// materials gets a fresh white one.
  Material& material();

  /// The mesh drawn, or null.
  virtual const Mesh* shownMesh() const = 0;
  /// The mesh's bounds carried into world space; a zero box at the object's position
  /// when there is no mesh.
  Bounds worldBounds() const;
  /// True when enabled on an active object, with a mesh, and some enabled camera that
  /// draws this object's layer has part of the world bounds in its view.
  bool isVisible() const;

  void onEnable() override;
  void onDisable() override;

 protected:
  template <class V>
  void rendererFields(V& v) {
    v("materials", materials);
    v("shadowCastingMode", shadowCastingMode);
    v("receiveShadows", receiveShadows);
    v("staticBatching", staticBatching);
  }

 private:
  bool ownsFirstMaterial_ = false;
};

}  // namespace rl
