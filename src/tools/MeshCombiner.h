#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace rl {

class MeshFilter;
class SceneObject;

/// Hears a finished combine: the object that now holds the combined mesh and the folder
/// the level's preparation stores it under.
using CreateMesh = std::function<void(SceneObject& mesh, const std::string& folderPatch)>;

/// The listeners of `MeshCombiner::createEvent`, added and removed at any time.
class CreateMeshEvent {
 public:
  using Handle = uint64_t;

  Handle addListener(CreateMesh listener);
  /// False when no listener has that handle (already removed).
  bool removeListener(Handle handle);
  int listenerCount() const { return static_cast<int>(listeners_.size()); }
  /// Every listener in the order added; one added or removed meanwhile counts next time.
  void invoke(SceneObject& mesh, const std::string& folderPatch) const;

 private:
  std::vector<std::pair<Handle, CreateMesh>> listeners_;
  Handle next_ = 1;
};

/// One child mesh as a combine takes it: the mesh, where the child stands in the world
/// and what it is drawn with.
struct CombineEntry {
  std::shared_ptr<Mesh> mesh;
  /// The child's local-to-world matrix at the time of combining.
  Mat4 matrix{1};
  /// Set only when the mesh exists.
  int subMeshCount = 0;
  /// The child renderer's materials, one per submesh (the last serves the rest).
  std::vector<std::shared_ptr<Material>> materials;
};

/// What one combine did, for the level's preparation to report and store.
struct CombineResult {
  /// Empty when it went through; otherwise the one line that says why nothing changed.
  std::string fault;
  /// Child meshes merged, vertices and submeshes of the merged meshes, over all groups.
  int meshes = 0;
  int vertices = 0;
  int submeshes = 0;
  /// The objects that now hold a combined mesh: the combiner's own, or the new groups a
  /// split left at the top of the scene.
  std::vector<Ref<SceneObject>> groups;
  /// Groups of one child whose combiner only removed itself (the child is unchanged).
  std::vector<Ref<SceneObject>> untouched;
  /// The child objects whose meshes went into a combined mesh.
  std::vector<Ref<SceneObject>> merged;
  bool ok() const { return fault.empty(); }
};

/// Level preparation: merges the meshes of every object below this one into one mesh on
/// this object, so a level part built from many small pieces draws as a few calls, one
/// per material. Never called during play; what it leaves in the scene is what the level
/// then shows. A combined mesh holds at most 64,999 vertices: more below the object split
/// it into two new groups at the top of the scene, each combined in turn.
class MeshCombiner : public Component {
 public:
  static constexpr const char* kTypeName = "MeshCombiner";
  /// Most vertices one combined mesh holds is one less than this.
  static constexpr int kVertexLimit = 65000;

  /// After a successful combine, raise `createEvent`.
  bool combineToPrefab = false;
  /// Folder handed to the listeners of `createEvent`.
  std::string folderPatch;
  /// Listeners called once per successful combine while `combineToPrefab` is set.
  CreateMeshEvent createEvent;

  template <class V>
  void fields(V& v) {
    v("combineToPrefab", combineToPrefab);
    v("folderPatch", folderPatch);
  }

  template <class M>
  static void methods(M& m) {
    m("CombineChildren", &MeshCombiner::CombineChildren);
    m("DestroyChildren", &MeshCombiner::DestroyChildren);
  }

  /// Combines every child mesh into this object (or splits the children into two new
  /// groups). A refusal is one log line and leaves the scene as it was.
  void CombineChildren();
  /// The same, saying what was done. This component may be gone when it returns (a
  /// group of one child removes its combiner; a split destroys this object).
  CombineResult combine();
  /// Destroys, at once, the objects of every mesh below this object (not this object).
  void DestroyChildren();
  /// Moves the children into two new groups at the top of the scene, combines each and
  /// destroys this object. `meshFilters` are the child meshes in collected order.
  void Split(const std::vector<MeshFilter*>& meshFilters, CombineResult& result);

  /// The combined mesh of the entries that have a mesh, named "CombineMesh", or null
  /// when none has one. One submesh per distinct material in first-seen order; that
  /// material list goes to `materials` when given.
  static std::shared_ptr<Mesh> GetMesh(const std::vector<CombineEntry>& entries, int vertexCount,
                                       std::vector<std::shared_ptr<Material>>* materials = nullptr);
  /// Copies `vertexcount` positions, carried through `matrix` as points, into `target` at
  /// `offset` and advances `offset`.
  static void GetVertices(int vertexcount, const Vec3* sources, Vec3* target, int& offset,
                          const Mat4& matrix);
  /// Copies `vertexcount` tangents, turned by `matrix` as directions and normalised with
  /// their w kept, into `target` at `offset` and advances `offset`.
  static void GetTangents(int vertexcount, const Vec4* sources, Vec4* target, int& offset,
                          const Mat4& matrix);

  /// The child meshes a combine takes: the mesh filters of this object's active
  /// descendants, in hierarchy order, that an enabled renderer on their object draws
  /// with the first one's shadow and batching switches.
  std::vector<MeshFilter*> childMeshFilters() const;

 private:
  void combineInto(CombineResult& result);
};

}  // namespace rl
