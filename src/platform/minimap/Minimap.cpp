/*
 * Holds references to markers and turns them into blips on request. Markers enter through add and
 * leave through drop, while the late update sweeps out references whose marker is gone. Until that
 * sweep, readers have to skip dead entries themselves.
 */
#include "platform/minimap/Minimap.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/data/ComponentType.h"
#include "platform/minimap/MinimapMarker.h"

namespace rl {

MinimapMarker& Minimap::attach(SceneObject& owner, MinimapKind kind) {
  auto& marker = owner.addComponent<MinimapMarker>();
  marker.setKind(kind);
  // Harmless if the marker has already joined from its awake, because add ignores a marker it
  // finds in the list.
  add(marker);
  return marker;
}

std::vector<MinimapBlip> Minimap::blips() const {
  std::vector<MinimapBlip> out;
  collectBlips(out);
  return out;
}

void Minimap::collectBlips(std::vector<MinimapBlip>& out) const {
  out.clear();
  for (const Ref<MinimapMarker>& ref : markers_) {
    const MinimapMarker* marker = ref.get();
    if (marker == nullptr || marker->removed()) {
      continue;
    }
    // A marker with nothing left to follow yields no blip; a hidden one still does, with visible
    // false.
    if (auto position = marker->worldPosition()) {
      out.push_back({*position, marker->markerKind(), marker->visible()});
    }
  }
}

size_t Minimap::markerCount() const {
  return static_cast<size_t>(std::count_if(markers_.begin(), markers_.end(), [](const auto& ref) {
    // The same tests as in collectBlips, so the count matches the number of blips.
    return ref && !ref->removed() && ref->worldPosition().has_value();
  }));
}

void Minimap::add(MinimapMarker& marker) {
  if (std::find(markers_.begin(), markers_.end(), &marker) == markers_.end()) {
    markers_.emplace_back(&marker);
  }
}

void Minimap::drop(MinimapMarker& marker) {
  std::erase_if(markers_, [&](const Ref<MinimapMarker>& ref) { return ref == &marker; });
}

void Minimap::onLateUpdate(Engine&) {
  std::erase_if(markers_, [](const Ref<MinimapMarker>& ref) { return !ref; });
}

}  // namespace rl
