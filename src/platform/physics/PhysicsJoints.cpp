#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/data/ComponentType.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace rl::detail {

namespace {

btTransform poseOf(const Transform& t) {
  return btTransform(toBt(t.rotation()), toBt(t.position()));
}

// Ordered by address so that two bodies share one key in jointedPairs whichever of them carries
// the joint.
std::pair<const RigidBody*, const RigidBody*> bodyPair(const RigidBody* a, const RigidBody* b) {
  return a < b ? std::pair{a, b} : std::pair{b, a};
}

// Zero mass means the constraint cannot move it. It is made on first use and then reused, so its
// address stays the same for connectJoints to compare.
btRigidBody& standIn(std::unique_ptr<btRigidBody>& slot, btCollisionShape& shape) {
  if (!slot) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &shape, btVector3(0, 0, 0));
    slot = std::make_unique<btRigidBody>(info);
  }
  return *slot;
}

}  // namespace

btRigidBody* PhysicsWorld::movingBody(const RigidBody* rb) {
  return rb != nullptr && rb->proxy_ != nullptr
             ? static_cast<btRigidBody*>(rb->proxy_->object.get())
             : nullptr;
}

void PhysicsWorld::addJoint(Joint& joint) {
  auto link = std::make_unique<JointLink>();
  link->joint = &joint;
  joint.link_ = link.get();
  joints.push_back(std::move(link));
  jointsChanged = true;
}

void PhysicsWorld::removeJoint(Joint& joint) {
  auto at = std::find_if(joints.begin(), joints.end(),
                         [&](const auto& link) { return link->joint == &joint; });
  if (at == joints.end()) {
    return;
  }
  loosen(**at);
  joints.erase(at);
  joint.link_ = nullptr;
  jointsChanged = true;
}

bool PhysicsWorld::jointTargetChanged() const {
  for (const auto& link : joints) {
    // seenOther is the parent noted by the last connectJoints, so this catches a reassigned parent
    // as well as one that has become null.
    if (link->joint->connectedBody.get() != link->seenOther) {
      return true;
    }
  }
  return false;
}

// Can be called repeatedly: links whose constraint still fits are left untouched, the others are
// loosened and, where possible, held again.
void PhysicsWorld::connectJoints(bool atStep) {
  for (auto& owned : joints) {
    JointLink& link = *owned;
    if (atStep) {
      link.waiting = false;
    } else if (link.waiting) {
      continue;
    }
    Joint& joint = *link.joint;
    RigidBody* own = joint.object().component<RigidBody>();
    RigidBody* other = joint.connectedBody.get();
    link.seenOther = other;
    const char* type = joint.type().name.c_str();
    auto refuse = [&](const char* why) {
      // Warns only at a step and once per link, so a faulty setup does not fill the log.
      if (atStep && !link.reported) {
        link.reported = true;
        Log::warning("{} on {}: {}; the joint holds nothing", type, joint.object().path(), why);
      }
      loosen(link);
    };
    if (joint.broken_) {
      loosen(link);
      continue;
    }
    if (own == nullptr) {
      refuse("no RigidBody on its object");
      continue;
    }
    if (other == own) {
      refuse("connectedBody is the joint's own RigidBody");
      continue;
    }
    // A null parent normally means the world. framedToBody tells a lost parent from that case, so
    // the limb is not pinned to the world instead.
    if (link.framed && link.framedToBody && other == nullptr) {
      loosen(link);  // the parent limb is gone
      continue;
    }
    btRigidBody* ownMoving = movingBody(own);
    btRigidBody* otherMoving = movingBody(other);
    const bool bothIn = own->inWorld() && (other == nullptr || other->inWorld());
    if (!bothIn || (ownMoving == nullptr && otherMoving == nullptr)) {
      loosen(link);  // nothing in the world, or nothing Bullet moves: the game poses both
      continue;
    }
    btRigidBody* wantOwn = ownMoving != nullptr ? ownMoving : &standIn(link.ownStandIn, emptyShape);
    btRigidBody* wantOther =
        otherMoving != nullptr ? otherMoving : &standIn(link.otherStandIn, emptyShape);
    if (link.constraint && link.builtOwn == wantOwn && link.builtOther == wantOther &&
        link.ownBody == own && link.otherBody == other) {
      continue;
    }
    loosen(link);
    hold(link, *own, other);
  }
}

void PhysicsWorld::hold(JointLink& link, RigidBody& own, RigidBody* other) {
  Joint& joint = *link.joint;
  btRigidBody* ownMoving = movingBody(&own);
  btRigidBody* otherMoving = movingBody(other);
  const btTransform ownPose = poseOf(own.transform());
  const btTransform otherPose =
      other != nullptr ? poseOf(other->transform()) : btTransform::getIdentity();
  // The rest pose is measured once and kept across rebuilds; only a different parent measures it
  // again. With unrotated bodies at (0, 2, 0) and (0, 3, 0) and a zero anchor, the pin is at (0,
  // 0, 0) in the own frame and (0, -1, 0) in the other.
  if (!link.framed || link.framedOther.get() != other) {
    const Transform& t = joint.transform();
    const btTransform jointPose(toBt(t.rotation()), toBt(t.transformPoint(joint.anchor)));
    link.frameOwn = ownPose.inverse() * jointPose;
    link.frameOther = otherPose.inverse() * jointPose;
    link.framed = true;
    link.framedToBody = other != nullptr;
    link.framedOther = Ref<RigidBody>(other);
  }
  btRigidBody& a = ownMoving != nullptr ? *ownMoving : standIn(link.ownStandIn, emptyShape);
  btRigidBody& b = otherMoving != nullptr ? *otherMoving : standIn(link.otherStandIn, emptyShape);
  if (ownMoving == nullptr) {
    a.setWorldTransform(ownPose);
  }
  if (otherMoving == nullptr) {
    b.setWorldTransform(otherPose);
  }
  joint.checkLimits();
  // The constraint's axes turned as the joint's axis fields say, at the measured pin.
  const btTransform axes(toBt(joint.localFrame()));
  // Multiplying by the axes on the right turns each frame about the pin without moving it.
  link.constraint.reset(joint.makeConstraint(a, b, link.frameOwn * axes, link.frameOther * axes));
  // False leaves Bullet's own switch for collisions between linked bodies unused; jointedPairs
  // does that job.
  world.addConstraint(link.constraint.get(), false);
  link.builtOwn = &a;
  link.builtOther = &b;
  link.ownBody = &own;
  link.otherBody = other;
  link.keptApart = !joint.enableCollision && other != nullptr;
  if (link.keptApart) {
    // Counted, since several joints may link the same two bodies. With two such joints, loosening
    // one takes the count to 1 and the pair stays apart.
    ++jointedPairs[bodyPair(&own, other)];
    refilterBody(own);
    refilterBody(*other);
  }
  // A sleeping body would not respond to the new constraint.
  a.activate(true);
  b.activate(true);
}

void PhysicsWorld::loosen(JointLink& link) {
  if (!link.constraint) {
    return;
  }
  // The world keeps a plain pointer to the constraint, so it is removed there before being freed.
  // The link's body pointers are cleared last because the steps between still use them.
  world.removeConstraint(link.constraint.get());
  link.constraint.reset();
  link.builtOwn->activate(true);
  link.builtOther->activate(true);
  if (link.keptApart) {
    auto it = jointedPairs.find(bodyPair(link.ownBody, link.otherBody));
    if (--it->second == 0) {
      jointedPairs.erase(it);
    }
    refilterBody(*link.ownBody);
    refilterBody(*link.otherBody);
    link.keptApart = false;
  }
  link.builtOwn = link.builtOther = nullptr;
  link.ownBody = link.otherBody = nullptr;
}

void PhysicsWorld::refilterBody(const RigidBody& body) {
  btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
  for (auto& p : proxies) {
    if (p->attached == &body && p->object->getBroadphaseHandle() != nullptr) {
      // Drops the cached contact data of the body's overlapping pairs, so contacts made under the
      // old rule do not linger.
      cache->cleanProxyFromPairs(p->object->getBroadphaseHandle(), &dispatcher);
    }
  }
}

// Constraints refer to their Bullet bodies directly, so they must be gone before such a body is
// destroyed.
void PhysicsWorld::releaseJointsOf(const btRigidBody* body) {
  jointsChanged = true;
  for (auto& link : joints) {
    if (link->constraint && (link->builtOwn == body || link->builtOther == body)) {
      loosen(*link);
    }
  }
}

void PhysicsWorld::prepareJoints(float step) {
  for (auto& owned : joints) {
    JointLink& link = *owned;
    if (!link.constraint) {
      continue;
    }
    const float force = link.joint->breakForce;
    // Bullet compares impulses, so the force is multiplied by the step: 500 N over 0.02 s gives
    // 10. Negative forces count as 0, and non-finite ones never break the joint in practice.
    link.constraint->setBreakingImpulseThreshold(
        std::isfinite(force) ? btScalar(std::max(0.0f, force) * step) : SIMD_INFINITY);
    // A kinematic side carries the other along as the game moves it.
    auto follow = [&](btRigidBody* standInBody, const RigidBody* body, btRigidBody* moved) {
      if (standInBody == nullptr || body == nullptr || movingBody(body) != nullptr) {
        return;
      }
      const btTransform pose = poseOf(body->transform());
      // Waking the other body only on a real change lets it fall asleep while the kinematic side
      // stands still.
      if (!(pose == standInBody->getWorldTransform())) {
        standInBody->setWorldTransform(pose);
        moved->activate(true);
      }
    };
    follow(link.ownStandIn.get() == link.builtOwn ? link.builtOwn : nullptr, link.ownBody,
           link.builtOther);
    follow(link.otherStandIn.get() == link.builtOther ? link.builtOther : nullptr, link.otherBody,
           link.builtOwn);
  }
}

std::vector<Ref<Joint>> PhysicsWorld::breakJoints() {
  std::vector<Ref<Joint>> broken;
  for (auto& owned : joints) {
    JointLink& link = *owned;
    // Bullet disables a constraint once its impulse passes the threshold. Setting broken_ keeps
    // connectJoints from holding the joint again until it is re-enabled.
    if (link.constraint && !link.constraint->isEnabled()) {
      link.joint->broken_ = true;
      loosen(link);
      broken.emplace_back(link.joint);
    }
  }
  return broken;
}

}  // namespace rl::detail
