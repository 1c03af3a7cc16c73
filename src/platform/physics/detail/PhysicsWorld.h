#pragma once

// Inside the physics service only (src/platform/physics; tests and benchmarks that measure
// against raw Bullet): the Bullet world behind the service and everything kept about the
// colliders and bodies in it.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/detail/ColliderProxy.h"

namespace rl {

class Collider;
class Joint;
class RigidBody;
class SceneObject;

namespace detail {

/// Two colliders touching at the end of a step.
struct Touch {
  Ref<Collider> a, b;
  ColliderPair key;
  bool trigger = false;
  std::vector<ContactPoint> contactsOnA;  // normals out of b, toward a
};

/// A branch of the broadphase trees that the nearest-hit ray walk has yet to open, with
/// the distance at which the ray enters it.
struct RayBranch {
  const btDbvtNode* node;
  btScalar enter;
};

/// What the world keeps about an enabled joint: its Bullet constraint while it holds, the
/// fixed stand-ins for a side that Bullet does not move (the world, a kinematic body),
/// and the rest pose measured when it first held.
struct JointLink {
  Joint* joint = nullptr;
  std::unique_ptr<btTypedConstraint> constraint;
  // Stand-ins (massless, outside the world) for a side without a moving Bullet body; a
  // kinematic one is put where its body's object stands before every step.
  std::unique_ptr<btRigidBody> ownStandIn, otherStandIn;
  btRigidBody* builtOwn = nullptr;  // the Bullet bodies the constraint holds
  btRigidBody* builtOther = nullptr;
  const RigidBody* ownBody = nullptr;  // while holding: the bodies, for the collision switch
  const RigidBody* otherBody = nullptr;
  bool keptApart = false;  // counted in jointedPairs
  // The rest pose: the joint object's frame at the anchor in each body's frame (the other
  // side's is in world space when it has no body), measured for `framedOther`.
  bool framed = false;
  bool framedToBody = false;
  Ref<RigidBody> framedOther;
  btTransform frameOwn, frameOther;
  bool reported = false;  // bad input logged since enabled
  // Enabled since the last step: the game may still be setting the joint's fields, so it
  // first holds at the next step.
  bool waiting = true;
  // The joint's connectedBody when the joints were last connected: a change in code is
  // caught at the next step.
  const RigidBody* seenOther = nullptr;
};

/// The Bullet world of one physics service. PhysicsWorld.cpp builds the Bullet objects of
/// colliders and bodies and keeps their poses in step with the transforms; PhysicsStep.cpp
/// steps the simulation and tells components about contacts; PhysicsQueries.cpp answers
/// rays, sweeps and overlaps.
struct PhysicsWorld {
  /// Bullet asks it before every narrow-phase test: our layer and pair switches.
  class Dispatcher : public btCollisionDispatcher {
   public:
    Dispatcher(btCollisionConfiguration* config, PhysicsWorld& world)
        : btCollisionDispatcher(config), world_(world) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;

   private:
    PhysicsWorld& world_;
  };

  /// The world of a physics service.
  static PhysicsWorld& from(Physics& physics) { return *physics.world_; }

  btDefaultCollisionConfiguration config;
  Dispatcher dispatcher{&config, *this};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btEmptyShape emptyShape;

  std::vector<std::unique_ptr<ColliderProxy>> proxies;
  std::vector<RigidBody*> bodies;  // every RigidBody in the world, dynamic or kinematic
  uint32_t layerMatrix[32];        // bit b of row a: layers a and b meet
  std::set<ColliderPair> ignoredPairs;
  std::vector<Touch> touches;  // as found at the end of the last step
  uint64_t syncedStamp = UINT64_MAX;
  /// Transform::parentChanges() when the proxies' groups were last worked out.
  uint64_t groupsParentChanges = UINT64_MAX;
  // Colliders added since the broadphase trees were last rebuilt; a level that loads many
  // at once is queried much faster through balanced trees.
  int addedSinceBalance = 0;
  Vec3 gravity = kEarthGravity;
  // The nearest-hit ray walk's open branches, kept between rays so a shot costs no
  // allocation.
  btAlignedObjectArray<RayBranch> rayStack;
  /// The meshes and terrains a nearest-ray query met, tested after the simple shapes with
  /// the ray cut to the nearest hit so far (a terrain's test walks its grid along the whole
  /// ray it is given).
  btAlignedObjectArray<btCollisionObject*> rayDeferred;

  std::vector<std::unique_ptr<JointLink>> joints;  // one per enabled joint
  // A joint, or a body one may join, came, went or was rebuilt since the joints were last
  // connected: the physics step connects them again only then.
  bool jointsChanged = true;
  /// Some joint's connectedBody was changed in code since the joints were last connected.
  bool jointTargetChanged() const;
  // Body pairs held by joints that keep them apart from each other (enableCollision false),
  // with the number of such joints.
  std::map<std::pair<const RigidBody*, const RigidBody*>, int> jointedPairs;

  PhysicsWorld();
  ~PhysicsWorld();

  // ---- switches (PhysicsWorld.cpp) ----
  bool pairAllowed(const ColliderProxy& p, const ColliderProxy& q) const;
  /// Drops cached pair results so changed switches take effect at once.
  void refilterAll();
  void refilter(const Collider& c);

  // ---- building (PhysicsWorld.cpp) ----
  /// Wakes the sleeping bodies that touch `object`: what held them up may be gone.
  void wakeTouching(const btCollisionObject* object);
  void removeProxy(ColliderProxy& p);
  ColliderProxy& addProxy(std::unique_ptr<ColliderProxy> p);
  /// Rebuilds the broadphase trees top-down once a batch of colliders has come in (a scene
  /// load, a wave of spawns); one-by-one insertion leaves them lopsided.
  void balanceTreesAfterBigAdds();
  /// Rebuilds the physics objects of one object, or of a dynamic body's whole tree when
  /// `object` has one.
  void rebuildObject(SceneObject& object);
  /// Rebuilds the physics objects of `object`'s colliders and body, and of the colliders
  /// below it, whose body may have changed.
  void rebuildAround(SceneObject& object);
  void addFollower(Collider& c, RigidBody* attached);
  void addBody(RigidBody& rb, const std::vector<Collider*>& solids);
  /// The body-space inertia of the body behind `p` at `mass`, which the RigidBody also
  /// keeps (inverted) for the spin it works out itself.
  btVector3 bodyInertia(const ColliderProxy& p, RigidBody& rb, float mass) const;

  // ---- keeping poses in step (PhysicsWorld.cpp) ----
  /// Follows colliders that moved within their body (a turning turret, an animated
  /// limb). False when one changed scale and the body must be rebuilt.
  bool followParts(ColliderProxy& p);
  /// Puts the Bullet object where its transform says.
  void place(ColliderProxy& p);
  /// Follows every transform that moved since the last look.
  void syncMoved();
  /// The proxy group a transform belongs to: its ancestor just below the top of the scene.
  static const Transform& groupOf(const Transform& t);

  // ---- kept in step by the components (PhysicsWorld.cpp) ----
  /// Drops trigger and contact records that involve `collider` (it left the world).
  void forgetContacts(const Collider& collider);
  /// Drops everything kept about a destroyed collider.
  void forgetCollider(const Collider& collider);

  // ---- joints (PhysicsJoints.cpp) ----
  /// The Bullet body that moves a dynamic RigidBody, or null.
  static btRigidBody* movingBody(const RigidBody* rb);
  void addJoint(Joint& joint);
  void removeJoint(Joint& joint);
  /// Builds, rebuilds or drops each joint's constraint to match its bodies as they are in
  /// the world now. `atStep` (the game is done setting objects up) also takes in the
  /// joints enabled since the last step and logs bad input once per joint.
  void connectJoints(bool atStep = false);
  /// Drops the constraints that hold `body` (its Bullet body is about to go).
  void releaseJointsOf(const btRigidBody* body);
  void loosen(JointLink& link);
  void hold(JointLink& link, RigidBody& own, RigidBody* other);
  /// Puts the kinematic stand-ins where their bodies stand and sets break thresholds.
  void prepareJoints(float step);
  /// Loosens the joints pulled past their break force in the last step; they are told
  /// once the step is over.
  std::vector<Ref<Joint>> breakJoints();
  /// Drops cached pair results of every collider of `body` (a joint changed whether the
  /// bodies it holds meet).
  void refilterBody(const RigidBody& body);
  /// Constraints in the Bullet world (tests).
  int constraintCount() const { return world.getNumConstraints(); }

  // ---- one step (PhysicsStep.cpp) ----
  /// Kinematic switches and requested moves from the game.
  void takeBodyRequests();
  /// Hands the game's velocities, forces and settings to Bullet.
  void prepareBodies(float step);
  /// Moves the objects of dynamic bodies to where Bullet put them.
  void writeBackBodies();
  std::vector<Touch> findTouches();
  void deliverEvents();
  Vec3 velocityOf(const Collider& c) const;
  void deliverCollision(const Touch& touch);
};

}  // namespace detail
}  // namespace rl
