/*
 * Maps marker kinds to names and back by scanning one table, so both directions agree.
 */
#include "platform/minimap/MinimapKind.h"

#include <array>
#include <utility>

namespace rl {
namespace {

constexpr std::array<std::pair<MinimapKind, std::string_view>, 5> kKindNames = {{
    {MinimapKind::Enemy, "enemy"},
    {MinimapKind::Mine, "mine"},
    {MinimapKind::Bomb, "bomb"},
    {MinimapKind::Computer, "computer"},
    {MinimapKind::Pickup, "pickup"},
}};

}  // namespace

std::string_view minimapKindName(MinimapKind kind) {
  for (const auto& [k, name] : kKindNames) {
    if (k == kind) {
      return name;
    }
  }
  // Reached only for a value outside the table, such as an integer cast to the enum.
  return "enemy";
}

std::optional<MinimapKind> parseMinimapKind(std::string_view name) {
  for (const auto& [k, n] : kKindNames) {
    // Exact, case-sensitive match: "enemy" is found, "Enemy" gives nullopt.
    if (n == name) {
      return k;
    }
  }
  return std::nullopt;
}

}  // namespace rl
