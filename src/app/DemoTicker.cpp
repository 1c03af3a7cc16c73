/*
 * A coroutine started with the component waits, then logs, for as long as it runs, so the first
 * report comes one interval after the start, not at once.
 */
#include "app/DemoTicker.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"

namespace rl {

void DemoTicker::start() {
  startSequence(reportEachInterval());
}

Sequence DemoTicker::reportEachInterval() {
  for (;;) {
    co_await wait(interval);
    Report();
  }
}

void DemoTicker::Report() {
  const Time& t = engine().time();
  Log::info("{}: {:.1f} s of game time, frame {}, {} updates, {} objects in scene \"{}\"", label,
            t.time, t.frameCount, updates, engine().objectCount(),
            engine().scenes().activeScene().name);
}

}  // namespace rl
