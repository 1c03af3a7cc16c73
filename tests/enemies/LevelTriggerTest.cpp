#include <gtest/gtest.h>

#include <string>

#include "enemies/AIArenaFixture.h"
#include "enemies/MonsterItemTrap.h"
#include "enemies/MonsterTrigger.h"
#include "enemies/MoveTrigger.h"
#include "platform/data/TemplateStore.h"

namespace rl::test {
namespace {

/// The enemy arena with zones placed before it starts. A zone is a 2 m trigger box on a
/// kinematic body; the player's capsule is tagged "Player" as the shipped player is.
class LevelTriggerTest : public AIArenaFixture {
 protected:
  /// A zone carrying `component` (with its fields as JSON members) at `position`.
  SceneObject& zone(const std::string& name, const Vec3& position, const std::string& component,
                    const std::string& fields = "") {
    const std::string text = R"({"name": ")" + name + R"(", "components": [
        {"type": "RigidBody", "fields": {"isKinematic": true, "useGravity": false}},
        {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}},
        {"type": ")" + component +
                             R"(", "fields": {)" + fields + "}}]}";
    EXPECT_TRUE(engine.templates().define(name, text));
    SceneObject& placed = *engine.spawn(*engine.templates().get(name), position, Quat{1, 0, 0, 0});
    placed.setName(name);
    return placed;
  }
  /// Puts the player (standing on the ground) at x, z.
  void walkTo(float x, float z) {
    playerAt().setPosition(Vec3{x, 1, z});
    runSeconds(0.1f);
  }
  void tagPlayer() { playerObject().setTag("Player"); }
};

TEST_F(LevelTriggerTest, AMonsterTriggerWakesItsSleepersWhenThePlayerWalksInAndGoes) {
  loadArena([this](AI&) {
    tagPlayer();
    zone("Ambush", Vec3{0, 1, 8}, "MonsterTrigger").component<MonsterTrigger>()->npcsToTrigger = {
        Ref<SceneObject>(&object("/Soldier"))};
  });
  EXPECT_FALSE(object("/Soldier").activeSelf()) << "asleep from the start";
  walkTo(0, 4);
  EXPECT_FALSE(object("/Soldier").activeSelf()) << "the player is not in the zone yet";
  ASSERT_NE(engine.find("/Ambush"), nullptr);
  walkTo(0, 8);
  EXPECT_TRUE(object("/Soldier").activeSelf());
  EXPECT_EQ(engine.find("/Ambush"), nullptr) << "the zone goes";
}

TEST_F(LevelTriggerTest, AnItemTrapWakesItsSleepersWhenUsed) {
  loadArena([this](AI&) {
    zone("Crate", Vec3{5, 1, 0}, "MonsterItemTrap").component<MonsterItemTrap>()->npcsToTrigger = {
        Ref<SceneObject>(&object("/Soldier"))};
  });
  runSeconds(0.5f);
  EXPECT_FALSE(object("/Soldier").activeSelf());
  EXPECT_EQ(engine.send(object("/Crate"), "ActivateObject"), 1);
  EXPECT_TRUE(object("/Soldier").activeSelf());
}

TEST_F(LevelTriggerTest, AMoveTriggerLeadsTheCharacterOnceAndHandsOverToTheNextLink) {
  MoveTrigger* first = nullptr;
  MoveTrigger* second = nullptr;
  loadArena([&](AI& npc) {
    tagPlayer();
    SceneObject& pointA = engine.createObject("PointA");
    pointA.transform().setPosition(Vec3{4, 0, 10});
    SceneObject& pointB = engine.createObject("PointB");
    pointB.transform().setPosition(Vec3{-4, 0, 14});
    first = zone("LeadA", Vec3{0, 1, 6}, "MoveTrigger", R"("isStartingTrigger": true)")
                .component<MoveTrigger>();
    second = zone("LeadB", Vec3{0, 1, 12}, "MoveTrigger").component<MoveTrigger>();
    first->npcToMove = &npc;
    first->movePosition = &pointA;
    first->nextMoveTrigger = second;
    second->npcToMove = &npc;
    second->movePosition = &pointB;
    npc.followOnUse = true;
  });
  runSeconds(0.5f);
  ASSERT_TRUE(first->object().activeSelf());
  EXPECT_FALSE(second->object().activeSelf()) << "a later link waits";
  EXPECT_TRUE(soldier().leadPlayer);
  EXPECT_FALSE(soldier().followOnUse);

  walkTo(0, 6);
  EXPECT_TRUE(first->moved);
  EXPECT_TRUE(soldier().followed);
  EXPECT_EQ(soldier().startPosition, (Vec3{4, 0, 10})) << "sent to the first point";
  EXPECT_TRUE(second->object().activeSelf()) << "the next link is on";

  // Walking out and in again while the character is on its way sends it nowhere new.
  soldier().startPosition = Vec3{0, 0, 20};
  soldier().followed = false;
  walkTo(0, 0);
  walkTo(0, 6);
  EXPECT_EQ(soldier().startPosition, (Vec3{0, 0, 20})) << "a used link does nothing";

  // Arrived, the character turns to the player and the link switches itself off.
  soldier().followed = true;
  soldier().transform().setPosition(Vec3{4, 0, 10});
  runSeconds(0.1f);
  EXPECT_TRUE(first->rotated);
  EXPECT_FALSE(soldier().followed);
  EXPECT_FALSE(first->object().activeSelf());

  walkTo(0, 12);
  EXPECT_TRUE(second->moved);
  EXPECT_EQ(soldier().startPosition, (Vec3{-4, 0, 14})) << "the next link leads on";
}

}  // namespace
}  // namespace rl::test
