/*
 * Checks the sliding mission notices: the text they show and when they hide again.
 */
#include <gtest/gtest.h>

#include "mission/GP_animation.h"
#include "mission/MissionFixture.h"

namespace rl::test {
namespace {

class GP_animationTest : public MissionFixture {
 protected:
  GP_animation& notices() { return *object("/GP_Manager").component<GP_animation>(); }
};

TEST_F(GP_animationTest, TheTargetTaskIsTheRecordsTaskAndShowsForTenSeconds) {
  PlayerPref::MissionTask = "在倒计时结束前拆除两枚定时炸弹";  // from the level list: the key
  startMission2();
  EXPECT_EQ(text("TargetTask/TxtTargetTask"), "Defuse both time bombs before the countdown ends");
  notices().TargetTaskTextShow();
  EXPECT_TRUE(slidIn("TargetTask"));
  runSeconds(9.9f);
  EXPECT_TRUE(slidIn("TargetTask"));
  runSeconds(0.2f);
  EXPECT_FALSE(slidIn("TargetTask"));
}

TEST_F(GP_animationTest, ExtraTaskProgressShowsItsTextAndASecondShowHidesOnItsOwnTime) {
  startMission2();
  notices().ExtraTaskCompleteShow("1/2");
  EXPECT_EQ(text("ExtraTaskComplete/TxtExtraTaskComple"), "1/2");
  EXPECT_TRUE(slidIn("ExtraTaskComplete"));
  // The hides are not cancelled by a new show. Shows at 0 s and 6 s hide at 10 s and 16 s, so the
  // notice is gone at 10.1 s. The third show, at 10.1 s, is cut short by the second one's hide and
  // is gone at 16.1 s, long before its own ten seconds are up.
  runSeconds(6);
  notices().ExtraTaskCompleteShow("2/2");
  runSeconds(4.1f);
  EXPECT_FALSE(slidIn("ExtraTaskComplete")) << "the first show's hide";
  notices().ExtraTaskCompleteShow("2/2");
  runSeconds(6);
  EXPECT_FALSE(slidIn("ExtraTaskComplete")) << "the second show's hide, ten seconds after it";
}

}  // namespace
}  // namespace rl::test
