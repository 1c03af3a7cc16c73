/*
 * Makes physics available to an engine by registering the collider, body and joint component types
 * and adding the Physics service they work with. The platform options are not used.
 */
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TerrainCollider.h"

namespace rl {

void installPhysics(Engine& engine, const PlatformOptions&) {
  engine.registry().add<BoxCollider>();
  engine.registry().add<SphereCollider>();
  engine.registry().add<CapsuleCollider>();
  engine.registry().add<MeshCollider>();
  engine.registry().add<TerrainCollider>();
  engine.registry().add<RigidBody>();
  engine.registry().add<HingeJoint>();
  engine.registry().add<CharacterJoint>();
  // Joints look this service up when they are enabled, and join no world if it is absent.
  engine.addService<Physics>();
}

}  // namespace rl
