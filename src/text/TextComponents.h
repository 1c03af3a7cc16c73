#pragma once

namespace rl {

class ComponentRegistry;

/// Registers the string table's component types (Localization, Languages, Localize).
void registerTextComponents(ComponentRegistry& registry);

}  // namespace rl
