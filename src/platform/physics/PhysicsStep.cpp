/*
 * Runs one physics step and tells components what touched. Game-side edits are pulled into Bullet
 * first, joints and bodies are prepared, the world is simulated, and poses and speeds are copied
 * back before joint and contact callbacks run. Contact events come from comparing the touches
 * found after this step with the list kept in `touches` from the step before. Callbacks come last
 * because they may change or destroy what the earlier stages work on.
 */
#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace rl {

void Physics::onPhysicsStep(Engine&, float step) {
  // Written as a negation so that a NaN step is refused along with zero and negative ones.
  if (!(step > 0)) {
    return;
  }
  detail::PhysicsWorld& w = *world_;
  // Game-side changes since the last step: kinematic switches, moves, moved transforms.
  w.takeBodyRequests();
  // Carries the targets that takeBodyRequests has just written to transforms on to the Bullet
  // objects, before joints and bodies are prepared.
  w.syncMoved();
  // Joints are connected again only when something they hang on changed.
  if (w.jointsChanged || w.jointTargetChanged()) {
    w.jointsChanged = false;
    w.connectJoints(true);
  }
  // Simulate.
  w.prepareBodies(step);
  w.prepareJoints(step);
  // With zero substeps Bullet advances once by exactly `step` and does no interpolation of its
  // own.
  w.world.stepSimulation(step, 0);
  const std::vector<Ref<Joint>> broken = w.breakJoints();
  w.writeBackBodies();
  // Colliders below the bodies have moved with them.
  w.syncMoved();
  // Joints pulled apart hear it once the bodies stand where the step left them.
  for (const Ref<Joint>& ref : broken) {
    // Looked up again for each joint, since an earlier onBreak may have destroyed a later one.
    if (Joint* joint = ref.get(); joint != nullptr && joint->onBreak) {
      joint->onBreak(*joint);
    }
  }
  // Tell the components.
  w.deliverEvents();
}

namespace detail {

namespace {

/// The objects that hear about a collider's contacts: its own and its body's.
std::vector<SceneObject*> receiversOf(Collider& collider) {
  std::vector<SceneObject*> out{&collider.object()};
  if (RigidBody* body = collider.attachedRigidbody();
      body != nullptr && &body->object() != out.front()) {
    out.push_back(&body->object());
  }
  return out;
}

// Copies the component list into references before calling anything, because a handler may add or
// remove components. One that an earlier handler destroyed or switched off is skipped.
template <class F>
void tellComponents(Collider& collider, F&& call) {
  for (SceneObject* object : receiversOf(collider)) {
    std::vector<Ref<Component>> components;
    for (const auto& c : object->allComponents()) {
      components.emplace_back(c.get());
    }
    for (auto& ref : components) {
      if (Component* c = ref.get(); c != nullptr && c->isActiveAndEnabled()) {
        call(*c);
      }
    }
  }
}

// The first three values index kTriggerHooks, so the two must keep the same order. CollisionEnter
// has no entry there and has to be handled before the lookup.
enum class Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

/// The component hook of each trigger event, in the order of Kind.
using TriggerHook = void (Component::*)(Collider&);
constexpr TriggerHook kTriggerHooks[] = {&Component::onTriggerEnter, &Component::onTriggerStay,
                                         &Component::onTriggerExit};

}  // namespace

// Walks a copy because rebuildAround can insert into or erase from `bodies`. Targets are cleared
// once written, so a request counts for one step.
void PhysicsWorld::takeBodyRequests() {
  const std::vector<RigidBody*> snapshot = bodies;
  for (RigidBody* rb : snapshot) {
    // The game can flip isKinematic at any time, so it is compared with the value at the last
    // rebuild. A kinematic body has no Bullet body of its own, only followers, hence the rebuild.
    if (rb->isKinematic != rb->builtKinematic_) {
      rebuildAround(rb->object());
    }
    if (rb->hasMoveTarget_) {
      rb->transform().setPosition(rb->moveTarget_);
    }
    if (rb->hasRotateTarget_) {
      rb->transform().setRotation(rb->rotateTarget_);
    }
    rb->hasMoveTarget_ = rb->hasRotateTarget_ = false;
  }
}

// Pushes the game-facing fields of each RigidBody into its Bullet body, then works out the speed
// of followers from how far they moved. Kinematic bodies have no proxy_ and drop out of the first
// loop.
void PhysicsWorld::prepareBodies(float step) {
  for (RigidBody* rb : bodies) {
    ColliderProxy* p = rb->proxy_;
    if (p == nullptr) {
      continue;
    }
    auto* body = static_cast<btRigidBody*>(p->object.get());
    if (rb->mass > 0 && rb->mass != body->getMass()) {
      body->setMassProps(rb->mass, bodyInertia(*p, *rb, rb->mass));
      // setMassProps stores only the local inertia; the world-space tensor must be worked out from
      // it again.
      body->updateInertiaTensor();
    }
    // Compared before drag changes the values, or drag alone would make a drifting body look
    // pushed and keep it awake.
    const bool speedSet =
        rb->velocity != rb->writtenVelocity_ || rb->angularVelocity != rb->writtenSpin_;
    // Floored so that strong drag stops a body instead of reversing it: drag 2 at step 0.02 keeps
    // 0.96 of the speed, drag 60 gives 1 - 1.2 and so 0.
    rb->velocity *= std::max(0.0f, 1.0f - rb->drag * step);
    rb->angularVelocity *= std::max(0.0f, 1.0f - rb->angularDrag * step);
    if (rb->freezeRotation) {
      rb->angularVelocity = Vec3(0);
    }
    // Zeroing the spin above is not enough, as contacts could start a new one during the step.
    body->setAngularFactor(rb->freezeRotation ? 0.0f : 1.0f);
    body->setFriction(std::max(0.0f, rb->friction));
    const btVector3 pull = rb->useGravity ? toBt(gravity) : btVector3(0, 0, 0);
    // Read before setGravity overwrites it, so that a change of gravity wakes a resting body.
    const bool pullChanged = body->getGravity() != pull;
    body->setGravity(pull);
    body->setLinearVelocity(toBt(rb->velocity));
    body->setAngularVelocity(toBt(rb->angularVelocity));
    body->applyCentralForce(toBt(rb->pendingForce_));
    body->applyTorque(toBt(rb->pendingTorque_));
    // A resting body sleeps; anything the game does to it wakes it.
    const bool pushed =
        pullChanged || speedSet || rb->pendingForce_ != Vec3(0) || rb->pendingTorque_ != Vec3(0);
    if (pushed) {
      body->activate(true);
    }
    rb->pendingForce_ = rb->pendingTorque_ = Vec3(0);
    // Kept for velocityOf, because the solver will have changed the speed by the time collisions
    // are reported.
    p->stepVelocity = rb->velocity;
  }
  for (auto& p : proxies) {
    // What remains are followers of a body: colliders of kinematic bodies and triggers under
    // either kind.
    if (p->dynamicBody != nullptr || p->attached == nullptr) {
      continue;
    }
    const Vec3 now = p->owner->transform().position();
    // A follower that moved 0.1 in a step of 0.02 gets a speed of 5.
    p->stepVelocity = step > 0 ? (now - p->lastPosition) / step : Vec3(0);
    p->lastPosition = now;
  }
}

// Relies on `bodies` listing a parent before the bodies below it, because moving a parent's
// transform carries its children along until their own poses are written.
void PhysicsWorld::writeBackBodies() {
  for (RigidBody* rb : bodies) {
    ColliderProxy* p = rb->proxy_;
    if (p == nullptr) {
      continue;
    }
    auto* body = static_cast<btRigidBody*>(p->object.get());
    const btTransform& pose = body->getWorldTransform();
    rb->transform().setPositionAndRotation(toVec(pose.getOrigin()), toQuat(pose.getRotation()));
    // Without this the next syncMoved would take the write for a move by the game, place the body
    // again and wake it.
    p->stamp = rb->transform().worldStamp();
    rb->velocity = toVec(body->getLinearVelocity());
    rb->angularVelocity = toVec(body->getAngularVelocity());
    const float spin = glm::length(rb->angularVelocity);
    // Scales the spin and keeps its axis: 14 with a limit of 7 is halved. Bullet receives the
    // capped value in the next prepareBodies.
    if (spin > rb->maxAngularVelocity && spin > 0) {
      rb->angularVelocity *= rb->maxAngularVelocity / spin;
    }
    rb->writtenVelocity_ = rb->velocity;
    rb->writtenSpin_ = rb->angularVelocity;
  }
}

// ---- contact events ----

std::vector<Touch> PhysicsWorld::findTouches() {
  std::vector<Touch> found;
  // Maps a pair to its place in `found`. One manifold can hold points of several collider pairs
  // when a body has many parts, yet a pair gets a single Touch.
  std::map<ColliderPair, size_t> at;
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const ColliderProxy* pa = proxyOf(m->getBody0());
    const ColliderProxy* pb = proxyOf(m->getBody1());
    if (pa == nullptr || pb == nullptr || pa->colliders.empty() || pb->colliders.empty()) {
      continue;
    }
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& point = m->getContactPoint(j);
      if (point.getDistance() > kTouching) {
        continue;
      }
      Collider* a = colliderOf(*pa, point.m_index0);
      Collider* b = colliderOf(*pb, point.m_index1);
      const ColliderPair key = orderedPair(a, b);
      auto [it, added] = at.try_emplace(key, found.size());
      if (added) {
        found.push_back(
            {Ref<Collider>(a), Ref<Collider>(b), key, a->isTrigger || b->isTrigger, {}});
      }
      Touch& touch = found[it->second];
      // Normals are kept as seen from touch.a, so a manifold that lists the pair the other way
      // round has its normal flipped.
      const bool sameOrder = touch.a.get() == a;
      const Vec3 normalOnB = toVec(point.m_normalWorldOnB);
      touch.contactsOnA.push_back(
          {(toVec(point.getPositionWorldOnA()) + toVec(point.getPositionWorldOnB())) * 0.5f,
           sameOrder ? normalOnB : -normalOnB, point.getDistance()});
    }
  }
  return found;
}

// A trigger pair enters, stays or exits; a solid pair is reported only when new. With trigger
// pairs AB and CD before and AB and EF now, AB stays, EF enters and CD exits.
void PhysicsWorld::deliverEvents() {
  std::vector<Touch> now = findTouches();
  std::set<ColliderPair> before;
  for (const Touch& t : touches) {
    before.insert(t.key);
  }
  std::set<ColliderPair> still;
  for (const Touch& t : now) {
    still.insert(t.key);
  }

  struct Event {
    Kind kind;
    Touch touch;
  };
  std::vector<Event> events;
  for (const Touch& t : now) {
    const bool fresh = !before.contains(t.key);
    if (t.trigger) {
      events.push_back({fresh ? Kind::TriggerEnter : Kind::TriggerStay, t});
    } else if (fresh) {
      events.push_back({Kind::CollisionEnter, t});
    }
  }
  for (const Touch& t : touches) {
    if (t.trigger && !still.contains(t.key)) {
      events.push_back({Kind::TriggerExit, t});
    }
  }
  // Stored before handlers run, so a forgetContacts call from one of them edits the list that the
  // next step compares with.
  touches = std::move(now);

  // Handlers may move, switch off or destroy anything; each event checks its colliders.
  for (Event& e : events) {
    Collider* a = e.touch.a.get();
    Collider* b = e.touch.b.get();
    if (a == nullptr || b == nullptr) {
      continue;
    }
    if (e.kind == Kind::CollisionEnter) {
      deliverCollision(e.touch);
      continue;
    }
    const TriggerHook hook = kTriggerHooks[static_cast<size_t>(e.kind)];
    tellComponents(*a, [&](Component& c) { (c.*hook)(*b); });
    if ((a = e.touch.a.get()) != nullptr) {
      tellComponents(*b, [&](Component& c) { (c.*hook)(*a); });
    }
  }
}

Vec3 PhysicsWorld::velocityOf(const Collider& c) const {
  const ColliderProxy* p = c.proxy_;
  return p != nullptr ? p->stepVelocity : Vec3(0);
}

// Builds both views before telling anyone, because handlers on the first side may destroy a
// collider. The second view is mirrored: if a moves at 3 along x and b rests, a hears 3 and b
// hears -3.
void PhysicsWorld::deliverCollision(const Touch& touch) {
  Collider* a = touch.a.get();
  Collider* b = touch.b.get();
  Collision onA;
  onA.collider = b;
  onA.rigidbody = b->attachedRigidbody();
  onA.thisCollider = a;
  onA.contacts = touch.contactsOnA;
  onA.relativeVelocity = velocityOf(*a) - velocityOf(*b);
  Collision onB;
  onB.collider = a;
  onB.rigidbody = a->attachedRigidbody();
  onB.thisCollider = b;
  onB.contacts = touch.contactsOnA;
  for (ContactPoint& p : onB.contacts) {
    p.normal = -p.normal;
  }
  onB.relativeVelocity = -onA.relativeVelocity;
  tellComponents(*a, [&](Component& c) { c.onCollisionEnter(onA); });
  if (touch.a.get() != nullptr && touch.b.get() != nullptr) {
    tellComponents(*b, [&](Component& c) { c.onCollisionEnter(onB); });
  }
}

}  // namespace detail
}  // namespace rl
