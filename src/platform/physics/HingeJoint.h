#pragma once

#include "platform/physics/Joint.h"

namespace rl {

/// A hinge: the body turns about one `axis` (joint object's local space) through the
/// anchor, from `lowerLimit` to `upperLimit` degrees away from its rest pose (a knee, an
/// elbow, a door). Positive angles turn the body anticlockwise seen from the axis' tip.
class HingeJoint : public Joint {
 public:
  static constexpr const char* kTypeName = "HingeJoint";

  Vec3 axis{1, 0, 0};
  /// Degrees; -180..180.
  float lowerLimit = -90;
  float upperLimit = 90;

  template <class V>
  void fields(V& v) {
    Joint::fields(v);
    v("axis", axis);
    v("lowerLimit", lowerLimit);
    v("upperLimit", upperLimit);
  }

 protected:
  btTypedConstraint* makeConstraint(btRigidBody& own, btRigidBody& other,
                                    const btTransform& frameOwn,
                                    const btTransform& frameOther) const override;
  Quat localFrame() const override;
  void checkLimits() override;
};

}  // namespace rl
