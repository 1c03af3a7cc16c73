#pragma once

namespace rl {

class Engine;

/// The headless demo: loads the first scene, runs it for a few seconds of game time and
/// reports what happened. Returns the process exit code.
int runHeadlessDemo(Engine& engine, float seconds);

}  // namespace rl
