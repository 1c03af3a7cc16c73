/*
 * Boots the game once per language in a single process and then checks the static PlayerPref
 * record. That record, the localization state and the language override outlive each engine, so
 * every round resets or spoils them before booting, and the test clears the language state again
 * at its end.
 */
#include <gtest/gtest.h>

#include "app/Bootstrap.h"
#include "platform/core/Engine.h"
#include "state/PlayerPref.h"
#include "text/Languages.h"
#include "text/Localization.h"
#include "text/SystemLanguage.h"

namespace rl {
namespace {

TEST(PlayerPrefTest, TheRecordsTextsStartInTheLanguageTheGameBootsIn) {
  struct Case {
    const char* language;
    const char* weapon;
    const char* mission;
    const char* task;
  };
  for (const Case& c :
       {Case{"en_US", "Sniper", "Walled Outpost", "Eliminate all enemies in the first mission"},
        Case{"zh_CN", "狙击兵", "围墙前哨", "在第一次任务中消灭所有敌人"}}) {
    SCOPED_TRACE(c.language);
    Localization::reset();
    Languages::reset();
    // Values the boot has to overwrite; without them the checks for 1 and false could pass on
    // whatever an earlier test left behind.
    PlayerPref::MissionNo = 4;
    PlayerPref::IsGameOver = true;
    LaunchOptions options;
    options.platform.memorySave = true;
    options.platform.language = c.language;
    Engine engine(EngineConfig{options.dataRoot, 7});
    bootstrap(engine, options);
    EXPECT_EQ(PlayerPref::CurrentWeaponName, c.weapon);
    EXPECT_EQ(PlayerPref::MissionName, c.mission);
    EXPECT_EQ(PlayerPref::MissionTask, c.task);
    EXPECT_EQ(PlayerPref::MissionNo, 1);
    EXPECT_FALSE(PlayerPref::IsGameOver);
  }
  Localization::reset();
  Languages::reset();
  setSystemLanguageOverride("");
}

}  // namespace
}  // namespace rl
