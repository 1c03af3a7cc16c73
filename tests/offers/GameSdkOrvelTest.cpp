/*
 * Tests the bridge between the game and its host in both directions. A call out is logged and,
 * where the host has a method for it, passed on; an answer comes back as a named message that
 * reaches the "Sdk" object on the next frame. Video and purchase callbacks wait for their answer
 * and are used up by it, while the restore callback stays. Answers are treated as outside input,
 * so unknown names, malformed ids and rewards that were not asked for are refused and logged.
 */
#include "offers/GameSdkOrvel.h"

#include <functional>
#include <string>
#include <vector>

#include "offers/BridgeFixture.h"
#include "platform/core/SceneManager.h"

namespace rl::test {
namespace {

using Ids = std::vector<int>;
using Calls = std::vector<std::string>;

class BridgeTest : public BridgeFixture {
 protected:
  // The first call creates the bridge, so some tests call this only to have an "Sdk" object that
  // can receive answers.
  GameSdkOrvel& sdk() { return GameSdkOrvel::Instance(engine); }
  /// The host sends an answer; it reaches "Sdk" at the next frame.
  void answer(const char* method, const char* argument = "") {
    host().answer(method, argument);
    frames(1);
  }
};

TEST_F(BridgeTest, InstanceMakesOneSurvivingSdkObjectThatAScenesOwnCopyDoesNotReplace) {
  GameSdkOrvel& bridge = sdk();
  EXPECT_EQ(&sdk(), &bridge);
  EXPECT_EQ(bridge.object().name(), "Sdk");
  EXPECT_TRUE(bridge.object().keepAcrossScenes());
  EXPECT_EQ(bridge.m_androidObj, &host());

  // A scene that carries a bridge of its own: that one goes, the first keeps the answers.
  Ref<SceneObject> second(&engine.createObject("Sdk"));
  second->addComponent<GameSdkOrvel>();
  // The Ref is empty because the second bridge destroyed its own object on finding the first.
  EXPECT_FALSE(second);
  ASSERT_TRUE(loadMenu());
  EXPECT_EQ(&sdk(), &bridge);
  EXPECT_EQ(engine.find("Sdk"), &bridge.object());
}

TEST_F(BridgeTest, TheHostIsAskedToInitialiseOnceFiveSecondsAfterTheBridgeComesUp) {
  sdk();
  // The delay counts from the sdk() call above: nothing has been sent at 4.9 s, and exactly one
  // call at 5.1 s.
  seconds(4.9f);
  EXPECT_EQ(hostCalls(), Calls{});
  seconds(0.2f);
  EXPECT_EQ(hostCalls(), Calls{"initSdk()"});
  EXPECT_TRUE(sdk()._isInitSdk);
  // A repeated call still writes its log line but does not reach the host again, hence two lines
  // and one host call.
  sdk().initGameSdk();
  EXPECT_EQ(hostCalls(), Calls{"initSdk()"});
  EXPECT_EQ(logged("initGameSdk"), 2);
}

/// One operation of the bridge: what it logs and what reaches the host ("" for nothing).
struct CallOut {
  const char* name;
  std::function<void(GameSdkOrvel&)> call;
  const char* logText;
  const char* hostCall;
};

class BridgeCallOutTest : public BridgeTest, public ::testing::WithParamInterface<CallOut> {};

// The whole list of host calls is compared, so an additional call would fail as well. The delayed
// initSdk() does not appear in it because no time passes here.
TEST_P(BridgeCallOutTest, LogsItsTextAndCallsTheHostMethod) {
  GetParam().call(sdk());
  EXPECT_EQ(logged(GetParam().logText), 1) << GetParam().logText;
  // Turned into a string so that an entry with no host call can be recognised by empty() and
  // compared with an empty list.
  const std::string expected = GetParam().hostCall;
  EXPECT_EQ(hostCalls(), expected.empty() ? Calls{} : Calls{expected});
}

INSTANTIATE_TEST_SUITE_P(
    Operations, BridgeCallOutTest,
    ::testing::Values(
        CallOut{"payGoods", [](GameSdkOrvel& s) { s.payGoods(7, nullptr); },
                "购买物品:7=========", "payGoods(7)"},
        CallOut{"showVideoAds", [](GameSdkOrvel& s) { s.showVideoAds("free", nullptr); },
                "观看视频插页广告free", "showRewardVideo()"},
        CallOut{"showInterstitial", [](GameSdkOrvel& s) { s.showInterstitial(0); }, "显示插页广告",
                "showInterstitial(0)"},
        CallOut{"showBanner", [](GameSdkOrvel& s) { s.showBanner(); }, "showBanner",
                "showBanner()"},
        CallOut{"hideBanner", [](GameSdkOrvel& s) { s.hideBanner(); }, "hideBanner",
                "hideBanner()"},
        CallOut{"openRank", [](GameSdkOrvel& s) { s.openRank(); }, "游戏排行榜", "openRank()"},
        CallOut{"submitScoreToRank", [](GameSdkOrvel& s) { s.submitScoreToRank(1, 250); },
                "提交数据到游戏排行榜 分数:250", "submitScoreToRank(1,250)"},
        CallOut{"openMoreGames", [](GameSdkOrvel& s) { s.openMoreGames(); }, "更多游戏",
                "openMoreGames()"},
        CallOut{"openReteGame", [](GameSdkOrvel& s) { s.openReteGame(); }, "游戏评价",
                "openReteGame()"},
        CallOut{"showGameMessage", [](GameSdkOrvel& s) { s.showGameMessage("hi"); }, "提示信息:hi",
                "showToastMsg(hi)"},
        CallOut{"setBannerFullOn", [](GameSdkOrvel& s) { s.setBannerFull(true); }, "设置横幅全屏",
                ""},
        CallOut{"setBannerFullOff", [](GameSdkOrvel& s) { s.setBannerFull(false); }, "取消横幅全屏",
                ""},
        CallOut{"openPrivacyUrl", [](GameSdkOrvel& s) { s.openPrivacyUrl(); }, "打开隐私政策", ""},
        CallOut{"openShareGame", [](GameSdkOrvel& s) { s.openShareGame(); }, "打开分享游戏", ""},
        CallOut{"openGameMenu", [](GameSdkOrvel& s) { s.openGameMenu(); }, "打开游戏菜单", ""},
        CallOut{"showGameAlert", [](GameSdkOrvel& s) { s.showGameAlert("x"); }, "弹窗提示信息",
                ""}),
    [](const ::testing::TestParamInfo<CallOut>& info) { return info.param.name; });

TEST_F(BridgeTest, BannerAlignmentGoesOutAsItsNumberAndANumberOutsideTheListIsRefused) {
  // The direct call uses the enum, whose value goes out as 5. The two below go through the message
  // system with plain numbers, so they also cover the conversion from number to alignment.
  sdk().setBannerAlignType(GameSdkOrvel::BannerAlignType::bannerAlignTopRight);
  EXPECT_EQ(engine.send(sdk().object(), "setBannerAlignType", Value(2)), 1);
  // The result is still 1 because a receiver took the message; the refusal shows only in the log
  // line and in the missing host call.
  EXPECT_EQ(engine.send(sdk().object(), "setBannerAlignType", Value(6)), 1);
  EXPECT_EQ(hostCalls(), (Calls{"setBannerAlignType(5)", "setBannerAlignType(2)"}));
  EXPECT_TRUE(log.contains("banner alignment 6 is not one of 0..5"));
}

// There is one place for a waiting video callback, and a new request overwrites it. Both answers
// are logged, but the first uses up "second" and the other finds nothing to run.
TEST_F(BridgeTest, OnlyTheLatestVideoCallbackRunsAndOnlyOnce) {
  std::vector<std::string> ran;
  sdk().showVideoAds("free", [&] { ran.push_back("first"); });
  sdk().showVideoAds("free", [&] { ran.push_back("second"); });
  answer("SdkCallVideoSuccess");
  answer("SdkCallVideoSuccess");
  EXPECT_EQ(ran, std::vector<std::string>{"second"});
  EXPECT_EQ(logged("观看成功!!!!!"), 2);
}

// The waiting callback has to be taken out before it runs. If it were cleared afterwards, the
// request made from inside the reward would be wiped and the second answer would grant nothing.
// The count ends at 2 because the second run asks for no further video, so the third answer finds
// none waiting.
TEST_F(BridgeTest, ARewardThatAsksForTheNextVideoKeepsTheNewCallback) {
  int rewards = 0;
  std::function<void()> reward = [&] {
    ++rewards;
    if (rewards == 1) {
      sdk().showVideoAds("free", reward);
    }
  };
  sdk().showVideoAds("free", reward);
  answer("SdkCallVideoSuccess");
  answer("SdkCallVideoSuccess");
  answer("SdkCallVideoSuccess");
  EXPECT_EQ(rewards, 2);
}

// The text "3" arrives as the number 3. The repeated answer is logged but pays nothing, since the
// first one used up the callback.
TEST_F(BridgeTest, APurchaseCallbackRunsOnceWithTheIdTheHostSent) {
  Ids paid;
  sdk().payGoods(3, [&](int id) { paid.push_back(id); });
  answer("SdkCallPaySuccess", "3");
  answer("SdkCallPaySuccess", "3");
  EXPECT_EQ(paid, Ids{3});
  EXPECT_EQ(logged("内购成功!!!!!"), 2);
}

class BridgeBadGoodsIdTest : public BridgeTest,
                             public ::testing::WithParamInterface<const char*> {};

TEST_P(BridgeBadGoodsIdTest, AGoodsIdThatIsNotAWholeNumberGrantsNothingAndSaysSo) {
  Ids paid;
  Ids restored;
  sdk().payGoods(3, [&](int id) { paid.push_back(id); });
  // With an empty id list this reports nothing by itself; it only leaves a callback in place for
  // the answers below.
  sdk().restoreGoods([&](int id) { restored.push_back(id); }, {});
  answer("SdkCallPaySuccess", GetParam());
  answer("SdkCallRestoreSuccess", GetParam());
  EXPECT_EQ(paid, Ids{});
  EXPECT_EQ(restored, Ids{});
  EXPECT_TRUE(log.contains("SdkCallPaySuccess: goods id")) << GetParam();
  EXPECT_TRUE(log.contains("SdkCallRestoreSuccess: goods id")) << GetParam();

  // The purchase is still waiting for a good answer.
  answer("SdkCallPaySuccess", " 3 ");
  EXPECT_EQ(paid, Ids{3});
}

// Among these are trailing letters, a fraction, a hexadecimal form and a number too large for a
// 32-bit int. A parser that stopped at the first bad character would read "3x" as 3 and grant the
// goods.
INSTANTIATE_TEST_SUITE_P(Ids, BridgeBadGoodsIdTest,
                         ::testing::Values("", "abc", "3x", "1.5", "99999999999", "0x10"));

TEST_F(BridgeTest, RestoringReportsEveryIdInOrderAndTheCallbackStays) {
  Ids restored;
  // The ids passed in are reported during the call itself, in their order, without waiting for a
  // frame or an answer.
  sdk().restoreGoods([&](int id) { restored.push_back(id); }, Ids{3, 5});
  EXPECT_EQ(restored, (Ids{3, 5}));
  EXPECT_EQ(hostCalls(), Calls{}) << "restoring never asks the host";
  EXPECT_EQ(logged("恢复内购"), 1);
  EXPECT_TRUE(log.contains("恢复内购成功!!!!! == 5"));
  // A negative id is still a whole number and is passed on; that it arrives at all shows the
  // callback was kept after the first two ids.
  answer("SdkCallRestoreSuccess", "-2");
  EXPECT_EQ(restored, (Ids{3, 5, -2}));
}

// The id in the answer must match the one asked for. A mismatch is refused without dropping the
// request, so the right answer can still complete the purchase.
TEST_F(BridgeTest, APurchaseAnswerForOtherGoodsGrantsNothingAndThePurchaseStillWaits) {
  Ids paid;
  sdk().payGoods(2, [&](int id) { paid.push_back(id); });
  answer("SdkCallPaySuccess", "5");
  EXPECT_EQ(paid, Ids{});
  EXPECT_EQ(log.count("goods 5 were not asked for (goods 2 are waiting)"), 1);
  answer("SdkCallPaySuccess", "2");
  EXPECT_EQ(paid, Ids{2});
}

TEST_F(BridgeTest, AnswersWithNothingWaitingOnlyLog) {
  sdk();
  const std::vector<std::pair<const char*, const char*>> answers = {
      {"SdkCallVideoSuccess", "观看成功!!!!!"},
      {"SdkCallPaySuccess", "内购成功!!!!!"},
      {"SdkCallRestoreSuccess", "恢复内购成功!!!!! == 4"},
      {"SdkCallPauseGame", "SDK 调用暂停游戏!!!!!"},
      {"SdkCallResumeGame", "SDK 调用继续游戏!!!!!"},
      {"SdkCallShareSuccess", "分享成功!!!!!"},
      {"SdkCallShareFail", "分享失败!!!!!"},
  };
  for (const auto& [method, text] : answers) {
    // All seven answers are queued before a single frame runs, so this also checks that one frame
    // delivers the whole queue.
    host().answer(method, "4");
  }
  frames(1);
  for (const auto& [method, text] : answers) {
    EXPECT_EQ(logged(text), 1) << method;
  }
  // A video or purchase answer nobody asked for would be a reward: each says it grants
  // nothing.
  EXPECT_EQ(log.countAtLeast(LogLevel::Warning), 2);
  EXPECT_EQ(log.count("SdkCallVideoSuccess: no video is waiting for it; nothing is granted"), 1);
  EXPECT_EQ(log.count("SdkCallPaySuccess \"4\": no purchase is waiting for it"), 1);
}

// An answer is outside input: one naming another operation of the bridge, a call out
// above all, must not make the bridge call the host or change anything.
TEST_F(BridgeTest, AnAnswerNamingAnotherOperationOfTheBridgeIsRefusedWithOneLine) {
  // The bridge has to exist first, or the answers would have no receiver and the test would prove
  // nothing about refusal.
  sdk();
  for (const char* name : {"showGameMessage", "openRank", "initGameSdk", "setBannerAlignType",
                           "showInterstitial", "setBannerFull", "SetActive"}) {
    SCOPED_TRACE(name);
    // Cleared for each name so that the count of exactly one line covers this answer alone.
    log.clear();
    answer(name, "3");
    EXPECT_EQ(hostCalls(), Calls{});
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count(fmt::format("host answer \"{}\" is not one the host sends", name)), 1);
  }
  // Two names in the list would leave lasting marks if they got through: initGameSdk would set
  // this flag, and SetActive could switch the object off.
  EXPECT_FALSE(sdk()._isInitSdk);
  EXPECT_TRUE(engine.find("Sdk")->activeSelf());
}

TEST_F(BridgeTest, TheDesktopHostAnswersAVideoAndAPurchaseOnceThePlayerAccepts) {
  int videos = 0;
  Ids paid;
  sdk().showVideoAds("", [&] { ++videos; });
  sdk().payGoods(2, [&](int id) { paid.push_back(id); });
  // Each decide(true) accepts one waiting request, so the video and the purchase need one call
  // each. Their answers are then delivered together by the single frame below.
  EXPECT_TRUE(host().desktop()->decide(true));
  EXPECT_TRUE(host().desktop()->decide(true));
  frames(1);
  EXPECT_EQ(videos, 1);
  EXPECT_EQ(paid, Ids{2});
}

class BridgeWithoutHostTest : public BridgeFixture {
 protected:
  // Without a host the bridge's m_androidObj stays null, which is the case each call has to cope
  // with.
  BridgeWithoutHostTest() : BridgeFixture("ask", false) {}
};

TEST_F(BridgeWithoutHostTest, EveryCallOnlyLogsAndNothingIsGranted) {
  GameSdkOrvel& sdk = GameSdkOrvel::Instance(engine);
  EXPECT_EQ(sdk.m_androidObj, nullptr);
  bool granted = false;
  sdk.showVideoAds("free", [&] { granted = true; });
  sdk.payGoods(1, [&](int) { granted = true; });
  sdk.showInterstitial(0);
  // Longer than the five-second start delay, so the automatic initialisation is also tried without
  // a host.
  seconds(5.5f);
  EXPECT_FALSE(granted);
  EXPECT_TRUE(log.contains("initGameSdk"));
  EXPECT_TRUE(log.contains("显示插页广告"));
}

/// A screen and whether it counts as a 4:3 tablet.
struct Screen {
  float width;
  float height;
  bool tablet;
};

class BridgeScreenTest : public BridgeTest, public ::testing::WithParamInterface<Screen> {};

// The longer side is divided by the shorter, so turning the screen does not change the result:
// 1024 x 768 and 768 x 1024 both give 1.333.
TEST_P(BridgeScreenTest, A4By3ScreenEitherWayUpCountsAsATablet) {
  setScreen(GetParam().width, GetParam().height);
  EXPECT_EQ(sdk().deviceIsIpad(), GetParam().tablet)
      << GetParam().width << " x " << GetParam().height;
  EXPECT_FALSE(sdk().deviceIsIphoneX());
}

// The band is 4:3 plus or minus 0.05. 1283.3 / 1000 = 1.2833 falls just below its lower end of
// 1.28333 and 1283.4 just above; at the top, 1383.3 is inside and 1383.34 outside. A square gives
// 1 and is no tablet, and a screen of 0 x 0, which has no ratio, must answer false as well.
INSTANTIATE_TEST_SUITE_P(
    Sizes, BridgeScreenTest,
    ::testing::Values(Screen{1024, 768, true}, Screen{768, 1024, true}, Screen{2048, 1536, true},
                      Screen{1920, 1080, false}, Screen{1280, 720, false},
                      Screen{1024, 1024, false},
                      // just outside and just inside the ends of the band (1.2833…, 1.3833…)
                      Screen{1283.3f, 1000, false}, Screen{1283.4f, 1000, true},
                      Screen{1383.3f, 1000, true}, Screen{1383.34f, 1000, false},
                      Screen{0, 0, false}));

}  // namespace
}  // namespace rl::test
