/*
 * Turns a scene's optional "navigation" block into bake settings by walking one table of keys,
 * target fields and limits. Each entry is judged alone, so a bad value keeps its default while the
 * others still apply.
 */
#include "platform/nav/NavMeshSettings.h"

#include <cmath>

#include "platform/core/Log.h"

namespace rl {

namespace {

struct SettingRange {
  const char* key;
  // Pointer to member, so one loop can both read the default and write the new value for any row.
  float NavMeshSettings::*value;
  float lowest;   // exclusive unless zero is allowed
  float highest;  // inclusive
  bool zeroAllowed;
};

// The bake divides by the cell sizes and needs a character with some size; the slope is
// an angle below vertical.
constexpr SettingRange kRanges[] = {
    {"agentRadius", &NavMeshSettings::agentRadius, 0, 10, true},
    {"agentHeight", &NavMeshSettings::agentHeight, 0, 20, false},
    {"agentClimb", &NavMeshSettings::agentClimb, 0, 10, true},
    {"agentSlope", &NavMeshSettings::agentSlope, 0, 89, true},
    {"cellSize", &NavMeshSettings::cellSize, 0.01f, 5, false},
    {"cellHeight", &NavMeshSettings::cellHeight, 0.01f, 5, false},
};

// With zeroAllowed the lower limit itself passes, otherwise it is refused: agentRadius 0 is
// accepted, agentHeight 0 is not, and cellSize must exceed 0.01.
bool inRange(const SettingRange& range, float v) {
  if (!std::isfinite(v) || v > range.highest) {
    return false;
  }
  return range.zeroAllowed ? v >= range.lowest : v > range.lowest;
}

}  // namespace

NavMeshSettings NavMeshSettings::fromSceneSettings(const Json& sceneSettings,
                                                   std::string_view sceneLabel) {
  NavMeshSettings out;
  auto block = sceneSettings.find("navigation");
  if (block == sceneSettings.end()) {
    return out;
  }
  if (!block->is_object()) {
    Log::warning("{}: settings \"navigation\" must be an object; using default navigation settings",
                 sceneLabel);
    return out;
  }
  for (const SettingRange& range : kRanges) {
    auto it = block->find(range.key);
    if (it == block->end()) {
      continue;
    }
    // The type test comes first, so get<float>() runs only on numbers.
    if (!it->is_number() || !inRange(range, it->get<float>())) {
      // The field still holds its default here, which is the value logged as used.
      Log::warning("{}: settings \"navigation\".\"{}\" is {}, not a number in {}..{}; using {}",
                   sceneLabel, range.key, it->dump(), range.lowest, range.highest,
                   out.*range.value);
      continue;
    }
    out.*range.value = it->get<float>();
  }
  return out;
}

}  // namespace rl
