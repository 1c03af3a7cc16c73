/*
 * Picks and plays the player's step sounds and supplies the landing clip for a surface. A step
 * first consults the walker's state, where a recent landing, lying prone, climbing or wading
 * overrides the ground. Otherwise the surface comes from the terrain layer underfoot or from the
 * material tag, and selects a clip list and volume.
 */
#include "player/Footsteps.h"

#include <array>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderWorld.h"
#include "platform/terrain/Terrain.h"
#include "player/FPSRigidBodyWalker.h"
#include "state/PlayerPref.h"

namespace rl {

void Footsteps::start() {
  if (!aSource) {
    AudioSource& s = object().addComponent<AudioSource>();
    s.playOnAwake = false;
    s.spatialBlend = 0;
    aSource = &s;
  }
  // With no terrain assigned, the first one in the render world is used; if there is none,
  // groundSurface falls back to materialType.
  if (!terrain) {
    if (const RenderWorld* world = engine().service<RenderWorld>();
        world != nullptr && !world->terrains().empty()) {
      terrain = world->terrains().front();
    }
  }
}

AudioSource* Footsteps::source() {
  return aSource.get();
}

// Matching is exact and case-sensitive: "Concrete" gives Stone, but "concrete" gives Default.
StepSurface Footsteps::surfaceOfTag(const std::string& tag) {
  static constexpr struct {
    const char* tag;
    StepSurface surface;
  } kTags[] = {
      {"Dirt", StepSurface::Dirt},      {"Stone", StepSurface::Stone},
      {"Concrete", StepSurface::Stone}, {"Grass", StepSurface::Grass},
      {"Gravel", StepSurface::Gravel},  {"Sand", StepSurface::Sand},
      {"Wood", StepSurface::Wood},      {"Metal", StepSurface::Metal},
      {"Water", StepSurface::Water},
  };
  for (const auto& t : kTags) {
    if (tag == t.tag) {
      return t.surface;
    }
  }
  return StepSurface::Default;
}

// The first list holding the index wins, so an index entered under both dirt and grass counts as
// Dirt. On failure out is left untouched.
bool Footsteps::surfaceOfTerrainIndex(int index, StepSurface& out) const {
  // Rejecting negatives first keeps a "no layer" index of -1 from matching a slot that also holds
  // -1.
  if (index < 0) {
    return false;
  }
  const std::array<std::pair<StepSurface, std::array<int, 3>>, 5> lists = {{
      {StepSurface::Dirt, {dirtTerrainIndex1, dirtTerrainIndex2, dirtTerrainIndex3}},
      {StepSurface::Stone, {stoneTerrainIndex1, stoneTerrainIndex2, stoneTerrainIndex3}},
      {StepSurface::Grass, {grassTerrainIndex1, grassTerrainIndex2, grassTerrainIndex3}},
      {StepSurface::Gravel, {gravelTerrainIndex1, gravelTerrainIndex2, gravelTerrainIndex3}},
      {StepSurface::Sand, {sandTerrainIndex1, sandTerrainIndex2, sandTerrainIndex3}},
  }};
  for (const auto& [surface, indices] : lists) {
    for (int i : indices) {
      if (i == index) {
        out = surface;
        return true;
      }
    }
  }
  return false;
}

StepSurface Footsteps::groundSurface(const Vec3& position) {
  if (onTerrain && terrain) {
    const TerrainLayer* layer = terrain->dominantLayerAt(position);
    // The layer's index is its distance from the start of the array, so the pointer must point
    // into terrain->layers; the third layer gives 2.
    terrainIndex = layer != nullptr ? static_cast<int>(layer - terrain->layers.data()) : -1;
    StepSurface listed = StepSurface::Default;
    if (surfaceOfTerrainIndex(terrainIndex, listed)) {
      return listed;
    }
    // The layer's own tag is consulted only when no index list claims it. An unknown tag yields
    // Default here and does not fall through to materialType.
    if (layer != nullptr) {
      return surfaceOfTag(layer->surfaceTag);
    }
  }
  return surfaceOfTag(materialType);
}

// Loose ground shares the dirt clip, and Default lands on stone, although its steps use the
// separate defaultSteps list.
const AudioClipPtr& Footsteps::landingClip(StepSurface surface) const {
  switch (surface) {
    case StepSurface::Dirt:
    case StepSurface::Grass:
    case StepSurface::Gravel:
    case StepSurface::Sand:
      return dirtLand;
    case StepSurface::Metal:
      return metalLand;
    case StepSurface::Wood:
      return woodLand;
    case StepSurface::Water:
      return waterLand;
    case StepSurface::Stone:
    case StepSurface::Default:
      break;
  }
  return stoneLand;
}

void Footsteps::FootstepSfx() {
  if (!PlayerPref::IsSoundOn) {
    return;
  }
  const FPSRigidBodyWalker* walker = object().component<FPSRigidBodyWalker>();
  if (walker != nullptr) {
    const float now = static_cast<float>(engine().time().time);
    if (now - walker->landStartTime < kQuietAfterLanding) {
      return;
    }
    // Order matters: a prone player in water makes prone sounds, and a climbing one makes climbing
    // sounds, because each case returns before the next.
    if (walker->prone) {
      play(proneSteps, proneStepVol);
      return;
    }
    if (walker->climbing) {
      play(climbSounds, climbSoundVol);
      return;
    }
    if (walker->inWater) {
      // Holding the breath halves the volume, so 0.8 becomes 0.4.
      play(waterSounds, walker->holdingBreath ? waterSoundVol * 0.5f : waterSoundVol);
      return;
    }
  }
  switch (groundSurface(transform().position())) {
    case StepSurface::Dirt:
      play(dirtSteps, dirtStepVol);
      break;
    case StepSurface::Stone:
      play(stoneSteps, stoneStepVol);
      break;
    case StepSurface::Grass:
      play(grassSteps, grassStepVol);
      break;
    case StepSurface::Gravel:
      play(gravelSteps, gravelStepVol);
      break;
    case StepSurface::Sand:
      play(sandSteps, sandStepVol);
      break;
    case StepSurface::Wood:
      play(woodSteps, woodStepVol);
      break;
    case StepSurface::Metal:
      play(metalSteps, metalStepVol);
      break;
    case StepSurface::Water:
      play(waterSounds, waterSoundVol);
      break;
    case StepSurface::Default:
      play(defaultSteps, defaultStepVol);
      break;
  }
}

void Footsteps::play(const std::vector<AudioClipPtr>& clips, float volume) {
  if (clips.empty()) {
    return;
  }
  // The upper bound must be exclusive, since the result indexes the list directly: three clips
  // give 0 to 2.
  const int pick = engine().random().range(0, static_cast<int>(clips.size()));
  footStepClip = clips[static_cast<size_t>(pick)];
  volumeAmt = volume;
  // footStepClip and volumeAmt keep the latest pick even if there is no source to play it; an
  // empty list leaves both unchanged.
  if (AudioSource* s = source(); s != nullptr && footStepClip) {
    s->PlayOneShot(footStepClip, volumeAmt);
  }
}

}  // namespace rl
