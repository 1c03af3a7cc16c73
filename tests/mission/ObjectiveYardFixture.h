#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "mission/MissionFixture.h"
#include "platform/core/SceneManager.h"
#include "platform/data/TemplateStore.h"

namespace rl::test {

/// A flat yard of walkable ground 60 m square with the mission's manager and display, the
/// player standing at the origin with its body capsule, and whatever objects a test adds.
/// The test soldier templates (DamageSoldier and its corpse and gun) are at hand. The
/// mission asks for `kills` kills and, with `extraTask`, one extra-task unit under a
/// ten-minute countdown, as a hostage mission does.
class ObjectiveYardFixture : public MissionFixture {
 protected:
  ObjectiveYardFixture() {
    for (const char* name : {"DamageSoldier", "DamageCorpse", "DamageGun"}) {
      std::ifstream file(std::string(RIDGELINE_TEST_DATA) + "/templates/" + name + ".json");
      std::stringstream text;
      text << file.rdbuf();
      EXPECT_TRUE(engine.templates().define(name, text.str())) << name;
    }
    PlayerPref::is_apply_chang = true;
    PlayerPref::IsSoundOn = true;
    PlayerPref::MissionNo = 4;
  }

  void loadYard(const std::string& objects, int kills, bool extraTask) {
    PlayerPref::KillEnemy = 0;
    PlayerPref::TotalEnemy = kills;
    const std::string task = extraTask ? "10, \"IsExtraItemPick\": true, \"TotalExtraItemPick\": 1"
                                       : "0, \"IsExtraItemPick\": false, \"TotalExtraItemPick\": 0";
    const std::string scene = R"({"settings": {"navigation": {"cellSize": 0.3}}, "objects": [
      {"name": "GP_Manager", "template": "MissionHud", "components": [{"type": "GP_manager",
        "fields": {"GPMissionInfo": {"TotalExtraItemTime": )" +
                              task + R"(}}}]},
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.6, 0],
       "components": [{"type": "Camera"},
         {"type": "CameraControl", "fields": {"playerObj": "/FPS Player"}}]},
      {"name": "FPS Player", "layer": 11, "position": [0, 1, 0], "components": [
        {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 2}},
        {"type": "FPSPlayer"}]},
      {"name": "Ground", "position": [0, -0.1, 10], "components": [
        {"type": "BoxCollider", "fields": {"size": [60, 0.2, 60], "navigationStatic": true}}]},
      )" + objects + "]}";
    ASSERT_TRUE(engine.scenes().loadSceneText("yard", scene));
    engine.frame();
  }

  /// A placed test soldier: `fields` are CharacterDamage fields as JSON members.
  static std::string soldier(const std::string& name, float x, float z,
                             const std::string& fields = "") {
    return R"({"name": ")" + name + R"(", "template": "DamageSoldier", "position": [)" +
           std::to_string(x) + ", 0, " + std::to_string(z) +
           R"(], "components": [{"type": "CharacterDamage", "fields": {)" + fields + "}}]}";
  }

  bool won() { return shown("Gamecompleted"); }
  bool lost() { return shown("GameOver"); }
};

}  // namespace rl::test
