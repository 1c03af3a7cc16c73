#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace rl {

class Engine;
class FPSPlayer;
class GP_manager;
class PlayerWeapons;
class SceneObject;

/// What the items lying in the level share: their sound, their colliders kept off the
/// player's body, and the mission manager they report to.
namespace pickup {

/// Plays a pick-up sound at the item: volume 0.75, fully positional, pitch 1, heard from
/// 1 m to 500 m. Whether the sound setting allows it is the caller's business.
void playSound(Engine& engine, const AudioClipPtr& clip, const Vec3& position);

/// The item's own colliders stop colliding with the player's body capsule, so the player
/// walks over it and does not push it about.
void ignorePlayerBody(SceneObject& item);

/// The mission manager on "GP_Manager" when the game state record says the scene has one,
/// else null.
GP_manager* missionManager(Engine& engine);

/// The weapon object in the inventory order whose weaponNumber is `number`, or null.
SceneObject* weaponNumbered(const PlayerWeapons& inventory, int number);

/// Eats or drinks one ration: when `meterInUse` and `meterPoints` is above 0, lowers the
/// meter by `toRemove` (never below 0) through `lower` and heals by `healthToRestore`,
/// cut to what is missing to the player's maximumHitPoints. False, and nothing changes,
/// when the meter is not in use or already empty.
bool takeRation(FPSPlayer& player, bool meterInUse, float meterPoints, int toRemove,
                int healthToRestore, void (FPSPlayer::*lower)(float));

/// The player the main camera's rig leads to and its vitals, looked up once into the
/// item's own references and kept there; null while the scene has no player.
FPSPlayer* findPlayer(Engine& engine, Ref<SceneObject>& playerObj, Ref<FPSPlayer>& vitals);

/// The sound of a ration pack or canteen used: the pick-up sound when it was `taken`, else
/// the full sound. True when the item is to go (taken, and `removeOnUse`).
bool soundRation(SceneObject& item, bool taken, bool removeOnUse, const AudioClipPtr& pickupSound,
                 const AudioClipPtr& fullSound);

}  // namespace pickup
}  // namespace rl
