/*
 * Checks the data of two missions rather than the behaviour of shots: the same tests run once per
 * mission, loaded fresh in SetUp, and inspect what was set up there. The first test reads the
 * player's WeaponEffects and follows its mark ids into the object pool, which ties the two sets of
 * data together. The second finds the targets in the scene and casts a ray from the main camera to
 * each, so that a target hidden behind something else fails. No shot is fired.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/AppleFall.h"
#include "enemies/BreakableObject.h"
#include "mission/MissionFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/pool/VellObjectPool.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "player/WeaponEffects.h"

namespace rl::test {
namespace {

class ShotEffectsDataTest : public MissionFixture, public ::testing::WithParamInterface<int> {
 protected:
  // A parameter other than 1 loads mission 2, so a third value in the list at the bottom needs its
  // own branch here.
  void SetUp() override {
    if (GetParam() == 1) {
      startMission1();
    } else {
      startMission2();
    }
  }
  WeaponEffects& effects() { return *object("/FPS Player").component<WeaponEffects>(); }

  /// The first thing between the start's view and `target`'s middle.
  SceneObject* firstSeen(const SceneObject& target) {
    // The ray starts at the camera, not at the player's feet, because sight is what counts.
    const Vec3 eye = Camera::main(engine)->transform().position();
    const Vec3 to = target.transform().position() + Vec3(0, 0.1f, 0) - eye;
    // The ray runs 1 m past the aim point, so a target is still reached when its surface lies a
    // little behind that point. The mask leaves out layer 11 and keeps the other layers. With no
    // hit the result is null.
    auto hit = engine.service<Physics>()->raycast(eye, to, glm::length(to) + 1, ~(1u << 11));
    return hit ? &hit->collider->object() : nullptr;
  }
};

TEST_P(ShotEffectsDataTest, EverySurfaceHasItsBurstSoundsAndMarksAndTheShotsTheirStreaks) {
  WeaponEffects& fx = effects();
  for (SceneObject* impact :
       {fx.dirtImpact.get(), fx.metalImpact.get(), fx.woodImpact.get(), fx.waterImpact.get(),
        fx.glassImpact.get(), fx.fleshImpact.get(), fx.stoneImpact.get(), fx.explosion.get()}) {
    // A fatal check, because the lines below dereference the pointer.
    ASSERT_NE(impact, nullptr);
    SCOPED_TRACE(impact->path());
    const std::vector<ParticleSystem*> systems = impact->componentsInChildren<ParticleSystem>(true);
    EXPECT_GE(systems.size(), 2u);
    for (const ParticleSystem* system : systems) {
      EXPECT_FALSE(system->playOnAwake) << "bursts only when hit";
      // With a rate below 1 a burst would have no particle to show.
      EXPECT_GE(system->emissionRate, 1);
    }
  }
  for (ParticleSystem* streak : {fx.playerTracerParticles.get(), fx.npcTracerParticles.get()}) {
    ASSERT_NE(streak, nullptr);
    // A glowing round flies down the shot: big enough to read at 20 m, gone in moments.
    EXPECT_EQ(streak->renderMode, ParticleRenderMode::Billboard);
    EXPECT_GE(streak->startSize, 0.04f);
    EXPECT_LT(streak->startLifetime, 0.5f);
  }
  ASSERT_NE(fx.bubbleParticles.get(), nullptr);
  for (const auto* sounds :
       {&fx.defaultImpactSounds, &fx.metalImpactSounds, &fx.woodImpactSounds, &fx.waterImpactSounds,
        &fx.glassImpactSounds, &fx.fleshImpactSounds, &fx.stoneImpactSounds}) {
    // Stops the test before front() is called on an empty list, which is undefined.
    ASSERT_FALSE(sounds->empty());
    EXPECT_NE(sounds->front(), nullptr);
  }
  VellObjectPool& pool = *VellObjectPool::instance(engine);
  // Water and flesh have impact sounds above but no list of marks here.
  for (const auto* marks :
       {&fx.dirtMarksID, &fx.metalMarksID, &fx.woodMarksID, &fx.glassMarksID, &fx.stoneMarksID,
        &fx.dirtMarksMeleeID, &fx.metalMarksMeleeID, &fx.woodMarksMeleeID}) {
    ASSERT_FALSE(marks->empty());
    for (int id : *marks) {
      // Ids are entry numbers in the pool. 0 and 2 to 4 are refused even if the pool holds copies
      // for them, so a shifted registry shows up here.
      EXPECT_TRUE(id == 1 || id >= 5) << "entry " << id << " is not a bullet mark";
      EXPECT_FALSE(pool.copies(id).empty()) << "entry " << id;
    }
  }
}

TEST_P(ShotEffectsDataTest, TargetsStandInSightOfTheStart) {
  const Vec3 start = object("/FPS Player").transform().position();
  // Counted because the loop body does not run when no crate is found; without the minimum below,
  // an empty mission would pass.
  int crates = 0;
  for (BreakableObject* crate : engine.findComponents<BreakableObject>()) {
    SceneObject& o = crate->object();
    SCOPED_TRACE(o.path());
    EXPECT_EQ(o.layer(), 0);
    EXPECT_TRUE(o.compareTag("Wood"));
    EXPECT_NE(crate->breakParticles.get(), nullptr);
    EXPECT_NE(o.component<AudioSource>()->clip, nullptr);
    // The collider that is hit must sit on the crate's own object. One on a child would come back
    // as the child and fail. The message names what stood in the way.
    EXPECT_EQ(firstSeen(o), &o) << (firstSeen(o) ? firstSeen(o)->path() : "nothing");
    EXPECT_LT(glm::length(o.transform().position() - start), 30);
    ++crates;
  }
  EXPECT_GE(crates, 3);
  int plates = 0;
  for (AppleFall* plate : engine.findComponents<AppleFall>()) {
    SceneObject& o = plate->object();
    SCOPED_TRACE(o.path());
    EXPECT_TRUE(o.compareTag("Metal"));
    ASSERT_NE(o.component<RigidBody>(), nullptr);
    EXPECT_FALSE(o.component<RigidBody>()->useGravity) << "it still hangs";
    EXPECT_EQ(firstSeen(o), &o) << (firstSeen(o) ? firstSeen(o)->path() : "nothing");
    EXPECT_LT(glm::length(o.transform().position() - start), 30);
    ++plates;
  }
  EXPECT_GE(plates, 2);
  int dummies = 0;
  for (SceneObject* root : engine.roots()) {
    // Gives null for roots with another name, which skips them. Dummies count only as direct
    // children of Level.
    if (SceneObject* level = root->name() == "Level" ? root : nullptr) {
      for (Transform* child : level->transform().children()) {
        if (child->object().name() != "TargetDummy") {
          continue;
        }
        SceneObject& torso = *child->object().findChild("Torso");
        // Layer 13 is not masked out in firstSeen, so the torso can be hit by its ray.
        EXPECT_EQ(torso.layer(), 13);
        EXPECT_TRUE(torso.compareTag("Flesh"));
        // The dummies share one name and have no trace here, so the x position tells which one
        // failed.
        EXPECT_EQ(firstSeen(torso), &torso)
            << child->object().transform().position().x << " "
            << (firstSeen(torso) ? firstSeen(torso)->path() : "nothing");
        ++dummies;
      }
    }
  }
  EXPECT_GE(dummies, 2);
}

// The suffix makes the test names end in Mission1 or Mission2 instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Missions, ShotEffectsDataTest, ::testing::Values(1, 2),
                         [](const auto& info) { return "Mission" + std::to_string(info.param); });

}  // namespace
}  // namespace rl::test
