#include "platform/physics/CharacterJoint.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace rl {

btTypedConstraint* CharacterJoint::makeConstraint(btRigidBody& own, btRigidBody& other,
                                                  const btTransform& frameOwn,
                                                  const btTransform& frameOther) const {
  // Bullet's twist range is even about the rest pose: turn the parent's frame to the
  // middle of the range and allow half the range either way.
  const float middle = glm::radians(lowTwistLimit + highTwistLimit) * 0.5f;
  const float halfRange = glm::radians(highTwistLimit - lowTwistLimit) * 0.5f;
  btTransform parentFrame = frameOther;
  parentFrame.setBasis(frameOther.getBasis() *
                       btMatrix3x3(btQuaternion(btVector3(1, 0, 0), middle)));
  auto* cone = new btConeTwistConstraint(other, own, parentFrame, frameOwn);
  // Bullet's first swing span turns about the frame's z axis, the second about y (the
  // swing axis).
  cone->setLimit(glm::radians(swing2Limit), glm::radians(swing1Limit), halfRange);
  return cone;
}

Quat CharacterJoint::localFrame() const {
  // Twist about the frame's x axis, swing1 about its y axis.
  const float length = glm::length(twistAxis);
  const Vec3 x = length > 1e-6f ? twistAxis / length : Vec3(1, 0, 0);
  Vec3 y = swingAxis - x * glm::dot(swingAxis, x);
  if (glm::length(y) < 1e-6f) {
    y = std::abs(x.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    y -= x * glm::dot(y, x);
  }
  y = glm::normalize(y);
  return glm::quat_cast(glm::mat3(x, y, glm::cross(x, y)));
}

void CharacterJoint::checkLimits() {
  lowTwistLimit = std::clamp(lowTwistLimit, -180.0f, 180.0f);
  highTwistLimit = std::clamp(highTwistLimit, -180.0f, 180.0f);
  if (lowTwistLimit > highTwistLimit) {
    Log::warning("CharacterJoint on {}: lowTwistLimit {} is above highTwistLimit {}; swapping them",
                 object().path(), lowTwistLimit, highTwistLimit);
    std::swap(lowTwistLimit, highTwistLimit);
  }
  swing1Limit = std::clamp(swing1Limit, 0.0f, 180.0f);
  swing2Limit = std::clamp(swing2Limit, 0.0f, 180.0f);
}

}  // namespace rl
