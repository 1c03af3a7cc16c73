#pragma once

#include <string>
#include <vector>

#include "enemies/AIArenaFixture.h"
#include "enemies/CharacterDamage.h"
#include "enemies/NPCSpawner.h"
#include "platform/data/TemplateStore.h"

namespace rl::test {

/// The enemy arena with its own soldier put away, a harmless raider template (its gun does
/// no damage, one hit kills it) and spawn points to place round the arena.
class SpawnArenaFixture : public AIArenaFixture {
 protected:
  SpawnArenaFixture() {
    EXPECT_TRUE(engine.templates().define("Raider", R"({"name": "Raider", "components": [
        {"type": "NavAgent", "fields": {"radius": 0.35, "height": 1.8}},
        {"type": "NPCAttack", "fields": {"damage": 0}},
        {"type": "AI", "fields": {"factionNum": 2, "eyeHeight": 1.6}},
        {"type": "CharacterDamage", "fields": {"hitPoints": 10}}],
      "children": [{"name": "Body", "layer": 13, "position": [0, 0.9, 0], "components": [
        {"type": "CapsuleCollider", "fields": {"radius": 0.35, "height": 1.8}}]}]})"));
  }

  void loadSpawnArena() {
    loadArena([](AI& soldier) { soldier.object().setActive(false); });
  }

  SceneObject* raider() { return engine.templates().get("Raider"); }

  /// A spawn point at `at` making raiders, not yet started.
  NPCSpawner& spawnPoint(const std::string& name, Vec3 at) {
    SceneObject& point = engine.createObject(name);
    point.transform().setPosition(at);
    NPCSpawner& spawner = point.addComponent<NPCSpawner>();
    spawner.NPCPrefab = raider();
    return spawner;
  }

  /// Every character a point has made that still lives.
  static std::vector<AI*> living(NPCSpawner& point) {
    std::vector<AI*> out;
    for (AI* ai : point.object().componentsInChildren<AI>()) {
      const CharacterDamage* body = ai->object().component<CharacterDamage>();
      if (body != nullptr && body->hitPoints > 0) {
        out.push_back(ai);
      }
    }
    return out;
  }

  /// The player shoots one character dead.
  static void kill(AI& ai) {
    ai.object().component<CharacterDamage>()->ApplyDamage(1000, Vec3{0, 0, 1}, Vec3{0}, nullptr,
                                                          true, false, nullptr, 0);
  }
};

}  // namespace rl::test
