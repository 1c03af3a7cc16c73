#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace rl {

class ExtraItemADs;
class Renderer;
class SceneObject;

/// The small warning light by a mine field. It pulses for ever, brightening and dimming,
/// and the first time the player comes within 9 m of any mine light of the mission the
/// "mines nearby" notice slides in: one notice per mission for all the lights together.
class MineLight : public Component {
 public:
  static constexpr const char* kTypeName = "MineLight";

  // ---- state ----
  /// The renderer of the light's own object.
  Ref<Renderer> rend;
  /// The player ("FPS Player").
  Ref<SceneObject> Target;
  /// The in-mission notices on "GP_Manager", found only when the game's additions run.
  Ref<ExtraItemADs> Ob_GPmanaer;
  float playerDistance = 0;

  template <class M>
  static void methods(M& m) {
    m("colorUpdate", &MineLight::colorUpdate);
    m("pulseUp", &MineLight::pulseUp);
    m("pulseDown", &MineLight::pulseDown);
  }

  void start() override;
  void update() override;

  /// One step of the pulse: the material's "_InnerColorPower" (and the light's brightness).
  void colorUpdate(float t);
  /// The light brightens from 0.25 to 1, then dims.
  void pulseUp();
  /// The light dims from 1 to 0.25, then brightens again.
  void pulseDown();

 private:
  Color baseColor_;
};

}  // namespace rl
