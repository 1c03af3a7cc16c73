#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/Bootstrap.h"
#include "mission/GP_manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/host/Host.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/PanelSlide.h"
#include "platform/ui/Text.h"
#include "player/FPSPlayer.h"
#include "state/AllMissionInfo.h"
#include "state/PlayerPref.h"
#include "state/StoredKeys.h"
#include "text/Languages.h"
#include "text/Localization.h"
#include "text/SystemLanguage.h"

namespace rl::test {

/// The game booted as the executable boots it (English texts, a save kept in memory),
/// ready to load one of the shipped mission scenes.
class MissionFixture : public ::testing::Test {
 protected:
  explicit MissionFixture(std::string platformName = "desktop")
      : engine(EngineConfig{LaunchOptions{}.dataRoot, 7}) {
    Localization::reset();
    Languages::reset();
    LaunchOptions options;
    options.platform.memorySave = true;
    options.platform.language = "en_US";
    options.platform.platformName = std::move(platformName);
    bootstrap(engine, options);
    EXPECT_TRUE(engine.scenes().readIndex());
    GP_manager::timer = 0;
    GP_manager::networkReachable = true;
  }
  ~MissionFixture() override {
    Localization::reset();
    Languages::reset();
    setSystemLanguageOverride("");
  }

  /// Loads the scene and runs the frame in which its components start.
  void loadMission(const std::string& scene) {
    ASSERT_TRUE(engine.scenes().loadScene(scene)) << scene;
    engine.frame();
  }

  /// Mission 1 asks for `kills` kills; no extra task.
  void startMission1(int kills = 12) {
    PlayerPref::MissionNo = 1;
    PlayerPref::TotalEnemy = kills;
    loadMission("Mission1");
  }
  /// Mission 2: a four-minute countdown and an extra task of two units (its two bombs).
  void startMission2(int kills = 8) {
    PlayerPref::MissionNo = 2;
    PlayerPref::TotalEnemy = kills;
    loadMission("Mission2");
  }

  /// Seconds of frames of 1/60 s.
  void runSeconds(float seconds) { engine.runFrames(static_cast<int>(std::lround(seconds * 60))); }

  /// Enemies dying as the kill accounting reports them.
  void kill(int count) {
    for (int i = 0; i < count; ++i) {
      ++PlayerPref::KillEnemy;
      manager().KillEnemy();
    }
  }

  GP_manager& manager() { return *object("/GP_Manager").component<GP_manager>(); }
  FPSPlayer& player() { return *object("/FPS Player").component<FPSPlayer>(); }
  Prefs& prefs() { return *engine.service<Prefs>(); }
  Host& host() { return *engine.service<Host>(); }

  SceneObject& object(const std::string& path) {
    SceneObject* found = engine.find(path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }
  /// A widget of the mission's canvas, by its path below "/GP_Manager/Canvas".
  SceneObject& hud(const std::string& path) { return object("/GP_Manager/Canvas/" + path); }
  std::string text(const std::string& path) { return hud(path).component<Text>()->text; }
  bool shown(const std::string& path) { return hud(path).activeSelf(); }
  /// A notice panel is on its way in or in.
  bool slidIn(const std::string& path) {
    const PanelSlide::State state = hud(path).component<PanelSlide>()->state();
    return state == PanelSlide::State::In || state == PanelSlide::State::MovingIn;
  }

  int interstitialRequests() {
    int count = 0;
    for (const HostCall& call : host().calls()) {
      count += call.describe() == "showInterstitial(0)" ? 1 : 0;
    }
    return count;
  }

  Engine engine;
};

}  // namespace rl::test
