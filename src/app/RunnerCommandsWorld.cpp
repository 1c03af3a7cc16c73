// Playtest commands for where things are in the world: the probes `position /Path`
// and `forward /Path` (print only: "x y z", where it is and which way it faces) and
// `height /Path` (the height, to expect within a tolerance),
// and `set position /Path X Y Z`, which puts an object (and its physics body) there.

#include <fmt/format.h>

#include "app/Runner.h"
#include "platform/core/Engine.h"
#include "platform/core/ParseText.h"
#include "platform/physics/RigidBody.h"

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

}  // namespace

void appendWorldCommands(std::vector<RunnerCommand>& commands, std::vector<RunnerProbe>& probes) {
  (void)commands;
  probes.push_back({"position", 1, "position /Path (x y z, to print)", readPosition});
  probes.push_back({"forward", 1, "forward /Path (its facing, x y z, to print)", readForward});
  probes.push_back({"height", 1, "height /Path (world height)", readHeight});
}

void appendWorldSetters(std::vector<RunnerSetter>& setters) {
  setters.push_back({"position", 4, 4, "position /Path X Y Z", setPosition});
}

}  // namespace rl
