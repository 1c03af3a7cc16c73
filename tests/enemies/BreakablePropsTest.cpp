/*
 * Checks two props that react to damage: a crate that breaks apart and a hanging plate that drops.
 * Both are defined as templates in the test and spawned into the shooting range, then damaged
 * directly, through the rifle's HitObject or by a falling rock. Time is then advanced to see what
 * remains of them. The crate also has to give back the bullet marks stuck to it before it is
 * destroyed, since those belong to the shared pool.
 */
#include <gtest/gtest.h>

#include <string>

#include "enemies/AppleFall.h"
#include "enemies/BreakableObject.h"
#include "platform/data/TemplateStore.h"
#include "platform/render/MeshRenderer.h"
#include "player/ShotRangeFixture.h"

namespace rl::test {
namespace {

class BreakablePropsTest : public ShotRangeFixture {
 protected:
  // Registers half-second clips under the names that the templates' AudioSource fields refer to,
  // before any prop is spawned.
  BreakablePropsTest() {
    Audio& audio = *engine.service<Audio>();
    for (const char* name : {"crate_break", "plate_ring"}) {
      AudioClip made;
      made.name = name;
      made.length = 0.5f;
      audio.clips().add(std::move(made));
    }
  }

  /// A crate of 150 hit points whose break throws `chips` splinters for 0.5 s.
  void loadCrate(int chips) {
    // With no chips the crate gets no ParticleSystem at all, rather than one that emits nothing.
    const std::string burst =
        chips > 0 ? R"(, {"type": "ParticleSystem", "fields": {"emissionRate": )" +
                        std::to_string(chips) +
                        R"(, "startLifetime": 0.5, "loop": false, "playOnAwake": false}})"
                  : "";
    ASSERT_TRUE(engine.templates().define("TestCrate", R"({"name": "Crate", "tag": "Wood",
      "components": [{"type": "MeshFilter", "fields": {"primitive": "box"}},
        {"type": "MeshRenderer"}, {"type": "BoxCollider"},
        {"type": "AudioSource", "fields": {"playOnAwake": false, "clip": "crate_break"}},
        {"type": "BreakableObject"})" + burst + "]}"));
    loadShotRange();
    crate_ =
        Ref<SceneObject>(engine.spawn(*engine.templates().get("TestCrate"), {0, 1, 5}, kIdentity));
    engine.frame();
  }

  // Becomes null once the crate is destroyed, so tests use it to ask whether the crate still
  // exists.
  SceneObject* crate() { return crate_.get(); }
  BreakableObject& breakable() { return *crate_->component<BreakableObject>(); }

 private:
  Ref<SceneObject> crate_;
};

TEST_F(BreakablePropsTest, ACrateBreaksOnceWhenItsHitPointsAreSpentAndGoesWithItsSplinters) {
  loadCrate(12);
  // Leaves 50 of the 150 hit points, so the crate holds; the later 60 is more than what is left.
  breakable().ApplyDamage(100);
  EXPECT_FALSE(breakable().broken);
  EXPECT_TRUE(crate()->component<MeshRenderer>()->enabled());

  effects().BulletMarks(hitOn(*crate(), {0, 1, 4.5f}), false);
  ASSERT_EQ(marksOut().size(), 1u);
  // The mark is held by its own reference, because it is no longer the crate's child after the
  // break.
  SceneObject& mark = *marksOut()[0];

  breakable().ApplyDamage(60);
  ParticleSystem& splinters = *crate()->component<ParticleSystem>();
  EXPECT_TRUE(breakable().broken);
  EXPECT_EQ(splinters.particleCount(), 12);
  EXPECT_TRUE(crate()->component<AudioSource>()->isPlaying());
  EXPECT_LE(crate()->component<AudioSource>()->pitch, 1);
  EXPECT_GE(crate()->component<AudioSource>()->pitch, 0.95f);
  EXPECT_FALSE(crate()->component<MeshRenderer>()->enabled());
  EXPECT_FALSE(crate()->component<BoxCollider>()->enabled());

  breakable().ApplyDamage(60);
  EXPECT_EQ(splinters.particleCount(), 12) << "a broken crate breaks no more";

  // The splinters live for 0.5 s. After 0.2 s the crate must still be there to carry them; 0.5 s
  // later, at 0.7 s, they have died and the crate goes too.
  runSeconds(0.2f);
  EXPECT_EQ(mark.transform().parent(), &pool().transform()) << "the mark went back to the pool";
  EXPECT_FALSE(mark.activeSelf());
  ASSERT_NE(crate(), nullptr) << "the splinters are still flying";
  runSeconds(0.5f);
  EXPECT_EQ(crate(), nullptr);
  // A mark destroyed along with its parent would show up here as a null entry among the pool's
  // four copies.
  EXPECT_EQ(pool().copies(kMarkEntry).size(), 4u);
  for (SceneObject* copy : pool().copies(kMarkEntry)) {
    EXPECT_NE(copy, nullptr) << "no mark is lost with the crate";
  }
}

TEST_F(BreakablePropsTest, ACrateWithoutSplintersStaysHidden) {
  loadCrate(0);
  // More than the 150 hit points, so one blow breaks it. The crate is hidden but stays in the
  // scene, even after 2 s.
  breakable().ApplyDamage(200);
  runSeconds(2);
  ASSERT_NE(crate(), nullptr);
  EXPECT_FALSE(crate()->component<MeshRenderer>()->enabled());
}

TEST_F(BreakablePropsTest, AShotCrateBreaksThroughTheWeaponsHitAndShowsTheHitMarker) {
  loadCrate(4);
  rifle().damage = 160;
  // A time in the past, so that a positive value afterwards can only come from this hit. The
  // rifle's 160 damage is enough to break the crate in one shot.
  vitals().hitTime = -10;
  rifle().HitObject(hitOn(*crate(), {0, 1, 4.5f}), kForward, false);
  EXPECT_TRUE(breakable().broken);
  EXPECT_GT(vitals().hitTime, 0);
}

TEST_F(BreakablePropsTest, AHangingPlateDropsOnceWhenShotOrTouched) {
  loadShotRange();
  // Gravity is switched off in the template, which is what keeps the plate hanging until something
  // makes it let go.
  ASSERT_TRUE(engine.templates().define("TestPlate", R"({"name": "Plate", "tag": "Metal",
    "components": [{"type": "BoxCollider", "fields": {"size": [0.4, 0.4, 0.02]}},
      {"type": "RigidBody", "fields": {"mass": 4, "useGravity": false}},
      {"type": "AudioSource", "fields": {"playOnAwake": false, "clip": "plate_ring"}},
      {"type": "AppleFall"}]})"));
  SceneObject& shot = *engine.spawn(*engine.templates().get("TestPlate"), {0, 3, 5}, kIdentity);
  SceneObject& touched = *engine.spawn(*engine.templates().get("TestPlate"), {3, 3, 5}, kIdentity);
  runSeconds(0.5f);
  EXPECT_FLOAT_EQ(shot.transform().position().y, 3) << "it hangs until hit";

  vitals().hitTime = -10;
  // The plate is 0.02 thick and centred at z = 5, so its near face lies at 4.99.
  rifle().HitObject(hitOn(shot, {0, 3, 4.99f}), kForward, false);
  EXPECT_GT(vitals().hitTime, 0) << "the ring of a hit plate shows the hit marker";
  AudioSource& ring = *shot.component<AudioSource>();
  EXPECT_TRUE(ring.isPlaying());
  EXPECT_GE(ring.pitch, 0.75f);
  // The ring is silenced by hand, so that a second one started by the next damage would be
  // noticed.
  ring.Stop();
  shot.component<AppleFall>()->ApplyDamage(50);
  EXPECT_FALSE(ring.isPlaying()) << "it rings once, as it lets go";

  // A rock falling on the other plate knocks it down.
  SceneObject& rock = box("rock", 0, "Untagged", {3, 4, 5});
  // The body makes the rock fall from 1 m above the second plate, so this plate is set off by
  // contact alone and never by a shot.
  rock.addComponent<RigidBody>();
  runSeconds(1);
  EXPECT_LT(shot.transform().position().y, 0);
  EXPECT_TRUE(touched.component<RigidBody>()->useGravity);
  // This plate starts to fall only when the rock arrives, so it is merely required to be below its
  // starting height, while the shot one must have passed 0.
  EXPECT_LT(touched.transform().position().y, 3);
}

}  // namespace
}  // namespace rl::test
