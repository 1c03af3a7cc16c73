/*
 * Passes a joint's enabling, disabling and limit changes on to the physics world, which owns the
 * link and its constraint. Without a physics service these calls reach no world, and the joint
 * holds nothing.
 */
#include "platform/physics/Joint.h"

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace rl {

bool Joint::holding() const {
  return link_ != nullptr && link_->constraint != nullptr;
}

void Joint::refreshLimits() {
  if (Physics* physics = engine().service<Physics>(); physics != nullptr && link_ != nullptr) {
    detail::PhysicsWorld& world = detail::PhysicsWorld::from(*physics);
    // Loosening comes first because connectJoints leaves a constraint alone while its bodies still
    // match.
    world.loosen(*link_);
    world.connectJoints();
  }
}

void Joint::onEnable() {
  broken_ = false;
  if (Physics* physics = engine().service<Physics>()) {
    detail::PhysicsWorld::from(*physics).addJoint(*this);
  }
}

void Joint::onDisable() {
  if (Physics* physics = engine().service<Physics>()) {
    detail::PhysicsWorld::from(*physics).removeJoint(*this);
  }
}

}  // namespace rl
