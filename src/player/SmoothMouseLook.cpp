#include "player/SmoothMouseLook.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "player/CameraControl.h"
#include "player/InputControl.h"
#include "state/PlayerPref.h"

namespace rl {

namespace {

/// The rotation without its roll about the view axis.
Quat withoutRoll(const Quat& q) {
  Vec3 euler = eulerFromQuat(q);
  euler.z = 0;
  return quatFromEuler(euler);
}

/// Yaw of a rotation, degrees.
float yawOf(const Quat& q) {
  const Vec3 f = q * kForward;
  return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace

float SmoothMouseLook::scopeSensitivity(int fov, float previous) {
  // The scope's field of view and the turning speed it gives: narrower, slower.
  static constexpr struct {
    int upToFov;
    float speed;
  } kScope[] = {{4, 0.1f},  {8, 0.2f},  {13, 0.3f}, {14, 0.4f}, {15, 0.5f},
                {16, 0.6f}, {18, 0.7f}, {21, 0.8f}, {24, 0.9f}, {25, 1.0f}};
  for (const auto& row : kScope) {
    if (fov <= row.upToFov) {
      return row.speed;
    }
  }
  return previous;
}

Quat SmoothMouseLook::targetRotation(float yaw, float pitch) const {
  return originalRotation * glm::angleAxis(glm::radians(yaw), kUp) *
         glm::angleAxis(glm::radians(pitch), -kRight);
}

void SmoothMouseLook::start() {
  originalRotation = withoutRoll(transform().rotation());
  viewRotation = targetRotation(rotationX, rotationY);
}

void SmoothMouseLook::update() {
  const Time& time = engine().time();
  if (!(time.timeScale > 0) || !(time.smoothDeltaTime > 0)) {
    return;
  }
  sensitivityAmt = PlayerPref::IsZoom ? scopeSensitivity(PlayerPref::Fov, sensitivityAmt)
                                      : sensitivity + PlayerPref::Sensitivity;

  const CameraControl* rig = object().component<CameraControl>();
  InputControl* input = nullptr;
  if (rig != nullptr && rig->playerObj) {
    input = rig->playerObj->component<InputControl>();
  }
  if (input != nullptr) {
    // The camera may update before the player; the control state is read once a frame.
    input->readControls();
  }
  // While the third-person camera orbits on its own, the look input is the orbit's.
  const bool orbiting = thirdPerson && rig != nullptr && rig->idleRotating;
  if (input != nullptr && !dzAiming && !orbiting) {
    rotationX += input->lookX * sensitivityAmt * time.timeScale;
    const float pitchChange = input->lookY * sensitivityAmt * time.timeScale;
    rotationY += invertVerticalLook ? -pitchChange : pitchChange;
  }

  // Recoil that would carry the view past a limit is taken into the view at once, so the
  // limit below holds it.
  if (rotationX + recoilX > maximumX || rotationX + recoilX < minimumX) {
    rotationX += recoilX;
    recoilX = 0;
  }
  if (rotationY + recoilY > maximumY || rotationY + recoilY < minimumY) {
    rotationY += recoilY;
    recoilY = 0;
  }
  rotationX = CameraControl::ClampAngle(rotationX, minimumX, maximumX);
  rotationY = CameraControl::ClampAngle(rotationY, minimumY - recoilY, maximumY - recoilY);

  const Quat target = targetRotation(rotationX + recoilX, rotationY + recoilY);
  const float yawBefore = yawOf(viewRotation);
  if (static_cast<float>(time.time) < playerMovedTime + 0.1f) {
    viewRotation = target;
  } else {
    const float t =
        std::clamp(smoothSpeed * time.smoothDeltaTime * 60 / time.timeScale, 0.0f, 1.0f);
    viewRotation = glm::slerp(viewRotation, target, t);
  }
  viewRotation = withoutRoll(glm::normalize(viewRotation));
  float turn = yawOf(viewRotation) - yawBefore;
  if (turn > 180) {
    turn -= 360;
  } else if (turn < -180) {
    turn += 360;
  }
  horizontalTurn = turn;

  // The rig adds its tilt over this in its late update; in third person the orbit places
  // the camera instead.
  if (!thirdPerson) {
    transform().setRotation(viewRotation);
  }
}

void SmoothMouseLook::resetRotation(float yaw, float pitch) {
  rotationX = yaw;
  rotationY = pitch;
  recoilX = 0;
  recoilY = 0;
  viewRotation = withoutRoll(targetRotation(yaw, pitch));
}

}  // namespace rl
