#include <gtest/gtest.h>

#include "enemies/AIArenaFixture.h"

namespace rl::test {
namespace {

using AITest = AIArenaFixture;

TEST_F(AITest, Smoke) {
  loadArena();
  runSeconds(0.2f);
  EXPECT_TRUE(legs().isOnNavMesh());
  EXPECT_EQ(registry().Npcs.size(), 1u);
  soldier().transform().setRotation(quatFromEuler(Vec3{0, 180, 0}));
  runSeconds(2);
  EXPECT_EQ(soldier().target.get(), &playerObject());
  EXPECT_TRUE(soldier().targetVisible);
  float first = soldier().attackTime;
  runSeconds(3);
  EXPECT_GT(soldier().attackTime, first);
}

}  // namespace
}  // namespace rl::test
