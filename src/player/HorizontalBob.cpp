/*
 * Advances a step phase while the player walks on the ground and smooths its sine into a sideways
 * offset.
 */
#include "player/HorizontalBob.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "player/BobPhase.h"
#include "player/FPSRigidBodyWalker.h"

namespace rl {

void HorizontalBob::update() {
  const Time& time = engine().time();
  const float sdt = time.smoothDeltaTime;
  if (!(time.timeScale > 0) || !(sdt > 0)) {
    return;
  }
  const FPSRigidBodyWalker* walker = object().component<FPSRigidBodyWalker>();
  if (walker == nullptr) {
    return;
  }
  float target = 0;
  if (walker->moving && walker->grounded) {
    advanceBobPhase(timer, bobbingSpeed, walker->inputX, walker->inputY, sdt);
    translateChange =
        std::sin(timer) * bobbingAmount * bobInputFactor(walker->inputX, walker->inputY);
    // Scaled by frame length: a translateChange of 0.05 gives 0.05 at sdt 0.01 but 0.025 at 0.02.
    target = translateChange / sdt * 0.01f;
  } else {
    // The next walk starts from the centre, while dampOrg eases back instead of jumping.
    timer = 0;
    translateChange = 0;
  }
  dampOrg = smoothDamp(dampOrg, target, dampVelocity, walker->camDampSpeed, time.deltaTime);
}

}  // namespace rl
