#include "platform/nav/Navigation.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshCache.h"
#include "platform/nav/NavMeshSource.h"

namespace rl {

namespace {

// Search nodes a path query may open; enough for long walks across a mission level.
constexpr int kQueryNodes = 4096;
// Polygons in one planned path and corners in one answer.
constexpr int kMaxPathPolys = 512;
// An agent this close to its destination (metres) has arrived even with no stopping
// distance: the crowd slows down smoothly near the goal and creeps the last centimetres.
constexpr float kArrivalTolerance = 0.05f;
// Slower than this (m/s) the heading is left alone, so a braking agent does not spin.
constexpr float kMinTurningSpeed = 0.05f;
// An object found farther than this (metres) from where the crowd put it was moved by
// game code; the crowd's own writes come back within rounding.
constexpr float kMovedTolerance = 1e-3f;
// Velocity sampling of the crowd's steering: directions, rings and refinement passes.
constexpr unsigned char kAvoidanceDivisions = 5;
constexpr unsigned char kAvoidanceRings = 2;
constexpr unsigned char kAvoidanceDepth = 2;
// Braking for a stopping distance never drops below this (m/s), so the agent gets there.
constexpr float kCreepSpeed = 0.1f;

const float* raw(const Vec3& v) {
  return &v.x;
}
Vec3 vec(const float* p) {
  return {p[0], p[1], p[2]};
}

}  // namespace

struct Navigation::World {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  dtQueryFilter filter;

  ~World() {
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
  }

  /// The polygon and mesh point nearest `p` within a box of the given half sizes.
  bool nearest(const Vec3& p, const Vec3& halfExtents, dtPolyRef& ref, Vec3& onMesh) const {
    ref = 0;
    const dtStatus status =
        query->findNearestPoly(raw(p), raw(halfExtents), &filter, &ref, &onMesh.x);
    return dtStatusSucceed(status) && ref != 0;
  }

  /// Length of the straight walk from `start` through the polygons to `end`.
  float walkLength(const Vec3& start, const Vec3& end, const dtPolyRef* polys, int count) const {
    float corners[kMaxPathPolys * 3];
    int ncorners = 0;
    query->findStraightPath(raw(start), raw(end), polys, count, corners, nullptr, nullptr,
                            &ncorners, kMaxPathPolys);
    float length = 0;
    Vec3 from = start;
    for (int i = 0; i < ncorners; ++i) {
      const Vec3 to = vec(&corners[i * 3]);
      length += glm::distance(from, to);
      from = to;
    }
    return length;
  }
};

Navigation::Navigation(NavigationOptions options) : options_(std::move(options)) {}

Navigation::~Navigation() = default;

// ---- scene load -----------------------------------------------------------------------

void Navigation::onSceneLoaded(Engine& engine, Scene& scene) {
  const std::string& label = scene.file.empty() ? scene.name : scene.file;
  buildNavMesh(engine, NavMeshSettings::fromSceneSettings(scene.settings, label), label);
}

void Navigation::onSceneUnloading(Engine&, Scene&) {
  clearNavMesh();
}

void Navigation::buildNavMesh(Engine& engine, const NavMeshSettings& settings,
                              std::string_view sceneLabel) {
  clearNavMesh();
  settings_ = settings;
  report_ = NavMeshBakeReport{};

  // Collect the level's static geometry.
  const NavMeshInput input = gatherSources(engine);
  report_.triangleCount = input.triangleCount();
  if (report_.triangleCount == 0) {
    // Menus have no level geometry and no agents; say so only where someone would walk.
    if (agents_.empty()) {
      Log::debug("{}: no navigation mesh sources", sceneLabel);
    } else {
      Log::info("{}: no navigation mesh sources; {} agents stay off the mesh", sceneLabel,
                agents_.size());
    }
    return;
  }
  report_.inputHash = navMeshInputHash(input, settings);

  // The same geometry baked before on this machine loads from the cache.
  const bool caching = !options_.cacheFolder.empty();
  const NavMeshCache cache(options_.cacheFolder);
  if (caching) {
    if (auto cached = cache.load(report_.inputHash)) {
      if (loadWorld(*cached)) {
        report_.fromCache = true;
      } else {
        Log::warning("navigation cache {}: not a usable navigation mesh; baking again",
                     cache.fileFor(report_.inputHash).string());
        cache.discard(report_.inputHash);
      }
    }
  }

  // Otherwise bake, and keep a slow bake for next time.
  if (!report_.fromCache) {
    const auto started = std::chrono::steady_clock::now();
    NavMeshBake bake = bakeNavMesh(input, settings);
    report_.bakeMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    if (bake.data.empty()) {
      Log::warning("{}: no navigation mesh: {}", sceneLabel, bake.problem);
      return;
    }
    if (caching && report_.bakeMilliseconds >= options_.cacheBakesSlowerThanMs) {
      report_.cacheWritten = cache.store(report_.inputHash, bake.data);
    }
    if (!loadWorld(bake.data)) {
      Log::error("{}: the baked navigation mesh could not be loaded", sceneLabel);
      return;
    }
  }
  report_.built = true;
  report_.polygonCount = static_cast<const dtNavMesh*>(world_->mesh)->getTile(0)->header->polyCount;
  Log::info(
      "{}: navigation mesh of {} polygons from {} triangles ({})", sceneLabel, report_.polygonCount,
      report_.triangleCount,
      report_.fromCache ? "cached" : fmt::format("baked in {:.0f} ms", report_.bakeMilliseconds));

  // Agents that came to life with the scene join now.
  for (NavAgent* agent : agents_) {
    joinCrowd(*agent);
  }
}

NavMeshInput Navigation::gatherSources(Engine& engine) const {
  NavMeshInput input;
  for (NavMeshSource* source : engine.findComponents<NavMeshSource>()) {
    auto* component = dynamic_cast<Component*>(source);
    if (component == nullptr || !component->enabled() || !source->contributesToNavMesh()) {
      continue;
    }
    const size_t firstVertex = input.vertices.size();
    const size_t firstIndex = input.indices.size();
    source->appendWorldTriangles(input.vertices, input.indices);

    // A source with bad output is left out rather than trusted.
    const auto vertexCount = static_cast<int>(input.vertices.size());
    const bool wholeTriangles = (input.indices.size() - firstIndex) % 3 == 0;
    const bool indicesInRange =
        std::all_of(input.indices.begin() + static_cast<std::ptrdiff_t>(firstIndex),
                    input.indices.end(), [&](int i) { return i >= 0 && i < vertexCount; });
    const bool finite =
        std::all_of(input.vertices.begin() + static_cast<std::ptrdiff_t>(firstVertex),
                    input.vertices.end(), [](const Vec3& v) {
                      return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
                    });
    if (!wholeTriangles || !indicesInRange || !finite) {
      Log::warning("{} on {}: malformed navigation triangles; left out of the navigation mesh",
                   component->type().name, component->object().path());
      input.vertices.resize(firstVertex);
      input.indices.resize(firstIndex);
    }
  }
  return input;
}

bool Navigation::loadWorld(const std::vector<unsigned char>& tileData) {
  auto world = std::make_unique<World>();
  // The mesh takes ownership of a Detour-allocated copy (links are written into it).
  auto* data =
      static_cast<unsigned char*>(dtAlloc(static_cast<int>(tileData.size()), DT_ALLOC_PERM));
  if (data == nullptr) {
    return false;
  }
  std::memcpy(data, tileData.data(), tileData.size());
  world->mesh = dtAllocNavMesh();
  if (world->mesh == nullptr || dtStatusFailed(world->mesh->init(
                                    data, static_cast<int>(tileData.size()), DT_TILE_FREE_DATA))) {
    dtFree(data);  // a refused tile stays ours
    return false;
  }
  world->query = dtAllocNavMeshQuery();
  world->crowd = dtAllocCrowd();
  if (world->query == nullptr || world->crowd == nullptr ||
      dtStatusFailed(world->query->init(world->mesh, kQueryNodes)) ||
      !world->crowd->init(std::max(1, options_.maxAgents), std::max(settings_.agentRadius, 1.0f),
                          world->mesh)) {
    return false;
  }
  // Steering samples fewer velocities than Detour's default (refinement depth 5): a crowd
  // update costs a third less, with no difference a player sees among a few dozen
  // soldiers.
  dtObstacleAvoidanceParams avoidance = *world->crowd->getObstacleAvoidanceParams(0);
  avoidance.adaptiveDivs = kAvoidanceDivisions;
  avoidance.adaptiveRings = kAvoidanceRings;
  avoidance.adaptiveDepth = kAvoidanceDepth;
  world->crowd->setObstacleAvoidanceParams(0, &avoidance);
  world_ = std::move(world);
  crowdFullLogged_ = false;
  return true;
}

void Navigation::clearNavMesh() {
  for (NavAgent* agent : agents_) {
    agent->crowdIndex_ = -1;
    agent->hasDestination_ = false;
    agent->arrived_ = false;
  }
  world_.reset();
  report_ = NavMeshBakeReport{};
}

// ---- frame ----------------------------------------------------------------------------

void Navigation::onAfterUpdate(Engine& engine) {
  if (!world_ || agents_.empty()) {
    return;
  }
  const float dt = engine.time().deltaTime;
  if (dt <= 0) {
    return;  // paused: nobody walks
  }

  // Game code that moved an agent's object (a respawn, a scripted move) wins.
  followMovedTransforms();
  // Designer or game changes to speed, size or acceleration reach the crowd.
  pushChangedParameters();
  // The crowd plans, steers around one another and moves everyone.
  world_->crowd->update(dt, nullptr);
  // Each agent notices arrival and takes its new pose.
  for (NavAgent* agent : agents_) {
    if (agent->crowdIndex_ < 0) {
      continue;
    }
    noteArrival(*agent);
    followCrowd(*agent, dt);
  }
}

namespace {

dtCrowdAgentParams paramsFor(NavAgent& agent) {
  dtCrowdAgentParams p;
  std::memset(&p, 0, sizeof(p));
  p.radius = std::max(agent.radius, 0.01f);
  p.height = std::max(agent.height, 0.01f);
  p.maxAcceleration = std::max(agent.acceleration, 0.0f);
  p.maxSpeed = std::max(agent.speed, 0.0f);
  // How far neighbours and walls are looked for, and how far ahead paths are shortened.
  p.collisionQueryRange = p.radius * 12.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                  DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  p.userData = &agent;
  return p;
}

/// Metres from the agent to the end of its walk when the corners it steers by reach that
/// end, else -1: only a finished plan (not a provisional one that may stop short) counts.
float lastStretchLength(const dtCrowdAgent& ag) {
  if (ag.targetState != DT_CROWDAGENT_TARGET_VALID) {
    return -1;
  }
  const bool lastStretch =
      ag.ncorners == 0 || (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
  if (!lastStretch) {
    return -1;
  }
  float left = 0;
  Vec3 from = vec(ag.npos);
  for (int i = 0; i < ag.ncorners; ++i) {
    const Vec3 to = vec(&ag.cornerVerts[i * 3]);
    left += glm::distance(from, to);
    from = to;
  }
  return left;
}

}  // namespace

void Navigation::rememberPushed(NavAgent& agent, float speed) {
  agent.pushedSpeed_ = speed;
  agent.pushedAcceleration_ = agent.acceleration;
  agent.pushedRadius_ = agent.radius;
  agent.pushedHeight_ = agent.height;
}

void Navigation::followMovedTransforms() {
  for (NavAgent* agent : agents_) {
    const Vec3 position = agent->transform().position();
    const Vec3 moved = position - agent->placedAt_;
    if (glm::dot(moved, moved) <= kMovedTolerance * kMovedTolerance) {
      continue;
    }
    // Off the mesh: perhaps moved onto it.
    if (agent->crowdIndex_ < 0) {
      joinCrowd(*agent);
      continue;
    }
    // Re-place the agent where it now stands, keeping its orders.
    const bool walking = agent->hasPath();
    const Vec3 destination = agent->destination_;
    leaveCrowd(*agent);
    joinCrowd(*agent);
    if (walking && agent->crowdIndex_ >= 0) {
      setDestination(*agent, destination);
    }
  }
}

void Navigation::pushChangedParameters() {
  for (NavAgent* agent : agents_) {
    if (agent->crowdIndex_ < 0) {
      continue;
    }
    const float speed = speedLimit(*agent);
    if (speed == agent->pushedSpeed_ && agent->acceleration == agent->pushedAcceleration_ &&
        agent->radius == agent->pushedRadius_ && agent->height == agent->pushedHeight_) {
      continue;
    }
    dtCrowdAgentParams params = paramsFor(*agent);
    params.maxSpeed = speed;
    world_->crowd->updateAgentParameters(agent->crowdIndex_, &params);
    rememberPushed(*agent, speed);
  }
}

float Navigation::speedLimit(const NavAgent& agent) const {
  const float top = std::max(agent.speed, 0.0f);
  if (agent.stoppingDistance <= 0 || !agent.hasPath() || agent.stopped_) {
    return top;
  }
  const float left = lastStretchLength(*world_->crowd->getAgent(agent.crowdIndex_));
  if (left < 0) {
    return top;
  }
  // Brake so as to come to rest at the stopping distance rather than coast past it.
  const float toStop = std::max(left - agent.stoppingDistance, 0.0f);
  const float braking = std::sqrt(2.0f * std::max(agent.acceleration, 0.0f) * toStop);
  return std::min(top, std::max(braking, kCreepSpeed));
}

void Navigation::noteArrival(NavAgent& agent) {
  if (!agent.hasDestination_ || agent.arrived_ || agent.stopped_) {
    return;
  }
  const float left = lastStretchLength(*world_->crowd->getAgent(agent.crowdIndex_));
  if (left >= 0 && left <= std::max(agent.stoppingDistance, kArrivalTolerance)) {
    agent.arrived_ = true;
    world_->crowd->resetMoveTarget(agent.crowdIndex_);
  }
}

void Navigation::followCrowd(NavAgent& agent, float dt) {
  const dtCrowdAgent* ag = world_->crowd->getAgent(agent.crowdIndex_);
  Transform& transform = agent.transform();
  transform.setPosition(vec(ag->npos));
  agent.placedAt_ = transform.position();
  if (!agent.updateRotation) {
    return;
  }
  const Vec3 heading{ag->vel[0], 0, ag->vel[2]};
  const float speed = glm::length(heading);
  if (speed < kMinTurningSpeed) {
    return;
  }
  const Quat facing = lookRotation(heading / speed, kUp);
  transform.setRotation(rotateTowards(transform.rotation(), facing, agent.angularSpeed * dt));
}

// ---- agents ---------------------------------------------------------------------------

void Navigation::addAgent(NavAgent& agent) {
  if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) {
    agents_.push_back(&agent);
  }
  if (world_ && agent.crowdIndex_ < 0) {
    joinCrowd(agent);
  }
}

void Navigation::removeAgent(NavAgent& agent) {
  leaveCrowd(agent);
  agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

void Navigation::joinCrowd(NavAgent& agent) {
  const dtCrowdAgentParams params = paramsFor(agent);
  const Vec3 position = agent.transform().position();
  agent.placedAt_ = position;  // tried here; moving the object away tries again
  const int index = world_->crowd->addAgent(raw(position), &params);
  if (index < 0) {
    if (!crowdFullLogged_) {
      Log::warning("navigation: all {} agent places taken; {} stays off the mesh",
                   options_.maxAgents, agent.object().path());
      crowdFullLogged_ = true;
    }
    return;
  }
  // The crowd places an agent on the nearest polygon close below or around it; one with
  // no polygon near is off the mesh.
  const dtCrowdAgent* ag = world_->crowd->getAgent(index);
  if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
    world_->crowd->removeAgent(index);
    return;
  }
  agent.crowdIndex_ = index;
  agent.hasDestination_ = false;
  agent.arrived_ = false;
  rememberPushed(agent, params.maxSpeed);
  agent.transform().setPosition(vec(ag->npos));
  agent.placedAt_ = agent.transform().position();
  if (agent.stopped_) {
    applyStopped(agent);
  }
}

void Navigation::leaveCrowd(NavAgent& agent) {
  if (world_ && agent.crowdIndex_ >= 0) {
    world_->crowd->removeAgent(agent.crowdIndex_);
  }
  agent.crowdIndex_ = -1;
  agent.hasDestination_ = false;
  agent.arrived_ = false;
}

bool Navigation::setDestination(NavAgent& agent, const Vec3& target) {
  if (!world_ || agent.crowdIndex_ < 0) {
    return false;
  }
  const float snap = options_.snapDistance;
  dtPolyRef ref = 0;
  Vec3 onMesh{};
  if (!world_->nearest(target, {snap, settings_.agentHeight, snap}, ref, onMesh)) {
    return false;
  }
  const Vec3 offset = onMesh - target;
  if (offset.x * offset.x + offset.z * offset.z > snap * snap) {
    return false;
  }

  agent.destination_ = onMesh;
  agent.hasDestination_ = true;
  agent.arrived_ = false;
  if (!agent.stopped_) {
    world_->crowd->requestMoveTarget(agent.crowdIndex_, ref, raw(onMesh));
  }
  return true;
}

void Navigation::applyStopped(NavAgent& agent) {
  if (!world_ || agent.crowdIndex_ < 0) {
    return;
  }
  dtCrowd& crowd = *world_->crowd;
  if (agent.stopped_) {
    // Braking: ask for no velocity; the path is planned again on Resume.
    const float still[3] = {0, 0, 0};
    crowd.requestMoveVelocity(agent.crowdIndex_, still);
    return;
  }
  dtPolyRef ref = 0;
  Vec3 onMesh{};
  const float snap = options_.snapDistance;
  if (agent.hasPath() &&
      world_->nearest(agent.destination_, {snap, settings_.agentHeight, snap}, ref, onMesh)) {
    crowd.requestMoveTarget(agent.crowdIndex_, ref, raw(agent.destination_));
  } else {
    crowd.resetMoveTarget(agent.crowdIndex_);
  }
}

bool Navigation::warp(NavAgent& agent, const Vec3& position) {
  if (!world_ || std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) {
    return false;
  }
  const float snap = options_.snapDistance;
  dtPolyRef ref = 0;
  Vec3 onMesh{};
  if (!world_->nearest(position, {snap, settings_.agentHeight, snap}, ref, onMesh)) {
    return false;
  }
  leaveCrowd(agent);
  agent.transform().setPosition(onMesh);
  joinCrowd(agent);
  return agent.crowdIndex_ >= 0;
}

float Navigation::remainingDistance(const NavAgent& agent) const {
  if (!world_ || agent.crowdIndex_ < 0 || !agent.hasDestination_) {
    return 0;
  }
  const dtCrowdAgent* ag = world_->crowd->getAgent(agent.crowdIndex_);
  const Vec3 position = vec(ag->npos);
  if (agent.arrived_) {
    return glm::distance(position, agent.destination_);
  }
  // A finished plan: walk its corridor.
  if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getPathCount() > 0) {
    return world_->walkLength(position, vec(ag->corridor.getTarget()), ag->corridor.getPath(),
                              ag->corridor.getPathCount());
  }
  // Still planning or stopped: plan the walk here.
  const float snap = options_.snapDistance;
  dtPolyRef endRef = 0;
  Vec3 end{};
  if (!world_->nearest(agent.destination_, {snap, settings_.agentHeight, snap}, endRef, end)) {
    return glm::distance(position, agent.destination_);
  }
  dtPolyRef polys[kMaxPathPolys];
  int count = 0;
  const dtPolyRef startRef = ag->corridor.getFirstPoly();
  world_->query->findPath(startRef, endRef, raw(position), raw(end), &world_->filter, polys, &count,
                          kMaxPathPolys);
  if (count == 0) {
    return glm::distance(position, end);
  }
  return world_->walkLength(position, end, polys, count);
}

bool Navigation::isOnNavMesh(const NavAgent& agent) const {
  if (!world_ || agent.crowdIndex_ < 0) {
    return false;
  }
  return world_->crowd->getAgent(agent.crowdIndex_)->state != DT_CROWDAGENT_STATE_INVALID;
}

Vec3 Navigation::velocity(const NavAgent& agent) const {
  if (!world_ || agent.crowdIndex_ < 0) {
    return {0, 0, 0};
  }
  return vec(world_->crowd->getAgent(agent.crowdIndex_)->vel);
}

// ---- queries --------------------------------------------------------------------------

std::optional<Vec3> Navigation::samplePosition(const Vec3& point, float maxDistance) const {
  if (!world_ || !(maxDistance > 0)) {
    return std::nullopt;
  }
  dtPolyRef ref = 0;
  Vec3 onMesh{};
  if (!world_->nearest(point, {maxDistance, maxDistance, maxDistance}, ref, onMesh)) {
    return std::nullopt;
  }
  if (glm::distance(onMesh, point) > maxDistance) {
    return std::nullopt;
  }
  return onMesh;
}

bool Navigation::findPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const {
  corners.clear();
  if (!world_) {
    return false;
  }
  const float snap = options_.snapDistance;
  const Vec3 extents{snap, settings_.agentHeight, snap};
  dtPolyRef startRef = 0;
  dtPolyRef endRef = 0;
  Vec3 start{};
  Vec3 end{};
  if (!world_->nearest(from, extents, startRef, start) ||
      !world_->nearest(to, extents, endRef, end)) {
    return false;
  }
  dtPolyRef polys[kMaxPathPolys];
  int count = 0;
  world_->query->findPath(startRef, endRef, raw(start), raw(end), &world_->filter, polys, &count,
                          kMaxPathPolys);
  if (count == 0) {
    return false;
  }
  const bool complete = polys[count - 1] == endRef;
  if (!complete) {
    // Walk as far as the mesh allows toward the goal.
    world_->query->closestPointOnPoly(polys[count - 1], raw(to), &end.x, nullptr);
  }
  float points[kMaxPathPolys * 3];
  int npoints = 0;
  world_->query->findStraightPath(raw(start), raw(end), polys, count, points, nullptr, nullptr,
                                  &npoints, kMaxPathPolys);
  for (int i = 0; i < npoints; ++i) {
    corners.push_back(vec(&points[i * 3]));
  }
  return complete && npoints > 0;
}

}  // namespace rl
