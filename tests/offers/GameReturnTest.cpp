/*
 * Taps the Escape key and checks the two-step quit: the first press shows a toast and opens a
 * window of about three seconds, and a second press inside it asks the engine to quit. isColos
 * tells whether that window is open. The first handler created serves the whole run, across
 * scenes, and later ones remove themselves.
 */
#include "offers/GameReturn.h"

#include "offers/BridgeFixture.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "text/Languages.h"
#include "text/Localization.h"
#include "text/SystemLanguage.h"

namespace rl::test {
namespace {

class BackKeyTest : public BridgeFixture {
 protected:
  // The handler is made before the string tables are installed in the body; one frame then runs
  // before a test taps a key.
  BackKeyTest() : handler(engine.createObject("GameReturn").addComponent<GameReturn>()) {
    installResources(engine, options);  // the string tables
    frames(1);
  }
  // The language state is static and outlives the engine, so it is reset to keep one test's
  // language out of the next.
  ~BackKeyTest() override { resetLanguage(); }

  static void resetLanguage() {
    Localization::reset();
    Languages::reset();
    setSystemLanguageOverride("");
  }
  // A tap is only handled when a frame runs, so the two calls belong together.
  void pressBack() {
    engine.service<Input>()->tapKey(Key::Escape);
    frames(1);
  }
  const std::vector<std::string>& toasts() { return host().desktop()->notices(); }

  GameReturn& handler;
};

/// Two presses and the time between them.
struct Presses {
  float gapSeconds;
  bool quits;
  size_t toasts;
};

class BackKeyPressesTest : public BackKeyTest, public ::testing::WithParamInterface<Presses> {};

TEST_P(BackKeyPressesTest, ASecondPressWithinThreeSecondsQuits) {
  pressBack();
  EXPECT_TRUE(handler.isColos);
  // After 2.9 s the window is still open, so the second press quits and there is one toast. After
  // 3.1 s it has closed, so that press counts as a first one again and brings a second toast.
  seconds(GetParam().gapSeconds);
  pressBack();
  EXPECT_EQ(engine.quitRequested(), GetParam().quits) << GetParam().gapSeconds;
  EXPECT_EQ(toasts().size(), GetParam().toasts) << GetParam().gapSeconds;
}

INSTANTIATE_TEST_SUITE_P(Gaps, BackKeyPressesTest,
                         ::testing::Values(Presses{0.1f, true, 1}, Presses{2.9f, true, 1},
                                           Presses{3.1f, false, 2}, Presses{4.0f, false, 2}));

TEST_F(BackKeyTest, TheQuitWindowClosesOnTimeWhileTheGameIsPaused) {
  pressBack();
  // With game time stopped, the window can close only if its timer runs on real time. Otherwise a
  // press made much later in a pause would quit at once.
  engine.time().timeScale = 0;
  seconds(4);
  EXPECT_FALSE(handler.isColos);
  pressBack();
  EXPECT_FALSE(engine.quitRequested());
  EXPECT_EQ(toasts().size(), 2u);
}

TEST_F(BackKeyTest, TheToastComesFromTheStringTableOfTheChosenLanguage) {
  const std::vector<std::pair<const char*, const char*>> languages = {
      {"en", "Press back again to exit the game"},
      {"zh_CN", "再次点击返回退出游戏"},
  };
  for (const auto& [language, text] : languages) {
    resetLanguage();
    setSystemLanguageOverride(language);
    // Closes the window left open by the previous language's press; without it, this press would
    // quit instead of showing a toast.
    handler.SetColos();
    pressBack();
    EXPECT_EQ(toasts().back(), text) << language;
  }
  EXPECT_EQ(log.countAtLeast(LogLevel::Warning), 0) << "no missing table or entry";
}

TEST_F(BackKeyTest, OneHandlerServesTheWholeRun) {
  // The Ref turns false once its object is destroyed, which is how the test sees the duplicate
  // remove itself.
  Ref<SceneObject> second(&engine.createObject("GameReturn"));
  second->addComponent<GameReturn>();
  EXPECT_FALSE(second);
  EXPECT_EQ(GameReturn::instance(engine), &handler);

  // The menu brings a handler of its own, which gives way to the one already running.
  ASSERT_TRUE(loadMenu());
  frames(1);
  EXPECT_EQ(GameReturn::instance(engine), &handler);
  pressBack();
  pressBack();
  EXPECT_TRUE(engine.quitRequested());
}

class BackKeyWithoutHostTest : public BridgeFixture {
 protected:
  // The false builds the fixture without a host, so there is nothing to show a toast.
  BackKeyWithoutHostTest() : BridgeFixture("ask", false) {}
};

TEST_F(BackKeyWithoutHostTest, WithNowhereToShowTheToastTheSecondPressStillQuits) {
  engine.createObject("GameReturn").addComponent<GameReturn>();
  for (int press = 0; press < 2; ++press) {
    engine.service<Input>()->tapKey(Key::Escape);
    frames(1);
  }
  EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
}  // namespace rl::test
