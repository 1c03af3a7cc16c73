#pragma once

namespace rl {

/// The physics layers the game's rules read, spelled once. Scene data sets an object's
/// layer by number; these are the numbers the code gives meaning to.
namespace GameLayers {

/// Level scenery and props: what blocks shots and sight, and takes hits as a prop.
inline constexpr int kScenery = 0;
/// Breakable props hit by the player's guns only.
inline constexpr int kBreakable = 1;
/// The player's body capsule.
inline constexpr int kPlayerBody = 11;
/// A character's hit locations (soldiers, targets, hostages, computers).
inline constexpr int kCharacterHit = 13;
/// Water volumes.
inline constexpr int kWater = 18;
/// The player's lean collider, out beside the body while leaning.
inline constexpr int kPlayerLean = 20;
/// A suicide attacker.
inline constexpr int kSuicider = 23;
/// A hostage's debug collider.
inline constexpr int kHostageDebug = 24;

}  // namespace GameLayers

}  // namespace rl
