#include "platform/pool/VellObjectPool.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/pool/ObjectPoolRegistry.h"

namespace rl {

VellObjectPool* VellObjectPool::instance(Engine& engine) {
  ObjectPoolRegistry* registry = engine.service<ObjectPoolRegistry>();
  return registry != nullptr ? registry->pool() : nullptr;
}

void VellObjectPool::awake() {
  if (auto* registry = engine().service<ObjectPoolRegistry>()) {
    registry->setPool(this);
    registry->clearMissingReport();
  }
  // Every copy is made now, before anything in the scene starts and asks for one.
  rings_.assign(objRegistry.size(), Ring{});
  for (size_t i = 0; i < objRegistry.size(); ++i) {
    const PoolEntry& entry = objRegistry[i];
    if (!entry.obj) {
      Log::warning("VellObjectPool on {}: entry {} has no object; it stays empty", object().path(),
                   i);
      continue;
    }
    for (int n = 0; n < entry.poolSize; ++n) {
      rings_[i].copies.emplace_back(makeCopy(static_cast<int>(i)));
    }
  }
}

void VellObjectPool::onDestroy() {
  auto* registry = engine().service<ObjectPoolRegistry>();
  if (registry != nullptr && registry->pool() == this) {
    registry->setPool(nullptr);
  }
}

SceneObject* VellObjectPool::makeCopy(int objRegIndex) {
  // The copy is made under a switched-off holder, so that it does not wake (and play
  // its sounds or register itself) before its first use.
  SceneObject& holder = engine().createObject("PoolStaging", &object());
  holder.setActive(false);
  SceneObject* copy = engine().spawn(*objRegistry[objRegIndex].obj, &holder);
  if (copy != nullptr) {
    copy->setActive(false);
    copy->transform().setParent(&transform(), true);
  }
  engine().destroy(holder);
  return copy;
}

SceneObject* VellObjectPool::SpawnPooledObjs(int objRegIndex, const Vec3& position,
                                             const Quat& rotation) {
  if (!validEntry(objRegIndex, "spawn")) {
    return nullptr;
  }
  Ring& ring = rings_[objRegIndex];
  if (ring.copies.empty()) {
    Log::warning("VellObjectPool on {}: spawn from entry {}, which holds no copies",
                 object().path(), objRegIndex);
    return nullptr;
  }
  // Take the next copy of the ring, the oldest, even if it is still out in the world.
  Ref<SceneObject>& slot = ring.copies[ring.next];
  ring.next = (ring.next + 1) % ring.copies.size();
  // A copy destroyed with whatever it was stuck to is made again.
  if (!slot && objRegistry[objRegIndex].obj) {
    slot = Ref<SceneObject>(makeCopy(objRegIndex));
  }
  SceneObject* copy = slot.get();
  if (copy == nullptr) {
    return nullptr;
  }
  // A copy taken while in use is switched off first so that it starts afresh.
  if (copy->activeSelf()) {
    copy->setActive(false);
  }
  copy->transform().setPositionAndRotation(position, rotation);
  copy->setActive(true);
  return copy;
}

void VellObjectPool::RecyclePooledObj(int objRegIndex, SceneObject& obj) {
  // A wrong index is a caller's slip; the object still goes back so nothing is left out.
  validEntry(objRegIndex, "recycle");
  obj.transform().setParent(&transform(), true);
  obj.setActive(false);
}

std::vector<SceneObject*> VellObjectPool::copies(int objRegIndex) const {
  std::vector<SceneObject*> out;
  if (objRegIndex < 0 || objRegIndex >= entryCount()) {
    return out;
  }
  for (const auto& c : rings_[objRegIndex].copies) {
    out.push_back(c.get());
  }
  return out;
}

bool VellObjectPool::validEntry(int objRegIndex, const char* operation) const {
  if (objRegIndex >= 0 && objRegIndex < entryCount()) {
    return true;
  }
  Log::warning("VellObjectPool on {}: {} with entry {}, but the pool has {} entries",
               object().path(), operation, objRegIndex, entryCount());
  return false;
}

}  // namespace rl
