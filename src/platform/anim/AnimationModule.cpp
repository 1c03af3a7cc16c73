/*
 * Registers the two animation components and adds the service that advances them each frame,
 * handing it the controller and clip folders under the engine's data root.
 */
#include "platform/PlatformModules.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"

namespace rl {

void installAnimation(Engine& engine, const PlatformOptions& options) {
  (void)options;
  engine.registry().add<Animator>();
  engine.registry().add<Animation>();
  engine.addService<AnimationSystem>(engine.dataRoot() / "resources" / "Animators",
                                     engine.dataRoot() / "resources" / "Animations");
}

}  // namespace rl
