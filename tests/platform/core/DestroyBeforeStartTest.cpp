#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace rl {
namespace {

class StartCounter : public Component {
 public:
  static constexpr const char* kTypeName = "StartCounter";
  static inline int starts = 0;
  void start() override { ++starts; }
};

// An object made and destroyed between frames never starts, and the next frame must not
// touch its freed components (caught by the sanitizer build).
TEST(DestroyBeforeStart, AComponentDestroyedBeforeItsFirstFrameIsNeverStarted) {
  Engine engine;
  StartCounter::starts = 0;
  SceneObject& doomed = engine.createObject("Doomed");
  doomed.addComponent<StartCounter>();
  SceneObject& kept = engine.createObject("Kept");
  StartCounter& survivor = kept.addComponent<StartCounter>();
  Component& removed = kept.addComponent<StartCounter>();

  engine.destroy(doomed);
  engine.destroy(removed);
  engine.frame();

  EXPECT_EQ(StartCounter::starts, 1);
  EXPECT_TRUE(survivor.started());
}

}  // namespace
}  // namespace rl
