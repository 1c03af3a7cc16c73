/*
 * Runs a timed intro: `newsd` starts the music and the slides, then leaves the briefing and the
 * intro's removal to timers.
 */
#include "mission/Info.h"

#include "platform/core/Engine.h"
#include "state/PlayerPref.h"

namespace rl {

void Info::start() {
  if (m_Canvas) {
    m_Canvas->raycasterEnabled = true;
  }
}

void Info::newsd() {
  const auto seconds = static_cast<float>(skiptime);
  callLater("startotherinfo", seconds);
  if (music && PlayerPref::IsSoundOn) {
    music->Play();
  }
  if (title) {
    title->MoveIn();
  }
  if (skip) {
    skip->MoveIn();
  }
  // With `skiptime` 20 the briefing call falls at 20 s and the removal at 21 s.
  engine().destroy(object(), seconds + 1);
}

void Info::startotherinfo() {
  if (Missioninfosimple) {
    Missioninfosimple->setActive(true);
  }
}

void Info::skipinfo() {
  cancelCalls("startotherinfo");
}

}  // namespace rl
