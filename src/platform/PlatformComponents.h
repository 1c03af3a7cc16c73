#pragma once

namespace rl {

class ComponentRegistry;

/// Registers the engine's own component types (colliders, cameras, widgets, …).
void registerPlatformComponents(ComponentRegistry& registry);

}  // namespace rl
