/*
 * Plays engine sounds through a SoundPlayer into a WAV file and judges the result by measured
 * loudness, tone crossings, voice counts and log lines. The fixture points OpenAL at the wave
 * writer before a player can open, then builds an engine with a listener. Tests of what is heard
 * hand a list of phases to render, which runs the engine in real time, closes the player, reads
 * the file back and returns one measurement per phase. Tests of voices and lost devices drive the
 * player themselves with fixed time steps. The output path is shared, so a test that replaces the
 * file has to put it right again.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "frontend/audio/SoundPlayer.h"
#include "platform/PlatformModules.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace rl {
namespace {

namespace fs = std::filesystem;

/// OpenAL Soft's wave writer as the sound device: what the player mixes lands in a WAV file
/// (stereo, 32-bit float, written in real time). OpenAL reads its configuration once per
/// process, so every test here shares one file, named after the process so parallel test
/// runs keep apart.
struct WaveOutput {
  static const fs::path& folder() {
    static const fs::path f =
        fs::temp_directory_path() / ("ridgeline-sound-" + std::to_string(getpid()));
    return f;
  }
  static fs::path file() { return folder() / "out.wav"; }

  static void install() {
    // The initialiser of a static local runs once per process, so every fixture can call install
    // and only the first call writes the configuration.
    static const bool done = [] {
      fs::create_directories(folder());
      const fs::path conf = folder() / "alsoft.conf";
      std::ofstream(conf) << "[general]\ndrivers = wave\nchannels = stereo\n"
                             "sample-type = float32\nfrequency = 44100\nhrtf = false\n"
                             "[wave]\nfile = "
                          << file().string() << "\n";
      // Both variables have to be set before OpenAL first reads its configuration; setting them
      // after a device was opened would leave the tests on the machine's real output.
      setenv("ALSOFT_CONF", conf.c_str(), 1);
      setenv("ALSOFT_DRIVERS", "wave", 1);
      // The folder's static path was built before this handler is registered, so it is destroyed
      // after the handler has run and is still valid inside it.
      std::atexit([] {
        // The overload with an error code does not report failures by throwing; an exception
        // leaving an exit handler would end the process through std::terminate.
        std::error_code ignored;
        fs::remove_all(folder(), ignored);
      });
      return true;
    }();
    (void)done;
  }
};

/// The written file: interleaved left and right samples.
struct Wave {
  int frequency = 0;
  std::vector<float> left;
  std::vector<float> right;

  // Walks the file chunk by chunk and splits the sample data into two channels. A missing or empty
  // file gives no samples and frequency 0.
  static Wave read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Wave w;
    // The first chunk starts after the 12-byte RIFF header: the tag, the size and the WAVE tag,
    // four bytes each.
    size_t at = 12;
    int channels = 0;
    while (at + 8 <= bytes.size()) {
      const std::string id = bytes.substr(at, 4);
      uint32_t size = 0;
      std::memcpy(&size, bytes.data() + at + 4, 4);
      at += 8;
      if (id == "fmt ") {
        uint16_t ch = 0;
        uint32_t rate = 0;
        // In a format chunk the channel count is at byte 2 and the sample rate at byte 4. The
        // fields are copied out because the string's bytes need not be aligned for them.
        std::memcpy(&ch, bytes.data() + at + 2, 2);
        std::memcpy(&rate, bytes.data() + at + 4, 4);
        channels = ch;
        w.frequency = static_cast<int>(rate);
      } else if (id == "data") {
        // The writer settles the size when the device closes; trust the file's end.
        const size_t end = bytes.size();
        // One step is one sample per channel, 8 bytes in stereo, and an incomplete last step is
        // dropped. The step comes from the format chunk, which must therefore precede the data,
        // and reading the right sample needs at least two channels.
        for (size_t i = at; i + 4 * static_cast<size_t>(channels) <= end; i += 4 * channels) {
          float l = 0, r = 0;
          std::memcpy(&l, bytes.data() + i, 4);
          std::memcpy(&r, bytes.data() + i + 4, 4);
          w.left.push_back(l);
          w.right.push_back(r);
        }
        break;
      }
      at += size;
    }
    return w;
  }
};

/// Loudness of part of one channel.
double rms(const std::vector<float>& s, size_t from, size_t to) {
  // Root mean square, so a sine of amplitude 0.5 gives about 0.354 whatever its pitch. An empty
  // range gives 0 instead of dividing by zero.
  double sum = 0;
  for (size_t i = from; i < to; ++i) {
    sum += static_cast<double>(s[i]) * s[i];
  }
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

/// Sign changes per second: twice the frequency of a pure tone.
double crossingsPerSecond(const std::vector<float>& s, size_t from, size_t to, int frequency) {
  // Zero counts as positive, so pure silence has no crossings. The range must not be empty, as its
  // length is the divisor.
  int crossings = 0;
  for (size_t i = from + 1; i < to; ++i) {
    if ((s[i - 1] < 0) != (s[i] < 0)) {
      ++crossings;
    }
  }
  return crossings * static_cast<double>(frequency) / static_cast<double>(to - from);
}

/// One stretch of a render: what changes at its start, and how the window loop calls the
/// player during it.
struct Phase {
  // May be empty, for a phase that differs only in its flags; render then changes nothing at its
  // start.
  std::function<void()> begin;
  // Must exceed 0.24 s, because render cuts 0.12 s from each end; the default leaves 0.26 s to
  // measure.
  float seconds = 0.5f;
  bool paused = false;
  bool focusMuted = false;
};

/// What a phase sounded like, leaving out its edges (the mixer's own latency).
struct Heard {
  double left = 0;
  double right = 0;
  // Averages the power of the two channels: equal channels give their own loudness, and a sound on
  // one side only gives that side's divided by the square root of 2.
  double both() const { return std::sqrt((left * left + right * right) / 2); }
  double crossings = 0;  // of the left channel, per second
};

class SoundPlayerTest : public ::testing::Test {
 protected:
  SoundPlayerTest() {
    // Comes first, since OpenAL's configuration must be in place before a test opens a player.
    WaveOutput::install();
    installAudio(engine, PlatformOptions{});
    SceneObject& ears = engine.createObject("Ears");
    ears.addComponent<AudioListener>();
    listener = &ears.transform();
  }

  /// A looping sine clip, as steady as sound gets.
  AudioClipPtr tone(float hz) {
    // One second of samples, so a whole number of hertz fits whole cycles into the clip and the
    // loop joins without a click.
    AudioClip clip{"tone", 1.0f, 44100, 1, {}};
    for (int i = 0; i < 44100; ++i) {
      clip.samples.push_back(
          0.5f * std::sin(2 * std::numbers::pi_v<float> * hz * static_cast<float>(i) / 44100));
    }
    return engine.service<Audio>()->clips().add(std::move(clip));
  }

  // Leaves Play to the caller, who can first set the mix group, position or fall-off. The source
  // lives on its own object, so destroying that object removes just this sound.
  AudioSource& speaker(const AudioClipPtr& clip, bool loop = true) {
    SceneObject& o = engine.createObject("Speaker");
    auto& s = o.addComponent<AudioSource>();
    s.clip = clip;
    s.loop = loop;
    return s;
  }

  /// Plays the phases through the wave writer in real time and says what each sounded
  /// like. The file ends when the device closes, so each phase is found counting back
  /// from the end.
  std::vector<Heard> render(const std::vector<Phase>& phases) {
    SoundPlayer player;
    // A fatal ASSERT returns without a value and so cannot be used in a function that returns a
    // vector.
    EXPECT_TRUE(player.open(RIDGELINE_DATA_ROOT));
    using Clock = std::chrono::steady_clock;
    // Carried across phases, so the engine's time keeps up with the wall clock even when a phase's
    // start takes a while.
    Clock::time_point last = Clock::now();
    for (const Phase& phase : phases) {
      if (phase.begin) {
        phase.begin();
      }
      const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                       std::chrono::duration<float>(phase.seconds));
      while (Clock::now() < end) {
        const Clock::time_point now = Clock::now();
        engine.frame(std::chrono::duration<float>(now - last).count());
        last = now;
        player.update(engine, phase.paused, phase.focusMuted);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    // Closing completes the file, so it has to happen before the file is read.
    player.close();
    const Wave wave = Wave::read(WaveOutput::file());
    std::vector<Heard> heard(phases.size());
    size_t end = wave.left.size();
    constexpr float kEdge = 0.12f;
    // Counting back keeps whatever the device wrote while starting up out of the phases. With
    // 70000 samples at 44100 Hz and a last phase of 0.5 s, that phase is 47950 to 70000, measured
    // from 53242 to 64708, and the phase before it ends at 47950.
    for (size_t p = phases.size(); p-- > 0;) {
      const auto length = static_cast<size_t>(phases[p].seconds * wave.frequency);
      const auto edge = static_cast<size_t>(kEdge * wave.frequency);
      const size_t begin = end >= length ? end - length : 0;
      heard[p].left = rms(wave.left, begin + edge, end - edge);
      heard[p].right = rms(wave.right, begin + edge, end - edge);
      heard[p].crossings = crossingsPerSecond(wave.left, begin + edge, end - edge, wave.frequency);
      end = begin;
    }
    return heard;
  }

  Engine engine{EngineConfig{RIDGELINE_DATA_ROOT, 7}};
  Transform* listener = nullptr;
};

constexpr double kAudible = 0.01;  // -40 dB
// This is -100 dB: it allows for rounding noise but not for a sound that is merely turned down.
constexpr double kSilent = 1e-5;

TEST_F(SoundPlayerTest, ASynthesisedClipIsHeardAndEveryKindOfPauseSilencesIt) {
  // The case table is built before any source exists. Its lambdas hold this pointer by reference
  // and follow it only when a phase begins, by which time the loop has set it.
  AudioSource* source = nullptr;
  struct Case {
    const char* what;
    // Edits a phase instead of being its start, because some cases act on the engine while others
    // only set a flag for the player's update.
    std::function<void(Phase&)> quiet;
    // Null where the silence came from a flag of the quiet phase alone: the next phase has the
    // flag off by default.
    std::function<void()> undo;
  };
  const Case cases[] = {
      {"the listener's pause",
       [&](Phase& p) { p.begin = [&] { AudioListener::setPause(engine, true); }; },
       [&] { AudioListener::setPause(engine, false); }},
      {"master volume 0", [&](Phase& p) { p.begin = [&] { AudioListener::setVolume(engine, 0); }; },
       [&] { AudioListener::setVolume(engine, 1); }},
      {"the source paused", [&](Phase& p) { p.begin = [&] { source->Pause(); }; },
       [&] { source->UnPause(); }},
      {"the window paused", [](Phase& p) { p.paused = true; }, nullptr},
      {"muted for lost focus", [](Phase& p) { p.focusMuted = true; }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioSource& music = speaker(engine.service<Audio>()->clip("mission_music"));
    source = &music;
    Phase playing{[&] { music.Play(); }};
    Phase quiet;
    c.quiet(quiet);
    Phase again{c.undo};
    const std::vector<Heard> heard = render({playing, quiet, again});
    EXPECT_GT(heard[0].both(), kAudible);
    EXPECT_LT(heard[1].both(), kSilent);
    EXPECT_GT(heard[2].both(), kAudible) << "and it comes back";
    // The cases share one engine, so music left playing would be heard in the next case's quiet
    // phase.
    engine.destroy(music.object());
  }
}

TEST_F(SoundPlayerTest, ThePlayersVolumesScaleTheirOwnGroupAndTheMasterScalesEverything) {
  struct Case {
    const char* what;
    AudioMixGroup group;
    // Given as master, music, effects.
    SoundMix mix;
    double share;  // of the loudness at full volumes
  };
  const Case cases[] = {
      {"music at a quarter", AudioMixGroup::Music, {1, 0.25f, 1}, 0.25},
      {"the effects volume leaves music alone", AudioMixGroup::Music, {1, 1, 0.25f}, 1},
      {"effects at a quarter", AudioMixGroup::Effects, {1, 1, 0.25f}, 0.25},
      {"the music volume leaves effects alone", AudioMixGroup::Effects, {1, 0.25f, 1}, 1},
      {"master at a half, on effects", AudioMixGroup::Effects, {0.5f, 1, 1}, 0.5},
      {"master at a half, on music", AudioMixGroup::Music, {0.5f, 1, 1}, 0.5},
  };
  Audio& audio = *engine.service<Audio>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioSource& s = speaker(tone(440));
    s.mixGroup = c.group;
    // The first phase plays at the default mix, which also clears the previous case's mix, and is
    // the reference for the second.
    const std::vector<Heard> heard = render({
        {[&] {
          audio.setMix({});
          s.Play();
        }},
        {[&] { audio.setMix(c.mix); }},
    });
    ASSERT_GT(heard[0].both(), kAudible);
    // The tolerance is 5 % of the expected share, so a quarter may measure 0.2375 to 0.2625. The
    // ASSERT above keeps the divisor away from zero.
    EXPECT_NEAR(heard[1].both() / heard[0].both(), c.share, 0.05 * c.share);
    engine.destroy(s.object());
  }
  audio.setMix({});
}

TEST_F(SoundPlayerTest, PositionalSoundsFallOffWithDistanceAndComeFromTheirSide) {
  AudioSource& s = speaker(tone(440));
  s.spatialBlend = 1;
  s.minDistance = 1;
  s.maxDistance = 50;
  auto at = [&](Vec3 where, AudioRolloffMode mode, float blend = 1) {
    // The position, mode and blend are captured by value because they are parameters, gone by the
    // time render calls the returned function.
    return [&s, where, mode, blend] {
      s.transform().setPosition(where);
      s.rolloffMode = mode;
      s.spatialBlend = blend;
    };
  };
  const auto log = AudioRolloffMode::Logarithmic;
  const std::vector<Heard> heard = render({
      {[&] {
        s.Play();
        // Called on the spot, since this phase starts the sound as well as placing it. Half a unit
        // away is inside the minimum distance.
        at({0, 0, 0.5f}, log)();
      }},
      {at({0, 0, 5000}, log)},
      {at({0, 0, 5000}, AudioRolloffMode::Linear)},
      {at({0, 0, 5000}, log, 0)},
      {at({3, 0, 0}, log)},
      {[&] {
        // Phases build on each other: the source stays at x = 3 from the phase before, and only
        // the listener turns.
        listener->setRotation(quatFromEuler({0, 180, 0}));
      }},
  });
  const double near = heard[0].both();
  EXPECT_GT(near, kAudible);
  // Inverse fall-off from a minimum of 1 still leaves 1/50 at a distance of 50, so this asks for
  // less than a twentieth and not for silence.
  EXPECT_LT(heard[1].both(), near / 20) << "inverse fall-off, far beyond its maximum";
  EXPECT_LT(heard[2].both(), kSilent) << "linear fall-off reaches silence at its maximum";
  EXPECT_NEAR(heard[3].both(), near, near * 0.1) << "a flat sound ignores distance";
  EXPECT_GT(heard[4].right, 2 * heard[4].left) << "a source to the right is heard on the right";
  EXPECT_GT(heard[5].left, 2 * heard[5].right) << "and on the left once the listener turns round";
}

TEST_F(SoundPlayerTest, BulletTimeLowersThePitch) {
  AudioSource& s = speaker(tone(440));
  const std::vector<Heard> heard = render({
      {[&] { s.Play(); }},
      {[&] { s.pitch = 0.5f; }},
      {[&] { s.pitch = 0; }},
  });
  // A tone crosses zero twice per cycle, so 440 Hz gives 880 and half the pitch gives 440. Over
  // the 0.26 s measured, one crossing more or less shifts the result by about 4.
  EXPECT_NEAR(heard[0].crossings, 880, 40);
  EXPECT_NEAR(heard[1].crossings, 440, 25);
  EXPECT_LT(heard[2].both(), kSilent) << "pitch 0 holds the sound still";
}

TEST_F(SoundPlayerTest, ASeekInTheEngineIsHeard) {
  // Two seconds of silence, then two of tone: only a seek past the silence is heard.
  AudioClip clip{"late_tone", 4.0f, 44100, 1, std::vector<float>(4 * 44100, 0.0f)};
  for (size_t i = 2 * 44100; i < clip.samples.size(); ++i) {
    clip.samples[i] =
        0.5f * std::sin(2 * std::numbers::pi_v<float> * 440 * static_cast<float>(i) / 44100);
  }
  AudioSource& s = speaker(engine.service<Audio>()->clips().add(std::move(clip)), false);
  // Both phases together last 1.2 s, so without the seek the playback would still be inside the
  // silent first two seconds.
  const std::vector<Heard> heard = render({
      {[&] { s.Play(); }, 0.6f},
      {[&] { s.setTime(2.0f); }, 0.6f},
  });
  EXPECT_LT(heard[0].both(), kSilent);
  EXPECT_GT(heard[1].both(), kAudible);
}

TEST_F(SoundPlayerTest, AClipWithoutASoundIsNamedOnceAndPlaysSilent) {
  AudioClipPtr nothing =
      engine.service<Audio>()->clips().add(AudioClip{"no_such_sound", 2.0f, 44100, 1, {}});
  AudioSource& s = speaker(nothing);
  // Has to exist before render, because the line is expected while the phases play.
  LogCapture log;
  const std::vector<Heard> heard = render({
      {[&] { s.Play(); }},
      {[&] {
        s.Play();
        s.PlayOneShot(nothing);
      }},
  });
  EXPECT_LT(heard[1].both(), kSilent);
  EXPECT_EQ(log.count("no_such_sound"), 1) << "one line naming it";
}

TEST_F(SoundPlayerTest, EachSoundAndOneShotIsAVoiceUntilItEnds) {
  SoundPlayer player;
  ASSERT_TRUE(player.open(RIDGELINE_DATA_ROOT));
  AudioClipPtr shot = engine.service<Audio>()->clip("shot_pistol");
  AudioSource& gun = speaker(engine.service<Audio>()->clip("dry_fire"), false);
  // Steps engine time without waiting, so the counts below hold only if voices end by the engine's
  // clock.
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      engine.frame(0.1f);
      player.update(engine);
    }
  };
  gun.Play();
  gun.PlayOneShot(shot);
  gun.PlayOneShot(shot);
  frames(1);
  EXPECT_EQ(player.voiceCount(), 3u) << "its own clip and two one-shots of one clip";
  frames(2);
  EXPECT_EQ(player.voiceCount(), 2u) << "the 0.15 s dry click has ended, the 0.5 s shots not";
  // Starts at 0.3 s. After the next frame, at 0.4 s, the first two shots still sound, which makes
  // three.
  gun.PlayOneShot(shot);
  frames(1);
  EXPECT_EQ(player.voiceCount(), 3u);
  // The last shot has played only 0.2 s of its 0.5 s at the next count, so its voice is gone
  // because of the destruction and not because it ended.
  engine.destroy(gun.object());
  frames(1);
  EXPECT_EQ(player.voiceCount(), 0u) << "a destroyed source falls silent";
}

TEST_F(SoundPlayerTest, WithoutADeviceTheGameRunsSilent) {
  SoundPlayer player;
  LogCapture log;
  EXPECT_FALSE(player.open(RIDGELINE_DATA_ROOT, SoundOptions{"no such device", {}}));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].text.find("runs silent"), std::string::npos) << log.lines()[0].text;
  // A player that failed to open is still updated every frame by its owner; it must take on no
  // voice for a playing source.
  speaker(engine.service<Audio>()->clip("beep")).Play();
  engine.frame(0.1f);
  player.update(engine);
  EXPECT_FALSE(player.isOpen());
  EXPECT_EQ(player.voiceCount(), 0u);
}

TEST_F(SoundPlayerTest, ADeviceLostWhilePlayingIsOneLineAndTheGameGoesOnSilent) {
  // A device whose output cannot be written any more (a full disk here) drops out.
  if (!fs::exists("/dev/full")) {
    GTEST_SKIP() << "this machine has no /dev/full to stand for a failing device";
  }
  // Creating a symbolic link fails if the path exists, and an earlier test may have left its
  // recording there.
  fs::remove(WaveOutput::file());
  fs::create_symlink("/dev/full", WaveOutput::file());
  // Later tests of this run write to a real file again, however this one ends.
  struct Restore {
    // Declared before the player and so destroyed after it, once the device has let go of the
    // path. It removes the link, not its target, and also runs when an ASSERT returns early.
    ~Restore() { fs::remove(WaveOutput::file()); }
  } restore;
  SoundPlayer player;
  ASSERT_TRUE(player.open(RIDGELINE_DATA_ROOT));
  AudioSource& s = speaker(tone(440));
  s.Play();
  LogCapture log;
  // The device fails in its own time, so this really waits, for at most 100 times 20 ms, or two
  // seconds.
  for (int i = 0; i < 100 && player.isOpen(); ++i) {
    engine.frame(0.02f);
    player.update(engine);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_FALSE(player.isOpen());
  // One more frame after the loss shows that the line is not logged again.
  engine.frame(0.02f);
  player.update(engine);
  EXPECT_EQ(log.count("was lost"), 1);
  EXPECT_TRUE(s.isPlaying()) << "the game goes on";
}

// A device that goes away while a sound plays (as when it is unplugged) is one line: its
// sounds are let go without a complaint from OpenAL, the game goes on silent, and the
// device is looked for again until it answers, when the sound the engine still plays is
// heard again.
TEST_F(SoundPlayerTest, ALostDeviceIsLetGoQuietlyAndLookedForAgain) {
  SoundPlayer player;
  SoundOptions options;
  // With frames of 0.25 s the wait is four frames: two after the loss is noticed are too few, and
  // two more reach the second.
  options.reopenSeconds = 1;
  ASSERT_TRUE(player.open(RIDGELINE_DATA_ROOT, options));
  AudioSource& s = speaker(tone(440));
  s.Play();
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      engine.frame(0.25f);
      player.update(engine);
    }
  };
  frames(1);
  ASSERT_EQ(player.voiceCount(), 1u);
  LogCapture log;
  player.simulateDeviceLoss();
  frames(1);
  EXPECT_FALSE(player.isOpen());
  EXPECT_EQ(player.voiceCount(), 0u);
  frames(2);
  EXPECT_FALSE(player.isOpen()) << "half a second on, the device is not looked for yet";
  EXPECT_TRUE(s.isPlaying()) << "the game goes on";
  frames(2);
  EXPECT_TRUE(player.isOpen()) << "a second on, the device answers again";
  EXPECT_EQ(player.voiceCount(), 1u) << "the tone is heard again";
  EXPECT_EQ(log.count("was lost"), 1);
  // The one line allowed is the loss itself; an OpenAL error while releasing the voice would make
  // it two.
  EXPECT_EQ(log.countAtLeast(LogLevel::Warning), 1) << "no complaint while letting go";
}

}  // namespace
}  // namespace rl
