/*
 * Turns a joint's axis and its degree limits into a Bullet hinge. When the joint is about to hold,
 * the physics world calls checkLimits first, then localFrame, then makeConstraint, so the
 * constraint reads limits already in order.
 */
#include "platform/physics/HingeJoint.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace rl {

btTypedConstraint* HingeJoint::makeConstraint(btRigidBody& own, btRigidBody& other,
                                              const btTransform& frameOwn,
                                              const btTransform& frameOther) const {
  auto* hinge = new btHingeConstraint(own, other, frameOwn, frameOther);
  hinge->setLimit(glm::radians(lowerLimit), glm::radians(upperLimit));
  return hinge;
}

Quat HingeJoint::localFrame() const {
  // The hinge turns about the frame's z axis.
  const float length = glm::length(axis);
  const Vec3 z = length > 1e-6f ? axis / length : Vec3(1, 0, 0);
  // The helper must not lie along z, or the cross product vanishes and normalising it gives NaN.
  // For axis (0, 1, 0) the helper is X, which makes x (0, 0, 1) and y (1, 0, 0).
  const Vec3 helper = std::abs(z.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
  const Vec3 x = glm::normalize(glm::cross(helper, z));
  return glm::quat_cast(glm::mat3(x, glm::cross(z, x), z));
}

void HingeJoint::checkLimits() {
  lowerLimit = std::clamp(lowerLimit, -180.0f, 180.0f);
  upperLimit = std::clamp(upperLimit, -180.0f, 180.0f);
  if (lowerLimit > upperLimit) {
    Log::warning("HingeJoint on {}: lowerLimit {} is above upperLimit {}; swapping them",
                 object().path(), lowerLimit, upperLimit);
    std::swap(lowerLimit, upperLimit);
  }
}

}  // namespace rl
