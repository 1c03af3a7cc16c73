#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Bootstrap.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PanelSlide.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "state/PlayerPref.h"
#include "state/StoredKeys.h"
#include "text/Languages.h"
#include "text/Localization.h"
#include "text/SystemLanguage.h"

namespace rl::test {

/// The game booted as the executable boots it, with the save in memory and an empty world:
/// each test builds the few menu objects it needs. Log lines are captured.
class MenuPartsFixture : public ::testing::Test {
 protected:
  MenuPartsFixture() : engine(EngineConfig{LaunchOptions{}.dataRoot, 7}) {
    Localization::reset();
    Languages::reset();
    LaunchOptions options;
    options.platform.memorySave = true;
    options.platform.language = "en_US";
    bootstrap(engine, options);
  }
  ~MenuPartsFixture() override {
    Localization::reset();
    Languages::reset();
    setSystemLanguageOverride("");
  }

  SceneObject& make(const std::string& name, SceneObject* parent = nullptr) {
    return engine.createObject(name, parent);
  }
  /// A switch in state `on` with its "Background" picture shown.
  Toggle& makeSwitch(const std::string& name, bool on, SceneObject* parent = nullptr) {
    SceneObject& object = make(name, parent);
    Toggle& toggle = object.addComponent<Toggle>();
    toggle.setIsOnWithoutNotify(on);
    make("Background", &object);
    return toggle;
  }
  /// An object playing a sound of its own.
  AudioSource& makeSound(const std::string& name, SceneObject* parent, float seconds = 60) {
    AudioSource& source = make(name, parent).addComponent<AudioSource>();
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->length = seconds;
    source.clip = clip;
    source.playOnAwake = false;
    return source;
  }
  /// A panel below `parent` that slides in and out; an inactive one starts out.
  PanelSlide& makePanel(const std::string& name, SceneObject& parent, bool in) {
    SceneObject& object = make(name, &parent);
    object.addComponent<RectTransform>();
    object.setActive(in);
    return object.addComponent<PanelSlide>();
  }

  void frames(int count) { engine.runFrames(count); }
  /// A click of the back key: down and up before the next frame, which sees both.
  void tapBack() {
    engine.service<Input>()->tapKey(Key::Escape);
    frames(1);
  }

  Prefs& prefs() { return *engine.service<Prefs>(); }
  int qualityLevel() { return engine.service<RenderWorld>()->qualityLevel(); }

  LogCapture log;
  Engine engine;
};

}  // namespace rl::test
