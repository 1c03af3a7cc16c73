#include "mission/TimeBomb.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "mission/GP_animation.h"
#include "mission/GP_manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Tweens.h"
#include "state/PlayerPref.h"
#include "text/NumberFormat.h"

namespace rl {

namespace {

constexpr const char* kManagerObject = "GP_Manager";
constexpr const char* kLookCameraObject = "Weapon Camera";
constexpr const char* kBombTag = "timeBomb";
constexpr const char* kUpdateOperation = "UpdateDefusingBomb";
constexpr const char* kEndOperation = "EndDefusingBomb";
/// The extra-task notice, shown as written in every language.
constexpr const char* kDefusedNotice = "拆除炸弹  ";
/// What the bomb's own display says once it is safe.
constexpr const char* kStoppedText = "停止";
constexpr const char* kCountdownFormat = "{0:00}:{1:00}";
/// The mission manager has read the mission's minutes by then.
constexpr float kMinutesDelay = 0.05f;
/// Progress the tween reaches when the bomb is safe, and seconds per unit of progress.
constexpr float kDefusedProgress = 1;
constexpr float kSecondsPerUnit = 0.5f;
constexpr int kMostDashes = 6;
/// A countdown a hair short of a whole second (frame times summed in floats) still shows
/// that second.
constexpr float kWholeSecondSlack = 1e-3f;

}  // namespace

std::string TimeBomb::countdownText(float secondsLeft) {
  // Whole seconds, never rounded up: "00:60" cannot appear, and a bomb with 0.4 s left
  // already shows 00:00.
  const float whole = std::max(0.0f, std::floor(secondsLeft + kWholeSecondSlack));
  return NumberFormat::composite(kCountdownFormat,
                                 {std::floor(whole / 60), std::fmod(whole, 60.0f)});
}

std::string TimeBomb::progressText(float t) {
  if (!(t <= static_cast<float>(kMostDashes))) {
    return {};
  }
  const int dashes = std::clamp(static_cast<int>(std::floor(t)), 0, kMostDashes);
  return std::string(static_cast<size_t>(dashes), '-');
}

void TimeBomb::start() {
  timer = 0;
  if (SceneObject* look = engine().find(kLookCameraObject)) {
    if (Camera* camera = look->component<Camera>()) {
      mainCamera = Ref<Camera>(camera);
    }
  }
  if (mainCamera) {
    Target = Ref<SceneObject>(&mainCamera->object());
  }
  // The tick is one of the game's own sounds, so it follows the sound setting.
  if (AudioSource* tick = object().component<AudioSource>(); tick && PlayerPref::IsSoundOn) {
    tick->Play();
  }
  startSequence(takeMissionMinutes());
}

Sequence TimeBomb::takeMissionMinutes() {
  co_await wait(kMinutesDelay);
  RemainingTime = static_cast<float>(PlayerPref::DefuseBombTime) * 60.0f;
}

void TimeBomb::update() {
  if (temp <= 0 && TxtTimeBump) {
    TxtTimeBump->text = countdownText(0);
  }
  if (IsDifuseBump) {
    return;
  }
  timer += engine().time().deltaTime;
  temp = RemainingTime - timer;
  showCountdown();

  Camera* look = mainCamera.get();
  SceneObject* origin = Target.get();
  if (origin) {
    playerDistance = glm::distance(origin->transform().position(), transform().position());
  }
  Physics* physics = engine().service<Physics>();
  if (!look || !physics) {
    return;
  }
  const Transform& view = look->transform();
  const std::optional<RaycastHit> hit =
      physics->raycast(view.position(), view.forward(), lookRange, static_cast<uint32_t>(lookMask),
                       QueryTriggers::Ignore);
  if (!hit || !hit->transform) {
    return;  // the open sky: whatever was going on goes on
  }
  const SceneObject& looked = hit->transform->object();
  if (looked.compareTag(kBombTag) && isOwnCollider(looked) && playerDistance < defuseDistance) {
    if (!IsStartDufusingBomp) {
      beginDefusing();
    }
  } else if (IsStartDufusingBomp) {
    interruptDefusing();
  }
}

void TimeBomb::showCountdown() {
  const float whole = std::max(0.0f, std::floor(temp + kWholeSecondSlack));
  minutes = std::floor(whole / 60);
  seconds = std::fmod(whole, 60.0f);
  if (TxtTimeBump) {
    TxtTimeBump->text = countdownText(temp);
  }
}

bool TimeBomb::isOwnCollider(const SceneObject& hit) const {
  return hit.transform().isChildOf(transform());
}

void TimeBomb::StartDefusingBomb() {
  IsStartDufusingBomp = true;
}

void TimeBomb::beginDefusing() {
  StartDefusingBomb();
  // From where the last attempt stopped: a full defusing takes three seconds.
  if (Tweens* tweens = engine().service<Tweens>()) {
    tweens->valueTo(object(), defusetime, kDefusedProgress, defusetime * kSecondsPerUnit,
                    kUpdateOperation, kEndOperation);
  }
}

void TimeBomb::interruptDefusing() {
  if (Tweens* tweens = engine().service<Tweens>()) {
    tweens->stop(object());
  }
  IsStartDufusingBomp = false;
}

void TimeBomb::UpdateDefusingBomb(float t) {
  defusetime = t;
  if (t <= static_cast<float>(kMostDashes) && Bar) {
    Bar->text = progressText(t);
  }
}

void TimeBomb::EndDefusingBomb() {
  // A bomb is made safe once, whatever calls this again.
  if (IsDifuseBump) {
    return;
  }
  ++PlayerPref::ExtraTask_achivement;
  SceneObject* manager = engine().find(kManagerObject);
  if (GP_animation* notices = manager ? manager->component<GP_animation>() : nullptr) {
    notices->ExtraTaskCompleteShow(kDefusedNotice +
                                   std::to_string(PlayerPref::ExtraTask_achivement) + "/" +
                                   std::to_string(PlayerPref::TotalExtraTask));
  }
  if (GP_manager* mission = manager ? manager->component<GP_manager>() : nullptr) {
    mission->CheckMissionCompleteCondition();
  }
  if (AsBombDifuse && PlayerPref::IsSoundOn) {
    AsBombDifuse->Play();
  }
  if (AudioSource* tick = object().component<AudioSource>()) {
    tick->setEnabled(false);
  }
  IsDifuseBump = true;
  if (TxtTimeBump) {
    TxtTimeBump->text = kStoppedText;
  }
  if (Bar) {
    Bar->text.clear();
  }
  if (SparkEffect) {
    SparkEffect->setActive(true);
  }
  if (PlayerPref::is_apply_chang) {
    removeMarker();
  }
  startSequence(showDefusedLabel());
}

void TimeBomb::removeMarker() {
  MinimapMarker* icon = MMIcon.get();
  if (!icon) {
    return;
  }
  icon->retire(object(), markerLinger);
}

Sequence TimeBomb::showDefusedLabel() {
  co_await wait(labelDelay);
  if (TxtDiffuse) {
    TxtDiffuse->setActive(true);
  }
  if (SparkEffect) {
    SparkEffect->setActive(false);
  }
  if (TxtTimeBump) {
    TxtTimeBump->text.clear();
  }
}

}  // namespace rl
