#pragma once

#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/pool/VellObjectPool.h"
#include "platform/render/ParticleSystem.h"
#include "player/PlayerFixture.h"
#include "player/WeaponEffects.h"

namespace rl::test {

/// The firing range with what shots show: the mission's pool (sound objects, bullet marks,
/// shells), one impact object per surface whose burst has its own size (Dirt 1 particle,
/// Metal 2, ... Stone 7), the tracer and bubble systems, and the player's WeaponEffects
/// wired to them, with a gun and a melee sound of its own for every surface list.
class ShotRangeFixture : public PlayerFixture {
 protected:
  static constexpr int kMarkEntry = 1;
  static constexpr int kShellEntry = 2;
  static inline const char* const kSurfaces[] = {"Dirt",  "Metal", "Wood", "Water",
                                                 "Glass", "Flesh", "Stone"};

  ShotRangeFixture() {
    Audio& audio = *engine.service<Audio>();
    for (const char* list : {"default", "metal", "wood", "water", "glass", "flesh", "stone"}) {
      for (const char* kind : {"gun", "melee"}) {
        AudioClip clip;
        clip.name = std::string(list) + "_" + kind;
        clip.length = 0.5f;
        audio.clips().add(std::move(clip));
      }
    }
  }

  void loadShotRange() {
    std::string impacts;
    int size = 1;
    for (const char* surface : kSurfaces) {
      impacts += std::string(impacts.empty() ? "" : ", ") + R"({"name": ")" + surface +
                 R"(", "children": [{"name": "Burst", "components": [{"type": "ParticleSystem",
          "fields": {"emissionRate": )" +
                 std::to_string(size++) + R"(, "startSpeed": 4, "shapeAngle": 0,
          "startLifetime": 5, "loop": false, "playOnAwake": false}}]}]})";
    }
    const std::string system = R"({"type": "ParticleSystem", "fields": {"emissionRate": 1,
        "startSpeed": 300, "shapeAngle": 10, "startLifetime": 1, "loop": false,
        "playOnAwake": false}})";
    loadRange("", R"({"name": "Pool", "components": [{"type": "VellObjectPool", "fields": {
          "objRegistry": [{"obj": "#)" +
                      soundTemplate + R"(", "poolSize": 8}, {"obj": "#BulletMark", "poolSize": 4},
                          {"obj": "#Shell", "poolSize": 2}]}}]},
        {"name": "Impacts", "children": [)" +
                      impacts + R"(]},
        {"name": "PlayerTracer", "components": [)" +
                      system + R"(]},
        {"name": "NpcTracer", "components": [)" +
                      system + R"(]},
        {"name": "Bubbles", "components": [)" +
                      system + "]}");
    WeaponEffects& fx = playerObject().addComponent<WeaponEffects>();
    fx.dirtImpact = &object("/Impacts/Dirt");
    fx.metalImpact = &object("/Impacts/Metal");
    fx.woodImpact = &object("/Impacts/Wood");
    fx.waterImpact = &object("/Impacts/Water");
    fx.glassImpact = &object("/Impacts/Glass");
    fx.fleshImpact = &object("/Impacts/Flesh");
    fx.stoneImpact = &object("/Impacts/Stone");
    fx.defaultImpactSounds = {clip("default_gun")};
    fx.metalImpactSounds = {clip("metal_gun")};
    fx.woodImpactSounds = {clip("wood_gun")};
    fx.waterImpactSounds = {clip("water_gun")};
    fx.glassImpactSounds = {clip("glass_gun")};
    fx.fleshImpactSounds = {clip("flesh_gun")};
    fx.stoneImpactSounds = {clip("stone_gun")};
    fx.defaultImpactSoundsMelee = {clip("default_melee")};
    fx.metalImpactSoundsMelee = {clip("metal_melee")};
    fx.woodImpactSoundsMelee = {clip("wood_melee")};
    fx.fleshImpactSoundsMelee = {clip("flesh_melee")};
    fx.stoneImpactSoundsMelee = {clip("stone_melee")};
    for (std::vector<int>* marks :
         {&fx.dirtMarksID, &fx.metalMarksID, &fx.woodMarksID, &fx.glassMarksID, &fx.stoneMarksID,
          &fx.dirtMarksMeleeID, &fx.metalMarksMeleeID, &fx.woodMarksMeleeID}) {
      *marks = {kMarkEntry};
    }
    fx.playerTracerParticles = object("/PlayerTracer").component<ParticleSystem>();
    fx.npcTracerParticles = object("/NpcTracer").component<ParticleSystem>();
    fx.bubbleParticles = object("/Bubbles").component<ParticleSystem>();
  }

  /// The template of the pool's sound objects.
  std::string soundTemplate = "SoundObj";

  AudioClipPtr clip(const std::string& name) { return engine.service<Audio>()->clips().find(name); }
  WeaponEffects& effects() { return *playerObject().component<WeaponEffects>(); }
  VellObjectPool& pool() { return *VellObjectPool::instance(engine); }
  ParticleSystem& burst(const std::string& surface) {
    return *object("/Impacts/" + surface + "/Burst").component<ParticleSystem>();
  }

  /// A solid box (or trigger) of 1 m standing in the range.
  SceneObject& box(const std::string& name, int layer = 0, const std::string& tag = "Untagged",
                   const Vec3& at = {0, 1, 5}, bool trigger = false) {
    SceneObject& made = engine.createObject(name);
    made.setLayer(layer);
    made.setTag(tag);
    made.transform().setPosition(at);
    BoxCollider& collider = made.addComponent<BoxCollider>();
    collider.isTrigger = trigger;
    return made;
  }

  /// A ray hit on the front face of `target`, as the shot's ray reports it.
  static RaycastHit hitOn(SceneObject& target, const Vec3& point, const Vec3& normal = {0, 0, -1}) {
    RaycastHit hit;
    hit.collider = target.component<Collider>();
    hit.point = point;
    hit.normal = normal;
    hit.transform = &target.transform();
    hit.rigidbody = hit.collider != nullptr ? hit.collider->attachedRigidbody() : nullptr;
    return hit;
  }

  /// The bullet marks out in the world (active copies of the mark entry).
  std::vector<SceneObject*> marksOut() {
    std::vector<SceneObject*> out;
    for (SceneObject* copy : pool().copies(kMarkEntry)) {
      if (copy != nullptr && copy->activeSelf()) {
        out.push_back(copy);
      }
    }
    return out;
  }

  /// The positional sounds playing now (one sound object each).
  std::vector<AudioSource*> soundsPlaying() {
    std::vector<AudioSource*> out;
    for (SceneObject* copy : pool().copies(0)) {
      if (copy != nullptr && copy->activeSelf()) {
        out.push_back(copy->component<AudioSource>());
      }
    }
    return out;
  }
};

}  // namespace rl::test
