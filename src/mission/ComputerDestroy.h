#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rl {

class GP_animation;
class GP_manager;
class MinimapMarker;
class SceneObject;

/// A computer of the mission's extra task, destroyed by shooting it. The first hit counts
/// one unit of the extra task, shows the progress notice ("目 标 摧 毁  1/2"), asks the
/// mission manager whether the mission is now won, makes the screen flicker for a second
/// and go dark, and takes the computer off the minimap. Later hits do nothing.
class ComputerDestroy : public Component {
 public:
  static constexpr const char* kTypeName = "ComputerDestroy";

  /// Already destroyed.
  bool Firecomplete = false;
  /// The screen; its renderers flicker and go dark.
  Ref<SceneObject> lcd;
  /// Kept for the level's minimap set-up; the behaviour does not use it.
  Ref<SceneObject> MiniMap;
  /// The computer's marker on the minimap (on an object of its own).
  Ref<MinimapMarker> MMIcon;

  template <class V>
  void fields(V& v) {
    v("Firecomplete", Firecomplete);
    v("lcd", lcd);
    v("MiniMap", MiniMap);
    v("MMIcon", MMIcon);
  }

  template <class M>
  static void methods(M& m) {
    m("FireAtComputer", &ComputerDestroy::FireAtComputer);
    m("UpdateMonitor", &ComputerDestroy::UpdateMonitor);
    m("offlcd", &ComputerDestroy::offlcd);
  }

  void start() override;

  /// A shot hit the computer.
  void FireAtComputer();
  /// Each step of the flicker turns the screen on or off.
  void UpdateMonitor(float value);
  /// The flicker is over: the screen stays dark.
  void offlcd();

 private:
  void showScreen(bool shown);
  bool screenShown() const;

  Ref<GP_manager> Ob_GPmanaer;
  Ref<GP_animation> notices_;
};

}  // namespace rl
