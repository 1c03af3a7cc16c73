/*
 * Runs the wave sequencer with two spawn points and checks the order of waves, the countdown, the
 * sounds and bullet time, and the texts on screen. sequencer() links the points and the sequencer
 * to each other without running a frame, so a test can still look at the state before the start.
 * The tests then run out the countdown, use killWave() to end a wave, and read the next wave's
 * state. Time spans that may fall into bullet time are measured in game time, not in frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "enemies/SpawnArenaFixture.h"
#include "enemies/WarmupText.h"
#include "enemies/WaveManager.h"
#include "enemies/WaveText.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiService.h"
#include "player/FPSPlayer.h"

namespace rl::test {
namespace {

/// A wave sequencer driving two spawn points with two plans: wave 1 makes 2 + 1 raiders,
/// wave 2 makes 1 + 2; a 2 s warm-up; the displays are the shipped templates.
class WaveManagerTest : public SpawnArenaFixture {
 protected:
  void SetUp() override {
    Audio& audio = *engine.service<Audio>();
    // The clips must be registered before sequencer() runs, since it looks them up by name.
    for (const char* name : {"wave_start", "wave_end"}) {
      AudioClip clip;
      clip.name = name;
      clip.length = 2;
      audio.clips().add(std::move(clip));
    }
    loadSpawnArena();
  }

  WaveManager& sequencer(std::vector<MultiDimensionalInt> plans) {
    north = &spawnPoint("North", Vec3{-4, 0, 18});
    east = &spawnPoint("East", Vec3{6, 0, 18});
    SceneObject& holder = engine.createObject("Waves");
    WaveManager& waves = holder.addComponent<WaveManager>();
    // The order matters: entry 0 of each list in a plan belongs to the north point and entry 1 to
    // the east one.
    waves.NpcSpawners = {north, east};
    waves.waves = std::move(plans);
    waves.warmupTime = 2;
    waves.waveStartFx = engine.service<Audio>()->clips().find("wave_start");
    waves.waveEndFx = engine.service<Audio>()->clips().find("wave_end");
    waves.waveGuiObj = engine.templates().get("WaveText");
    waves.warmupGuiObj = engine.templates().get("WarmupText");
    // The link is needed in both directions: the sequencer sets the points up, and each point
    // refers back to the sequencer that owns its wave.
    north->WaveManager = &waves;
    east->WaveManager = &waves;
    return waves;
  }
  MultiDimensionalInt plan(int northCount, int eastCount) {
    MultiDimensionalInt p;
    // Counts, loads and delays end up in the points' NpcsToSpawn, maxActiveNpcs and spawnDelay.
    // With a load of 2, a point never has more than two of its raiders alive at once.
    p.NpcCounts = {northCount, eastCount};
    p.NpcLoads = {2, 2};
    p.NpcDelay = {0.5f, 0.5f};
    p.NpcTypes = {raider(), raider()};
    return p;
  }
  WaveManager& twoPlans() { return sequencer({plan(2, 1), plan(1, 2)}); }

  int alive() { return static_cast<int>(living(*north).size() + living(*east).size()); }
  /// Kills whoever of the wave is alive until `count` have died, letting the points make
  /// the rest.
  void killWave(int count) {
    int killed = 0;
    // The limit of 1200 frames stops the loop when too few characters appear, and the check after
    // it then fails.
    for (int frame = 0; frame < 60 * 20 && killed < count; ++frame) {
      engine.frame();
      for (NPCSpawner* point : {north, east}) {
        for (AI* ai : living(*point)) {
          // Checked again for every character, so that exactly the requested number die even when
          // more are alive in the same frame.
          if (killed < count) {
            kill(*ai);
            ++killed;
          }
        }
      }
    }
    ASSERT_EQ(killed, count);
  }
  /// The point of the screen a text is placed by (its rectangle's pivot), as the interface
  /// lays it out.
  static Vec2 placedAt(const Component& text, const Vec2& screen) {
    const RectTransform& place = *text.object().component<RectTransform>();
    const ScreenRect rect = place.screenRect(screen);
    return rect.min + place.pivot * rect.size;
  }
  /// Frames until `seconds` of game time have passed (bullet time slows it).
  void runGameSeconds(float seconds) {
    const double until = engine.time().time + seconds;
    while (engine.time().time < until) {
      engine.frame();
    }
  }
  static std::vector<std::string> playing(const AudioSource& source) {
    std::vector<std::string> names;
    for (const AudioVoice& voice : source.oneShots()) {
      names.push_back(voice.clip->name);
    }
    return names;
  }

  NPCSpawner* north = nullptr;
  NPCSpawner* east = nullptr;
};

TEST_F(WaveManagerTest, TheWavesRunOneTwoOneTwoEachEndingWhenAllItsCharactersDied) {
  WaveManager& waves = twoPlans();
  // Both plans add up to three, 2 + 1 and 1 + 2, so the wave number is what tells them apart.
  const int sizes[] = {3, 3, 3, 3};
  const int expectedWave[] = {1, 2, 1, 2};
  engine.frame();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(waves.waveNumber, expectedWave[i]);
    EXPECT_EQ(waves.NpcsToSpawn, sizes[i]);
    // All but one die: the wave goes on, whatever the time.
    killWave(sizes[i] - 1);
    engine.runFrames(120);
    EXPECT_EQ(waves.waveNumber, expectedWave[i]);
    EXPECT_EQ(waves.killedNpcs, sizes[i] - 1);
    // The last death alone must start the next wave. After the second plan the number goes back to
    // 1, which the check after the loop confirms once more.
    killWave(1);
  }
  EXPECT_EQ(waves.waveNumber, 1);
}

TEST_F(WaveManagerTest, TheWaveEndSoundAndBulletTimeComeFromTheSecondWaveOn) {
  WaveManager& waves = twoPlans();
  engine.frame();
  FPSPlayer& player = vitals();
  AudioSource& sound = *waves.asource;
  EXPECT_FALSE(player.bulletTimeActive);
  EXPECT_EQ(playing(sound), std::vector<std::string>{});
  // 150 frames are 2.5 s, past the 2 s warm-up.
  engine.runFrames(150);  // the countdown runs out: the start sound
  EXPECT_EQ(playing(sound), std::vector<std::string>{"wave_start"});
  killWave(3);
  EXPECT_EQ(waves.waveNumber, 2);
  EXPECT_TRUE(player.bulletTimeActive);
  EXPECT_TRUE(waves.fxPlayed2);
  // Only the newest voice is checked, as the 2 s start sound may still be playing beside it.
  EXPECT_EQ(playing(sound).back(), "wave_end");
  // The bullet time lasts a second of game time.
  runGameSeconds(0.8f);
  EXPECT_TRUE(player.bulletTimeActive);
  runGameSeconds(0.4f);
  EXPECT_FALSE(player.bulletTimeActive);
}

TEST_F(WaveManagerTest, SpawnPointsStayPausedUntilTheCountdownReachesZero) {
  WaveManager& waves = twoPlans();
  engine.frame();
  EXPECT_TRUE(north->pauseSpawning);
  EXPECT_FALSE(north->unlimitedSpawning);
  EXPECT_EQ(north->NpcsToSpawn, 2);
  EXPECT_EQ(east->NpcsToSpawn, 1);
  EXPECT_EQ(north->maxActiveNpcs, 2);
  EXPECT_FLOAT_EQ(north->spawnDelay, 0.5f);
  // The loop stops just short of zero so that it never judges the frame in which the points are
  // released. The six frames after it carry the countdown across.
  while (waves.countDown > 0.05f) {
    engine.frame();
    ASSERT_TRUE(north->pauseSpawning && east->pauseSpawning) << waves.countDown;
    ASSERT_EQ(alive(), 0);
  }
  engine.runFrames(6);
  EXPECT_FALSE(north->pauseSpawning);
  EXPECT_FALSE(east->pauseSpawning);
  EXPECT_GT(alive(), 0);

  // Between waves: "WAVE COMPLETE" for 3 s before the next countdown runs.
  killWave(3);
  // The countdown must stand still at this value for the 3 s pause: unchanged after 2.8 s, and
  // running again after 3.3 s.
  const float left = waves.countDown;
  runGameSeconds(2.8f);
  EXPECT_FLOAT_EQ(waves.countDown, left);
  EXPECT_TRUE(waves.WarmupText->waveComplete);
  runGameSeconds(0.5f);
  EXPECT_LT(waves.countDown, left);
  EXPECT_FALSE(waves.WarmupText->waveComplete);
  EXPECT_TRUE(north->pauseSpawning);
}

TEST_F(WaveManagerTest, TheTextsShowTheWaveTheEnemiesLeftAndTheCountdownOnScreen) {
  WaveManager& waves = twoPlans();
  engine.runFrames(2);
  const Vec2 screen = engine.service<UiService>()->screenSize();
  ASSERT_EQ(waves.WaveText2.size(), 2u);
  ASSERT_EQ(waves.WarmupText2.size(), 2u);
  Text& wave = *waves.WaveText->guiTextComponent;
  Text& warmup = *waves.WarmupText->guiTextComponent;
  EXPECT_EQ(wave.text, "Wave 1 - Remaining : 3");
  // The second entry must show the same words as the main text, so both have to be updated
  // together.
  EXPECT_EQ(waves.WaveText2[1]->guiTextComponent->text, "Wave 1 - Remaining : 3");
  EXPECT_EQ(wave.fontSize, std::lround(screen.y * 0.032f));
  const Vec2 at = placedAt(*waves.WaveText, screen);
  EXPECT_NEAR(at.x, screen.x * 0.95f, 1e-3f);
  EXPECT_NEAR(at.y, screen.y * 0.075f, 1e-3f);
  // Two frames have already been taken off the 2 s warm-up, and the rest still rounds to 2.
  EXPECT_EQ(warmup.text, "Warmup Time : 2");
  const Vec2 up = placedAt(*waves.WarmupText, screen);
  EXPECT_NEAR(up.x, screen.x * 0.65f, 1e-3f);
  EXPECT_NEAR(up.y, screen.y * 0.96f, 1e-3f);

  // With the two frames before, this makes 132 frames or 2.2 s, just past the end of the warm-up.
  engine.runFrames(130);
  EXPECT_EQ(warmup.text, "INCOMING WAVE");
  EXPECT_EQ(warmup.fontSize, std::lround(screen.y * 0.032f * 1.5f));
  killWave(1);
  engine.runFrames(2);
  EXPECT_EQ(wave.text, "Wave 1 - Remaining : 2");
  // After "INCOMING WAVE" the text fades out and slides away.
  engine.runFrames(240);
  EXPECT_LE(warmup.color.a, 0);
  EXPECT_LT(waves.WarmupText->verticalOffset, 0.96f);
  // One raider of wave 1 is already dead, so these two complete its three and bring on wave 2.
  killWave(2);
  engine.runFrames(2);
  EXPECT_EQ(wave.text, "Wave 2 - Remaining : 3");
  EXPECT_EQ(warmup.text, "WAVE COMPLETE");
  // The same text has faded and slid away during the last wave, so its colour and offset must be
  // put back for it to be seen again.
  EXPECT_EQ(warmup.color.a, 1);
  EXPECT_NEAR(waves.WarmupText->verticalOffset, 0.96f, 1e-6f);
}

TEST_F(WaveManagerTest, TheCountdownIsShownRoundedHalvesToEven) {
  const struct {
    float seconds;
    // A half goes to the even neighbour: 2.5 shows 2, 3.5 shows 4 and 0.5 shows 0. The other
    // values round to the nearest whole number as usual.
    const char* shown;
  } cases[] = {{2.5f, "Warmup Time : 2"},
               {3.5f, "Warmup Time : 4"},
               {2.49f, "Warmup Time : 2"},
               {0.5f, "Warmup Time : 0"},
               {29.6f, "Warmup Time : 30"}};
  // The display is spawned without a sequencer, so nothing but this test sets the number it shows.
  SceneObject* display = engine.spawn(*engine.templates().get("WarmupText"));
  WarmupText& text = *display->componentInChildren<WarmupText>();
  for (const auto& c : cases) {
    text.warmupGui = c.seconds;
    engine.frame();
    EXPECT_EQ(text.guiTextComponent->text, c.shown) << c.seconds;
  }
}

TEST_F(WaveManagerTest, WithoutWavePlansTheSequencerSaysSoOnceAndStartsNothing) {
  LogCapture log;
  WaveManager& waves = sequencer({});
  // Sixty frames give a message repeated on each frame every chance to show up in the count.
  engine.runFrames(60);
  EXPECT_EQ(log.count("WaveManager on /Waves: no wave plans"), 1);
  EXPECT_EQ(waves.waveNumber, 0);
  EXPECT_FALSE(waves.waveGuiObjInstance);
}

TEST_F(WaveManagerTest, APlanWithoutATemplateForAPointLeavesItOutOfTheWave) {
  MultiDimensionalInt broken = plan(2, 1);
  // Only the east entry loses its template; its count of 1 stays in the plan.
  broken.NpcTypes[1] = nullptr;
  LogCapture log;
  WaveManager& waves = sequencer({broken});
  engine.frame();
  // The total is 2 and not 3, so the wave doesn't wait for a death that can't happen.
  EXPECT_EQ(waves.NpcsToSpawn, 2);
  EXPECT_EQ(log.count("names no character template for spawn point 1 (/East)"), 1);
  engine.runFrames(150);
  // The two raiders from the north point are enough to finish the wave.
  killWave(2);
  EXPECT_EQ(waves.killedNpcs, 0);  // a new wave began: the table wrapped round to its plan
  EXPECT_EQ(waves.waveNumber, 1);
}

}  // namespace
}  // namespace rl::test
