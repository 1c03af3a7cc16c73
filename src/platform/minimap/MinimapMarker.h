#pragma once

#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/minimap/MinimapKind.h"

namespace rl {

class SceneObject;

/// A marker on the minimap that follows an object: an enemy, a mine, a bomb, a computer
/// or a pickup. The game hides and removes it when its object is done (an enemy killed, a
/// bomb defused) and destroys the marker's own object a little later; a marker whose
/// object or target is destroyed leaves the map by itself.
class MinimapMarker : public Component {
 public:
  static constexpr const char* kTypeName = "MinimapMarker";

  /// "enemy", "mine", "bomb", "computer" or "pickup".
  std::string kind = "enemy";
  /// The object the marker follows; empty: the marker's own object.
  Ref<SceneObject> target;
  /// Drawn on the map; hide() clears it, show() sets it.
  bool shown = true;

  template <class V>
  void fields(V& v) {
    v("kind", kind);
    v("target", target);
    v("shown", shown);
  }
  template <class M>
  static void methods(M& m) {
    m("Hide", &MinimapMarker::hide);
    m("Show", &MinimapMarker::show);
    m("Remove", &MinimapMarker::remove);
  }

  void hide() { shown = false; }
  void show() { shown = true; }
  /// Takes the marker off the map for good, even while its object still exists.
  void remove();
  /// Hides and removes the marker at once and clears it away `lingerSeconds` later: its
  /// own object when it sits below `owner` (a marker child of a pick-up or a bomb), only
  /// this component when it sits on `owner` itself, which is not the marker's to remove.
  void retire(const SceneObject& owner, float lingerSeconds);

  MinimapKind markerKind() const { return markerKind_; }
  void setKind(MinimapKind value);
  bool removed() const { return removed_; }
  /// Where the marker is drawn: its target's world position, or nothing once the target
  /// is gone.
  std::optional<Vec3> worldPosition() const;
  /// On the map and drawn this frame: shown, not removed, active, target alive and active.
  bool visible() const;

  void awake() override;
  void onDestroy() override;

 private:
  SceneObject* followed() const;

  MinimapKind markerKind_ = MinimapKind::Enemy;
  bool removed_ = false;
  bool followsSelf_ = false;
};

}  // namespace rl
