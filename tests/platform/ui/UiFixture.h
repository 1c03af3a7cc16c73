/*
 * Gives UI tests a working engine with the UI services installed, short accessors for them, and a
 * component that records the calls it receives. Tests load a scene from JSON text, step the engine
 * and then read objects back by path.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Tweens.h"
#include "platform/ui/UiService.h"

namespace rl::test {

/// Stands in for a game component that widgets and tweens report to; records each call
/// as "Name" or "Name value".
class Receiver : public Component {
 public:
  static constexpr const char* kTypeName = "Receiver";

  std::vector<std::string> calls;
  // Exposed as a scene field, so a scene may give it a starting value other than zero.
  int count = 0;

  template <class V>
  void fields(V& v) {
    v("count", count);
  }
  // Only operations listed here can be reached by name from scenes and tweens.
  template <class M>
  static void methods(M& m) {
    m("Pause", &Receiver::Pause);
    m("Volume", &Receiver::Volume);
    m("Sound", &Receiver::Sound);
    m("Say", &Receiver::Say);
  }

  void Pause() { record("Pause"); }
  void Volume(float v) { record(fmt::format("Volume {}", v)); }
  void Sound(bool on) { record(fmt::format("Sound {}", on)); }
  void Say(std::string s) { record("Say " + s); }

 private:
  void record(std::string call) {
    calls.push_back(std::move(call));
    ++count;
  }
};

/// An engine with the widgets and the tween service installed.
class UiFixture : public ::testing::Test {
 public:
  UiFixture() {
    installUi(engine, PlatformOptions{});
    // The type must be registered before a scene that mentions it is loaded.
    engine.registry().add<Receiver>();
  }

  bool load(std::string_view sceneJson) { return engine.scenes().loadSceneText("test", sceneJson); }
  Tweens& tweens() { return *engine.service<Tweens>(); }
  UiService& ui() { return *engine.service<UiService>(); }
  // The path must name an object that has a T. The checks are EXPECT_ because GoogleTest's ASSERT_
  // macros need a function returning void.
  template <class T>
  T& at(std::string_view path) {
    SceneObject* o = engine.find(path);
    EXPECT_NE(o, nullptr) << path;
    T* t = o == nullptr ? nullptr : o->component<T>();
    EXPECT_NE(t, nullptr) << path;
    return *t;
  }

  Engine engine{EngineConfig{RIDGELINE_TEST_DATA, 7}};
};

}  // namespace rl::test
