/*
 * Fills a component registry with the game's own component types, so that objects described in
 * scene or template text can carry them next to the platform's components. One function makes a
 * flat run of calls, one per type, on a registry that the caller owns. Each call names its type as
 * a template argument, which is why the headers of all these classes are gathered here. The calls
 * use nothing from one another, and no component is created by this code itself.
 */
#include "GameComponents.h"

#include "enemies/AI.h"
#include "enemies/AmmoPickup.h"
#include "enemies/AppleFall.h"
#include "enemies/BreakableObject.h"
#include "enemies/CharacterDamage.h"
#include "enemies/DamageZone.h"
#include "enemies/DrinkPickup.h"
#include "enemies/ElevatorCrushCollider.h"
#include "enemies/ExplosiveObject.h"
#include "enemies/FacingtoCanera.h"
#include "enemies/FoodPickup.h"
#include "enemies/GrenadeObject.h"
#include "enemies/HealthPickup.h"
#include "enemies/InstantDeathCollider.h"
#include "enemies/LocationDamage.h"
#include "enemies/MineExplosion.h"
#include "enemies/MonsterItemTrap.h"
#include "enemies/MonsterTrigger.h"
#include "enemies/MoveTrigger.h"
#include "enemies/NPCAttack.h"
#include "enemies/NPCRegistry.h"
#include "enemies/NPCSpawner.h"
#include "enemies/RemoveBody.h"
#include "enemies/WarmupText.h"
#include "enemies/WaveManager.h"
#include "enemies/WaveText.h"
#include "enemies/WaypointGroup.h"
#include "enemies/WeaponPickup.h"
#include "enemies/WeaponSpawn.h"
#include "menu/DesktopSetting.h"
#include "menu/LevelSelection.h"
#include "menu/Loading.h"
#include "menu/MM_Animation.h"
#include "menu/MM_Setting.h"
#include "menu/MM_manager.h"
#include "menu/MenuInstantiate.h"
#include "mission/ComputerDestroy.h"
#include "mission/EPower.h"
#include "mission/EnemyDeath.h"
#include "mission/EnemyVisible.h"
#include "mission/GP_animation.h"
#include "mission/GP_manager.h"
#include "mission/Hostage.h"
#include "mission/Info.h"
#include "mission/MineLight.h"
#include "mission/MovePointout.h"
#include "mission/StartLevel_info.h"
#include "mission/Suicide.h"
#include "mission/Target.h"
#include "mission/TimeBomb.h"
#include "mission/TimeManager.h"
#include "mission/Typewriter.h"
#include "mission/snowman.h"
#include "offers/BuyProdectIAP.h"
#include "offers/ExtraItemADs.h"
#include "offers/GameReturn.h"
#include "offers/GameSdkOrvel.h"
#include "offers/GameSdkTestUI.h"
#include "offers/My.h"
#include "platform/data/ComponentRegistry.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/FenceRustle.h"
#include "player/FoliageRustle.h"
#include "player/Footsteps.h"
#include "player/GunSway.h"
#include "player/HorizontalBob.h"
#include "player/InputControl.h"
#include "player/Ironsights.h"
#include "player/LeanColliderDamage.h"
#include "player/LevelLoadFade.h"
#include "player/PainFade.h"
#include "player/PlayerWeapons.h"
#include "player/ShellEjection.h"
#include "player/SmoothMouseLook.h"
#include "player/VerticalBob.h"
#include "player/VisibleBody.h"
#include "player/WaterZone.h"
#include "player/WeaponBehavior.h"
#include "player/WeaponEffects.h"
#include "player/WeaponPivot.h"
#include "quests/Quest.h"
#include "state/AllMissionInfo.h"
#include "tools/LevelOptimizer.h"
#include "tools/MeshCombiner.h"

namespace rl {

// Works only through the reference it is given: it keeps no state, returns nothing and has no
// condition, so each run adds the same set. Run it before loading a scene whose objects name these
// types. A new game component needs both its header above and one line here, and each type is
// listed once.
void registerGameComponents(ComponentRegistry& registry) {
  registry.add<AllMissionInfo>();
  registry.add<GP_manager>();
  registry.add<GP_animation>();
  registry.add<Hostage>();
  registry.add<Suicide>();
  registry.add<Target>();
  registry.add<TimeBomb>();
  registry.add<ComputerDestroy>();
  registry.add<MineLight>();
  registry.add<StartLevel_info>();
  registry.add<Info>();
  registry.add<Typewriter>();
  registry.add<Loading>();
  registry.add<DesktopSetting>();
  registry.add<MM_manager>();
  registry.add<LevelSelection>();
  registry.add<MM_Setting>();
  registry.add<MM_Animation>();
  registry.add<MenuInstantiate>();
  registry.add<MovePointout>();
  // The lower-case name is the class's own spelling, and C++ tells case apart, so it can't be
  // tidied here alone.
  registry.add<snowman>();
  registry.add<EPower>();
  registry.add<EnemyVisible>();
  registry.add<EnemyDeath>();
  registry.add<TimeManager>();
  // The player's types start here. For example, a scene object "FPS Player" may list RigidBody,
  // CapsuleCollider, FPSPlayer and InputControl: the last two are added in this run, while the
  // first two are platform types and have no line in this function.
  registry.add<CameraControl>();
  registry.add<FPSPlayer>();
  registry.add<GunSway>();
  registry.add<WeaponPivot>();
  registry.add<InputControl>();
  registry.add<FPSRigidBodyWalker>();
  registry.add<SmoothMouseLook>();
  registry.add<Ironsights>();
  registry.add<Footsteps>();
  registry.add<VerticalBob>();
  registry.add<HorizontalBob>();
  registry.add<VisibleBody>();
  registry.add<WaterZone>();
  registry.add<WeaponEffects>();
  registry.add<LeanColliderDamage>();
  registry.add<PainFade>();
  registry.add<LevelLoadFade>();
  registry.add<ShellEjection>();
  registry.add<FoliageRustle>();
  registry.add<FenceRustle>();
  registry.add<WeaponBehavior>();
  registry.add<PlayerWeapons>();
  // From here to ElevatorCrushCollider the types come from the enemies headers, pickups and damage
  // zones included, so a type's folder is not a guide to whether only enemies use it.
  registry.add<HealthPickup>();
  registry.add<AmmoPickup>();
  registry.add<FoodPickup>();
  registry.add<DrinkPickup>();
  registry.add<WaypointGroup>();
  registry.add<AI>();
  registry.add<CharacterDamage>();
  registry.add<LocationDamage>();
  registry.add<RemoveBody>();
  registry.add<FacingtoCanera>();
  // NPCRegistry is itself a component type being added; it is not the registry that receives these
  // calls.
  registry.add<NPCRegistry>();
  registry.add<NPCAttack>();
  registry.add<NPCSpawner>();
  registry.add<WaveManager>();
  registry.add<WaveText>();
  registry.add<WarmupText>();
  registry.add<WeaponPickup>();
  registry.add<WeaponSpawn>();
  registry.add<MonsterTrigger>();
  registry.add<MonsterItemTrap>();
  registry.add<MoveTrigger>();
  registry.add<ExplosiveObject>();
  registry.add<MineExplosion>();
  registry.add<GrenadeObject>();
  registry.add<BreakableObject>();
  registry.add<AppleFall>();
  registry.add<DamageZone>();
  registry.add<InstantDeathCollider>();
  registry.add<ElevatorCrushCollider>();
  registry.add<ExtraItemADs>();
  // Game code also reaches this component through its static Instance(engine), but it is still
  // added like the others.
  registry.add<GameSdkOrvel>();
  registry.add<GameReturn>();
  registry.add<My>();
  registry.add<GameSdkTestUI>();
  registry.add<Quest>();
  registry.add<BuyProdectIAP>();
  // The last two types come from the tools headers and go into the same registry as the gameplay
  // types, with no build switch around them.
  registry.add<MeshCombiner>();
  registry.add<LevelOptimizer>();
}

}  // namespace rl
