#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PanelSlide.h"

namespace rl {

/// The first missions' intro: its title and skip control slide in, its music plays, and
/// after `skiptime` seconds the typed briefing begins; a second later the intro is gone.
class Info : public Component {
 public:
  static constexpr const char* kTypeName = "Info";

  Ref<Canvas> m_Canvas;
  Ref<PanelSlide> title;
  Ref<PanelSlide> skip;
  Ref<AudioSource> music;
  /// The briefing, shown when the intro is over.
  Ref<SceneObject> Missioninfosimple;
  /// Seconds before the briefing starts.
  int skiptime = 20;

  template <class V>
  void fields(V& v) {
    v("m_Canvas", m_Canvas);
    v("title", title);
    v("skip", skip);
    v("music", music);
    v("Missioninfosimple", Missioninfosimple);
    v("skiptime", skiptime);
  }

  template <class M>
  static void methods(M& m) {
    m("newsd", &Info::newsd);
    m("startotherinfo", &Info::startotherinfo);
    m("skipinfo", &Info::skipinfo);
  }

  /// The intro's controls take taps.
  void start() override;
  /// Runs the intro.
  void newsd();
  /// Shows the briefing.
  void startotherinfo();
  /// The briefing will not follow on its own (the skip control shows it itself).
  void skipinfo();
};

}  // namespace rl
