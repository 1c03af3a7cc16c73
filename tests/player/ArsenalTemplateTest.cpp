/*
 * Starts a mission for each test and checks the weapons found in its scene: their order and
 * models, settings, sounds, motions and the pool entries they point to. SetUp() finds the
 * PlayerWeapons on the holder, weapon() reads from its weaponOrder, and kArsenal tells what is
 * expected at the same index. Position is what ties these together: 0 is the hands, 1 the grenade
 * and 2 to 8 the guns, and several loops rely on those numbers. The motion tests also let engine
 * time run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mission/MissionFixture.h"
#include "platform/anim/Animation.h"
#include "platform/data/TemplateStore.h"
#include "platform/pool/VellObjectPool.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"

namespace rl::test {
namespace {

constexpr int kWeaponLayer = 8;

/// The player's arsenal as a mission carries it: the weapon holder of the main camera and
/// the nine weapons below its aim point.
class ArsenalTemplateTest : public MissionFixture {
 protected:
  void SetUp() override {
    // The capture has to exist before the mission starts, since it is the start that may warn.
    // Levels are compared by order, so a line at Warning or above fails the test.
    LogCapture log;
    startMission1();
    for (const LogLine& line : log.lines()) {
      EXPECT_LT(line.level, LogLevel::Warning) << line.text;
    }
    holder = &object("/Main Camera/Weapons");
    weapons = holder->component<PlayerWeapons>();
    // A fatal failure in SetUp() keeps the test body from running, so the tests may use `weapons`
    // without checking it again.
    ASSERT_NE(weapons, nullptr);
  }

  WeaponBehavior& weapon(int index) {
    return *weapons->weaponOrder.at(static_cast<size_t>(index))->component<WeaponBehavior>();
  }

  SceneObject* holder = nullptr;
  PlayerWeapons* weapons = nullptr;
};

// What is expected of the weapon at the same index: its object's name, the name of the model below
// it, and whether it has a muzzle, a shell port and gun sounds to check.
struct Kind {
  const char* name;
  const char* model;
  bool gun;
};
// The inventory order; the shop's gun n is index n + 2.
const Kind kArsenal[] = {
    {"EmptyHands", "EmptyHands", false},
    {"Grenade", "Grenade", false},
    {"Sniper", "GunSniper", true},
    {"M4", "GunM4", true},
    {"AK47", "GunAK47", true},
    {"Shotgun", "GunShotgun", true},
    {"M1911", "GunM1911", true},
    {"MP5", "GunMP5", true},
    {"FNP", "GunFNP", true},
};

TEST_F(ArsenalTemplateTest, NineWeaponsInInventoryOrderEachHoldingItsModel) {
  ASSERT_EQ(weapons->weaponOrder.size(), std::size(kArsenal));
  for (size_t i = 0; i < std::size(kArsenal); ++i) {
    const Kind& k = kArsenal[i];
    SCOPED_TRACE(k.name);
    SceneObject* w = weapons->weaponOrder[i].get();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->name(), k.name);
    EXPECT_EQ(w->path(), std::string("/Main Camera/Weapons/Bob/Pivot/Aim/") + k.name);
    EXPECT_EQ(w->layer(), kWeaponLayer);
    const WeaponBehavior& b = *w->component<WeaponBehavior>();
    EXPECT_EQ(b.weaponNumber, static_cast<int>(i));
    SceneObject* model = b.weaponMesh.get();
    ASSERT_NE(model, nullptr) << "no model";
    EXPECT_EQ(model->name(), k.model);
    EXPECT_TRUE(model->transform().isChildOf(w->transform()));
    if (k.gun) {
      // The shot visuals sit on the model, so they follow it as it kicks and rolls.
      ASSERT_NE(b.muzzleFlash.get(), nullptr);
      EXPECT_FALSE(b.muzzleFlash->activeSelf()) << "the flash shows only when a shot leaves";
      EXPECT_TRUE(b.muzzleFlash->transform().isChildOf(model->transform()));
      // Compares world positions, so the flash may hang anywhere below the model as long as it
      // lies within 0.02 of the Muzzle part.
      EXPECT_NEAR(glm::distance(b.muzzleFlash->transform().position(),
                                model->findChild("Muzzle")->transform().position()),
                  0, 0.02f);
      ASSERT_NE(b.muzzleLight.get(), nullptr);
      EXPECT_FALSE(b.muzzleLight->enabled()) << "the muzzle light is off until a shot";
      for (const ParticleSystem* smoke :
           {b.muzzleSmokeParticles.get(), b.barrelSmokeParticles.get()}) {
        ASSERT_NE(smoke, nullptr);
        EXPECT_FALSE(smoke->playOnAwake);
      }
      EXPECT_EQ(b.shellEjectPosition.get(), model->findChild("ShellPort"));
      EXPECT_TRUE(b.canZoom);
    } else {
      EXPECT_EQ(b.shellEjectPosition.get(), nullptr) << "no cases leave the hands or a grenade";
    }
  }
  EXPECT_EQ(weapons->backupWeapon, 1);
  ASSERT_EQ(weapons->grenadeOrder.size(), 1u);
  EXPECT_EQ(weapons->grenadeOrder[0]->name(), "Grenade");
}

TEST_F(ArsenalTemplateTest, TheHandsTheGrenadeAndTheShotgunAreWhatTheyClaim) {
  const WeaponBehavior& hands = weapon(0);
  EXPECT_TRUE(hands.unarmed);
  EXPECT_FALSE(hands.droppable);

  const WeaponBehavior& grenade = weapon(1);
  EXPECT_TRUE(grenade.IsGarnade);
  EXPECT_TRUE(grenade.fireOnRelease);
  EXPECT_FALSE(grenade.doReload);
  EXPECT_TRUE(grenade.pullProjectileForce);
  EXPECT_FALSE(grenade.cycleSelect);
  EXPECT_EQ(grenade.projectilePoolIndex, 4);

  const WeaponBehavior& shotgun = weapon(5);
  EXPECT_EQ(shotgun.projectileCount, 8);
  EXPECT_EQ(shotgun.bulletsPerClip, 8);
  EXPECT_EQ(shotgun.bulletsToReload, 1) << "loaded one shell at a time";
  EXPECT_EQ(shotgun.shellRBPoolIndex, 3) << "plastic hulls";

  const WeaponBehavior& sniper = weapon(2);
  EXPECT_TRUE(sniper.semiAuto);
  EXPECT_EQ(sniper.bulletsPerClip, 5);
  for (int i = 2; i < 9; ++i) {
    SCOPED_TRACE(weapon(i).object().name());
    EXPECT_LE(weapon(i).bulletsLeft, weapon(i).bulletsPerClip);
    EXPECT_LE(weapon(i).ammo, weapon(i).maxAmmo);
    // A mask holds one bit per layer, so the weapons' own layer 8 is the bit value 256. The five
    // bits joined here must all be clear, as a single set one makes the result non-zero; layers 13
    // and 18 below must be set.
    EXPECT_EQ(weapon(i).bulletMask & ((1 << 8) | (1 << 9) | (1 << 11) | (1 << 20) | (1 << 22)), 0)
        << "shots pass the player's own weapon, shells, body and lean parts and the scoped gun";
    EXPECT_NE(weapon(i).bulletMask & (1 << 13), 0) << "shots hit characters";
    EXPECT_NE(weapon(i).bulletMask & (1 << 18), 0) << "shots meet water";
  }
}

TEST_F(ArsenalTemplateTest, EverySoundAWeaponNamesIsAClip) {
  EXPECT_NE(weapons->changesnd, nullptr);
  for (size_t i = 0; i < std::size(kArsenal); ++i) {
    const Kind& k = kArsenal[i];
    SCOPED_TRACE(k.name);
    const WeaponBehavior& b = weapon(static_cast<int>(i));
    // Holds pointers to the weapon's own clip fields. Which ones are expected follows from its
    // settings: the shotgun loads 1 of 8 at a time, and as 1 is less than 8 it also needs
    // reloadLastSnd.
    std::vector<const AudioClipPtr*> named;
    if (!b.unarmed) {
      named.push_back(&b.readySnd);
    }
    if (k.gun) {
      named.insert(named.end(), {&b.fireSnd, &b.reloadSnd, &b.noammoSnd});
    }
    if (b.IsGarnade) {
      named.push_back(&b.pullSnd);
    }
    if (b.bulletsToReload < b.bulletsPerClip) {
      named.push_back(&b.reloadLastSnd);
    }
    for (const AudioClipPtr* clip : named) {
      EXPECT_NE(*clip, nullptr);
    }
  }
  // Each gun sounds like itself.
  std::vector<std::string> shots;
  for (int i = 2; i < 9; ++i) {
    shots.push_back(weapon(i).fireSnd->name);
  }
  // The list is compared whole and in inventory order, so two guns with exchanged sounds fail here
  // although their clips exist.
  EXPECT_EQ(shots,
            (std::vector<std::string>{"shot_sniper", "shot_rifle", "shot_ak47", "shot_shotgun",
                                      "shot_pistol", "shot_smg", "shot_pistol_light"}));
}

// Every motion a weapon plays is on its Animation, binds to parts its model has and,
// except putting the weapon away, ends where it started.
TEST_F(ArsenalTemplateTest, EveryMotionIsListedBindsAndComesBackToRest) {
  for (size_t i = 0; i < std::size(kArsenal); ++i) {
    const Kind& k = kArsenal[i];
    SCOPED_TRACE(k.name);
    WeaponBehavior& b = weapon(static_cast<int>(i));
    SceneObject& w = b.object();
    w.setActive(true);
    Animation& anim = *w.component<Animation>();
    // The order matters: putting away comes second and leaves Hold lowered, so a gun's fire motion
    // starts from there and must itself bring Hold back to zero. The empty hands play these first
    // two alone.
    std::vector<std::string> motions = {b.readyAnim, b.putAwayAnim};
    if (k.gun || b.IsGarnade) {
      motions.push_back(b.fireAnim);
    }
    if (k.gun) {
      motions.push_back(b.reloadAnim);
    }
    SceneObject& hold = *w.findChild("Hold");
    std::vector<std::pair<Transform*, Vec3>> rest;
    for (Transform* part : b.weaponMesh->transform().children()) {
      rest.emplace_back(part, part->localPosition());
    }
    for (const std::string& motion : motions) {
      SCOPED_TRACE(motion);
      LogCapture log;
      ASSERT_NE(anim.state(motion), nullptr);
      EXPECT_GT(anim.state(motion)->length, 0.05f);
      ASSERT_TRUE(anim.Play(motion));
      // The length check above ensures that the motion is still running after 0.05 s, when
      // messages about parts it cannot bind are looked for. The second run adds the full length
      // plus 0.1 s, so the motion is over before positions are compared.
      runSeconds(0.05f);
      // The streamed text is evaluated on failure alone, so lines()[0] is not touched while the
      // list is empty.
      EXPECT_TRUE(log.lines().empty()) << log.lines()[0].text;
      runSeconds(anim.state(motion)->length + 0.1f);
      if (motion == b.putAwayAnim) {
        EXPECT_LT(hold.transform().localPosition().y, -0.1f) << "lowered out of view";
        continue;
      }
      EXPECT_NEAR(glm::length(hold.transform().localPosition()), 0, 1e-4f);
      for (const auto& [part, position] : rest) {
        EXPECT_NEAR(glm::distance(part->localPosition(), position), 0, 1e-4f)
            << part->object().name();
      }
    }
    w.setActive(false);
  }
}

TEST_F(ArsenalTemplateTest, TheCameraCarriesItsReloadAndSwitchMotions) {
  Animation& camera = *object("/Main Camera").component<Animation>();
  for (const char* motion : {"CameraJump", "CameraLand", "CameraReloadPistol", "CameraReloadAK47",
                             "CameraReloadMP5", "CameraReloadSingle", "CameraSwitch"}) {
    SCOPED_TRACE(motion);
    LogCapture log;
    ASSERT_NE(camera.state(motion), nullptr);
    ASSERT_TRUE(camera.Play(motion));
    // Two seconds must outlast each motion: one that loops or runs longer would still be playing
    // and fail the next check.
    runSeconds(2);
    EXPECT_FALSE(camera.IsPlaying(motion));
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0].text;
  }
  Animation& bob = *object("/Main Camera/Weapons/Bob").component<Animation>();
  for (const char* motion : {"WeaponPivotVert", "WeaponPivotJump", "WeaponPivotLand"}) {
    EXPECT_NE(bob.state(motion), nullptr) << motion;
  }
}

TEST_F(ArsenalTemplateTest, ThePoolHoldsTheShellsTheGunsEject) {
  VellObjectPool* pool = VellObjectPool::instance(engine);
  ASSERT_NE(pool, nullptr);
  for (int i = 2; i < 9; ++i) {
    SCOPED_TRACE(weapon(i).object().name());
    // Together the two checks ask for an index from 1 to entryCount() - 1. The shotgun's 3, for
    // instance, needs a pool of at least four entries.
    EXPECT_LT(weapon(i).shellRBPoolIndex, pool->entryCount());
    EXPECT_GT(weapon(i).shellRBPoolIndex, 0) << "entry 0 holds sound objects";
  }
}

TEST_F(ArsenalTemplateTest, ThePoolHoldsTheThrownGrenade) {
  std::string whyNot;
  LogCapture quiet;
  // Without the template the test counts as skipped and ends here, so the pool is not examined.
  // With it, the grenade's index 4 needs a pool of at least five entries.
  if (engine.templates().get("ThrownGrenade", whyNot) == nullptr) {
    GTEST_SKIP() << "the mission's pool carries no thrown grenade yet";
  }
  VellObjectPool* pool = VellObjectPool::instance(engine);
  ASSERT_NE(pool, nullptr);
  EXPECT_LT(weapon(1).projectilePoolIndex, pool->entryCount());
}

}  // namespace
}  // namespace rl::test
