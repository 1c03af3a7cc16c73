#include "mission/GP_animation.h"

#include "platform/ui/PanelSlide.h"
#include "platform/ui/Text.h"
#include "state/PlayerPref.h"

namespace rl {

void GP_animation::awake() {
  if (TxtTargetTask) {
    TxtTargetTask->text = PlayerPref::MissionTask;
  }
}

void GP_animation::TargetTaskTextShow() {
  if (TargetTask) {
    TargetTask->MoveIn();
  }
  callLater("TargetTaskTextHide", showSeconds);
}

void GP_animation::TargetTaskTextHide() {
  if (TargetTask) {
    TargetTask->MoveOut();
  }
}

void GP_animation::ExtraTaskCompleteShow(std::string Task) {
  if (TxtExtraTaskComple) {
    TxtExtraTaskComple->text = std::move(Task);
  }
  if (ExtraTaskComplete) {
    ExtraTaskComplete->MoveIn();
  }
  callLater("ExtraTaskCompleteHide", showSeconds);
}

void GP_animation::ExtraTaskCompleteHide() {
  if (ExtraTaskComplete) {
    ExtraTaskComplete->MoveOut();
  }
}

}  // namespace rl
