#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"

namespace rl {

/// A time bomb of the mission's extra task, on the bomb object (a collider tagged
/// "timeBomb", a ticking audio source, the countdown and progress texts). The player
/// defuses it by looking at it from close by: the progress runs down while the look
/// stays on the bomb or goes to the open sky, stops where it was when the look meets
/// anything else or the player steps back, and resumes from there. A defused bomb counts
/// one unit of the extra task and asks the mission manager whether the mission is won.
/// The mission itself is lost on the mission clock, which runs on the same minutes.
class TimeBomb : public Component {
 public:
  static constexpr const char* kTypeName = "TimeBomb";

  /// The countdown shown on the bomb.
  Ref<TextMesh> TxtTimeBump;
  /// Seconds on the bomb's countdown; the mission's minutes once the manager has started.
  float RemainingTime = 5;
  /// The countdown's parts as last shown.
  float minutes = 0;
  float seconds = 0;
  /// Seconds since the bomb started.
  float timer = 0;
  /// Seconds left.
  float temp = 0;
  /// Played when the bomb is defused.
  Ref<AudioSource> AsBombDifuse;
  bool IsDifuseBump = false;
  /// Origin and direction of the look; the "Weapon Camera" when the scene has one.
  Ref<Camera> mainCamera;
  /// Shown while the bomb is being made safe.
  Ref<SceneObject> SparkEffect;
  /// The label shown two seconds after defusing.
  Ref<SceneObject> TxtDiffuse;
  /// Defusing progress as dashes, one per whole unit of `defusetime`.
  Ref<TextMesh> Bar;
  Ref<AudioSource> aSource;
  /// Defusing progress, from 6 (untouched) down to 1 (defused); kept when interrupted.
  float defusetime = 6;
  /// Distance from `Target` (the look's origin) to the bomb.
  float playerDistance = 0;
  Ref<SceneObject> Target;
  float vl = 0;
  /// The bomb's minimap marker.
  Ref<MinimapMarker> MMIcon;
  bool IsStartDufusingBomp = false;

  /// How far the look reaches, and the distance under which a look on the bomb defuses.
  float lookRange = 5;
  float defuseDistance = 6;
  /// Layers the look meets: everything but the player's own body (11) and lean parts (20),
  /// which sit round the camera.
  int lookMask = ~((1 << 11) | (1 << 20));
  /// Seconds after defusing until the label replaces the spark and the texts go.
  float labelDelay = 2;
  /// Seconds the defused bomb's marker object stays before it is removed.
  float markerLinger = 1;

  template <class V>
  void fields(V& v) {
    v("TxtTimeBump", TxtTimeBump);
    v("RemainingTime", RemainingTime);
    v("minutes", minutes);
    v("seconds", seconds);
    v("timer", timer);
    v("temp", temp);
    v("AsBombDifuse", AsBombDifuse);
    v("IsDifuseBump", IsDifuseBump);
    v("mainCamera", mainCamera);
    v("SparkEffect", SparkEffect);
    v("TxtDiffuse", TxtDiffuse);
    v("Bar", Bar);
    v("aSource", aSource);
    v("defusetime", defusetime);
    v("playerDistance", playerDistance);
    v("Target", Target);
    v("vl", vl);
    v("MMIcon", MMIcon);
    v("IsStartDufusingBomp", IsStartDufusingBomp);
    v("lookRange", lookRange);
    v("defuseDistance", defuseDistance);
    v("lookMask", lookMask);
    v("labelDelay", labelDelay);
    v("markerLinger", markerLinger);
  }

  template <class M>
  static void methods(M& m) {
    m("StartDefusingBomb", &TimeBomb::StartDefusingBomb);
    m("UpdateDefusingBomb", &TimeBomb::UpdateDefusingBomb);
    m("EndDefusingBomb", &TimeBomb::EndDefusingBomb);
  }

  /// The look's camera and origin, the ticking, and the countdown's minutes a moment
  /// later (once the mission manager has read them from the scene).
  void start() override;
  /// The countdown, then the look test.
  void update() override;

  void StartDefusingBomb();
  /// Progress reported by the defusing tween.
  void UpdateDefusingBomb(float t);
  /// The defusing tween has run out: the bomb is safe.
  void EndDefusingBomb();

  /// "MM:SS" of whole seconds left: a bomb never shows a second it has not reached.
  static std::string countdownText(float secondsLeft);
  /// One dash per whole unit of progress, for 0 to 6; empty above 6 (no change wanted).
  static std::string progressText(float t);

 private:
  Sequence takeMissionMinutes();
  Sequence showDefusedLabel();
  void beginDefusing();
  void interruptDefusing();
  void showCountdown();
  void removeMarker();

  /// The bomb object and everything it is made of, for telling a look on it from one on
  /// a wall behind.
  bool isOwnCollider(const SceneObject& hit) const;
};

}  // namespace rl
