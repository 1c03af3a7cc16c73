#include "mission/MineLight.h"

#include "enemies/CharacterDamage.h"
#include "offers/ExtraItemADs.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Tweens.h"
#include "state/PlayerPref.h"

namespace rl {

namespace {

/// The material number the light's shader reads for its glow.
constexpr const char* kGlowProperty = "_InnerColorPower";
constexpr const char* kPlayerName = "FPS Player";
/// The pulse runs between these glows, each way in this many seconds.
constexpr float kDimmest = 0.25f;
constexpr float kBrightest = 1;
constexpr float kPulseSeconds = 0.35f;
/// The player this near a light (metres) is warned of the mines.
constexpr float kWarningDistance = 9;

}  // namespace

void MineLight::start() {
  rend = object().component<Renderer>();
  if (Renderer* renderer = rend.get()) {
    baseColor_ = renderer->material().color;
  }
  pulseUp();
  if (SceneObject* player = engine().find(kPlayerName)) {
    Target = player;
  }
  if (PlayerPref::is_apply_chang) {
    if (SceneObject* manager = engine().find(CharacterDamage::kManagerName)) {
      Ob_GPmanaer = manager->component<ExtraItemADs>();
    }
  }
}

void MineLight::update() {
  const SceneObject* player = Target.get();
  if (player == nullptr) {
    return;
  }
  playerDistance = glm::length(player->transform().position() - transform().position());
  if (!PlayerPref::isMinesTextShow && playerDistance <= kWarningDistance) {
    if (ExtraItemADs* notices = Ob_GPmanaer.get()) {
      notices->MinesNearby_in();
    }
    PlayerPref::isMinesTextShow = true;
  }
}

void MineLight::pulseUp() {
  if (Tweens* tweens = engine().service<Tweens>()) {
    tweens->valueTo(object(), kDimmest, kBrightest, kPulseSeconds, "colorUpdate", "pulseDown");
  }
}

void MineLight::pulseDown() {
  if (Tweens* tweens = engine().service<Tweens>()) {
    tweens->valueTo(object(), kBrightest, kDimmest, kPulseSeconds, "colorUpdate", "pulseUp");
  }
}

void MineLight::colorUpdate(float t) {
  Renderer* renderer = rend.get();
  if (renderer == nullptr) {
    return;
  }
  Material& material = renderer->material();
  material.setFloat(kGlowProperty, t);
  // The glow shows as the light's colour brightening and dimming.
  material.color = Color{baseColor_.r * t, baseColor_.g * t, baseColor_.b * t, baseColor_.a};
}

}  // namespace rl
