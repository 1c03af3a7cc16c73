#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace rl {

using namespace detail;

namespace {

constexpr float kLongestQuery = 100000.0f;  // metres; an "infinite" ray stops here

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

/// A nearest-ray test of one object along a ray cut short at `scale` of the query's ray:
/// its hits are scaled back to the whole ray and kept in `whole` when nearer.
struct CutRay : btCollisionWorld::RayResultCallback {
  ClosestRay& whole;
  btScalar scale;
  CutRay(ClosestRay& w, btScalar s) : whole(w), scale(s) {}
  bool needsCollision(btBroadphaseProxy* /*handle*/) const override { return true; }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const btScalar fraction = r.m_hitFraction * scale;
    if (fraction < whole.m_closestHitFraction) {
      btCollisionWorld::LocalRayResult scaled = r;
      scaled.m_hitFraction = fraction;
      whole.addSingleResult(scaled, normalInWorldSpace);
    }
    m_closestHitFraction = r.m_hitFraction;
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
void castNearest(PhysicsWorld& world, const btVector3& from, const btVector3& to,
                 ClosestRay& nearest) {
  const btVector3 span = to - from;
  const btScalar length = span.length();
  const RaySlabs slabs(from, span / length);
  const btTransform rayFrom(btQuaternion::getIdentity(), from);
  btAlignedObjectArray<RayBranch>& stack = world.rayStack;
  stack.resize(0);
  btAlignedObjectArray<btCollisionObject*>& deferred = world.rayDeferred;
  deferred.resize(0);
  for (const btDbvt& tree : world.broadphase.m_sets) {
    if (tree.m_root == nullptr) {
      continue;
    }
    const btScalar enter = slabs.entry(tree.m_root->volume, length);
    if (enter >= 0) {
      stack.push_back({tree.m_root, enter});
    }
  }
  while (stack.size() > 0) {
    const RayBranch open = stack[stack.size() - 1];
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
      deferred.push_back(object);
    } else if (direct.hit && direct.fraction < nearest.m_closestHitFraction) {
      nearest.m_closestHitFraction = direct.fraction;
      nearest.m_collisionObject = object;
      nearest.part = -1;
      nearest.normal = direct.normal;
    }
  }
  // Meshes and terrains last, each along the ray up to the nearest hit so far.
  for (int i = 0; i < deferred.size(); ++i) {
    btCollisionObject* object = deferred[i];
    const btScalar scale = nearest.m_closestHitFraction;
    if (scale <= 0) {
      break;
    }
    CutRay cut(nearest, scale);
    const btTransform cutTo(btQuaternion::getIdentity(), from + span * scale);
    btCollisionWorld::rayTestSingle(rayFrom, cutTo, object, object->getCollisionShape(),
                                    object->getWorldTransform(), cut);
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
  std::vector<Hit>& hits;
  AllRays(uint32_t m, QueryTriggers t, std::vector<Hit>& into) : mask(m), triggers(t), hits(into) {
    hits.clear();
  }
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

/// A query's answer for the collider behind `part` of `p`.
RaycastHit makeHit(const ColliderProxy& p, int part, const btVector3& point,
                   const btVector3& normal, float distance) {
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

/// The nearest hit of `shape`, turned by `rotation`, swept from `origin` along `direction`.
std::optional<RaycastHit> sweep(PhysicsWorld& w, const btConvexShape& shape, const Vec3& origin,
                                const Quat& rotation, const Vec3& direction, float maxDistance,
                                uint32_t mask, QueryTriggers triggers) {
  w.syncMoved();
  const Vec3 dir = safeDirection(direction);
  const float length = queryLength(maxDistance);
  const btTransform from(toBt(rotation), toBt(origin));
  const btTransform to(toBt(rotation), toBt(origin + dir * length));
  ClosestSweep cb(mask, triggers);
  w.world.convexSweepTest(&shape, from, to, cb);
  if (cb.object == nullptr) {
    return std::nullopt;
  }
  const ColliderProxy* p = proxyOf(cb.object);
  return makeHit(*p, cb.part, cb.point, cb.normal, cb.m_closestHitFraction * length);
}

}  // namespace

std::optional<RaycastHit> Physics::raycast(const Vec3& origin, const Vec3& direction,
                                           float maxDistance, uint32_t layerMask,
                                           QueryTriggers triggers) {
  detail::PhysicsWorld& w = *world_;
  w.syncMoved();
  const Vec3 dir = safeDirection(direction);
  const float length = queryLength(maxDistance);
  if (dir == Vec3(0) || length <= 0) {
    return std::nullopt;
  }
  ClosestRay cb(layerMask, triggers);
  const btVector3 from = toBt(origin);
  const btVector3 to = toBt(origin + dir * length);
  castNearest(w, from, to, cb);
  if (cb.m_collisionObject == nullptr) {
    return std::nullopt;
  }
  const float fraction = cb.m_closestHitFraction;
  return makeHit(*proxyOf(cb.m_collisionObject), cb.part, toBt(origin + dir * (length * fraction)),
                 cb.normal, fraction * length);
}

std::vector<RaycastHit> Physics::raycastAll(const Vec3& origin, const Vec3& direction,
                                            float maxDistance, uint32_t layerMask,
                                            QueryTriggers triggers) {
  std::vector<RaycastHit> out;
  raycastAll(out, origin, direction, maxDistance, layerMask, triggers);
  return out;
}

void Physics::raycastAll(std::vector<RaycastHit>& out, const Vec3& origin, const Vec3& direction,
                         float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
  out.clear();
  detail::PhysicsWorld& w = *world_;
  w.syncMoved();
  const Vec3 dir = safeDirection(direction);
  const float length = queryLength(maxDistance);
  if (dir == Vec3(0) || length <= 0) {
    return;
  }
  // Bullet's raw hits, kept between queries so a ray cast every shot costs no allocation.
  static thread_local std::vector<AllRays::Hit> scratch;
  AllRays cb(layerMask, triggers, scratch);
  w.world.rayTest(toBt(origin), toBt(origin + dir * length), cb);
  std::sort(cb.hits.begin(), cb.hits.end(),
            [](const auto& x, const auto& y) { return x.fraction < y.fraction; });
  for (const auto& h : cb.hits) {
    const ColliderProxy& p = *proxyOf(h.object);
    RaycastHit hit = makeHit(p, h.part, toBt(origin + dir * (length * h.fraction)), h.normal,
                             h.fraction * length);
    // A mesh can be crossed several times; each collider is reported at its nearest hit.
    const bool seen = std::any_of(out.begin(), out.end(),
                                  [&](const RaycastHit& o) { return o.collider == hit.collider; });
    if (!seen) {
      out.push_back(hit);
    }
  }
}

std::optional<RaycastHit> Physics::sphereCast(const Vec3& origin, float radius,
                                              const Vec3& direction, float maxDistance,
                                              uint32_t layerMask, QueryTriggers triggers) {
  const btSphereShape ball(std::max(radius, 1e-4f));
  return sweep(*world_, ball, origin, kIdentity, direction, maxDistance, layerMask, triggers);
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
  return sweep(*world_, capsule, (point1 + point2) * 0.5f, lookRotation(axis), direction,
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
  detail::PhysicsWorld& w = *world_;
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

}  // namespace rl
