#pragma once

#include <string_view>

#include "platform/core/Json.h"
#include "platform/core/Math.h"

namespace rl {

/// How a scene is lit and how far one sees in it, from the "render" block of the scene's
/// settings:
///
///   "render": {"ambientLight": [r, g, b], "skyColor": [r, g, b], "horizonColor": [r, g, b],
///              "fog": {"color": [r, g, b], "start": 40, "end": 250}, "shadowDistance": 60}
///
/// Every key may be left out. The sun is the scene's first directional `Light`; these are
/// the rest of the picture's mood.
struct RenderSettings {
  /// Light that reaches every surface, shadowed or not.
  Color ambientLight{0.38f, 0.4f, 0.45f, 1};
  /// A sky-clearing camera's colour straight up and at the horizon.
  Color skyColor{0.3f, 0.48f, 0.75f, 1};
  Color horizonColor{0.7f, 0.76f, 0.82f, 1};
  /// Linear distance fog: none nearer than `fogStart`, all fog colour from `fogEnd` on
  /// (world units from the camera).
  bool fog = false;
  Color fogColor{0.7f, 0.76f, 0.82f, 1};
  float fogStart = 40;
  float fogEnd = 250;
  /// World units round the viewer in which the sun's shadows are drawn.
  float shadowDistance = 60;

  /// The scene's values; a key of the wrong kind gives one warning naming the scene and
  /// key and keeps its default.
  static RenderSettings fromSceneSettings(const Json& sceneSettings, std::string_view sceneLabel);
};

}  // namespace rl
