#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Engine.h"

namespace rl {
namespace {

struct Clock : EngineService {};

/// Runs a frame from its own update, as a component must never do.
class NestedFrame : public Component {
 public:
  static constexpr const char* kTypeName = "NestedFrame";
  void update() override { engine().frame(); }
};

void frameWith(float realDelta) {
  Engine engine;
  engine.frame(realDelta);
}

struct WrongCall {
  const char* name;
  void (*call)();
  /// What the one error line says, after "[error] FILE:LINE: ".
  const char* says;
};

const WrongCall kWrongCalls[] = {
    {"a service installed twice",
     [] {
       Engine engine;
       engine.addService<Clock>();
       engine.addService<Clock>();
     },
     "a service of this type is installed already"},
    {"a Ref never set, dereferenced",
     [] {
       const Ref<SceneObject> none;
       (void)none->name();
     },
     "an empty Ref was dereferenced"},
    {"a Ref whose target was destroyed, dereferenced",
     [] {
       Engine engine;
       const Ref<SceneObject> gone(&engine.createObject("Crate"));
       engine.destroy(*gone);
       (void)(*gone).name();
     },
     "an empty Ref was dereferenced"},
    {"a frame run from inside a frame",
     [] {
       Engine engine;
       engine.createObject("Looper").addComponent<NestedFrame>();
       engine.frame();
       engine.frame();
     },
     "Engine::frame called from inside a frame"},
    {"a negative frame time", [] { frameWith(-0.016f); }, "a frame's real time must be"},
    {"an endless frame time", [] { frameWith(std::numeric_limits<float>::infinity()); },
     "a frame's real time must be"},
    {"a frame time that is not a number", [] { frameWith(std::nanf("")); },
     "a frame's real time must be"},
};

// Each of these calls would leave the engine's state wrong without a sound: a service
// freed while the frame still calls it, a read through a null pointer, a frame's queues
// walked twice at once, clocks that run backwards or stop being numbers.
TEST(Preconditions, AWrongCallStopsTheGameWithOneLineNamingTheSourcePlace) {
#ifndef RIDGELINE_ASSERTS
  GTEST_SKIP() << "preconditions are checked in debug and sanitizer builds";
#endif
  for (const WrongCall& c : kWrongCalls) {
    SCOPED_TRACE(c.name);
    EXPECT_DEATH(
        c.call(),
        std::string("\\[error\\] src/platform/core/[A-Za-z]+\\.(h|cpp):[0-9]+: ") + c.says);
  }
}

}  // namespace
}  // namespace rl
