/*
 * Applies the stored settings to the switches, the sounds and the game state, and writes changes
 * back. getReady() gathers the sound objects, hooks the handlers to the switches and slider, then
 * has defaultsetting() apply the store. From then on a changed switch runs its handler, which
 * updates PlayerPref and the store along with the setting's effect. getReady() may be called ahead
 * of start(), and whichever comes first does the work.
 */
#include "menu/MM_Setting.h"

#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderWorld.h"
#include "state/PlayerPref.h"
#include "state/StoredKeys.h"

namespace rl {

namespace {

/// The name of the sound objects that stay quiet while sound is on.
constexpr const char* kFireObject = "Fire";
/// The picture under each switch that shows while it is off.
constexpr const char* kBackground = "Background";

// Walks depth first and adds the object itself before its children, so sources on the root are
// covered too.
void collect(SceneObject& object, std::vector<Ref<SceneObject>>& into) {
  into.emplace_back(&object);
  for (Transform* child : object.transform().children()) {
    collect(child->object(), into);
  }
}

}  // namespace

void MM_Setting::start() {
  getReady();
}

void MM_Setting::getReady() {
  // A second run would add the listeners again, and each change would then run its handler twice.
  if (ready_) {
    return;
  }
  ready_ = true;
  ObSound_no.clear();
  // The list is taken once: objects added under OBSound later are not in it, so setSoundVolumes()
  // does not reach them.
  if (OBSound) {
    collect(*OBSound, ObSound_no);
  } else {
    Log::warning("MM_Setting on {}: no OBSound, so the sound switch quiets nothing",
                 object().path());
  }

  // Listening first: a stored value that differs from a switch as the scene has it runs that
  // switch's handler as it is applied.
  Ref<MM_Setting> self(this);
  const auto listen = [&](const Ref<Toggle>& toggle, const char* field,
                          void (MM_Setting::*handler)(bool)) {
    if (!toggle) {
      Log::warning("MM_Setting on {}: no {} switch", object().path(), field);
      return;
    }
    // The listener holds a Ref and looks it up on each call, so it does nothing when the component
    // is no longer there.
    toggle->onValueChanged.addListener([self, handler](bool on) {
      if (MM_Setting* setting = self.get()) {
        (setting->*handler)(on);
      }
    });
  };
  listen(sound, "sound", &MM_Setting::Sound);
  listen(music, "music", &MM_Setting::Music);
  listen(quality, "quality", &MM_Setting::Quality);
  listen(auto_shoot, "auto_shoot", &MM_Setting::Auto_shoot);
  if (sensitivity) {
    sensitivity->onValueChanged.addListener([self](float) {
      if (MM_Setting* setting = self.get()) {
        setting->ValueChangeCheck();
      }
    });
  } else {
    Log::warning("MM_Setting on {}: no sensitivity slider", object().path());
  }

  defaultsetting();
}

void MM_Setting::defaultsetting() {
  Prefs* prefs = engine().service<Prefs>();
  if (prefs == nullptr) {
    Log::warning("MM_Setting on {}: no preference store; the settings stay as they are",
                 object().path());
    return;
  }
  // The Sound key alone marks a filled store: when it is missing all five settings are written,
  // and when it is there none are. A default added here does not reach a store that already has
  // Sound.
  if (!prefs->hasKey(StoredKeys::Sound)) {
    prefs->setInt(StoredKeys::Sound, 1);
    prefs->setInt(StoredKeys::Music, 1);
    prefs->setInt(StoredKeys::AutoShoot, 1);
    prefs->setInt(StoredKeys::LowQuality, 1);
    prefs->setFloat(StoredKeys::Sensivity, 1.0f);
  }

  // Any stored value but 1 counts as off. A switch that already matches does not run its handler,
  // so the state and volumes are set here directly as well.
  if (prefs->getInt(StoredKeys::Sound) == 1) {
    PlayerPref::IsSoundOn = true;
    setSwitch(sound, true);
    showBackground(sound, false);
    setSoundVolumes(true);
  } else {
    PlayerPref::IsSoundOn = false;
    setSwitch(sound, false);
    setSoundVolumes(false);
  }

  if (prefs->getInt(StoredKeys::Music) == 1) {
    PlayerPref::IsMusicOn = true;
    setSwitch(music, true);
    showBackground(music, false);
    if (bbmusic) {
      bbmusic->Play();
    }
  } else {
    PlayerPref::IsMusicOn = false;
    setSwitch(music, false);
    // Stopped rather than paused, so that a later Music(true) starts the tune with Play().
    if (bbmusic) {
      bbmusic->Stop();
    }
  }

  if (prefs->getInt(StoredKeys::AutoShoot) == 1) {
    PlayerPref::AutoFire = true;
    setSwitch(auto_shoot, true);
    showBackground(auto_shoot, false);
  } else {
    PlayerPref::AutoFire = false;
    setSwitch(auto_shoot, false);
  }

  if (prefs->getInt(StoredKeys::LowQuality) == 1) {
    PlayerPref::IsQualityLow = true;
    setSwitch(quality, true);
    showBackground(quality, false);
    setQualityLevel(kLowQualityLevel);
  } else {
    setQualityLevel(kNormalQualityLevel);
    PlayerPref::IsQualityLow = false;
    setSwitch(quality, false);
  }

  // Set before the slider, so the value holds even without one. If the slider's value changes,
  // ValueChangeCheck() copies it back here and into the store.
  PlayerPref::Sensitivity = prefs->getFloat(StoredKeys::Sensivity);
  if (sensitivity) {
    sensitivity->setValue(PlayerPref::Sensitivity);
  }
}

void MM_Setting::Sound(bool value) {
  showBackground(sound, !value);
  PlayerPref::IsSoundOn = value;
  store(StoredKeys::Sound, value);
  setSoundVolumes(value);
}

void MM_Setting::Music(bool value) {
  showBackground(music, !value);
  PlayerPref::IsMusicOn = value;
  store(StoredKeys::Music, value);
  if (!bbmusic) {
    return;
  }
  if (value) {
    // A paused tune goes on from where it was; only a stopped one starts again.
    if (!bbmusic->isPlaying() && !bbmusic->isPaused()) {
      bbmusic->Play();
    }
    // Play() is skipped for a paused tune, so this call is what resumes it.
    bbmusic->UnPause();
  } else {
    bbmusic->Pause();
  }
}

void MM_Setting::Quality(bool value) {
  showBackground(quality, !value);
  PlayerPref::IsQualityLow = value;
  store(StoredKeys::LowQuality, value);
  setQualityLevel(value ? kNormalQualityLevel : kLowQualityLevel);
}

void MM_Setting::Auto_shoot(bool value) {
  showBackground(auto_shoot, !value);
  PlayerPref::AutoFire = value;
  store(StoredKeys::AutoShoot, value);
}

void MM_Setting::ValueChangeCheck() {
  if (!sensitivity) {
    return;
  }
  PlayerPref::Sensitivity = sensitivity->value();
  if (Prefs* prefs = engine().service<Prefs>()) {
    prefs->setFloat(StoredKeys::Sensivity, PlayerPref::Sensitivity);
  }
}

void MM_Setting::setSwitch(const Ref<Toggle>& toggle, bool on) {
  if (toggle) {
    toggle->setIsOn(on);
  }
}

void MM_Setting::showBackground(const Ref<Toggle>& toggle, bool shown) {
  if (!toggle) {
    return;
  }
  SceneObject* background = toggle->object().findChild(kBackground);
  if (background == nullptr) {
    Log::warning("MM_Setting on {}: switch {} has no child \"{}\"", object().path(),
                 toggle->object().path(), kBackground);
    return;
  }
  background->setActive(shown);
}

// Overwrites each volume rather than scaling it: off gives 0, on gives kFireVolume for an object
// named Fire and 1 for any other. A held object that no longer resolves is skipped.
void MM_Setting::setSoundVolumes(bool on) {
  for (const Ref<SceneObject>& held : ObSound_no) {
    SceneObject* soundObject = held.get();
    if (soundObject == nullptr) {
      continue;
    }
    const float volume = !on ? 0.0f : soundObject->name() == kFireObject ? kFireVolume : 1.0f;
    for (AudioSource* source : soundObject->components<AudioSource>()) {
      source->volume = volume;
    }
  }
}

void MM_Setting::setQualityLevel(int level) {
  if (RenderWorld* world = engine().service<RenderWorld>()) {
    world->setQualityLevel(level);
  }
}

// Writes 1 or 0, which defaultsetting() reads back by testing for 1.
void MM_Setting::store(const std::string& key, bool on) {
  if (Prefs* prefs = engine().service<Prefs>()) {
    prefs->setInt(key, on ? 1 : 0);
  }
}

}  // namespace rl
