#pragma once

namespace rl {

class Engine;

/// The headless demo: loads scene `scene` (the first, the menu, when -1; a mission through
/// the menu's loader), runs it for a few seconds of game time and reports what happened.
/// Returns the process exit code.
int runHeadlessDemo(Engine& engine, float seconds, int scene = -1);

}  // namespace rl
