// Playtest commands for where things are in the world: the probes `position /Path`
// and `forward /Path` (print only: "x y z", where it is and which way it faces) and
// `height /Path` (the height, to expect within a tolerance),
// and `set position /Path X Y Z`, which puts an object (and its physics body) there;
// `place TEMPLATE X Y Z` puts a copy of a template into the running scene (an item for a
// script to use where the level has none);
// `face /Path [SECONDS]` turns the player's view to look at an object, at once or eased;
// `track /Path SECONDS` keeps the view on an object (or on the nearest soldier in sight of a
// group), as a player following a target does, until the crosshair lies on it (on any part
// of the character it belongs to), failing when it is not in the line of fire within
// SECONDS, and `shoot /Path SECONDS` then holds the trigger until the shot leaves; `aim` names what
// lies under the crosshair (the first solid thing along the view, past the player's own body), to
// check a line of fire before pulling the trigger.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "app/Runner.h"
#include "enemies/AI.h"
#include "enemies/LocationDamage.h"
#include "platform/core/Engine.h"
#include "platform/core/ParseText.h"
#include "platform/core/Transform.h"
#include "platform/data/TemplateStore.h"
#include "platform/input/Input.h"
#include "platform/input/InputNames.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "player/CameraControl.h"
#include "player/SmoothMouseLook.h"
#include "player/WeaponBehavior.h"
#include "state/GameLayers.h"

namespace rl {
namespace {

using Words = std::vector<std::string>;

/// Everything a view or a shot from it can meet but the player's own body capsule and lean
/// collider.
constexpr uint32_t kNotThePlayer =
    ~((1u << GameLayers::kPlayerBody) | (1u << GameLayers::kPlayerLean));

SceneObject* objectNamed(Runner& r, const std::string& path) {
  SceneObject* object = r.engine().find(path);
  if (object == nullptr) {
    r.fail("no object at \"" + path + "\"");
  }
  return object;
}

std::optional<std::string> readPosition(Runner& r, const Words& a) {
  const SceneObject* object = objectNamed(r, a[0]);
  if (object == nullptr) {
    return std::nullopt;
  }
  const Vec3 p = object->transform().position();
  return fmt::format("{:.3f} {:.3f} {:.3f}", p.x, p.y, p.z);
}

std::optional<std::string> readForward(Runner& r, const Words& a) {
  const SceneObject* object = objectNamed(r, a[0]);
  if (object == nullptr) {
    return std::nullopt;
  }
  const Vec3 f = object->transform().forward();
  return fmt::format("{:.3f} {:.3f} {:.3f}", f.x, f.y, f.z);
}

/// The first solid collider under the reticle (from the camera along the weapon's aim),
/// past the player's own body capsule and lean collider; null when it meets nothing
/// within 2 km.
/// The way the weapon in hand points (where its shots go, and where the reticle is drawn),
/// else the view's own forward direction.
Vec3 aimDirection(Engine& engine, const Transform& view) {
  const CameraControl* rig = CameraControl::main(engine);
  const WeaponBehavior* weapon = rig != nullptr ? rig->weaponInHand() : nullptr;
  return weapon != nullptr ? weapon->weaponLookDirection : view.forward();
}

const Collider* underCrosshair(Engine& engine) {
  const Camera* camera = Camera::main(engine);
  Physics* physics = engine.service<Physics>();
  if (camera == nullptr || physics == nullptr) {
    return nullptr;
  }
  const Transform& view = camera->transform();
  const std::optional<RaycastHit> hit = physics->raycast(
      view.position(), aimDirection(engine, view), 2000, kNotThePlayer, QueryTriggers::Ignore);
  return hit ? hit->collider : nullptr;
}

std::optional<std::string> readAim(Runner& r, const Words& /*a*/) {
  const Collider* hit = underCrosshair(r.engine());
  return hit != nullptr ? hit->object().path() : std::string("nothing");
}

std::optional<std::string> readHeight(Runner& r, const Words& a) {
  const SceneObject* object = objectNamed(r, a[0]);
  if (object == nullptr) {
    return std::nullopt;
  }
  return fmt::format("{:.3f}", object->transform().position().y);
}

/// Words `first` to `first + 2` of `a` as a point; false (the line failed, naming `what`)
/// when one is not a finite number.
bool parsePoint(Runner& r, const Words& a, size_t first, const char* what, Vec3& p) {
  for (size_t i = 0; i < 3; ++i) {
    double v = 0;
    if (!parseExact(a[first + i], v) || !std::isfinite(v)) {
      return r.fail(std::string(what) + " needs three numbers, got \"" + a[first + i] + "\"");
    }
    p[static_cast<int>(i)] = static_cast<float>(v);
  }
  return true;
}

bool setPosition(Runner& r, const Words& a) {
  SceneObject* object = objectNamed(r, a[0]);
  if (object == nullptr) {
    return false;
  }
  Vec3 p{0};
  if (!parsePoint(r, a, 1, "set position", p)) {
    return false;
  }
  if (RigidBody* body = object->component<RigidBody>()) {
    body->setPosition(p);
    body->stop();
  }
  object->transform().setPosition(p);
  return true;
}

/// `place TEMPLATE X Y Z`: a copy of the template at that point, at the top of the scene and
/// named as the template's root.
bool runPlace(Runner& r, const Words& a) {
  std::string whyNot;
  SceneObject* original = r.engine().templates().get(a[0], whyNot);
  if (original == nullptr) {
    return r.fail("place: no template \"" + a[0] + "\": " + whyNot);
  }
  Vec3 p{0};
  if (!parsePoint(r, a, 1, "place", p)) {
    return false;
  }
  if (r.engine().spawn(*original, p, Quat{1, 0, 0, 0}) == nullptr) {
    return r.fail("place: the template \"" + a[0] + "\" could not be copied");
  }
  return true;
}

/// Where to look to see an object: the middle of its own collider when it has one (a hit
/// location's pivot sits at the joint, not in the limb), else its origin.
Vec3 lookPoint(const SceneObject& object) {
  const Transform& t = object.transform();
  if (const Collider* collider = object.component<Collider>()) {
    return t.transformPoint(collider->center);
  }
  return t.position();
}

/// Yaw and pitch of the view, degrees, as its look input sets them.
struct ViewAngles {
  float yaw = 0;
  float pitch = 0;
};

/// The angles at which `look` faces `at` from where the view is, taken as the turn
/// nearest the view's present yaw and kept within the look's limits; the recoil still
/// to come is allowed for, so the aim lands on the point.
ViewAngles anglesToward(const SmoothMouseLook& look, const Vec3& at) {
  const Vec3 local = glm::inverse(look.originalRotation) * (at - look.transform().position());
  const float flat = std::sqrt(local.x * local.x + local.z * local.z);
  const float yaw = glm::degrees(std::atan2(local.x, local.z)) - look.recoilX;
  const float pitch = glm::degrees(std::atan2(local.y, flat)) - look.recoilY;
  float turn = std::remainder(yaw - look.rotationX, 360.0f);
  float newYaw = look.rotationX + turn;
  if (newYaw > look.maximumX) {
    newYaw -= 360;
  } else if (newYaw < look.minimumX) {
    newYaw += 360;
  }
  return {newYaw, std::clamp(pitch, look.minimumY, std::max(look.minimumY, look.maximumY))};
}

/// Yaw and pitch of a world direction in the look's own frame, degrees.
ViewAngles anglesOf(const SmoothMouseLook& look, const Vec3& direction) {
  const Vec3 local = glm::inverse(look.originalRotation) * direction;
  const float flat = std::sqrt(local.x * local.x + local.z * local.z);
  return {glm::degrees(std::atan2(local.x, local.z)), glm::degrees(std::atan2(local.y, flat))};
}

/// Sets the look input's angles, as the mouse turning there would.
void turnView(SmoothMouseLook& look, const ViewAngles& angles) {
  look.rotationX = angles.yaw;
  look.rotationY = angles.pitch;
}

/// Puts the view on the angles now instead of letting the look's smoothing bring it there
/// over the next frames.
void snapView(Runner& r, SmoothMouseLook& look, const ViewAngles& angles) {
  turnView(look, angles);
  look.viewRotation = look.targetRotation(angles.yaw + look.recoilX, angles.pitch + look.recoilY);
  look.playerMovedTime = static_cast<float>(r.engine().time().time);
  if (!look.thirdPerson) {
    look.transform().setRotation(look.viewRotation);
  }
}

bool runFace(Runner& r, const Words& a) {
  // Kept as references: the object may go during the turn (a kit picked up at a look).
  const Ref<SceneObject> object = objectNamed(r, a[0]);
  if (!object) {
    return false;
  }
  double seconds = 0;
  if (a.size() == 2 && !Runner::parseSeconds(a[1], seconds)) {
    return r.fail(
        fmt::format("face needs a number of seconds from 0 to {}", Runner::kMaxWaitSeconds));
  }
  Camera* camera = Camera::main(r.engine());
  const Ref<SmoothMouseLook> look =
      camera != nullptr ? camera->object().component<SmoothMouseLook>() : nullptr;
  if (!look) {
    return r.fail("face needs a main camera that the player looks through");
  }
  const ViewAngles from{look->rotationX, look->rotationY};
  const double start = r.engine().time().realtimeSinceStartup;
  for (;;) {
    const double done =
        seconds > 0 ? (r.engine().time().realtimeSinceStartup - start) / seconds : 1;
    if (done >= 1) {
      break;
    }
    // Eased in and out; the point is sought again each frame, so a moving object is followed.
    const float t = static_cast<float>(done * done * (3 - 2 * done));
    const ViewAngles to = anglesToward(*look, lookPoint(*object));
    turnView(*look, {from.yaw + (to.yaw - from.yaw) * t, from.pitch + (to.pitch - from.pitch) * t});
    r.runFrames(1);
    if (!object || !look) {
      Log::info("face: {} was removed while the view turned onto it", a[0]);
      return true;
    }
  }
  snapView(r, *look, anglesToward(*look, lookPoint(*object)));
  return true;
}

/// What counts as having `target` under the crosshair: the character it is part of (the
/// nearest object above it with a brain), else the object itself and what lies below it.
const Transform& trackedWhole(const SceneObject& target) {
  for (const Transform* at = &target.transform(); at != nullptr; at = at->parent()) {
    if (at->object().component<AI>() != nullptr) {
      return *at;
    }
  }
  return target.transform();
}

/// Where a player aims at a soldier: its head (the hit location counted as "HeadShot"), else
/// its chest height.
Vec3 aimPointOf(const AI& soldier) {
  for (const LocationDamage* location : soldier.object().componentsInChildren<LocationDamage>()) {
    if (location->ShotArea == "HeadShot") {
      return lookPoint(location->object());
    }
  }
  return soldier.transform().position() + soldier.upVec * soldier.eyeHeight;
}

/// The living soldier under `group` nearest the view whose aim point the view can see, or
/// null: the one a player would take next.
AI* nearestInSight(Engine& engine, const SceneObject& group) {
  const Camera* camera = Camera::main(engine);
  Physics* physics = engine.service<Physics>();
  if (camera == nullptr || physics == nullptr) {
    return nullptr;
  }
  const Vec3 eye = camera->transform().position();
  AI* best = nullptr;
  float bestDistance = 0;
  for (AI* soldier : group.componentsInChildren<AI>()) {
    if (!soldier->enabled() || !soldier->object().activeInHierarchy()) {
      continue;
    }
    const Vec3 to = aimPointOf(*soldier) - eye;
    const float distance = glm::length(to);
    if (distance < 1e-3f || (best != nullptr && distance >= bestDistance)) {
      continue;
    }
    const std::optional<RaycastHit> hit =
        physics->raycast(eye, to / distance, distance + 1, kNotThePlayer, QueryTriggers::Ignore);
    if (hit && hit->collider != nullptr &&
        hit->collider->transform().isChildOf(soldier->transform())) {
      best = soldier;
      bestDistance = distance;
    }
  }
  return best;
}

/// What the view follows: a point to look at and the character (or object tree) that must
/// lie under the crosshair; nothing when there is no one to follow this frame.
struct Quarry {
  Vec3 aimAt{0};
  const Transform* whole = nullptr;
};

/// The player's view follows `pick` frame by frame, as a player keeps a target in the
/// reticle, until it is under the crosshair; with `fire` the trigger is then held (the view
/// still following) until a shot leaves the weapon in hand. `done` says there is nothing
/// left to follow. Fails after `seconds` of real time, naming `what`.
bool follow(Runner& r, const std::string& what, double seconds, SmoothMouseLook& look, bool fire,
            const std::function<std::optional<Quarry>()>& pick, const std::function<bool()>& done) {
  Input* input = r.engine().service<Input>();
  const CameraControl* rig = CameraControl::main(r.engine());
  const WeaponBehavior* weapon = rig != nullptr ? rig->weaponInHand() : nullptr;
  const float shotBefore = weapon != nullptr ? weapon->shootStartTime : 0;
  bool holding = false;
  constexpr double kNotSettled = 1e300;
  constexpr double kSettleSeconds = 0.3;
  double settledSince = kNotSettled;
  constexpr float kLeadShare = 0.5f;
  ViewAngles lead;
  const double start = r.engine().time().realtimeSinceStartup;
  auto letGo = [&] {
    if (holding && input != nullptr) {
      input->release("Fire");
    }
  };
  for (;;) {
    if (done()) {
      letGo();
      return true;
    }
    if (fire && holding && weapon != nullptr && weapon->shootStartTime != shotBefore) {
      letGo();
      return true;
    }
    if (const std::optional<Quarry> quarry = pick()) {
      // The gun points a little off the view (its sway and pivot); like a player laying
      // the reticle on the target, the view is led by what is left between them.
      const Transform& view = look.transform();
      const ViewAngles wanted = anglesOf(look, quarry->aimAt - view.position());
      const ViewAngles pointing = anglesOf(look, aimDirection(r.engine(), view));
      lead.yaw += std::remainder(wanted.yaw - pointing.yaw, 360.0f) * kLeadShare;
      lead.pitch += (wanted.pitch - pointing.pitch) * kLeadShare;
      const ViewAngles straight = anglesToward(look, quarry->aimAt);
      snapView(r, look, {straight.yaw + lead.yaw, straight.pitch + lead.pitch});
      const Collider* hit = underCrosshair(r.engine());
      const bool onTarget = hit != nullptr && hit->transform().isChildOf(*quarry->whole);
      if (onTarget && !fire) {
        return true;
      }
      // The gun comes round after the view: the trigger waits until the aim has held.
      settledSince = onTarget ? std::min(settledSince, r.engine().time().time) : kNotSettled;
      if (onTarget && !holding && input != nullptr &&
          r.engine().time().time - settledSince >= kSettleSeconds) {
        input->press("Fire");
        holding = true;
      }
    } else {
      settledSince = kNotSettled;
    }
    if (r.engine().time().realtimeSinceStartup - start > seconds) {
      letGo();
      return r.fail(fmt::format("{}: {} not in the line of fire within {} s",
                                fire ? "shoot" : "track", what, seconds));
    }
    r.runFrames(1);
  }
}

/// `track /Path SECONDS` and `shoot /Path SECONDS`. The path names an object (a soldier's
/// head) or a group of soldiers ("/Guards"), of whom the view takes the nearest living one
/// in sight, as a player picks the next target; with none left alive there is nothing to
/// take and it is done at once.
bool runFollow(Runner& r, const Words& a, bool fire) {
  SceneObject* object = objectNamed(r, a[0]);
  if (object == nullptr) {
    return false;
  }
  const char* name = fire ? "shoot" : "track";
  double seconds = 0;
  if (!Runner::parseSeconds(a[1], seconds)) {
    return r.fail(
        fmt::format("{} needs a number of seconds from 0 to {}", name, Runner::kMaxWaitSeconds));
  }
  Camera* camera = Camera::main(r.engine());
  SmoothMouseLook* look =
      camera != nullptr ? camera->object().component<SmoothMouseLook>() : nullptr;
  if (look == nullptr) {
    return r.fail(fmt::format("{} needs a main camera that the player looks through", name));
  }
  const Ref<SceneObject> target(object);
  const bool isGroup = &trackedWhole(*object) == &object->transform() &&
                       object->component<AI>() == nullptr &&
                       !object->componentsInChildren<AI>().empty();
  if (isGroup) {
    return follow(
        r, "any of " + a[0], seconds, *look, fire,
        [&]() -> std::optional<Quarry> {
          AI* next = nearestInSight(r.engine(), *object);
          if (next == nullptr) {
            return std::nullopt;
          }
          return Quarry{aimPointOf(*next), &next->transform()};
        },
        [&] {
          for (const AI* soldier : object->componentsInChildren<AI>()) {
            if (soldier->enabled()) {
              return false;
            }
          }
          return true;
        });
  }
  const Transform& whole = trackedWhole(*object);
  return follow(
      r, a[0], seconds, *look, fire,
      [&]() -> std::optional<Quarry> {
        if (!target) {
          return std::nullopt;
        }
        return Quarry{lookPoint(*target), &whole};
      },
      [&] { return !target; });
}

}  // namespace

void appendWorldCommands(std::vector<RunnerCommand>& commands, std::vector<RunnerProbe>& probes) {
  commands.push_back(
      {"place", 4, 4, "place TEMPLATE X Y Z (a copy of the template put there)", runPlace});
  commands.push_back(
      {"face", 1, 2, "face /Path [SECONDS] (the player looks at it, at once or eased over SECONDS)",
       runFace});
  commands.push_back({"track", 2, 2,
                      "track /Path SECONDS (the view follows it, or the nearest in sight of a "
                      "group of soldiers, until it is under the crosshair)",
                      [](Runner& r, const Words& a) { return runFollow(r, a, false); }});
  commands.push_back({"shoot", 2, 2,
                      "shoot /Path SECONDS (as track, then the trigger held until a shot "
                      "leaves the weapon in hand)",
                      [](Runner& r, const Words& a) { return runFollow(r, a, true); }});
  probes.push_back({"position", 1, "position /Path (x y z, to print)", readPosition});
  probes.push_back({"forward", 1, "forward /Path (its facing, x y z, to print)", readForward});
  probes.push_back({"height", 1, "height /Path (world height)", readHeight});
  probes.push_back({"aim", 0, "aim (the object under the crosshair, or nothing)", readAim});
}

void appendWorldSetters(std::vector<RunnerSetter>& setters) {
  setters.push_back({"position", 4, 4, "position /Path X Y Z", setPosition});
}

}  // namespace rl
