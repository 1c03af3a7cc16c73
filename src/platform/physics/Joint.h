#pragma once

#include <functional>
#include <limits>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace rl {

class RigidBody;

namespace detail {
struct JointLink;
struct PhysicsWorld;
}  // namespace detail

/// Holds the RigidBody on its own object to a parent body (`connectedBody`) or, with no
/// parent, to the world at its anchor: the limbs of a ragdoll. Each kind of joint is its
/// own component; this base holds what they share and keeps the physics world in step.
///
/// The joint holds while it is enabled and both bodies are in the world (kinematic bodies
/// count: a kinematic limb holds the dynamic one to its pose). An enabled joint first holds
/// at the next physics step; bodies made or switched on later are joined when they come
/// in, and a body leaving the world loosens the joint until it is back. The rest pose is
/// the one the bodies stand in when the joint first holds after being enabled; later
/// rebuilds of the bodies (a kinematic switch) keep it. A joint whose parent body is
/// destroyed stays loose.
class Joint : public Component {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  /// The parent limb; null joins the body to the world at the anchor.
  Ref<RigidBody> connectedBody;
  /// Where the bodies are pinned together, in the joint object's local space.
  Vec3 anchor{0, 0, 0};
  /// False: the two bodies joined pass through each other.
  bool enableCollision = false;
  /// Newtons; a pull past it breaks the joint, which lets go until it is enabled again.
  float breakForce = kInfinity;

  template <class V>
  void fields(V& v) {
    v("connectedBody", connectedBody);
    v("anchor", anchor);
    v("enableCollision", enableCollision);
    v("breakForce", breakForce);
  }

  /// Called once when the joint breaks.
  std::function<void(Joint&)> onBreak;

  /// True while a physics constraint holds the bodies together.
  bool holding() const;
  /// True once broken; enabling the joint again mends it.
  bool broken() const { return broken_; }

  /// Call after changing the axes, limits or collision switch of a holding joint so the
  /// constraint follows (fields set before the next physics step need no call).
  void refreshLimits();

  void onEnable() override;
  void onDisable() override;

 protected:
  /// The Bullet constraint between the two bodies. `frameOwn` and `frameOther` are the
  /// joint's frame (see localFrame) in the own body's and the other body's frames, as the
  /// bodies stood when the joint first held. Limits come from the component's fields.
  virtual btTypedConstraint* makeConstraint(btRigidBody& own, btRigidBody& other,
                                            const btTransform& frameOwn,
                                            const btTransform& frameOther) const = 0;
  /// The turn from the joint object's axes to the constraint's own axes.
  virtual Quat localFrame() const = 0;
  /// Logs limits that are upside down (naming the object and field) and puts them right.
  virtual void checkLimits() = 0;

 private:
  friend struct detail::PhysicsWorld;
  bool broken_ = false;
  // Owned by the physics service while the joint is enabled.
  detail::JointLink* link_ = nullptr;
};

}  // namespace rl
