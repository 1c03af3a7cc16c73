#include "mission/GP_animation.h"

#include "platform/core/Engine.h"
#include "platform/ui/PanelSlide.h"
#include "platform/ui/Text.h"
#include "state/PlayerPref.h"
#include "text/Languages.h"
#include "text/Localization.h"

namespace rl {

void GP_animation::awake() {
  if (!TxtTargetTask) {
    return;
  }
  // From the level list the record holds the task's catalogue key, after next mission its
  // text already translated: a key is shown in the player's language, a text as it is.
  Languages::Init(engine());
  const auto entry = Localization::dictionary.find(PlayerPref::MissionTask);
  TxtTargetTask->text =
      entry != Localization::dictionary.end() ? entry->second : PlayerPref::MissionTask;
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
