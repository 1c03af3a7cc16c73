/*
 * Spawns the soldier, corpse and rifle templates from the engine's store and loads the missions,
 * then checks that their data fits together: components present, references wired, bones jointed,
 * clips playable and guards well placed. Nothing is fought here; the tests inspect objects right
 * after spawning or after a short run. A soldier and its corpse share one ragdoll check, differing
 * only in whether the bones are kinematic. Captured log lines are part of the result, since a
 * faulty template or clip may show up only there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/AI.h"
#include "enemies/CharacterDamage.h"
#include "enemies/LocationDamage.h"
#include "enemies/NPCAttack.h"
#include "enemies/NPCRegistry.h"
#include "enemies/RemoveBody.h"
#include "enemies/WaypointGroup.h"
#include "enemies/WeaponPickup.h"
#include "mission/MissionFixture.h"
#include "platform/anim/Animation.h"
#include "platform/data/TemplateStore.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Renderer.h"

namespace rl::test {
namespace {

/// The soldiers' hit locations.
constexpr int kHitLocationLayer = 13;

using EnemyTemplateTest = MissionFixture;

bool isBelow(const SceneObject& object, const SceneObject& ancestor) {
  // The walk starts at the object itself, so an object counts as below itself. It ends with false
  // once a root has been passed.
  for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    if (&t->object() == &ancestor) {
      return true;
    }
  }
  return false;
}

/// The body of the bone above `object`: the nearest RigidBody strictly above it.
RigidBody* parentBone(SceneObject& object) {
  // Starting one level up keeps the object's own body out of the search. Objects without a body in
  // between are passed over, and a root has no parent bone.
  Transform* parent = object.transform().parent();
  return parent == nullptr ? nullptr : parent->object().componentInParent<RigidBody>();
}

// The copy stands at the origin and stays in the scene, so a caller that spawns several in turn
// destroys each one before the next.
SceneObject& spawnTemplate(Engine& engine, const char* name) {
  SceneObject* original = engine.templates().get(name);
  EXPECT_NE(original, nullptr) << name;
  return *engine.spawn(*original, Vec3(0, 0, 0), kIdentity);
}

// The ragdoll of bones every soldier and its corpse are made of: eleven bones, one body
// each, about a grown man's weight, each joined to the bone above it but the hips.
void expectRagdoll(SceneObject& root, bool kinematic) {
  // Inactive children are included, so a bone that is switched off cannot slip past the count. The
  // ASSERTs in here end only this helper; the calling test carries on with its own checks.
  const std::vector<RigidBody*> bodies = root.componentsInChildren<RigidBody>(true);
  ASSERT_EQ(bodies.size(), 11u) << root.name()
                                << ": hips, torso, head, four arm and four leg bones";
  float mass = 0;
  for (RigidBody* body : bodies) {
    SCOPED_TRACE(body->object().path());
    // Added before the hips are skipped below, so their weight is part of the total.
    mass += body->mass;
    // A living soldier's bones follow its animation and must be kinematic; a corpse's bones must
    // be free from the start.
    EXPECT_EQ(body->isKinematic, kinematic);
    EXPECT_EQ(body->object().layer(), kHitLocationLayer);
    const Collider* collider = body->object().component<Collider>();
    ASSERT_NE(collider, nullptr) << "a bone without its own collider";
    EXPECT_FALSE(collider->isTrigger);
    const Joint* joint = body->object().component<Joint>();
    if (body->object().name() == "Hips") {
      EXPECT_EQ(joint, nullptr) << "the hips hang from nothing";
      continue;
    }
    ASSERT_NE(joint, nullptr);
    // A joint tied to a bone elsewhere in the body would still hold something, but the limb would
    // hang from the wrong place.
    EXPECT_EQ(joint->connectedBody.get(), parentBone(body->object()))
        << "joined to its parent bone";
  }
  // Accepts a total from 62 to 78.
  EXPECT_NEAR(mass, 70, 8);
}

TEST_F(EnemyTemplateTest, EachSoldierSpawnsWithBrainGunHealthRagdollAndHitLocationsWired) {
  // The two soldiers share every check below except the length of their bursts and whether they
  // stand watch.
  const struct {
    const char* name;
    int burstShots;
    bool standWatch;
  } kSoldiers[] = {{"Enemy", 3, false}, {"MachineGun", 8, true}};
  for (const auto& k : kSoldiers) {
    SCOPED_TRACE(k.name);
    // Opened before the spawn so that it catches what the spawn itself logs. Any line at all fails
    // the test, whatever its level.
    LogCapture log;
    SceneObject& soldier = spawnTemplate(engine, k.name);
    for (const LogLine& line : log.lines()) {
      ADD_FAILURE() << line.text;
    }
    AI* ai = soldier.component<AI>();
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->factionNum, 2);
    EXPECT_EQ(ai->standWatch, k.standWatch);
    EXPECT_GT(ai->eyeHeight, 1.4f) << "the root stands on the ground, the eyes at head height";
    EXPECT_FALSE(ai->alertSnds.empty());
    EXPECT_FALSE(ai->tauntSnds.empty());
    EXPECT_FALSE(ai->footSteps.empty());
    ASSERT_NE(ai->objectWithAnims.get(), nullptr);
    EXPECT_NE(ai->objectWithAnims->component<Animation>(), nullptr);
    ASSERT_NE(soldier.component<NavAgent>(), nullptr);

    const CharacterDamage* damage = soldier.component<CharacterDamage>();
    ASSERT_NE(damage, nullptr);
    // An ASSERT, because the checks of the gun and its flash below dereference this object.
    ASSERT_NE(damage->gunObj.get(), nullptr);
    EXPECT_TRUE(isBelow(*damage->gunObj, soldier));
    EXPECT_NE(damage->dieSound, nullptr);
    // Both are names of templates, not references, so a misspelt one would go unnoticed until a
    // soldier died.
    for (const std::string& spawned : {damage->gunItem, damage->deadReplacement}) {
      EXPECT_NE(engine.templates().get(spawned), nullptr) << spawned;
    }
    const RemoveBody* removal = soldier.component<RemoveBody>();
    ASSERT_NE(removal, nullptr);
    EXPECT_FALSE(removal->enabled()) << "the body is removed only after death";

    const NPCAttack* gun = soldier.component<NPCAttack>();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->burstShots, k.burstShots);
    EXPECT_NE(gun->firesnd, nullptr);
    ASSERT_NE(gun->muzzleFlash.get(), nullptr);
    ASSERT_NE(gun->muzzleFlashTransform.get(), nullptr);
    // Being under the held gun is what makes the flash follow the rifle as the arms move.
    EXPECT_TRUE(isBelow(gun->muzzleFlash->object(), *damage->gunObj))
        << "the flash is on the rifle";
    EXPECT_TRUE(isBelow(*gun->muzzleFlashTransform, *damage->gunObj));
    EXPECT_FALSE(gun->muzzleFlash->enabled()) << "no flash before the first shot";

    expectRagdoll(soldier, true);
    // Exactly one bone may be the head shot. It must at least double the damage, while every other
    // bone may not raise it, so a value such as 1.5 fails on any bone.
    int heads = 0;
    for (LocationDamage* location : soldier.componentsInChildren<LocationDamage>(true)) {
      SCOPED_TRACE(location->object().path());
      // Must be the brain of this very copy: a reference left pointing at the template's own brain
      // would also be non-null.
      EXPECT_EQ(location->AIComponent.get(), ai);
      EXPECT_NE(location->object().component<RigidBody>(), nullptr);
      if (location->ShotArea == "HeadShot") {
        ++heads;
        EXPECT_EQ(location->object().name(), "Head");
        EXPECT_GE(location->damageMultiplier, 2);
      } else {
        EXPECT_LE(location->damageMultiplier, 1);
      }
    }
    EXPECT_EQ(heads, 1);
    // Clears the origin, where the next soldier is spawned.
    engine.destroy(soldier);
  }
}

TEST_F(EnemyTemplateTest, TheCorpseFallsAsARagdollAndTheDroppedRifleIsAnAK47ToPickUp) {
  // Covers both spawns in this test; the check at the end wants it empty.
  LogCapture log;
  SceneObject& corpse = spawnTemplate(engine, "EnemyCorpse");
  expectRagdoll(corpse, false);
  EXPECT_NE(corpse.component<RemoveBody>(), nullptr);
  EXPECT_TRUE(corpse.componentsInChildren<LocationDamage>(true).empty())
      << "a corpse takes no more hits for the mission";

  SceneObject& rifle = spawnTemplate(engine, "EnemyGunAK47");
  EXPECT_EQ(rifle.tag(), "Usable");
  EXPECT_EQ(rifle.layer(), 0);
  const RigidBody* body = rifle.component<RigidBody>();
  ASSERT_NE(body, nullptr);
  EXPECT_FALSE(body->isKinematic);
  EXPECT_NE(rifle.component<Collider>(), nullptr);
  const WeaponPickup* pickup = rifle.component<WeaponPickup>();
  ASSERT_NE(pickup, nullptr);
  EXPECT_EQ(pickup->weaponNumber, 4) << "the AK-47's place in the inventory";
  EXPECT_NE(pickup->pickupSound, nullptr);
  // The message after the check is evaluated only when the check fails, so the first line is never
  // read from an empty log.
  EXPECT_TRUE(log.lines().empty()) << log.lines()[0].text;
}

// Every clip the soldier's brain and death ask for plays on its model, finds every bone it
// names (a missing one is a warning when the clip first plays) and moves the body.
TEST_F(EnemyTemplateTest, EveryClipPlaysOnTheModelWithoutAWarningAndMovesIt) {
  loadMission("Mission1");
  SceneObject& soldier = spawnTemplate(engine, "Enemy");
  // The clips alone, without the brain choosing its own.
  soldier.component<AI>()->setEnabled(false);
  // The animation sits on the object the brain names, not on the soldier's root.
  Animation* animation = soldier.component<AI>()->objectWithAnims->component<Animation>();
  ASSERT_NE(animation, nullptr);
  SceneObject* rightArm = soldier.findChild("Model/Hips/Chest/RightUpperArm");
  SceneObject* leftLeg = soldier.findChild("Model/Hips/LeftUpperLeg");
  ASSERT_TRUE(rightArm && leftLeg);
  // The rest pose has to be read before the first clip plays, as every later comparison is made
  // against it.
  const Quat armAtRest = rightArm->transform().localRotation();
  const Quat legAtRest = leftLeg->transform().localRotation();
  // A false flag means the limb is not checked, not that it must hold still.
  const struct {
    const char* clip;
    bool movesArm, movesLeg;
  } kClips[] = {{"idle", false, false}, {"walk", false, true}, {"run", false, true},
                {"shoot", true, false}, {"aim", true, false},  {"death", true, true}};
  for (const auto& k : kClips) {
    SCOPED_TRACE(k.clip);
    // A new capture for each clip, so that a warning is reported under the clip that caused it.
    LogCapture log;
    ASSERT_NE(animation->state(k.clip), nullptr);
    ASSERT_TRUE(animation->Play(k.clip));
    runSeconds(0.45f);
    for (const LogLine& line : log.lines()) {
      EXPECT_LT(line.level, LogLevel::Warning) << line.text;
    }
    if (k.movesArm) {
      // For two unit quaternions the size of the dot product is the cosine of half the angle
      // between them. Below 0.999 means the limb has turned by more than about 5 degrees, and the
      // absolute value makes a quaternion and its negative count as equal.
      EXPECT_LT(std::abs(glm::dot(rightArm->transform().localRotation(), armAtRest)), 0.999f);
    }
    if (k.movesLeg) {
      EXPECT_LT(std::abs(glm::dot(leftLeg->transform().localRotation(), legAtRest)), 0.999f);
    }
  }
}

// The guards of each mission: as many as it takes to win, under "Guards", each on the
// navigation mesh, none near or in sight of the player's start, the routes they patrol of
// two to four points on walkable ground, and the registry they report to.
TEST_F(EnemyTemplateTest, EachMissionPlacesItsGuardsOnTheNavigationMeshOutOfSightOfTheStart) {
  const struct {
    const char* scene;
    int guards, machineGuns;
  } kMissions[] = {{"Mission1", 15, 1}, {"Mission2", 15, 0}};
  for (const auto& k : kMissions) {
    SCOPED_TRACE(k.scene);
    loadMission(k.scene);
    runSeconds(0.1f);
    SceneObject* registry = engine.find("/NPC Manager");
    ASSERT_NE(registry, nullptr);
    EXPECT_NE(registry->component<NPCRegistry>(), nullptr);
    SceneObject* guards = engine.find("/Guards");
    ASSERT_NE(guards, nullptr);
    const Navigation& nav = *engine.service<Navigation>();
    Physics& physics = *engine.service<Physics>();
    const Vec3 start = engine.find("/FPS Player")->transform().position();
    // Sight is judged from 0.9 m above the player object's position.
    const Vec3 eye = start + Vec3{0, 0.9f, 0};
    int count = 0;
    int machineGuns = 0;
    // Guards stand under "Guards" directly or in groups of their own post.
    for (AI* ai : guards->componentsInChildren<AI>(true)) {
      SceneObject& guard = ai->object();
      SCOPED_TRACE(guard.name());
      ++count;
      // A burst of 8 or more marks a machine gunner: the MachineGun template fires 8, the Enemy
      // template 3.
      machineGuns += guard.component<NPCAttack>()->burstShots >= 8 ? 1 : 0;
      EXPECT_TRUE(guard.component<NavAgent>()->isOnNavMesh());
      const Vec3 at = guard.transform().position();
      EXPECT_GT(glm::length(at - start), 25);
      const Vec3 head = guard.findChild("Model/Hips/Chest/Head")->transform().position();
      const Vec3 sight = head - eye;
      // Here a hit is the good outcome, since something solid blocks the view. The ray stops at
      // the guard's head, so a wall behind the guard does not count, and it tests layer 0 alone,
      // so the soldiers' own hit locations on layer 13 cannot pass for cover.
      EXPECT_TRUE(physics.raycast(eye, glm::normalize(sight), glm::length(sight), 1u << 0))
          << "seen from the start";
      // Guards on watch are left out because they do not walk a route; a guard with no route has
      // nothing to check.
      if (ai->waypointGroup && !ai->standWatch) {
        const std::vector<Transform*>& points = ai->waypointGroup->object().transform().children();
        EXPECT_GE(points.size(), 2u);
        EXPECT_LE(points.size(), 4u);
        for (Transform* point : points) {
          const std::optional<Vec3> ground = nav.samplePosition(point->position(), 1);
          // Must stop here on failure, as the ground point is dereferenced on the next line.
          ASSERT_TRUE(ground.has_value()) << point->object().path() << " off the walkable ground";
          EXPECT_LT(glm::length(*ground - point->position()), 1) << point->object().path();
        }
      }
    }
    EXPECT_EQ(count, k.guards);
    EXPECT_EQ(machineGuns, k.machineGuns);
  }
}

}  // namespace
}  // namespace rl::test
