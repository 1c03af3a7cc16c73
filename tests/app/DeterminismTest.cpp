#include <gtest/gtest.h>

#include <fmt/format.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Bootstrap.h"
#include "app/Runner.h"
#include "app/WorldHash.h"
#include "mission/GP_manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "text/Languages.h"
#include "text/Localization.h"
#include "text/SystemLanguage.h"

namespace rl::test {
namespace {

// A minute of a mission as a player might spend it: moving and looking about, the scope,
// kills (one a head shot), a hit taken with armour on, a grenade and a pause. The random
// source serves the panels' hints and the particle effects, which a minute of play need
// not show differently from one seed to another; so the random source's own state is part
// of the world hash, and a run with another seed differs from its first frame on.
constexpr const char* kPlay = R"(set pref TotalDoller int 40
set pref TotalArmor int 1
set pref TotalGarnade int 2
set state MissionNo {0}
set state TotalEnemy {1}
set state CurrentWeaponName Sniper
load {0}
frames 1
axis "Joystick Move Y" 1
axis "Mouse X" 0.3
hold Fire 0.5
wait 2
axis "Joystick Move Y" 0
axis "Mouse X" 0
call /GP_Manager GP_manager.Zoom_in1
hold Zoom 1.5
call /GP_Manager GP_manager.Zoom_out
set state KillEnemy 1
call /GP_Manager GP_manager.KillEnemy
call /GP_Manager GP_manager.SaveTotalHeadShoot HeadShot
wait 3
set state KillEnemy 2
call /GP_Manager GP_manager.KillEnemy
call /GP_Manager GP_manager.usearmor
call "/FPS Player" FPSPlayer.ApplyDamage 30
wait 5
call "/FPS Player" FPSPlayer.ApplyDamage 30
call /GP_Manager GP_manager.Pause
wait 1
call /GP_Manager GP_manager.Resume
press "Throw Grenade"
call /GP_Manager GP_manager.usegarnade
wait 10
)";

constexpr double kGameSeconds = 60;

struct Mission {
  const char* name;
  int number;
  int enemies;
};

void PrintTo(const Mission& mission, std::ostream* out) {
  *out << mission.name;
}

/// One run of a mission: the world's hash after every frame, part by part.
struct Playthrough {
  std::vector<uint64_t> hashes;
  std::vector<std::vector<uint64_t>> parts;
  /// Against an earlier run: the first frame after which the two differ, and the first
  /// part they differ in.
  std::optional<size_t> partedAfter;
  std::string partedIn;
};

class DeterminismTest : public ::testing::TestWithParam<Mission> {
 protected:
  ~DeterminismTest() override {
    Localization::reset();
    Languages::reset();
    setSystemLanguageOverride("");
  }

  /// Plays the mission from a fresh boot until a minute of game time has passed, comparing
  /// each frame with `against` as it goes.
  Playthrough play(uint64_t seed, const Playthrough* against = nullptr) {
    LogCapture quiet;
    Localization::reset();
    Languages::reset();
    GP_manager::timer = 0;
    GP_manager::networkReachable = true;
    LaunchOptions options;
    options.seed = seed;
    options.platform.memorySave = true;
    options.platform.language = "en_US";
    Engine engine(EngineConfig{options.dataRoot, seed});
    bootstrap(engine, options);
    EXPECT_TRUE(engine.scenes().readIndex());

    Playthrough run;
    std::ostringstream out;
    Runner runner(engine, out, FrameTiming{1.0 / 60, 0, seed});
    runner.setFrameObserver([&] { record(engine, against, run); });
    const Mission& mission = GetParam();
    std::istringstream script(fmt::format(kPlay, mission.number, mission.enemies));
    EXPECT_EQ(runner.runScript(script, mission.name), 0)
        << out.str() << (quiet.lines().empty() ? "" : quiet.lines().back().text);
    EXPECT_EQ(engine.scenes().activeScene().name, mission.name);
    // A minute on the clock of the frames, not of the game: the desert camp's guards hear
    // the shot and come, and a mission lost before the minute is out stops game time while
    // its end panel, which must repeat as well, stays up.
    while (engine.time().realtimeSinceStartup < kGameSeconds) {
      runner.runFrames(1);
    }
    return run;
  }

  static void record(Engine& engine, const Playthrough* against, Playthrough& run) {
    const std::vector<WorldHashPart> parts = WorldHash::parts(engine);
    const size_t frame = run.hashes.size();
    run.hashes.push_back(WorldHash::combine(parts));
    run.parts.emplace_back();
    for (const WorldHashPart& part : parts) {
      run.parts.back().push_back(part.hash);
    }
    if (against == nullptr || run.partedAfter) {
      return;
    }
    if (frame < against->hashes.size() && against->hashes[frame] == run.hashes.back()) {
      return;
    }
    run.partedAfter = frame;
    run.partedIn = "(a frame the first run did not have)";
    if (frame < against->parts.size()) {
      const std::vector<uint64_t>& before = against->parts[frame];
      for (size_t i = 0; i < parts.size(); ++i) {
        if (i >= before.size() || before[i] != parts[i].hash) {
          run.partedIn = parts[i].what;
          return;
        }
      }
      run.partedIn = "(parts the first run had more of)";
    }
  }
};

TEST_P(DeterminismTest, TheSameSeedAndInputPlayTheSameWorldFrameByFrameAndAnotherSeedDoesNot) {
  const Playthrough first = play(11);
  ASSERT_GE(first.hashes.size(), static_cast<size_t>(kGameSeconds * 60));
  const Playthrough second = play(11, &first);
  EXPECT_FALSE(second.partedAfter) << "the runs part after frame " << *second.partedAfter + 1
                                   << ", first in " << second.partedIn;
  EXPECT_EQ(second.hashes.size(), first.hashes.size());

  const Playthrough other = play(12, &first);
  EXPECT_EQ(other.partedAfter, std::optional<size_t>(0));
  EXPECT_EQ(other.partedIn, "random") << "the random source's state is in the hash";
}

INSTANTIATE_TEST_SUITE_P(Missions, DeterminismTest,
                         ::testing::Values(Mission{"Mission1", 1, 15}, Mission{"Mission2", 2, 15}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rl::test
