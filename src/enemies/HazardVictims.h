#pragma once

namespace rl {

class CharacterDamage;
class Collider;
class Engine;
class FPSPlayer;

/// Who a hazard volume (a damage zone, a death or crush volume) has caught. The player is
/// any collider of the player's own tree (the body capsule, the lean collider) or one
/// tagged "Player"; a soldier is a hit-location collider (or the body) of a living one.
namespace HazardVictims {

/// The tag that marks the player's colliders.
inline constexpr const char* kPlayerTag = "Player";

/// The mission's player, reached through the main camera's rig, or null.
FPSPlayer* scenePlayer(Engine& engine);
/// The player's vitals when `collider` is the player's: those in its own tree, else, for a
/// collider tagged "Player", `known` (the player the volume found at start).
FPSPlayer* playerOf(Collider& collider, FPSPlayer* known);
/// The living soldier whose hit location (or body) `collider` is, else null.
CharacterDamage* livingSoldierOf(Collider& collider);

}  // namespace HazardVictims

}  // namespace rl
