#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "enemies/AI.h"
#include "enemies/CharacterDamage.h"
#include "enemies/LocationDamage.h"
#include "platform/data/TemplateStore.h"
#include "platform/physics/RigidBody.h"
#include "player/WeaponFixture.h"
#include "state/StoredKeys.h"

namespace rl::test {

/// The shooting range with the mission's manager and soldiers of the test templates
/// (DamageSoldier: hips, chest, head and a leg on joints; DamageSoldierOneBody; their corpse
/// DamageCorpse and dropped gun DamageGun) standing on a patch of ground 5 m ahead.
class DamageFixture : public WeaponFixture {
 protected:
  DamageFixture() {
    for (const char* name :
         {"DamageSoldier", "DamageSoldierOneBody", "DamageCorpse", "DamageGun"}) {
      std::ifstream file(std::string(RIDGELINE_TEST_DATA) + "/templates/" + name + ".json");
      std::stringstream text;
      text << file.rdbuf();
      EXPECT_TRUE(engine.templates().define(name, text.str())) << name;
    }
    PlayerPref::is_apply_chang = true;
    PlayerPref::KillEnemy = 0;
    PlayerPref::TotalEnemy = 50;
  }

  /// A soldier placement: `fields` are CharacterDamage fields as JSON members.
  static std::string soldier(const std::string& name, float x, const std::string& fields = "",
                             const std::string& templ = "DamageSoldier") {
    return R"({"name": ")" + name + R"(", "template": ")" + templ + R"(", "position": [)" +
           std::to_string(x) + R"(, 0, 5], "components": [{"type": "CharacterDamage",
             "fields": {)" +
           fields + "}}]}";
  }

  /// Loads the range with `objects` (JSON objects joined by commas) and the ground.
  void loadSoldiers(const std::string& objects, const std::string& gunFields = "") {
    loadRange(gunFields,
              R"({"name": "Ground", "position": [0, -0.5, 6], "components": [
                   {"type": "BoxCollider", "fields": {"size": [12, 1, 4]}}]}, )" +
                  objects,
              true);
  }

  CharacterDamage& damage(const std::string& name) {
    return *object("/" + name).component<CharacterDamage>();
  }
  AI& brain(const std::string& name) { return *object("/" + name).component<AI>(); }
  LocationDamage& location(const std::string& path) {
    return *object("/" + path).component<LocationDamage>();
  }
  int stored(const std::string& area) { return prefs().getInt(StoredKeys::killsByArea(area)); }
  int managerKills() { return prefs().getInt(StoredKeys::TotalKillsAllMissions); }
};

}  // namespace rl::test
