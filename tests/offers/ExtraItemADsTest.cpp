#include <gtest/gtest.h>

#include "mission/MissionFixture.h"
#include "offers/ExtraItemADs.h"
#include "platform/audio/AudioSource.h"

namespace rl::test {
namespace {

struct NoticeCase {
  void (ExtraItemADs::*show)();
  const char* panel;
  const char* sound;
  float seconds;
};

class ExtraItemADsTest : public MissionFixture {
 protected:
  ExtraItemADs& offers() { return *object("/GP_Manager").component<ExtraItemADs>(); }
  AudioSource& sound(const char* name) {
    return *object(std::string("/GP_Manager/") + name).component<AudioSource>();
  }
};

TEST_F(ExtraItemADsTest, EachNoticeSlidesInWithItsSoundAndOutAfterItsDelay) {
  startMission1();
  for (const NoticeCase& c :
       {NoticeCase{&ExtraItemADs::healthPick_in, "healthEquiped", "AudioSwipe", 3},
        NoticeCase{&ExtraItemADs::ammoPick_in, "AmmoEquiped", "AudioSwipe", 3},
        NoticeCase{&ExtraItemADs::armorPick_in, "armorEquiped", "AudioSwipe", 3},
        NoticeCase{&ExtraItemADs::healthfull_in, "healthFull", "AudioSwipe", 3},
        NoticeCase{&ExtraItemADs::headshoot_in, "HeadShoot", "AudioHeadShoot", 2},
        NoticeCase{&ExtraItemADs::MagazineFull_in, "MagazineFull", "AudioSwipe", 3},
        NoticeCase{&ExtraItemADs::FreeGrenade_in, "FreeGrenade", "AudioSwipe", 3},
        NoticeCase{&ExtraItemADs::MinesNearby_in, "TextMinesNearby", "AudioSwipe", 3},
        NoticeCase{&ExtraItemADs::ExtraTextShow_in, "TextExtraWarning", "AudioSwipe", 3}}) {
    SCOPED_TRACE(c.panel);
    sound(c.sound).Stop();
    (offers().*c.show)();
    EXPECT_TRUE(slidIn(c.panel));
    EXPECT_TRUE(sound(c.sound).isPlaying());
    runSeconds(c.seconds - 0.1f);
    EXPECT_TRUE(slidIn(c.panel));
    runSeconds(0.2f);
    EXPECT_FALSE(slidIn(c.panel));
  }
}

TEST_F(ExtraItemADsTest, NoticesAreSilentWithSoundOffAndWaitForGameTime) {
  startMission1();
  PlayerPref::IsSoundOn = false;
  offers().MinesNearby_in();
  EXPECT_FALSE(sound("AudioSwipe").isPlaying());
  engine.time().timeScale = 0;
  runSeconds(5);
  EXPECT_TRUE(slidIn("TextMinesNearby")) << "the delay runs on game time";
}

TEST_F(ExtraItemADsTest, ANoticeShownAgainGetsASecondHide) {
  startMission1();
  offers().healthfull_in();
  runSeconds(2);
  offers().healthfull_in();
  runSeconds(1.1f);
  EXPECT_FALSE(slidIn("healthFull")) << "the first show's hide takes it out";
  offers().healthfull_in();
  runSeconds(1.8f);
  EXPECT_TRUE(slidIn("healthFull"));
  runSeconds(0.2f);
  EXPECT_FALSE(slidIn("healthFull")) << "the second show's hide takes out the third show";
}

TEST_F(ExtraItemADsTest, TheManagersNoticesShowTheHealthAndMagazineState) {
  startMission1();
  PlayerPref::BulletLeft = 6;
  PlayerPref::Ammo = 42;
  manager().healthTextanimate();
  EXPECT_TRUE(slidIn("healthFull"));
  manager().magzinefullanimation();
  EXPECT_TRUE(slidIn("MagazineFull"));
  EXPECT_EQ(text("TxtAmo"), "6/42");
}

TEST_F(ExtraItemADsTest, TheRatingPromptOnlyWritesToTheLog) {
  startMission1();
  LogCapture log;
  offers().EnjoyingWindwoAnimate_in();
  EXPECT_EQ(log.count("enjoying window"), 1);
  EXPECT_EQ(log.countAtLeast(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace rl::test
