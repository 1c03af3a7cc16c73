/*
 * Checks the timing and state of AudioSource against clips of chosen length, in frames of 0.1 s.
 * Two clocks matter: a source counts its own play position in real time scaled by pitch, while the
 * Audio service keeps the clock that decides when scheduled plays begin. The tests start a source,
 * run frames and compare its position, then do the same across pauses, stops, one-shots, listener
 * settings and the enabling, disabling and destruction of sources. Lengths such as 0.45 s fall
 * between two frames, so rounding cannot shift the frame in which a clip ends.
 */
#include <gtest/gtest.h>

#include "platform/PlatformModules.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

namespace rl {
namespace {

constexpr float kFrame = 0.1f;

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() { installAudio(engine, PlatformOptions{}); }

  Audio& audio() { return *engine.service<Audio>(); }

  AudioClipPtr clip(const std::string& name, float length) {
    // The sample list is empty because the stated length is all these tests need.
    return audio().clips().add(AudioClip{name, length, 44100, 1, {}});
  }

  AudioSource& source(const AudioClipPtr& c, float pitch = 1, bool loop = false) {
    SceneObject& o = engine.createObject("Speaker");
    // The object is active, so the source wakes here, before it has a clip, and does not start by
    // itself. Tests call Play when they want sound.
    auto& s = o.addComponent<AudioSource>();
    s.clip = c;
    s.pitch = pitch;
    s.loop = loop;
    return s;
  }

  Engine engine{EngineConfig{RIDGELINE_TEST_DATA, 7}};
};

TEST_F(AudioSourceTest, ClipEndsAfterItsLengthOverPitchUnlessItLoops) {
  struct Case {
    const char* what;
    float pitch;
    bool loop;
    int framesStillPlaying;
    int framesEnded;  // 0: never ends
  };
  // A 0.45 s clip, frames of 0.1 s of real time.
  const Case cases[] = {
      {"normal pitch", 1, false, 4, 5},
      {"double pitch is twice as short", 2, false, 2, 3},
      {"half pitch is twice as long", 0.5f, false, 8, 10},
      {"zero pitch holds the sound", 0, false, 50, 0},
      {"a loop goes on", 1, true, 50, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioSource& s = source(clip("shot", 0.45f), c.pitch, c.loop);
    s.Play();
    engine.runFrames(c.framesStillPlaying, kFrame);
    EXPECT_TRUE(s.isPlaying());
    // Rows that never end stop after the check above, with 5 s already played.
    if (c.framesEnded > 0) {
      engine.runFrames(c.framesEnded - c.framesStillPlaying, kFrame);
      EXPECT_FALSE(s.isPlaying());
      EXPECT_EQ(s.time(), 0) << "an ended clip rewinds";
    }
  }
}

TEST_F(AudioSourceTest, LoopWrapsThePlayPosition) {
  AudioSource& s = source(clip("wind", 0.45f), 1, true);
  s.Play();
  engine.runFrames(5, kFrame);
  // 0.5 s played, less one pass of 0.45 s.
  EXPECT_NEAR(s.time(), 0.05f, 1e-4);
}

TEST_F(AudioSourceTest, PlayStartsCountingInTheNextFrame) {
  // Played from inside a frame's updates, the clip does not lose that frame.
  AudioSource& s = source(clip("shot", 1));
  // Lets a frame pass first, so its 0.1 s would show up in the position if Play counted it.
  engine.frame(kFrame);
  s.Play();
  EXPECT_EQ(s.time(), 0);
  engine.frame(kFrame);
  EXPECT_NEAR(s.time(), 0.1f, 1e-5);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnPauseGoesOn) {
  AudioSource& s = source(clip("shot", 1));
  s.Play();
  engine.runFrames(3, kFrame);
  s.Pause();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(s.isPaused());
  // Half a second passes while paused, and the position must stay at the 0.3 s reached before.
  engine.runFrames(5, kFrame);
  EXPECT_NEAR(s.time(), 0.3f, 1e-5);
  s.UnPause();
  EXPECT_TRUE(s.isPlaying());
  engine.frame(kFrame);
  EXPECT_NEAR(s.time(), 0.4f, 1e-5);
}

TEST_F(AudioSourceTest, StopEndsEverythingAndRewinds) {
  AudioSource& s = source(clip("shot", 1));
  s.Play();
  s.PlayOneShot(clip("click", 1));
  // Both clips last 1 s, so at 0.3 s neither can have ended without Stop.
  engine.runFrames(3, kFrame);
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.time(), 0);
  EXPECT_TRUE(s.oneShots().empty());
}

TEST_F(AudioSourceTest, ScheduledPlayStartsWhenTheAudioClockReachesItsTime) {
  // Moves the audio clock off zero, so a start time wrongly taken as relative would be noticed.
  engine.runFrames(2, kFrame);
  AudioSource& s = source(clip("shot", 1));
  const double start = audio().dspTime() + 0.25;
  s.PlayScheduled(start);
  // The clock goes from 0.2 to 0.4, still short of the start at 0.45. The next frame takes it to
  // 0.5, which is 0.05 past the start.
  engine.runFrames(2, kFrame);
  EXPECT_TRUE(s.isScheduled());
  EXPECT_TRUE(s.isPlaying()) << "a scheduled source counts as playing";
  EXPECT_EQ(s.mainVoice(), nullptr) << "nothing sounds before its time";
  EXPECT_EQ(s.time(), 0);
  engine.frame(kFrame);
  EXPECT_FALSE(s.isScheduled());
  // The position is measured from the scheduled time, not from the frame.
  EXPECT_NEAR(s.time(), audio().dspTime() - start, 1e-5);
  EXPECT_NEAR(s.time(), 0.05, 1e-4);
}

TEST_F(AudioSourceTest, StalledClockStandsStillAndHoldsScheduledPlays) {
  AudioSource& playing = source(clip("wind", 5));
  AudioSource& scheduled = source(clip("shot", 1));
  playing.Play();
  engine.runFrames(2, kFrame);
  const double before = audio().dspTime();
  EXPECT_NEAR(before, 0.2, 1e-6);
  // Due at 0.3 on the audio clock, which the stall below holds at 0.2.
  scheduled.PlayScheduled(before + 0.1);

  audio().setStalled(true);
  engine.runFrames(5, kFrame);
  EXPECT_EQ(audio().dspTime(), before);
  EXPECT_TRUE(scheduled.isScheduled());
  // 0.2 s from before the stall and 0.5 s during it.
  EXPECT_NEAR(playing.time(), 0.7f, 1e-5) << "sources keep their own positions";

  audio().setStalled(false);
  // The clock goes on from where it stood and does not catch up, reaching 0.4 and so passing the
  // start at 0.3.
  engine.runFrames(2, kFrame);
  EXPECT_NEAR(audio().dspTime(), before + 0.2, 1e-6);
  EXPECT_FALSE(scheduled.isScheduled());
}

TEST_F(AudioSourceTest, OneShotsPlayOnTopAndEndOnTheirOwn) {
  AudioSource& s = source(clip("wind", 10), 1, true);
  s.volume = 0.5f;
  s.Play();
  s.PlayOneShot(clip("shot", 0.25f), 0.8f);
  s.PlayOneShot(clip("long", 0.45f));
  ASSERT_EQ(s.oneShots().size(), 2u);
  // The scale is kept apart from the source's own volume of 0.5 and is not multiplied into it
  // here.
  EXPECT_FLOAT_EQ(s.oneShots()[0].volumeScale, 0.8f);
  // 0.3 s ends the 0.25 s shot but not the 0.45 s one, which moves up to the front of the list.
  engine.runFrames(3, kFrame);
  ASSERT_EQ(s.oneShots().size(), 1u);
  EXPECT_EQ(s.oneShots()[0].clip->name, "long");
  engine.runFrames(2, kFrame);
  EXPECT_TRUE(s.oneShots().empty());
  EXPECT_TRUE(s.isPlaying()) << "the own clip still loops";
}

TEST_F(AudioSourceTest, OneShotAloneMakesTheSourcePlayUntilItEnds) {
  // No clip of its own, so only the one-shot can make it count as playing.
  AudioSource& s = source(nullptr);
  s.PlayOneShot(clip("shot", 0.25f));
  EXPECT_TRUE(s.isPlaying());
  engine.runFrames(3, kFrame);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, SoundRunsOnRealTimeWhateverTheTimeScale) {
  // Slowed sound is the game's choice (pitch); a stopped game clock does not hold it.
  AudioSource& s = source(clip("shot", 1));
  s.Play();
  engine.time().timeScale = 0;
  engine.runFrames(3, kFrame);
  EXPECT_NEAR(s.time(), 0.3f, 1e-5);
}

TEST_F(AudioSourceTest, ListenerPauseHoldsEverySourceAndVolumeIsClamped) {
  AudioSource& s = source(clip("shot", 1));
  s.Play();
  // The pause and the volume are set for one engine and reach its sources from there.
  AudioListener::setPause(engine, true);
  engine.runFrames(3, kFrame);
  EXPECT_EQ(s.time(), 0);
  AudioListener::setPause(engine, false);
  engine.frame(kFrame);
  EXPECT_NEAR(s.time(), 0.1f, 1e-5);

  s.volume = 0.5f;
  AudioListener::setVolume(engine, 2);
  EXPECT_EQ(AudioListener::volume(engine), 1);
  AudioListener::setVolume(engine, 0.5f);
  // Source volume times listener volume, 0.5 * 0.5. Mute brings the result to 0 without changing
  // either.
  EXPECT_FLOAT_EQ(s.effectiveVolume(), 0.25f);
  s.mute = true;
  EXPECT_EQ(s.effectiveVolume(), 0);
}

TEST_F(AudioSourceTest, InactiveSourceStaysSilentAndDeactivationStopsIt) {
  AudioSource& s = source(clip("shot", 1));
  s.setEnabled(false);
  // Ignored while disabled, and not remembered: the source needs a new Play after it is enabled.
  s.Play();
  EXPECT_FALSE(s.isPlaying());
  s.setEnabled(true);
  s.Play();
  engine.frame(kFrame);
  s.object().setActive(false);
  EXPECT_FALSE(s.isPlaying());
  // The service lists only sources that are in use, so deactivating the object must take this one
  // out.
  EXPECT_TRUE(audio().sources().empty());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheClipEachTimeTheObjectComesOn) {
  SceneObject& holder = engine.createObject("Holder");
  // Under an inactive parent the new source does not wake yet, which leaves time to give it a clip
  // before play on awake takes effect.
  holder.setActive(false);
  SceneObject& o = engine.createObject("Ambience", &holder);
  auto& s = o.addComponent<AudioSource>();
  s.clip = clip("wind", 5);
  holder.setActive(true);
  EXPECT_TRUE(s.isPlaying());
  engine.runFrames(3, kFrame);
  holder.setActive(false);
  // Starts the clip over from 0 and does not resume at the 0.3 s played before.
  holder.setActive(true);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(s.time(), 0);
}

TEST_F(AudioSourceTest, DestroyedSourceLeavesTheService) {
  AudioSource& s = source(clip("shot", 1));
  s.Play();
  engine.destroy(s.object());
  EXPECT_TRUE(audio().sources().empty());
  // The source is freed by now, so these frames would touch dead memory if the service still held
  // it.
  engine.runFrames(2, kFrame);
}

}  // namespace
}  // namespace rl
