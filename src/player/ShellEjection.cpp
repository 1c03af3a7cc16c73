#include "player/ShellEjection.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/pool/PlayAudioAtPos.h"
#include "platform/pool/VellObjectPool.h"
#include "player/CameraControl.h"
#include "state/PlayerPref.h"

namespace rl {

void ShellEjection::onEnable() {
  // A shell taken from the pool again is a new shell: its landing is still to come.
  soundState = true;
  parentState = true;
  launched_ = false;
}

void ShellEjection::findPlayer() {
  if (!shellBody) {
    shellBody = object().component<RigidBody>();
  }
  if (weaponObj && playerBody) {
    return;
  }
  CameraControl* rig = CameraControl::main(engine());
  if (rig == nullptr) {
    return;
  }
  weaponObj = rig->weaponObj;
  SceneObject* player = rig->playerObj.get();
  playerBody = player ? player->component<RigidBody>() : nullptr;
}

void ShellEjection::InitializeShell(const ShellLaunch& launch) {
  shellRotateUp = launch.shellRotateUp;
  shellRotateSide = launch.shellRotateSide;
  shellDuration = launch.shellDuration;
  shellRBPoolIndex = launch.shellRBPoolIndex;
  shellParentTime = launch.shellParentTime;
  InitializeShell();
}

void ShellEjection::InitializeShell() {
  findPlayer();
  const float now = static_cast<float>(engine().time().time);
  startTime = now;
  shellRemovalTime = now + static_cast<float>(shellDuration);
  launched_ = true;
  Random& random = engine().random();
  if (random.value() < 0.5f) {
    shellRotateUp = -shellRotateUp;
  }
  rotateAmt = 0.1f;
  if (RigidBody* body = shellBody.get()) {
    body->maxAngularVelocity = kMaxSpin;
    // The weapon's push is still waiting for the next physics step; only the motion the
    // shell had before it was taken from the pool goes.
    body->velocity = Vec3(0);
    body->angularVelocity = Vec3(0);
    body->AddRelativeTorque(Vec3(0, random.range(0.1f, 0.175f) * shellRotateSide, 0),
                            ForceMode::Impulse);
    body->AddRelativeTorque(Vec3(random.range(0.4f, 0.6f) * shellRotateUp, 0, 0),
                            ForceMode::Impulse);
  }
  stopAllSequences();
  startSequence(carry(shellParentTime));
}

Sequence ShellEjection::carry(float parentTime) {
  if (parentTime > 0 && weaponObj) {
    parentState = true;
    transform().setParent(&weaponObj->transform(), true);
    co_await wait(parentTime);
  }
  release();
}

void ShellEjection::release() {
  if (!parentState) {
    return;
  }
  parentState = false;
  if (weaponObj && transform().parent() == &weaponObj->transform()) {
    transform().setParent(nullptr, true);
  }
  // While it rode with the view the shell moved with the player without that speed in
  // its body; it keeps it as it flies free.
  if (RigidBody* body = shellBody.get(); body != nullptr && playerBody) {
    body->velocity += playerBody->velocity;
  }
}

void ShellEjection::update() {
  if (!launched_ || engine().time().time <= shellRemovalTime) {
    return;
  }
  launched_ = false;
  stopAllSequences();
  if (VellObjectPool* pool = VellObjectPool::instance(engine())) {
    pool->RecyclePooledObj(shellRBPoolIndex, object());
  } else {
    object().setActive(false);
  }
}

void ShellEjection::onCollisionEnter(const Collision&) {
  if (!soundState) {
    return;
  }
  // Only the first landing may sound, whether or not it does.
  soundState = false;
  if (shellSounds.empty() || !PlayerPref::IsSoundOn) {
    return;
  }
  const int pick = engine().random().range(0, static_cast<int>(shellSounds.size()));
  PlayAudioAtPos::PlayClipAt(engine(), shellSounds[static_cast<size_t>(pick)],
                             transform().position(), 0.75f, 1, 1, 1, 500);
}

}  // namespace rl
