/*
 * Runs two full-screen fades frame by frame and checks their opacity at chosen moments: a coloured
 * flash on an object the test makes, and the black cover at the start of a level and over a
 * restart. The engine is advanced by runSeconds, so the times are game time, and the samples taken
 * halfway through a fade allow a small tolerance.
 */
#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "player/LevelLoadFade.h"
#include "player/PainFade.h"
#include "player/PlayerFixture.h"

namespace rl::test {
namespace {

using PainFadeTest = PlayerFixture;

// An alpha given to the flash and the one it should show, which is held to 0..1: 3 shows as 1 and
// -1 as 0.
struct FlashCase {
  float alpha;
  float shownAlpha;
};

TEST_F(PainFadeTest, TheFlashCoversTheScreenAndFadesFromItsAlphaToNothingThenGoes) {
  for (const FlashCase c : {FlashCase{0.8f, 0.8f}, FlashCase{3, 1}, FlashCase{-1, 0}}) {
    SCOPED_TRACE(c.alpha);
    loadRange();
    SceneObject& flash = engine.createObject("Flash");
    flash.addComponent<PainFade>().FadeIn(Color{1, 0, 0, c.alpha}, "", 0.6f);
    const Image& overlay = *flash.component<Image>();
    EXPECT_EQ(flash.layer(), 14);
    EXPECT_EQ(flash.component<Canvas>()->sortingOrder, 1000);
    EXPECT_FALSE(flash.component<Canvas>()->takesInput());
    EXPECT_EQ(flash.component<RectTransform>()->screenRect(Vec2{800, 480}),
              (ScreenRect{{0, 0}, {800, 480}}));
    EXPECT_FLOAT_EQ(overlay.color.a, c.shownAlpha);
    EXPECT_EQ(overlay.color.r, 1);
    runSeconds(0.3f);
    EXPECT_NEAR(overlay.color.a, c.shownAlpha / 2, 0.02f);
    // 0.3 s and 0.35 s make 0.65 s, just past the 0.6 s fade, by which time the object has removed
    // itself.
    runSeconds(0.35f);
    EXPECT_EQ(engine.find("Flash"), nullptr);
  }
}

TEST_F(PainFadeTest, TheLevelBeginsInBlackAndClearsOverTwoSeconds) {
  loadRange();
  SceneObject* fade = engine.find("LevelFade");
  ASSERT_NE(fade, nullptr);
  LevelLoadFade& fadeIn = *fade->component<LevelLoadFade>();
  EXPECT_GT(fadeIn.opacity(), 0.95f);
  runSeconds(1);
  EXPECT_NEAR(fadeIn.opacity(), 0.5f, 0.03f);
  runSeconds(1.05f);
  EXPECT_EQ(fadeIn.opacity(), 0);
  // The object outlives its fade: at 2.05 s it is clear, and it is removed within the second that
  // follows.
  runSeconds(1);
  EXPECT_EQ(engine.find("LevelFade"), nullptr) << "a second after the fade";
}

TEST_F(PainFadeTest, ALevelBuiltAtAFramesEndIsBlackBeforeAnyOfItStarts) {
  // A level loaded at the end of a frame is drawn once before its components start.
  ASSERT_TRUE(engine.scenes().loadScene("Mission1"));
  SceneObject* fade = engine.find("LevelFade");
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(fade->component<LevelLoadFade>()->opacity(), 1);
}

TEST_F(PainFadeTest, ARestartFadesToBlackAndLoadsTheLevelAgain) {
  startMission1();
  SceneObject* before = &object("/FPS Player");
  player().RestartMap();
  EXPECT_TRUE(player().restarting);
  runSeconds(1);
  LevelLoadFade* fade = nullptr;
  for (LevelLoadFade* f : engine.findComponents<LevelLoadFade>()) {
    fade = f;
  }
  ASSERT_NE(fade, nullptr);
  // The load replaces the level's objects, so the cover is watched through a Ref, which turns
  // false once it is removed; a plain pointer could not tell.
  const Ref<LevelLoadFade> kept(fade);
  EXPECT_NEAR(fade->opacity(), 0.5f, 0.03f);
  runSeconds(1.1f);
  EXPECT_EQ(engine.scenes().activeScene().name, "Mission1");
  EXPECT_NE(&object("/FPS Player"), before);
  EXPECT_FALSE(player().restarting);
  ASSERT_TRUE(kept) << "kept across the load";
  EXPECT_EQ(kept->opacity(), 1) << "still covering the level built again";
  runSeconds(1);
  EXPECT_FALSE(kept) << "removed a second after the load";
}

}  // namespace
}  // namespace rl::test
