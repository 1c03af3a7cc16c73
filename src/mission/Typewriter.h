#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

namespace rl {

class AllMissionInfo;

/// One line of the typed mission briefing (the mission's name, date, location, or the
/// initialising line), written a character at a time with a typing sound. Lines chain
/// through `nextTypewriter`; a second after the last one the briefing makes way for the
/// mission: the target task slides in and the briefing object goes.
class Typewriter : public Component {
 public:
  static constexpr const char* kTypeName = "Typewriter";

  std::string textToWrite;
  /// Seconds per character, in game time.
  float letterDelay = 0.02f;
  /// Lines this typewriter has finished.
  int detailsTypingIndex = 0;
  Ref<Text> MissionDetailsTextField;
  /// Stops the typing at the next character, with no next line and no end.
  bool doSkip = false;
  /// The typing sound.
  Ref<AudioSource> ads;
  /// Start typing when the scene (or this line's panel) starts.
  bool doStart = false;
  Ref<Typewriter> nextTypewriter;
  /// Removed when the briefing ends.
  Ref<SceneObject> info;
  /// The mission catalogue; the scene's "AllMissionInfo" when left empty.
  Ref<AllMissionInfo> ObAllmissoninfo;
  bool IsName = false;
  bool IsDate = false;
  bool IsLocation = false;
  bool IsInitialize = false;
  Ref<SceneObject> FlyingCamera;
  /// Seconds from the last line's last character to the briefing's end.
  float endDelay = 1;

  template <class V>
  void fields(V& v) {
    v("textToWrite", textToWrite);
    v("letterDelay", letterDelay);
    v("detailsTypingIndex", detailsTypingIndex);
    v("MissionDetailsTextField", MissionDetailsTextField);
    v("doSkip", doSkip);
    v("ads", ads);
    v("doStart", doStart);
    v("nextTypewriter", nextTypewriter);
    v("info", info);
    v("ObAllmissoninfo", ObAllmissoninfo);
    v("IsName", IsName);
    v("IsDate", IsDate);
    v("IsLocation", IsLocation);
    v("IsInitialize", IsInitialize);
    v("FlyingCamera", FlyingCamera);
    v("endDelay", endDelay);
  }

  template <class M>
  static void methods(M& m) {
    m("StartTyping", &Typewriter::StartTyping);
    m("delayf", &Typewriter::delayf);
  }

  void start() override;
  /// Builds this line's text and types it.
  void StartTyping();
  /// The briefing's end: the target task slides in and the briefing goes.
  void delayf();

  /// The characters of `text` (whole UTF-8 sequences), in order.
  static std::vector<std::string> characters(const std::string& text);

 private:
  /// The line as this typewriter's flag names it.
  std::string lineText();
  Sequence typing(std::vector<std::string> letters);
  /// The whole line is written: the sound stops and the next line (or the end) follows.
  void lineTyped();
};

}  // namespace rl
