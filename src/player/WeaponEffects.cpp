#include "player/WeaponEffects.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/TemplateStore.h"
#include "state/PlayerPref.h"

namespace rl {

void WeaponEffects::ExplosionEffect(const Vec3& position) {
  PlayerPref::isGarnadeThrough = false;
  Log::info("Explosion at ({:.2f}, {:.2f}, {:.2f})", position.x, position.y, position.z);
  if (explosionTemplate.empty()) {
    return;
  }
  SceneObject* original = engine().templates().get(explosionTemplate);
  if (!original) {
    return;  // the template store has named what was wrong
  }
  if (SceneObject* burst = engine().spawn(*original, position, Quat{1, 0, 0, 0})) {
    engine().destroy(*burst, explosionLifetime);
  }
}

}  // namespace rl
