#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/Bootstrap.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"
#include "text/Languages.h"
#include "text/Localization.h"
#include "text/SystemLanguage.h"

namespace rl::test {
namespace {

class ArsenalUnlockTest : public ::testing::Test {
 protected:
  ~ArsenalUnlockTest() override {
    Localization::reset();
    Languages::reset();
    setSystemLanguageOverride("");
  }

  /// The weapons the player carries once mission 1 has started, from a boot with or
  /// without the flag.
  std::vector<bool> carriedInMission1(bool allWeapons) {
    LogCapture quiet;
    Localization::reset();
    Languages::reset();
    LaunchOptions options;
    options.platform.memorySave = true;
    options.platform.language = "en_US";
    options.allWeapons = allWeapons;
    Engine engine(EngineConfig{options.dataRoot, 1});
    bootstrap(engine, options);
    EXPECT_TRUE(engine.scenes().readIndex());
    EXPECT_TRUE(engine.scenes().loadScene(1));
    engine.frame();
    std::vector<bool> carried;
    SceneObject* holder = engine.find("/Main Camera/Weapons");
    PlayerWeapons* weapons = holder ? holder->component<PlayerWeapons>() : nullptr;
    EXPECT_NE(weapons, nullptr);
    if (weapons != nullptr) {
      for (const Ref<SceneObject>& weapon : weapons->weaponOrder) {
        const WeaponBehavior* behavior = weapon ? weapon->component<WeaponBehavior>() : nullptr;
        carried.push_back(
            behavior != nullptr && behavior->haveWeapon &&
            (behavior->unarmed || behavior->ammo == behavior->maxAmmo || !allWeapons));
      }
    }
    return carried;
  }
};

// The flag hands the player every weapon of the inventory with a full reserve; without it
// only the shop's two guns (and what every player has) are carried.
TEST_F(ArsenalUnlockTest, TheFlagCarriesEveryGunWithAFullReserve) {
  const std::vector<bool> all = carriedInMission1(true);
  ASSERT_EQ(all.size(), 9u);
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_TRUE(all[i]) << "weapon " << i;
  }
  const std::vector<bool> shop = carriedInMission1(false);
  EXPECT_LT(std::count(shop.begin(), shop.end(), true), 9);
}

}  // namespace
}  // namespace rl::test
