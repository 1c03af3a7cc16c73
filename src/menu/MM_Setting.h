#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace rl {

/// The settings panel: the sound, music, low quality and automatic fire switches and the
/// aiming sensitivity slider. It applies the stored settings when the menu starts and keeps
/// them in the game state record, where the missions read them. Each switch's child
/// "Background" is hidden while the switch is on and shown while it is off.
class MM_Setting : public Component {
 public:
  static constexpr const char* kTypeName = "MM_Setting";
  /// Quality levels of the two looks.
  static constexpr int kLowQualityLevel = 3;
  static constexpr int kNormalQualityLevel = 4;
  /// Loudness of the sound objects named "Fire" while sound is on.
  static constexpr float kFireVolume = 0.1f;

  Ref<Toggle> sound;
  Ref<Toggle> music;
  Ref<Toggle> quality;
  Ref<Toggle> auto_shoot;
  Ref<Slider> sensitivity;
  /// The menu's background music.
  Ref<AudioSource> bbmusic;
  /// Root of the objects whose sounds the sound switch turns on and off.
  Ref<SceneObject> OBSound;
  /// `OBSound` and every object below it, collected at start.
  std::vector<Ref<SceneObject>> ObSound_no;

  template <class V>
  void fields(V& v) {
    v("sound", sound);
    v("music", music);
    v("quality", quality);
    v("auto_shoot", auto_shoot);
    v("sensitivity", sensitivity);
    v("bbmusic", bbmusic);
    v("OBSound", OBSound);
    v("ObSound_no", ObSound_no);
  }

  template <class M>
  static void methods(M& m) {
    m("Sound", &MM_Setting::Sound);
    m("Music", &MM_Setting::Music);
    m("Quality", &MM_Setting::Quality);
    m("Auto_shoot", &MM_Setting::Auto_shoot);
    m("ValueChangeCheck", &MM_Setting::ValueChangeCheck);
    m("defaultsetting", &MM_Setting::defaultsetting);
  }

  /// Gets ready, unless the menu has readied it already.
  void start() override;
  /// Collects the sound objects, listens to the switches and the slider, then applies the
  /// stored settings (so a stored value that differs from a switch runs its handler too).
  /// Runs once: the menu calls it as it starts, since the settings panel waits off-screen,
  /// switched off, until it is opened, and the missions need the settings before that.
  void getReady();

  /// The sound switch changed.
  void Sound(bool value);
  /// The music switch changed.
  void Music(bool value);
  /// The low quality switch changed.
  void Quality(bool value);
  /// The automatic fire switch changed.
  void Auto_shoot(bool value);
  /// The sensitivity slider changed.
  void ValueChangeCheck();
  /// Applies the stored settings to the switches, the record and the engine, writing the
  /// first-run values when there are none.
  void defaultsetting();

 private:
  void setSwitch(const Ref<Toggle>& toggle, bool on);
  void showBackground(const Ref<Toggle>& toggle, bool shown);
  /// Every collected sound object at full loudness ("Fire" ones quieter), or all silent.
  void setSoundVolumes(bool on);
  void setQualityLevel(int level);
  void store(const std::string& key, bool on);

  bool ready_ = false;
};

}  // namespace rl
