/*
 * Drives the HostDialogs screens against a simulated host and checks what a player's choice leaves
 * behind: the answer in the host's queue, the engine's time scale and the audio pause. A test asks
 * for something through Host::call, runs a frame so that the dialogs pick the request up, then
 * clicks or lets time pass. Clicks go straight to the dialogs with a position, the window's size
 * and a scale, and layout gives the places of the buttons for the same size and scale. A result is
 * checked after a further frame where the engine has to carry it on.
 */
#include "frontend/host/HostDialogs.h"

#include <gtest/gtest.h>

#include "platform/PlatformModules.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/Host.h"

namespace rl {
namespace {

using Screen = HostDialogs::Screen;

/// The simulated host in ask mode with nothing to deliver answers to, so every answer
/// the player's choices give waits in the host's queue to be read.
class HostDialogsTest : public ::testing::Test {
 protected:
  // The host mode stays at its default, which is the one that asks; the last test sets another
  // mode and so builds its own engine.
  HostDialogsTest() {
    PlatformOptions options;
    options.memorySave = true;
    installPlatform(engine, options);
  }
  Host& host() { return *engine.service<Host>(); }
  /// One window frame: the engine's frame (answers collected at its start), then the
  /// screens take `seconds` of real time.
  void frame(float seconds = 1.0f / 60) {
    engine.frame();
    dialogs.update(engine, seconds);
  }
  // Flattens the queue so that a whole run compares with one list: the method, then a space and
  // the argument if there is one, as in "SdkCallPaySuccess 3".
  std::vector<std::string> answers() {
    std::vector<std::string> out;
    for (const HostAnswer& a : host().pendingAnswers()) {
      out.push_back(a.argument.empty() ? a.method : a.method + " " + a.argument);
    }
    return out;
  }
  ImVec2 centre(ImVec2 min, ImVec2 max) { return {(min.x + max.x) / 2, (min.y + max.y) / 2}; }

  Engine engine{EngineConfig{RIDGELINE_TEST_DATA, 1}};
  HostDialogs dialogs;
  const ImVec2 screen{1280, 720};
};

TEST_F(HostDialogsTest, AVideoWatchedToTheEndRewardsAndHoldsTheGameMeanwhile) {
  // A scale other than 1 shows that the old value comes back after the video, and not simply 1.
  engine.time().timeScale = 0.5f;
  host().call("showRewardVideo");
  frame();
  ASSERT_EQ(dialogs.screen(), Screen::Video);
  EXPECT_EQ(engine.time().timeScale, 0) << "the game waits behind the video";
  EXPECT_TRUE(AudioListener::pause(engine));
  // The frame that opened the video does not count towards it. After 4 s just 1 s is left, to
  // within 1e-4, where the opening 1/60 s would have shown; so the video lasts 5 s.
  frame(4.0f);
  EXPECT_EQ(dialogs.screen(), Screen::Video);
  EXPECT_NEAR(dialogs.videoLeft(), 1, 1e-4f);
  EXPECT_TRUE(dialogs.click(engine, {10, 10}, screen, 1)) << "the video takes every click";
  EXPECT_EQ(dialogs.screen(), Screen::Video) << "a click beside the close button is nothing";
  frame(1.0f);
  EXPECT_EQ(dialogs.screen(), Screen::None);
  frame();
  EXPECT_EQ(answers(), std::vector<std::string>{"SdkCallVideoSuccess"});
  EXPECT_EQ(engine.time().timeScale, 0.5f) << "bullet time as it was";
  EXPECT_FALSE(AudioListener::pause(engine));
}

TEST_F(HostDialogsTest, AVideoClosedEarlyGivesNothing) {
  host().call("showRewardVideo");
  frame();
  frame(2.0f);
  // The layout and the click must be given the same screen and scale, here 1.5, or the button's
  // centre would be worked out for another picture than the one clicked.
  const HostDialogs::Layout l = dialogs.layout(screen, 1.5f);
  EXPECT_TRUE(dialogs.click(engine, centre(l.closeMin, l.closeMax), screen, 1.5f));
  EXPECT_EQ(dialogs.screen(), Screen::None);
  // Ten seconds are more than a whole video, so one that was still counting unseen would have
  // ended and answered by now.
  frame(10.0f);
  EXPECT_TRUE(answers().empty());
  EXPECT_TRUE(host().desktop()->questions().empty());
  EXPECT_EQ(engine.time().timeScale, 1);
}

TEST_F(HostDialogsTest, APurchaseIsConfirmedWithItsGoodsOrCancelledWithoutAWord) {
  // Both purchases are asked for before a frame runs, so the second has to wait its turn while the
  // first is on screen.
  host().call("payGoods", {3});
  host().call("payGoods", {5});
  frame();
  ASSERT_EQ(dialogs.screen(), Screen::Purchase);
  HostDialogs::Layout l = dialogs.layout(screen, 1);
  dialogs.click(engine, centre(l.confirmMin, l.confirmMax), screen, 1);
  frame();
  ASSERT_EQ(dialogs.screen(), Screen::Purchase) << "the second purchase follows";
  l = dialogs.layout(screen, 1);
  dialogs.click(engine, centre(l.cancelMin, l.cancelMax), screen, 1);
  frame();
  frame();
  EXPECT_EQ(dialogs.screen(), Screen::None);
  // The answer carries 3, so the first purchase asked for was the first shown, and the cancelled 5
  // left no entry.
  EXPECT_EQ(answers(), std::vector<std::string>{"SdkCallPaySuccess 3"});
}

TEST_F(HostDialogsTest, AQuestionDecidedElsewhereClosesItsScreen) {
  host().call("payGoods", {4});
  frame();
  ASSERT_EQ(dialogs.screen(), Screen::Purchase);
  // This settles the question in the host, past the dialogs, which have to notice at their next
  // update that it is gone and let the game's time run again.
  host().desktop()->decide(true);  // a script's `host accept`
  frame();
  EXPECT_EQ(dialogs.screen(), Screen::None);
  EXPECT_EQ(engine.time().timeScale, 1);
}

TEST_F(HostDialogsTest, AdvertsBannersAndToasts) {
  host().call("showInterstitial", {2});
  host().call("showInterstitial", {7});
  host().call("showBanner");
  host().call("setBannerAlignType", {4});
  host().call("showToastMsg", {std::string("Press back again to exit the game")});
  frame();
  ASSERT_EQ(dialogs.screen(), Screen::Interstitial);
  EXPECT_TRUE(dialogs.bannerShown());
  EXPECT_EQ(dialogs.bannerPlace(), 4);
  ASSERT_EQ(dialogs.toasts().size(), 1u);
  EXPECT_EQ(dialogs.toasts().front().text, "Press back again to exit the game");

  // Closing comes before the banner's clicks are tried, so that no full screen is open to take
  // them first.
  dialogs.close(engine);
  frame();
  EXPECT_EQ(dialogs.screen(), Screen::None) << "adverts asked for together show once";
  ImVec2 min, max;
  // The rectangle comes back through min and max. Place 4, set above, puts its corner at the
  // window's origin.
  dialogs.bannerRect(screen, 1, min, max);
  EXPECT_EQ(min.x, 0) << "top left";
  EXPECT_EQ(min.y, 0);
  EXPECT_TRUE(dialogs.click(engine, centre(min, max), screen, 1)) << "the banner takes its clicks";
  EXPECT_FALSE(dialogs.click(engine, {640, 400}, screen, 1)) << "the rest is the game's";

  // One frame as long as a toast's whole life is enough to end it.
  frame(HostDialogs::kToastSeconds);
  EXPECT_TRUE(dialogs.toasts().empty());
  host().call("hideBanner");
  frame();
  EXPECT_FALSE(dialogs.bannerShown());
  EXPECT_TRUE(answers().empty()) << "adverts, banners and toasts answer nothing";
}

TEST(HostDialogsModes, WithoutAskingNoAdvertTakesTheScreen) {
  Engine engine{EngineConfig{RIDGELINE_TEST_DATA, 1}};
  PlatformOptions options;
  options.memorySave = true;
  // In this mode neither request may open a screen, and the time scale of 1 shows that the game is
  // not held either.
  options.hostMode = "auto-success";
  installPlatform(engine, options);
  HostDialogs dialogs;
  engine.service<Host>()->call("showInterstitial", {1});
  engine.service<Host>()->call("showRewardVideo");
  engine.frame();
  dialogs.update(engine, 0.1f);
  EXPECT_EQ(dialogs.screen(), Screen::None);
  EXPECT_EQ(engine.time().timeScale, 1);
}

}  // namespace
}  // namespace rl
