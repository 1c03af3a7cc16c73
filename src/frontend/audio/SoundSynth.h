#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "frontend/audio/SynthBuffer.h"

namespace rl {

/// One synthesised sound: mono samples in -1..1 at `frequency` samples per second.
struct SynthSound {
  int frequency = 44100;
  std::vector<float> samples;
};

/// What the generator can make: the clip name the game uses, its length in seconds (the
/// same length its clip file in data/resources/Audio gives) and whether it is made to loop
/// without a seam.
struct SoundRecipe {
  const char* name;
  float length;
  int frequency;
  bool loops;
  void (*render)(SynthBuffer&);
  /// Loudest sample after the sound is levelled.
  float peak;
};

/// The game's own sounds, made from noise, tones and damped rings: a shot per gun kind (the
/// AK-47's heavier one and the FNP's lighter pop among them), dry fire, reload steps, the
/// weapon's rack when drawn, the switch, the sights going up and down, the melee swing, the
/// grenade's pin and its bounce, the shell drops (a rifle case, a shotgun hull), footsteps per
/// surface, foliage and fence rustles, the player's pain, death, jump, landings per surface and
/// breath, the bullet-time whooshes and the hit-marker tick, impacts per surface tag, a crate
/// breaking and a steel plate ringing, the explosion, the bomb beep, the interface's swipe and
/// counting tick, the head-shot ding and the mission music. Every sound comes from a random source
/// seeded by its name, so a build makes the same samples on every machine and every run.
class SoundSynth {
 public:
  /// Bumped whenever a recipe changes, so cached files are made again.
  static constexpr int kVersion = 2;

  static std::span<const SoundRecipe> recipes();
  static const SoundRecipe* find(std::string_view name);
  /// The samples of the named sound; none when no recipe has that name.
  static std::optional<SynthSound> render(std::string_view name);
  static SynthSound render(const SoundRecipe& recipe);
};

}  // namespace rl
