/*
 * Follows a spawn point that places a gun, watches whether it is still there and replaces it 30
 * seconds after it was taken. The tests read `gunInstance` to see what lies there now.
 */
#include <gtest/gtest.h>

#include "enemies/PickupFixture.h"
#include "enemies/WeaponPickup.h"
#include "enemies/WeaponSpawn.h"

namespace rl::test {
namespace {

class WeaponSpawnTest : public PickupFixture {
 protected:
  WeaponSpawn& spawnPoint() { return *object("/GunRack").component<WeaponSpawn>(); }
};

TEST_F(WeaponSpawnTest, TheFirstGunLiesThereAtOnceAndTheNextOne30sAfterItWasTaken) {
  loadItems("", R"({"name": "Floor", "position": [0, -0.5, 0], "components": [
                      {"type": "BoxCollider", "fields": {"size": [40, 1, 40]}}]},
                    {"name": "GunRack", "template": "WeaponSpawnAK47", "position": [3, 0.3, 3]})",
            false, 4);
  SceneObject* first = spawnPoint().gunInstance.get();
  ASSERT_NE(first, nullptr) << "placed in the first frame";
  EXPECT_NE(first->component<WeaponPickup>(), nullptr);
  EXPECT_NEAR(first->transform().position().x, 3, 0.01f);
  EXPECT_NEAR(first->transform().position().z, 3, 0.01f);

  // Forty seconds exceed the 30-second delay, so this shows that the delay doesn't run while the
  // gun is still lying there.
  runSeconds(40);
  EXPECT_EQ(spawnPoint().gunInstance.get(), first) << "one gun while it lies there";
  first->component<WeaponPickup>()->PickUpItem();
  engine.frame();
  ASSERT_EQ(spawnPoint().gunInstance.get(), nullptr) << "taken";
  // The wait ends just short of 30 seconds after the taking, and the further second carries it
  // past.
  runSeconds(29.5f);
  EXPECT_EQ(spawnPoint().gunInstance.get(), nullptr);
  runSeconds(1);
  EXPECT_NE(spawnPoint().gunInstance.get(), nullptr) << "the next gun";
}

TEST_F(WeaponSpawnTest, ASpawnPointWithoutAGunSaysSoOnce) {
  // The capture has to exist before loading, or a message logged in the first frames would be
  // missed.
  LogCapture log;
  loadItems("", R"({"name": "GunRack", "components": [{"type": "WeaponSpawn"}]})");
  runSeconds(1);
  EXPECT_EQ(log.count("WeaponSpawn on /GunRack: no gunPrefab to place"), 1);
  EXPECT_EQ(spawnPoint().gunInstance.get(), nullptr);
}

}  // namespace
}  // namespace rl::test
