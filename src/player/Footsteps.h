#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rl {

class AudioSource;
class Terrain;

/// Which list of step sounds a surface plays.
enum class StepSurface { Dirt, Stone, Grass, Gravel, Sand, Wood, Metal, Water, Default };

/// The player's step sounds, chosen by the surface underfoot: the tag of the object
/// stood on, or the dominant texture layer of the terrain.
class Footsteps : public Component {
 public:
  static constexpr const char* kTypeName = "Footsteps";
  /// No step sound plays this soon after a landing (the landing sound has the moment).
  static constexpr float kQuietAfterLanding = 0.3f;

  /// Tag of the object the player stands on (written by the walker).
  std::string materialType;
  /// The player stands on the level's terrain (written by the walker).
  bool onTerrain = false;
  /// Dominant terrain layer under the player at the last step (-1: none).
  int terrainIndex = -1;

  // Terrain layers that count as each surface (-1: no layer). A dominant layer in none of
  // these sounds as its own surface tag says.
  int dirtTerrainIndex1 = -1;
  int dirtTerrainIndex2 = -1;
  int dirtTerrainIndex3 = -1;
  int stoneTerrainIndex1 = -1;
  int stoneTerrainIndex2 = -1;
  int stoneTerrainIndex3 = -1;
  int grassTerrainIndex1 = -1;
  int grassTerrainIndex2 = -1;
  int grassTerrainIndex3 = -1;
  int gravelTerrainIndex1 = -1;
  int gravelTerrainIndex2 = -1;
  int gravelTerrainIndex3 = -1;
  int sandTerrainIndex1 = -1;
  int sandTerrainIndex2 = -1;
  int sandTerrainIndex3 = -1;

  // One random entry of a list plays per step, at the list's volume.
  std::vector<AudioClipPtr> dirtSteps;
  std::vector<AudioClipPtr> stoneSteps;
  std::vector<AudioClipPtr> grassSteps;
  std::vector<AudioClipPtr> gravelSteps;
  std::vector<AudioClipPtr> sandSteps;
  std::vector<AudioClipPtr> defaultSteps;
  std::vector<AudioClipPtr> woodSteps;
  std::vector<AudioClipPtr> metalSteps;
  std::vector<AudioClipPtr> waterSounds;
  std::vector<AudioClipPtr> climbSounds;
  std::vector<AudioClipPtr> proneSteps;
  std::vector<AudioClipPtr> foliageRustles;
  float dirtStepVol = 1;
  float stoneStepVol = 1;
  float grassStepVol = 1;
  float gravelStepVol = 1;
  float sandStepVol = 1;
  float defaultStepVol = 1;
  float woodStepVol = 1;
  float metalStepVol = 1;
  float waterSoundVol = 1;
  float climbSoundVol = 1;
  float proneStepVol = 1;
  float foliageRustleVol = 1;

  /// Landing sounds, played by the walker by the surface landed on.
  AudioClipPtr dirtLand;
  AudioClipPtr metalLand;
  AudioClipPtr woodLand;
  AudioClipPtr waterLand;
  AudioClipPtr stoneLand;

  // ---- state ----
  /// The step sound chosen last and its volume.
  AudioClipPtr footStepClip;
  float volumeAmt = 1;
  /// Non-positional source that plays the steps (added at start).
  Ref<AudioSource> aSource;
  /// The level's terrain (found at start; the walker names the one stood on).
  Ref<Terrain> terrain;

  template <class V>
  void fields(V& v) {
    v("materialType", materialType);
    v("dirtTerrainIndex1", dirtTerrainIndex1);
    v("dirtTerrainIndex2", dirtTerrainIndex2);
    v("dirtTerrainIndex3", dirtTerrainIndex3);
    v("stoneTerrainIndex1", stoneTerrainIndex1);
    v("stoneTerrainIndex2", stoneTerrainIndex2);
    v("stoneTerrainIndex3", stoneTerrainIndex3);
    v("grassTerrainIndex1", grassTerrainIndex1);
    v("grassTerrainIndex2", grassTerrainIndex2);
    v("grassTerrainIndex3", grassTerrainIndex3);
    v("gravelTerrainIndex1", gravelTerrainIndex1);
    v("gravelTerrainIndex2", gravelTerrainIndex2);
    v("gravelTerrainIndex3", gravelTerrainIndex3);
    v("sandTerrainIndex1", sandTerrainIndex1);
    v("sandTerrainIndex2", sandTerrainIndex2);
    v("sandTerrainIndex3", sandTerrainIndex3);
    v("dirtSteps", dirtSteps);
    v("stoneSteps", stoneSteps);
    v("grassSteps", grassSteps);
    v("gravelSteps", gravelSteps);
    v("sandSteps", sandSteps);
    v("defaultSteps", defaultSteps);
    v("woodSteps", woodSteps);
    v("metalSteps", metalSteps);
    v("waterSounds", waterSounds);
    v("climbSounds", climbSounds);
    v("proneSteps", proneSteps);
    v("foliageRustles", foliageRustles);
    v("dirtStepVol", dirtStepVol);
    v("stoneStepVol", stoneStepVol);
    v("grassStepVol", grassStepVol);
    v("gravelStepVol", gravelStepVol);
    v("sandStepVol", sandStepVol);
    v("defaultStepVol", defaultStepVol);
    v("woodStepVol", woodStepVol);
    v("metalStepVol", metalStepVol);
    v("waterSoundVol", waterSoundVol);
    v("climbSoundVol", climbSoundVol);
    v("proneStepVol", proneStepVol);
    v("foliageRustleVol", foliageRustleVol);
    v("dirtLand", dirtLand);
    v("metalLand", metalLand);
    v("woodLand", woodLand);
    v("waterLand", waterLand);
    v("stoneLand", stoneLand);
  }

  template <class M>
  static void methods(M& m) {
    m("FootstepSfx", &Footsteps::FootstepSfx);
  }

  void start() override;

  /// Plays one step sound (each step of the head bob).
  void FootstepSfx();

  /// The surface underfoot: on the terrain its dominant layer at `position` (also kept in
  /// terrainIndex), else the tag of the object stood on.
  StepSurface groundSurface(const Vec3& position);
  /// The surface a tag names ("Concrete" sounds as stone); untagged or unknown is Default.
  static StepSurface surfaceOfTag(const std::string& tag);
  /// The landing sound for a surface.
  const AudioClipPtr& landingClip(StepSurface surface) const;

 private:
  /// The surface a terrain layer counts as by the index lists, or nothing.
  bool surfaceOfTerrainIndex(int index, StepSurface& out) const;
  void play(const std::vector<AudioClipPtr>& clips, float volume);
  AudioSource* source();
};

}  // namespace rl
