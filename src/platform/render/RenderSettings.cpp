/*
 * Turns the "render" block of a scene's settings into a RenderSettings, starting from the defaults
 * and overwriting a field when its key passes the check. The readers write their output only once
 * the whole value is accepted, so a bad value leaves the default in place and does not stop the
 * other keys. Fog is taken as a group: its colour and distances are applied together or not at
 * all.
 */
#include "platform/render/RenderSettings.h"

#include <cmath>

#include "platform/core/Log.h"

namespace rl {

namespace {

/// Three or four numbers from 0 to 1 make a colour; alpha defaults to 1.
bool readColor(const Json& j, Color& out) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
    return false;
  }
  // Three numbers never reach the last slot, so [0.2, 0.4, 0.6] becomes (0.2, 0.4, 0.6, 1).
  float c[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) {
      return false;
    }
    c[i] = j[i].get<float>();
    // The finite test is needed for NaN, which would pass both range comparisons.
    if (!std::isfinite(c[i]) || c[i] < 0 || c[i] > 1) {
      return false;
    }
  }
  out = Color{c[0], c[1], c[2], c[3]};
  return true;
}

bool readDistance(const Json& j, float& out) {
  if (!j.is_number()) {
    return false;
  }
  const float v = j.get<float>();
  if (!std::isfinite(v) || v < 0) {
    return false;
  }
  out = v;
  return true;
}

}  // namespace

RenderSettings RenderSettings::fromSceneSettings(const Json& sceneSettings,
                                                 std::string_view sceneLabel) {
  RenderSettings out;
  auto block = sceneSettings.find("render");
  if (block == sceneSettings.end()) {
    return out;
  }
  if (!block->is_object()) {
    Log::warning("{}: settings \"render\" must be an object; using the default look", sceneLabel);
    return out;
  }
  auto warn = [&](std::string_view key, std::string_view want, const Json& value) {
    Log::warning("{}: settings \"render\".\"{}\" is {}, not {}; keeping the default", sceneLabel,
                 key, value.dump(), want);
  };
  constexpr const char* kColour = "three or four numbers from 0 to 1";
  constexpr const char* kDistance = "a distance of 0 or more";
  for (const auto& [key, value] : block->items()) {
    if (key == "ambientLight") {
      if (!readColor(value, out.ambientLight)) {
        warn(key, kColour, value);
      }
    } else if (key == "skyColor") {
      if (!readColor(value, out.skyColor)) {
        warn(key, kColour, value);
      }
    } else if (key == "horizonColor") {
      if (!readColor(value, out.horizonColor)) {
        warn(key, kColour, value);
      }
    } else if (key == "shadowDistance") {
      if (!readDistance(value, out.shadowDistance)) {
        warn(key, kDistance, value);
      }
    } else if (key == "fog") {
      if (!value.is_object()) {
        warn(key, "an object with \"color\", \"start\" and \"end\"", value);
        continue;
      }
      // A copy collects the fog values, so a good start followed by a bad end leaves no trace in
      // `out`.
      RenderSettings fogged = out;
      const auto color = value.find("color");
      const auto start = value.find("start");
      const auto end = value.find("end");
      if (color != value.end() && !readColor(*color, fogged.fogColor)) {
        warn("fog.color", kColour, *color);
        continue;
      }
      // Omitted distances take part with their defaults: a start of 300 alone is refused because
      // the default end is 250.
      if ((start != value.end() && !readDistance(*start, fogged.fogStart)) ||
          (end != value.end() && !readDistance(*end, fogged.fogEnd)) ||
          fogged.fogEnd <= fogged.fogStart) {
        warn("fog", "a start nearer than its end", value);
        continue;
      }
      // An empty fog object gets here too and switches on fog with the default colour and
      // distances.
      fogged.fog = true;
      out = fogged;
    } else {
      Log::warning("{}: settings \"render\" has no key \"{}\"; it is ignored", sceneLabel, key);
    }
  }
  return out;
}

}  // namespace rl
