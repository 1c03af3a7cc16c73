/*
 * Plays out the rescue and the loss of a hostage in a small yard built from JSON. The hostage
 * counts the deaths of soldiers whose "Hostage" field points at it; once the set number is reached
 * it runs to its target, and arriving there earns the mission's one extra-task unit. Winning needs
 * both that unit and the kill total, while a hit on the hostage leads to a loss. The tests load a
 * yard, let it settle for a while, then kill soldiers or shoot the hostage and advance time
 * between checks.
 */
#include <gtest/gtest.h>

#include <string>

#include "enemies/CharacterDamage.h"
#include "mission/Hostage.h"
#include "mission/ObjectiveYardFixture.h"
#include "platform/anim/Animation.h"
#include "platform/nav/NavAgent.h"
#include "player/HitReceivers.h"

namespace rl::test {
namespace {

/// A hostage 6 m ahead of the player, its place of safety 10 m beyond, and the soldiers a
/// test places (by default two guards on it and one soldier elsewhere).
class HostageTest : public ObjectiveYardFixture {
 protected:
  // Returns two sibling objects joined by a comma, without enclosing brackets, so the result can
  // be spliced into the object list that loadYard builds. The collider sits on the child "Body",
  // so the object a shot meets is not the one holding the Hostage component.
  static std::string hostage(int guards) {
    return R"({"name": "Hostage", "position": [4, 0, 6], "components": [
        {"type": "NavAgent", "fields": {"speed": 4, "acceleration": 20}},
        {"type": "Hostage", "fields": {"Target": "/Safety", "RescueAfterKillEnemies": )" +
           std::to_string(guards) + R"(, "rescuedNotice": "人质已安全"}}],
       "children": [
        {"name": "Body", "layer": 13, "position": [0, 0.9, 0], "tag": "Flesh",
         "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 1.8}}]},
        {"name": "Model", "components": [{"type": "Animation", "fields": {"clip": "Idle",
          "wrapMode": "Loop", "clips": [{"name": "Idle"}, {"name": "Run"},
                                        {"name": "Death", "wrapMode": "ClampForever"}]}}]}]},
      {"name": "Safety", "position": [14, 0, 6]})";
  }

  // Patrol has no "Hostage" field, so its death counts towards the mission's kills but not towards
  // the two the hostage waits for.
  void loadGuarded(int kills) {
    loadYard(hostage(2) + ", " + soldier("Guard", -3, 8, R"("Hostage": "/Hostage")") + ", " +
                 soldier("Second", -1, 8, R"("Hostage": "/Hostage")") + ", " +
                 soldier("Patrol", -5, 14),
             kills, true);
  }

  Hostage& held() { return *object("/Hostage").component<Hostage>(); }
  NavAgent& legs() { return *object("/Hostage").component<NavAgent>(); }
  Animation& clips() { return *object("/Hostage/Model").component<Animation>(); }
  void killSoldier(const std::string& name) {
    object("/" + name)
        .component<CharacterDamage>()
        ->ApplyDamage(500, Vec3(0, 0, 1), Vec3(0, 1.6f, 0), nullptr, true, false, nullptr, 0);
  }
};

TEST_F(HostageTest, TheLastGuardsDeathSendsItToSafetyWhichIsTheExtraTask) {
  loadGuarded(3);
  runSeconds(1);

  killSoldier("Guard");
  runSeconds(2);
  EXPECT_EQ(held().KillEnemies, 1);
  EXPECT_FALSE(legs().hasPath()) << "one guard of two is not enough";
  EXPECT_TRUE(clips().IsPlaying("Idle"));

  killSoldier("Second");
  runSeconds(0.1f);
  EXPECT_TRUE(legs().hasPath());
  EXPECT_TRUE(clips().IsPlaying("Run"));
  EXPECT_EQ(PlayerPref::ExtraTask_achivement, 0) << "not safe yet";

  // The way is 10 m at 4 m/s, about 2.5 s plus a short run-up, so 5 s leaves room to arrive and
  // stop.
  runSeconds(5);
  EXPECT_TRUE(held().isRescued);
  EXPECT_LE(held().TargetDistance, 1.0f);
  EXPECT_TRUE(clips().IsPlaying("Idle"));
  EXPECT_EQ(PlayerPref::ExtraTask_achivement, 1);
  EXPECT_EQ(text("ExtraTaskComplete/TxtExtraTaskComple"), "The hostage is safe  1/1");
  EXPECT_TRUE(slidIn("ExtraTaskComplete"));

  // Safe, but one soldier still stands: the mission goes on until he falls.
  runSeconds(3);
  EXPECT_FALSE(won());
  killSoldier("Patrol");
  runSeconds(2.1f);
  EXPECT_TRUE(won());
  EXPECT_EQ(PlayerPref::ExtraTask_achivement, 1) << "standing in safety counts once";
}

TEST_F(HostageTest, KillsAloneDoNotWinWhileTheHostageIsHeld) {
  // The yard has two guards but the hostage waits for three. Both deaths meet the mission's kill
  // total of 2, which leaves the unfinished extra task as what holds back the win.
  loadYard(hostage(3) + ", " + soldier("Guard", -3, 8, R"("Hostage": "/Hostage")") + ", " +
               soldier("Second", -1, 8, R"("Hostage": "/Hostage")"),
           2, true);
  runSeconds(1);
  killSoldier("Guard");
  killSoldier("Second");
  runSeconds(6);
  EXPECT_FALSE(legs().hasPath()) << "a third guard is still to die";
  EXPECT_EQ(PlayerPref::ExtraTask_achivement, 0);
  EXPECT_FALSE(won());
}

TEST_F(HostageTest, ShootingItFailsTheMissionTwoSecondsLaterAndOnlyOnce) {
  loadGuarded(3);
  runSeconds(1);
  const int cashBefore = prefs().getInt(StoredKeys::TotalDoller);

  SceneObject& body = object("/Hostage/Body");
  EXPECT_TRUE(hitReceivers().hostage(body.root()));
  EXPECT_TRUE(held().isDead);
  EXPECT_TRUE(clips().IsPlaying("Death"));
  runSeconds(1);
  EXPECT_TRUE(hitReceivers().hostage(body.root())) << "the body still takes shots";
  // The checks fall at 1.9 s and 2.1 s after the first hit, on either side of the two seconds. Had
  // the second hit, at 1 s, restarted the wait, the loss would not come before 3 s.
  runSeconds(0.9f);
  EXPECT_FALSE(lost());
  runSeconds(0.2f);
  EXPECT_TRUE(lost());
  EXPECT_EQ(prefs().getInt(StoredKeys::TotalDoller), cashBefore + 12) << "one loss, one reward";

  // The guards' deaths after it free no one.
  killSoldier("Guard");
  killSoldier("Second");
  EXPECT_FALSE(legs().hasPath());
}

TEST_F(HostageTest, OnlyTheRootOfAHostageTakesTheShot) {
  loadGuarded(3);
  EXPECT_FALSE(hitReceivers().hostage(object("/Guard")));
  EXPECT_FALSE(hitReceivers().hostage(object("/Hostage/Body")));
  EXPECT_FALSE(held().isDead);
}

}  // namespace
}  // namespace rl::test
