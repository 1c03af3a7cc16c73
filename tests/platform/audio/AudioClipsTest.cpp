/*
 * Checks how audio clips get from description files into the Audio service and from there, by
 * name, into component fields. The clip tests load folders or parse single descriptions and look
 * at the values or the logged reasons for a refusal. The scene tests load JSON that names clips
 * and check that a field ends up pointing to the clip held by the service of that engine. An
 * unknown name leaves the field empty and the load succeeds, while a value that is not a name
 * fails the load.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/PlatformModules.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

namespace rl {
namespace {

// A designer's list of sounds, as taunts and footsteps are kept.
class SoundList : public Component {
 public:
  // The name by which scene data and the registry refer to this type.
  static constexpr const char* kTypeName = "SoundList";
  std::vector<AudioClipPtr> sounds;
  // One visitor serves reading from scene data, writing to JSON and copying to a spawned object,
  // so a field left out here would be lost in all three.
  template <class V>
  void fields(V& v) {
    v("sounds", sounds);
  }
};

class AudioClipsTest : public ::testing::Test {
 protected:
  AudioClipsTest() {
    installAudio(engine, PlatformOptions{});
    // The type must be registered before a scene that names it is loaded.
    engine.registry().add<SoundList>();
  }
  Audio& audio() { return *engine.service<Audio>(); }
  Engine engine{EngineConfig{RIDGELINE_TEST_DATA, 7}};
};

TEST_F(AudioClipsTest, ClipsLoadFromTheAudioFolderByName) {
  struct Case {
    const char* name;
    float length;
    int frequency;
    int channels;
  };
  const Case cases[] = {
      {"rifle_shot", 0.45f, 44100, 1},
      {"wind_loop", 2.0f, 22050, 2},
      {"click", 1.0f, 4, 2},  // length from 8 samples of 2 channels at 4 Hz; named by file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioClipPtr clip = audio().clips().find(c.name);
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length, c.length);
    EXPECT_EQ(clip->frequency, c.frequency);
    EXPECT_EQ(clip->channels, c.channels);
  }
  // All samples of both channels together, so 4 for each channel.
  EXPECT_EQ(audio().clips().find("click")->samples.size(), 8u);
}

TEST_F(AudioClipsTest, BadClipFilesAreLoggedOnceEachAndSkipped) {
  // A collection of its own, apart from the one in the engine's service, so the bad folder has no
  // effect on that.
  AudioClips clips;
  LogCapture log;
  // The result is the number of clips taken in; a bad file does not stop the ones after it.
  EXPECT_EQ(clips.loadFolder(std::filesystem::path(RIDGELINE_TEST_DATA) / "audio_bad"), 1);
  EXPECT_TRUE(clips.find("ok_clip"));
  // Exactly one line for each of the five bad files, and none for the good one.
  EXPECT_EQ(log.lines().size(), 5u);
  EXPECT_TRUE(log.contains("b_no_length.json: needs \"length\""));
  EXPECT_TRUE(log.contains("c_negative.json: \"length\" must be"));
  EXPECT_TRUE(log.contains("d_broken.json: malformed JSON"));
  EXPECT_TRUE(log.contains("e_samples.json: \"samples\" must be a list of numbers"));
  EXPECT_TRUE(log.contains("f_beyond_a_double.json: malformed JSON"));
}

// Needs no engine, as a description is parsed by a static function.
TEST(AudioClipDescription, ValuesOutsideTheirRangesRefuseTheClipNamingTheField) {
  struct Case {
    const char* json;
    const char* field;  // named in the error; null when the clip is good
  };
  // The accepted rows sit on the limits: 384000 Hz, 8 channels, 1 Hz, 1 channel and a length of 0.
  // 4294967297 is 2^32 + 1, which would turn into a harmless looking 1 if it were cut to 32 bits
  // before the range check. 1e300 is a valid double but too large for the float that holds the
  // length.
  const Case cases[] = {
      {R"({"length": 0.4, "frequency": 384000, "channels": 8})", nullptr},
      {R"({"frequency": 1, "channels": 1, "samples": [0, 0]})", nullptr},
      {R"({"length": 0})", nullptr},
      {R"({"length": 0.4, "frequency": 384001})", "frequency"},
      {R"({"length": 0.4, "frequency": 4294967297})", "frequency"},
      {R"({"length": 0.4, "frequency": -1})", "frequency"},
      {R"({"length": 0.4, "channels": 9})", "channels"},
      {R"({"length": 0.4, "channels": 0})", "channels"},
      {R"({"frequency": 2000000000, "channels": 2, "samples": [0]})", "frequency"},
      {R"({"frequency": 44100, "channels": 2147483647, "samples": [0]})", "channels"},
      {R"({"length": 1e300})", "length"},
      {R"({"length": -0.5})", "length"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    AudioClip clip;
    std::string error;
    const bool ok = AudioClips::parseClip(Json::parse(c.json), clip, error);
    if (c.field == nullptr) {
      EXPECT_TRUE(ok) << error;
      // Also covers the length worked out from samples: 2 samples of 1 channel at 1 Hz make 2 s.
      EXPECT_TRUE(std::isfinite(clip.length) && clip.length >= 0);
    } else {
      EXPECT_FALSE(ok);
      // Searched for with its quotes, so the same word elsewhere in the message does not count as
      // naming the field.
      EXPECT_NE(error.find(fmt::format("\"{}\"", c.field)), std::string::npos) << error;
    }
  }
}

TEST_F(AudioClipsTest, UnknownNameLookedUpInCodeIsLoggedOnce) {
  LogCapture log;
  EXPECT_FALSE(audio().clip("nope"));
  EXPECT_FALSE(audio().clip("nope"));
  EXPECT_EQ(log.count("unknown audio clip \"nope\""), 1);
  EXPECT_TRUE(audio().clip("rifle_shot"));
}

TEST_F(AudioClipsTest, SceneDataNamesClipsAndAnUnknownNameLeavesNoClip) {
  LogCapture log;
  // The load succeeds in spite of the unknown clip on Bad; only that field stays empty. Radio does
  // not mention playOnAwake and so shows its default, which is on.
  ASSERT_TRUE(engine.scenes().loadSceneText("audio scene", R"({"objects": [
    {"name": "Gun", "components": [{"type": "AudioSource",
      "fields": {"clip": "rifle_shot", "pitch": 0.9, "spatialBlend": 1, "playOnAwake": false}}]},
    {"name": "Radio", "components": [{"type": "AudioSource",
      "fields": {"clip": "wind_loop", "loop": true}}]},
    {"name": "Bad", "components": [{"type": "AudioSource", "fields": {"clip": "no_such_clip"}}]}
  ]})"));
  auto* gun = engine.find("/Gun")->component<AudioSource>();
  ASSERT_TRUE(gun->clip);
  EXPECT_EQ(gun->clip->name, "rifle_shot");
  EXPECT_FLOAT_EQ(gun->pitch, 0.9f);
  EXPECT_FALSE(gun->isPlaying());
  EXPECT_TRUE(engine.find("/Radio")->component<AudioSource>()->isPlaying()) << "plays on awake";
  EXPECT_FALSE(engine.find("/Bad")->component<AudioSource>()->clip);
  EXPECT_EQ(log.count("unknown audio clip \"no_such_clip\""), 1);
  // The message has to lead a designer to the object and field that hold the wrong name.
  EXPECT_TRUE(log.contains("object /Bad, field AudioSource.clip"));
}

// Clip names are looked up in the engine the scene is built for, however many engines
// exist (a tool may hold one beside the game's).
TEST_F(AudioClipsTest, SceneDataFindsClipsInTheEngineItIsLoadedInto) {
  const std::string scene = R"({"objects": [{"name": "Gun", "components": [
    {"type": "AudioSource", "fields": {"clip": "rifle_shot", "playOnAwake": false}}]}]})";
  Engine silent{EngineConfig{RIDGELINE_TEST_DATA, 7}};  // made later, with no sound service
  // Only the component type is added, without installAudio, so the scene can be read but there is
  // no service to look clips up in.
  silent.registry().add<AudioSource>();
  LogCapture log;
  ASSERT_TRUE(engine.scenes().loadSceneText("game scene", scene));
  // Compares pointers: the field must share the clip of the service, not hold an equal copy.
  EXPECT_EQ(engine.find("/Gun")->component<AudioSource>()->clip,
            audio().clips().find("rifle_shot"));
  EXPECT_EQ(log.count("unknown audio clip"), 0);

  // The same text in the other engine must not fall back on the clips of the first.
  ASSERT_TRUE(silent.scenes().loadSceneText("tool scene", scene));
  EXPECT_FALSE(silent.find("/Gun")->component<AudioSource>()->clip);
  EXPECT_EQ(log.count("unknown audio clip \"rifle_shot\""), 1);
}

TEST_F(AudioClipsTest, ClipListsReadWriteAndCopyByName) {
  ASSERT_TRUE(engine.scenes().loadSceneText("list scene", R"({"objects": [
    {"name": "Enemy", "components": [{"type": "SoundList",
      "fields": {"sounds": ["rifle_shot", "click"]}}]}]})"));
  SceneObject& enemy = *engine.find("/Enemy");
  const ComponentType& type = *engine.registry().find("SoundList");
  JsonFieldWriter writer;
  // Writes through the registered type, as code that does not know the concrete class would. The
  // clips come out as their names, in list order.
  type.writeFields(*enemy.component<SoundList>(), writer);
  EXPECT_EQ(writer.out["sounds"], Json::parse(R"(["rifle_shot", "click"])"));
  SceneObject* copy = engine.spawn(enemy);
  ASSERT_EQ(copy->component<SoundList>()->sounds.size(), 2u);
  // The spawned list points to the same clip, so copying an object does not duplicate its sound
  // data.
  EXPECT_EQ(copy->component<SoundList>()->sounds[1], audio().clips().find("click"));
}

TEST_F(AudioClipsTest, ClipFieldThatIsNotANameFailsTheRead) {
  LogCapture log;
  // A number cannot be a name at all, so the whole load is refused, unlike a name that is merely
  // unknown.
  EXPECT_FALSE(engine.scenes().loadSceneText("bad scene", R"({"objects": [
    {"name": "Gun", "components": [{"type": "AudioSource", "fields": {"clip": 3}}]}]})"));
  EXPECT_TRUE(log.contains("expected an audio clip name"));
}

}  // namespace
}  // namespace rl
