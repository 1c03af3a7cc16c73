#pragma once

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/pool/VellObjectPool.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponFixture.h"

namespace rl::test {

/// The shooting range with the mission's object pool: entry 0 the sound objects, 1 bullet
/// marks, 2 ammunition boxes (for an item handed out by the pool).
class PickupFixture : public WeaponFixture {
 protected:
  static constexpr const char* kPool = R"({"name": "ObjectPool", "components": [
      {"type": "VellObjectPool", "fields": {"objRegistry": [
        {"obj": "#SoundObj", "poolSize": 4}, {"obj": "#BulletMark", "poolSize": 2},
        {"obj": "#AmmoBox", "poolSize": 1}]}}]})";

  /// Loads the range with the pool and `items` (more top-level objects, comma-separated).
  void loadItems(const std::string& gunFields, const std::string& items, bool withManager = false,
                 int slot = 3) {
    loadRange(gunFields, std::string(kPool) + (items.empty() ? "" : ", " + items), withManager,
              slot);
  }

  VellObjectPool& pool() { return *VellObjectPool::instance(engine); }
  PlayerWeapons& inventory() { return *object("/Main Camera/Weapons").component<PlayerWeapons>(); }

  /// Pooled sound objects playing `clip` now.
  int soundsPlaying(const std::string& clip) {
    int count = 0;
    for (SceneObject* copy : pool().copies(0)) {
      const AudioSource* source = copy->component<AudioSource>();
      count += copy->activeSelf() && source != nullptr && source->clip &&
                       source->clip->name == clip && source->isPlaying()
                   ? 1
                   : 0;
    }
    return count;
  }

  /// A pooled bullet mark stuck to `item`.
  SceneObject& stickMarkTo(SceneObject& item) {
    SceneObject& mark = *pool().SpawnPooledObjs(1, item.transform().position(), Quat{1, 0, 0, 0});
    mark.transform().setParent(&item.transform());
    return mark;
  }
};

}  // namespace rl::test
