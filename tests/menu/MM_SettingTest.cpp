/*
 * Checks how the settings panel keeps its four switches and its slider in step across three
 * places: the stored preferences, the static `PlayerPref` record, and what the scene shows and
 * plays. A test seeds the store first if it needs to, then `open` builds the panel and runs one
 * frame, in which `MM_Setting` starts and applies what is stored. Later taps and drags go through
 * the widgets themselves, so their handlers are tested too. The order matters: a value stored
 * after `open` comes too late for start-up to read.
 */
#include "menu/MM_Setting.h"

#include <ostream>
#include <string>
#include <vector>

#include "menu/MenuPartsFixture.h"

namespace rl::test {
namespace {

/// A settings panel: the four switches and the slider as the scene has them, the background
/// music, and a group of sound objects (a button click, the campfire "Fire", a shot two
/// levels down). Nothing runs until `open`.
class SettingsTest : public MenuPartsFixture {
 protected:
  void build(bool switchesOn) {
    SceneObject& root = make("Setting");
    sound = &makeSwitch("Sound", switchesOn, &root);
    music = &makeSwitch("Music", switchesOn, &root);
    quality = &makeSwitch("Quality", switchesOn, &root);
    autoShoot = &makeSwitch("AutoShoot", switchesOn, &root);
    slider = &make("Sensitivity", &root).addComponent<Slider>();
    slider->setRange(0.1f, 2.0f);
    // 0.5 is neither of the values the tests expect on the slider after opening (1.0 and 0.4), so
    // a match there proves that start-up moved it.
    slider->setValueWithoutNotify(0.5f);
    tune = &makeSound("BackgroundMusic", &root, 120);
    // Made without `root` as its parent, unlike the widgets above; the panel is given this group
    // through `OBSound` below.
    SceneObject& sounds = make("Sounds");
    groupSound = &sounds.addComponent<AudioSource>();
    click = &makeSound("Click", &sounds);
    fire = &makeSound("Fire", &sounds);
    shot = &makeSound("Shot", &make("Group", &sounds));
    for (AudioSource* s : soundObjects()) {
      // Half volume is neither full nor silent, so the 1.0 and 0.0 expectations can be met only if
      // the panel has written the volume.
      s->volume = 0.5f;
    }

    // The fields are filled before any frame runs, because the component's start, in the first
    // frame, already works with them.
    setting = &root.addComponent<MM_Setting>();
    setting->sound = sound;
    setting->music = music;
    setting->quality = quality;
    setting->auto_shoot = autoShoot;
    setting->sensitivity = slider;
    setting->bbmusic = tune;
    setting->OBSound = &sounds;
  }
  /// The panel's first frame: it starts.
  void open(bool switchesOn) {
    build(switchesOn);
    frames(1);
  }
  // Writes one flag to all four switch keys, so a test that needs a single key to differ
  // overwrites it afterwards. Call it before `open`, or start-up will not see the values.
  void storeAll(int flag, float sensivity) {
    for (const std::string* key : {&StoredKeys::Sound, &StoredKeys::Music, &StoredKeys::AutoShoot,
                                   &StoredKeys::LowQuality}) {
      prefs().setInt(*key, flag);
    }
    prefs().setFloat(StoredKeys::Sensivity, sensivity);
  }

  // `kSoundOn` and `kSilent` are compared with this list by position, so a sound added or moved
  // here needs the same change in both.
  std::vector<AudioSource*> soundObjects() { return {groupSound, click, fire, shot}; }
  // The result of `findChild` is used unchecked: a toggle passed here must have a "Background"
  // child.
  static bool backgroundShown(const Toggle* toggle) {
    return toggle->object().findChild("Background")->activeSelf();
  }
  /// Each sound object's volume, in the order of `soundObjects`.
  std::vector<float> volumes() {
    std::vector<float> out;
    for (AudioSource* s : soundObjects()) {
      out.push_back(s->volume);
    }
    return out;
  }

  // Public: the switch table names them.
 public:
  // These pointers stay null until `build` has run, so a test that makes its own panel must not
  // use them.
  MM_Setting* setting = nullptr;
  Toggle* sound = nullptr;
  Toggle* music = nullptr;
  Toggle* quality = nullptr;
  Toggle* autoShoot = nullptr;
  Slider* slider = nullptr;
  AudioSource* tune = nullptr;
  AudioSource* groupSound = nullptr;
  AudioSource* click = nullptr;
  AudioSource* fire = nullptr;
  AudioSource* shot = nullptr;
};

// The third value belongs to `fire`, the third entry of `soundObjects`; the others are at full
// volume.
const std::vector<float> kSoundOn{1.0f, 1.0f, MM_Setting::kFireVolume, 1.0f};
const std::vector<float> kSilent{0.0f, 0.0f, 0.0f, 0.0f};

// The parameter is the state the switches have in the scene. Both states must end in the same
// result, so a first start cannot depend on how the scene was set up.
class FirstStartTest : public SettingsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FirstStartTest, TurnsEverySwitchOnWithSensitivityOneAndTheLowQualityLevel) {
  open(GetParam());

  for (const Toggle* toggle : {sound, music, quality, autoShoot}) {
    EXPECT_TRUE(toggle->isOn()) << toggle->object().name();
    EXPECT_FALSE(backgroundShown(toggle)) << toggle->object().name();
  }
  // The defaults must also be written to the store, not just shown, so that the next start finds
  // them there.
  for (const std::string* key :
       {&StoredKeys::Sound, &StoredKeys::Music, &StoredKeys::AutoShoot, &StoredKeys::LowQuality}) {
    EXPECT_EQ(prefs().getInt(*key), 1) << *key;
  }
  EXPECT_EQ(prefs().getFloat(StoredKeys::Sensivity), 1.0f);
  EXPECT_EQ(PlayerPref::Sensitivity, 1.0f);
  EXPECT_EQ(slider->value(), 1.0f);
  EXPECT_TRUE(PlayerPref::IsSoundOn && PlayerPref::IsMusicOn && PlayerPref::AutoFire &&
              PlayerPref::IsQualityLow);
  EXPECT_EQ(qualityLevel(), MM_Setting::kLowQualityLevel);
  EXPECT_TRUE(tune->isPlaying());
  EXPECT_EQ(volumes(), kSoundOn) << "the whole group, its root and deeper objects included";
}

INSTANTIATE_TEST_SUITE_P(SwitchesInTheScene, FirstStartTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

TEST_F(SettingsTest, StoredSettingsOffTurnTheSwitchesOffThroughTheirHandlers) {
  storeAll(0, 0.4f);
  // The scene's switches begin on, so turning them off is a real change of state and their
  // handlers have something to react to.
  open(true);

  for (const Toggle* toggle : {sound, music, quality, autoShoot}) {
    EXPECT_FALSE(toggle->isOn()) << toggle->object().name();
    EXPECT_TRUE(backgroundShown(toggle)) << toggle->object().name();
  }
  EXPECT_FALSE(PlayerPref::IsSoundOn || PlayerPref::IsMusicOn || PlayerPref::AutoFire ||
               PlayerPref::IsQualityLow);
  EXPECT_EQ(volumes(), kSilent);
  EXPECT_FALSE(tune->isPlaying());
  EXPECT_EQ(PlayerPref::Sensitivity, 0.4f);
  EXPECT_EQ(slider->value(), 0.4f);
}

/// Stored "lowquality" 0: start-up picks the normal level; a switch that starts on in the
/// scene is turned off, and its handler picks the low level and writes 0 again.
struct StoredNormalQuality {
  bool switchOnInScene;
  int level;
  // GoogleTest finds this function by argument-dependent lookup and uses it to print the case in
  // test output, in place of the raw bytes of the struct.
  friend void PrintTo(const StoredNormalQuality& c, std::ostream* os) {
    *os << (c.switchOnInScene ? "switch on" : "switch off");
  }
};

class StoredNormalQualityTest : public SettingsTest,
                                public ::testing::WithParamInterface<StoredNormalQuality> {};

TEST_P(StoredNormalQualityTest, PicksTheLevelAsTheSwitchAndItsHandlerHaveIt) {
  // The order matters: `storeAll` puts 1 in the quality key as well, and the next line replaces
  // that one value.
  storeAll(1, 1.0f);
  prefs().setInt(StoredKeys::LowQuality, 0);
  open(GetParam().switchOnInScene);

  EXPECT_EQ(qualityLevel(), GetParam().level);
  EXPECT_FALSE(quality->isOn());
  EXPECT_FALSE(PlayerPref::IsQualityLow);
  EXPECT_EQ(prefs().getInt(StoredKeys::LowQuality), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredNormalQualityTest,
    ::testing::Values(StoredNormalQuality{false, MM_Setting::kNormalQualityLevel},
                      StoredNormalQuality{true, MM_Setting::kLowQualityLevel}),
    [](const auto& info) { return info.param.switchOnInScene ? "SwitchOn" : "SwitchOff"; });

/// A switch, its stored key, its record field and the quality level it picks off and on
/// (-1: it picks none).
struct SwitchCase {
  const char* name;
  // A pointer to member, because the table is built before any test object exists; the test binds
  // it to its own panel with `this->*c.toggle`.
  Toggle* SettingsTest::*toggle;
  const std::string* key;
  // The address of the static field, so the test reads its current value after each tap and not a
  // copy taken when the table was built.
  bool* flag;
  int levelOff;
  int levelOn;
  friend void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }
};

class SwitchHandlerTest : public SettingsTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchHandlerTest, ATapStoresTheChoiceAndShowsTheBackgroundWhileOff) {
  const SwitchCase& c = GetParam();
  open(true);
  Toggle* toggle = this->*c.toggle;
  // The panel opens with the switch on, so the first tap turns it off. Three taps cover both
  // directions and show that switching off works a second time.
  for (const bool on : {false, true, false}) {
    ASSERT_TRUE(toggle->press());
    ASSERT_EQ(toggle->isOn(), on);
    EXPECT_EQ(prefs().getInt(*c.key), on ? 1 : 0);
    EXPECT_EQ(*c.flag, on);
    EXPECT_EQ(backgroundShown(toggle), !on);
    // `levelOn` alone decides whether the level is checked, so a row must set both levels or leave
    // both at -1.
    if (c.levelOn >= 0) {
      EXPECT_EQ(qualityLevel(), on ? c.levelOn : c.levelOff);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Switches, SwitchHandlerTest,
    ::testing::Values(SwitchCase{"Sound", &SettingsTest::sound, &StoredKeys::Sound,
                                 &PlayerPref::IsSoundOn, -1, -1},
                      SwitchCase{"Music", &SettingsTest::music, &StoredKeys::Music,
                                 &PlayerPref::IsMusicOn, -1, -1},
                      SwitchCase{"AutoShoot", &SettingsTest::autoShoot, &StoredKeys::AutoShoot,
                                 &PlayerPref::AutoFire, -1, -1},
                      SwitchCase{"Quality", &SettingsTest::quality, &StoredKeys::LowQuality,
                                 &PlayerPref::IsQualityLow, MM_Setting::kLowQualityLevel,
                                 MM_Setting::kNormalQualityLevel}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, SoundOffSilencesEverySoundObjectAndOnBringsThemBackWithTheFireQuieter) {
  open(true);
  sound->press();
  EXPECT_EQ(volumes(), kSilent);
  sound->press();
  // The volumes return to fixed values and not to what they were before: the click, for one, comes
  // back at 1.0, though `build` gave it 0.5.
  EXPECT_EQ(volumes(), kSoundOn);
}

/// How the tune was left before the music switch comes on again.
struct MusicCase {
  const char* name;
  bool storedOn;  // the menu started with music on (then the switch was turned off)
  bool goesOnFromWhereItWas;
  friend void PrintTo(const MusicCase& c, std::ostream* os) { *os << c.name; }
};

class MusicOnTest : public SettingsTest, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(MusicOnTest, APausedTuneResumesAndAStoppedOneStarts) {
  const MusicCase& c = GetParam();
  storeAll(1, 1.0f);
  // Replaces the 1 that `storeAll` has just written. With 0 here, start-up turns the switch off
  // and the tune is neither playing nor paused, which is the "Stopped" case.
  prefs().setInt(StoredKeys::Music, c.storedOn ? 1 : 0);
  open(true);
  if (c.storedOn) {
    // Lets the tune get past its first second before the pause, so that resuming can be told apart
    // from starting again at 0.
    frames(120);
    music->press();  // off: paused
    ASSERT_TRUE(tune->isPaused());
  } else {
    ASSERT_FALSE(tune->isPlaying());
    ASSERT_FALSE(tune->isPaused());
  }
  const float before = tune->time();

  music->press();
  EXPECT_TRUE(tune->isPlaying());
  if (c.goesOnFromWhereItWas) {
    // Guards the next check: with a position near 0, a restarted tune would pass as a resumed one.
    EXPECT_GT(before, 1.0f);
    // Exact equality holds because no frame runs between reading `before` and this line.
    EXPECT_EQ(tune->time(), before);
  } else {
    EXPECT_EQ(tune->time(), 0.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MusicOnTest,
                         ::testing::Values(MusicCase{"Paused", true, true},
                                           MusicCase{"Stopped", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, TheSensitivitySliderIsKeptInTheRecordAndTheStore) {
  open(true);
  // 1.75 lies inside the slider's range of 0.1 to 2.0 and is exact in binary, so the checks below
  // can compare floats with `==`.
  ASSERT_TRUE(slider->dragTo(1.75f));
  EXPECT_EQ(PlayerPref::Sensitivity, 1.75f);
  EXPECT_EQ(prefs().getFloat(StoredKeys::Sensivity), 1.75f);
}

TEST_F(SettingsTest, APanelWithoutItsWidgetsStillKeepsTheStoredSettings) {
  storeAll(0, 0.3f);
  // Adds the component without calling `build`, so none of its widget fields are assigned.
  // Start-up must pass over the missing ones and still fill the record.
  MM_Setting& bare = make("Setting").addComponent<MM_Setting>();
  frames(1);
  EXPECT_FALSE(PlayerPref::IsSoundOn || PlayerPref::IsMusicOn || PlayerPref::AutoFire);
  EXPECT_EQ(PlayerPref::Sensitivity, 0.3f);
  // There is no switch whose handler could change the level, so the one start-up picks for a
  // stored 0 remains.
  EXPECT_EQ(qualityLevel(), MM_Setting::kNormalQualityLevel);
  EXPECT_TRUE(log.contains("MM_Setting on /Setting: no OBSound"));
  EXPECT_TRUE(bare.ObSound_no.empty());
}

}  // namespace
}  // namespace rl::test
