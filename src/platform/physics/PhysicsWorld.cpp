/*
 * Keeps a Bullet world in step with the scene's colliders and bodies. A ColliderProxy stands for
 * one Bullet object: either a dynamic body with a compound of its solid colliders, or a follower
 * that takes its pose from a single collider's transform. Structural changes go through
 * rebuildAround, which picks the affected objects and has rebuildObject take down their proxies
 * and build new ones. Plain moves go through syncMoved, which compares transform stamps and shifts
 * poses. Proxies, colliders and RigidBodies point at one another, and removeProxy, addFollower and
 * addBody keep those links matched.
 */
#include "platform/physics/detail/PhysicsWorld.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/RigidBody.h"

namespace rl::detail {

namespace {

constexpr int kStaticGroup = 1;  // level geometry: only meets body-side objects
constexpr int kBodyGroup = 2;    // anything that belongs to a RigidBody
constexpr int kAllGroups = kStaticGroup | kBodyGroup;
constexpr float kFriction = 0.6f;

// Starts at the parent, so a body on `object` itself is not found. Unlike dynamicBodyObject it
// also returns a kinematic body.
RigidBody* bodyAbove(SceneObject& object) {
  for (SceneObject* o = object.parent(); o != nullptr; o = o->parent()) {
    if (RigidBody* body = o->component<RigidBody>(); body != nullptr && body->inWorld()) {
      return body;
    }
  }
  return nullptr;
}

/// The object whose dynamic body carries colliders on `object`: the nearest object at
/// or above it with a body in the world, when that body is not kinematic.
SceneObject* dynamicBodyObject(SceneObject& object) {
  for (SceneObject* o = &object; o != nullptr; o = o->parent()) {
    if (RigidBody* body = o->component<RigidBody>(); body != nullptr && body->inWorld()) {
      // The nearest body decides: a kinematic one ends the search even if a dynamic body sits
      // higher up.
      return body->isKinematic ? nullptr : o;
    }
  }
  return nullptr;
}

/// Colliders on `root` and below it, not going into objects with a body of their own.
void collectBodyColliders(SceneObject& root, std::vector<Collider*>& out) {
  // Colliders outside the world are gathered too, since rebuildObject still has to remove their
  // old proxies before it filters them out.
  for (Collider* c : root.components<Collider>()) {
    out.push_back(c);
  }
  for (Transform* child : root.transform().children()) {
    SceneObject& o = child->object();
    RigidBody* body = o.component<RigidBody>();
    // A body that is not in the world does not cut off its colliders; they join the body above.
    if (body == nullptr || !body->inWorld()) {
      collectBodyColliders(o, out);
    }
  }
}

/// True when `object` is somewhere under `above`.
bool isBelow(const SceneObject& object, const SceneObject& above) {
  for (const SceneObject* o = object.parent(); o != nullptr; o = o->parent()) {
    if (o == &above) {
      return true;
    }
  }
  return false;
}

/// Where a collider sits in its body's frame.
btTransform partPose(const Transform& body, const Collider& c, const Vec3& scale) {
  // Scale affects only the centre offset, as the shape itself is built at its scale. With no
  // rotation, a body at x = 10 and a part at x = 12 with centre 0.5 and scale 2 give 13 in the
  // world and 3 in the body's frame.
  const Transform& t = c.transform();
  const Quat toBody = glm::inverse(body.rotation());
  const Vec3 at = t.position() + t.rotation() * (c.center * scale);
  return btTransform(toBt(toBody * t.rotation()), toBt(toBody * (at - body.position())));
}

}  // namespace

// Bullet's own test comes first and turns down pairs in which both objects are inactive. Both
// proxies are dereferenced, so an object that reaches this point must have come through addProxy.
bool PhysicsWorld::Dispatcher::needsCollision(const btCollisionObject* a,
                                              const btCollisionObject* b) {
  return btCollisionDispatcher::needsCollision(a, b) &&
         world_.pairAllowed(*proxyOf(a), *proxyOf(b));
}

PhysicsWorld::PhysicsWorld() {
  std::fill(std::begin(layerMatrix), std::end(layerMatrix), kAllLayers);
  world.setGravity(toBt(gravity));
  // Bullet then refreshes the bounds of active objects only. Sleeping and static ones depend on
  // the updateSingleAabb calls in place and followParts.
  world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
  // Joints go before the bodies they hold, and link_ is cleared so that no Joint points at a link
  // freed here.
  for (auto& link : joints) {
    loosen(*link);
    link->joint->link_ = nullptr;
  }
  joints.clear();
  while (!proxies.empty()) {
    removeProxy(*proxies.back());
  }
}

// ---- switches ----

bool PhysicsWorld::pairAllowed(const ColliderProxy& p, const ColliderProxy& q) const {
  if (p.attached != nullptr && p.attached == q.attached) {
    return false;  // parts of one body
  }
  if (!jointedPairs.empty() && p.attached != nullptr && q.attached != nullptr) {
    const RigidBody* a = p.attached;
    const RigidBody* b = q.attached;
    // Looked up with the lower address first, so the order of the arguments does not matter.
    if (jointedPairs.contains(a < b ? std::pair{a, b} : std::pair{b, a})) {
      return false;  // limbs joined without collision
    }
  }
  // Two objects that are not simulated cannot push each other, so such a pair matters only when a
  // trigger is involved.
  if (p.dynamicBody == nullptr && q.dynamicBody == nullptr && !p.trigger && !q.trigger) {
    return false;
  }
  // Only the row of p's layer is read, so layerMatrix has to be symmetric for the answer not to
  // depend on argument order.
  if (((layerMatrix[layerOf(p)] >> layerOf(q)) & 1u) == 0) {
    return false;
  }
  // Comes last because it compares colliders one by one. A single ignored pair turns down the
  // whole pair of objects, including the other parts of a compound.
  if (!ignoredPairs.empty()) {
    for (const Collider* a : p.colliders) {
      for (const Collider* b : q.colliders) {
        if (ignoredPairs.contains(orderedPair(a, b))) {
          return false;
        }
      }
    }
  }
  return true;
}

// Drops the cached collision data of the pairs but keeps the pairs themselves, so the next step
// filters them afresh. Otherwise a pair that is no longer allowed would keep its old manifold and
// findTouches could go on reporting it.
void PhysicsWorld::refilterAll() {
  btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
  for (auto& p : proxies) {
    if (p->object->getBroadphaseHandle() != nullptr) {
      cache->cleanProxyFromPairs(p->object->getBroadphaseHandle(), &dispatcher);
    }
  }
}

// For a collider inside a dynamic body this cleans the pairs of the whole body, since its parts
// share one proxy.
void PhysicsWorld::refilter(const Collider& c) {
  if (c.proxy_ == nullptr || c.proxy_->object->getBroadphaseHandle() == nullptr) {
    return;
  }
  broadphase.getOverlappingPairCache()->cleanProxyFromPairs(c.proxy_->object->getBroadphaseHandle(),
                                                            &dispatcher);
}

// ---- building ----

void PhysicsWorld::wakeTouching(const btCollisionObject* object) {
  // A body asleep against something that moves or disappears would otherwise hang where it was.
  // activate() without its force argument leaves static and kinematic objects as they are.
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (m->getBody0() == object) {
      const_cast<btCollisionObject*>(m->getBody1())->activate();
    } else if (m->getBody1() == object) {
      const_cast<btCollisionObject*>(m->getBody0())->activate();
    }
  }
}

// Joints are released and neighbours woken while the object is still in the world, because
// removing it also drops the manifolds that wakeTouching reads. `p` is destroyed before this
// returns, so callers must not use the reference afterwards.
void PhysicsWorld::removeProxy(ColliderProxy& p) {
  jointsChanged = true;
  if (p.dynamicBody != nullptr) {
    releaseJointsOf(static_cast<const btRigidBody*>(p.object.get()));
  }
  wakeTouching(p.object.get());
  world.removeCollisionObject(p.object.get());
  for (Collider* c : p.colliders) {
    c->proxy_ = nullptr;
  }
  if (p.dynamicBody != nullptr) {
    p.dynamicBody->proxy_ = nullptr;
  }
  // Copied first, because filling the slot frees `p`. The last proxy takes the free place:
  // removing index 1 of 5 moves the one at index 4 to 1, so the order of `proxies` is not kept.
  const size_t i = p.index;
  if (i != proxies.size() - 1) {
    proxies[i] = std::move(proxies.back());
    proxies[i]->index = i;
  }
  proxies.pop_back();
}

// Bullet keeps a raw pointer to the proxy. It stays good while the array grows or is reordered,
// because the array holds only the owning pointers.
ColliderProxy& PhysicsWorld::addProxy(std::unique_ptr<ColliderProxy> p) {
  p->index = proxies.size();
  p->object->setUserPointer(p.get());
  p->object->setFriction(kFriction);
  proxies.push_back(std::move(p));
  ++addedSinceBalance;
  return *proxies.back();
}

// Called from syncMoved, so a large load costs one optimize instead of one per object. Smaller
// batches add up: 40 adds followed by 30 more reach 70 and set it off.
void PhysicsWorld::balanceTreesAfterBigAdds() {
  constexpr int kBigBatch = 64;
  if (addedSinceBalance < kBigBatch) {
    return;
  }
  addedSinceBalance = 0;
  broadphase.optimize();
}

// Removes the old proxies before building, as a collider has room for only one. Solid colliders of
// a dynamic body end up in one compound, and the others become followers.
void PhysicsWorld::rebuildObject(SceneObject& object) {
  jointsChanged = true;
  RigidBody* rb = object.component<RigidBody>();
  RigidBody* own = rb != nullptr && rb->inWorld() ? rb : nullptr;
  const bool dynamic = own != nullptr && !own->isKinematic;
  std::vector<Collider*> colliders;
  // A dynamic body gathers from its whole subtree. Otherwise only the object's own colliders are
  // handled, and rebuildAround lists the objects below as targets of their own.
  if (dynamic) {
    collectBodyColliders(object, colliders);
  } else {
    colliders = object.components<Collider>();
  }

  // Take down what they had.
  if (rb != nullptr && rb->proxy_ != nullptr) {
    // Clears proxy_ on the colliders the body carried, including ones no longer gathered, so the
    // loop below does not remove the same proxy twice.
    removeProxy(*rb->proxy_);
  }
  for (Collider* c : colliders) {
    if (c->proxy_ != nullptr) {
      removeProxy(*c->proxy_);
    }
  }
  if (rb != nullptr) {
    auto at = std::find(bodies.begin(), bodies.end(), rb);
    if (rb->inWorld() && at == bodies.end()) {
      // Bodies above come before the bodies below them (a ragdoll's bones): writing a
      // parent's pose back after its child's would carry the child off its own pose.
      bodies.insert(std::find_if(bodies.begin(), bodies.end(),
                                 [&](RigidBody* b) { return isBelow(b->object(), object); }),
                    rb);
    }
    // The insert above invalidates `at`, but it needs inWorld() to be true and this branch needs
    // it false, so only one of them can run.
    if (!rb->inWorld() && at != bodies.end()) {
      bodies.erase(at);
    }
    // takeBodyRequests compares with this; left stale, it would cause a rebuild on each step.
    rb->builtKinematic_ = rb->isKinematic;
  }

  // Build them again from the colliders that are in the world now.
  RigidBody* attached = own != nullptr ? own : bodyAbove(object);
  std::vector<Collider*> parts;
  for (Collider* c : colliders) {
    if (!c->inWorld()) {
      continue;
    }
    // A trigger cannot join the compound, because Bullet's no-response flag applies to a whole
    // object and would make the solid parts pass through things too.
    if (dynamic && !c->isTrigger) {
      parts.push_back(c);
    } else {
      addFollower(*c, attached);
    }
  }
  if (dynamic) {
    addBody(*own, parts);
  }
}

void PhysicsWorld::rebuildAround(SceneObject& object) {
  // What to rebuild: the dynamic body that carries this object's colliders (or the object
  // itself), the body above it that may have carried them until now, and, when the
  // object has a body, the objects below that move with it.
  std::vector<SceneObject*> targets;
  // Dropping duplicates matters because many colliders can share one carrier, which should be
  // rebuilt once.
  auto addTarget = [&](SceneObject* o) {
    if (o != nullptr && std::find(targets.begin(), targets.end(), o) == targets.end()) {
      targets.push_back(o);
    }
  };
  auto carrierOf = [](SceneObject& o) {
    SceneObject* body = dynamicBodyObject(o);
    return body != nullptr ? body : &o;
  };
  addTarget(carrierOf(object));
  if (SceneObject* parent = object.parent()) {
    addTarget(dynamicBodyObject(*parent));
  }
  if (object.component<RigidBody>() != nullptr) {
    std::vector<Transform*> below(object.transform().children().begin(),
                                  object.transform().children().end());
    // `below` grows while it is walked, so it is indexed: push_back may move its storage and would
    // break an iterator.
    for (size_t i = 0; i < below.size(); ++i) {
      SceneObject& o = below[i]->object();
      if (o.component<Collider>() != nullptr) {
        addTarget(carrierOf(o));
      }
      for (Transform* c : below[i]->children()) {
        below.push_back(c);
      }
    }
  }
  for (SceneObject* o : targets) {
    rebuildObject(*o);
  }
  // removeProxy released the joints of the rebuilt bodies, so they are connected again here.
  if (!joints.empty()) {
    connectJoints();
  }
}

// Builds a Bullet object for a single collider, which is placed by its transform and not
// simulated. When makeShape gives nothing, no proxy is made and c.proxy_ stays null.
void PhysicsWorld::addFollower(Collider& c, RigidBody* attached) {
  const Transform& t = c.transform();
  auto p = std::make_unique<ColliderProxy>();
  p->scale = t.lossyScale();
  p->shape = c.makeShape(p->scale, false);
  if (!p->shape) {
    return;
  }
  p->owner = &c.object();
  p->transform = &t;
  p->colliders = {&c};
  p->attached = attached;
  p->trigger = c.isTrigger;
  p->object = std::make_unique<btCollisionObject>();
  p->object->setCollisionShape(p->shape.get());
  int flags = 0;
  if (c.isTrigger) {
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  }
  if (attached != nullptr) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    // Bullet skips pairs in which both objects are inactive, so a follower that fell asleep would
    // miss contacts with sleeping bodies.
    p->object->setActivationState(DISABLE_DEACTIVATION);
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    p->object->setActivationState(ISLAND_SLEEPING);
  }
  p->object->setCollisionFlags(flags);
  ColliderProxy& proxy = addProxy(std::move(p));
  // Placed before it enters the world, so that its first bounds are already in the right spot.
  place(proxy);
  // Starts the speed measurement here; otherwise the first prepareBodies would see a jump from an
  // unrelated position.
  proxy.lastPosition = t.position();
  world.addCollisionObject(proxy.object.get(), attached != nullptr ? kBodyGroup : kStaticGroup,
                           attached != nullptr ? kAllGroups : kBodyGroup);
  c.proxy_ = &proxy;
}

// The compound's children, parts, colliders, partStamps and partScales are filled together, so one
// index fits them all, and followParts depends on that. A collider without a shape is skipped
// before anything is added.
void PhysicsWorld::addBody(RigidBody& rb, const std::vector<Collider*>& solids) {
  const Transform& t = rb.transform();
  auto p = std::make_unique<ColliderProxy>();
  p->scale = t.lossyScale();
  p->owner = &rb.object();
  p->transform = &t;
  p->dynamicBody = &rb;
  p->attached = &rb;
  auto compound = std::make_unique<btCompoundShape>();
  for (Collider* c : solids) {
    const Transform& ct = c->transform();
    const Vec3 scale = ct.lossyScale();
    std::unique_ptr<btCollisionShape> shape = c->makeShape(scale, true);
    if (!shape) {
      continue;
    }
    compound->addChildShape(partPose(t, *c, scale), shape.get());
    p->parts.push_back(std::move(shape));
    p->colliders.push_back(c);
    p->partStamps.push_back(ct.worldStamp());
    p->partScales.push_back(scale);
  }
  float mass = rb.mass;
  // The negation catches NaN as well. Zero cannot be passed on, since Bullet takes a body of zero
  // mass for a static one.
  if (!(mass > 0)) {
    Log::warning("RigidBody on {}: mass {} is not positive; using 0.001", rb.object().path(), mass);
    mass = 0.001f;
  }
  // A body without usable colliders still needs a shape. It gets the empty one and a collision
  // mask of 0, so it can move but meets nothing.
  btCollisionShape* shape = &emptyShape;
  if (!p->parts.empty()) {
    p->shape = std::move(compound);
    shape = p->shape.get();
  }
  const btVector3 inertia = bodyInertia(*p, rb, mass);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
  info.m_friction = kFriction;
  p->object = std::make_unique<btRigidBody>(info);
  ColliderProxy& proxy = addProxy(std::move(p));
  place(proxy);
  world.addRigidBody(static_cast<btRigidBody*>(proxy.object.get()), kBodyGroup,
                     proxy.colliders.empty() ? 0 : kAllGroups);
  for (Collider* c : proxy.colliders) {
    c->proxy_ = &proxy;
  }
  rb.proxy_ = &proxy;
}

btVector3 PhysicsWorld::bodyInertia(const ColliderProxy& p, RigidBody& rb, float mass) const {
  // A body without parts spins like a half-metre ball.
  btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);
  if (!p.parts.empty()) {
    p.shape->calculateLocalInertia(mass, inertia);
  }
  for (int i = 0; i < 3; ++i) {
    rb.inverseInertia_[i] = inertia[i] > 0 ? 1.0f / inertia[i] : 0.0f;
  }
  return inertia;
}

// ---- keeping poses in step ----

bool PhysicsWorld::followParts(ColliderProxy& p) {
  // Shifts compound children whose colliders moved within the body. A changed scale returns false,
  // because scale is built into the shapes; the caller then queues a rebuild, which replaces the
  // compound even if some parts were already updated.
  auto* compound = static_cast<btCompoundShape*>(p.shape.get());
  bool moved = false;
  for (size_t i = 0; i < p.colliders.size(); ++i) {
    const Transform& ct = p.colliders[i]->transform();
    const uint64_t stamp = ct.worldStamp();
    if (stamp == p.partStamps[i]) {
      continue;
    }
    const Vec3 scale = ct.lossyScale();
    if (scale != p.partScales[i]) {
      return false;
    }
    p.partStamps[i] = stamp;
    const btTransform pose = partPose(*p.transform, *p.colliders[i], scale);
    // Moving the whole body changes the stamps of its parts but may leave their poses in its frame
    // alone, so the compound is touched only on a real difference.
    if (!(pose == compound->getChildTransform(static_cast<int>(i)))) {
      // The false puts off the bounds, which are worked out once after the loop.
      compound->updateChildTransform(static_cast<int>(i), pose, false);
      moved = true;
    }
  }
  if (moved) {
    compound->recalculateLocalAabb();
    world.updateSingleAabb(p.object.get());
  }
  return true;
}

// A dynamic body sits at its transform, since the collider centres are already in the child poses.
// A follower has its one collider's centre added here.
void PhysicsWorld::place(ColliderProxy& p) {
  const Transform& t = p.owner->transform();
  const Quat rotation = t.rotation();
  Vec3 origin = t.position();
  if (p.dynamicBody == nullptr) {
    origin += rotation * (p.colliders.front()->center * p.scale);
  }
  const btTransform pose(toBt(rotation), toBt(origin));
  p.object->setWorldTransform(pose);
  p.object->setInterpolationWorldTransform(pose);
  if (p.dynamicBody != nullptr) {
    p.object->activate(true);
  } else if (p.attached == nullptr) {
    wakeTouching(p.object.get());  // level geometry moved by the game
  }
  p.stamp = t.worldStamp();
  // Without a handle the object is not in the world yet, and adding it will work out its bounds.
  if (p.object->getBroadphaseHandle() != nullptr) {
    world.updateSingleAabb(p.object.get());
  }
}

// Climbs to the ancestor just below the root: in root, soldier, arm, hand, the group of the hand
// is the soldier. A root and its direct children are their own groups.
const Transform& PhysicsWorld::groupOf(const Transform& t) {
  const Transform* at = &t;
  while (at->parent() != nullptr && at->parent()->parent() != nullptr) {
    at = at->parent();
  }
  return *at;
}

// Checks go from cheap to costly: has anything moved, has the group moved, has this proxy moved.
// The comparisons with syncedStamp need stamps that only grow.
void PhysicsWorld::syncMoved() {
  balanceTreesAfterBigAdds();
  if (Transform::latestStamp() == syncedStamp) {
    return;
  }
  // Reparenting can put a transform into another group, so the cached groups are dropped and
  // looked up again below.
  if (groupsParentChanges != Transform::parentChanges()) {
    for (auto& p : proxies) {
      p->group = nullptr;
    }
    groupsParentChanges = Transform::parentChanges();
  }
  // Rebuilds wait until the loop is over, because they add and remove entries of `proxies`.
  std::vector<SceneObject*> rescaled;
  for (auto& p : proxies) {
    const Transform& t = *p->transform;
    if (p->group == nullptr) {
      p->group = &groupOf(t);
    }
    // A whole soldier, prop or wall that has not moved since the last look is passed over
    // without reading its parts.
    if (syncedStamp != UINT64_MAX && p->group->subtreeStamp() <= syncedStamp &&
        p->group->worldStamp() <= syncedStamp) {
      continue;
    }
    if (!p->partStamps.empty() && !followParts(*p)) {
      if (std::find(rescaled.begin(), rescaled.end(), p->owner) == rescaled.end()) {
        rescaled.push_back(p->owner);
      }
      continue;
    }
    if (t.worldStamp() == p->stamp) {
      continue;
    }
    if (t.lossyScale() != p->scale) {
      if (std::find(rescaled.begin(), rescaled.end(), p->owner) == rescaled.end()) {
        rescaled.push_back(p->owner);
      }
      continue;
    }
    place(*p);
  }
  for (SceneObject* o : rescaled) {
    rebuildAround(*o);
  }
  syncedStamp = Transform::latestStamp();
}

// ---- kept in step by the components ----

void PhysicsWorld::forgetContacts(const Collider& collider) {
  // A touch erased here sends no exit event, and if the pair still touches at the next step it
  // counts as new.
  std::erase_if(touches, [&](const Touch& t) {
    return t.key.first == &collider || t.key.second == &collider;
  });
}

// Pairs are matched by address, so an entry left behind could later apply to a different collider
// created at the same place in memory.
void PhysicsWorld::forgetCollider(const Collider& collider) {
  forgetContacts(collider);
  std::erase_if(ignoredPairs, [&](const ColliderPair& p) {
    return p.first == &collider || p.second == &collider;
  });
}

}  // namespace rl::detail
