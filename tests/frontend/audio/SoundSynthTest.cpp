/*
 * Checks the synthesised sounds against the game's clip files and against their own recipes, then
 * the cache that keeps them as files. The synthesiser tests render recipes in memory and compare
 * names, lengths, levels and exact samples. The cache tests run prepare on a scratch folder and
 * judge by file sizes and log lines whether sounds were made, kept or made again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "frontend/audio/SoundCache.h"
#include "frontend/audio/SoundSynth.h"
#include "platform/audio/AudioClips.h"
#include "platform/core/Log.h"
#include "support/TempFolder.h"

namespace rl {
namespace {

namespace fs = std::filesystem;

const fs::path kClipFolder = fs::path(RIDGELINE_DATA_ROOT) / "resources" / "Audio";

TEST(SoundSynthTest, EveryClipOfTheGameIsSynthesisedAtItsLength) {
  // The engine keeps time by the clip files; the sounds heard must last as long.
  AudioClips clips;
  // Stops the test if nothing was loaded, as the checks by clip would otherwise pass over an empty
  // folder.
  ASSERT_GT(clips.loadFolder(kClipFolder), 0);
  std::set<std::string> named;
  for (const auto& entry : fs::directory_iterator(kClipFolder)) {
    if (entry.path().extension() != ".json") {
      continue;
    }
    std::ifstream in(entry.path());
    AudioClip clip;
    std::string error;
    ASSERT_TRUE(AudioClips::parseClip(Json::parse(in), clip, error)) << entry.path();
    // A clip file may leave out its name and then goes by its file name: beep.json without a name
    // counts as beep.
    const std::string name = clip.name.empty() ? entry.path().stem().string() : clip.name;
    named.insert(name);
    EXPECT_NE(SoundSynth::find(name), nullptr) << "clip \"" << name << "\" has no sound";
  }
  // The other direction: a recipe that no clip file names is an error too.
  for (const SoundRecipe& recipe : SoundSynth::recipes()) {
    SCOPED_TRACE(recipe.name);
    EXPECT_TRUE(named.contains(recipe.name)) << "no clip file describes this sound";
    if (AudioClipPtr clip = clips.find(recipe.name)) {
      EXPECT_NEAR(clip->length, recipe.length, 1e-4);
    }
  }
}

TEST(SoundSynthTest, SoundsAreLevelledFiniteAndTheSameOnEveryRun) {
  for (const SoundRecipe& recipe : SoundSynth::recipes()) {
    SCOPED_TRACE(recipe.name);
    const SynthSound first = SoundSynth::render(recipe);
    // Rounded, since the product can land just below a whole number and truncation would lose a
    // sample. A 0.5 s sound at 44100 Hz has 22050.
    ASSERT_EQ(first.samples.size(),
              static_cast<size_t>(std::lround(recipe.length * recipe.frequency)));
    float loudest = 0;
    double energy = 0;
    for (float v : first.samples) {
      ASSERT_TRUE(std::isfinite(v));
      loudest = std::max(loudest, std::abs(v));
      energy += static_cast<double>(v) * v;
    }
    EXPECT_NEAR(loudest, recipe.peak, 1e-4) << "levelled to its peak";
    // A lone full-height sample among 22050 has an RMS of about 0.0067 of the peak and fails this
    // bound.
    EXPECT_GT(std::sqrt(energy / static_cast<double>(first.samples.size())), 0.01 * recipe.peak)
        << "more than a click";
    // Looping sounds are exempt: their last sample leads back into the first.
    if (!recipe.loops) {
      EXPECT_EQ(first.samples.back(), 0.0f) << "a sound that ends fades to nothing";
    }
    EXPECT_EQ(SoundSynth::render(recipe).samples, first.samples) << "seeded: the same every run";
  }
}

TEST(SoundSynthTest, SoundsOfOneFamilyDiffer) {
  // Each sound draws from its own seeded source and its own recipe: two surfaces never
  // sound alike.
  const char* names[] = {"footstep_concrete", "footstep_dirt", "footstep_grass",
                         "footstep_metal",    "footstep_wood", "footstep_water"};
  for (const char* a : names) {
    for (const char* b : names) {
      // Compares the text, not the pointers, so each pair is rendered once and no name meets
      // itself: 15 pairs from six names.
      if (std::string_view(a) < b) {
        SCOPED_TRACE(std::string(a) + " / " + b);
        EXPECT_NE(SoundSynth::render(a)->samples, SoundSynth::render(b)->samples);
      }
    }
  }
}

class SoundCacheTest : public ::testing::Test {
 protected:
  // Must stay above folder, which is initialised from it.
  rl::test::TempFolder scratch{"sound-cache"};
  fs::path folder = scratch / "sounds";
};

TEST_F(SoundCacheTest, MakesEveryFileOnceAndAgainForANewGenerator) {
  SoundCache cache(folder);
  ASSERT_TRUE(cache.prepare());
  const fs::path shot = cache.pathOf("shot_pistol");
  const SynthSound pistol = SoundSynth::render(*SoundSynth::find("shot_pistol"));
  for (const SoundRecipe& recipe : SoundSynth::recipes()) {
    const fs::path path = cache.pathOf(recipe.name);
    ASSERT_TRUE(fs::is_regular_file(path)) << path;
    EXPECT_EQ(fs::file_size(path),
              44 + 2 * static_cast<uintmax_t>(std::lround(recipe.length * recipe.frequency)))
        << "16-bit mono PCM after a 44-byte header";
  }

  // A file already made is trusted: a second start only loads.
  std::ofstream(shot, std::ios::trunc) << "kept";
  ASSERT_TRUE(cache.prepare());
  // Four bytes are the word just written, so prepare left the file alone.
  EXPECT_EQ(fs::file_size(shot), 4u);

  // Files made by another generator version are all made again.
  std::ofstream(folder / "generator.txt", std::ios::trunc) << "ridgeline sounds 0\n";
  ASSERT_TRUE(cache.prepare());
  // The file still held the four bytes from the step before, so its full size proves that it was
  // written anew.
  EXPECT_EQ(fs::file_size(shot), 44 + 2 * pistol.samples.size());
}

TEST_F(SoundCacheTest, AFolderThatCannotBeWrittenIsOneLogLine) {
  fs::create_directories(folder);
  // A plain file where a parent folder is needed makes creation fail for every user, while
  // permission bits would not stop root.
  std::ofstream(folder / "file") << "not a folder";
  SoundCache cache(folder / "file" / "sounds");
  LogCapture log;
  EXPECT_FALSE(cache.prepare());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].text.find("made in memory"), std::string::npos) << log.lines()[0].text;
}

}  // namespace
}  // namespace rl
