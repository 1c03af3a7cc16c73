#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace rl {

class SceneObject;

/// One kind of pooled object: the object copied and how many copies the ring holds.
struct PoolEntry {
  Ref<SceneObject> obj;
  int poolSize = 0;

  template <class V>
  void fields(V& v) {
    v("obj", obj);
    v("poolSize", poolSize);
  }
};

/// The mission's object pool: for each entry a ring of inactive copies made when the
/// pool wakes. Spawning activates and places the next copy of the ring and moves on,
/// wrapping to the first, so the oldest copy is taken even while it is still in use and
/// the pool never grows. Recycling puts a copy back under the pool, inactive.
///
/// Entry 0 holds the temporary sound objects of PlayAudioAtPos; the others hold bullet
/// marks, shells, thrown grenades and the like, as the scene lists them.
class VellObjectPool : public Component {
 public:
  static constexpr const char* kTypeName = "VellObjectPool";

  // ---- designer fields ----
  std::vector<PoolEntry> objRegistry;

  template <class V>
  void fields(V& v) {
    v("objRegistry", objRegistry);
  }

  /// The pool of the running scene, null when it has none.
  static VellObjectPool* instance(Engine& engine);

  /// Activates the next copy of entry `objRegIndex` at the given pose and returns it;
  /// null (logged) for an entry that does not exist or holds nothing.
  SceneObject* SpawnPooledObjs(int objRegIndex, const Vec3& position, const Quat& rotation);
  /// Gives a copy back: it goes under the pool and is deactivated.
  void RecyclePooledObj(int objRegIndex, SceneObject& obj);

  /// The copies of one entry in ring order (for tests and tools).
  std::vector<SceneObject*> copies(int objRegIndex) const;
  int entryCount() const { return static_cast<int>(rings_.size()); }

  void awake() override;
  void onDestroy() override;

 private:
  struct Ring {
    std::vector<Ref<SceneObject>> copies;
    size_t next = 0;
  };

  SceneObject* makeCopy(int objRegIndex);
  bool validEntry(int objRegIndex, const char* operation) const;

  std::vector<Ring> rings_;
};

}  // namespace rl
