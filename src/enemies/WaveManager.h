#pragma once

#include <vector>

#include "enemies/NPCSpawner.h"
#include "enemies/WarmupText.h"
#include "enemies/WaveText.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"

namespace rl {

class AudioSource;
class FPSPlayer;
class NPCSpawner;
class Text;
class WarmupText;
class WaveText;

/// One wave's plan. Each list has an entry per spawn point, in the order of the
/// sequencer's `NpcSpawners`.
struct MultiDimensionalInt {
  /// Characters each point creates in this wave.
  std::vector<int> NpcCounts;
  /// Most of them alive at once.
  std::vector<int> NpcLoads;
  /// Seconds between two creations.
  std::vector<float> NpcDelay;
  /// The character template each point creates.
  std::vector<Ref<SceneObject>> NpcTypes;

  template <class V>
  void fields(V& v) {
    v("NpcCounts", NpcCounts);
    v("NpcLoads", NpcLoads);
    v("NpcDelay", NpcDelay);
    v("NpcTypes", NpcTypes);
  }
};

/// The wave sequencer: sets its spawn points up wave after wave from the plans (after the
/// last plan it starts again at the first), holds them through a warm-up countdown, lets
/// them go, and starts the next wave once every character of this one has died. The wave
/// text and the warm-up text show the wave, the enemies left and the countdown; from the
/// second wave on the end of a wave sounds and the player gets a second of bullet time.
class WaveManager : public Component {
 public:
  static constexpr const char* kTypeName = "WaveManager";

  /// The player, found at start.
  Ref<FPSPlayer> FPSPlayerComponent;
  /// The spawn points it drives.
  std::vector<Ref<NPCSpawner>> NpcSpawners;
  /// The wave plans.
  std::vector<MultiDimensionalInt> waves;
  /// Seconds of countdown before each wave.
  float warmupTime = 30;
  /// Game time the last wave ended.
  float startTime = -512;
  /// Seconds of warm-up left.
  float countDown = 0;
  /// Characters of the current wave, and those of them that died.
  int NpcsToSpawn = 0;
  int killedNpcs = 0;
  /// The current wave, from 1; 0 before the first.
  int waveNumber = 0;
  AudioClipPtr waveStartFx;
  AudioClipPtr waveEndFx;
  /// Plays those two, flat; added at start.
  Ref<AudioSource> asource;
  /// The wave's start sound has played; the end sound has played.
  bool fxPlayed = false;
  bool fxPlayed2 = false;
  /// The plan list has just wrapped round to the first plan.
  bool lastWave = false;
  /// Templates of the two displays, and their copies in the scene.
  Ref<SceneObject> waveGuiObj;
  Ref<SceneObject> warmupGuiObj;
  Ref<SceneObject> waveGuiObjInstance;
  Ref<SceneObject> warmupGuiObjInstance;
  /// The wave text, and every wave text of the display (entry 1 is its shadow).
  Ref<rl::WaveText> WaveText;
  std::vector<Ref<rl::WaveText>> WaveText2;
  /// The same for the warm-up text.
  Ref<rl::WarmupText> WarmupText;
  std::vector<Ref<rl::WarmupText>> WarmupText2;
  /// Current colours of the warm-up text and its shadow.
  Color tempColor{1, 1, 1, 1};
  Color tempColor2{0, 0, 0, 1};
  /// The two warm-up labels.
  Ref<Text> WarmupGUIText1;
  Ref<Text> WarmupGUIText2;

  template <class V>
  void fields(V& v) {
    v("FPSPlayerComponent", FPSPlayerComponent);
    v("NpcSpawners", NpcSpawners);
    v("waves", waves);
    v("warmupTime", warmupTime);
    v("startTime", startTime);
    v("countDown", countDown);
    v("NpcsToSpawn", NpcsToSpawn);
    v("killedNpcs", killedNpcs);
    v("waveNumber", waveNumber);
    v("waveStartFx", waveStartFx);
    v("waveEndFx", waveEndFx);
    v("asource", asource);
    v("fxPlayed", fxPlayed);
    v("fxPlayed2", fxPlayed2);
    v("lastWave", lastWave);
    v("waveGuiObj", waveGuiObj);
    v("warmupGuiObj", warmupGuiObj);
    v("waveGuiObjInstance", waveGuiObjInstance);
    v("warmupGuiObjInstance", warmupGuiObjInstance);
    v("WaveText", WaveText);
    v("WaveText2", WaveText2);
    v("WarmupText", WarmupText);
    v("WarmupText2", WarmupText2);
    v("tempColor", tempColor);
    v("tempColor2", tempColor2);
    v("WarmupGUIText1", WarmupGUIText1);
    v("WarmupGUIText2", WarmupGUIText2);
  }

  template <class M>
  static void methods(M& m) {
    m("StartWave", &WaveManager::StartWave);
    m("FadeWarmupText", &WaveManager::FadeWarmupText);
  }

  /// Takes the player, adds the sound source, makes the displays and starts the first
  /// wave. With no wave plans it says so once and does nothing.
  void start() override;
  /// The wave texts' count of enemies left follows the kills.
  void fixedUpdate() override;

  /// Sets up the next wave and runs its warm-up (replacing a warm-up still running).
  void StartWave();
  /// Fades the warm-up text out and slides it away.
  void FadeWarmupText();

 private:
  float now() const;
  Sequence waveSequence();
  Sequence fadeSequence();
  /// Hands plan `plan` to every spawn point and pauses them.
  void arm(const MultiDimensionalInt& plan);
  void playClip(const AudioClipPtr& clip);
  /// The warm-up texts show `seconds`, in these colours.
  void showCountdown();
  void applyColours();
  void makeDisplays();

  bool idle_ = true;
  uint64_t waveSequence_ = 0;
  uint64_t fadeSequence_ = 0;
};

}  // namespace rl
