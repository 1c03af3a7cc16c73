#include "enemies/AI.h"

namespace rl {

void AI::awake() {}
void AI::onEnable() {}
void AI::SpawnNPC() {}
Sequence AI::StandWatch() {
  co_return;
}
Sequence AI::Patrol() {
  co_return;
}
Sequence AI::AttackTarget() {
  co_return;
}
Sequence AI::Shoot() {
  co_return;
}
Sequence AI::RotateTowards(Vec3 /*position*/, float /*rotationSpeed*/, float /*turnTimer*/,
                           bool /*attacking*/) {
  co_return;
}
Sequence AI::UpdateModelYaw() {
  co_return;
}
Sequence AI::PlayFootSteps() {
  co_return;
}
void AI::CanSeeTarget() {}
void AI::SearchTarget(Vec3 /*position*/) {}
void AI::TravelToPoint(Vec3 /*position*/) {}
void AI::SetSpeed(float /*speed*/) {}
SceneObject* AI::PickNextWaypoint(SceneObject* /*currentWaypoint*/, int /*curWaypointNumber*/) {
  return nullptr;
}
void AI::GoToPosition(Vec3 /*position*/, bool /*runToPos*/) {}
void AI::ChangeFaction(int /*factionChange*/) {}
void AI::CommandNPC() {}

}  // namespace rl
