#include "platform/physics/Physics.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"

namespace rl {

/// One object in the Bullet world: a single collider that follows its transform (level
/// geometry, triggers, colliders of kinematic bodies), or a dynamic body whose solid
/// colliders are the parts of one compound shape.
struct ColliderProxy {
  std::unique_ptr<btCollisionObject> object;
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> parts;  // children of a body's compound
  std::vector<Collider*> colliders;                      // the collider, or the body's parts
  std::vector<uint64_t> partStamps;                      // per part: world stamp when placed
  std::vector<Vec3> partScales;                          // per part: world scale when built
  SceneObject* owner = nullptr;
  const Transform* transform = nullptr;  // the owner's
  RigidBody* dynamicBody = nullptr;      // set when Bullet moves this object
  RigidBody* attached = nullptr;         // the body the colliders belong to, if any
  bool trigger = false;
  uint64_t stamp = 0;  // transform world stamp when last placed or written
  Vec3 scale{1};
  Vec3 lastPosition{0};  // at the previous step, for the speed of moved colliders
  Vec3 stepVelocity{0};  // at the start of the current step
  size_t index = 0;      // in World::proxies
};

namespace {

constexpr int kStaticGroup = 1;  // level geometry: only meets body-side objects
constexpr int kBodyGroup = 2;    // anything that belongs to a RigidBody
constexpr int kAllGroups = kStaticGroup | kBodyGroup;
constexpr float kLongestQuery = 100000.0f;  // metres; an "infinite" ray stops here
constexpr float kTouching = 0.001f;         // contact points closer than this count as touching
constexpr float kFriction = 0.6f;
constexpr Vec3 kEarthGravity{0, -9.81f, 0};

btVector3 toBt(const Vec3& v) {
  return {v.x, v.y, v.z};
}
btQuaternion toBt(const Quat& q) {
  return {q.x, q.y, q.z, q.w};
}
Vec3 toVec(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
Quat toQuat(const btQuaternion& q) {
  return Quat(q.w(), q.x(), q.y(), q.z());
}

ColliderProxy* proxyOf(const btCollisionObject* object) {
  return object != nullptr ? static_cast<ColliderProxy*>(object->getUserPointer()) : nullptr;
}

int layerOf(const ColliderProxy& p) {
  return std::clamp(p.owner->layer(), 0, 31);
}

/// The collider behind a part index reported by Bullet (a body's compound child).
Collider* colliderOf(const ColliderProxy& p, int part) {
  if (p.dynamicBody != nullptr && part >= 0 && part < static_cast<int>(p.colliders.size())) {
    return p.colliders[part];
  }
  return p.colliders.front();
}

bool acceptedByQuery(const btBroadphaseProxy* handle, uint32_t layerMask, QueryTriggers triggers) {
  const ColliderProxy* p = proxyOf(static_cast<const btCollisionObject*>(handle->m_clientObject));
  if (p == nullptr || p->colliders.empty()) {
    return false;
  }
  if (triggers == QueryTriggers::Ignore && p->trigger) {
    return false;
  }
  return ((layerMask >> layerOf(*p)) & 1u) != 0;
}

Vec3 safeDirection(const Vec3& direction) {
  const float length = glm::length(direction);
  return length > 1e-8f ? direction / length : Vec3(0);
}

float queryLength(float maxDistance) {
  return std::clamp(maxDistance, 0.0f, kLongestQuery);
}

/// Nearest hit of a ray among accepted objects.
struct ClosestRay : btCollisionWorld::RayResultCallback {
  uint32_t mask;
  QueryTriggers triggers;
  int part = -1;
  btVector3 normal{0, 0, 0};
  ClosestRay(uint32_t m, QueryTriggers t) : mask(m), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* handle) const override {
    return acceptedByQuery(handle, mask, triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    part = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
    normal = normalInWorldSpace
                 ? r.m_hitNormalLocal
                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

/// Where a ray segment (from `from`, fraction 0, to `from + span`, fraction 1) first enters
/// a lone box or ball, with the world normal there. Worked out directly, since these make
/// up most of a level and Bullet's general convex ray test is several times slower. A ray
/// that starts inside the shape does not hit it. `shapeHandled` false means the shape
/// needs Bullet's own test.
struct DirectRayHit {
  bool shapeHandled = false;
  bool hit = false;
  btScalar fraction = 0;
  btVector3 normal{0, 0, 0};
};

DirectRayHit rayAgainstBox(const btBoxShape& box, const btTransform& pose, const btVector3& from,
                           const btVector3& span) {
  DirectRayHit out{.shapeHandled = true};
  const btVector3 half = box.getHalfExtentsWithMargin();
  const btVector3 o = pose.invXform(from);
  const btVector3 d = pose.getBasis().transpose() * span;
  btScalar enter = -BT_LARGE_FLOAT;
  btScalar leave = BT_LARGE_FLOAT;
  int enterAxis = -1;
  btScalar enterSide = 0;
  for (int k = 0; k < 3; ++k) {
    if (std::abs(d[k]) < 1e-12f) {
      if (std::abs(o[k]) > half[k]) {
        return out;
      }
      continue;
    }
    btScalar t1 = (-half[k] - o[k]) / d[k];
    btScalar t2 = (half[k] - o[k]) / d[k];
    const btScalar side = d[k] > 0 ? -1 : 1;  // the face met first along this axis
    if (t1 > t2) {
      std::swap(t1, t2);
    }
    if (t1 > enter) {
      enter = t1;
      enterAxis = k;
      enterSide = side;
    }
    leave = std::min(leave, t2);
  }
  if (enterAxis < 0 || enter > leave || enter < 0 || enter > 1) {
    return out;
  }
  btVector3 local(0, 0, 0);
  local[enterAxis] = enterSide;
  out.hit = true;
  out.fraction = enter;
  out.normal = pose.getBasis() * local;
  return out;
}

DirectRayHit rayAgainstBall(const btSphereShape& ball, const btTransform& pose,
                            const btVector3& from, const btVector3& span) {
  DirectRayHit out{.shapeHandled = true};
  const btScalar radius = ball.getRadius();
  const btVector3 rel = from - pose.getOrigin();
  const btScalar a = span.length2();
  const btScalar b = rel.dot(span);
  const btScalar c = rel.length2() - radius * radius;
  const btScalar disc = b * b - a * c;
  if (c < 0 || disc < 0 || a <= 0) {
    return out;
  }
  const btScalar t = (-b - std::sqrt(disc)) / a;
  if (t < 0 || t > 1) {
    return out;
  }
  out.hit = true;
  out.fraction = t;
  out.normal = (rel + span * t) / radius;
  return out;
}

DirectRayHit rayAgainstSimpleShape(const btCollisionObject& object, const btVector3& from,
                                   const btVector3& span) {
  const btCollisionShape* shape = object.getCollisionShape();
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      return rayAgainstBox(*static_cast<const btBoxShape*>(shape), object.getWorldTransform(), from,
                           span);
    case SPHERE_SHAPE_PROXYTYPE:
      return rayAgainstBall(*static_cast<const btSphereShape*>(shape), object.getWorldTransform(),
                            from, span);
    default:
      return {};
  }
}

/// A ray set up for many bounding-box tests: per axis, which face of a box it meets first.
struct RaySlabs {
  btVector3 from;
  btVector3 inverse;  // 1 / direction, a huge number for an axis it does not move along
  bool backwards[3];  // moving toward the low side of this axis

  RaySlabs(const btVector3& origin, const btVector3& direction) : from(origin) {
    for (int k = 0; k < 3; ++k) {
      inverse[k] = direction[k] == 0 ? BT_LARGE_FLOAT : 1 / direction[k];
      backwards[k] = inverse[k] < 0;
    }
  }

  /// Distance at which the ray enters `box`, or a negative number when it misses it or
  /// enters only beyond `limit`. Branch-free: the walk makes several thousand of these.
  btScalar entry(const btDbvtVolume& box, btScalar limit) const {
    const btVector3& lo = box.Mins();
    const btVector3& hi = box.Maxs();
    btScalar enter = 0;
    btScalar leave = limit;
    for (int k = 0; k < 3; ++k) {
      const btScalar nearFace = backwards[k] ? hi[k] : lo[k];
      const btScalar farFace = backwards[k] ? lo[k] : hi[k];
      enter = std::max(enter, (nearFace - from[k]) * inverse[k]);
      leave = std::min(leave, (farFace - from[k]) * inverse[k]);
    }
    return enter <= leave ? enter : -1;
  }
};

/// Nearest hit of a ray through the broadphase trees. Nearer branches are opened first and
/// any branch beyond the best hit so far is skipped, so a short shot in a big level looks
/// at few objects. Boxes and balls are tested directly, anything else through Bullet's
/// single-object ray test into `nearest`.
void castNearest(btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to,
                 ClosestRay& nearest) {
  const btVector3 span = to - from;
  const btScalar length = span.length();
  const RaySlabs slabs(from, span / length);
  const btTransform rayFrom(btQuaternion::getIdentity(), from);
  const btTransform rayTo(btQuaternion::getIdentity(), to);
  struct Open {
    const btDbvtNode* node;
    btScalar enter;
  };
  // Kept between rays so a shot costs no allocation; queries run on the main thread only.
  static btAlignedObjectArray<Open> stack;
  stack.resize(0);
  for (const btDbvt& tree : broadphase.m_sets) {
    if (tree.m_root == nullptr) {
      continue;
    }
    const btScalar enter = slabs.entry(tree.m_root->volume, length);
    if (enter >= 0) {
      stack.push_back({tree.m_root, enter});
    }
  }
  while (stack.size() > 0) {
    const Open open = stack[stack.size() - 1];
    stack.pop_back();
    const btScalar best = nearest.m_closestHitFraction * length;
    if (open.enter > best) {
      continue;
    }
    if (open.node->isinternal()) {
      const btDbvtNode* a = open.node->childs[0];
      const btDbvtNode* b = open.node->childs[1];
      btScalar ta = slabs.entry(a->volume, best);
      btScalar tb = slabs.entry(b->volume, best);
      if (ta >= 0 && tb >= 0 && tb < ta) {
        std::swap(a, b);
        std::swap(ta, tb);
      }
      // The farther child goes on the stack first so the nearer one is opened next.
      if (tb >= 0) {
        stack.push_back({b, tb});
      }
      if (ta >= 0) {
        stack.push_back({a, ta});
      }
      continue;
    }
    auto* handle = static_cast<btBroadphaseProxy*>(open.node->data);
    if (!nearest.needsCollision(handle)) {
      continue;
    }
    auto* object = static_cast<btCollisionObject*>(handle->m_clientObject);
    const DirectRayHit direct = rayAgainstSimpleShape(*object, from, span);
    if (!direct.shapeHandled) {
      btCollisionWorld::rayTestSingle(rayFrom, rayTo, object, object->getCollisionShape(),
                                      object->getWorldTransform(), nearest);
    } else if (direct.hit && direct.fraction < nearest.m_closestHitFraction) {
      nearest.m_closestHitFraction = direct.fraction;
      nearest.m_collisionObject = object;
      nearest.part = -1;
      nearest.normal = direct.normal;
    }
  }
}

/// Every hit of a ray, several per object for meshes.
struct AllRays : btCollisionWorld::RayResultCallback {
  struct Hit {
    float fraction;
    const btCollisionObject* object;
    int part;
    btVector3 normal;
  };
  uint32_t mask;
  QueryTriggers triggers;
  std::vector<Hit> hits;
  AllRays(uint32_t m, QueryTriggers t) : mask(m), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* handle) const override {
    return acceptedByQuery(handle, mask, triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    m_collisionObject = r.m_collisionObject;
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_collisionObject->getWorldTransform().getBasis() *
                                                 r.m_hitNormalLocal;
    hits.push_back({r.m_hitFraction, r.m_collisionObject,
                    r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1, n});
    return m_closestHitFraction;  // keep looking along the whole ray
  }
};

/// Nearest hit of a swept shape.
struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
  uint32_t mask;
  QueryTriggers triggers;
  const btCollisionObject* object = nullptr;
  int part = -1;
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 0, 0};
  ClosestSweep(uint32_t m, QueryTriggers t) : mask(m), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* handle) const override {
    return acceptedByQuery(handle, mask, triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                           bool normalInWorldSpace) override {
    m_closestHitFraction = r.m_hitFraction;
    object = r.m_hitCollisionObject;
    part = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
    point = r.m_hitPointLocal;  // Bullet gives this one in world space
    normal = normalInWorldSpace
                 ? r.m_hitNormalLocal
                 : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

/// Colliders that a probe shape touches, each once.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  uint32_t mask;
  QueryTriggers triggers;
  const btCollisionObject* probe;
  std::vector<Collider*> found;
  OverlapCollector(uint32_t m, QueryTriggers t, const btCollisionObject* p)
      : mask(m), triggers(t), probe(p) {}
  bool needsCollision(btBroadphaseProxy* handle) const override {
    return acceptedByQuery(handle, mask, triggers);
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int,
                           int indexA, const btCollisionObjectWrapper* b, int,
                           int indexB) override {
    if (point.getDistance() > kTouching) {
      return 0;  // Bullet also reports near misses within its contact margin
    }
    const bool probeIsA = a->getCollisionObject() == probe;
    const ColliderProxy* p = proxyOf((probeIsA ? b : a)->getCollisionObject());
    if (p == nullptr || p->colliders.empty()) {
      return 0;
    }
    Collider* c = colliderOf(*p, probeIsA ? indexB : indexA);
    if (std::find(found.begin(), found.end(), c) == found.end()) {
      found.push_back(c);
    }
    return 0;
  }
};

/// The objects that hear about a collider's contacts: its own and its body's.
std::vector<SceneObject*> receiversOf(Collider& collider) {
  std::vector<SceneObject*> out{&collider.object()};
  if (RigidBody* body = collider.attachedRigidbody();
      body != nullptr && &body->object() != out.front()) {
    out.push_back(&body->object());
  }
  return out;
}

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

using ColliderPair = std::pair<const Collider*, const Collider*>;

ColliderPair orderedPair(const Collider* a, const Collider* b) {
  return a < b ? ColliderPair{a, b} : ColliderPair{b, a};
}

}  // namespace

// ---- the world -----------------------------------------------------------------------

struct Physics::World {
  /// Bullet asks it before every narrow-phase test: our layer and pair switches.
  class Dispatcher : public btCollisionDispatcher {
   public:
    Dispatcher(btCollisionConfiguration* config, World& world)
        : btCollisionDispatcher(config), world_(world) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
      return btCollisionDispatcher::needsCollision(a, b) &&
             world_.pairAllowed(*proxyOf(a), *proxyOf(b));
    }

   private:
    World& world_;
  };

  /// Two colliders touching at the end of a step.
  struct Touch {
    Ref<Collider> a, b;
    ColliderPair key;
    bool trigger = false;
    std::vector<ContactPoint> contactsOnA;  // normals out of b, toward a
  };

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
  // Colliders added since the broadphase trees were last rebuilt; a level that loads many
  // at once is queried much faster through balanced trees.
  int addedSinceBalance = 0;
  Vec3 gravity = kEarthGravity;

  World() {
    std::fill(std::begin(layerMatrix), std::end(layerMatrix), kAllLayers);
    world.setGravity(toBt(gravity));
    world.setForceUpdateAllAabbs(false);
  }

  ~World() {
    while (!proxies.empty()) {
      removeProxy(*proxies.back());
    }
  }

  bool pairAllowed(const ColliderProxy& p, const ColliderProxy& q) const {
    if (p.attached != nullptr && p.attached == q.attached) {
      return false;  // parts of one body
    }
    if (p.dynamicBody == nullptr && q.dynamicBody == nullptr && !p.trigger && !q.trigger) {
      return false;
    }
    if (((layerMatrix[layerOf(p)] >> layerOf(q)) & 1u) == 0) {
      return false;
    }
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

  // ---- building ----

  /// Wakes the sleeping bodies that touch `object`: what held them up may be gone.
  void wakeTouching(const btCollisionObject* object) {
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

  void removeProxy(ColliderProxy& p) {
    wakeTouching(p.object.get());
    world.removeCollisionObject(p.object.get());
    for (Collider* c : p.colliders) {
      c->proxy_ = nullptr;
    }
    if (p.dynamicBody != nullptr) {
      p.dynamicBody->proxy_ = nullptr;
    }
    const size_t i = p.index;
    if (i != proxies.size() - 1) {
      proxies[i] = std::move(proxies.back());
      proxies[i]->index = i;
    }
    proxies.pop_back();
  }

  ColliderProxy& addProxy(std::unique_ptr<ColliderProxy> p) {
    p->index = proxies.size();
    p->object->setUserPointer(p.get());
    p->object->setFriction(kFriction);
    proxies.push_back(std::move(p));
    ++addedSinceBalance;
    return *proxies.back();
  }

  /// Rebuilds the broadphase trees top-down once a batch of colliders has come in (a scene
  /// load, a wave of spawns); one-by-one insertion leaves them lopsided.
  void balanceTreesAfterBigAdds() {
    constexpr int kBigBatch = 64;
    if (addedSinceBalance < kBigBatch) {
      return;
    }
    addedSinceBalance = 0;
    broadphase.optimize();
  }

  static RigidBody* bodyAbove(SceneObject& object) {
    for (SceneObject* o = object.parent(); o != nullptr; o = o->parent()) {
      if (RigidBody* body = o->component<RigidBody>(); body != nullptr && body->inWorld()) {
        return body;
      }
    }
    return nullptr;
  }

  /// The object whose dynamic body carries colliders on `object`: the nearest object at
  /// or above it with a body in the world, when that body is not kinematic.
  static SceneObject* dynamicBodyObject(SceneObject& object) {
    for (SceneObject* o = &object; o != nullptr; o = o->parent()) {
      if (RigidBody* body = o->component<RigidBody>(); body != nullptr && body->inWorld()) {
        return body->isKinematic ? nullptr : o;
      }
    }
    return nullptr;
  }

  /// Colliders on `root` and below it, not going into objects with a body of their own.
  static void collectBodyColliders(SceneObject& root, std::vector<Collider*>& out) {
    for (Collider* c : root.components<Collider>()) {
      out.push_back(c);
    }
    for (Transform* child : root.transform().children()) {
      SceneObject& o = child->object();
      RigidBody* body = o.component<RigidBody>();
      if (body == nullptr || !body->inWorld()) {
        collectBodyColliders(o, out);
      }
    }
  }

  /// Rebuilds the physics objects of one object, or of a dynamic body's whole tree when
  /// `object` has one.
  void rebuildObject(SceneObject& object) {
    RigidBody* rb = object.component<RigidBody>();
    RigidBody* own = rb != nullptr && rb->inWorld() ? rb : nullptr;
    const bool dynamic = own != nullptr && !own->isKinematic;
    std::vector<Collider*> colliders;
    if (dynamic) {
      collectBodyColliders(object, colliders);
    } else {
      colliders = object.components<Collider>();
    }

    // Take down what they had.
    if (rb != nullptr && rb->proxy_ != nullptr) {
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
        bodies.push_back(rb);
      }
      if (!rb->inWorld() && at != bodies.end()) {
        bodies.erase(at);
      }
      rb->builtKinematic_ = rb->isKinematic;
    }

    // Build them again from the colliders that are in the world now.
    RigidBody* attached = own != nullptr ? own : bodyAbove(object);
    std::vector<Collider*> parts;
    for (Collider* c : colliders) {
      if (!c->inWorld()) {
        continue;
      }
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

  void rebuildAround(SceneObject& object) {
    // What to rebuild: the dynamic body that carries this object's colliders (or the object
    // itself), the body above it that may have carried them until now, and, when the
    // object has a body, the objects below that move with it.
    std::vector<SceneObject*> targets;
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
  }

  void addFollower(Collider& c, RigidBody* attached) {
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
      p->object->setActivationState(DISABLE_DEACTIVATION);
    } else {
      flags |= btCollisionObject::CF_STATIC_OBJECT;
      p->object->setActivationState(ISLAND_SLEEPING);
    }
    p->object->setCollisionFlags(flags);
    ColliderProxy& proxy = addProxy(std::move(p));
    place(proxy);
    proxy.lastPosition = t.position();
    world.addCollisionObject(proxy.object.get(), attached != nullptr ? kBodyGroup : kStaticGroup,
                             attached != nullptr ? kAllGroups : kBodyGroup);
    c.proxy_ = &proxy;
  }

  void addBody(RigidBody& rb, const std::vector<Collider*>& solids) {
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
    if (!(mass > 0)) {
      Log::warning("RigidBody on {}: mass {} is not positive; using 0.001", rb.object().path(),
                   mass);
      mass = 0.001f;
    }
    btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a half-metre ball
    btCollisionShape* shape = &emptyShape;
    if (!p->parts.empty()) {
      compound->calculateLocalInertia(mass, inertia);
      p->shape = std::move(compound);
      shape = p->shape.get();
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_friction = kFriction;
    auto body = std::make_unique<btRigidBody>(info);
    for (int i = 0; i < 3; ++i) {
      rb.inverseInertia_[i] = inertia[i] > 0 ? 1.0f / inertia[i] : 0.0f;
    }
    p->object = std::move(body);
    ColliderProxy& proxy = addProxy(std::move(p));
    place(proxy);
    world.addRigidBody(static_cast<btRigidBody*>(proxy.object.get()), kBodyGroup,
                       proxy.colliders.empty() ? 0 : kAllGroups);
    for (Collider* c : proxy.colliders) {
      c->proxy_ = &proxy;
    }
    rb.proxy_ = &proxy;
  }

  // ---- keeping poses in step ----

  /// Where a collider sits in its body's frame.
  static btTransform partPose(const Transform& body, const Collider& c, const Vec3& scale) {
    const Transform& t = c.transform();
    const Quat toBody = glm::inverse(body.rotation());
    const Vec3 at = t.position() + t.rotation() * (c.center * scale);
    return btTransform(toBt(toBody * t.rotation()), toBt(toBody * (at - body.position())));
  }

  /// Follows colliders that moved within their body (a turning turret, an animated
  /// limb). False when one changed scale and the body must be rebuilt.
  bool followParts(ColliderProxy& p) {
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
      if (!(pose == compound->getChildTransform(static_cast<int>(i)))) {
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

  /// Puts the Bullet object where its transform says.
  void place(ColliderProxy& p) {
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
    if (p.object->getBroadphaseHandle() != nullptr) {
      world.updateSingleAabb(p.object.get());
    }
  }

  /// Follows every transform that moved since the last look.
  void syncMoved() {
    balanceTreesAfterBigAdds();
    if (Transform::latestStamp() == syncedStamp) {
      return;
    }
    std::vector<SceneObject*> rescaled;
    for (auto& p : proxies) {
      const Transform& t = *p->transform;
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

  // ---- one step ----

  /// Kinematic switches and requested moves from the game.
  void takeBodyRequests() {
    const std::vector<RigidBody*> snapshot = bodies;
    for (RigidBody* rb : snapshot) {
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

  /// Hands the game's velocities, forces and settings to Bullet.
  void prepareBodies(float step) {
    for (RigidBody* rb : bodies) {
      ColliderProxy* p = rb->proxy_;
      if (p == nullptr) {
        continue;
      }
      auto* body = static_cast<btRigidBody*>(p->object.get());
      if (rb->mass > 0 && rb->mass != body->getMass()) {
        btVector3 inertia(0.1f * rb->mass, 0.1f * rb->mass, 0.1f * rb->mass);
        if (!p->parts.empty()) {
          body->getCollisionShape()->calculateLocalInertia(rb->mass, inertia);
        }
        body->setMassProps(rb->mass, inertia);
        body->updateInertiaTensor();
        for (int i = 0; i < 3; ++i) {
          rb->inverseInertia_[i] = inertia[i] > 0 ? 1.0f / inertia[i] : 0.0f;
        }
      }
      const bool speedSet =
          rb->velocity != rb->writtenVelocity_ || rb->angularVelocity != rb->writtenSpin_;
      rb->velocity *= std::max(0.0f, 1.0f - rb->drag * step);
      rb->angularVelocity *= std::max(0.0f, 1.0f - rb->angularDrag * step);
      if (rb->freezeRotation) {
        rb->angularVelocity = Vec3(0);
      }
      body->setAngularFactor(rb->freezeRotation ? 0.0f : 1.0f);
      const btVector3 pull = rb->useGravity ? toBt(gravity) : btVector3(0, 0, 0);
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
      p->stepVelocity = rb->velocity;
    }
    for (auto& p : proxies) {
      if (p->dynamicBody != nullptr || p->attached == nullptr) {
        continue;
      }
      const Vec3 now = p->owner->transform().position();
      p->stepVelocity = step > 0 ? (now - p->lastPosition) / step : Vec3(0);
      p->lastPosition = now;
    }
  }

  /// Moves the objects of dynamic bodies to where Bullet put them.
  void writeBackBodies() {
    for (RigidBody* rb : bodies) {
      ColliderProxy* p = rb->proxy_;
      if (p == nullptr) {
        continue;
      }
      auto* body = static_cast<btRigidBody*>(p->object.get());
      const btTransform& pose = body->getWorldTransform();
      rb->transform().setPositionAndRotation(toVec(pose.getOrigin()), toQuat(pose.getRotation()));
      p->stamp = rb->transform().worldStamp();
      rb->velocity = toVec(body->getLinearVelocity());
      rb->angularVelocity = toVec(body->getAngularVelocity());
      const float spin = glm::length(rb->angularVelocity);
      if (spin > rb->maxAngularVelocity && spin > 0) {
        rb->angularVelocity *= rb->maxAngularVelocity / spin;
      }
      rb->writtenVelocity_ = rb->velocity;
      rb->writtenSpin_ = rb->angularVelocity;
    }
  }

  // ---- contact events ----

  std::vector<Touch> findTouches() {
    std::vector<Touch> found;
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
        const bool sameOrder = touch.a.get() == a;
        const Vec3 normalOnB = toVec(point.m_normalWorldOnB);
        touch.contactsOnA.push_back(
            {(toVec(point.getPositionWorldOnA()) + toVec(point.getPositionWorldOnB())) * 0.5f,
             sameOrder ? normalOnB : -normalOnB, point.getDistance()});
      }
    }
    return found;
  }

  void deliverEvents() {
    std::vector<Touch> now = findTouches();
    std::set<ColliderPair> before;
    for (const Touch& t : touches) {
      before.insert(t.key);
    }
    std::set<ColliderPair> still;
    for (const Touch& t : now) {
      still.insert(t.key);
    }

    enum class Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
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
    touches = std::move(now);

    // Handlers may move, switch off or destroy anything; each event checks its colliders.
    for (Event& e : events) {
      Collider* a = e.touch.a.get();
      Collider* b = e.touch.b.get();
      if (a == nullptr || b == nullptr) {
        continue;
      }
      switch (e.kind) {
        case Kind::TriggerEnter:
          tellComponents(*a, [&](Component& c) { c.onTriggerEnter(*b); });
          if ((a = e.touch.a.get()) != nullptr) {
            tellComponents(*b, [&](Component& c) { c.onTriggerEnter(*a); });
          }
          break;
        case Kind::TriggerStay:
          tellComponents(*a, [&](Component& c) { c.onTriggerStay(*b); });
          if ((a = e.touch.a.get()) != nullptr) {
            tellComponents(*b, [&](Component& c) { c.onTriggerStay(*a); });
          }
          break;
        case Kind::TriggerExit:
          tellComponents(*a, [&](Component& c) { c.onTriggerExit(*b); });
          if ((a = e.touch.a.get()) != nullptr) {
            tellComponents(*b, [&](Component& c) { c.onTriggerExit(*a); });
          }
          break;
        case Kind::CollisionEnter:
          deliverCollision(e.touch);
          break;
      }
    }
  }

  Vec3 velocityOf(const Collider& c) const {
    const ColliderProxy* p = c.proxy_;
    return p != nullptr ? p->stepVelocity : Vec3(0);
  }

  void deliverCollision(const Touch& touch) {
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

  /// Drops cached pair results so changed switches take effect at once.
  void refilterAll() {
    btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
    for (auto& p : proxies) {
      if (p->object->getBroadphaseHandle() != nullptr) {
        cache->cleanProxyFromPairs(p->object->getBroadphaseHandle(), &dispatcher);
      }
    }
  }

  void refilter(const Collider& c) {
    if (c.proxy_ == nullptr || c.proxy_->object->getBroadphaseHandle() == nullptr) {
      return;
    }
    broadphase.getOverlappingPairCache()->cleanProxyFromPairs(
        c.proxy_->object->getBroadphaseHandle(), &dispatcher);
  }

  RaycastHit makeHit(const ColliderProxy& p, int part, const btVector3& point,
                     const btVector3& normal, float distance) const {
    RaycastHit hit;
    hit.collider = colliderOf(p, part);
    hit.point = toVec(point);
    hit.normal = safeDirection(toVec(normal));
    hit.distance = distance;
    hit.transform = &hit.collider->transform();
    // Looked up afresh: the collider may have been moved under another body since it was built.
    hit.rigidbody = hit.collider->attachedRigidbody();
    return hit;
  }

  std::optional<RaycastHit> sweep(const btConvexShape& shape, const Vec3& origin,
                                  const Quat& rotation, const Vec3& direction, float maxDistance,
                                  uint32_t mask, QueryTriggers triggers) {
    syncMoved();
    const Vec3 dir = safeDirection(direction);
    const float length = queryLength(maxDistance);
    const btTransform from(toBt(rotation), toBt(origin));
    const btTransform to(toBt(rotation), toBt(origin + dir * length));
    ClosestSweep cb(mask, triggers);
    world.convexSweepTest(&shape, from, to, cb);
    if (cb.object == nullptr) {
      return std::nullopt;
    }
    const ColliderProxy* p = proxyOf(cb.object);
    return makeHit(*p, cb.part, cb.point, cb.normal, cb.m_closestHitFraction * length);
  }
};

// ---- the service ---------------------------------------------------------------------

Physics::Physics() : world_(std::make_unique<World>()) {}
Physics::~Physics() = default;

void Physics::onPhysicsStep(Engine&, float step) {
  if (!(step > 0)) {
    return;
  }
  World& w = *world_;
  // Game-side changes since the last step: kinematic switches, moves, moved transforms.
  w.takeBodyRequests();
  w.syncMoved();
  // Simulate.
  w.prepareBodies(step);
  w.world.stepSimulation(step, 0);
  w.writeBackBodies();
  // Colliders below the bodies have moved with them.
  w.syncMoved();
  // Tell the components.
  w.deliverEvents();
}

void Physics::onSceneLoaded(Engine&, Scene& scene) {
  // A scene may set its own gravity as "gravity": [x, y, z] in its settings; others get
  // the usual pull.
  const auto it = scene.settings.find("gravity");
  if (it == scene.settings.end()) {
    setGravity(kEarthGravity);
    return;
  }
  const Json& g = *it;
  const bool valid =
      g.is_array() && g.size() == 3 && g[0].is_number() && g[1].is_number() && g[2].is_number();
  if (!valid) {
    Log::warning("scene {} ({}): settings.gravity must be three numbers; keeping {}, {}, {}",
                 scene.name, scene.file, world_->gravity.x, world_->gravity.y, world_->gravity.z);
    return;
  }
  setGravity({g[0].get<float>(), g[1].get<float>(), g[2].get<float>()});
}

Vec3 Physics::gravity() const {
  return world_->gravity;
}

void Physics::setGravity(const Vec3& gravity) {
  world_->gravity = gravity;
  world_->world.setGravity(toBt(gravity));
}

void Physics::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
    Log::warning("ignoreLayerCollision: layers {} and {} must be 0..31", layerA, layerB);
    return;
  }
  for (auto [a, b] : {std::pair{layerA, layerB}, std::pair{layerB, layerA}}) {
    if (ignore) {
      world_->layerMatrix[a] &= ~(1u << b);
    } else {
      world_->layerMatrix[a] |= 1u << b;
    }
  }
  world_->refilterAll();
}

bool Physics::layersIgnored(int layerA, int layerB) const {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
    return false;
  }
  return ((world_->layerMatrix[layerA] >> layerB) & 1u) == 0;
}

void Physics::ignoreCollision(Collider& a, Collider& b, bool ignore) {
  const ColliderPair key = orderedPair(&a, &b);
  if (ignore) {
    world_->ignoredPairs.insert(key);
  } else {
    world_->ignoredPairs.erase(key);
  }
  world_->refilter(a);
  world_->refilter(b);
}

bool Physics::collisionIgnored(const Collider& a, const Collider& b) const {
  return world_->ignoredPairs.contains(orderedPair(&a, &b));
}

std::optional<RaycastHit> Physics::raycast(const Vec3& origin, const Vec3& direction,
                                           float maxDistance, uint32_t layerMask,
                                           QueryTriggers triggers) {
  World& w = *world_;
  w.syncMoved();
  const Vec3 dir = safeDirection(direction);
  const float length = queryLength(maxDistance);
  if (dir == Vec3(0) || length <= 0) {
    return std::nullopt;
  }
  ClosestRay cb(layerMask, triggers);
  const btVector3 from = toBt(origin);
  const btVector3 to = toBt(origin + dir * length);
  castNearest(w.broadphase, from, to, cb);
  if (cb.m_collisionObject == nullptr) {
    return std::nullopt;
  }
  const float fraction = cb.m_closestHitFraction;
  return w.makeHit(*proxyOf(cb.m_collisionObject), cb.part,
                   toBt(origin + dir * (length * fraction)), cb.normal, fraction * length);
}

std::vector<RaycastHit> Physics::raycastAll(const Vec3& origin, const Vec3& direction,
                                            float maxDistance, uint32_t layerMask,
                                            QueryTriggers triggers) {
  World& w = *world_;
  w.syncMoved();
  const Vec3 dir = safeDirection(direction);
  const float length = queryLength(maxDistance);
  std::vector<RaycastHit> out;
  if (dir == Vec3(0) || length <= 0) {
    return out;
  }
  AllRays cb(layerMask, triggers);
  w.world.rayTest(toBt(origin), toBt(origin + dir * length), cb);
  std::sort(cb.hits.begin(), cb.hits.end(),
            [](const auto& x, const auto& y) { return x.fraction < y.fraction; });
  for (const auto& h : cb.hits) {
    const ColliderProxy& p = *proxyOf(h.object);
    RaycastHit hit = w.makeHit(p, h.part, toBt(origin + dir * (length * h.fraction)), h.normal,
                               h.fraction * length);
    // A mesh can be crossed several times; each collider is reported at its nearest hit.
    const bool seen = std::any_of(out.begin(), out.end(),
                                  [&](const RaycastHit& o) { return o.collider == hit.collider; });
    if (!seen) {
      out.push_back(hit);
    }
  }
  return out;
}

std::optional<RaycastHit> Physics::sphereCast(const Vec3& origin, float radius,
                                              const Vec3& direction, float maxDistance,
                                              uint32_t layerMask, QueryTriggers triggers) {
  const btSphereShape ball(std::max(radius, 1e-4f));
  return world_->sweep(ball, origin, kIdentity, direction, maxDistance, layerMask, triggers);
}

std::optional<RaycastHit> Physics::capsuleCast(const Vec3& point1, const Vec3& point2, float radius,
                                               const Vec3& direction, float maxDistance,
                                               uint32_t layerMask, QueryTriggers triggers) {
  const Vec3 axis = point2 - point1;
  const float length = glm::length(axis);
  if (length < 1e-5f) {
    return sphereCast(point1, radius, direction, maxDistance, layerMask, triggers);
  }
  const btCapsuleShapeZ capsule(std::max(radius, 1e-4f), length);
  return world_->sweep(capsule, (point1 + point2) * 0.5f, lookRotation(axis), direction,
                       maxDistance, layerMask, triggers);
}

std::optional<RaycastHit> Physics::linecast(const Vec3& start, const Vec3& end, uint32_t layerMask,
                                            QueryTriggers triggers) {
  return raycast(start, end - start, glm::length(end - start), layerMask, triggers);
}

namespace {

/// Whether a ball touches a lone box or ball, worked out directly instead of through a
/// contact manifold; empty for shapes that need Bullet's own pair test (capsules, meshes,
/// a body's compound of parts).
std::optional<bool> ballTouchesSimpleShape(const btCollisionObject& object, const btVector3& centre,
                                           btScalar radius) {
  const btCollisionShape* shape = object.getCollisionShape();
  const btTransform& pose = object.getWorldTransform();
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      const btVector3 local = pose.invXform(centre);
      btVector3 nearest = local;
      nearest.setMax(-half);
      nearest.setMin(half);
      return (local - nearest).length2() <= (radius + kTouching) * (radius + kTouching);
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar reach = static_cast<const btSphereShape*>(shape)->getRadius() + radius;
      return (pose.getOrigin() - centre).length2() <= (reach + kTouching) * (reach + kTouching);
    }
    default:
      return std::nullopt;
  }
}

/// Candidates of an overlap query: every accepted object whose bounds meet the ball's.
struct BoundsCollector : btBroadphaseAabbCallback {
  uint32_t mask;
  QueryTriggers triggers;
  std::vector<const btCollisionObject*> objects;
  BoundsCollector(uint32_t m, QueryTriggers t) : mask(m), triggers(t) {}
  bool process(const btBroadphaseProxy* handle) override {
    if (acceptedByQuery(handle, mask, triggers)) {
      objects.push_back(static_cast<const btCollisionObject*>(handle->m_clientObject));
    }
    return true;
  }
};

}  // namespace

std::vector<Collider*> Physics::overlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                              QueryTriggers triggers) {
  World& w = *world_;
  w.syncMoved();
  const btScalar r = std::max(radius, 1e-4f);
  const btVector3 c = toBt(center);
  const btVector3 reach(r + kTouching, r + kTouching, r + kTouching);
  BoundsCollector candidates(layerMask, triggers);
  w.broadphase.aabbTest(c - reach, c + reach, candidates);

  // Boxes and balls, most of a level, are settled here; the rest go through Bullet's pair
  // test with a probe ball made only when one is needed.
  std::vector<Collider*> found;
  std::optional<btSphereShape> ball;
  std::optional<btCollisionObject> probe;
  std::optional<OverlapCollector> exact;
  for (const btCollisionObject* object : candidates.objects) {
    const ColliderProxy* p = proxyOf(object);
    if (std::optional<bool> touches = ballTouchesSimpleShape(*object, c, r)) {
      if (*touches) {
        found.push_back(colliderOf(*p, 0));
      }
      continue;
    }
    if (!exact) {
      ball.emplace(r);
      probe.emplace();
      probe->setCollisionShape(&*ball);
      probe->setWorldTransform(btTransform(btQuaternion::getIdentity(), c));
      exact.emplace(layerMask, triggers, &*probe);
    }
    w.world.contactPairTest(&*probe, const_cast<btCollisionObject*>(object), *exact);
  }
  if (exact) {
    for (Collider* part : exact->found) {
      if (std::find(found.begin(), found.end(), part) == found.end()) {
        found.push_back(part);
      }
    }
  }
  return found;
}

void Physics::rebuild(SceneObject& object) {
  world_->rebuildAround(object);
}

void Physics::forgetContacts(const Collider& collider) {
  std::erase_if(world_->touches, [&](const World::Touch& t) {
    return t.key.first == &collider || t.key.second == &collider;
  });
}

void Physics::forgetCollider(const Collider& collider) {
  forgetContacts(collider);
  std::erase_if(world_->ignoredPairs, [&](const ColliderPair& p) {
    return p.first == &collider || p.second == &collider;
  });
}

btCollisionWorld* Physics::bulletWorld() {
  return &world_->world;
}

}  // namespace rl
