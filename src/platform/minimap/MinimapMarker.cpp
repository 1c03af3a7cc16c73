/*
 * Ties a marker to the minimap service: awake joins it, and remove, which also runs on
 * destruction, leaves it. The kind text is parsed at awake, while position and visibility are
 * worked out from the followed object at each call.
 */
#include "platform/minimap/MinimapMarker.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/minimap/Minimap.h"

namespace rl {

void MinimapMarker::awake() {
  if (auto parsed = parseMinimapKind(kind)) {
    markerKind_ = *parsed;
  } else {
    Log::warning(
        "{}: MinimapMarker.kind \"{}\" is not enemy, mine, bomb, computer or pickup; "
        "shown as an enemy",
        object().path(), kind);
    markerKind_ = MinimapKind::Enemy;
  }
  // Recorded now because a target destroyed later also reads as empty; without this flag the
  // marker would then jump to its own object.
  followsSelf_ = !target;
  if (Minimap* minimap = engine().service<Minimap>()) {
    minimap->add(*this);
  }
}

void MinimapMarker::setKind(MinimapKind value) {
  markerKind_ = value;
  // Keeps the text in step, so an awake that runs afterwards parses back to the same kind.
  kind = std::string(minimapKindName(value));
}

void MinimapMarker::retire(const SceneObject& owner, float lingerSeconds) {
  hide();
  remove();
  if (&object() == &owner) {
    engine().destroy(*this, lingerSeconds);
  } else {
    engine().destroy(object(), lingerSeconds);
  }
}

void MinimapMarker::remove() {
  // After retire, the delayed destruction gets here again through onDestroy and must not drop the
  // marker twice.
  if (removed_) {
    return;
  }
  removed_ = true;
  if (Minimap* minimap = engine().service<Minimap>()) {
    minimap->drop(*this);
  }
}

void MinimapMarker::onDestroy() {
  remove();
}

SceneObject* MinimapMarker::followed() const {
  return followsSelf_ ? &object() : target.get();
}

std::optional<Vec3> MinimapMarker::worldPosition() const {
  const SceneObject* o = followed();
  if (o == nullptr || o->isDestroying()) {
    return std::nullopt;
  }
  return o->transform().position();
}

bool MinimapMarker::visible() const {
  const SceneObject* o = followed();
  return shown && !removed_ && isActiveAndEnabled() && o != nullptr && !o->isDestroying() &&
         o->activeInHierarchy();
}

}  // namespace rl
