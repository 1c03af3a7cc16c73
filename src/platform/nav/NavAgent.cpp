/*
 * Forwards an agent's orders and queries to the navigation service, which is looked up afresh on
 * each call. Without that service, orders that report success return false and readings come back
 * as zero or false. Enabling adds the agent to the service, and disabling or destroying takes it
 * out.
 */
#include "platform/nav/NavAgent.h"

#include "platform/core/Engine.h"
#include "platform/nav/Navigation.h"

namespace rl {

Navigation* NavAgent::navigation() const {
  return engine().service<Navigation>();
}

bool NavAgent::SetDestination(const Vec3& target) {
  Navigation* nav = navigation();
  return nav != nullptr && nav->setDestination(*this, target);
}

void NavAgent::Stop() {
  // Set before the lookup, so the choice is kept even when there is no service to apply it.
  stopped_ = true;
  if (Navigation* nav = navigation()) {
    nav->applyStopped(*this);
  }
}

void NavAgent::Resume() {
  stopped_ = false;
  if (Navigation* nav = navigation()) {
    nav->applyStopped(*this);
  }
}

bool NavAgent::Warp(const Vec3& position) {
  Navigation* nav = navigation();
  return nav != nullptr && nav->warp(*this, position);
}

float NavAgent::remainingDistance() const {
  Navigation* nav = navigation();
  return nav != nullptr ? nav->remainingDistance(*this) : 0.0f;
}

bool NavAgent::isOnNavMesh() const {
  Navigation* nav = navigation();
  return nav != nullptr && nav->isOnNavMesh(*this);
}

Vec3 NavAgent::velocity() const {
  Navigation* nav = navigation();
  return nav != nullptr ? nav->velocity(*this) : Vec3{0, 0, 0};
}

void NavAgent::onEnable() {
  if (Navigation* nav = navigation()) {
    nav->addAgent(*this);
  }
}

void NavAgent::onDisable() {
  if (Navigation* nav = navigation()) {
    nav->removeAgent(*this);
  }
}

void NavAgent::onDestroy() {
  if (Navigation* nav = navigation()) {
    // If onDisable ran first, removeAgent receives the same agent a second time and has to accept
    // that.
    nav->removeAgent(*this);
  }
}

}  // namespace rl
