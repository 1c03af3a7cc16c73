#pragma once

#include "platform/physics/Joint.h"

namespace rl {

/// A ball joint held in a cone, for shoulders, hips and necks: the body twists about
/// `twistAxis` from `lowTwistLimit` to `highTwistLimit` degrees and swings its twist axis
/// up to `swing1Limit` degrees about `swingAxis` and up to `swing2Limit` degrees about the
/// axis square to both (axes in the joint object's local space, angles from the rest pose).
class CharacterJoint : public Joint {
 public:
  static constexpr const char* kTypeName = "CharacterJoint";

  Vec3 twistAxis{1, 0, 0};
  Vec3 swingAxis{0, 1, 0};
  /// Degrees; -180..180.
  float lowTwistLimit = -20;
  float highTwistLimit = 70;
  /// Degrees; 0..180.
  float swing1Limit = 40;
  float swing2Limit = 40;

  template <class V>
  void fields(V& v) {
    Joint::fields(v);
    v("twistAxis", twistAxis);
    v("swingAxis", swingAxis);
    v("lowTwistLimit", lowTwistLimit);
    v("highTwistLimit", highTwistLimit);
    v("swing1Limit", swing1Limit);
    v("swing2Limit", swing2Limit);
  }

 protected:
  btTypedConstraint* makeConstraint(btRigidBody& own, btRigidBody& other,
                                    const btTransform& frameOwn,
                                    const btTransform& frameOther) const override;
  Quat localFrame() const override;
  void checkLimits() override;
};

}  // namespace rl
