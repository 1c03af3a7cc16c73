#pragma once

namespace rl {

class ComponentRegistry;

/// Registers every component type of the game so scene data can name them.
void registerGameComponents(ComponentRegistry& registry);

}  // namespace rl
