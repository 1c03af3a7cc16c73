#pragma once

#include <optional>
#include <string_view>

namespace rl {

/// What a minimap marker stands for; the front end picks the icon by it.
enum class MinimapKind { Enemy, Mine, Bomb, Computer, Pickup };

/// "enemy", "mine", "bomb", "computer", "pickup": the names scene data uses.
std::string_view minimapKindName(MinimapKind kind);
std::optional<MinimapKind> parseMinimapKind(std::string_view name);

}  // namespace rl
