// Playtest commands for where things are in the world: the probes `position /Path`
// and `forward /Path` (print only: "x y z", where it is and which way it faces) and
// `height /Path` (the height, to expect within a tolerance),
// and `set position /Path X Y Z`, which puts an object (and its physics body) there;
// `face /Path [SECONDS]` turns the player's view to look at an object, at once or eased.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/Runner.h"
#include "platform/core/Engine.h"
#include "platform/core/ParseText.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "player/SmoothMouseLook.h"

namespace rl {
namespace {

using Words = std::vector<std::string>;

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

std::optional<std::string> readHeight(Runner& r, const Words& a) {
  const SceneObject* object = objectNamed(r, a[0]);
  if (object == nullptr) {
    return std::nullopt;
  }
  return fmt::format("{:.3f}", object->transform().position().y);
}

bool setPosition(Runner& r, const Words& a) {
  SceneObject* object = objectNamed(r, a[0]);
  if (object == nullptr) {
    return false;
  }
  Vec3 p{0};
  for (int i = 0; i < 3; ++i) {
    double v = 0;
    if (!parseExact(a[1 + i], v) || !std::isfinite(v)) {
      return r.fail("set position needs three numbers, got \"" + a[1 + i] + "\"");
    }
    p[i] = static_cast<float>(v);
  }
  if (RigidBody* body = object->component<RigidBody>()) {
    body->setPosition(p);
    body->stop();
  }
  object->transform().setPosition(p);
  return true;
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
  const SceneObject* object = objectNamed(r, a[0]);
  if (object == nullptr) {
    return false;
  }
  double seconds = 0;
  if (a.size() == 2 && !Runner::parseSeconds(a[1], seconds)) {
    return r.fail(
        fmt::format("face needs a number of seconds from 0 to {}", Runner::kMaxWaitSeconds));
  }
  Camera* camera = Camera::main(r.engine());
  SmoothMouseLook* look =
      camera != nullptr ? camera->object().component<SmoothMouseLook>() : nullptr;
  if (look == nullptr) {
    return r.fail("face needs a main camera that the player looks through");
  }
  const Transform& target = object->transform();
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
    const ViewAngles to = anglesToward(*look, target.position());
    turnView(*look, {from.yaw + (to.yaw - from.yaw) * t, from.pitch + (to.pitch - from.pitch) * t});
    r.runFrames(1);
  }
  snapView(r, *look, anglesToward(*look, target.position()));
  return true;
}

}  // namespace

void appendWorldCommands(std::vector<RunnerCommand>& commands, std::vector<RunnerProbe>& probes) {
  commands.push_back(
      {"face", 1, 2, "face /Path [SECONDS] (the player looks at it, at once or eased over SECONDS)",
       runFace});
  probes.push_back({"position", 1, "position /Path (x y z, to print)", readPosition});
  probes.push_back({"forward", 1, "forward /Path (its facing, x y z, to print)", readForward});
  probes.push_back({"height", 1, "height /Path (world height)", readHeight});
}

void appendWorldSetters(std::vector<RunnerSetter>& setters) {
  setters.push_back({"position", 4, 4, "position /Path X Y Z", setPosition});
}

}  // namespace rl
