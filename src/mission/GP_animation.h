#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PanelSlide.h"
#include "platform/ui/Text.h"

namespace rl {

/// The mission notices on "GP_Manager": the target task and the extra-task progress,
/// each slid in for a while and out again.
class GP_animation : public Component {
 public:
  static constexpr const char* kTypeName = "GP_animation";

  Ref<Canvas> m_Canvas;
  Ref<PanelSlide> TargetTask;
  Ref<PanelSlide> ExtraTaskComplete;
  Ref<Text> TxtTargetTask;
  Ref<Text> TxtExtraTaskComple;
  /// Seconds a notice stays in.
  float showSeconds = 10;

  template <class V>
  void fields(V& v) {
    v("m_Canvas", m_Canvas);
    v("TargetTask", TargetTask);
    v("ExtraTaskComplete", ExtraTaskComplete);
    v("TxtTargetTask", TxtTargetTask);
    v("TxtExtraTaskComple", TxtExtraTaskComple);
    v("showSeconds", showSeconds);
  }

  template <class M>
  static void methods(M& m) {
    m("TargetTaskTextShow", &GP_animation::TargetTaskTextShow);
    m("TargetTaskTextHide", &GP_animation::TargetTaskTextHide);
    m("ExtraTaskCompleteShow", &GP_animation::ExtraTaskCompleteShow);
    m("ExtraTaskCompleteHide", &GP_animation::ExtraTaskCompleteHide);
  }

  /// The target-task text is the mission's task as the record holds it, in the player's
  /// language.
  void awake() override;

  void TargetTaskTextShow();
  void TargetTaskTextHide();
  void ExtraTaskCompleteShow(std::string Task);
  void ExtraTaskCompleteHide();
};

}  // namespace rl
