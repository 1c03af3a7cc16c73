#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "GameComponents.h"
#include "app/DemoTicker.h"
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/Host.h"
#include "platform/ui/UiService.h"
#include "text/TextComponents.h"

namespace rl::test {

/// An engine on the game's own data with the host line, the controls and the widgets,
/// what the menu's shop stage and sounds are made of (render, sound and animation data),
/// and the game's components (the string tables' too: the menu's title is translated).
/// Log lines are captured so a test can check the bridge's log texts.
class BridgeFixture : public ::testing::Test {
 protected:
  explicit BridgeFixture(const char* hostMode = "ask", bool withHost = true) {
    options.hostMode = hostMode;
    installInput(engine, options);
    if (withHost) {
      installHost(engine, options);
    }
    installUi(engine, options);
    installRender(engine, options);
    installAudio(engine, options);
    installAnimation(engine, options);
    registerGameComponents(engine.registry());
    registerTextComponents(engine.registry());
    engine.registry().add<DemoTicker>();
  }

  /// Loads the game's menu scene, which carries its own back-key handler and stand-in
  /// advert pictures.
  bool loadMenu() { return engine.scenes().readIndex() && engine.scenes().loadScene("Menu"); }

  Host& host() { return *engine.service<Host>(); }
  /// Every call out so far as "method(args)".
  std::vector<std::string> hostCalls() {
    std::vector<std::string> out;
    for (const HostCall& c : host().calls()) {
      out.push_back(c.describe());
    }
    return out;
  }
  /// How many log lines read exactly `text`.
  int logged(std::string_view text) const {
    int n = 0;
    for (const LogLine& line : log.lines()) {
      n += line.text == text ? 1 : 0;
    }
    return n;
  }
  void setScreen(float width, float height) {
    engine.service<UiService>()->setScreenSize({width, height});
  }
  void frames(int n) { engine.runFrames(n, 1.0f / 60.0f); }
  void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

  LogCapture log;
  PlatformOptions options;
  Engine engine{EngineConfig{RIDGELINE_DATA_ROOT, 7}};
};

}  // namespace rl::test
