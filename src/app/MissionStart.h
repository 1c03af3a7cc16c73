#pragma once

#include <memory>

namespace rl {

class Engine;
class SceneLoadOperation;

/// Starts mission `mission` (1 for the first) as a player does: the menu scene is loaded
/// and its mission loader records the mission from the catalogue and loads the mission's
/// scene over the coming frames behind its progress bar. Returns that load, or null (with
/// one log line) when the menu or its loader cannot start it.
std::shared_ptr<SceneLoadOperation> startMissionFromMenu(Engine& engine, int mission);

}  // namespace rl
